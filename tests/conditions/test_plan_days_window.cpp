// The planned-days-off window on the period database, and the commands that
// the condition editors share on its grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "app/qt_test_support.h"
#include "common/cp932.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "condition_window_fixture.h"
#include "conditions/condition_windows.h"
#include "conditions/editor_commands.h"
#include "conditions/input_dialogs.h"
#include "conditions/plan_days_grid.h"
#include "conditions/plan_days_window.h"
#include "conditions/unavail_grid.h"
#include "conditions/unavail_window.h"
#include "db/form_size.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "qtui/grid_view.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"
#include "views/input_dlg.h"

namespace {

using conditions::frm予定休み;
using db::keys::T_基本設定::予定休み日数区分;
using db::keys::T_設定値::HTML_SheetData;
using db::keys::T_設定値::許容適用再試行回数;
namespace plancol = conditions::plancol;

// A user's click on a cell of a grid view.
void clickCell(qtui::GridView* view, int row, int col) {
  // A scroll area gets its mouse events through its viewport, and the cell rectangle is in
  // viewport coordinates, so the click must go there and not to the view itself.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(row, col).center());
}

// Keys typed into a widget: digits, "D" Delete, "V" Ctrl+V.
void typeInto(QWidget* target, const QString& keys) {
  // These are real key events, unlike the fixture's type(), which calls the handler directly. For
  // "V" the clipboard has to be filled beforehand.
  for (QChar k : keys)
    if (k == u'D')
      QTest::keyClick(target, Qt::Key_Delete);
    else if (k == u'V')
      QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    else
      QTest::keyClick(target, k.toLatin1());
}

// Runs `f` on the next dialog that is not the window itself.
void whenModal(std::function<void(QWidget*)> f) {
  // The predicate marks the widgets to pass over: those that aren't dialogs, and the planned-days
  // window, which is modal too and would otherwise be picked. Tests that want that window itself
  // call conditionstest::whenModal directly.
  conditionstest::whenModal(std::move(f), [](QWidget* w) {
    return !w->inherits("QDialog") || dynamic_cast<frm予定休み*>(w) != nullptr;
  });
}

// Most tests here drive the window's handlers directly and read the grid's cells, without going
// through events. The window w may be used only after open(), so settings and table rows that it
// should show have to be written before that.
class PlanDaysWindow : public conditionstest::ConditionWindowTest<frm予定休み> {
 protected:
  // Row 0 is the header, so the first entry is the column's caption. Callers that want only
  // members skip it with mid(1, ...).
  QStringList column(int c) {
    QStringList l;
    for (int r = 0; r < w->grid.rows(); ++r) l << w->grid.text(r, c);
    return l;
  }
  QStringList sums() {
    QStringList l;
    for (QLabel* s : w->lblSum) l << s->text();
    return l;
  }
  QStringList boxes() {
    QStringList l;
    for (const auto& s : m_ui->shown)
      if (s.kind == "msgBox") l << s.text;
    return l;
  }
  // The end of the selection is moved along with the cursor, so that the selection is exactly this
  // cell. A test that needs a block widens it afterwards.
  void at(int row, int col) {
    w->grid.setRow(row);
    w->grid.setCol(col);
    w->grid.setRowSel(row);
    w->grid.setColSel(col);
  }
  // The digit is turned into its Qt key by its distance from '0', so only the characters 0 to 9
  // are meaningful here.
  void type(const QString& keys) {
    for (QChar k : keys) w->flx予定休み数_KeyDown(Qt::Key_0 + (k.unicode() - u'0'));
  }
  QStringList stored() {
    return rows("SELECT Id, 予定休み数, 許容日数 FROM T_Work_予定休み数 ORDER BY Id");
  }
};

TEST_F(PlanDaysWindow, OpensWithTheListedMembersAndTheirFigures) {
  // Set to "changed" first, so that the 0 checked at the end proves that opening resets the flag.
  shell::state().DataChanged = -1;
  open();
  EXPECT_EQ(w->windowTitle(), "予定休み");
  EXPECT_EQ(w->grid.rows(), 6);
  // The row label holds the position, the ID and the name. The list isn't in ID order, so in the
  // tests below row 3 is 106 and row 5 is 103.
  EXPECT_EQ(column(0), (QStringList{"", "  1  101 青木", "  2  102 井上", "  3  106 加藤",
                                    "  4  105 小野", "  5  103 上田"}));
  EXPECT_EQ(column(plancol::日数), (QStringList{"日数", "8", "10", "9", "", "8"}));
  EXPECT_EQ(column(plancol::許容), (QStringList{"許容", "1", "", "2", "", ""}));
  // The days of the month less the planned days off: April has 30, so 8 gives 22, and the empty
  // cell of 105 counts as 0 and gives 30.
  EXPECT_EQ(column(plancol::補数), (QStringList{"勤務", "22", "20", "21", "30", "22"}));
  EXPECT_EQ(column(plancol::要求), (QStringList{"要求", "30", "30", "30", "30", "30"}));
  EXPECT_EQ(w->grid.text(0, plancol::過計), "過計");
  EXPECT_EQ(w->grid.text(0, plancol::累計), "累計");
  EXPECT_EQ(w->grid.backColor(1, plancol::補数), conditions::kComputedBackColor);
  // The totals skip empty cells: 8 + 10 + 9 + 8 = 35 days, 1 + 2 = 3 tolerance, 22 + 20 + 21 + 30
  // + 22 = 115 working days, and 5 times 30 = 150. The last two labels are left open by comparing
  // them with themselves.
  EXPECT_EQ(sums(), (QStringList{"計", "35", "3", "115", "150", sums()[5], sums()[6]}));
  EXPECT_EQ(w->lblWorkDays->text(), "必要人員数 5");
  EXPECT_EQ(w->lblDate->text(), "2024年04月");
  EXPECT_EQ(w->cmb許容適用再試行回数->currentText(), "3");
  EXPECT_EQ(w->grid.row(), 1);
  EXPECT_EQ(w->grid.col(), 1);
  EXPECT_EQ(shell::state().DataChanged, 0);
}

TEST_F(PlanDaysWindow, ToleranceIsCappedAndEmptyWhenNotPositive) {
  // On opening, a tolerance above 31 is shown as 31, and zero or negative figures as empty cells.
  // A fraction such as 2.5 is kept as it is.
  exec("UPDATE T_Work_予定休み数 SET 許容日数 = '45', 予定休み数 = 0 WHERE Id = 101");
  exec("UPDATE T_Work_予定休み数 SET 許容日数 = '-2', 予定休み数 = -4 WHERE Id = 102");
  exec("UPDATE T_Work_予定休み数 SET 許容日数 = '2.5' WHERE Id = 106");
  open();
  EXPECT_EQ(column(plancol::日数).mid(1, 3), (QStringList{"", "", "9"}));
  EXPECT_EQ(column(plancol::許容).mid(1, 3), (QStringList{"31", "", "2.5"}));
}

// Each step first moves the cursor to the row and then types. A step with no keys is just a click
// on that cell.
struct TypingCase {
  const char* name;
  std::vector<std::pair<int, QString>> steps;  // row (column 1), keys; "D" Delete, "B" Backspace
  QStringList shown;                           // column 1, rows 1 .. 3
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class PlanTyping : public PlanDaysWindow, public ::testing::WithParamInterface<TypingCase> {};

// A digit either appends to the cell or starts a new figure in it. What decides is whether this
// cell was the last to receive a digit, not whether the cursor has been elsewhere since.
TEST_P(PlanTyping, DigitsAppendOnlyInTheCellThatLastGotOne) {
  open();
  for (const auto& [row, keys] : GetParam().steps) {
    at(row, plancol::日数);
    for (QChar k : keys) {
      if (k == u'D')
        w->flx予定休み数_KeyDown(Qt::Key_Delete);
      else if (k == u'B')
        w->flx予定休み数_KeyDown(Qt::Key_Backspace);
      else
        type(QString(k));
    }
  }
  EXPECT_EQ(column(plancol::日数).mid(1, 3), GetParam().shown);
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// In the first case row 1 is still the last typed cell after the visit to row 2, so 1 and 2 make
// "12". In the second case the digit in row 2 replaces the 10 there instead of making "102".
// Delete empties the cell and the digits after it build "45", while Backspace takes one digit off
// "123".
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanTyping,
    ::testing::Values(
        TypingCase{"ClickElsewhereAndBack", {{1, "1"}, {2, ""}, {1, "2"}}, {"12", "10", "9"}},
        TypingCase{"TwoCells", {{1, "1"}, {2, "2"}}, {"1", "2", "9"}},
        TypingCase{"DeleteThenDigits", {{3, "D45"}}, {"8", "10", "45"}},
        TypingCase{"BackspaceAfterTyping", {{2, "123B"}}, {"8", "12", "9"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlanDaysWindow, TypingRecomputesTheRowAndTheTotals) {
  open();
  at(1, plancol::日数);
  type("10");
  // The other columns follow while typing, not only on saving: 30 - 10 = 20.
  EXPECT_EQ(w->grid.text(1, plancol::補数), "20");
  // Row 1 went from 8 to 10, so the total of the days goes from 35 to 37.
  EXPECT_EQ(w->lblSum[1]->text(), "37");
}

TEST_F(PlanDaysWindow, EnterRunsDownAndIntoColumnThreeWhereKeysDoNothing) {
  open();
  // Row 5 is the last member, so Enter can't go further down. It continues at the first member of
  // the next column, never at the header in row 0.
  at(5, plancol::日数);
  w->flx予定休み数_KeyDown(Qt::Key_Return);
  EXPECT_EQ(w->grid.row(), 1);
  EXPECT_EQ(w->grid.col(), plancol::許容);
  at(5, plancol::許容);
  w->flx予定休み数_KeyDown(Qt::Key_Return);
  EXPECT_EQ(w->grid.row(), 1);
  EXPECT_EQ(w->grid.col(), plancol::補数);
  const QString before = w->grid.text(1, plancol::補数);
  // The third column is computed from the days, so it takes neither digits nor Delete, and Enter
  // doesn't move on from it. The change flag must stay 0 after these keys.
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Delete), int(Qt::Key_5)})
    w->flx予定休み数_KeyDown(key);
  EXPECT_EQ(w->grid.row(), 1);
  EXPECT_EQ(w->grid.col(), plancol::補数);
  EXPECT_EQ(w->grid.text(1, plancol::補数), before);
  EXPECT_EQ(shell::state().DataChanged, 0);
}

TEST_F(PlanDaysWindow, TheListOffersTheDaysOfThePeriod) {
  open();
  at(2, plancol::許容);
  int offered = 0;
  QString first, last;
  // The reaction has to be registered before the command below is called, since the list dialog
  // blocks that call until it is closed.
  whenModal([&](QWidget* d) {
    auto* list = static_cast<conditions::frm入力_リスト*>(d);
    offered = list->cmbリスト->count();
    first = list->cmbリスト->itemText(0);
    last = list->cmbリスト->itemText(offered - 1);
    list->cmbリスト->setCurrentText("7");
    list->Cmd[0]->click();
  });
  w->InputPlanDays();
  // One entry for each day of April. A month of another length would offer another number.
  EXPECT_EQ(offered, 30);
  EXPECT_EQ(first, "1");
  EXPECT_EQ(last, "30");
  EXPECT_EQ(w->grid.text(2, plancol::許容), "7");
  // Row 2 had no tolerance before, so the total rises from 3 to 1 + 7 + 2 = 10.
  EXPECT_EQ(w->lblSum[2]->text(), "10");
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(PlanDaysWindow, APasteOfTwoColumnsFillsDaysAndTolerance) {
  open();
  // The third value of each line lies outside the two columns that can be edited and is dropped
  // instead of overwriting the computed column.
  m_ui->clipboard = "4\t45\t99\r\n5\t3\t99";
  at(2, plancol::日数);
  w->mnuPaste_Click();
  EXPECT_EQ(column(plancol::日数).mid(2, 2), (QStringList{"4", "5"}));
  // A pasted 45 stays visible as typed. The limit of 31 is applied when figures are read from the
  // table or saved.
  EXPECT_EQ(column(plancol::許容).mid(2, 2), (QStringList{"45", "3"}));
  // The computed column follows the paste: 30 - 4 = 26 and 30 - 5 = 25.
  EXPECT_EQ(column(plancol::補数).mid(2, 2), (QStringList{"26", "25"}));
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(PlanDaysWindow, TheModeSwitchChangesCaptionsNotFigures) {
  open();
  const QStringList days = column(plancol::日数);
  w->Chk勤務日数指定->click();
  EXPECT_EQ(w->windowTitle(), "予定勤務日数");
  EXPECT_EQ(w->lb日数指定[0]->text(), "月間予定勤務日数");
  EXPECT_EQ(w->lb日数指定[1]->text(), "月内の予定勤務日数を入力。空白も可。");
  EXPECT_EQ(w->grid.text(0, plancol::補数), "休み");
  EXPECT_EQ(column(plancol::日数), days);
  // Switching the mode marks the change with 1, where an edit of a cell gives -1.
  EXPECT_EQ(shell::state().DataChanged, 1);
  w->Chk勤務日数指定->click();
  // After switching back the title is 予定休み日数, which is not the title the window opens with.
  EXPECT_EQ(w->windowTitle(), "予定休み日数");
  EXPECT_EQ(w->grid.text(0, plancol::補数), "勤務");
  EXPECT_EQ(column(plancol::日数), days);
  // The mode is the same as at the start, but the change flag isn't taken back, so leaving still
  // asks. No answer is queued, and the default one keeps the window open.
  w->cmd閉じる_Click(1);
  EXPECT_EQ(boxes(), QStringList{"変更を保存せずに終了しますか？"});
  EXPECT_TRUE(w->isVisible());
}

TEST_F(PlanDaysWindow, OpenedInWorkDaysModeShowsItUnchanged) {
  // The setting is written before opening because the window takes its mode from it then.
  db::SetDt(予定休み日数区分, 1);
  open();
  EXPECT_TRUE(w->Chk勤務日数指定->isChecked());
  EXPECT_EQ(w->windowTitle(), "予定勤務日数");
  EXPECT_EQ(w->grid.text(0, plancol::補数), "休み");
  // Ticking the box while the window loads must not count as a change by the user, or closing an
  // untouched window would ask.
  EXPECT_EQ(shell::state().DataChanged, 0);
}

struct SaveCase {
  const char* name;
  QString days, tolerance;
  QString stored;  // Id|予定休み数|許容日数 of member 101
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class PlanSave : public PlanDaysWindow, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PlanSave, StoresTheFiguresOfTheCells) {
  open();
  // The cells are set directly, past the key handler and its rules, so that only the conversion
  // done by saving is tested.
  w->grid.setText(1, plancol::日数, GetParam().days);
  w->grid.setText(1, plancol::許容, GetParam().tolerance);
  w->cmd閉じる_Click(0);
  const QStringList all = stored();
  // first() must not be called on an empty list, so an empty table has to end the test here.
  ASSERT_FALSE(all.isEmpty());
  EXPECT_EQ(all.first().trimmed(), GetParam().stored);
}

// Saving caps the tolerance at 31 and stores a 0 as an empty text, while empty days become 0. A
// negative tolerance is stored unchanged, although such a value is shown as an empty cell when the
// window opens.
INSTANTIATE_TEST_SUITE_P(Cases, PlanSave,
                         ::testing::Values(SaveCase{"CappedTolerance", "8", "45", "101|8|31"},
                                           SaveCase{"FractionalTolerance", "8", "2.5", "101|8|2.5"},
                                           SaveCase{"ZeroTolerance", "8", "0", "101|8|"},
                                           SaveCase{"EmptyCells", "", "", "101|0|"},
                                           SaveCase{"NegativeTolerance", "3", "-2", "101|3|-2"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlanDaysWindow, SaveReplacesOnlyTheListedMembersAndStoresTheSettings) {
  // Member 104 isn't in the list. This row shows whether saving replaces the listed members' rows
  // or clears the whole table.
  exec("INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (104, 6, '3')");
  open();
  w->Chk勤務日数指定->click();
  w->cmb許容適用再試行回数->setCurrentText("5");
  w->cmd閉じる_Click(0);
  // 104 keeps its row untouched. For the listed members an empty tolerance is written as an empty
  // text, so 103 and 105 both end in nothing after the bar.
  EXPECT_EQ(stored(),
            (QStringList{"101|8|1", "102|10|", "103|8|", "104|6|3", "105|0|", "106|9|2"}));
  EXPECT_EQ(db::GetDt(予定休み日数区分).toLong(), 1);
  EXPECT_EQ(db::GetDt(許容適用再試行回数).toLong(), 5);
  // The period state in memory has to follow the stored settings, since code that uses it doesn't
  // read the settings again.
  EXPECT_EQ(model::period().PlanRestKubun, 1);
  EXPECT_EQ(model::period().AllowRetryCount, 5);
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  // After a save the flag is 1 and not 0: nothing is left unsaved, but something was stored that
  // the calling window has to know about.
  EXPECT_EQ(shell::state().DataChanged, 1);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(PlanDaysWindow, AFailedSaveLeavesTheTableAndKeepsTheWindowOpen) {
  open();
  const QStringList before = stored();
  // The trigger refuses only the row for 103, so the save fails at one member while the others
  // could be written.
  ASSERT_TRUE(db::Cn().runNative(
      "CREATE TRIGGER refuse103 BEFORE INSERT ON T_Work_予定休み数 WHEN NEW.Id = 103 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  w->grid.setText(1, plancol::日数, "3");
  w->Chk勤務日数指定->click();
  w->cmd閉じる_Click(0);
  // The listed members' rows are replaced as a whole or not at all. A partial save would show here
  // as a changed or missing row.
  EXPECT_EQ(stored(), before);
  // The mode was switched before the save, so it too must be missing from the settings after the
  // failure.
  EXPECT_EQ(db::GetDt(予定休み日数区分).toLong(), 0);
  EXPECT_FALSE(boxes().contains("保存完了"));
  EXPECT_EQ(boxes().size(), 1);
  // The edits are still unsaved, so the flag must go on saying so and the window must stay open
  // for another try.
  EXPECT_EQ(shell::state().DataChanged, -1);
  EXPECT_TRUE(w->isVisible());
}

struct RefusedFigureCase {
  const char* name;
  int row;  // of 日数, with `days` typed ("D" clears first, "V" pastes `clipboard`)
  QString days;
  QString clipboard;
  QString retry;  // typed into the retry-count box; empty: left as it is
  QString named;  // member, or box, in the message
  QString column;
};
void PrintTo(const RefusedFigureCase& c, std::ostream* os) { *os << c.name; }

class PlanRefusedFigure : public PlanDaysWindow,
                          public ::testing::WithParamInterface<RefusedFigureCase> {};

// A figure that a whole 32-bit number cannot hold is refused before
// anything is written, naming where it stands.
TEST_P(PlanRefusedFigure, IsNamedAndNothingIsStored) {
  const RefusedFigureCase& c = GetParam();
  open();
  const QStringList before = stored();
  // The update history is counted too, so a refused save can't leave an entry about a change that
  // never happened.
  const QString historyBefore = setting("SELECT Count(*) FROM T_管理_更新履歴");
  const QString kubunBefore = db::GetDt(予定休み日数区分).toString();
  const QString retryBefore = db::GetDt(許容適用再試行回数).toString();
  m_ui->clipboard = c.clipboard;
  // The click makes the cell current before the keys arrive. With no keys in the case it is all
  // that happens to the grid, and only the retry count is wrong.
  clickCell(w->flx予定休み数, c.row, plancol::日数);
  typeInto(w->flx予定休み数, c.days);
  // Kept to show afterwards that a refusal leaves the wrong figure in its cell, where the user can
  // correct it.
  const QString shown = w->grid.text(c.row, plancol::日数);
  w->Chk勤務日数指定->click();
  // The text is put into the edit field itself, because values such as "2.5" or "abc" are typed
  // and not picked from the list.
  if (!c.retry.isEmpty()) w->cmb許容適用再試行回数->setEditText(c.retry);
  w->cmd閉じる[0]->click();
  ASSERT_EQ(boxes().size(), 1);
  // For the retry-count cases the name is empty, and an empty text is contained in every message.
  // There only the column check below says something.
  EXPECT_TRUE(boxes()[0].contains(c.named)) << boxes()[0].toStdString();
  EXPECT_TRUE(boxes()[0].contains(c.column)) << boxes()[0].toStdString();
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(db::GetDt(予定休み日数区分).toString(), kubunBefore);
  EXPECT_EQ(db::GetDt(許容適用再試行回数).toString(), retryBefore);
  EXPECT_EQ(setting("SELECT Count(*) FROM T_管理_更新履歴"), historyBefore);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->grid.text(c.row, plancol::日数), shown);
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// 2147483648 and -2147483649 lie one step outside the signed 32-bit range. 4294967296 is 2 to the
// power of 32, which would turn into 0 if only its low 32 bits were kept. A blank retry count is
// refused as well and isn't taken as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanRefusedFigure,
    ::testing::Values(
        RefusedFigureCase{"PastedFraction", 2, "V", "2.5", "", "102 井上", "「日数」"},
        RefusedFigureCase{"AboveTheRange", 3, "D2147483648", "", "", "106 加藤", "「日数」"},
        RefusedFigureCase{"PastedBelowTheRange", 5, "V", "-2147483649", "", "103 上田", "「日数」"},
        RefusedFigureCase{"RetryCountFraction", 1, "", "", "2.5", "", "「許容適用再試行回数」"},
        RefusedFigureCase{"RetryCountAboveTheRange", 1, "", "", "4294967296", "",
                          "「許容適用再試行回数」"},
        RefusedFigureCase{"RetryCountText", 1, "", "", "abc", "", "「許容適用再試行回数」"},
        RefusedFigureCase{"RetryCountBlank", 1, "", "", " ", "", "「許容適用再試行回数」"},
        RefusedFigureCase{"RetryCountTime", 1, "", "", "8:30", "", "「許容適用再試行回数」"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlanDaysWindow, TheWidestWholeFiguresAreStoredAsTyped) {
  open();
  clickCell(w->flx予定休み数, 1, plancol::日数);
  // Delete clears the old figure first, then the digits build the largest signed 32-bit number.
  typeInto(w->flx予定休み数, "D2147483647");
  // The smallest 32-bit number comes in by paste, since digit keys can't enter a minus sign. The
  // tolerance beside it may be a fraction, so only the days and the retry count are held to whole
  // numbers.
  m_ui->clipboard = "-2147483648\t2.5";
  clickCell(w->flx予定休み数, 2, plancol::日数);
  typeInto(w->flx予定休み数, "V");
  w->cmb許容適用再試行回数->setEditText("20");
  w->cmd閉じる[0]->click();
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  EXPECT_EQ(stored().mid(0, 2), (QStringList{"101|2147483647|1", "102|-2147483648|2.5"}));
  EXPECT_EQ(db::GetDt(許容適用再試行回数).toLong(), 20);
  EXPECT_FALSE(w->isVisible());
}

// A retry count typed in full-width digits is the number it shows.
TEST_F(PlanDaysWindow, AFullWidthRetryCountIsStoredAsItsNumber) {
  open();
  w->cmb許容適用再試行回数->setEditText("５");
  w->cmd閉じる[0]->click();
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  EXPECT_EQ(db::GetDt(許容適用再試行回数).toLong(), 5);
}

// Figures pasted in full-width digits, as a Japanese sheet may hold them,
// are the figures counted and stored.
TEST_F(PlanDaysWindow, FullWidthFiguresPastedAreStoredAsTheNumbersShown) {
  open();
  m_ui->clipboard = QStringLiteral("１２\t１");
  clickCell(w->flx予定休み数, 2, plancol::日数);
  typeInto(w->flx予定休み数, "V");
  // The full-width figure counts as 12 at once: 30 - 12 = 18.
  EXPECT_EQ(w->grid.text(2, plancol::補数), "18");
  qttest::saveShot(w->grab().toImage(), "plan_days_full_width_pasted");
  w->cmd閉じる[0]->click();
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  // The table holds ordinary digits, not the full-width text that was pasted.
  EXPECT_EQ(stored().mid(1, 1), QStringList{"102|12|1"});
}

// By the キャンセル button or the title bar's close box.
class PlanDaysLeaving : public PlanDaysWindow,
                        public ::testing::WithParamInterface<conditionstest::Leaving> {
 protected:
  // Both ways of leaving run through the same test body, so the close box has to ask the same
  // question and reset the same flag as the cancel button.
  void leave() { conditionstest::leave(w.get(), w->cmd閉じる[1], GetParam()); }
};

TEST_P(PlanDaysLeaving, AsksOnlyAfterAChange) {
  open();
  // Nothing was changed yet, so the window closes without a question.
  leave();
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_FALSE(w->isVisible());

  open();
  at(1, plancol::日数);
  w->flx予定休み数_KeyDown(Qt::Key_Delete);
  // The answers are used in order: the first leave is cancelled and keeps the window and its
  // change, the second is confirmed and gives the change up.
  m_ui->msgBoxAnswers = {ui::vbCancel, ui::vbOK};
  leave();
  EXPECT_EQ(boxes(), QStringList{"変更を保存せずに終了しますか？"});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(shell::state().DataChanged, -1);
  leave();
  EXPECT_FALSE(w->isVisible());
  // Discarding resets the flag, so the calling window doesn't take the abandoned edit for a stored
  // one.
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(stored().first(), "101|8|1");
}

INSTANTIATE_TEST_SUITE_P(Ways, PlanDaysLeaving,
                         ::testing::Values(conditionstest::Leaving::Button,
                                           conditionstest::Leaving::CloseBox),
                         [](const auto& info) { return conditionstest::leavingName(info.param); });

TEST_F(PlanDaysWindow, ClosingForgetsTheTypingCell) {
  open();
  at(1, plancol::日数);
  type("4");
  w->LastTyped = {1, plancol::日数};
  // Sent straight to the window, so that the effect of the close event can be seen apart from the
  // buttons.
  QCloseEvent e;
  QApplication::sendEvent(w.get(), &e);
  // Row 0 is the header and holds no member, so no cell counts as last typed any more, and the
  // next digit starts a new figure instead of appending to the old one.
  EXPECT_EQ(w->LastTyped.row, 0);
  EXPECT_EQ(w->LastTyped.col, 0);
  EXPECT_TRUE(w->isVisible());  // only the buttons close it
}

TEST_F(PlanDaysWindow, KeysAndTheRightButtonReachTheGridThroughItsView) {
  open();
  at(2, plancol::日数);
  // Delete empties the 10 and the two digits make 42. Escape is sent last because a dialog by
  // default closes on it.
  for (int key : {int(Qt::Key_Delete), int(Qt::Key_4), int(Qt::Key_2), int(Qt::Key_Escape)}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w->flx予定休み数, &press);
  }
  EXPECT_EQ(w->grid.text(2, plancol::日数), "42");
  EXPECT_TRUE(w->isVisible());  // Esc does not end it
  // The position is taken from the cell's rectangle and the event goes to the viewport, as with a
  // real click.
  const QPoint cell = w->flx予定休み数->cellRect(3, plancol::許容).center();
  QMouseEvent right(QEvent::MouseButtonPress, cell, w->flx予定休み数->viewport()->mapToGlobal(cell),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(w->flx予定休み数->viewport(), &right);
  EXPECT_TRUE(w->mnuShortcut->isVisible());
  // The menu is a popup and would stay open over the following tests.
  w->mnuShortcut->hide();
}

TEST_F(PlanDaysWindow, WithoutMembersTheGridIsItsHeaderAndSavingKeepsOtherRows) {
  // Excluded members aren't listed, so excluding everyone leaves only the header row.
  exec("UPDATE T_名簿 SET 除外 = True");
  open();
  EXPECT_EQ(w->grid.rows(), 1);
  w->flx予定休み数_KeyDown(Qt::Key_5);
  EXPECT_EQ(shell::state().DataChanged, 0);
  // The caption stays and the totals are empty texts, not zeros.
  EXPECT_EQ(sums(), (QStringList{"計", "", "", "", "", "", ""}));
  const QStringList before = stored();
  w->cmd閉じる_Click(0);
  // Saving replaces the rows of listed members. With nobody listed it must not clear the table.
  EXPECT_EQ(stored(), before);
}

TEST_F(PlanDaysWindow, TheMenuHoldsItsItemsInOrder) {
  open();
  QStringList items;
  for (QAction* a : w->mnuShortcut->actions()) items << a->text();
  // The empty texts are the separators. They count as actions, so the position used below, 2, is
  // コピー.
  EXPECT_EQ(items, (QStringList{"入力", "", "コピー", "貼り付け", "", "全コピー（テキスト）",
                                "全コピー（HTML）", "既定ブラウザに表示"}));
  EXPECT_EQ(w->mnuShortcut->actions().at(2)->shortcut(), QKeySequence("Ctrl+C"));
}

struct CopyButtonCase {
  const char* name;
  bool html;
  const char* kind;
};
void PrintTo(const CopyButtonCase& c, std::ostream* os) { *os << c.name; }

class EditorCopyButton : public PlanDaysWindow,
                         public ::testing::WithParamInterface<CopyButtonCase> {};

TEST_P(EditorCopyButton, GivesTextOrHtmlByTheSetting) {
  // The setting decides which format the copy button gives, and it is written before the window
  // opens.
  db::SetDt(HTML_SheetData, GetParam().html);
  open();
  w->cmdCopyflx予定休み数->click();
  EXPECT_EQ(!m_ui->clipboardHtml.isEmpty(), GetParam().html);
  // The plain-text side of the clipboard is filled in both formats, so only the HTML side tells
  // them apart.
  EXPECT_TRUE(m_ui->clipboard.contains("日数")) << m_ui->clipboard.toStdString();
  ASSERT_FALSE(m_ui->texts("msgBox").isEmpty());
  EXPECT_TRUE(m_ui->texts("msgBox").last().contains(GetParam().kind))
      << m_ui->texts("msgBox").last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorCopyButton,
                         ::testing::Values(CopyButtonCase{"Text", false, "テキスト形式"},
                                           CopyButtonCase{"Html", true, "HTML形式"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlanDaysWindow, WholeGridCopiesIgnoreTheSettingAndSelectionCopiesTheBlock) {
  db::SetDt(HTML_SheetData, false);
  open();
  // The setting says plain text, but the menu's own HTML command must still give a table.
  w->commands.copyHtml();
  EXPECT_TRUE(m_ui->clipboard.contains("<table")) << m_ui->clipboard.toStdString();
  w->commands.copyPlain();
  // The text starts with a TAB because the header cell above the member names is empty.
  EXPECT_TRUE(m_ui->clipboard.startsWith("\t日数\t許容\t勤務\t要求"))
      << m_ui->clipboard.toStdString();
  EXPECT_TRUE(m_ui->clipboard.contains("  1  101 青木\t8\t1\t22\t30\t"));
  at(1, plancol::日数);
  // Widens the single cell to a block of two rows and two columns, from the days of 101 to the
  // tolerance of 102.
  w->grid.setRowSel(2);
  w->grid.setColSel(plancol::許容);
  const qsizetype notices = m_ui->texts("msgBox").size();
  w->commands.copySelection();
  // The empty tolerance of 102 still gets its TAB, and no line break follows the last row.
  EXPECT_EQ(m_ui->clipboard, "8\t1\r\n10\t");
  // Unlike the copy button, copying a selection shows no notice.
  EXPECT_EQ(m_ui->texts("msgBox").size(), notices);
}

TEST_F(PlanDaysWindow, TheBrowserPageCarriesTitleAndMonth) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  // The home folder is redirected to a temporary one, so that running the test leaves nothing on
  // the desktop of whoever runs it.
  qputenv("HOME", QFile::encodeName(home.path()));
  ASSERT_TRUE(QDir().mkpath(home.path() + "/Desktop"));
  open();
  m_ui->clipboard = "old";
  w->commands.showInBrowser();
  // Put back before the results are checked, since a failing ASSERT returns at once and would
  // leave later tests with the temporary folder.
  qputenv("HOME", oldHome);
  ASSERT_FALSE(m_ui->opened.isEmpty());
  QFile shown(QUrl(m_ui->opened.last()).toLocalFile());
  ASSERT_TRUE(shown.open(QIODevice::ReadOnly)) << m_ui->opened.last().toStdString();
  // The page is written in code page 932, so its bytes have to be decoded before the Japanese
  // texts can be found.
  const QString html = cp932::decode(shown.readAll());
  EXPECT_TRUE(html.contains("予定休み数"));
  EXPECT_TRUE(html.contains("2024年04月"));
  // Showing the page also empties the clipboard: the "old" text put there before is gone.
  EXPECT_TRUE(m_ui->clipboard.isEmpty());
}

TEST_F(PlanDaysWindow, HelpLabelsOpenTheirPages) {
  // The base for the help addresses has to exist before a label is clicked, since the page names
  // below are only relative.
  writeHelpBase();
  open();
  const QString pages[] = {"joken_settei/dayoff.htm", "joken_settei/dayoff.htm#item-1",
                           "joken_settei/dayoff.htm#item-5"};
  for (int i = 0; i < 3; ++i) {
    // The labels react to the release of the button, so no press has to be sent first.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        w->hlp関数テスト[i]->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->hlp関数テスト[i], &release);
    ASSERT_EQ(m_ui->opened.size(), i + 1);
    EXPECT_EQ(m_ui->opened.last(), conditions::HelpUrl(pages[i]));
    // The address is also put together by hand, so that a mistake inside HelpUrl can't hide behind
    // the comparison with itself.
    EXPECT_EQ(m_ui->opened.last(), helpBase() + "web_dl/orvalink/orvahelp/" + pages[i]);
  }
  // Numbers outside the labels, on either side, open nothing, so the count stays at three.
  w->hlp関数テスト_Click(3);
  w->hlp関数テスト_Click(-1);
  EXPECT_EQ(m_ui->opened.size(), 3);
}

struct SizeRowCase {
  const char* name;
  conditions::EditorSizeRow row;
  int seededWidth, seededHeight;
};
void PrintTo(const SizeRowCase& c, std::ostream* os) { *os << c.name; }

class EditorSizeRows : public testsupport::PeriodDb,
                       public ::testing::WithParamInterface<SizeRowCase> {};

TEST_P(EditorSizeRows, AreReadAndStored) {
  // Reading and storing the size needs only the settings row, so the commands are built without a
  // grid and without a title.
  const conditions::EditorGridCommands c{nullptr, QString(), GetParam().row};
  QWidget window;
  c.loadSize(&window);
  // Sizes are stored as 15 times the pixels: 15285 by 9735 becomes a window of 1019 by 649.
  EXPECT_EQ(window.width(), GetParam().seededWidth / 15);
  EXPECT_EQ(window.height(), GetParam().seededHeight / 15);
  window.resize(700, 500);
  c.saveSize(&window);
  long width = 0, height = 0;
  // Read back past the commands, so that equal mistakes in loading and saving can't cancel out.
  // 700 by 500 pixels must be stored as 10500 by 7500.
  db::LoadFormSize(GetParam().row, &width, &height);
  EXPECT_EQ(width, 700 * 15);
  EXPECT_EQ(height, 500 * 15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSizeRows,
    ::testing::Values(SizeRowCase{"Reserved", conditions::kSize予約勤務, 15285, 9735},
                      SizeRowCase{"Unavailable", conditions::kSize不可勤務, 15480, 11190},
                      SizeRowCase{"Staffing", conditions::kSize要員設定, 15480, 11220}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlanDaysWindow, TheMakerGivesAModalWindowAndTheButtonWaitsForIt) {
  QWidget caller;
  caller.show();
  bool seen = false;
  // The unfiltered version is needed, because the planned-days window is itself the dialog waited
  // for. It has to be registered before the button's handler blocks on that window.
  conditionstest::whenModal([&](QWidget* modal) {
    auto* plan = dynamic_cast<frm予定休み*>(modal);
    seen = plan != nullptr;
    if (plan) plan->cmd閉じる_Click(1);
  });
  conditions::ConditionRead read(
      &caller, common::kConditionsChanged, [] {}, [] { return true; });
  conditions::cmd月間休み日数設定_Click(&caller, read);
  // This can be checked right after the call because the handler returns only when the modal
  // window has been closed.
  EXPECT_TRUE(seen);
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// The planned-days window opened with the button of the unavailable-shifts
// window, which keeps its own typing across it; DataChanged tells the
// control window what either stored.
struct CallerCase {
  const char* name;
  bool edited;     // a digit typed into the unavailable-shifts grid first
  int planButton;  // 0 "保存", 1 "キャンセル" of the planned-days window
  long changed;    // DataChanged when the caller has the focus again
};
void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.name; }

// Here w is the unavailable-shifts window. The planned-days window is reached only as the modal
// dialog that its button opens.
class PlanDaysFromUnavail : public conditionstest::ConditionWindowTest<conditions::frm不可勤務>,
                            public ::testing::WithParamInterface<CallerCase> {};

TEST_P(PlanDaysFromUnavail, LeavesTheCallersEditToItsOwnQuestion) {
  const CallerCase& c = GetParam();
  // With this input method and the flag setting below, a typed digit goes into the cell as it is.
  // Both have to be stored before the window opens.
  exec("UPDATE T_設定値 SET 不可勤務入力方法='フラグ入力'");
  exec("UPDATE T_基本設定 SET 不可_NUM_FLAG=1");
  open();
  // Day 1 is the first day column, so the 10th lies nine columns further.
  const int day10 = conditions::kFirstDayCol + 9;
  const QStringList before = rows("SELECT Id, 日付, 勤務 FROM T_Work_不可 ORDER BY Id, 日付");
  if (c.edited) {
    clickCell(w->flx不可勤務, 1, day10);
    typeInto(w->flx不可勤務, "7");
    ASSERT_EQ(w->grid.text(1, day10), "7");
  }
  bool planShown = false;
  conditionstest::whenModal([&](QWidget* d) {
    auto* plan = dynamic_cast<frm予定休み*>(d);
    planShown = plan != nullptr;
    if (plan) plan->cmd閉じる[c.planButton]->click();
  });
  w->cmd月間休み日数設定->click();
  // The flag may be read only after the inner window is gone, since closing it is what settles the
  // value.
  qttest::waitUntil([] { return QApplication::activeModalWidget() == nullptr; },
                    "the planned-days window to close");
  EXPECT_TRUE(planShown);
  // An edit in the caller keeps -1 whatever happens in the planned-days window. Without one, a
  // save there gives 1 and a cancel gives 0.
  EXPECT_EQ(shell::state().DataChanged, c.changed);

  // If the question comes, this answer keeps the window open, so that the typed digit can be
  // looked at afterwards.
  m_ui->msgBoxAnswers = {ui::vbCancel};
  const qsizetype shownBefore = boxes().size();
  w->cmd閉じる[1]->click();
  // Only what was typed into the window itself is asked about: the planned
  // days were stored by their own window.
  const bool asked = c.edited;
  if (asked) {
    ASSERT_EQ(boxes().size(), shownBefore + 1);
    EXPECT_EQ(boxes().last(), "変更を保存せずに終了しますか？");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->grid.text(1, day10), c.edited ? "7" : "");
  } else {
    // A flag of 1 means that the planned days are already stored, so the caller closes without a
    // question just as it does for 0.
    EXPECT_EQ(boxes().size(), shownBefore);
    EXPECT_FALSE(w->isVisible());
  }
  // In each case the caller's own edit was never saved, so saving the planned days must not have
  // written it along.
  EXPECT_EQ(rows("SELECT Id, 日付, 勤務 FROM T_Work_不可 ORDER BY Id, 日付"), before);
}

// Covers both buttons with and without an edit in the caller. The flag tells the two unedited
// cases apart, but not the two edited ones.
INSTANTIATE_TEST_SUITE_P(Cases, PlanDaysFromUnavail,
                         ::testing::Values(CallerCase{"EditThenPlanCancelled", true, 1, -1},
                                           CallerCase{"EditThenPlanSaved", true, 0, -1},
                                           CallerCase{"NoEditThenPlanSaved", false, 0, 1},
                                           CallerCase{"NoEditThenPlanCancelled", false, 1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlanDaysWindow, CanBeGrabbed) {
  // A tolerance above the limit is stored first, so that the saved picture shows a capped figure
  // as well.
  exec("UPDATE T_Work_予定休み数 SET 許容日数 = '45' WHERE Id = 102");
  open();
  const QImage shot = w->grab().toImage();
  EXPECT_GE(shot.width(), 700);
  qttest::saveShot(shot, "plan_days");
}

}  // namespace
