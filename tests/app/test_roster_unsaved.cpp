// The control window's commands that change cells of a stored roster: each
// leaves the roster unsaved, so that closing asks to save it; a command that
// changes no cell asks nothing.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "common/program_end.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/creation_load.h"
#include "generator/diagnostic_lists.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "support/diag_roster_fixture.h"
#include "views/swap_list_window.h"

namespace {

namespace ctl = app::ctl;

// The diagnostic roster (a cycle of 日, 半 and days off) stored, under the
// control window.
class RosterCommands : public testsupport::DiagRoster {
 protected:
  // Stores the roster before the window exists, so each test starts from a `ShiftUnsaved` of 0 and
  // a later non-zero value can only come from what the test does. The boxes shown on the way are
  // dropped last, which leaves `titles()` with the test's own.
  void SetUp() override {
    DiagRoster::SetUp();
    // A fatal failure in the base `SetUp` returns only from that function, so without this check
    // the code below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // The hook captures `this`, so it must be taken out again before the fixture goes; `TearDown`
    // does that.
    common::setEndProgramHook([this](int code) { ends << code; });
    ASSERT_EQ(model::SaveShiftData(true, true), 0);
    ASSERT_EQ(shell::state().ShiftUnsaved, 0);
    w = std::make_unique<app::frm勤務管理>();
    views::InstallSwapListWindow();
    m_ui->shown.clear();
  }
  // Undoes `SetUp` in reverse order: the list window's view, the control window, the hook, then
  // the base fixture.
  void TearDown() override {
    generator::SetSwapListWindowView({});
    w.reset();
    common::setEndProgramHook({});
    DiagRoster::TearDown();
  }
  // Copies the text of every cell outside the fixed rows and columns, row by row. The copy doesn't
  // follow later changes of the grid, so two of them compare the roster before and after a
  // command.
  static QStringList rosterTexts() {
    const grid::Grid& g = model::sheets().flxSheet;
    QStringList texts;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      for (int c = g.fixedCols(); c < g.cols(); ++c) texts << g.text(r, c);
    return texts;
  }
  // Reads the rows from the database, not from the grid, so it shows only what was really stored.
  // The fixed order makes two readings comparable as lists.
  QStringList storedRoster() {
    return rows(
        "SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE 日付 >= #2024/04/01# "
        "ORDER BY ID, 日付");
  }
  QStringList titles() { return m_ui->titles(QStringLiteral("msgBox")); }

  std::unique_ptr<app::frm勤務管理> w;
  // Exit codes passed to the end-program hook; empty as long as nothing asked the program to end.
  QList<int> ends;
};

struct CommandCase {
  const char* name;
  // A view that doesn't own its text: the name it points to must outlive the parameter.
  QStringView control;
  int index;
  // May be empty (`nullptr` in the table), in which case the test skips it.
  std::function<void(ui::ScriptedUi&)> prepare;  // answers, windows, a stored roster
};
// Found by GoogleTest through the argument's namespace; a failing case is then printed by its name
// instead of its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ChangingCommand : public RosterCommands, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ChangingCommand, LeavesTheRosterUnsavedAndClosingAsks) {
  const CommandCase& c = GetParam();
  // Must come before the two snapshots: `longRestRun` rewrites cells and stores them, which would
  // otherwise count as the command's change.
  if (c.prepare) c.prepare(*m_ui);
  const QStringList shown = rosterTexts();
  const QStringList stored = storedRoster();
  w->click(c.control, c.index);
  ASSERT_TRUE(rosterTexts() != shown) << "the command changed no cell";
  // The command changed the grid alone; the database still holds the former roster.
  EXPECT_EQ(storedRoster(), stored);
  // Drops the command's own boxes, so that the titles checked below are those of closing.
  m_ui->shown.clear();
  // Cancel gives up closing, hence no exit code and no stored change afterwards.
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w->click(ctl::cmd閉じる);
  EXPECT_EQ(titles(), QStringList{"保存確認"});
  EXPECT_TRUE(ends.isEmpty());
  EXPECT_EQ(storedRoster(), stored);
}

// The exchange list: the first exchange the judge allows, made, and undone
// when asked.
void exchangeOnce(bool undo) {
  // Has to be set up before the click that opens the list. `undo` is captured by value because the
  // callback runs after this function has returned.
  qttest::whenModal<views::frmリストボックス_交換>([undo](views::frmリストボックス_交換* list) {
    // The third tab-separated field marks an allowed exchange; `value(2)` yields an empty string
    // for a row with fewer fields.
    for (int i = 0; i < list->lstItem->count(); ++i)
      if (list->lstItem->item(i)->text().split(u'\t').value(2) == QStringLiteral("<==>")) {
        list->lstItem->setCurrentRow(i);
        break;
      }
    // Button 0 makes the exchange and button 1 takes it back; button 2 is pressed last in both
    // cases.
    list->cmdOk[0]->click();
    if (undo) list->cmdOk[1]->click();
    list->cmdOk[2]->click();
  });
}

