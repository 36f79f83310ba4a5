#pragma once
// A user's steps in the stored-months window "既存シフト読込" opened from
// the file menu.

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "views/stored_months_window.h"

namespace apptest {

// The month whose period begins on `firstDay` ("2024/03/01") clicked in the
// stored-months window open.
inline void pickStoredMonth(views::frm既存シフト読込* window, const QString& firstDay) {
  QTreeWidget* list = window->ListV;
  const QList<QTreeWidgetItem*> items = list->findItems(firstDay, Qt::MatchExactly, 1);
  ASSERT_EQ(items.size(), 1) << firstDay.toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
}

// The month whose period begins on `firstDay` ("2024/03/01") clicked in the
// stored-months window open, then 読み込み.
inline void loadFromStoredMonths(views::frm既存シフト読込* window, const QString& firstDay) {
  pickStoredMonth(window, firstDay);
  QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
  qttest::settle();
}

// The month whose period begins on `firstDay` ("2024/03/01") clicked in
// the stored-months window of the file menu, then 読み込み (`beforeLoad`
// run just before it); the window closed when the load left it open.
inline void loadStoredMonthByMenu(app::frm勤務管理& control, const QString& firstDay,
                                  const std::function<void()>& beforeLoad = {}) {
  qttest::whenShown<views::frm既存シフト読込>(
      [firstDay, &beforeLoad](views::frm既存シフト読込* window) {
        pickStoredMonth(window, firstDay);
        if (!testing::Test::HasFatalFailure()) {
          if (beforeLoad) beforeLoad();
          QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
        }
        if (window->isVisible()) QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
      });
  control.action(app::ctl::mnuシフト表読込)->trigger();
  qttest::settle();
}

// The rows of the stored-months window of the file menu, newest first:
// "開始日|終了日|件数|条件データ|基準開始日"; the window closed again.
inline QStringList listedStoredMonths(app::frm勤務管理& control) {
  QStringList rows;
  qttest::whenShown<views::frm既存シフト読込>([&rows](views::frm既存シフト読込* window) {
    for (int i = 0; i < window->ListV->topLevelItemCount(); ++i) {
      QStringList cells;
      for (int c = 1; c <= 5; ++c) cells << window->ListV->topLevelItem(i)->text(c);
      rows << cells.join(u'|');
    }
    QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
  });
  control.action(app::ctl::mnuシフト表読込)->trigger();
  qttest::settle();
  return rows;
}

// The month whose period begins on `firstDay` clicked in the stored-months
// window of the file menu, then 削除; the window closed afterwards.
inline void deleteStoredMonthByMenu(app::frm勤務管理& control, const QString& firstDay) {
  qttest::whenShown<views::frm既存シフト読込>([firstDay](views::frm既存シフト読込* window) {
    pickStoredMonth(window, firstDay);
    if (!testing::Test::HasFatalFailure()) QTest::mouseClick(window->cmd削除, Qt::LeftButton);
    QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
  });
  control.action(app::ctl::mnuシフト表読込)->trigger();
  qttest::settle();
}

}  // namespace apptest
