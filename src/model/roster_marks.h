#pragma once
// The shell's work on the roster grid: a snapshot of its texts that survives
// a rebuild for a changed member list, the framed highlight of reserved
// shifts, the marks of the current row and column in the header cells, and
// two small checks on the period state.

#include "common/data_stamp.h"
#include "common/grid.h"

namespace model {

// Every cell text of flxSheet, with the shift number it holds, into the
// shell's SheetTextSnapshot.
void SnapshotSheetText();
// Puts the snapshot back into the rebuilt flxSheet, each member row matched
// by its ID text, each cell with its number; a member the snapshot lacks shows the period's stored
// days (a member taken back in after 除外), RestMark on every other day.
void RestoreSheetText();
// RestoreSheetText, then the roster, its tallies and its colours read from
// what the grid shows.
void RestoreSheetTextAndRead();
// The roster grid's row of member `id` names `newId` from now on (0: no
// member), and so do the member's row of the reservation arrays and the
// member's days of work read from the file, so that the rebuild after the
// staff roster window puts the row's days and reservations back on the
// member who had them, and on no other member who takes the ID later.
void RenameRosterRow(long id, long newId);
// The same for every member of `moves` at once (an ID to its new ID, 0 or
// less for none).
void RenameRosterRows(const common::NumberMoves& moves);
// Every roster row, and every row of the reservation arrays, names no
// member: the member list was emptied.
void ForgetRosterRows();

// After the reserved shifts were stored: ReserveTable and ReserveTableOrg
// read again, and the roster shows what changed from the creation's start
// day on. A new or changed reservation shows its shift in its cell; a
// removed one empties its cell while the cell still shows the removed
// shift, so that what was typed over it by hand stays. Every other cell,
// and every cell before the start day, keeps its text and its hold (or the
// release of its hold by a hand edit). A changed cell leaves the roster
// unsaved.
void ShowStoredReservations();

// A hold sits only on a cell that shows its shift: every hold (a
// reservation, or a day a required sequence fixed) whose roster cell shows
// another shift is released, as a change by hand releases it. Run after
// every load that puts stored days or reservations on the roster, so that
// the roster shown decides and no command or store takes a released day
// for a held one.
void ReleaseHoldsNotShown();

// Frames every cell reserved as loaded (ReserveTableOrg) in its shift's
// colours with a 3-pixel border of the colour number; a colour number of 0
// or less only removes the frames. Errors are logged and shown; drawing is
// on again on every way out.
void 予約勤務強調表示(grid::Grid& g, int frameColorNo);
// The roster sheet framed in the colour number of the setting 予約罫線色.
void 予約勤務強調表示();
// The display mode of a run: nothing to do here.
void SetDispMode(int mode, bool flag);

// Flags bit 1: the row's header cell (column 0, or 1 when column 0 is
// hidden); bit 2: the column's header cell (row 0). Inverts their colours,
// so a second call restores them; empty cells stay.
void InvertHeaderCells(grid::Grid& g, int row, int col, int flags);
// Blinks a data cell (row and col 1 = the first non-fixed one) by
// inverting its colours `times` times with a wait of pauseMs after each;
// an empty cell only waits. It stays the current cell.
void FlashCell(grid::Grid& g, int row, int col, int times, int pauseMs);
// Per round: the cell of row a twice, then that of row b twice.
void FlashCellPair(grid::Grid& g, int rowA, int rowB, int col, int rounds, int pauseMs);

// Stores the widths of the roster's ID, name and previous-shift columns
// that differ from what the file holds; one that cannot be written is
// logged.
void SaveColWidths();

// Reloads what counting the fixed rest days reloads; the counts are dropped.
void 稼働可能人数();
// At least two of the first five members hold shift 1 on the day.
bool ChkTwoOnShift1(int day);

}  // namespace model
