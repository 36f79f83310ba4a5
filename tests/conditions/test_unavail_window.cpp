// The unavailable-shifts window on the period database: loading in both
// entry modes, saving under the weekday-anchored index, the check against
// the reserved shifts, closing, the mode switch and the grid's editing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <functional>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "condition_window_fixture.h"
#include "conditions/condition_windows.h"
#include "conditions/unavail_grid.h"
#include "conditions/unavail_window.h"
#include "db/form_size.h"
#include "db/settings_store.h"
#include "qtui/grid_view.h"
#include "support/case_printer.h"
#include "views/disp_dt_window.h"
#include "views/input_dlg.h"
#include "views/shift_flag_dialogs.h"

namespace {

using conditions::frm不可勤務;
using conditions::kFirstDayCol;
using conditions::kPermitCol;
using db::keys::T_設定値::不可勤務入力方法;

// Period April 2024 from Monday the 1st (W = 2), 30 days; rows are the
// members 101, 102, 106, 105, 103; shift numbers 3, 2, 1, 4 in rows 1 .. 4
// (4 a day off); 104 is excluded.
class UnavailWindow : public conditionstest::ConditionWindowTest<frm不可勤務> {
 protected:
  // The mode goes into T_設定値 before open() because the window takes its entry mode from there when
  // it loads.
  void openIn(const QString& mode) {
    exec(QStringLiteral("UPDATE T_設定値 SET 不可勤務入力方法='") + mode + u'\'');
    open();
  }
  // Day cells of a row that hold text, as "day:text".
  QStringList row(int r) {
    // Column 0 holds the member and column 1 is 許可, so day d stands in column d + 1: column 4 is
    // printed as day 3. Text in 許可 is left out of the list.
    QStringList l;
    for (int c = kFirstDayCol; c < w->grid.cols(); ++c)
      if (!w->grid.text(r, c).isEmpty()) l << QString::number(c - 1) + u':' + w->grid.text(r, c);
    return l;
  }
  // Reads the whole table in a fixed order, including excluded members and indexes outside the
  // period, so a before/after comparison also catches rows that a save should have left alone.
  QStringList stored() { return rows("SELECT Id, 日付, 勤務 FROM T_Work_不可 ORDER BY Id, 日付"); }
  // Calls the handler directly on the current selection, without focus or Qt event delivery; at()
  // has to set the cell first.
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { w->flx不可勤務_KeyDown(k, m); }
};

// With no anchor stored, an index in T_Work_不可 is the day itself. 101 also has a row at index 31,
// which has no day in April, so it doesn't show. The six rows are the header and five members, the
// 32 columns the two fixed ones and 30 days.
TEST_F(UnavailWindow, OpensOnPlainDaysWhileTheAnchorIsEmpty) {
  openIn(conditions::kModeフラグ);
  EXPECT_EQ(w->windowTitle(), "不可勤務設定　2024年04月");
  EXPECT_EQ(w->grid.rows(), 6);
  EXPECT_EQ(w->grid.cols(), 32);
  EXPECT_EQ(w->grid.text(0, 0), "Id：氏名");
  EXPECT_EQ(w->grid.text(1, 0), "101 　青木");
  EXPECT_EQ(w->grid.text(0, kPermitCol), "許可");
  EXPECT_EQ(w->grid.text(0, 2), "01月");
  EXPECT_EQ(w->grid.foreColor(0, 2), 0);
  EXPECT_EQ(w->grid.foreColor(0, 30), common::ColorNoToRGB(12));  // the 29th, a holiday
  EXPECT_EQ(row(1), QStringList({"3:1"}));
  EXPECT_EQ(row(2), QStringList({"5:15"}));
  EXPECT_EQ(row(3), QStringList({"4:6"}));
  EXPECT_TRUE(w->frDetail->isVisibleTo(w.get()));
  // The excluded 104's row is a member's: no warning.
  EXPECT_EQ(boxes(), QStringList());
  // Loading fills the grid without counting as a change; otherwise an untouched window would ask
  // before closing.
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_TRUE(w->Tag.startsWith("Id：氏名\t許可\t01月\t"));
}

// An anchor of 2 makes the index day + W - 1, here day + 1. Stored index 3 therefore shows on day
// 2, and index 31, out of range on plain days, shows on day 30.
TEST_F(UnavailWindow, AnAnchoredTableShowsOneDayEarlierAndTheExcludedRowStopsNothing) {
  exec("UPDATE T_PrimeData SET 条件開始曜日_不可=2");
  openIn(conditions::kModeフラグ);
  EXPECT_EQ(row(1), QStringList({"2:1", "30:1"}));
  EXPECT_EQ(row(2), QStringList({"4:15"}));
  // 106's row follows the excluded member's.
  EXPECT_EQ(row(3), QStringList({"3:6"}));
  EXPECT_EQ(boxes(), QStringList());
}

// The anchor is already the period's own W = 2, so loading subtracts one day and saving adds it
// back. That makes a byte-for-byte comparison of the rows possible; with an empty anchor the
// indexes would move by one.
TEST_F(UnavailWindow, SavingUnchangedFlagsKeepsEveryRow) {
  exec("UPDATE T_PrimeData SET 条件開始曜日_不可=2");
  const QStringList before = stored();
  openIn(conditions::kModeフラグ);
  w->resize(1000, 480);
  w->cmd閉じる_Click(0);
  EXPECT_EQ(stored(), before);
  long width = 0, height = 0;
  db::LoadFormSize(conditions::kSize不可勤務, &width, &height);
  // The form size is stored in twips, 15 to the pixel, and not in pixels.
  EXPECT_EQ(width, 1000 * 15);
  EXPECT_EQ(boxes().last(), "保存完了");
  // A completed save leaves 1 here, while unsaved typing leaves -1 and a cancelled window 0.
  EXPECT_EQ(shell::state().DataChanged, 1);
  EXPECT_EQ(setting("SELECT 不可_NUM_FLAG FROM T_基本設定"), "1");
  EXPECT_EQ(history(), QStringList({"from Q_不可"}));
  EXPECT_FALSE(w->isVisible());
}

// Masks 15 and 6 hold several shifts and have no single abbreviation, so both cells show 混. The
// warning comes once for the load, although two cells are mixed. 許可 and the detail frame belong to
// flag entry and are hidden here.
TEST_F(UnavailWindow, MixedSetsShowOnceWarnedInAbbreviationMode) {
  openIn(conditions::kMode略称);
  EXPECT_EQ(row(1), QStringList({"3:日"}));
  EXPECT_EQ(row(2), QStringList({"5:混"}));
  EXPECT_EQ(row(3), QStringList({"4:混"}));
  EXPECT_EQ(titles().count("勤務混在"), 1);
  EXPECT_EQ(w->grid.colWidth(kPermitCol), 0);
  EXPECT_FALSE(w->frDetail->isVisibleTo(w.get()));
}

// フラグNo基準 0: the stored masks are keyed by display row.
TEST_F(UnavailWindow, RowKeyedMasksAreShownAndStoredByTheirRows) {
  exec("UPDATE T_設定値 SET フラグNo基準=0");
  // With this flag at 1 the table counts as saved by this window, so its masks are read by display
  // row. Row 1 is shift number 3, so stored mask 1 becomes 4 on screen (bit n - 1 for number n).
  // Mask 15 covers rows 1 to 4, hence the four numbers, and stays 15.
  exec("UPDATE T_基本設定 SET 不可_NUM_FLAG=1");
  exec("UPDATE T_PrimeData SET 条件開始曜日_不可=2");
  const QStringList before = stored();
  openIn(conditions::kModeフラグ);
  // Row 1 holds shift number 3, rows 1 to 4 all four numbers.
  EXPECT_EQ(row(1), QStringList({"2:4", "30:4"}));
  EXPECT_EQ(row(2), QStringList({"4:15"}));
  // Saving has to turn the shown number masks back into row masks: the 4 on screen must be stored
  // as 1 again.
  w->cmd閉じる_Click(0);
  EXPECT_EQ(stored(), before);
  exec("UPDATE T_設定値 SET 不可勤務入力方法='略称入力'");
  // Loads again into the same window, now in the other mode. The row-keyed 1 must still come out
  // as shift number 3, whose abbreviation is 半.
  w->Form_Load();
  EXPECT_EQ(row(1), QStringList({"2:半", "30:半"}));
}

// For W = 2 and 30 days the period owns indexes 2 to 31. The rows added at 1 and 32 lie just
// outside and must survive, as must the row of 104, who is excluded and so not in the grid. 101's
// index 3 disappears because its cell was emptied.
TEST_F(UnavailWindow, ASaveReplacesOnlyThePeriodsIndexesOfListedMembers) {
  exec("UPDATE T_PrimeData SET 条件開始曜日_不可=2");
  exec("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 1, 2)");
  exec("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 32, 2)");
  openIn(conditions::kModeフラグ);
  w->grid.setText(1, 3, QString());  // day 2, index 3
  w->grid.setText(5, 11, "8");       // 103 on day 10
  w->cmd閉じる_Click(0);
  EXPECT_EQ(stored(), QStringList({"101|1|2", "101|31|1", "101|32|2", "102|5|15", "103|11|8",
                                   "104|2|1", "106|4|6"}));
  EXPECT_EQ(setting("SELECT 条件開始曜日_不可 FROM T_PrimeData"), "2");
}

// March 2025 begins on a Saturday, W = 7, so day d is stored at d + 6: day 1 at 7 and day 31 at
// 37, the highest index a month can reach.
TEST_F(UnavailWindow, ASaturdayPeriodOf31DaysWritesIndexes7To37) {
  exec("UPDATE T_PrimeData SET 作成年=2025, 作成月=3, 月日数=31, 条件開始曜日_不可=Null");
  exec("DELETE FROM T_Work_不可");
  exec("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 6, 2)");
  openIn(conditions::kModeフラグ);
  ASSERT_EQ(w->grid.cols(), 33);
  // Columns 2 and 32 are day 1 and day 31, the two ends of the index range.
  w->grid.setText(1, 2, "1");
  w->grid.setText(1, 32, "2");
  w->cmd閉じる_Click(0);
  // Index 6 was day 6 of the plain table: written again at 12.
  EXPECT_EQ(stored(), QStringList({"101|6|2", "101|7|1", "101|12|2", "101|37|2"}));
  // The anchor must be written along with the rows; without it the next load would take index 7
  // for day 7 instead of day 1.
  EXPECT_EQ(setting("SELECT 条件開始曜日_不可 FROM T_PrimeData"), "7");
}

TEST_F(UnavailWindow, AFailedSaveIsRolledBackAndKeepsTheWindowOpen) {
  // RAISE(ABORT) undoes just the failing statement and leaves an open transaction standing. Rows
  // deleted or inserted before it come back only if the save itself rolls back, which is what the
  // comparison below proves.
  ASSERT_TRUE(db::Cn().runNative(
      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_Work_不可 WHEN NEW.Id = 106 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  const QStringList before = stored();
  openIn(conditions::kModeフラグ);
  w->cmd閉じる_Click(0);
  EXPECT_EQ(stored(), before);
  EXPECT_FALSE(boxes().contains("保存完了"));
  EXPECT_EQ(boxes().size(), 1);  // the error
  // The saved flag and the anchor belong to the same transaction as the rows. If either stayed set
  // after the failure, the old plain-day rows would be read with the wrong key.
  EXPECT_EQ(setting("SELECT 不可_NUM_FLAG FROM T_基本設定"), "0");
  EXPECT_EQ(setting("SELECT 条件開始曜日_不可 FROM T_PrimeData"), "<null>");
  EXPECT_TRUE(history().isEmpty());
  EXPECT_TRUE(w->isVisible());
}

// A table whose 不可_NUM_FLAG is 0 is saved even on cancel. In abbreviation mode the cells show just
// 混, so the masks 15 and 6 can't be rebuilt from the text; the save has to take them from what was
// loaded.
TEST_F(UnavailWindow, CancelInAbbreviationModeKeepsTheMixedSetsOfATableNeverSavedHere) {
  openIn(conditions::kMode略称);
  EXPECT_EQ(row(2), QStringList({"5:混"}));
  EXPECT_EQ(row(3), QStringList({"4:混"}));
  EXPECT_EQ(titles().count("勤務混在"), 1);
  w->cmd閉じる[1]->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(setting("SELECT 不可_NUM_FLAG FROM T_基本設定"), "1");
  // Re-keyed on the period's anchor (W = 2), every set whole.
  EXPECT_EQ(rows("SELECT Id, 日付, 勤務 FROM T_Work_不可 WHERE Id IN (101, 102, 106) "
                 "ORDER BY Id, 日付"),
            (QStringList{"101|4|1", "102|6|15", "106|5|6"}));
  // The days are unchanged although the indexes moved: 4, 6 and 5 less one give days 3, 5 and 4
  // again.
  openIn(conditions::kModeフラグ);
  EXPECT_EQ(row(1), QStringList({"3:1"}));
  EXPECT_EQ(row(2), QStringList({"5:15"}));
  EXPECT_EQ(row(3), QStringList({"4:6"}));
}

// A 混 cell left alone keeps its loaded mask, but one emptied by the user must not get it back. 106
// keeps 6, now at index 5, while 102's set is gone. 101's row at index 31 goes too: it showed on
// no day, yet lies in the replaced range 2 to 31.
TEST_F(UnavailWindow, ASaveInAbbreviationModeKeepsTheMixedSetsNotTouched) {
  exec("UPDATE T_基本設定 SET 不可_NUM_FLAG=1");
  openIn(conditions::kMode略称);
  at(1, 4);
  key(Qt::Key_Delete);  // 101's 日 on the 3rd
  at(2, 6);
  key(Qt::Key_Delete);  // 102's mixed set on the 5th
  EXPECT_EQ(row(1), QStringList());
  EXPECT_EQ(row(3), QStringList({"4:混"}));
  w->cmd閉じる[0]->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(rows("SELECT Id, 日付, 勤務 FROM T_Work_不可 WHERE Id IN (101, 102, 106) "
                 "ORDER BY Id, 日付"),
            QStringList{"106|5|6"});
}

// One run of the overlap check: the entry mode, the reply to the question and whether the table is
// then written.
struct OverlapCase {
  const char* name;
  const char* mode;
  int answer;  // to "データ重複"
  bool saved;
};
// gtest finds this by argument lookup and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class UnavailOverlap : public UnavailWindow, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(UnavailOverlap, CountsConflictsAndAsksBeforeSaving) {
  const OverlapCase& c = GetParam();
  exec("DELETE FROM T_Work_不可");
  exec("DELETE FROM T_Work_予約");
  exec("UPDATE T_PrimeData SET 条件開始曜日_予約=Null");  // both tables on plain days
  // 勤務 means different things in the two tables: a bit mask in T_Work_不可 and a shift number in
  // T_Work_予約. A conflict is a reserved number whose bit is set, so mask 4 against number 3
  // counts, as 4 is bit 2.
  const char* statements[] = {
      // Three conflicts, in single and mixed sets.
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 3, 2)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 3, 2)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (102, 5, 1)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (102, 5, 1)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (106, 4, 4)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (106, 4, 3)",
      // No conflict: a day-off type, the undecided 200, any shift 999.
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 10, 8)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 10, 4)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (102, 4, 2)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (102, 4, 200)",
      "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (105, 7, 1)",
      "INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (105, 7, 999)",
  };
  for (const char* sql : statements) exec(QString::fromUtf8(sql));
  const QStringList before = stored();
  openIn(QString::fromUtf8(c.mode));
  EXPECT_EQ(w->lbl重複->text(), "予約勤務と 3個の重複有り！");
  // Column 4 is the 3rd, a conflict, and takes the warning colour. Column 11 is the 10th, where
  // unavailable mask 8 meets reserved number 4, the day off, and stays uncoloured.
  EXPECT_EQ(w->grid.backColor(1, 4), common::ColorNoToRGB(12));
  EXPECT_NE(w->grid.backColor(1, 11), common::ColorNoToRGB(12));
  m_ui->msgBoxAnswers = {c.answer};
  w->cmd閉じる_Click(0);
  EXPECT_EQ(titles().count("データ重複"), 1);
  // One history entry marks a save that ran. The row count at the end is the same either way,
  // because a save moves the indexes but drops none of these six rows.
  EXPECT_EQ(history().size(), c.saved ? 1 : 0);
  EXPECT_EQ(w->isVisible(), !c.saved);
  EXPECT_EQ(stored().size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnavailOverlap,
    ::testing::Values(OverlapCase{"FlagsCancelled", "フラグ入力", ui::vbCancel, false},
                      OverlapCase{"FlagsSavedAnyway", "フラグ入力", ui::vbOK, true},
                      OverlapCase{"AbbreviationsCancelled", "略称入力", ui::vbCancel, false}),
    [](const auto& i) { return std::string(i.param.name); });

