#pragma once
// The quick fill of the daily staffing grid from the standard head counts
// per shift type, by working day and holiday, by weekday or by rokuyō.

#include <QString>
#include <array>

#include "common/grid.h"
#include "common/variant.h"

namespace conditions {

// (0, 0) the mode; (n, k) the count of shift number n in column k.
using QuickFillTable = std::array<std::array<vb::Variant, 18>, 33>;

// Reads the mode and the counts; true when a count above 0 was stored.
// A row without a shift number is reported and skipped; numbers outside
// 1 .. 32 are skipped.
bool LoadQuickFillTable(QuickFillTable& table);

// The confirmation's title and text of the mode ("" for another mode).
QString QuickFillTitle(int mode);
QString QuickFillPrompt(int mode);

// Rewrites every shift-type cell of every day; `holidayCounts` is
// 要員曜日指定休日指定 (modes 2 and 3). In mode 3 a day whose rokuyō is
// unknown is left empty; the result is then false (the caller tells once).
bool QuickFill(grid::Grid& g, const QuickFillTable& table, bool holidayCounts);

}  // namespace conditions
