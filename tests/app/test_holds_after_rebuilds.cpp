// The steps that empty or rebuild the roster beside the holds taken before
// them, each on the sample ward's May created and stored: 強制更新 with a
// later creation start day, a start without 最新シフト自動読込 after one, a
// member taken back in after a reserved day of theirs was changed by hand
// and stored, シフト表クリア, and T_Work_予約 initialised in the maintenance
// window. After each, a day is held only where it shows its held shift, and
// the store writes 予約 = 1 only on such days; the reservations that the
// roster shows stay held, and so do the stored days the step keeps.

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <functional>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "app/staff_roster_steps.h"
#include "app/stored_holds.h"
#include "common/period_state.h"
#include "model/grid_bridge.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"

namespace {

namespace ctl = app::ctl;

class HoldsAfterRebuilds;

struct RebuildCase {
  const char* name;
  // Done after May was created and stored, before the step.
  std::function<void(HoldsAfterRebuilds&)> arrange;
  std::function<void(HoldsAfterRebuilds&)> step;
  // The reserved days from this day on hold their shift afterwards (32:
  // none need to).
  int heldFrom;
  // Reserved days released by the user, "ID|day", which stay so.
  QStringList released;
  // The step leaves the roster as stored.
  bool keepsTheDays;
};
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

class HoldsAfterRebuilds : public apptest::SampleWardProgram,
                           public ::testing::WithParamInterface<RebuildCase> {
 public:  // the table's steps are written through these
  app::frm勤務管理& control() { return *m_window; }
  void laterStart() { chooseCreationStartDay(16); }
  void startAgain() { closeAndStartAgain(ui::vbNo); }
  void releaseByHandAndStore() {
    pickIntoCell(rosterWindow(), QStringLiteral("鈴木"), 22, QStringLiteral("早"));
    storeByMenu();
  }
  void clickCommand(QStringView name) {
    m_window->click(name);
    qttest::settle();
  }
  // The maintenance window's table list: 初期化 of T_Work_予約, OK; 閉じる.
  void initialiseReservations() {
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
        m_window->action(ctl::mnu保守タブ, 2), [](settings::frm保守* w) {
          constexpr int kInitColumn = 5;
          EXPECT_TRUE(settingstest::doubleClickTableList(*w, "T_Work_予約", kInitColumn));
          QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
        }));
    m_ui->msgBoxAnswers.clear();
    ASSERT_EQ(apptest::reservedDays().size(), 0);
  }

  // The held days whose roster cell shows another shift, "row|day".
  static QStringList holdsNotShown() {
    const model::PeriodState& p = model::period();
    QStringList lines;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        if (const int32_t held = p.ReserveTable.get(m, d);
            held != 0 && model::GetSheetShift(m, d) != held)
          lines << QStringLiteral("%1|%2 holds %3, shows %4")
                       .arg(m)
                       .arg(d)
                       .arg(held)
                       .arg(model::GetSheetShift(m, d));
    return lines;
  }
};

TEST_P(HoldsAfterRebuilds, LeaveAHoldOnlyOnADayThatShowsIt) {
  const RebuildCase& c = GetParam();
  startAndOpenTheSample();
  create();
  storeByMenu();
  if (c.arrange) c.arrange(*this);
  const apptest::StoredMay before = apptest::storedMay();

  c.step(*this);
  EXPECT_EQ(holdsNotShown(), QStringList());
  storeByMenu();
  const apptest::StoredMay after = apptest::storedMay();
  EXPECT_EQ(apptest::brokenHolds(after, c.heldFrom, c.released), QStringList());
  if (!c.keepsTheDays) return;
  for (auto [id, days] : before.asKeyValueRange())
    for (int d = 1; d < days.size(); ++d)
      EXPECT_EQ(after.value(id).value(d).shift, days[d].shift) << id.toStdString() << '|' << d;
}

const RebuildCase kRebuilds[] = {
    {"ForcedRefreshAfterALaterStartDay",
     [](HoldsAfterRebuilds& t) { t.laterStart(); },
     [](HoldsAfterRebuilds& t) {
       t.control().action(ctl::mnu強制情報更新)->trigger();
       qttest::settle();
     },
     1,
     {},
     true},
    // The days before the start day are empty, the others reserved alone.
    {"StartWithoutTheLatestMonthAfterALaterStartDay",
     [](HoldsAfterRebuilds& t) { t.laterStart(); },
     [](HoldsAfterRebuilds& t) { t.startAgain(); },
     16,
     {},
     false},
    {"MemberTakenBackInAfterAReleaseStored",
     [](HoldsAfterRebuilds& t) { t.releaseByHandAndStore(); },
     [](HoldsAfterRebuilds& t) {
       apptest::setExclusion(t.control(), "102", "-1", false);
       apptest::setExclusion(t.control(), "102", "0", true);
     },
     1,
     {"102|22"},
     true},
    {"RosterCleared",
     nullptr,
     [](HoldsAfterRebuilds& t) { t.clickCommand(ctl::cmd勤務表クリア); },
     32,
     {},
     false},
    {"ReservationsInitialisedInTheMaintenanceWindow",
     nullptr,
     [](HoldsAfterRebuilds& t) { t.initialiseReservations(); },
     32,
     {},
     false},
};

INSTANTIATE_TEST_SUITE_P(Steps, HoldsAfterRebuilds, ::testing::ValuesIn(kRebuilds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
