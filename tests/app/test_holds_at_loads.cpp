// The sample ward's May created and stored; then a stored day and its
// reservation made to disagree, one way or another: a reservation saved in
// 予約設定 while the roster was not stored and the program closed, a reserved
// day changed by hand and stored, a reservation moved in the maintenance
// window's table editor. Then May comes on the screen again by each load:
// シフト表読込 of the month on the screen or from another month, the change
// of the period on the dates tab, the start with 最新シフト自動読込, or
// 強制更新 after the load. Whatever the way and the load, a day is held only
// where it shows its reserved shift: the stored day decides, a reservation
// it does not show is released (as a hand edit releases one), and the store
// writes what is shown, 予約 = 1 only on a day held.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <QtTest/QTest>

#include "app/control_names.h"
#include "app/reservation_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/staff_roster_steps.h"
#include "app/stored_holds.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "qtui/table_windows.h"
#include "settings/date_tab.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "settings/table_viewer_driver.h"

namespace {

namespace ctl = app::ctl;

// How a stored day and its reservation came to disagree.
enum class Way { SavedWhileUnstored, ChangedByHandAndStored, MovedInTableEditor };
// How May comes on the screen again.
enum class Load {
  MonthOnScreen,
  FromAnotherMonth,
  PeriodChange,
  StartWithLatestMonth,
  ForcedRefresh
};

struct LoadCase {
  const char* name;
  Way way;
  Load load;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

constexpr int kRequestedDayOff = 6;  // 希

// A member's day of May the way concerns.
struct Day {
  const char* id;
  int day;
};

class HoldsAtLoads : public apptest::SampleWardProgram,
                     public ::testing::WithParamInterface<LoadCase> {
 protected:
  static int row(const Day& d) { return common::GetMemberRowFromId(QString(d.id).toInt()); }
  static int shown(const Day& d) { return model::GetSheetShift(row(d), d.day); }
  static bool held(const Day& d) { return model::period().ReserveTable.get(row(d), d.day) != 0; }
  static apptest::StoredDay stored(const Day& d) {
    return apptest::storedMay().value(QString::fromUtf8(d.id)).value(d.day);
  }

  // 予約設定: 110's 1st → 希, 保存.
  void reserveInTheWindow() {
    EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm予約勤務>(
        m_window->action(ctl::mnu予約勤務), [](conditions::frm予約勤務* window) {
          apptest::pickReservation(window, "110", 1, QStringLiteral("希"));
          QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
        }));
  }
  // The maintenance window's table list: T_Work_予約 opened, 119's 27th
  // typed over with 28, the viewer and the window closed.
  void moveInTheTableEditor() {
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
        m_window->action(ctl::mnu保守タブ, 2), [](settings::frm保守* w) {
          settingstest::inTableViewer(
              *w, QStringLiteral("T_Work_予約"), [](qtui::TableEditorWindow* viewer) {
                QTest::mouseClick(viewer->chkAllowEdit, Qt::LeftButton, {},
                                  viewer->chkAllowEdit->rect().center());
                QTableView* table = viewer->DataGrid_Table;
                const int row = apptest::rowShowing(table, QStringLiteral("119"), 0);
                ASSERT_GE(row, 0);
                apptest::typeIntoCell(table, row, 1, QStringLiteral("28"));
              });
          QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
        }));
  }
  // シフト表読込 of the month starting on `start`, 保存確認 answered いいえ.
  void loadMonth(const char* start) {
    m_ui->msgBoxAnswers = {ui::vbNo};
    apptest::loadStoredMonth(*m_window, QString::fromUtf8(start));
    m_ui->msgBoxAnswers.clear();
  }
};

