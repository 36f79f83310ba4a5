// The menu command シフト表読込: the stored-months window is shown and the
// command waits until it is gone; a month chosen there becomes the period.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "app/qt_test_support.h"
#include "app/shell_window_fixture.h"
#include "common/period_state.h"
#include "views/stored_months_window.h"

namespace {

using StoredMonthCommand = apptest::ShellWindow;

TEST_F(StoredMonthCommand, ShowsTheWindowAndLoadsTheChosenMonth) {
  // The fixture stores March 2024, the month before its period.
  int listed = -1;
  qttest::whenShown<views::frm既存シフト読込>([&listed](views::frm既存シフト読込* window) {
    listed = window->ListV->topLevelItemCount();
    window->ListV->setCurrentItem(window->ListV->topLevelItem(0));
    window->cmd読み込み_Click();
  });
  w->action(QStringLiteral("mnuシフト表読込"), -1)->trigger();
  EXPECT_GE(listed, 1);
  EXPECT_EQ(model::period().RosterMonth, 3);
}

}  // namespace
