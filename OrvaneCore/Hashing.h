// Field-by-field hashing for plain records. Records hash every field that their equality compares:
//   size_t qHash(const Thing &t, size_t seed = 0) { return orvane::hashFields(seed, t.a, t.b); }
// hashValue() understands the types records are made of (optionals, lists, maps, variants, enums,
// shared pointers to values) and falls back to Qt's qHash for everything else.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QMap>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace orvane {

template <typename T> size_t hashValue(const T &value, size_t seed = 0);

namespace detail {

inline size_t combine(size_t seed, size_t h)
{
    // The same mixing as boost::hash_combine, widened for 64-bit sizes.
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <typename T> struct IsOptional : std::false_type {
};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {
};

template <typename T> struct IsList : std::false_type {
};
template <typename T> struct IsList<QList<T>> : std::true_type {
};

template <typename T> struct IsVariant : std::false_type {
};
template <typename... Ts> struct IsVariant<std::variant<Ts...>> : std::true_type {
};

template <typename T> struct IsMap : std::false_type {
};
template <typename K, typename V> struct IsMap<QMap<K, V>> : std::true_type {
};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
};

template <typename T> struct IsSharedPtr : std::false_type {
};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
};

} // namespace detail

template <typename T> size_t hashValue(const T &value, size_t seed)
{
    using ::qHash; // Qt's own overloads, alongside the records' overloads that ADL finds
    if constexpr (std::is_enum_v<T>) {
        return qHash(static_cast<std::underlying_type_t<T>>(value), seed);
    } else if constexpr (std::is_same_v<T, double>) {
        // -0 and 0 are equal, so they must hash alike.
        const double v = value == 0.0 ? 0.0 : value;
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return qHash(bits, seed);
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? detail::combine(seed + 1, hashValue(*value, seed)) : seed;
    } else if constexpr (detail::IsList<T>::value) {
        size_t h = detail::combine(seed, size_t(value.size()));
        for (const auto &element : value)
            h = detail::combine(h, hashValue(element, seed));
        return h;
    } else if constexpr (detail::IsMap<T>::value) {
        size_t h = detail::combine(seed, size_t(value.size()));
        for (auto it = value.cbegin(); it != value.cend(); ++it) {
            if constexpr (requires { it.key(); })
                h = detail::combine(h,
                                    detail::combine(hashValue(it.key(), seed), hashValue(it.value(), seed)));
            else
                h = detail::combine(h,
                                    detail::combine(hashValue(it->first, seed), hashValue(it->second, seed)));
        }
        return h;
    } else if constexpr (detail::IsVariant<T>::value) {
        return std::visit(
            [&](const auto &alternative) {
                return detail::combine(seed + value.index(), hashValue(alternative, seed));
            },
            value);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        return value ? hashValue(*value, seed) : seed;
    } else if constexpr (std::is_empty_v<T>) {
        return seed;
    } else {
        return qHash(value, seed);
    }
}

template <typename... Fields> size_t hashFields(size_t seed, const Fields &...fields)
{
    size_t h = seed;
    ((h = detail::combine(h, hashValue(fields, seed))), ...);
    return h;
}

} // namespace orvane
