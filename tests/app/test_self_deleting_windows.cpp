// Every window that deletes itself when closed, made as the program makes
// it: shown, closed as a user closes it, and gone once the events ran,
// with nothing deleted that the heap did not hold.

#include <gtest/gtest.h>

#include <QPointer>
#include <functional>

#include "app/qt_test_support.h"
#include "conditions/condition_windows.h"
#include "qtui/progress_windows.h"
#include "reports/report_windows.h"
#include "settings/settings_windows.h"
#include "views/allocation_bench.h"
#include "views/debug_grids.h"
#include "views/generator_windows.h"
#include "views/report_sheets.h"
#include "views/roster_grid_pane.h"
#include "views/roster_window_fixture.h"
#include "views/script_function_bench.h"
#include "views/stored_months_window.h"

namespace {

// One row of the table below: the name ends up in the test's name, and make builds the window.
// make runs inside the test body, not when the table is registered, so it can rely on the roster
// window and on a running application. GoogleTest needs each name to be unique, non-empty and made
// of ASCII letters, digits or underscores.
struct MadeWindow {
  const char* name;
  std::function<QWidget*(views::frmMain& roster)> make;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MadeWindow. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const MadeWindow& c, std::ostream* os) { *os << c.name; }

class SelfDeletingWindow : public viewstest::RosterWindow,
                           public testing::WithParamInterface<MadeWindow> {};

TEST_P(SelfDeletingWindow, GoesOnceClosed) {
  build();
  // QPointer turns null when the widget is destroyed, so the later checks can ask whether it still
  // exists; a raw pointer would be left dangling. The null check that follows is an ASSERT because
  // the next lines dereference it.
  const QPointer<QWidget> window = GetParam().make(*m_form);
  ASSERT_FALSE(window.isNull());
  window->show();
  qttest::settle();
  // The window must survive being shown, otherwise its disappearance further down would not be the
  // result of closing it.
  ASSERT_FALSE(window.isNull());
  // close() returns false if the window refuses the close event, which tells a refused close apart
  // from a window that closed but was not deleted.
  EXPECT_TRUE(window->close());
  // Qt deletes a delete-on-close widget through deleteLater, so it goes only once the event loop
  // has handled the deferred delete.
  qttest::settle();
  EXPECT_TRUE(window.isNull());
}

// The form names hold Japanese text, so they are decoded explicitly as UTF-8.
QWidget* sheet(const char* name) { return views::ShowSheetForm(QString::fromUtf8(name)); }

INSTANTIATE_TEST_SUITE_P(
    AsTheProgramMakesThem, SelfDeletingWindow,
    testing::Values(
        MadeWindow{"OptimizeLauncher", [](views::frmMain&) { return views::make最適化荷重設定(); }},
        MadeWindow{"Readjust", [](views::frmMain&) { return views::make再調整(); }},
        MadeWindow{"DebugTimeTable", [](views::frmMain&) { return views::ShowDebugTimeTable(); }},
        MadeWindow{"DebugMemberSum", [](views::frmMain&) { return views::ShowDebugMemberSum(); }},
        MadeWindow{"ShiftListSheet", [](views::frmMain&) { return sheet("frmSheet_シフト一覧"); }},
        MadeWindow{"ByShiftSheet", [](views::frmMain&) { return sheet("frmSheet_シフト別"); }},
        MadeWindow{"ByMemberSheet", [](views::frmMain&) { return sheet("frmSheet_個人別"); }},
        MadeWindow{"ByDaySheet", [](views::frmMain&) { return sheet("frmSheet_日別"); }},
        MadeWindow{"TimeBandSheet", [](views::frmMain&) { return sheet("frmSheet_時間帯表"); }},
        MadeWindow{"AllocationBench",
                   [](views::frmMain& roster) {
                     // The bench is handed the grid of the roster window built for this test,
                     // which is why make receives the roster; most other rows ignore it.
                     return views::ShowAllocationBench(roster.picSheet->flxSheet);
                   }},
        MadeWindow{"ScriptFunctionBench",
                   [](views::frmMain& roster) {
                     return views::ShowScriptFunctionBench(roster.picSheet->flxSheet);
                   }},
        MadeWindow{"StoredMonths",
                   [](views::frmMain& roster) { return views::make既存シフト読込(roster); }},
        MadeWindow{"WebsiteProgress", [](views::frmMain&) { return new qtui::ProgressWindow; }},
        MadeWindow{"Tally", [](views::frmMain&) { return reports::make集計(); }},
        MadeWindow{"WebsiteDialog", [](views::frmMain&) { return reports::make公開用HTML作成(); }},
        MadeWindow{"OperationSettings", [](views::frmMain&) { return settings::make動作設定(); }},
        MadeWindow{"Maintenance", [](views::frmMain&) { return settings::make保守(); }},
        MadeWindow{"Backup", [](views::frmMain&) { return settings::makeバックアップ(); }},
        MadeWindow{"ShiftTypes", [](views::frmMain&) { return conditions::make勤務種別(); }},
        MadeWindow{"PlannedDaysOff", [](views::frmMain&) { return conditions::make予定休み(); }},
        MadeWindow{"Members", [](views::frmMain&) { return conditions::make名簿設定(); }},
        MadeWindow{"Staffing", [](views::frmMain&) { return conditions::make要員設定(); }},
        MadeWindow{"Unavailable", [](views::frmMain&) { return conditions::make不可勤務(); }},
        MadeWindow{"Reserved", [](views::frmMain&) { return conditions::make予約勤務(); }}),
    [](const testing::TestParamInfo<MadeWindow>& info) { return std::string(info.param.name); });

}  // namespace
