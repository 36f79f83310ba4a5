// The reserved-shifts window on the period database: loading under the
// weekday-anchored index, saving, the clash check against the unavailable
// shifts, marks and keys, the border colour, closing, and the paste of a
// table copied in a spreadsheet.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "condition_window_fixture.h"
#include "conditions/condition_windows.h"
#include "conditions/reserve_grid.h"
#include "conditions/reserve_window.h"
#include "conditions/unavail_grid.h"
#include "db/settings_store.h"
#include "model/condition_loaders.h"
#include "model/period_loader.h"
#include "support/case_printer.h"
#include "views/input_dlg.h"
#include "views/shift_flag_dialogs.h"

namespace {

using conditions::frm予約勤務;

// Period April 2024 from Monday the 1st (W = 2), 30 days; rows are the
// members 101, 102, 106, 105, 103; 104 is excluded. Shift numbers 3 半,
// 2 夜, 1 日, 4 公 (a day off) in rows 1 .. 4; RestMark "休". Stored
// reservations: 101|3|夜, 102|4|??, 106|2|公, 103|1|日, 104|5|日, 103|31|半.
class ReserveWindow : public conditionstest::ConditionWindowTest<frm予約勤務> {
 protected:
  void SetUp() override {
    ConditionWindowTest::SetUp();
    shell::state().ChangeList.clear();
    // Rows without their anchor, as an older file leaves them: plain days
    // until the first anchored save.
    exec("UPDATE T_PrimeData SET 条件開始曜日_予約=Null");
  }
  // Day cells of a row that hold text, as "day:text".
  QStringList row(int r) {
    QStringList l;
    for (int c = 1; c < w->grid.cols(); ++c)
      if (!w->grid.text(r, c).isEmpty()) l << QString::number(c) + u':' + w->grid.text(r, c);
    return l;
  }
  QStringList stored() { return rows("SELECT Id, 日付, 勤務 FROM T_Work_予約 ORDER BY Id, 日付"); }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { w->flx予約勤務_KeyDown(k, m); }
  void click(int r, int c, Qt::KeyboardModifiers m = Qt::NoModifier) {
    at(r, c);
    w->flx予約勤務_MouseUp(Qt::LeftButton, m);
  }
  bool framedIn(int r, int c, int colorNo) {
    for (const grid::PictureBox& b : w->grid.picture(r, c))
      if (!b.filled && b.color == common::ColorNoToRGB(colorNo)) return true;
    return false;
  }
};

TEST_F(ReserveWindow, OpensOnPlainDaysWhileTheAnchorIsEmpty) {
  exec("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (105, 7, 9)");
  exec("UPDATE T_基本設定 SET 予約罫線色=5");
  open();
  EXPECT_EQ(w->windowTitle(), "予約勤務設定　2024年04月");
  EXPECT_EQ(w->grid.rows(), 6);
  EXPECT_EQ(w->grid.cols(), 31);
  EXPECT_EQ(w->grid.text(0, 0), "");
  EXPECT_EQ(w->grid.text(0, 1), "01月");
  EXPECT_EQ(w->grid.text(1, 0), "101 　青木");
  EXPECT_EQ(row(1), QStringList({"3:夜"}));
  EXPECT_EQ(row(2), QStringList({"4:??"}));
  // 106's row follows the excluded member's.
  EXPECT_EQ(row(3), QStringList({"2:公"}));
  EXPECT_EQ(row(4), QStringList({"7:Err"}));
  EXPECT_EQ(row(5), QStringList({"1:日"}));
  // The excluded 104's row is a member's: no warning.
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(w->grid.backColor(2, 4), common::ColorNoToRGB(15));
  EXPECT_EQ(w->grid.backColor(4, 7), common::ColorNoToRGB(12));
  EXPECT_EQ(w->cmb予約罫線色->currentText(), "5");
  EXPECT_EQ(w->lblColorPaletteNo->text(), "5");
  EXPECT_TRUE(framedIn(1, 3, 5));
  EXPECT_EQ(w->grid.align(1, 3), grid::CenterTop);
  EXPECT_TRUE(w->grid.picture(1, 4).empty());
  EXPECT_EQ(w->lbl重複->text(), "");
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(shell::state().ViewChanged, 0);
  EXPECT_TRUE(w->Tag.startsWith("\t01月\t02火\t"));
  EXPECT_TRUE(shell::state().ChangeList.isEmpty());
}

// With the anchor set the window shows each row where the creation load
// puts it; without one the rows are plain days (the first anchored save
// sets the anchor).
TEST_F(ReserveWindow, AnAnchoredTableShowsWhereTheCreationLoadPutsIt) {
  exec("UPDATE T_PrimeData SET 条件開始曜日_予約=2");
  open();
  model::MemberDayArray loaded;
  model::ReadReservations(loaded);
  int shown = 0;
  for (int r = 1; r < w->grid.rows(); ++r)
    for (int d = 1; d < w->grid.cols(); ++d) {
      const QString& text = w->grid.text(r, d);
      EXPECT_EQ(loaded.get(r, d) != 0, !text.isEmpty()) << r << ' ' << d;
      shown += !text.isEmpty();
    }
  EXPECT_EQ(shown, 4);  // 103's index 1 lies before the period, its 31 on day 30
  EXPECT_EQ(row(1), QStringList({"2:夜"}));
  EXPECT_EQ(row(5), QStringList({"30:半"}));
}

// Rows stored with fixed weekdays but no anchor (an older file, an import)
// in a period from a Monday: the window and the creation load read them on
// the same, plain day.
TEST_F(ReserveWindow, WithoutAnAnchorTheCreationLoadPutsEachRowWhereTheWindowShowsIt) {
  exec("DELETE FROM T_Work_予約 WHERE Id = 104");
  open();
  ASSERT_GT(load(), 0);
  const model::PeriodState& p = model::period();
  QStringList shown, created;
  for (int r = 1; r < w->grid.rows(); ++r)
    for (int d = 1; d < w->grid.cols(); ++d) {
      if (!w->grid.text(r, d).isEmpty())
        shown << QStringLiteral("%1:%2:%3").arg(r).arg(w->grid.text(0, d), w->grid.text(r, d));
      if (p.ReserveTable.get(r, d) != 0)
        created << QStringLiteral("%1:%2:%3")
                       .arg(r)
                       .arg(w->grid.text(0, d), common::GetShiftAbbr(p.ReserveTable.get(r, d)));
    }
  EXPECT_EQ(shown, (QStringList{"1:03水:夜", "2:04木:??", "3:02火:公", "5:01月:日"}));
  EXPECT_EQ(created, shown);
  EXPECT_EQ(p.Time_Table[1][3], 2);
}

TEST_F(ReserveWindow, ASaveReplacesOnlyThePeriodsIndexesOfListedMembers) {
  open();
  w->grid.setText(1, 5, "*");
  w->grid.setText(4, 6, "公");
  w->grid.setText(2, 7, "休");
  w->grid.setText(3, 8, "Err");
  w->cmb予約罫線色->setEditText("7");
  w->cmd閉じる_Click(0);
  // Indexes 2 .. 31 of the listed members rewritten at day + 1; 103's index
  // 1 and the excluded 104's row stay.
  EXPECT_EQ(stored(), QStringList({"101|4|2", "101|6|999", "102|5|200", "103|1|1", "103|2|1",
                                   "104|5|1", "105|7|4", "106|3|4"}));
  EXPECT_EQ(setting("SELECT 条件開始曜日_予約 FROM T_PrimeData"), "2");
  EXPECT_EQ(setting("SELECT 予約罫線色 FROM T_基本設定"), "7");
  EXPECT_EQ(history(), QStringList({"T_Work_予約"}));
  EXPECT_EQ(boxes().last(), "保存完了");
  EXPECT_EQ(shell::state().DataChanged, 1);
  EXPECT_TRUE(shell::state().ChangeList.contains("予約設定"));
  EXPECT_TRUE(shell::state().ChangeList.contains("予約罫線"));
  // Rebuilt from the rows just written, anchored.
  EXPECT_EQ(model::period().ReserveTable.get(1, 3), 2);
  EXPECT_EQ(model::period().ReserveTable.get(1, 5), 999);
  EXPECT_EQ(model::period().ReserveTable.get(4, 6), 4);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(ReserveWindow, AnUnchangedSaveAddsNoChangeName) {
  exec("UPDATE T_PrimeData SET 条件開始曜日_予約=2");
  open();
  const QStringList before = stored();
  w->cmd閉じる_Click(0);
  EXPECT_EQ(stored(), before);
  EXPECT_TRUE(shell::state().ChangeList.isEmpty());
}

TEST_F(ReserveWindow, WithoutAnchoringEveryListedMembersRowIsRewrittenOnItsPlainDay) {
  exec("UPDATE T_PrimeData SET 不可予約_曜日固定=0");
  open();
  w->cmd閉じる_Click(0);
  // 103's day 31 lies past the period: not read, so not written again.
  EXPECT_EQ(stored(), QStringList({"101|3|2", "102|4|200", "103|1|1", "104|5|1", "106|2|4"}));
  EXPECT_EQ(setting("SELECT 条件開始曜日_予約 FROM T_PrimeData"), "<null>");
}

// The border colour is a number field as any other: typed in full-width
// digits it is the number shown; a text that is no number, or a number no
// colour can be, is refused naming it, and nothing is stored.
TEST_F(ReserveWindow, TheBorderColourIsStoredAsItsNumberOrRefusedNamingIt) {
  exec("UPDATE T_基本設定 SET 予約罫線色=5");
  const QStringList before = stored();
  open();
  m_ui->shown.clear();
  for (const char* typed : {"9999999999", "abc"}) {
    w->cmb予約罫線色->setEditText(QString::fromUtf8(typed));
    QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  }
  EXPECT_EQ(boxes(), (QStringList{"「予約罫線色」の 9999999999 は保存できません。\r\n"
                                  "-2147483648～2147483647 の整数を入力して下さい。",
                                  "「予約罫線色」の abc は保存できません。\r\n"
                                  "-2147483648～2147483647 の整数を入力して下さい。"}));
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(setting("SELECT 予約罫線色 FROM T_基本設定"), "5");
  EXPECT_TRUE(w->isVisible());
  w->cmb予約罫線色->setEditText(QStringLiteral("７"));
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  EXPECT_EQ(boxes().last(), "保存完了");
  EXPECT_EQ(setting("SELECT 予約罫線色 FROM T_基本設定"), "7");
}

TEST_F(ReserveWindow, AFailedSaveIsRolledBackAndKeepsTheWindowOpen) {
  ASSERT_TRUE(db::Cn().runNative(
      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_Work_予約 WHEN NEW.Id = 106 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  const QStringList before = stored();
  open();
  model::period().ReserveTable.redim(0, 0);
  w->cmb予約罫線色->setEditText("7");
  w->cmd閉じる_Click(0);
  EXPECT_EQ(stored(), before);
  EXPECT_FALSE(boxes().contains("保存完了"));
  EXPECT_EQ(boxes().size(), 1);  // the error
  EXPECT_EQ(setting("SELECT 条件開始曜日_予約 FROM T_PrimeData"), "<null>");
  EXPECT_NE(setting("SELECT 予約罫線色 FROM T_基本設定"), "7");
  EXPECT_TRUE(history().isEmpty());
  EXPECT_EQ(model::period().ReserveTable.ubound1(), 0);
  EXPECT_TRUE(w->isVisible());
}

struct ClashCase {
  const char* name;
  bool rowKeyed;  // フラグNo基準 0: the unavailable masks keyed by display row
  int answer;     // to "データ重複"
  bool saved;
};
void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class ReserveClash : public ReserveWindow, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(ReserveClash, MarksClashesAndAsksBeforeSaving) {
  const ClashCase& c = GetParam();
  exec("DELETE FROM T_Work_不可");
  exec("DELETE FROM T_Work_予約");
  if (c.rowKeyed) exec("UPDATE T_設定値 SET フラグNo基準=0");
  // Mask bits of 夜 (2), 日 (1), 半 (3) and 公 (4): by number 2, 1, 4, 8;
  // by row 2, 4, 1, 8.
  const int night = 2, day = c.rowKeyed ? 4 : 1, half = c.rowKeyed ? 1 : 4;
  const QString statements[] = {
      // Three clashes.
      QStringLiteral("INSERT INTO T_Work_予約 VALUES (101, 3, 2)"),
      QStringLiteral("INSERT INTO T_Work_不可 VALUES (101, 3, %1)").arg(night),
      QStringLiteral("INSERT INTO T_Work_予約 VALUES (102, 5, 1)"),
      QStringLiteral("INSERT INTO T_Work_不可 VALUES (102, 5, %1)").arg(day),
      QStringLiteral("INSERT INTO T_Work_予約 VALUES (106, 4, 3)"),
      QStringLiteral("INSERT INTO T_Work_不可 VALUES (106, 4, %1)").arg(half | night),
      // None: a day-off type, "??", "*", another shift.
      QStringLiteral("INSERT INTO T_Work_予約 VALUES (101, 10, 4)"),
      QStringLiteral("INSERT INTO T_Work_不可 VALUES (101, 10, 8)"),
      QStringLiteral("INSERT INTO T_Work_予約 VALUES (102, 4, 200)"),
      QStringLiteral("INSERT INTO T_Work_不可 VALUES (102, 4, 15)"),
      QStringLiteral("INSERT INTO T_Work_予約 VALUES (105, 7, 999)"),
      QStringLiteral("INSERT INTO T_Work_不可 VALUES (105, 7, 15)"),
      QStringLiteral("INSERT INTO T_Work_予約 VALUES (103, 9, 2)"),
      QStringLiteral("INSERT INTO T_Work_不可 VALUES (103, 9, %1)").arg(day | half),
  };
  for (const QString& sql : statements) exec(sql);
  open();
  EXPECT_EQ(w->lbl重複->text(), "不可勤務と 3 個の重複有り！");
  for (const auto& [r, d] : {std::pair{1, 3}, {2, 5}, {3, 4}})
    EXPECT_EQ(w->grid.backColor(r, d), common::ColorNoToRGB(12)) << r << ' ' << d;
  // "*" shows in colour 12 of its own; the count tells it does not clash.
  for (const auto& [r, d] : {std::pair{1, 10}, {2, 4}, {5, 9}})
    EXPECT_NE(w->grid.backColor(r, d), common::ColorNoToRGB(12)) << r << ' ' << d;
  // The clash follows the cell: emptied, it is gone.
  at(1, 3);
  key(Qt::Key_Delete);
  EXPECT_EQ(w->lbl重複->text(), "不可勤務と 2 個の重複有り！");
  m_ui->msgBoxAnswers = {c.answer};
  w->cmd閉じる_Click(0);
  EXPECT_EQ(titles().count("データ重複"), 1);
  EXPECT_EQ(history().size(), c.saved ? 1 : 0);
  EXPECT_EQ(w->isVisible(), !c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReserveClash,
    ::testing::Values(ClashCase{"NumberKeyedCancelled", false, ui::vbCancel, false},
                      ClashCase{"NumberKeyedSavedAnyway", false, ui::vbOK, true},
                      ClashCase{"RowKeyedCancelled", true, ui::vbCancel, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ReserveWindow, CtrlClickMarksAndUnmarksAPlainClickClearsAndDeleteEmpties) {
  open();
  click(1, 5, Qt::ControlModifier);
  click(2, 7, Qt::ControlModifier);
  click(3, 2, Qt::ControlModifier);
  EXPECT_TRUE(conditions::IsMarked(w->grid, 1, 5));
  EXPECT_EQ(w->grid.foreColor(1, 5), 0xFFFFFF);
  click(1, 5, Qt::ControlModifier);
  EXPECT_FALSE(conditions::IsMarked(w->grid, 1, 5));
  // A dragged block keeps the marks.
  at(4, 3, 5, 6);
  w->flx予約勤務_MouseUp(Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(conditions::IsMarked(w->grid, 2, 7));
  // Delete empties the current cell and the marked ones.
  at(1, 3);
  key(Qt::Key_Delete);
  EXPECT_EQ(row(1), QStringList());
  EXPECT_EQ(row(3), QStringList());
  EXPECT_EQ(row(5), QStringList({"1:日"}));
  EXPECT_FALSE(conditions::IsMarked(w->grid, 2, 7));
  EXPECT_EQ(shell::state().DataChanged, -1);
  EXPECT_EQ(shell::state().ViewChanged, 3);
  // A plain click on one cell clears the marks.
  click(2, 9, Qt::ControlModifier);
  click(4, 4);
  EXPECT_FALSE(conditions::IsMarked(w->grid, 2, 9));
}

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  int col;                // of the current cell, row 1
  const char* clipboard;  // after the key
  const char* row1;       // the row's cells after the key
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ReserveKeys : public ReserveWindow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ReserveKeys, CopyPasteAndCutNeedCtrlAlone) {
  const KeyCase& c = GetParam();
  open();
  w->grid.setText(1, 1, "日");
  m_ui->clipboard = "公\t半";
  at(1, c.col);
  key(c.key, c.modifiers);
  EXPECT_EQ(m_ui->clipboard, c.clipboard);
  EXPECT_EQ(row(1).join(u' '), c.row1);
  EXPECT_TRUE(w->grid.redraw());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReserveKeys,
    ::testing::Values(
        KeyCase{"CtrlCInTheFirstDayColumn", Qt::Key_C, Qt::ControlModifier, 1, "日", "1:日 3:夜"},
        KeyCase{"CtrlShiftC", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 1, "公\t半",
                "1:日 3:夜"},
        KeyCase{"CWithoutCtrl", Qt::Key_C, Qt::NoModifier, 1, "公\t半", "1:日 3:夜"},
        KeyCase{"CtrlV", Qt::Key_V, Qt::ControlModifier, 2, "公\t半", "1:日 2:公 3:半"},
        KeyCase{"CtrlX", Qt::Key_X, Qt::ControlModifier, 3, "夜", "1:日"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ReserveWindow, EnterMovesDownAndWraps) {
  open();
  at(5, 30);
  key(Qt::Key_Return);
  EXPECT_EQ(std::pair(w->grid.row(), w->grid.col()), std::pair(1, 1));
  at(5, 4);
  key(Qt::Key_Enter);
  EXPECT_EQ(std::pair(w->grid.row(), w->grid.col()), std::pair(1, 5));
}

TEST_F(ReserveWindow, TheInputDialogWritesTheCellAndTheMarkedCells) {
  exec("INSERT INTO T_Work_不可 VALUES (105, 6, 1)");
  exec("UPDATE T_基本設定 SET 予約罫線色=5");
  open();
  click(4, 6, Qt::ControlModifier);
  at(2, 9);
  conditionstest::whenModal([](QWidget* d) {
    auto* dialog = dynamic_cast<conditions::frm入力_略称*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->cmb勤務名リスト->setCurrentIndex(dialog->cmb勤務名リスト->findText("日"));
    dialog->Cmd[0]->click();
  });
  w->EditReservedCell();
  EXPECT_EQ(row(2), QStringList({"4:??", "9:日"}));
  EXPECT_EQ(row(4), QStringList({"6:日"}));
  EXPECT_EQ(shell::state().DataChanged, -1);
  EXPECT_EQ(shell::state().ViewChanged, 3);
  EXPECT_TRUE(framedIn(2, 9, 5));
  EXPECT_EQ(w->lbl重複->text(), "不可勤務と 1 個の重複有り！");
}

// By the キャンセル button or the title bar's close box.
class ReserveLeaving : public ReserveWindow,
                       public ::testing::WithParamInterface<conditionstest::Leaving> {
 protected:
  void leave() { conditionstest::leave(w.get(), w->cmd閉じる[1], GetParam()); }
};

TEST_P(ReserveLeaving, AsksAfterOnlyTheBorderColourChanged) {
  open();
  w->cmb予約罫線色->setEditText("9");
  EXPECT_EQ(shell::state().ViewChanged, 3);
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_TRUE(framedIn(1, 3, 9));
  EXPECT_EQ(shell::state().ChangeList, QStringList({"予約罫線"}));
  leave();  // the default answer is Cancel
  EXPECT_EQ(titles().count("確認"), 1);
  EXPECT_TRUE(w->isVisible());
  m_ui->msgBoxAnswers = {ui::vbOK};
  leave();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(shell::state().ViewChanged, 0);
  EXPECT_NE(setting("SELECT 予約罫線色 FROM T_基本設定"), "9");
}

INSTANTIATE_TEST_SUITE_P(Ways, ReserveLeaving,
                         ::testing::Values(conditionstest::Leaving::Button,
                                           conditionstest::Leaving::CloseBox),
                         [](const auto& info) { return conditionstest::leavingName(info.param); });

TEST_F(ReserveWindow, ZeroTakesTheBordersAway) {
  exec("UPDATE T_基本設定 SET 予約罫線色=5");
  open();
  w->cmb予約罫線色->setEditText("0");
  for (int r = 1; r < w->grid.rows(); ++r)
    for (int c = 1; c < w->grid.cols(); ++c) ASSERT_TRUE(w->grid.picture(r, c).empty());
}

// A table copied in a spreadsheet: every line checked before the grid
// changes; the database is never written.
struct PasteCase {
  const char* name;
  const char* clipboard;
  const char* errors;             // the error list, "" when the paste goes ahead
  std::vector<const char*> rows;  // rows 1 .. 5 after the command, cells joined by " "
};
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class ReservePaste : public ReserveWindow, public ::testing::WithParamInterface<PasteCase> {};

const std::vector<const char*> kLoaded = {"3:夜", "4:??", "2:公", "", "1:日"};

QString thirtyOneDays(const QString& last) {
  QString line = QStringLiteral("102");
  for (int d = 1; d <= 30; ++d) line += QStringLiteral("\t日");
  return line + u'\t' + last;
}

TEST_P(ReservePaste, ChecksEveryLineThenReplacesTheGrid) {
  const PasteCase& c = GetParam();
  exec("UPDATE T_基本設定 SET 予約罫線色=5");
  open();
  const QStringList before = stored();
  QString text = QString::fromUtf8(c.clipboard);
  text.replace(QStringLiteral("<31 good>"), thirtyOneDays(QStringLiteral("公")));
  text.replace(QStringLiteral("<31 bad>"), thirtyOneDays(QStringLiteral("X")));
  m_ui->clipboard = text;
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->mnuPasteFromExcel_Click();
  QStringList shown;
  for (int r = 1; r <= 5; ++r) shown << row(r).join(u' ');
  QStringList expected;
  for (const char* r : c.rows) expected << QString::fromUtf8(r);
  EXPECT_EQ(shown, expected);
  const QStringList windows = m_ui->texts(QStringLiteral("messageWindow"));
  if (*c.errors) {
    ASSERT_EQ(windows.size(), 1);
    const common::MsgBoxParam p = common::splitMsgBoxParam(windows[0]);
    const QString dashes(37, u'-'), crlf = QStringLiteral("\r\n");
    EXPECT_EQ(p.text, dashes + crlf + "以下のデータが不正です！" + crlf + dashes + crlf +
                          QString::fromUtf8(c.errors) + crlf + crlf + dashes + crlf +
                          "クリップボード内容" + crlf + dashes + crlf + text);
    EXPECT_EQ(p.title, "データエラー");
    EXPECT_EQ(p.textMode, 1);
    EXPECT_EQ(titles().count("予約入力"), 0);
  } else {
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(titles().count("予約入力"), 1);
  }
  EXPECT_EQ(stored(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReservePaste,
    ::testing::Values(
        PasteCase{"MembersWithoutALineAreEmptied",
                  "101\t日\t\t休\r\n103\t\t*\t??\r\n",
                  "",
                  {"1:日 3:休", "", "", "", "2:* 3:??"}},
        PasteCase{"LeadingZerosNameTheSameMember", "00101\t夜\r\n", "", {"1:夜", "", "", "", ""}},
        PasteCase{"TheFirstOfTwoLinesWins", "106\t日\r\n106\t夜\r\n", "", {"", "", "1:日", "", ""}},
        PasteCase{
            "ABlankLineEndsTheData", "101\t日\r\n\r\n102\tX\r\n", "", {"1:日", "", "", "", ""}},
        PasteCase{"Day31IsCheckedButNotPasted",
                  "<31 good>",
                  "",
                  {"",
                   "1:日 2:日 3:日 4:日 5:日 6:日 7:日 8:日 9:日 10:日 11:日 12:日 13:日 14:日 "
                   "15:日 16:日 17:日 18:日 19:日 20:日 21:日 22:日 23:日 24:日 25:日 26:日 "
                   "27:日 28:日 29:日 30:日",
                   "", "", ""}},
        PasteCase{"ABadDay31StopsThePaste", "<31 bad>", "102\t\tX\r\n", kLoaded},
        PasteCase{"AHeaderLine", "ID\t1日\r\n101\t日\r\n", "ID\t１列目はID(数値)が必須です！\r\n",
                  kLoaded},
        PasteCase{"BadTextsAndUnknownIds",
                  "102\t日\tX\t夜\tYY\r\n104\t日\r\n99999999999999999999\t日\r\n",
                  "102\t\tX\tYY\r\n104\tIDが存在しません！\r\n"
                  "99999999999999999999\tIDが存在しません！\r\n",
                  kLoaded}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ReserveWindow, APasteRedrawsTheBordersAndChecksClashes) {
  exec("UPDATE T_基本設定 SET 予約罫線色=5");
  open();
  m_ui->clipboard = "101\t\t\t日\r\n";
  w->mnuPasteFromExcel_Click();
  EXPECT_EQ(titles().count("予約入力"), 1);
  EXPECT_TRUE(framedIn(1, 3, 5));
  EXPECT_EQ(w->lbl重複->text(), "不可勤務と 1 個の重複有り！");
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(ReserveWindow, AnEmptyClipboardOrACancelledPasteChangesNothing) {
  open();
  m_ui->clipboard.clear();
  w->mnuPasteFromExcel_Click();
  EXPECT_EQ(boxes().last(), "クリップボードにテキストデータがありません。");
  m_ui->clipboard = "101\t日\r\n";
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w->mnuPasteFromExcel_Click();
  EXPECT_EQ(boxes().last(), "クリップボードから予約データを転記します。\r\n\r\nよろしいですか？");
  EXPECT_EQ(row(1), QStringList({"3:夜"}));
  EXPECT_EQ(shell::state().DataChanged, 0);
}

TEST_F(ReserveWindow, TheMakerGivesALoadedWindowThatCanStayUnseen) {
  QWidget* made = conditions::make予約勤務();
  auto* window = dynamic_cast<frm予約勤務*>(made);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_TRUE(window->Tag.startsWith("\t01月"));
  delete made;
}

TEST_F(ReserveWindow, CanBeGrabbed) {
  exec("UPDATE T_基本設定 SET 予約罫線色=5");
  exec("INSERT INTO T_Work_予約 VALUES (101, 5, 1)");
  exec("INSERT INTO T_Work_不可 VALUES (101, 5, 1)");
  exec("INSERT INTO T_Work_予約 VALUES (105, 8, 999)");
  open();
  click(5, 6, Qt::ControlModifier);
  w->resize(1100, 360);
  qttest::settle();
  const QImage shot = w->grab().toImage();
  EXPECT_GE(shot.width(), 1000);
  qttest::saveShot(shot, "reserve");
}

}  // namespace
