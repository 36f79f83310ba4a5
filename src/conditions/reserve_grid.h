#pragma once
// The grid flx予約勤務 as plain data: one row per listed member, column d
// period day d. A day cell holds the member's reserved shift on that day:
// an abbreviation, "??" (undecided), "*" (any shift) or nothing. Loading
// and saving of T_Work_予約, the clash check against the unavailable
// shifts, colours, marks, the border pictures and the paste of a table
// copied in a spreadsheet. No widgets.

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/grid.h"

namespace conditions {

// Rows, columns, headers and member labels at the settings' font size and
// column widths.
void SetUpReservedGrid(grid::Grid& g);
// The stored border colour number (0: no border).
int ReadReserveBorderColor();

// Q_予約 into the day cells. Rows of members not on the list are skipped;
// those of Ids that no member has are told in one message, true then.
// Nullopt when Q_予約 could not be read.
std::optional<bool> LoadReservedGrid(grid::Grid& g);
// The listed members' rows of the period's indexes replaced from the grid,
// the rows of Ids that no member has deleted, with the anchor and the
// border colour, in one transaction; `progress`
// hears each member row done. 0 written (or no member); -1 rolled back
// (error shown).
int SaveReservedGrid(const grid::Grid& g, int borderColorNo,
                     const std::function<void(int)>& progress);
// Paints every reserved cell that holds a shift type unavailable to its
// member on its day; the number of hits (a cell once per unavailable row).
// Nullopt when Q_不可 could not be read: no cell is painted then.
std::optional<int> CheckReservedClashes(grid::Grid& g);
// The text of lbl重複 for that number, or that it is not known.
QString ReservedClashText(std::optional<int> clashes);

// The current cell in the marked colours, or in the colours of its text.
void PaintReservedCell(grid::Grid& g, bool marked);
// Every day cell in the colours of its text (no marks left); the current
// cell and the selection kept.
void RepaintReservedGrid(grid::Grid& g);
// The border picture of every day cell; the current cell kept.
void DrawReservedBorders(grid::Grid& g, int borderColorNo);

// Enter moves down (then to the next column); Delete empties the selected
// block and the marked cells. False: the key is not one of these.
bool ReservedKeyDown(grid::Grid& g, int key);

// A table copied in a spreadsheet: line k (at most 151), cell 0 the ID,
// cells 1 .. 31 days 1 .. 31; up to the first line without an ID. Cells are
// read as common::tabRows reads them.
using PasteLine = std::array<QString, 32>;
std::vector<PasteLine> SplitPasteText(const QString& text);
// The bad lines as "ID<TAB>reason<CR LF>", "" when every line is good.
QString CheckPasteLines(const std::vector<PasteLine>& lines);
// Every day cell emptied, then each member's first line written in.
void TransferPasteLines(grid::Grid& g, const std::vector<PasteLine>& lines);

}  // namespace conditions
