// The JSON form of a record whose coder is declared with ORVANE_DECLARE_CODER: the same as
// json::RecordCoder, but the fields come from the form itself, so they stay in the record's .cpp.
//
//   struct ChangeForm : json::FieldsForm<ChangeForm, Change> {
//       static auto fields() { return std::tuple { json::field("id", &Change::id), ... }; }
//   };
//   ORVANE_DEFINE_CODER(orvane::Change, orvane::ChangeForm)
#pragma once

#include "OrvaneSpec/Json/Coding.h"

namespace orvane::json {

template <typename Self, typename T> struct FieldsForm {
    static QJsonValue encode(const T &value, Context &c)
    {
        QJsonObject object;
        std::apply([&](const auto &...fields) { (fields.encodeInto(object, value, c), ...); },
                   Self::fields());
        return object;
    }
    static bool decode(const QJsonValue &j, T &out, Context &c)
    {
        if (!j.isObject())
            return typeMismatch(c, "an object", j);
        const QJsonObject object = j.toObject();
        T value {};
        const bool ok
            = std::apply([&](const auto &...fields) { return (fields.decodeFrom(object, value, c) && ...); },
                         Self::fields());
        if (!ok)
            return false;
        out = std::move(value);
        return true;
    }
};

} // namespace orvane::json
