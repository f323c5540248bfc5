// JSON coding of the application's records. Each record states its JSON form once, a line per field:
//
//   template <> struct json::Coder<CleanUpCard> : json::RecordCoder<CleanUpCard> {
//       static auto fields() {
//           return std::tuple{
//               json::field("list", &CleanUpCard::list),                      // enum by case name
//               json::field("bytes", &CleanUpCard::bytes),                    // 64-bit, exact
//               json::field<json::Since2001>("readAt", &CleanUpCard::readAt), // date form
//               json::field("isPartial", &CleanUpCard::isPartial).orDefault(false),
//           };
//       }
//   };
//
// Rules every record follows: an absent optional is left out and a missing or null key reads as
// absent; a missing required key, a value of the wrong type or an unknown enumeration text fails
// the whole read with the path of the bad value; unknown keys are ignored.
//
// Forms chosen per type (one line each):
//   enumerations: by case text (default for ORVANE_ENUM types), or
//       template <> struct json::Coder<RiskTier> : json::EnumAsNumber<RiskTier> {};
//   tagged unions: std::variant of case records that each have `static constexpr const char
//       *caseName`; written as {"caseName": {labelled values}}, a single unlabelled value under
//       "_0", {} for a case without values. Reading needs exactly one key unless the union says
//       template <> struct json::Coder<Pick> : json::UnionCoder<Pick, json::UnionKeys::ignoreUnknown> {};
//   dates: json::Since2001 (seconds with fraction since 2001-01-01 UTC) or json::Iso8601Millis;
//       a QDateTime field must name one.
//   bare values: a hand-written Coder with encode/decode, like the one of JSONValue.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>

namespace orvane::json {

// Why a value could not be written or read, and where inside it.
struct CodingError {
    bool writing = false;
    QString path; // "items[2].kind"; empty at the top
    QString message; // "No value for the required key \"kind\"."

    QString sentence() const;
    bool operator==(const CodingError &) const = default;
};

// Carries the path being coded and the first failure.
class Context {
public:
    explicit Context(bool writing)
        : m_writing(writing)
    {
    }

    // Records the first failure only; always returns false so decoders can `return c.fail(...)`.
    bool fail(const QString &message);
    bool failed() const { return m_error.has_value(); }
    CodingError error() const { return m_error.value_or(CodingError {}); }

