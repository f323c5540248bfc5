/*
 * Holds one JSON value of a kind chosen at run time and turns it into text, into Qt's JSON types
 * and back. The value lives in the variant m_data, whose arrays and objects sit behind shared
 * pointers to const, so copies share them. Text comes in through parse and fromJson and goes out
 * through jsonBytes, which asks isEncodable before the recursive write. Equality and qHash must
 * change together, because values that compare equal have to hash alike.
 */
#include "OrvaneSpec/Json/JSONValue.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace orvane {

namespace {

// Brings a string to composed form, so that “é” as U+00E9 and as “e” plus U+0301 become the same
// text. Both operator== and qHash go through it for string values; using it in only one would let
// equal strings hash differently.
QString canonical(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// Appends the compact text of the value, without spaces, calling itself for elements and members.
// It does not look for infinite or NaN numbers, which JSON cannot express, so the caller checks
// isEncodable first. Members come out in the iteration order of the object's container.
void write(QByteArray &out, const JSONValue &value)
{
    switch (value.kind()) {
    case JSONValue::Kind::null:
        out.append("null");
        break;
    case JSONValue::Kind::boolean:
        out.append(*value.boolValue() ? "true" : "false");
        break;
    case JSONValue::Kind::number:
        out.append(json::formatNumber(*value.numberValue()));
        break;
    case JSONValue::Kind::string:
        json::appendQuoted(out, *value.stringValue());
        break;
    case JSONValue::Kind::array: {
        out.append('[');
        bool first = true;
        for (const JSONValue &element : *value.asArray()) {
            if (!first)
                out.append(',');
            first = false;
            write(out, element);
        }
        out.append(']');
        break;
    }
    case JSONValue::Kind::object: {
        out.append('{');
        bool first = true;
        for (const auto &[key, member] : *value.asObject()) {
            if (!first)
                out.append(',');
            first = false;
            json::appendQuoted(out, key);
            out.append(':');
            write(out, member);
        }
        out.append('}');
        break;
    }
    }
}

} // namespace

// The array moves behind a shared pointer to const: copying the value copies only the pointer, and
// no copy can change what another one sees.
JSONValue::JSONValue(Array value)
    : m_data(std::make_shared<const Array>(std::move(value)))
{
}

JSONValue::JSONValue(Object value)
    : m_data(std::make_shared<const Object>(std::move(value)))
{
}

// When a key comes twice the later pair wins: (a, 1), (a, 2) gives an object with a = 2 alone.
JSONValue JSONValue::fromPairs(std::initializer_list<std::pair<QString, JSONValue>> pairs)
{
    Object members;
    for (const auto &[key, value] : pairs)
        members.insert_or_assign(key, value);
    return JSONValue(std::move(members));
}

JSONValue JSONValue::fromPairs(const QList<std::pair<QString, JSONValue>> &pairs)
{
    Object members;
    for (const auto &[key, value] : pairs)
        members.insert_or_assign(key, value);
    return JSONValue(std::move(members));
}

// Nothing is converted between kinds: the number 1 or the string “true” gives nothing here.
std::optional<bool> JSONValue::boolValue() const
{
    if (const bool *b = std::get_if<bool>(&m_data))
        return *b;
    return std::nullopt;
}

std::optional<double> JSONValue::numberValue() const
{
    if (const double *d = std::get_if<double>(&m_data))
        return *d;
    return std::nullopt;
}

std::optional<QString> JSONValue::stringValue() const
{
    if (const QString *s = std::get_if<QString>(&m_data))
        return *s;
    return std::nullopt;
}

// Rounds to the nearest whole number, so 2.5 gives 3 and -2.5 gives -3. NaN, infinities and
// results outside the range of qint64 give nothing.
std::optional<qint64> JSONValue::intValue() const
{
    const double *d = std::get_if<double>(&m_data);
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    const double rounded = std::round(*d); // halves away from zero
    // 2^63 is exactly representable; the range is [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    // The upper end is excluded because 2^63 is one more than qint64 holds, and converting a
    // double outside the range is undefined behaviour; -2^63 itself fits.
    if (rounded < -limit || rounded >= limit)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

// Returns a copy of the list; asArray gives access without one.
std::optional<JSONValue::Array> JSONValue::arrayValue() const
{
    if (const auto *a = std::get_if<std::shared_ptr<const Array>>(&m_data))
        return **a;
    return std::nullopt;
}

std::optional<JSONValue::Object> JSONValue::objectValue() const
{
    if (const auto *o = std::get_if<std::shared_ptr<const Object>>(&m_data))
        return **o;
    return std::nullopt;
}

// The pointer is borrowed: it holds only while some JSONValue still shares this array, so it must
// not be taken from a temporary and kept.
const JSONValue::Array *JSONValue::asArray() const
{
    const auto *a = std::get_if<std::shared_ptr<const Array>>(&m_data);
    return a ? a->get() : nullptr;
}

const JSONValue::Object *JSONValue::asObject() const
{
    const auto *o = std::get_if<std::shared_ptr<const Object>>(&m_data);
    return o ? o->get() : nullptr;
}

// Gives nothing both when this is no object and when the key is absent. A member that is present
// with the value null comes back as a null JSONValue, so the two cases stay apart.
std::optional<JSONValue> JSONValue::member(const QString &key) const
{
    const auto *o = std::get_if<std::shared_ptr<const Object>>(&m_data);
    if (!o)
        return std::nullopt;
    const auto found = (*o)->find(key);
    if (found == (*o)->end())
        return std::nullopt;
    return found->second;
}

// Searches the whole tree for a number that is not finite and stops at the first. Empty arrays and
// objects pass.
bool JSONValue::isEncodable() const
{
    switch (kind()) {
    case Kind::number:
        return std::isfinite(std::get<double>(m_data));
    case Kind::array:
        for (const JSONValue &element : *std::get<std::shared_ptr<const Array>>(m_data))
            if (!element.isEncodable())
                return false;
        return true;
    case Kind::object:
        for (const auto &member : *std::get<std::shared_ptr<const Object>>(m_data))
            if (!member.second.isEncodable())
                return false;
        return true;
    default:
        return true;
    }
}

// One number that is not finite, at any depth, turns the whole text into null: [1, NaN] gives
// “null”, whereas toJson gives [1, null].
QByteArray JSONValue::jsonBytes() const
{
    if (!isEncodable())
        return QByteArray("null");
    QByteArray out;
    write(out, *this);
    return out;
}

QString JSONValue::jsonText() const
{
    return QString::fromUtf8(jsonBytes());
}

// Builds a separate Qt tree, replacing each number that is not finite by null in its place. A
// caller that must notice such a loss asks isEncodable beforehand, as fromGeneric does.
QJsonValue JSONValue::toJson() const
{
    switch (kind()) {
    case Kind::null:
        return QJsonValue(QJsonValue::Null);
    case Kind::boolean:
        return std::get<bool>(m_data);
    case Kind::number: {
        const double d = std::get<double>(m_data);
        return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null);
    }
    case Kind::string:
        return std::get<QString>(m_data);
    case Kind::array: {
        QJsonArray array;
        for (const JSONValue &element : *std::get<std::shared_ptr<const Array>>(m_data))
            array.append(element.toJson());
        return array;
    }
    case Kind::object: {
        QJsonObject object;
        for (const auto &[key, member] : *std::get<std::shared_ptr<const Object>>(m_data))
            object.insert(key, member.toJson());
        return object;
    }
    }
    return QJsonValue(QJsonValue::Null);
}

JSONValue JSONValue::fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    // Numbers are held as doubles, so whole numbers beyond 2^53 can lose their last digits:
    // 9007199254740993 becomes 9007199254740992.
    case QJsonValue::Double:
        return json.toDouble();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        Array elements;
        const QJsonArray array = json.toArray();
        elements.reserve(array.size());
        for (const QJsonValue &element : array)
            elements.append(fromJson(element));
        return JSONValue(std::move(elements));
    }
    case QJsonValue::Object: {
        Object members;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            members.insert_or_assign(it.key(), fromJson(it.value()));
        return JSONValue(std::move(members));
    }
    // Undefined, which Qt gives for a value that is absent, becomes null like a real null.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return JSONValue();
}

