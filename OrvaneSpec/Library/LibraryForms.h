// JSON forms shared by the library's records (included by their .cpp files only).
#pragma once

#include "OrvaneSpec/Json/Coding.h"

namespace orvane::json {

// A byte count or size that the stored form keeps unsigned, held in a qint64: a negative number is
// refused both ways, as an unsigned field would refuse it.
struct Unsigned {
    static QJsonValue encode(qint64 value, Context &c)
    {
        if (value < 0) {
            c.fail(QStringLiteral("The number %1 cannot be negative.").arg(value));
            return QJsonValue();
        }
        return QJsonValue(value);
    }
    static bool decode(const QJsonValue &j, qint64 &out, Context &c)
    {
        qint64 value = 0;
        if (!Coder<qint64>::decode(j, value, c))
            return false;
        if (value < 0)
            return c.fail(QStringLiteral("The number %1 cannot be negative.").arg(value));
        out = value;
        return true;
    }
};

} // namespace orvane::json