    class Step {
    public:
        Step(Context &context, QString segment)
            : m_context(context)
        {
            m_context.m_path.append(std::move(segment));
        }
        ~Step() { m_context.m_path.removeLast(); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        Context &m_context;
    };
    Step key(const QString &key) { return Step(*this, key); }
    Step index(qsizetype i) { return Step(*this, QStringLiteral("[%1]").arg(i)); }

private:
    bool m_writing;
    QStringList m_path;
    std::optional<CodingError> m_error;
};

// "a string", "a number", ... for messages.
QString describe(const QJsonValue &value);
bool typeMismatch(Context &c, const char *expected, const QJsonValue &found);

// The coder of a type: static QJsonValue encode(const T &, Context &) and
// static bool decode(const QJsonValue &, T &, Context &). Specialise it for each record.
template <typename T, typename Enable = void> struct Coder;

template <typename T>
concept Codable = requires(const T &value, T &out, const QJsonValue &json, Context &c)
{
    {
        Coder<T>::encode(value, c)
        } -> std::convertible_to<QJsonValue>;
    {
        Coder<T>::decode(json, out, c)
        } -> std::same_as<bool>;
};

// ---- scalars ---------------------------------------------------------------------------------

template <> struct Coder<bool> {
    static QJsonValue encode(bool v, Context &) { return v; }
    static bool decode(const QJsonValue &j, bool &out, Context &c)
    {
        if (!j.isBool())
            return typeMismatch(c, "a Boolean", j);
        out = j.toBool();
        return true;
    }
};

template <typename I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct Coder<I> {
    static QJsonValue encode(I v, Context &c)
    {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(qint64)) {
            if (v > I(std::numeric_limits<qint64>::max())) {
                c.fail(QStringLiteral("The number %1 is too large to write.").arg(v));
                return QJsonValue();
            }
        }
        return QJsonValue(qint64(v));
    }
    static bool decode(const QJsonValue &j, I &out, Context &c)
    {
        if (!j.isDouble())
            return typeMismatch(c, "a whole number", j);
        // toInteger() is exact for integers read from text, beyond the 53 bits of a double, and
        // gives the fallback for a fraction or a value out of range: two fallbacks tell which.
        const qint64 whole = j.toInteger(0);
        if (whole != j.toInteger(1))
            return c.fail(QStringLiteral("Expected a whole number but found %1.").arg(j.toDouble()));
        if (whole < qint64(std::numeric_limits<I>::min())
            || (whole > 0 && quint64(whole) > quint64(std::numeric_limits<I>::max())))
            return c.fail(QStringLiteral("The number %1 does not fit here.").arg(whole));
        out = I(whole);
        return true;
    }
};

template <std::floating_point F> struct Coder<F> {
    static QJsonValue encode(F v, Context &c)
    {
        if (!std::isfinite(v)) {
            c.fail(QStringLiteral("The number %1 has no JSON form.").arg(double(v)));
            return QJsonValue();
        }
        return double(v);
    }
    static bool decode(const QJsonValue &j, F &out, Context &c)
    {
        if (!j.isDouble())
            return typeMismatch(c, "a number", j);
        out = F(j.toDouble());
        return true;
    }
};

template <> struct Coder<QString> {
    static QJsonValue encode(const QString &v, Context &) { return v; }
    static bool decode(const QJsonValue &j, QString &out, Context &c)
    {
        if (!j.isString())
            return typeMismatch(c, "a string", j);
        out = j.toString();
        return true;
    }
};

// Bytes as base64 text.
template <> struct Coder<QByteArray> {
    static QJsonValue encode(const QByteArray &v, Context &) { return QString::fromLatin1(v.toBase64()); }
    static bool decode(const QJsonValue &j, QByteArray &out, Context &c);
};

// An address as its full text.
template <> struct Coder<QUrl> {
    static QJsonValue encode(const QUrl &v, Context &) { return v.toString(QUrl::FullyEncoded); }
    static bool decode(const QJsonValue &j, QUrl &out, Context &c);
};

// Identifiers in the upper-case form without braces ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
template <> struct Coder<QUuid> {
    static QJsonValue encode(const QUuid &v, Context &) { return v.toString(QUuid::WithoutBraces).toUpper(); }
    static bool decode(const QJsonValue &j, QUuid &out, Context &c);
};

template <> struct Coder<JSONValue> {
    static QJsonValue encode(const JSONValue &v, Context &c)
    {
        if (!v.isEncodable())
            c.fail(QStringLiteral("A number inside the value has no JSON form."));
        return v.toJson();
    }
    static bool decode(const QJsonValue &j, JSONValue &out, Context &)
    {
        out = JSONValue::fromJson(j);
        return true;
    }
};

// QDateTime has no form of its own: a field names one of these.
template <> struct Coder<QDateTime>;

struct Since2001 {
    static QJsonValue encode(const QDateTime &v, Context &c);
    static bool decode(const QJsonValue &j, QDateTime &out, Context &c);
    static double seconds(const QDateTime &v);
    static QDateTime date(double seconds);
};

struct Iso8601Millis {
    static QJsonValue encode(const QDateTime &v, Context &c);
    static bool decode(const QJsonValue &j, QDateTime &out, Context &c);
};

// ---- enumerations ----------------------------------------------------------------------------

template <TextEnum E> struct EnumAsText {
    static QJsonValue encode(E v, Context &c)
    {
        const QString text = toString(v);
        if (text.isEmpty())
            c.fail(QStringLiteral("%1 has no case with the number %2.")
                       .arg(enumTable<E>().typeName())
                       .arg(qint64(v)));
        return text;
    }
    static bool decode(const QJsonValue &j, E &out, Context &c)
    {
        if (!j.isString())
            return typeMismatch(c, "a string", j);
        const std::optional<E> value = fromString<E>(j.toString());
        if (!value)
            return c.fail(
                QStringLiteral("\"%1\" is not a case of %2.").arg(j.toString(), enumTable<E>().typeName()));
        out = *value;
        return true;
    }
};

template <TextEnum E> struct EnumAsNumber {
    static QJsonValue encode(E v, Context &) { return qint64(std::underlying_type_t<E>(v)); }
    static bool decode(const QJsonValue &j, E &out, Context &c)
    {
        std::underlying_type_t<E> raw {};
        if (!Coder<std::underlying_type_t<E>>::decode(j, raw, c))
            return false;
        if (!enumTable<E>().contains(E(raw)))
            return c.fail(
                QStringLiteral("%1 is not a case of %2.").arg(qint64(raw)).arg(enumTable<E>().typeName()));
        out = E(raw);
        return true;
    }
};

template <TextEnum E> struct Coder<E> : EnumAsText<E> {
};

// ---- containers ------------------------------------------------------------------------------

// Wraps the coder of an element type; Form may be a coder of T or of something T holds.
template <typename T, typename Form = void> struct Lifted;

namespace detail {
template <typename Form, typename T>
concept FormOf = requires(const T &value, T &out, const QJsonValue &json, Context &c)
{
    {
        Form::encode(value, c)
        } -> std::convertible_to<QJsonValue>;
    {
        Form::decode(json, out, c)
        } -> std::same_as<bool>;
};
} // namespace detail

template <typename T, typename Form> struct ListCoder {
    static QJsonValue encode(const QList<T> &v, Context &c)
    {
        QJsonArray array;
        for (qsizetype i = 0; i < v.size(); ++i) {
            const auto step = c.index(i);
            array.append(Lifted<T, Form>::encode(v[i], c));
            if (c.failed())
                break;
        }
        return array;
    }
    static bool decode(const QJsonValue &j, QList<T> &out, Context &c)
    {
        if (!j.isArray())
            return typeMismatch(c, "a list", j);
        const QJsonArray array = j.toArray();
        QList<T> values;
        values.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const auto step = c.index(i);
            T value {};
            if (!Lifted<T, Form>::decode(array[i], value, c))
                return false;
            values.append(std::move(value));
        }
        out = std::move(values);
        return true;
    }
};

