#pragma once
// The stored roster rows in the grids that edit them as rows: a column
// found by its header, and the tally window's 全勤務データ over a span of
// days, opened from the control window as a user opens it.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>
#include <functional>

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
