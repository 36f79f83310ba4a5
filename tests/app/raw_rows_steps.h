#pragma once
// The stored roster rows in the grids that edit them as rows: a column
// found by its header, the rows of a member's day, and the tally window's 全勤務データ over a span
// of days, opened from the control window as a user opens it.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>
#include <vector>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "export/tally_queries.h"
#include "reports/tally_window.h"

namespace apptest {

// The column of `grid` whose header is `name`, in any case (the tally names
// the ID "Id"); -1 for none.
inline int columnOf(const QTableView* grid, const QString& name) {
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()
            ->headerData(c, Qt::Horizontal)
            .toString()
            .compare(name, Qt::CaseInsensitive) == 0)
      return c;
  return -1;
}

// The rows of a grid of stored rows showing member `id`'s `day`
// ("2026-06-05"), in the order shown.
inline std::vector<int> rowsShowing(const QTableView* grid, const QString& id, const QString& day) {
  const QAbstractItemModel* model = grid->model();
  if (!model) return {};
  const int idCol = columnOf(grid, QStringLiteral("ID")),
            dayCol = columnOf(grid, QStringLiteral("日付"));
  std::vector<int> rows;
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->index(r, idCol).data().toString() == id &&
        model->index(r, dayCol).data().toString().replace(u'/', u'-').startsWith(day))
      rows.push_back(r);
  return rows;
}

// The first of them, -1 for none.
inline int rowShowing(const QTableView* grid, const QString& id, const QString& day) {
  const std::vector<int> rows = rowsShowing(grid, id, day);
  return rows.empty() ? -1 : rows[0];
}

// 集計表 opened from the control window, its tab 全勤務データ clicked and
// its days set to from .. to; `use` runs on its grid, then 閉じる. False
// when the window did not open.
inline bool inTallyRawRows(app::frm勤務管理& control, QDate from, QDate to,
                           const std::function<void(QTableView*)>& use) {
  return qttest::useOpenedWindow<reports::frm集計>(
      control.action(app::ctl::mnu集計表), [&](reports::frm集計* w) {
        QTabBar* tabs = w->TabStrip1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(exporting::kTab全勤務データ - 1).center());
        qttest::settle();
        w->dtp(exporting::kTab全勤務データ, 0)->setDate(from);
        w->dtp(exporting::kTab全勤務データ, 1)->setDate(to);
        qttest::settle();
        use(w->grid(exporting::kTab全勤務データ));
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      });
}

}  // namespace apptest
