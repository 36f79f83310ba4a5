#pragma once
// The control window and the roster window on the period fixture, every
// member's row of the roster marked differently from its neighbours', so
// that a row shown or stored under another member would show.

#include <QHash>
#include <QStringList>

#include "app/shell_window_fixture.h"
#include "common/grid.h"
#include "common/period_state.h"
#include "db/file_peek.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"

namespace apptest {

class MarkedRoster : public ShellWindow {
 protected:
  void SetUp() override {
    ShellWindow::SetUp();
    if (HasFatalFailure()) return;
    build();
    m_form->show();
    markRoster();
  }
  static void markRoster() {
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
  static QHash<QString, QStringList> rosterById() {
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
  // The shift numbers of the marks, as the roster stores them.
  static QString shiftNumbers(const QStringList& marks) {
    static const QHash<QString, QString> numbers = {
        {"日", "1"}, {"夜", "2"}, {"半", "3"}, {"公", "4"}};
    QStringList out;
    for (const QString& mark : marks) out << numbers.value(mark);
    return out.join(u',');
  }
  // The shift numbers stored for a member in April 2024 in the database
  // file `path`, in date order.
  static QString storedApril(const QString& path, const QString& id) {
    return db::PeekText(path,
                        "SELECT group_concat(勤務No, ',') FROM (SELECT 勤務No FROM T_勤務表 "
                        "WHERE ID = " +
                            id +
                            " AND 日付 BETWEEN '2024-04-01' AND '2024-04-30 99' "
                            "ORDER BY 日付)")
        .value_or("<unreadable>");
  }
};

}  // namespace apptest
