// A lower limit of the sample ward names its shift by abbreviation: 夜, group
// 2 (A班), 6 nights, put in place on the page 個別条件設定 of the staffing
// window. The shift types renamed in the shift types window, by each way a
// user stores them: the stored line follows its type, and the check
// 勤務回数下限(Grp)チェック and a creation's warnings say what they said
// before the rename; so does the priority shift an earlier version named by
// abbreviation. A line that names no type, left by an earlier version, both
// name as a deleted type's.

#include <gtest/gtest.h>

#include <QCursor>
#include <QTabBar>
#include <functional>
#include <vector>

#include "app/sample_ward_fixture.h"
#include "app/shift_type_steps.h"
#include "common/period_state.h"
#include "conditions/group_pickers.h"
#include "conditions/input_dialogs.h"
#include "conditions/kobetu_grids.h"
#include "conditions/kobetu_page.h"
#include "conditions/staffing_window.h"
#include "generator/result_list_window.h"

namespace {

namespace ctl = app::ctl;
namespace stcol = conditions::stcol;
using conditions::frm勤務種別;

const QString kNights = QStringLiteral("夜\t2\t6\t\r\n");

// The sample's types in display order: 早 1, 日 2, 遅 3, 夜 4, 明 5, 希 6.
constexpr int kEarlyRow = 1, kNightRow = 4;

class ShiftReferences : public apptest::SampleWardProgram {
 protected:
  // A double click on a cell of the lower-limit grid with the pointer over
  // it, and `pick` run in the dialog it opens.
  template <typename Dialog>
  void enterLimit(conditions::KobetuPage* page, int col, std::function<void(Dialog*)> pick) {
    qtui::GridView* v = page->flx_個別_勤務回数下限;
    const QPoint at = v->cellRect(1, col).center();
    bool picked = false;
    qttest::whenModal<Dialog>([&](Dialog* d) {
      pick(d);
      picked = true;
    });
    QCursor::setPos(v->viewport()->mapToGlobal(at));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    qttest::waitUntil([&] { return picked; }, "the lower limit's dialog");
  }
  // 要員数設定 → 個別条件設定 → 個別_勤務回数下限: the first row clicked, its
  // shift, group and count picked in their dialogs, 保存.
  void putLowerLimit(const QString& abbr, int group, int count) {
    EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm要員設定>(
        m_window->action(ctl::mnu要員設定), [&](conditions::frm要員設定* window) {
          QTabBar* tabs = window->TabStrip1;
          QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
          qttest::settle();
          auto* page = dynamic_cast<conditions::KobetuPage*>(window->pages[4].get());
          ASSERT_NE(page, nullptr);
          qtui::GridView* v = page->flx_個別_勤務回数下限;
          QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                            v->cellRect(1, conditions::kMinAbbrCol).center());
          enterLimit<conditions::frm入力_略称>(page, conditions::kMinAbbrCol,
                                               [&](conditions::frm入力_略称* d) {
                                                 qttest::pickFromList(d->cmb勤務名リスト, abbr);
                                                 QTest::mouseClick(d->Cmd[0], Qt::LeftButton);
                                               });
          enterLimit<conditions::frmグループ>(
              page, conditions::kMinGroupCol, [&](conditions::frmグループ* d) {
                qttest::waitTimersFired(d);
                QTest::mouseClick(d->flx_Groupe->viewport(), Qt::LeftButton, {},
                                  d->flx_Groupe->cellRect(group, 1).center());
                QTest::mouseClick(d->cmdCLose[0], Qt::LeftButton);
              });
          enterLimit<conditions::frm入力_リスト>(
              page, conditions::kMinCountCol, [&](conditions::frm入力_リスト* d) {
                qttest::pickFromList(d->cmbリスト, QString::number(count));
                QTest::mouseClick(d->Cmd[0], Qt::LeftButton);
              });
          m_ui->msgBoxAnswers = {ui::vbOK};
          QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
        }));
  }
  QString storedLimits() { return rows("SELECT 個人条件_勤務回数下限 FROM T_基本設定").value(0); }
  // 勤務回数下限(Grp)チェック of the option menu: the text it shows.
  QString check() {
    m_ui->shown.clear();
    m_window->action(ctl::mnuChkWorkLowLimitGrp)->trigger();
    qttest::settle();
    QString said;
    for (const auto& shown : m_ui->shown)
      if (shown.kind == "msgBox" || shown.kind == "messageWindow") said = shown.text;
    return said;
  }
  // "シフト表作成": the roster it made and the warnings it ended with.
  struct Creation {
    QString roster;
    QString warnings;
  };
  Creation createAndRead() {
    generator::UnloadResultListWindow();
    create();
    const model::PeriodState& p = model::period();
    Creation c;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) c.roster += QString::number(p.Time_Table[m][d]) + u',';
    const generator::ResultListWindowState& list = generator::frmリスト結果();
    c.warnings = list.txtDesc + u'\n' + list.lstResult.join(u'\n');
    return c;
  }
};

