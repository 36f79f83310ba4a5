#include "model/sheet_grids.h"

#include <algorithm>
#include <memory>

#include "common/value_conv.h"
#include "model/period_state.h"

namespace model {

namespace {

constexpr int kDayCols = 31;

std::unique_ptr<SheetGrids>& instance() {
  static std::unique_ptr<SheetGrids> s = std::make_unique<SheetGrids>();
  return s;
}

void layoutRoster(grid::Grid& g, bool lunarRows) {
  const PeriodState& p = period();
  g.setCols(g.fixedCols() + kDayCols);
  g.setRows(g.fixedRows() + std::max(1, p.Member_Cnt));
  g.setText(0, 0, QString::number(p.Member_Cnt) + QStringLiteral("名"));
  g.setText(1, 0, QStringLiteral("ID"));
  g.setText(1, 1, QStringLiteral("氏名"));
  g.setText(1, 2, QStringLiteral("前勤務"));
  g.setText(3, 1, QStringLiteral("六曜"));
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int r = g.fixedRows() + m - 1;
    g.setText(r, 0, common::NullToSpc(p.MemberList.get(m, membercol::Id)));
    g.setText(r, 1, common::NullToSpc(p.MemberList.get(m, membercol::氏名)));
  }
  g.setRowHeight(2, lunarRows ? -1 : 0);
  g.setRowHeight(3, lunarRows ? -1 : 0);
}

void layoutAllocation(grid::Grid& g) {
  const PeriodState& p = period();
  const int n = p.Shift_Cnt;
  g.setCols(g.fixedCols() + kDayCols);
  g.setRows(g.fixedRows() + 2 * n + 3);
  g.setColWidth(0, 0);
  g.setText(0, 1, QStringLiteral("No:勤務名"));
  g.setText(0, 2, QStringLiteral("略称"));
  for (int i = 1; i <= n; ++i) {
    const QString name = common::NullToSpc(p.ShiftTable.get(i, shiftcol::勤務名));
    const QString abbr = common::NullToSpc(p.ShiftTable.get(i, shiftcol::略称));
    g.setText(i, 1, common::NullToSpc(p.ShiftTable.get(i, shiftcol::No)) + u':' + name);
    g.setText(i, 2, abbr);
    g.setText(n + 2 + i, 1, name);
    g.setText(n + 2 + i, 2, abbr);
  }
  g.setText(n + 1, 1, QString());
  g.setText(n + 1, 2, QStringLiteral("計"));
}

void layoutSummary(grid::Grid& g) {
  const PeriodState& p = period();
  const int n = p.Shift_Cnt;
  g.setCols(g.fixedCols() + n + 5);
  g.setRows(g.fixedRows() + std::max(1, p.Member_Cnt));
  for (int i = 1; i <= n; ++i)
    g.setText(0, g.fixedCols() + i - 1, common::NullToSpc(p.ShiftTable.get(i, shiftcol::略称)));
  const QString totals[] = {QStringLiteral("計"), QStringLiteral("休"), QStringLiteral("+-"),
                            QStringLiteral("出"), QStringLiteral("予")};
  for (int k = 0; k < 5; ++k) g.setText(0, g.fixedCols() + n + k, totals[k]);
}

}  // namespace

SheetGrids& sheets() { return *instance(); }

// Assigned in place so that references to the grids stay valid.
void resetSheets() { *instance() = SheetGrids(); }

void LayoutSheetGrids(bool lunarRows) {
  SheetGrids& s = sheets();
  layoutRoster(s.flxSheet, lunarRows);
  layoutAllocation(s.flxAllocate);
  layoutSummary(s.flxSummary);
}

}  // namespace model
