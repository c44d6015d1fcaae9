#pragma once
// A distinct type over an integer or enumeration: built explicitly from its value and yielding it
// back with value(), so values of different distinct types never mix (a task identifier cannot be
// passed where a duration is expected). Equality and ordering compare the values.

#include <QHashFunctions>

#include <compare>
#include <cstddef>
#include <functional>

template <class Tag, class T>
class CDistinctType {
public:
    using value_type = T;

    constexpr CDistinctType() = default;
    constexpr explicit CDistinctType(T value) : m_value(value) {}

    constexpr T value() const { return m_value; }
    constexpr explicit operator T() const { return m_value; }

    friend constexpr bool operator==(CDistinctType a, CDistinctType b) { return a.m_value == b.m_value; }
    friend constexpr auto operator<=>(CDistinctType a, CDistinctType b) { return a.m_value <=> b.m_value; }

private:
    T m_value{};  // the wrapped value
};

// Hash tables keyed by a distinct type hash the value itself.
template <class Tag, class T>
size_t qHash(CDistinctType<Tag, T> key, size_t seed = 0) noexcept {
    return qHash(key.value(), seed);
}

template <class Tag, class T>
struct std::hash<CDistinctType<Tag, T>> {
    std::size_t operator()(CDistinctType<Tag, T> key) const noexcept { return std::hash<T>()(key.value()); }
};
