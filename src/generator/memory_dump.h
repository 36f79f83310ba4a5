#pragma once
// A plain-text dump of the per-member tallies and of the roster array, for
// debugging: one row per member row, every cell three bytes wide at least.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace generator {

// The blocks Member_Sum, Member_Sum_Past, Member_Sum_K and Time_Table, rows
// 0 .. Member_Cnt each.
QString GetMemoryDump();

namespace dumpdetail {
QString cellText(float value);
QString cellText(int32_t value);
// lastCol -1 for a list (no header line).
QString dumpRows(int lastRow, int lastCol, int rowLimit, int colLimit,
                 const std::function<QString(int, int)>& cell);
}  // namespace dumpdetail

// Rows 0 .. min(rowLimit, last row) of a list; "" while there are no shift
// types or no members.
template <typename T, std::size_t N>
QString DumpArray(const std::array<T, N>& list, int rowLimit, int colLimit) {
  return dumpdetail::dumpRows(static_cast<int>(N) - 1, -1, rowLimit, colLimit,
                              [&](int r, int) { return dumpdetail::cellText(list[r]); });
}

// A table gets a header of its column numbers; columns 0 .. min(colLimit,
// last column) of each row.
template <typename T, std::size_t R, std::size_t C>
QString DumpArray(const std::array<std::array<T, C>, R>& table, int rowLimit, int colLimit) {
  return dumpdetail::dumpRows(static_cast<int>(R) - 1, static_cast<int>(C) - 1, rowLimit, colLimit,
                              [&](int r, int c) { return dumpdetail::cellText(table[r][c]); });
}

}  // namespace generator
