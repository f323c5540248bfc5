// A generic JSON value: tool arguments, language-model answers, domain undo payloads, record items.
// Numbers are 64-bit floats; strings compare as Unicode text (canonically equivalent strings are
// equal); objects ignore member order; 0 equals -0 and a NaN equals nothing.
#pragma once

#include "OrvaneCore/Expected.h"

#include <QJsonValue>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace orvane {

class JSONValue {
public:
    using Array = QList<JSONValue>;
    using Object = std::map<QString, JSONValue>;

    // Case order matters: it is the case number used for hashing.
    enum class Kind { null, boolean, number, string, array, object };

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) { }
    JSONValue(bool value)
        : m_data(value)
    {
    }
    JSONValue(double value)
        : m_data(value)
    {
    }
    JSONValue(int value)
        : m_data(double(value))
    {
    }
    JSONValue(const QString &value)
        : m_data(value)
    {
    }
    JSONValue(const char *utf8)
        : m_data(QString::fromUtf8(utf8))
    {
    }
    JSONValue(Array value);
    JSONValue(Object value);

    // A 64-bit integer, held as the nearest 64-bit float like every JSON number.
    static JSONValue integer(qint64 value) { return JSONValue(double(value)); }
    // An object from pairs; a later pair with the same key replaces the earlier one.
    static JSONValue fromPairs(std::initializer_list<std::pair<QString, JSONValue>> pairs);
    static JSONValue fromPairs(const QList<std::pair<QString, JSONValue>> &pairs);
    static JSONValue array(std::initializer_list<JSONValue> elements) { return JSONValue(Array(elements)); }

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return kind() == Kind::null; }

    std::optional<bool> boolValue() const;
    std::optional<double> numberValue() const;
    std::optional<QString> stringValue() const;
    // The nearest whole number (halves away from zero) when it lies in the 64-bit signed range.
    std::optional<qint64> intValue() const;
    std::optional<Array> arrayValue() const;
    std::optional<Object> objectValue() const;
    // Borrowed views without copying; null when the value is of another kind.
    const Array *asArray() const;
    const Object *asObject() const;
    // The member under key when this is an object holding it; a null member is a null value.
    std::optional<JSONValue> member(const QString &key) const;

    // Compact JSON text, keys sorted, "/" unescaped, numbers in their shortest round-trip form;
    // "null" as a whole when any number inside is not finite.
    QString jsonText() const;
    QByteArray jsonBytes() const;
    // False when some number inside is NaN or infinite (such a value has no JSON form).
    bool isEncodable() const;

    // The bare JSON form. toJson() writes non-finite numbers as null; check isEncodable() first
    // where that matters.
    QJsonValue toJson() const;
    static JSONValue fromJson(const QJsonValue &json);
    // Reads a whole JSON document of any top-level value.
    static Expected<JSONValue, QString> parse(const QByteArray &text);

    bool operator==(const JSONValue &other) const;

private:
    using Data = std::variant<std::monostate, bool, double, QString, std::shared_ptr<const Array>,
                              std::shared_ptr<const Object>>;
    Data m_data;

    friend size_t qHash(const JSONValue &value, size_t seed);
};

size_t qHash(const JSONValue &value, size_t seed = 0);

} // namespace orvane