Expected<JSONValue, QString> JSONValue::parse(const QByteArray &text)
{
    // QJsonDocument takes only an array or an object at the top; wrapping the text in an array
    // lets a bare value through and keeps the parser's own checks.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    // The count catches what the wrapping lets through: “1,2” parses as [1,2] with two elements,
    // and empty text as [] with none. Only the error's message is used, not its offset, which
    // would count the added bracket.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return unexpected(error.error != QJsonParseError::NoError
                              ? QStringLiteral("The text is not valid JSON: %1.").arg(error.errorString())
                              : QStringLiteral("The text is not one JSON value."));
    return fromJson(document.array().first());
}

bool JSONValue::operator==(const JSONValue &other) const
{
    // Different kinds are never equal, so true is not 1. Past this test std::get on the other
    // value finds the same alternative.
    if (m_data.index() != other.m_data.index())
        return false;
    switch (kind()) {
    case Kind::null:
        return true;
    case Kind::boolean:
        return std::get<bool>(m_data) == std::get<bool>(other.m_data);
    case Kind::number:
        return std::get<double>(m_data) == std::get<double>(other.m_data); // 0 == -0, NaN != NaN
    case Kind::string: {
        const QString &a = std::get<QString>(m_data);
        const QString &b = std::get<QString>(other.m_data);
        // The plain comparison comes first and spares the normalizing when the strings already
        // match.
        return a == b || canonical(a) == canonical(b);
    }
    case Kind::array: {
        const auto &a = std::get<std::shared_ptr<const Array>>(m_data);
        const auto &b = std::get<std::shared_ptr<const Array>>(other.m_data);
        // Copies share one array, so equal pointers answer without walking the elements.
        return a == b || *a == *b;
    }
    case Kind::object: {
        const auto &a = std::get<std::shared_ptr<const Object>>(m_data);
        const auto &b = std::get<std::shared_ptr<const Object>>(other.m_data);
        if (a == b)
            return true;
        // Keys are unique, so equal sizes and every key of one found in the other prove the same
        // key set. Without the size test {a: 1} would equal {a: 1, b: 2}.
        if (a->size() != b->size())
            return false;
        // Keys are compared as stored; canonically equivalent keys that differ in code units are
        // distinct members, as they are in the JSON text.
        for (const auto &[key, member] : *a) {
            const auto found = b->find(key);
            if (found == b->end() || !(found->second == member))
                return false;
        }
        return true;
    }
    }
    return false;
}