template <typename T, typename Form> struct OptionalCoder {
    static QJsonValue encode(const std::optional<T> &v, Context &c)
    {
        return v ? Lifted<T, Form>::encode(*v, c) : QJsonValue(QJsonValue::Null);
    }
    static bool decode(const QJsonValue &j, std::optional<T> &out, Context &c)
    {
        if (j.isNull() || j.isUndefined()) {
            out.reset();
            return true;
        }
        T value {};
        if (!Lifted<T, Form>::decode(j, value, c))
            return false;
        out = std::move(value);
        return true;
    }
};

// Maps with text keys as JSON objects.
template <typename Map, typename Form> struct MapCoder {
    using Value = typename Map::mapped_type;
    static QJsonValue encode(const Map &v, Context &c)
    {
        QJsonObject object;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            const QString &key = keyOf(it);
            const auto step = c.key(key);
            object.insert(key, Lifted<Value, Form>::encode(valueOf(it), c));
        }
        return object;
    }
    static bool decode(const QJsonValue &j, Map &out, Context &c)
    {
        if (!j.isObject())
            return typeMismatch(c, "an object", j);
        const QJsonObject object = j.toObject();
        Map values;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto step = c.key(it.key());
            Value value {};
            if (!Lifted<Value, Form>::decode(it.value(), value, c))
                return false;
            values[it.key()] = std::move(value);
        }
        out = std::move(values);
        return true;
    }

private:
    template <typename It> static const QString &keyOf(const It &it)
    {
        if constexpr (requires { it.key(); })
            return it.key();
        else
            return it->first;
    }
    template <typename It> static const Value &valueOf(const It &it)
    {
        if constexpr (requires { it.value(); })
            return it.value();
        else
            return it->second;
    }
};

template <typename T> struct Coder<QList<T>> : ListCoder<T, void> {
};
template <typename T> struct Coder<std::optional<T>> : OptionalCoder<T, void> {
};
template <typename V> struct Coder<std::map<QString, V>> : MapCoder<std::map<QString, V>, void> {
};
template <typename V> struct Coder<QMap<QString, V>> : MapCoder<QMap<QString, V>, void> {
};

