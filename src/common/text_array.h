#pragma once
// Fixed-width text columns measured in CP932 bytes (so that double-byte
// text lines up in a fixed-pitch font), and the in-place stable sorts and
// row swaps of the program's arrays.

#include <QString>
#include <QStringList>
#include <algorithm>

#include "common/array2.h"
#include "common/variant.h"
#include "common/varray.h"

namespace common {

// Spaces before (after) the value's text up to the width in bytes; never
// cut; "" for a negative width.
QString PadLeftB(const vb::Variant& value, int width);
QString PadRightB(const vb::Variant& value, int width);
// The value as a whole number ("0"), filled with spaces to the width in
// characters: after it for "左詰", before it otherwise; never cut.
QString PadNum(const vb::Variant& value, int width, const QString& align);

// Elements start .. last, case-insensitive in the Japanese locale; any
// non-zero flag sorts descending. With `unique`, runs of exactly equal
// neighbours shrink to one and the list is shortened.
void SortStrArray(QStringList& list, int descending, int start, bool unique);

// Exchanges columns 1 .. n of two rows (column 0 stays).
template <typename Table>
void SwapLngRows(Table& table, int a, int b, int n) {
  for (int c = 1; c <= n; ++c) std::swap(cellAt(table, a, c), cellAt(table, b, c));
}

// Rows first .. first + count - 1 by the key column as signed integers,
// ascending when the flag is non-zero; moves columns 1 .. n. Stable.
template <typename Table>
void SortLngRows(Table& table, int n, int keyCol, int first, int count, int ascending) {
  for (int e = first + 1; e <= first + count - 1; ++e) {
    for (int j = e; j > first; --j) {
      const auto key = cellAt(table, j, keyCol), prev = cellAt(table, j - 1, keyCol);
      if (ascending ? key < prev : key > prev) SwapLngRows(table, j - 1, j, n);
    }
  }
}

// Exchanges every cell of two rows.
void SwapVarRows(vb::VArray2& table, int a, int b);
// Rows 1 .. last ascending by the key cell's text, compared by character
// codes; whole rows move; row 0 stays. Stable.
void SortVarRows(vb::VArray2& table, int keyCol);

}  // namespace common