// How the shift types window stores what was typed.
enum class Way { SaveThenClose, CloseAnsweringYes, CloseBoxAnsweringYes };

// Retypings of one sitting in the shift types window: display row, new
// abbreviation.
using Sitting = std::vector<std::pair<int, const char*>>;

struct RenameCase {
  const char* name;
  std::vector<Sitting> sittings;  // each stored before the next
  Way way;
  const char* stored;  // the line stored at the end
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class RenamedShift : public ShiftReferences, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenamedShift, TakesItsLowerLimitAlong) {
  const RenameCase& c = GetParam();
  startAndOpenTheSample();
  putLowerLimit("夜", 2, 6);
  ASSERT_EQ(storedLimits(), kNights);
  // A file of an earlier version names its priority shift too.
  ASSERT_TRUE(db::Cn().runNative("UPDATE T_基本設定 SET 優先勤務略称 = '夜'"));
  const Creation before = createAndRead();
  const QString checked = check();
  ASSERT_TRUE(checked.contains("勤務:4 夜勤　回数下限：6")) << checked.toStdString();

  for (const Sitting& sitting : c.sittings)
    apptest::inShiftTypes(*m_window, [&](frm勤務種別* window) {
      for (const auto& [row, abbr] : sitting)
        apptest::retypeAbbreviation(*m_ui, window, row, QString::fromUtf8(abbr));
      switch (c.way) {
        case Way::SaveThenClose:
          m_ui->msgBoxAnswers = {ui::vbOK};
          QTest::mouseClick(window->cmd保存, Qt::LeftButton);
          QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
          break;
        case Way::CloseAnsweringYes:
        case Way::CloseBoxAnsweringYes:
          m_ui->msgBoxAnswers = {ui::vbYes};
          conditionstest::leave(window, window->cmd閉じる,
                                c.way == Way::CloseAnsweringYes
                                    ? conditionstest::Leaving::Button
                                    : conditionstest::Leaving::CloseBox);
          break;
      }
    });
  EXPECT_EQ(storedLimits().toStdString(), c.stored);
  EXPECT_EQ(rows("SELECT 優先勤務略称 FROM T_基本設定"),
            QStringList{QString::fromUtf8(c.stored).section(u'\t', 0, 0)});
  EXPECT_EQ(check().toStdString(), checked.toStdString());
  const Creation after = createAndRead();
  EXPECT_EQ(after.warnings.toStdString(), before.warnings.toStdString());
  EXPECT_EQ(after.roster.toStdString(), before.roster.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RenamedShift,
    ::testing::Values(
        RenameCase{"Rename", {{{kNightRow, "N"}}}, Way::SaveThenClose, "N\t2\t6\t\r\n"},
        RenameCase{"SwapInOneSitting",
                   {{{kNightRow, "x"}, {kEarlyRow, "夜"}, {kNightRow, "早"}}},
                   Way::CloseAnsweringYes,
                   "早\t2\t6\t\r\n"},
        RenameCase{"RenameThenGiveTheOldAbbreviationToAnother",
                   {{{kNightRow, "N"}}, {{kEarlyRow, "夜"}}},
                   Way::CloseBoxAnsweringYes,
                   "N\t2\t6\t\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line left by a type deleted before its line went with it (研, a type
// the sample no longer has, for A班): the check and a creation's warnings
// name it as a deleted type's, once, instead of listing every member of A班
// under a shift -1.
TEST_F(ShiftReferences, ALineOfATypeNoLongerThereIsNamedAsSuch) {
  const QString line = QStringLiteral("研\t2\t1\t\r\n");
  changeSample("UPDATE T_基本設定 SET 個人条件_勤務回数下限 = ?", {line});
  startAndOpenTheSample();
  ASSERT_EQ(storedLimits().toStdString(), line.toStdString());

  const QString named = QStringLiteral(
      "勤務:「研」　勤務種別にない略称（削除された勤務）\r\n　Grp:2 A班　回数下限：1\r\n");
  const QString checked = check();
  EXPECT_TRUE(checked.startsWith(named)) << checked.toStdString();
  EXPECT_FALSE(checked.contains("勤務:-1")) << checked.toStdString();
  const Creation created = createAndRead();
  EXPECT_TRUE(created.warnings.contains("▲\t回数下限_Grp")) << created.warnings.toStdString();
  const QString detail = check();
  EXPECT_TRUE(detail.startsWith(named)) << detail.toStdString();
  EXPECT_EQ(detail.count("勤務:"), 1) << detail.toStdString();
}

}  // namespace