template <typename T, typename Form> struct Lifted {
    static QJsonValue encode(const T &v, Context &c)
    {
        if constexpr (detail::FormOf<Form, T>)
            return Form::encode(v, c);
        else
            return Inner::encode(v, c);
    }
    static bool decode(const QJsonValue &j, T &out, Context &c)
    {
        if constexpr (detail::FormOf<Form, T>)
            return Form::decode(j, out, c);
        else
            return Inner::decode(j, out, c);
    }

private:
    template <typename U> struct Pick {
        using type = Coder<U>;
    };
    template <typename U> struct Pick<QList<U>> {
        using type = ListCoder<U, Form>;
    };
    template <typename U> struct Pick<std::optional<U>> {
        using type = OptionalCoder<U, Form>;
    };
    template <typename V> struct Pick<std::map<QString, V>> {
        using type = MapCoder<std::map<QString, V>, Form>;
    };
    template <typename V> struct Pick<QMap<QString, V>> {
        using type = MapCoder<QMap<QString, V>, Form>;
    };
    using Inner = std::conditional_t<std::is_void_v<Form>, Coder<T>, typename Pick<T>::type>;
};

template <typename T> struct Lifted<T, void> : Coder<T> {
};

// ---- records ---------------------------------------------------------------------------------

template <typename Owner, typename Member, typename Form> struct Field {
    const char *key;
    Member Owner::*member;
    std::optional<Member> fallback = std::nullopt;

    // A missing or null key reads as this value instead of failing.
    Field orDefault(Member value) const
    {
        Field copy = *this;
        copy.fallback = std::move(value);
        return copy;
    }

    void encodeInto(QJsonObject &object, const Owner &owner, Context &c) const
    {
        const Member &value = owner.*member;
        if constexpr (IsOptional<Member>::value) {
            if (!value)
                return; // absent values are left out, never written as null
        }
        const QString name = QString::fromLatin1(key);
        const auto step = c.key(name);
        object.insert(name, Lifted<Member, Form>::encode(value, c));
    }

    bool decodeFrom(const QJsonObject &object, Owner &owner, Context &c) const
    {
        const QString name = QString::fromLatin1(key);
        const auto found = object.constFind(name);
        const bool missing = found == object.constEnd() || found->isNull();
        if (missing) {
            if (fallback) {
                owner.*member = *fallback;
                return true;
            }
            if constexpr (IsOptional<Member>::value) {
                (owner.*member).reset();
                return true;
            } else {
                return c.fail(QStringLiteral("No value for the required key \"%1\".").arg(name));
            }
        }
        const auto step = c.key(name);
        return Lifted<Member, Form>::decode(*found, owner.*member, c);
    }

private:
    template <typename U> struct IsOptional : std::false_type {
    };
    template <typename U> struct IsOptional<std::optional<U>> : std::true_type {
    };
};

template <typename Form = void, typename Owner, typename Member>
Field<Owner, Member, Form> field(const char *key, Member Owner::*member)
{
    return Field<Owner, Member, Form> { key, member };
}

// The JSON form of a record whose fields Self::fields() lists. A record's own Coder specialisation
// takes RecordCoder; a record whose coder is declared with ORVANE_DECLARE_CODER keeps its fields in
// its .cpp with a form of its own:
//
//   struct ChangeForm : json::FieldsForm<ChangeForm, Change> {
//       static auto fields() { return std::tuple { json::field("id", &Change::id), ... }; }
//   };
//   ORVANE_DEFINE_CODER(orvane::Change, orvane::ChangeForm)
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

// The coder of a record whose Coder specialisation lists its fields().
template <typename T> struct RecordCoder : FieldsForm<Coder<T>, T> {
};

// ---- tagged unions ---------------------------------------------------------------------------

template <typename T>
concept UnionCase = requires
{
    {
        T::caseName
        } -> std::convertible_to<const char *>;
};

