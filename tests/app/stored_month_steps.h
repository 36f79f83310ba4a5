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
// stored-months window open, then 読み込み.
inline void loadFromStoredMonths(views::frm既存シフト読込* window, const QString& firstDay) {
  QTreeWidget* list = window->ListV;
  const QList<QTreeWidgetItem*> items = list->findItems(firstDay, Qt::MatchExactly, 1);
  ASSERT_EQ(items.size(), 1) << firstDay.toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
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
        QTreeWidget* list = window->ListV;
        const QList<QTreeWidgetItem*> items = list->findItems(firstDay, Qt::MatchExactly, 1);
        EXPECT_EQ(items.size(), 1);
        if (items.size() == 1) {
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                            list->visualItemRect(items[0]).center());
          if (beforeLoad) beforeLoad();
          QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
        }
        if (window->isVisible()) QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
      });
  control.action(app::ctl::mnuシフト表読込)->trigger();
  qttest::settle();
}

}  // namespace apptest