// By the キャンセル button or the title bar's close box.
class UnavailLeaving : public UnavailWindow,
                       public ::testing::WithParamInterface<conditionstest::Leaving> {
 protected:
  // Index 1 of cmd閉じる is the cancel button; index 0 saves.
  void leave() { conditionstest::leave(w.get(), w->cmd閉じる[1], GetParam()); }
};

TEST_P(UnavailLeaving, AsksAfterAChange) {
  // The table must count as saved already, since cancelling on one with the flag at 0 writes it
  // and the final comparison with the stored rows would fail.
  exec("UPDATE T_基本設定 SET 不可_NUM_FLAG=1");
  openIn(conditions::kModeフラグ);
  const QStringList before = stored();
  at(1, 5);
  key(Qt::Key_7);
  // Typing sets -1, and this is what makes leaving ask.
  EXPECT_EQ(shell::state().DataChanged, -1);
  m_ui->msgBoxAnswers = {ui::vbCancel};
  leave();
  EXPECT_EQ(titles().count("確認"), 1);
  EXPECT_TRUE(w->isVisible());
  leave();  // the default answer is Cancel
  EXPECT_TRUE(w->isVisible());
  m_ui->msgBoxAnswers = {ui::vbOK};
  leave();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(stored(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnavailLeaving,
                         ::testing::Values(conditionstest::Leaving::Button,
                                           conditionstest::Leaving::CloseBox),
                         [](const auto& info) { return conditionstest::leavingName(info.param); });

// A flag number pasted in full-width digits is the number stored.
TEST_F(UnavailWindow, AFullWidthFlagNumberPastedIsStoredAsShown) {
  // With the flag at 1 a cancel wouldn't write, so the value read back after reopening can come
  // only from the save by the button.
  exec("UPDATE T_基本設定 SET 不可_NUM_FLAG=1");
  openIn(conditions::kModeフラグ);
  qtui::GridView* view = w->flx不可勤務;
  // Real mouse and key events are used here, so focus, the cell hit and the Ctrl+V path through
  // the view are covered, unlike in the tests that call the handlers directly.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1, 11).center());
  ASSERT_EQ(w->grid.col(), 11);
  m_ui->clipboard = QStringLiteral("１５");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  qttest::saveShot(w->grab().toImage(), "unavail_full_width_pasted");
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  ASSERT_FALSE(w->isVisible());
  open();
  EXPECT_EQ(row(1), QStringList({"3:1", "10:15"}));
}

// The first cancel writes the table and sets 不可_NUM_FLAG to 1; the second finds the flag set and
// writes nothing, so the history stays at one entry.
TEST_F(UnavailWindow, CancelSavesATableNeverSavedHereOnce) {
  openIn(conditions::kModeフラグ);
  w->cmd閉じる_Click(1);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(history(), QStringList({"from Q_不可"}));
  EXPECT_EQ(setting("SELECT 不可_NUM_FLAG FROM T_基本設定"), "1");
  EXPECT_EQ(shell::state().DataChanged, 0);
  open();
  w->cmd閉じる_Click(1);
  EXPECT_EQ(history().size(), 1);
  // Read back on the days it was shown on.
  open();
  EXPECT_EQ(row(1), QStringList({"3:1"}));
  EXPECT_EQ(row(3), QStringList({"4:6"}));
}

// One reply to the unsaved-cells question, with the mode in force afterwards and whether the typed
// cell reached the table.
struct SwitchCase {
  const char* name;
  int answer;
  const char* modeAfter;
  bool saved;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class UnavailModeSwitch : public UnavailWindow, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(UnavailModeSwitch, AsksAboutUnsavedCells) {
  const SwitchCase& c = GetParam();
  exec("UPDATE T_基本設定 SET 不可_NUM_FLAG=1");
  openIn(conditions::kMode略称);
  w->grid.setText(1, 10, "夜");  // 101 on day 9, typed by a dialog
  // Setting the text through the grid raises no change by itself; -1 marks it as typed, the state
  // in which the switch has to ask.
  w->markTyped(-1);
  m_ui->msgBoxAnswers = {c.answer};
  // The button is checked before the handler runs, as with a user's click. After Cancel the
  // handler must therefore set the old button again, not merely keep the old mode.
  w->Opt入力方法[1]->setChecked(true);
  w->Opt入力方法_Click(1);
  EXPECT_EQ(titles().count("未保存データあり"), 1);
  const QString mode = QString::fromUtf8(c.modeAfter);
  EXPECT_EQ(db::GetDt(不可勤務入力方法).toString(), mode);
  EXPECT_EQ(w->Opt入力方法[mode == conditions::kModeフラグ ? 1 : 0]->isChecked(), true);
  EXPECT_EQ(w->flagMode(), mode == conditions::kModeフラグ);
  // Day 9 is looked up at index 10, since a save writes under the anchor W = 2.
  EXPECT_EQ(rows("SELECT 勤務 FROM T_Work_不可 WHERE Id=101 AND 日付=10").size(), c.saved ? 1 : 0);
  // After Yes or No nothing is pending and the grid has been loaded in flag mode: 夜 is shift
  // number 2 and shows as mask 2, or the cell is empty if it was dropped. Cancel leaves the typed
  // cell pending.
  if (c.answer != ui::vbCancel) {
    EXPECT_EQ(shell::state().DataChanged, 0);
    EXPECT_EQ(w->grid.text(1, 10), c.saved ? "2" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnavailModeSwitch,
    ::testing::Values(SwitchCase{"YesSavesThenSwitches", ui::vbYes, "フラグ入力", true},
                      SwitchCase{"NoDropsTheCells", ui::vbNo, "フラグ入力", false},
                      SwitchCase{"CancelKeepsTheMode", ui::vbCancel, "略称入力", false}),
    [](const auto& i) { return std::string(i.param.name); });

// Nothing was typed, so the switch asks nothing. The cell that read 混 shows its full mask 15,
// which proves that the sets aren't reduced to their abbreviation on the way.
TEST_F(UnavailWindow, TheMaskOfAnotherModeIsShownInTheNewOne) {
  openIn(conditions::kMode略称);
  w->Opt入力方法_Click(1);
  EXPECT_FALSE(titles().contains("未保存データあり"));
  EXPECT_EQ(row(2), QStringList({"5:15"}));
  EXPECT_TRUE(w->frDetail->isVisibleTo(w.get()));
}

// Permitting one shift makes the others unavailable: 夜 is number 2, mask 2, and the four numbers
// give 15, so each day of the two rows gets 15 - 2 = 13.
TEST_F(UnavailWindow, APermittedShiftFillsTheRowsWithEveryOtherNumber) {
  openIn(conditions::kModeフラグ);
  at(1, kPermitCol, 2, kPermitCol);
  // The reaction is set up first because EditSelectedCells doesn't return until the modal dialog
  // has closed.
  conditionstest::whenModal([](QWidget* d) {
    auto* dialog = dynamic_cast<conditions::frm入力_略称*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->cmb勤務名リスト->setCurrentIndex(dialog->cmb勤務名リスト->findText("夜"));
    dialog->Cmd[0]->click();
  });
  w->EditSelectedCells();
  for (int r : {1, 2})
    for (int c = kFirstDayCol; c < w->grid.cols(); ++c) ASSERT_EQ(w->grid.text(r, c), "13");
  // Row 3 lies outside the selected block and keeps its own mask.
  EXPECT_EQ(w->grid.text(3, 5), "6");
  EXPECT_EQ(shell::state().DataChanged, -1);
  // Delete in "許可" empties the rows' days again.
  key(Qt::Key_Delete);
  EXPECT_EQ(row(1), QStringList());
  EXPECT_EQ(row(2), QStringList());
  EXPECT_EQ(row(3), QStringList({"4:6"}));
  EXPECT_EQ(w->grid.backColor(1, kPermitCol), conditions::kPermitBackColor);
}

TEST_F(UnavailWindow, ACancelledPickerChangesNothing) {
  openIn(conditions::kModeフラグ);
  at(1, kPermitCol);
  conditionstest::whenModal([](QWidget* d) { d->close(); });
  w->EditSelectedCells();
  EXPECT_EQ(row(1), QStringList({"3:1"}));
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// A block holding both 許可 and day cells has no single meaning, as one takes a permitted shift and
// the other unavailable ones. The heading cell (0, 0) is no entry cell. Both are refused with a
// message before a dialog opens.
TEST_F(UnavailWindow, TheEntryCommandRefusesNoCellAndABlockAcrossThePermittedColumn) {
  openIn(conditions::kModeフラグ);
  at(1, kPermitCol, 1, 4);
  w->EditSelectedCells();
  at(0, 0);
  w->EditSelectedCells();
  EXPECT_EQ(boxes(), QStringList({"選択範囲が「許可」フィールドと「日付」にまたがっています。",
                                  "対象セルを選択してください！"}));
  EXPECT_EQ(titles().mid(0, 1), QStringList({"範囲選択エラー"}));
}

TEST_F(UnavailWindow, CtrlClickMarksAndUnmarksAndAPlainClickClearsTheMarks) {
  openIn(conditions::kModeフラグ);
  at(1, 5);
  // The handler acts on the current selection set by at(). Ctrl toggles the mark of that cell, so
  // the second Ctrl-release on (1, 5) removes it without touching (2, 7).
  w->flx不可勤務_MouseUp(Qt::LeftButton, Qt::ControlModifier);
  at(2, 7);
  w->flx不可勤務_MouseUp(Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(conditions::IsMarked(w->grid, 1, 5));
  EXPECT_EQ(w->grid.foreColor(1, 5), 0xFFFFFF);
  at(1, 5);
  w->flx不可勤務_MouseUp(Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(conditions::IsMarked(w->grid, 1, 5));
  EXPECT_TRUE(conditions::IsMarked(w->grid, 2, 7));
  // A dragged block keeps the marks, a plain click on one cell clears them.
  at(3, 3, 4, 6);
  w->flx不可勤務_MouseUp(Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(conditions::IsMarked(w->grid, 2, 7));
  at(3, 3);
  w->flx不可勤務_MouseUp(Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(conditions::IsMarked(w->grid, 2, 7));
}

// Delete covers the selection and the marked cells together: 102's 5th is selected and 106's 4th
// is marked. The mark goes with the text, or the next command would act on that cell again.
TEST_F(UnavailWindow, DeleteEmptiesTheBlockAndTheMarkedCells) {
  openIn(conditions::kModeフラグ);
  at(3, 5);
  w->flx不可勤務_MouseUp(Qt::LeftButton, Qt::ControlModifier);
  at(2, 6);
  key(Qt::Key_Delete);
  EXPECT_EQ(row(2), QStringList());
  EXPECT_EQ(row(3), QStringList());
  EXPECT_EQ(row(1), QStringList({"3:1"}));
  EXPECT_FALSE(conditions::IsMarked(w->grid, 3, 5));
}

// Keystrokes on row 1, played in order, and the text that must result in one column.
struct TypingCase {
  const char* name;
  const char* mode;
  int col;
  std::vector<std::pair<int, int>> steps;  // (column, digit); column 0: move away
  const char* expected;                    // text of row 1 at `col`
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class UnavailTyping : public UnavailWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(UnavailTyping, DigitsAreTypedInFlagModeOnly) {
  const TypingCase& c = GetParam();
  openIn(QString::fromUtf8(c.mode));
  for (auto [col, digit] : c.steps) {
    at(1, col);
    // A negative digit moves the selection without typing. That separates visiting another cell,
    // after which 2 still joins 1 to make 12, from typing in it, after which 2 replaces the 1.
    if (digit >= 0) key(Qt::Key_0 + digit);
  }
  EXPECT_EQ(w->grid.text(1, c.col), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnavailTyping,
    ::testing::Values(
        TypingCase{"DigitsAppendInTheSameCell", "フラグ入力", 8, {{8, 1}, {9, -1}, {8, 2}}, "12"},
        TypingCase{"ADigitElsewhereStartsAgain", "フラグ入力", 8, {{8, 1}, {9, 5}, {8, 2}}, "2"},
        TypingCase{"NoDigitsInAbbreviationMode", "略称入力", 4, {{4, 1}}, "日"},
        TypingCase{"NoDigitsInThePermittedColumn", "フラグ入力", 1, {{1, 3}}, ""}),
    [](const auto& i) { return std::string(i.param.name); });

// From the last member Enter goes to the first member in the next column, and from the last column
// back to 許可, even though that column has no width in abbreviation mode.
TEST_F(UnavailWindow, EnterMovesDownAndWraps) {
  openIn(conditions::kMode略称);
  const int last = w->grid.cols() - 1;
  const std::tuple<int, int, int, int> moves[] = {
      {1, 4, 2, 4}, {5, 4, 1, 5}, {5, last, 1, kPermitCol}};
  for (auto [r, c, er, ec] : moves) {
    at(r, c);
    key(Qt::Key_Return);
    EXPECT_EQ(w->grid.row(), er);
    EXPECT_EQ(w->grid.col(), ec);
  }
}

// 4294967296 is 2 to the 32nd, one past the largest 32-bit value. It must read as no shifts rather
// than be cut down to other bits, and RefreshCellColors reports it once and empties the cell.
TEST_F(UnavailWindow, AFlagPastThe32BitRangeIsReportedEmptiedAndStoredAsNothing) {
  openIn(conditions::kModeフラグ);
  w->grid.setText(1, 4, "4294967296");
  EXPECT_EQ(conditions::CellNoMask(w->grid, 1, 4, true), 0);
  w->RefreshCellColors();
  EXPECT_EQ(titles().count("SetSelectColor"), 1);
  EXPECT_TRUE(boxes().last().endsWith("4294967296\r\n\r\n再入力して下さい！"));
  EXPECT_EQ(w->grid.text(1, 4), "");
}

// Only text naming one working shift gives a bit. 休 gives none although a day off has a shift
// number; 半 is number 3, so its bit is 4.
TEST_F(UnavailWindow, MarksOfNoSingleShiftGiveNoBit) {
  openIn(conditions::kMode略称);
  for (const char* text : {"??", "*", "混", "休", ""}) {
    w->grid.setText(1, 4, QString::fromUtf8(text));
    EXPECT_EQ(conditions::CellNoMask(w->grid, 1, 4, false), 0) << text;
  }
  w->grid.setText(1, 4, "半");
  EXPECT_EQ(conditions::CellNoMask(w->grid, 1, 4, false), 4);
}

struct FontCase {
  const char* value;
  const char* mode;
  float size;
};
void PrintTo(const FontCase& c, std::ostream* os) { testsupport::printFields(os, c.value, c.mode); }

// In flag mode the size goes by the value, with steps at 1000 and 10000. Otherwise it goes by
// bytes, two for a full-width character: 日勤 is 4 bytes and gets 8, ABCDE is 5 and gets 7, 日勤日 is 6
// and gets 6.
TEST(UnavailCellFontSize, FollowsTheNumberOrTheByteLength) {
  const FontCase cases[] = {
      {"12345", "フラグ入力", 6},
      {"10000", "フラグ入力", 6},
      {"1000", "フラグ入力", 7.5},
      {"999", "フラグ入力", 10},
      {"日勤", "", 8},
      {"AB", "", 10},
      {"ABCDE", "", 7},
      {"日勤日", "", 6},
      {"日", "略称入力", 10},
  };
  for (const FontCase& c : cases)
    EXPECT_EQ(conditions::CellFontSize(QString::fromUtf8(c.value), QString::fromUtf8(c.mode)),
              c.size)
        << testing::PrintToString(c);
}

struct AnalysisCase {
  const char* name;
  bool writes;  // the member's flags written back before closing
  int dataChanged;
};
void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.name; }

// Opens the analysis matrix from the detail combo, with and without writing the flags back.
class UnavailAnalysis : public UnavailWindow, public ::testing::WithParamInterface<AnalysisCase> {};

TEST_P(UnavailAnalysis, OpensTheMatrixOnTheGrid) {
  const AnalysisCase& c = GetParam();
  openIn(conditions::kModeフラグ);
  w->cmb不可勤務詳細->setCurrentIndex(1);
  // Filled inside the dialog callback and checked after it, so the test also fails if no matrix
  // came up.
  QString mode;
  conditionstest::whenModal([&](QWidget* d) {
    auto* matrix = dynamic_cast<views::frmDispDt*>(d);
    ASSERT_NE(matrix, nullptr);
    mode = matrix->lblTitle->text();
    if (c.writes) matrix->WriteBackFlags();
    matrix->close();
  });
  w->cmb不可勤務詳細_Click();
  EXPECT_EQ(mode, "個人別不可勤務");
  EXPECT_EQ(w->cmb不可勤務詳細->currentText(), "");
  EXPECT_EQ(shell::state().DataChanged, c.dataChanged);
  // The flags written back are the ones the matrix was given, so the grid's text stays the same
  // even where DataChanged becomes 1.
  EXPECT_EQ(row(1), QStringList({"3:1"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnavailAnalysis,
                         ::testing::Values(AnalysisCase{"WrittenBack", true, 1},
                                           AnalysisCase{"OnlyLookedAt", false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(UnavailWindow, PasteAndCutFromTheMenuAndTheKeys) {
  openIn(conditions::kModeフラグ);
  // The tab splits the text over neighbouring columns: pasted at column 10, 7 lands on the 9th and
  // 8 on the 10th.
  m_ui->clipboard = "7\t8";
  at(2, 10);
  w->mnuPaste_Click();
  EXPECT_EQ(row(2), QStringList({"5:15", "9:7", "10:8"}));
  EXPECT_EQ(shell::state().DataChanged, 1);
  at(1, 4);
  w->mnuCut_Click();
  EXPECT_EQ(m_ui->clipboard, "1");
  EXPECT_EQ(row(1), QStringList());
  m_ui->clipboard = "5";
  at(4, 2);
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(row(4), QStringList({"1:5"}));
  // The same paste leaves -1 when it comes from the keyboard and 1 from the menu.
  EXPECT_EQ(shell::state().DataChanged, -1);
  // Not in the permitted column.
  at(4, kPermitCol);
  key(Qt::Key_V, Qt::ControlModifier);
  w->mnuPaste_Click();
  EXPECT_EQ(w->grid.text(4, kPermitCol), "");
}

TEST_F(UnavailWindow, AClickInvertsTheHeadersOfItsCellWhenHighlightIsOn) {
  exec("UPDATE T_基本設定 SET Excel_Highlight=-1");
  openIn(conditions::kModeフラグ);
  // The heading colours are taken before the first click. The second click must bring exactly
  // these back, so the window has to remember the colours it inverted.
  const long row2 = w->grid.backColor(2, 0), col5 = w->grid.backColor(0, 5);
  at(2, 5);
  w->flx不可勤務_MouseDown(Qt::LeftButton, QPoint());
  EXPECT_NE(w->grid.backColor(2, 0), row2);
  EXPECT_NE(w->grid.backColor(0, 5), col5);
  at(3, 6);
  w->flx不可勤務_MouseDown(Qt::LeftButton, QPoint());
  EXPECT_EQ(w->grid.backColor(2, 0), row2);
  EXPECT_EQ(w->grid.backColor(0, 5), col5);
}

TEST_F(UnavailWindow, TheMakerGivesALoadedWindowThatCanStayUnseen) {
  QWidget* made = conditions::make不可勤務();
  auto* window = dynamic_cast<frm不可勤務*>(made);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_FALSE(window->Tag.isEmpty());
  // WA_DeleteOnClose frees the window when it is closed, and this one is never closed, so it is
  // deleted by hand.
  delete made;
}

TEST_F(UnavailWindow, CanBeGrabbedInBothModes) {
  exec("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 4, 3)");
  // Mask 12 is 4 + 8, shift numbers 3 and 4, so the abbreviation picture has a mixed cell on the
  // 4th beside 103's single shift on the 9th.
  exec("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 4, 12)");
  exec("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (103, 9, 2)");
  for (const QString& mode : {conditions::kMode略称, conditions::kModeフラグ}) {
    openIn(mode);
    w->resize(1100, 360);
    qttest::settle();
    const QImage shot = w->grab().toImage();
    EXPECT_GE(shot.width(), 1000);
    qttest::saveShot(shot, mode == conditions::kModeフラグ ? QStringLiteral("unavail_flags")
                                                           : QStringLiteral("unavail_abbr"));
  }
}

}  // namespace