size_t qHash(const JSONValue &value, size_t seed)
{
    using ::qHash;
    // Mixing in the kind gives null, false and an empty string different starting points.
    const size_t kindSeed = detail::combine(seed, size_t(value.m_data.index()));
    switch (value.kind()) {
    case JSONValue::Kind::null:
        return kindSeed;
    case JSONValue::Kind::boolean:
        return detail::combine(kindSeed, qHash(std::get<bool>(value.m_data), seed));
    case JSONValue::Kind::number:
        // As operator== takes 0 and -0 for equal, hashValue has to give both the same hash.
        return detail::combine(kindSeed, hashValue(std::get<double>(value.m_data), seed));
    case JSONValue::Kind::string:
        return detail::combine(kindSeed, qHash(canonical(std::get<QString>(value.m_data)), seed));
    case JSONValue::Kind::array: {
        const auto &elements = *std::get<std::shared_ptr<const JSONValue::Array>>(value.m_data);
        // Elements are then combined one after another, so unlike object members their order
        // counts.
        size_t h = detail::combine(kindSeed, size_t(elements.size()));
        for (const JSONValue &element : elements)
            h = detail::combine(h, qHash(element, seed));
        return h;
    }
    case JSONValue::Kind::object: {
        // Exclusive-or of each member's own hash, so member order never matters.
        size_t members = 0;
        for (const auto &[key, member] : *std::get<std::shared_ptr<const JSONValue::Object>>(value.m_data))
            members ^= detail::combine(qHash(key, seed), qHash(member, seed));
        return detail::combine(kindSeed, members);
    }
    }
    return kindSeed;
}

} // namespace orvane
