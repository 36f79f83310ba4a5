#pragma once
// The grid flx予定休み数 as plain data: one row per listed member with the
// planned figure and the tolerance days, the computed columns and their
// totals, typed keys, and the write of T_Work_予定休み数. No widgets.

#include <QString>
#include <array>
#include <cstdint>

#include "common/grid.h"

namespace conditions {

struct TypedCell;

namespace plancol {
enum : int { Label = 0, 日数, 許容, 補数, 要求, 過計, 累計, Count };
}  // namespace plancol

// The background of the computed columns.
constexpr long kComputedBackColor = 0xF0F0F0;

// Rows, widths, alignments, headers and the member labels of rows
// 1 .. Member_Cnt2; (1, 1) current when there is a member.
void SetUpPlanGrid(grid::Grid& g);
// The stored figures of the listed members into columns 1 and 2; rows of
// other IDs are left out, a later row of a member wins. False when they
// could not be read (the grid then holds only a part of them, or none).
bool LoadPlanGrid(grid::Grid& g);
// Columns 3 .. 6 from columns 1 and 2 (workDays: the figures count work
// days); the totals of columns 1 .. 6 (index 0 unused).
std::array<int32_t, plancol::Count> RecalcPlanGrid(grid::Grid& g, bool workDays);
// The header of column 3.
QString ComplementHeader(bool workDays);
// The staffing requirement of the period: NeedTable over the shift rows
// and days.
int32_t RequirementTotal();

// A key in the grid: Enter, Delete, Backspace and digits act in columns 1
// and 2. False: the key was ignored or changed nothing. `edited` is set
// when a cell changed.
bool PlanKeyDown(grid::Grid& g, TypedCell& typed, int key, bool* edited);

// What T_Work_予定休み数 receives for a tolerance cell: "" for 0, else
// the smaller of 31 and the value.
QString StoredTolerance(const QString& cell);

// The figures stored as whole 32-bit numbers (the planned figure of every
// row, the retry count) checked before anything is written: the refusal
// naming the member or the box and the column, "" when all fit.
QString PlanFigureRefusal(const grid::Grid& g, const QString& retryCountText);

// Replaces the rows of the listed members and writes the two settings, in
// one transaction. 0 written; -1 refused (message shown, nothing written)
// or rolled back (error shown).
int SavePlanGrid(const grid::Grid& g, bool workDays, const QString& retryCountText);

}  // namespace conditions
