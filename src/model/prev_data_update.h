#pragma once
// Writing the corrections of the previous-period grid into the stored
// rosters: the entries typed since the grid was filled are listed and
// confirmed twice, then each goes onto its member's stored day (by ID and
// date), all or none, and the previous period is read back. Nothing else
// is written: a stored day the grid shows as it was filled keeps what
// another window wrote since.

#include "common/grid.h"
#include "common/vb_date.h"

namespace model {

// The calendar period before the current one: from day PeriodStartDay of
// the month before to the day before the current period.
struct PrevPeriodSpan {
  vb::Date from;
  vb::Date to;
};
PrevPeriodSpan GetPrevPeriodSpan();

enum class PrevDataUpdate {
  NoChange,    // nothing edited; said so
  Refused,     // a cell names no shift type (the cells were named), the
               // grid no longer shows the period or the members loaded, or
               // an entry's stored day was written since the fill (told)
  Cancelled,   // a confirmation was declined; grid and rows stay
  UndoWanted,  // declined, and the user asked to undo the edits
  Written,     // rows stored, the previous period and the roster read back
  Failed,      // the rows could not be read or stored; nothing changed
};

// The update behind the menu "前期勤務データ更新", without the roster
// window's buttons: the caller disables them after Written and runs its
// undo after UndoWanted. Edited cells that have no stored row are named
// after the write; the grid keeps its first visible column.
PrevDataUpdate UpdatePrevPeriodRows(grid::Grid& past);

}  // namespace model
