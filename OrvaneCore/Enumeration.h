// Enumerations whose cases have texts: the case name is the text unless a table says otherwise.
//
//   ORVANE_ENUM(LibraryKind, images, videos, music)      // declares the enum class and its texts
//   ORVANE_ENUM_TEXTS(Sort, {Sort::nameAscending, "name"}) // texts for an enum declared by hand
//
// toString(kind) gives "images"; fromString<LibraryKind>(u"videos") gives LibraryKind::videos and
// nothing for any other text. The JSON helpers use the same table.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <concepts>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace orvane {

template <typename E> struct EnumCase {
    E value;
    const char *text;
};

template <typename E> class EnumTable {
public:
    // From the stringified case list of ORVANE_ENUM: "a, b, c" names the values 0, 1, 2.
    EnumTable(const char *typeName, const char *caseList)
        : m_typeName(QString::fromLatin1(typeName))
    {
        int index = 0;
        for (const QString &name : QString::fromLatin1(caseList).split(u','))
            m_cases.append({ E(index++), name.trimmed() });
    }
    EnumTable(const char *typeName, std::initializer_list<EnumCase<E>> cases)
        : m_typeName(QString::fromLatin1(typeName))
    {
        for (const EnumCase<E> &c : cases)
            m_cases.append({ c.value, QString::fromUtf8(c.text) });
    }

    QString typeName() const { return m_typeName; }
    qsizetype size() const { return m_cases.size(); }
    QList<E> values() const
    {
        QList<E> all;
        for (const Case &c : m_cases)
            all.append(c.value);
        return all;
    }
    QString text(E value) const
    {
        for (const Case &c : m_cases)
            if (c.value == value)
                return c.text;
        return {};
    }
    std::optional<E> value(QStringView text) const
    {
        for (const Case &c : m_cases)
            if (c.text == text)
                return c.value;
        return std::nullopt;
    }
    bool contains(E value) const
    {
        for (const Case &c : m_cases)
            if (c.value == value)
                return true;
        return false;
    }

private:
    struct Case {
        E value;
        QString text;
    };
    QString m_typeName;
    QList<Case> m_cases;
};

// An enumeration has texts when ADL finds orvaneEnumTable(E) for it.
template <typename E>
concept TextEnum = std::is_enum_v<E> && requires(E e)
{
    {
        orvaneEnumTable(e)
        } -> std::convertible_to<const EnumTable<E> &>;
};

template <TextEnum E> const EnumTable<E> &enumTable()
{
    return orvaneEnumTable(E {});
}

template <TextEnum E> QString toString(E value)
{
    return enumTable<E>().text(value);
}

template <TextEnum E> std::optional<E> fromString(QStringView text)
{
    return enumTable<E>().value(text);
}

// Every case in declaration order.
template <TextEnum E> QList<E> allCases()
{
    return enumTable<E>().values();
}

} // namespace orvane

#define ORVANE_ENUM(Name, ...)                                                                               \
    enum class Name { __VA_ARGS__ };                                                                         \
    [[maybe_unused]] inline const ::orvane::EnumTable<Name> &orvaneEnumTable(Name)                           \
    {                                                                                                        \
        static const ::orvane::EnumTable<Name> table(#Name, #__VA_ARGS__);                                   \
        return table;                                                                                        \
    }

#define ORVANE_ENUM_TEXTS(Name, ...)                                                                         \
    [[maybe_unused]] inline const ::orvane::EnumTable<Name> &orvaneEnumTable(Name)                           \
    {                                                                                                        \
        static const ::orvane::EnumTable<Name> table(#Name, { __VA_ARGS__ });                                \
        return table;                                                                                        \
    }

// The same, for an enumeration declared inside a record (found through the record as a friend).
#define ORVANE_MEMBER_ENUM(Name, ...)                                                                        \
    enum class Name { __VA_ARGS__ };                                                                         \
    friend const ::orvane::EnumTable<Name> &orvaneEnumTable(Name)                                            \
    {                                                                                                        \
        static const ::orvane::EnumTable<Name> table(#Name, #__VA_ARGS__);                                   \
        return table;                                                                                        \
    }

#define ORVANE_MEMBER_ENUM_TEXTS(Name, ...)                                                                  \
    friend const ::orvane::EnumTable<Name> &orvaneEnumTable(Name)                                            \
    {                                                                                                        \
        static const ::orvane::EnumTable<Name> table(#Name, { __VA_ARGS__ });                                \
        return table;                                                                                        \
    }
