// The shape of an answer asked of the language model, and where a value came from.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace orvane {

class Schema {
public:
    struct Field;

    struct String {
        bool operator==(const String &) const = default;
    };
    struct Integer {
        bool operator==(const Integer &) const = default;
    };
    struct Number {
        bool operator==(const Number &) const = default;
    };
    struct Boolean {
        bool operator==(const Boolean &) const = default;
    };
    // One of the listed texts.
    struct Choice {
        QStringList options;
        bool operator==(const Choice &) const = default;
    };
    // A list of items of one schema, with an optional least and most number of items.
    struct Array {
        std::shared_ptr<const Schema> item;
        std::optional<int> min;
        std::optional<int> max;
        bool operator==(const Array &other) const;
    };
    // A named object with the given fields in order.
    struct Object {
        QString name;
        QList<Field> fields;
        bool operator==(const Object &other) const;
    };

    using Case = std::variant<String, Integer, Number, Boolean, Choice, Array, Object>;

    Schema(Case value)
        : m_case(std::move(value))
    {
    }

    static Schema string() { return Schema(String {}); }
    static Schema integer() { return Schema(Integer {}); }
    static Schema number() { return Schema(Number {}); }
    static Schema boolean() { return Schema(Boolean {}); }
    static Schema choice(QStringList options) { return Schema(Choice { std::move(options) }); }
    static Schema array(Schema item, std::optional<int> min = std::nullopt,
                        std::optional<int> max = std::nullopt)
    {
        return Schema(Array { std::make_shared<const Schema>(std::move(item)), min, max });
    }
    static Schema object(QString name, QList<Field> fields);

    const Case &value() const { return m_case; }
    bool operator==(const Schema &other) const { return m_case == other.m_case; }

private:
    Case m_case;
};

struct Schema::Field {
    QString name;
    QString description; // tells the model what to put there
    Schema schema = Schema::string();
    bool isOptional = false;
    bool operator==(const Field &) const = default;
};

inline Schema Schema::object(QString name, QList<Field> fields)
{
    return Schema(Object { std::move(name), std::move(fields) });
}

inline bool Schema::Array::operator==(const Array &other) const
{
    const bool sameItem = item == other.item || (item && other.item && *item == *other.item);
    return sameItem && min == other.min && max == other.max;
}

inline bool Schema::Object::operator==(const Object &other) const
{
    return name == other.name && fields == other.fields;
}

size_t qHash(const Schema &schema, size_t seed = 0);
size_t qHash(const Schema::Field &field, size_t seed = 0);

// Where a value came from.
ORVANE_ENUM(Provenance, userTyped, personal, untrusted, web, derived)

} // namespace orvane
