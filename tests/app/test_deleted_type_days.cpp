// May of the sample ward created and stored, then 遅番 (No 3) deleted in
// the shift types window: the question says that its stored days keep the
// number. Each way May comes back on the roster window, and each way it is
// stored, keeps them so: the roster shows such a day as a cell of no type
// (the text it had, or "Err" once read from the file), counts it as none,
// and the store writes 3 back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeWidget>
#include <set>

#include "app/roster_files.h"
#include "app/roster_marks.h"
#include "app/sample_ward_fixture.h"
#include "app/shift_type_steps.h"
#include "app/staff_roster_steps.h"
#include "app/stored_month_steps.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "conditions/staff_roster_tables.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "settings/date_tab.h"
#include "settings/operation_settings_window.h"
#include "views/stored_months_window.h"

namespace {

namespace ctl = app::ctl;
namespace stcol = conditions::stcol;
using conditions::frm勤務種別;

// How May is on the roster window after the deletion.
enum class Load { AsShown, Menu, AtOpen, ForcedRefresh, MemberChange };
// How it is stored then.
enum class Store { Menu, CloseAnsweringYes, SampleCopy, CreationFrom16th };
struct DaysCase {
  const char* name;
  Load load;
  Store store;
};
void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.name; }

using Cell = std::pair<long, int>;  // member ID, day of May

class DeletedTypesDays : public apptest::SampleWardProgram,
                         public ::testing::WithParamInterface<DaysCase> {
 protected:
  // The stored days of May that hold `shift`: member ID and day.
  static std::set<Cell> storedWith(int shift) {
    std::set<Cell> cells;
    for (const QString& row :
         rows(QStringLiteral("SELECT ID, Day(日付) FROM T_勤務表 WHERE 勤務No = %1 AND 日付 >= "
                             "#2026/05/01# AND 日付 < #2026/06/01#")
                  .arg(shift)))
      cells.insert({row.section(u'|', 0, 0).toLong(), row.section(u'|', 1).toInt()});
    return cells;
  }
  // 遅番 moved to the last row, its number, abbreviation and name cleared,
  // 保存 (the deletion's question answered OK), 閉じる.
  void deleteLateShift() {
    apptest::inShiftTypes(*m_window, [this](frm勤務種別* w) {
      int late = -1, last = 0;
      for (int r = 1; r < w->gridSyu.rows(); ++r) {
        if (w->gridSyu.text(r, stcol::勤務名) == u"遅番") late = r;
        if (!w->gridSyu.text(r, stcol::勤務名).isEmpty()) last = r;
      }
      ASSERT_GT(late, 0);
      apptest::moveShiftTypeDown(*m_ui, w, late, last);
      apptest::clearShiftType(*m_ui, w, last);
      m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
      QTest::mouseClick(w->cmd保存, Qt::LeftButton);
      qttest::settle();
      m_ui->msgBoxAnswers = {ui::vbNo};
      QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
    });
    m_ui->msgBoxAnswers.clear();
  }
  // May created and stored, its days of 3 into `late`, then 遅番 deleted.
  void storeMayAndDeleteLateShift(std::set<Cell>* late) {
    startAndOpenTheSample();
    create();
    storeByMenu();
    *late = storedWith(3);
    ASSERT_FALSE(late->empty());
    deleteLateShift();
    ASSERT_EQ(common::GetShiftRowFromNo(3), 0);
  }
  void loadMayByMenu() { apptest::loadStoredMonthByMenu(*m_window, QStringLiteral("2026/05/01")); }
  // The sample ward opened again from the file menu, with the latest
  // month loaded at its open.
  void openAgainLoadingTheLatestMonth() {
    db::SetDt(db::keys::T_設定値::最新シフト自動読込, -1);
    QString name = apptest::kSampleWard;
    ASSERT_TRUE(app::LoadSampleDb(name));
  }
  // 並び順 of 101 typed in the staff roster window: the roster is built
  // again for the member list and its cells put back.
  void changeMemberOrder() {
    apptest::inStaffRoster(*m_window, 1, [](conditions::frm名簿設定* w) {
      const int row =
          apptest::rowShowing(w->DataGrid_名簿, QStringLiteral("101"), conditions::membercol::ID);
      ASSERT_GE(row, 0);
      apptest::typeIntoCell(w->DataGrid_名簿, row, conditions::membercol::並び順,
                            QStringLiteral("99"));
      QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
    });
  }
  // A cell of a member and day that held no 3, picked to another shift so
  // that the roster is unsaved; the close answered はい, then OK.
  void storeAtTheClose(const std::set<Cell>& late) {
    const model::PeriodState& p = model::period();
    QString member;
    for (int m = 1; m <= p.Member_Cnt && member.isEmpty(); ++m)
      if (!late.count({p.MemberList(m, model::membercol::Id).toLong(), 2}) &&
          p.Time_Table[m][2] != common::GetShiftNoFromAbbr(QStringLiteral("日")))
        member = p.MemberList(m, model::membercol::氏名).toString().left(2);
    ASSERT_FALSE(member.isEmpty());
    views::frmMain* roster = rosterWindow();
    ASSERT_NE(roster, nullptr);
    pickIntoCell(roster, member, 2, QStringLiteral("日"));
    m_ui->msgBoxAnswers = {ui::vbYes, ui::vbOK, ui::vbOK};
    m_window->button(ctl::cmd閉じる)->click();
    qttest::settle();
    EXPECT_TRUE(m_ui->titles("msgBox").contains("保存確認"));
  }
};

