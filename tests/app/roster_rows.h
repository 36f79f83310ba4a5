#pragma once
// The roster window's rows, marked and read back by member: each member's
// row differs from its neighbours', so that a row shown or stored under
// another member shows as a difference.

#include <QHash>
#include <QStringList>

#include "common/grid.h"
#include "common/period_state.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"

namespace apptest {

// Marks every member's row (日 夜 半 公 in turn, a step on per member) and
// counts the roster anew.
inline void markRoster() {
  const QStringList marks = {"日", "夜", "半", "公"};
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      model::SetSheetText(m, d, marks[(m + d) % marks.size()], false);
  int last = p.Day_Cnt;
  model::ReadTimeTable(1, last, false);
  model::集計総更新(false);
}

// The roster window's day texts of each member, by ID.
inline QHash<QString, QStringList> rosterById() {
  const model::PeriodState& p = model::period();
  const grid::Grid& g = model::sheets().flxSheet;
  QHash<QString, QStringList> rows;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    QStringList days;
    for (int d = 1; d <= p.Day_Cnt; ++d) days << model::GetSheetText(m, d).toString();
    rows.insert(g.text(g.fixedRows() + m - 1, 0), days);
  }
  return rows;
}

}  // namespace apptest