TEST_P(HoldsAtLoads, AHoldSitsOnlyOnADayThatShowsIt) {
  const LoadCase& c = GetParam();
  startAndOpenTheSample();
  create();
  storeByMenu();
  const apptest::StoredMay may = apptest::storedMay();

  // The days concerned, each with the shift the roster is to show after the
  // load when the stored day decides.
  std::vector<std::pair<Day, int>> days;
  switch (c.way) {
    case Way::SavedWhileUnstored: {
      const Day d{"110", 1};
      ASSERT_NE(shown(d), kRequestedDayOff);
      days.push_back({d, shown(d)});
      reserveInTheWindow();
      ASSERT_EQ(shown(d), kRequestedDayOff);
      closeAndStartAgain(ui::vbNo);
      break;
    }
    case Way::ChangedByHandAndStored: {
      const Day d{"102", 22};
      ASSERT_EQ(shown(d), kRequestedDayOff);
      pickIntoCell(rosterWindow(), QStringLiteral("鈴木"), d.day, QStringLiteral("早"));
      storeByMenu();
      ASSERT_EQ(stored(d).shift, 2);
      days.push_back({d, 2});
      break;
    }
    case Way::MovedInTableEditor: {
      const Day from{"119", 27}, to{"119", 28};
      ASSERT_EQ(shown(from), kRequestedDayOff);
      ASSERT_NE(shown(to), kRequestedDayOff);
      days.push_back({from, kRequestedDayOff});
      days.push_back({to, shown(to)});
      moveInTheTableEditor();
      ASSERT_EQ(apptest::reservedDays().value("119|28"), kRequestedDayOff);
      // Taken as a save of 予約設定 is: the roster shows the move at once.
      EXPECT_EQ(shown(to), kRequestedDayOff);
      EXPECT_TRUE(held(to));
      EXPECT_NE(shown(from), kRequestedDayOff);
      EXPECT_FALSE(held(from));
      break;
    }
  }

  switch (c.load) {
    case Load::MonthOnScreen:
      loadMonth("2026/05/01");
      break;
    case Load::FromAnotherMonth:
      loadMonth("2026/04/01");
      ASSERT_EQ(model::period().RosterMonth, 4);
      loadMonth("2026/05/01");
      break;
    case Load::PeriodChange:
      // The change of the period shows May as stored, as a load does.
      loadMonth("2026/04/01");
      changeMonth(5);
      break;
    case Load::StartWithLatestMonth:
      db::SetDt(db::keys::T_設定値::最新シフト自動読込, true);
      closeAndStartAgain(ui::vbNo);
      break;
    case Load::ForcedRefresh:
      loadMonth("2026/05/01");
      m_window->action(ctl::mnu強制情報更新)->trigger();
      qttest::settle();
      break;
  }
  ASSERT_EQ(model::period().RosterMonth, 5);

  const QMap<QString, int> reserved = apptest::reservedDays();
  for (const auto& [day, shift] : days) {
    const QString key = QStringLiteral("%1|%2").arg(day.id).arg(day.day);
    const bool holds = reserved.value(key) != 0 && reserved.value(key) == shift;
    EXPECT_EQ(shown(day), shift) << key.toStdString();
    EXPECT_EQ(held(day), holds) << key.toStdString();
  }
  storeByMenu();
  for (const auto& [day, shift] : days) {
    const QString key = QStringLiteral("%1|%2").arg(day.id).arg(day.day);
    const apptest::StoredDay s = stored(day);
    EXPECT_EQ(s.shift, shift) << key.toStdString();
    EXPECT_EQ(s.mark, held(day) ? 1 : 0) << key.toStdString();
  }
  const apptest::StoredMay after = apptest::storedMay();
  EXPECT_EQ(apptest::brokenHolds(after, 32), QStringList());
  // The other days of May are as they were stored.
  for (auto [id, stored] : may.asKeyValueRange())
    for (int d = 1; d < stored.size(); ++d) {
      const bool concerned = std::any_of(days.begin(), days.end(), [&](const auto& x) {
        return id == QString::fromUtf8(x.first.id) && d == x.first.day;
      });
      if (!concerned) {
        EXPECT_EQ(after.value(id).value(d).shift, stored[d].shift) << id.toStdString() << '|' << d;
      }
    }
}

std::vector<LoadCase> loadCases() {
  static const std::pair<Way, const char*> ways[] = {
      {Way::SavedWhileUnstored, "SavedWhileUnstored"},
      {Way::ChangedByHandAndStored, "ChangedByHandAndStored"},
      {Way::MovedInTableEditor, "MovedInTableEditor"}};
  static const std::pair<Load, const char*> loads[] = {
      {Load::MonthOnScreen, "MonthOnScreen"},
      {Load::FromAnotherMonth, "FromAnotherMonth"},
      {Load::PeriodChange, "PeriodChange"},
      {Load::StartWithLatestMonth, "StartWithLatestMonth"},
      {Load::ForcedRefresh, "ForcedRefresh"}};
  static std::vector<std::string> names;
  std::vector<LoadCase> cases;
  names.reserve(std::size(ways) * std::size(loads));
  for (const auto& [way, wayName] : ways)
    for (const auto& [load, loadName] : loads) {
      names.push_back(std::string(wayName) + "_" + loadName);
      cases.push_back({names.back().c_str(), way, load});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldsAtLoads, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