TEST_P(DeletedTypesDays, KeepTheirNumberThroughEveryLoadAndStore) {
  std::set<Cell> late;
  ASSERT_NO_FATAL_FAILURE(storeMayAndDeleteLateShift(&late));

  switch (GetParam().load) {
    case Load::AsShown:
      break;
    case Load::Menu:
      loadMayByMenu();
      break;
    case Load::AtOpen:
      openAgainLoadingTheLatestMonth();
      break;
    case Load::ForcedRefresh:
      loadMayByMenu();
      m_window->action(ctl::mnu強制情報更新)->trigger();
      qttest::settle();
      break;
    case Load::MemberChange:
      loadMayByMenu();
      changeMemberOrder();
      break;
  }
  ASSERT_EQ(model::period().RosterMonth, 5);
  // Each such day: a cell of no type that stands for 3, never a day off.
  const model::PeriodState& p = model::period();
  const QString shown = GetParam().load == Load::AsShown ? QStringLiteral("遅") : common::kErrText;
  for (const auto& [id, day] : late) {
    const int m = common::GetMemberRowFromId(static_cast<int>(id));
    ASSERT_GT(m, 0) << id;
    EXPECT_EQ(cell(m, day), shown) << id << " " << day;
    EXPECT_EQ(model::GetSheetShift(m, day), 3) << id << " " << day;
    EXPECT_EQ(p.Time_Table[m][day], 3) << id << " " << day;
  }

  std::set<Cell> kept = late;
  switch (GetParam().store) {
    case Store::Menu:
      storeByMenu();
      break;
    case Store::CloseAnsweringYes:
      storeAtTheClose(late);
      break;
    case Store::SampleCopy:
      qttest::whenModal<QFileDialog>(
          [](QFileDialog* d) { QMetaObject::invokeMethod(d, "accept"); });
      app::SaveSampleDb();
      EXPECT_TRUE(m_ui->texts("msgBox").contains("保存完了"));
      break;
    case Store::CreationFrom16th:
      // The days before the start stay as shown.
      chooseCreationStartDay(16);
      create();
      storeByMenu();
      std::erase_if(kept, [](const Cell& c) { return c.second >= 16; });
      break;
  }
  // No question said they would be stored as days off.
  EXPECT_FALSE(m_ui->texts("msgBox").join(u'\n').contains("休みとして保存されます"));
  std::set<Cell> stored = storedWith(3);
  if (GetParam().store == Store::CreationFrom16th)
    std::erase_if(stored, [](const Cell& c) { return c.second >= 16; });
  EXPECT_EQ(stored, kept);
}

// The period changed to June on the dates tab after the deletion: May's
// days of 遅番 come in as the days before the period, each still 3 and no
// day off, and the store of June leaves May's rows of 3 as they were.
TEST_F(DeletedTypesDays, ComeBeforeTheNextPeriodWithTheirNumber) {
  std::set<Cell> late;
  ASSERT_NO_FATAL_FAILURE(storeMayAndDeleteLateShift(&late));
  changeMonth(6);
  const model::PeriodState& p = model::period();
  for (const auto& [id, day] : late) {
    const int m = common::GetMemberRowFromId(static_cast<int>(id));
    ASSERT_GT(m, 0) << id;
    // Counted back from the 31st of May.
    EXPECT_EQ(p.PrevTimeTable[m][32 - day], 3) << id << " " << day;
  }
  storeByMenu();
  EXPECT_EQ(storedWith(3), late);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DeletedTypesDays,
    ::testing::Values(DaysCase{"ShownAtTheDeletionStoredByMenu", Load::AsShown, Store::Menu},
                      DaysCase{"LoadedByMenuStoredByMenu", Load::Menu, Store::Menu},
                      DaysCase{"LoadedByMenuStoredAtTheClose", Load::Menu,
                               Store::CloseAnsweringYes},
                      DaysCase{"LoadedAtOpenStoredAsASampleCopy", Load::AtOpen, Store::SampleCopy},
                      DaysCase{"ForcedRefreshThenACreationFromThe16th", Load::ForcedRefresh,
                               Store::CreationFrom16th},
                      DaysCase{"MembersReorderedStoredByMenu", Load::MemberChange, Store::Menu}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
