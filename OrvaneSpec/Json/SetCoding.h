// The JSON form of a set: an array, written in ascending order where the elements have one (so equal sets
// give equal text), read with repeated elements collapsed. A field names it as its form:
//
//   json::field<json::SetForm<QUuid>>("restorable", &Receipt::restorable)
#pragma once

#include "OrvaneSpec/Json/Coding.h"

#include <QSet>

#include <algorithm>

namespace orvane::json {

template <typename T> struct SetForm {
    static QJsonValue encode(const QSet<T> &v, Context &c)
    {
        QList<T> elements(v.cbegin(), v.cend());
        if constexpr (std::totally_ordered<T>)
            std::sort(elements.begin(), elements.end());
        return ListCoder<T, void>::encode(elements, c);
    }
    static bool decode(const QJsonValue &j, QSet<T> &out, Context &c)
    {
        QList<T> elements;
        if (!ListCoder<T, void>::decode(j, elements, c))
            return false;
        out = QSet<T>(elements.cbegin(), elements.cend());
        return true;
    }
};

} // namespace orvane::json
