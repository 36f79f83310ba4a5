#pragma once
// Safe questions about arrays that may not be dimensioned, and cell access
// that serves both the tables of the period state (nested arrays, t[r][c])
// and the bounded tables (t(r, c)).

#include <QString>
#include <concepts>
#include <iterator>
#include <type_traits>
#include <utility>

namespace common {

namespace detail {

// Tables that know their upper bounds (VArray2, MemberDayArray).
template <typename T>
concept BoundedTable = requires(const T& t) {
  { t.ubound1() } -> std::convertible_to<int>;
  { t.ubound2() } -> std::convertible_to<int>;
};

template <typename T>
concept HasSize = requires(const T& t) {
  std::size(t);
};

// One-dimensional arrays; a text is a value, not an array.
template <typename T>
concept SizedArray = HasSize<T> && !BoundedTable<T> && !std::is_convertible_v<T, QString>;

// Arrays of arrays count as two dimensions.
template <typename T>
concept NestedArray =
    SizedArray<T> && SizedArray<std::remove_cvref_t<decltype(*std::begin(std::declval<T&>()))>>;

}  // namespace detail

template <typename Table>
decltype(auto) cellAt(Table& t, int r, int c) {
  if constexpr (requires { t(r, c); }) {
    return t(r, c);
  } else {
    return t[r][c];
  }
}

// Dimensions of the array a value holds: 0 for one never given storage, -1
// for a value that is no array.
template <typename T>
int ArrayDims(const T& value) {
  if constexpr (detail::BoundedTable<T>) {
    return value.ubound1() < 0 ? 0 : 2;
  } else if constexpr (detail::SizedArray<T>) {
    if (std::size(value) == 0) return 0;
    return detail::NestedArray<T> ? 2 : 1;
  } else {
    return -1;
  }
}

// The upper bound of a dimension (0 means the first); -1 when the array
// has no storage, the dimension does not exist or the value is no array.
template <typename T>
int SafeUBound(const T& value, int dimension = 1) {
  if (dimension == 0) dimension = 1;
  const int dims = ArrayDims(value);
  if (dims <= 0 || dimension < 1 || dimension > dims) return -1;
  if constexpr (detail::BoundedTable<T>) {
    return dimension == 1 ? value.ubound1() : value.ubound2();
  } else if constexpr (detail::SizedArray<T>) {
    if (dimension == 1) return static_cast<int>(std::size(value)) - 1;
    if constexpr (detail::NestedArray<T>)
      return static_cast<int>(std::size(*std::begin(value))) - 1;
  }
  return -1;
}

}  // namespace common