// 101 off on the first six days, stored, with runs of days off of at most
// two days.
void longRestRun(ui::ScriptedUi&) {
  // With a limit of 2, the run of six days written below is four days too long, which gives the
  // command something to change.
  db::SetDt(db::keys::T_基本設定::連続休み日数上限, 2);
  for (int d = 1; d <= 6; ++d) model::SetSheetText(1, d, QStringLiteral("休"), false);
  ASSERT_TRUE(model::PrepareAnalysis());
  // Stored again after the edits, so the question on closing comes from the command and not from
  // this preparation.
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
}

// The last argument turns each case's name into the test's suffix, such as `ExchangeList`; names
// must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Commands, ChangingCommand,
    ::testing::Values(CommandCase{"ExchangeList", ctl::mnu交換可能勤務一覧, -1,
                                  [](ui::ScriptedUi& u) {
                                    u.inputAnswers = {QStringLiteral("101 *")};
                                    exchangeOnce(false);
                                  }},
                      CommandCase{"WorkDayAdjustment", ctl::mnuDayAdj, -1, nullptr},
                      CommandCase{"WorkHourAdjustment", ctl::mnuTimeAdj, -1,
                                  [](ui::ScriptedUi&) {
                                    db::SetDt(db::keys::T_基本設定::勤務時間調整, true);
                                  }},
                      CommandCase{"RestRunAdjustment", ctl::mnuAdjDayOffCnt, -1, longRestRun},
                      CommandCase{"SingleWorkDays", ctl::mnuErase1dayWork, -1,
                                  [](ui::ScriptedUi& u) { u.msgBoxAnswers = {ui::vbYes}; }},
                      CommandCase{"SingleDaysOff", ctl::mnuErase1dayOff, -1,
                                  [](ui::ScriptedUi& u) { u.msgBoxAnswers = {ui::vbYes}; }},
                      CommandCase{"ReleaseMember", ctl::mnuRemoveWorkIndv, -1,
                                  [](ui::ScriptedUi& u) {
                                    u.inputAnswers = {QStringLiteral("106"), QString()};
                                  }},
                      CommandCase{"ReleaseGroup", ctl::mnuRemoveWorkGrp, -1,
                                  [](ui::ScriptedUi& u) {
                                    u.inputAnswers = {QStringLiteral("3"), QString()};
                                  }},
                      CommandCase{"Equalisation", ctl::mnuAdjOveroff, -1, nullptr},
                      CommandCase{"LowerLimits", ctl::mnuDebugMinKinmuModefy, -1,
                                  [](ui::ScriptedUi&) {
                                    // 半 at least twelve times: each member has six.
                                    ASSERT_TRUE(db::Cn().runNative(
                                        "UPDATE T_勤務種別表 SET 回数下限 = 12 WHERE [No] = 3"));
                                  }},
                      CommandCase{"PriorityGroups", ctl::mnu優先割当, -1,
                                  [](ui::ScriptedUi&) {
                                    ASSERT_TRUE(db::Cn().runNative(
                                        "UPDATE T_勤務種別表 SET 優先GRP = '3' WHERE [No] = 1"));
                                  }},
                      CommandCase{"GroupLowerLimits", ctl::mnuDebugMinKinmuModefyGrp, -1,
                                  [](ui::ScriptedUi&) {
                                    db::SetDt(db::keys::T_基本設定::勤務下限Grp試行回数, 1);
                                    // Three fields parted by tabs: 日, 2 and 20. The escape `\t`
                                    // ends at the letter, so the digit after it belongs to the
                                    // text.
                                    db::SetDt(db::keys::T_基本設定::個人条件_勤務回数下限,
                                              QStringLiteral("日\t2\t20"));
                                  }},
                      CommandCase{"DayOffExchange", ctl::cmdCommand1, -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RosterCommands, AnExchangeUndoneLeavesTheRosterStored) {
  m_ui->inputAnswers = {QStringLiteral("101 *")};
  exchangeOnce(true);
  // Taken before the click, since the list is worked through while the click runs.
  const QStringList shown = rosterTexts();
  w->click(ctl::mnu交換可能勤務一覧);
  // Unchanged cells alone would also pass if the list had done nothing; this box shows that it
  // acted.
  EXPECT_EQ(titles().count("勤務交換"), 1);
  EXPECT_EQ(rosterTexts(), shown);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
}

}  // namespace
