// A value or the reason there is none. g++ 12 has no std::expected; this is the small subset the
// application needs: failures are plain values (usually an enumeration with a sentence), never exceptions.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvane {

template <typename E> struct Unexpected {
    E error;
};

template <typename E> Unexpected<std::decay_t<E>> unexpected(E &&error)
{
    return { std::forward<E>(error) };
}

template <typename T, typename E> class [[nodiscard]] Expected {
public:
    using value_type = T;
    using error_type = E;

    Expected() requires std::is_default_constructible_v<T> : m_data(std::in_place_index<0>) { }
    Expected(const T &value)
        : m_data(std::in_place_index<0>, value)
    {
    }
    Expected(T &&value)
        : m_data(std::in_place_index<0>, std::move(value))
    {
    }
    template <typename G>
    Expected(Unexpected<G> failure)
        : m_data(std::in_place_index<1>, std::move(failure.error))
    {
    }
    // A result whose error converts to this one's (a narrower error widened), the value moved over.
    template <typename G>
    requires(!std::is_same_v<G, E> && std::is_constructible_v<E, G>) Expected(Expected<T, G> other)
        : m_data(other.hasValue() ? std::variant<T, E>(std::in_place_index<0>, std::move(other).value())
                                  : std::variant<T, E>(std::in_place_index<1>, std::move(other).error()))
    {
    }

    bool hasValue() const { return m_data.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T &value() &
    {
        assert(hasValue());
        return std::get<0>(m_data);
    }
    const T &value() const &
    {
        assert(hasValue());
        return std::get<0>(m_data);
    }
    T &&value() &&
    {
        assert(hasValue());
        return std::get<0>(std::move(m_data));
    }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

    const E &error() const &
    {
        assert(!hasValue());
        return std::get<1>(m_data);
    }
    E &&error() &&
    {
        assert(!hasValue());
        return std::get<1>(std::move(m_data));
    }

    template <typename U> T valueOr(U &&fallback) const &
    {
        return hasValue() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    bool operator==(const Expected &) const = default;

private:
    std::variant<T, E> m_data;
};

// Success without a value.
struct Done {
    bool operator==(const Done &) const = default;
};

} // namespace orvane
