// The form of a tagged union that sits among other keys: keys that are no case name are skipped, but
// exactly one case name must be present ("Invalid number of keys found, expected one." otherwise).
//
//   template <> struct json::Coder<MailCard::Value> : json::OneCaseUnion<MailCard::Value> {};
#pragma once

#include "OrvaneSpec/Json/Coding.h"

namespace orvane::json {

template <typename Variant> struct OneCaseUnion;

template <typename... Cases> struct OneCaseUnion<std::variant<Cases...>> {
    using Variant = std::variant<Cases...>;
    using Inner = UnionCoder<Variant, UnionKeys::ignoreUnknown>;

    static QJsonValue encode(const Variant &v, Context &c) { return Inner::encode(v, c); }

    static bool decode(const QJsonValue &j, Variant &out, Context &c)
    {
        if (!j.isObject())
            return typeMismatch(c, "an object", j);
        const QJsonObject object = j.toObject();
        QJsonObject onlyCase;
        for (auto it = object.begin(); it != object.end(); ++it)
            if (((it.key() == QLatin1String(Cases::caseName)) || ...))
                onlyCase.insert(it.key(), it.value());
        if (onlyCase.size() != 1)
            return c.fail(QStringLiteral("Invalid number of keys found, expected one."));
        return Inner::decode(onlyCase, out, c);
    }
};

} // namespace orvane::json
