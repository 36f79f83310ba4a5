// A member left out by "除外" and taken back in finds the stored days: May
// of the sample ward created and stored, 119 (reserved on 27 May) set to
// 除外 -1 in the staff roster window, then, with 全て表示, to 0 again. The
// roster window shows 119's stored days and holds the reservation, and
// each way a user stores May keeps them.

#include <gtest/gtest.h>

#include <QAbstractItemView>

#include "app/roster_marks.h"
#include "app/sample_ward_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"

namespace {

namespace ctl = app::ctl;

// How May is stored once 119 is back.
enum class Store { Menu, CloseAnsweringYes, NewCreation };
struct StoreCase {
  const char* name;
  Store how;
};
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class MemberTakenBackIn : public apptest::SampleWardProgram,
                          public ::testing::WithParamInterface<StoreCase> {
 protected:
  // 119's stored days of May, "day|shift", all or those marked 予約.
  static QStringList storedDays(bool reserved = false) {
    return rows(QStringLiteral("SELECT Day(日付), 勤務No FROM T_勤務表 WHERE ID = 119 AND 日付 >= "
                               "#2026/05/01# AND 日付 < #2026/06/01#%1 ORDER BY 日付")
                    .arg(reserved ? QStringLiteral(" AND 予約 <> 0") : QString()));
  }
  // 119's days as the roster window shows them, "day|shift".
  static QStringList shownDays() {
    const QStringList texts = apptest::rosterById().value("119");
    QStringList days;
    for (int d = 0; d < texts.size(); ++d)
      days << QStringLiteral("%1|%2").arg(d + 1).arg(common::GetShiftNoFromAbbr(texts[d]));
    return days;
  }
};

TEST_P(MemberTakenBackIn, FindsTheStoredDaysThroughEveryStore) {
  startAndOpenTheSample();
  create();
  storeByMenu();
  const QStringList stored = storedDays();
  ASSERT_EQ(stored.size(), 31);
  ASSERT_TRUE(storedDays(true).contains("27|6"));

  apptest::setExclusion(*m_window, "119", "-1", false);
  ASSERT_EQ(model::period().Member_Cnt, 19);
  apptest::setExclusion(*m_window, "119", "0", true);
  ASSERT_EQ(model::period().Member_Cnt, 20);
  EXPECT_EQ(shownDays(), stored);
  const int row = common::GetMemberRowFromId(119);
  EXPECT_EQ(model::period().ReserveTable.get(row, 27), 6);
  EXPECT_EQ(model::period().Time_Table[row][27], 6);

  switch (GetParam().how) {
    case Store::Menu:
      storeByMenu();
      EXPECT_EQ(storedDays(), stored);
      EXPECT_TRUE(storedDays(true).contains("27|6"));
      break;
    case Store::CloseAnsweringYes: {
      views::frmMain* roster = rosterWindow();
      ASSERT_NE(roster, nullptr);
      pickIntoCell(roster, QStringLiteral("佐藤"), 2, QStringLiteral("遅"));
      // 保存確認: はい; the store's questions: OK.
      m_ui->msgBoxAnswers = {ui::vbYes, ui::vbOK, ui::vbOK};
      m_window->button(ctl::cmd閉じる)->click();
      qttest::settle();
      ASSERT_TRUE(m_ui->titles("msgBox").contains("保存確認"));
      EXPECT_EQ(storedDays(), stored);
      EXPECT_TRUE(storedDays(true).contains("27|6"));
      break;
    }
    case Store::NewCreation: {
      // The creation starts on the 16th: the days before stay as shown.
      chooseCreationStartDay(16);
      ASSERT_EQ(model::period().StartDayIdx, 16);
      create();
      storeByMenu();
      const QStringList again = storedDays();
      ASSERT_EQ(again.size(), 31);
      EXPECT_EQ(again.mid(0, 15), stored.mid(0, 15));
      break;
    }
  }
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, MemberTakenBackIn,
                         ::testing::Values(StoreCase{"Menu", Store::Menu},
                                           StoreCase{"CloseAnsweringYes", Store::CloseAnsweringYes},
                                           StoreCase{"NewCreation", Store::NewCreation}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