// A case without values needs no Coder of its own: it is written as {}.
template <typename T>
requires(UnionCase<T> &&std::is_empty_v<T>) struct Coder<T> {
    static QJsonValue encode(const T &, Context &) { return QJsonObject(); }
    static bool decode(const QJsonValue &j, T &, Context &c)
    {
        if (!j.isObject())
            return typeMismatch(c, "an object", j);
        return true;
    }
};

enum class UnionKeys {
    exactlyOne, // the object must have one key, a case name
    ignoreUnknown, // keys that are no case name are skipped; the first case name found is read
};

template <typename Variant, UnionKeys Keys = UnionKeys::exactlyOne> struct UnionCoder;

template <typename... Cases, UnionKeys Keys> struct UnionCoder<std::variant<Cases...>, Keys> {
    using Variant = std::variant<Cases...>;

    static QJsonValue encode(const Variant &v, Context &c)
    {
        return std::visit(
            [&](const auto &alternative) -> QJsonValue {
                using Case = std::decay_t<decltype(alternative)>;
                const QString name = QString::fromLatin1(Case::caseName);
                const auto step = c.key(name);
                QJsonObject object;
                object.insert(name, Coder<Case>::encode(alternative, c));
                return object;
            },
            v);
    }

    static bool decode(const QJsonValue &j, Variant &out, Context &c)
    {
        if (!j.isObject())
            return typeMismatch(c, "an object", j);
        const QJsonObject object = j.toObject();
        if constexpr (Keys == UnionKeys::exactlyOne) {
            if (object.size() != 1)
                return c.fail(QStringLiteral("Invalid number of keys found, expected one."));
            const QString name = object.begin().key();
            if (!decodeCase(name, object.begin().value(), out, c) && !c.failed())
                return c.fail(QStringLiteral("\"%1\" is not a known case.").arg(name));
            return !c.failed();
        } else {
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (decodeCase(it.key(), it.value(), out, c))
                    return true;
                if (c.failed())
                    return false;
            }
            return c.fail(QStringLiteral("No known case was found."));
        }
    }

private:
    // True when name is a case and it was read; false with no failure when name is no case.
    static bool decodeCase(const QString &name, const QJsonValue &payload, Variant &out, Context &c)
    {
        bool matched = false;
        bool ok = false;
        (
            [&] {
                if (matched || name != QLatin1String(Cases::caseName))
                    return;
                matched = true;
                const auto step = c.key(name);
                Cases value {};
                ok = Coder<Cases>::decode(payload, value, c);
                if (ok)
                    out = std::move(value);
            }(),
            ...);
        return matched && ok;
    }
};

template <typename... Cases>
requires(UnionCase<Cases> &&...) struct Coder<std::variant<Cases...>> : UnionCoder<std::variant<Cases...>> {
};

// ---- whole values ----------------------------------------------------------------------------

enum class Layout {
    compact, // no white space
    pretty, // indented, keys sorted (the form of files people may read)
};

QByteArray writeDocument(const QJsonValue &value, Layout layout);
Expected<QJsonValue, CodingError> readDocument(const QByteArray &text);

template <typename T, typename Form = void> Expected<QJsonValue, CodingError> toJson(const T &value)
{
    Context c(true);
    QJsonValue json = Lifted<T, Form>::encode(value, c);
    if (c.failed())
        return unexpected(c.error());
    return json;
}

template <typename T, typename Form = void> Expected<T, CodingError> fromJson(const QJsonValue &json)
{
    Context c(false);
    T value {};
    if (!Lifted<T, Form>::decode(json, value, c))
        return unexpected(c.error());
    return value;
}

template <typename T, typename Form = void>
Expected<QByteArray, CodingError> encode(const T &value, Layout layout = Layout::compact)
{
    Expected<QJsonValue, CodingError> json = toJson<T, Form>(value);
    if (!json)
        return unexpected(json.error());
    return writeDocument(*json, layout);
}

template <typename T, typename Form = void> Expected<T, CodingError> decode(const QByteArray &text)
{
    Expected<QJsonValue, CodingError> json = readDocument(text);
    if (!json)
        return unexpected(json.error());
    return fromJson<T, Form>(*json);
}

} // namespace orvane::json
