// The shift-type window on the period database (shift numbers out of display
// order): opening, the tabs, entry through the small dialogs, keys, row
// moves, the checks, the save paths with their answers, and pictures of
// both pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <utility>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "condition_window_fixture.h"
#include "conditions/group_pickers.h"
#include "conditions/input_dialogs.h"
#include "conditions/sequence_grids.h"
#include "conditions/shift_type_grid.h"
#include "conditions/shift_type_window.h"
#include "db/form_size.h"
#include "db/settings_store.h"
#include "qtui/grid_view.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"

namespace {

using conditions::frm勤務種別;
using db::keys::T_基本設定::勤務種別タブNo;
namespace stcol = conditions::stcol;

using conditionstest::whenModal;

// Common ground for the cases below. The base class supplies the window as w, the scripted user
// interface as m_ui, and the database helpers exec() and rows(). Nothing is shown until a case
// calls open(), so whatever the window must find stored has to be written before that call.
class ShiftTypeWindow : public conditionstest::ConditionWindowTest<frm勤務種別> {
 protected:
  // The pointer over a cell of the shift-type table, and that cell current.
  void pointAt(int row, int col) {
    // gridSyu holds the contents and the current cell, while this view draws them and knows where
    // a cell lies on the screen. The helper needs both.
    qtui::GridView* v = w->flx勤務種別表;
    w->gridSyu.setRow(row);
    w->gridSyu.setCol(col);
    // The cell was changed through the grid, so the view is brought up to date before it is asked
    // for the rectangle.
    v->refresh();
    const QRect r = v->cellRect(row, col);
    // A failed assertion here leaves this helper alone. The calling case runs on, so the row and
    // column are put into the message to explain the failures that follow.
    ASSERT_FALSE(r.isEmpty()) << row << "," << col;
    // The handlers are called without a position, so the pointer must be set first, in screen
    // coordinates.
    m_ui->mouse = v->viewport()->mapToGlobal(r.center());
    w->flx勤務種別表_MouseDown(Qt::LeftButton);
  }
  // A double click on a cell of the shift-type table, as the user gives it.
  void doubleClick(int row, int col) {
    // The first press of the double click is played by pointAt, which makes the cell current
    // before the second press arrives.
    pointAt(row, col);
    qtui::GridView* v = w->flx勤務種別表;
    // The rectangle is read again because the mouse-down handler can release the frozen columns,
    // and that may move the cell.
    const QPoint at = v->cellRect(row, col).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, v->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns once the event has been handled. If the double click opens a modal dialog,
    // this line blocks until it closes, so whenModal has to be armed beforehand.
    QApplication::sendEvent(v->viewport(), &click);
  }
  // The message boxes shown so far, oldest first, with title and text together. Other kinds of
  // recorded dialogs are left out.
  std::vector<ui::ScriptedUi::Shown> boxes() {
    std::vector<ui::ScriptedUi::Shown> l;
    for (const auto& s : m_ui->shown)
      if (s.kind == "msgBox") l.push_back(s);
    return l;
  }
  QStringList msgTitles() { return m_ui->titles(QStringLiteral("msgBox")); }
  // Ordered by number and not by display row: index 2 is shift No 3, although the table shows that
  // shift in row 1. The fields of a record are joined with a bar.
  QStringList shiftRows() {
    return rows("SELECT [No], 勤務名, 略称, 並び順 FROM T_勤務種別表 ORDER BY [No]");
  }
};

// stored is the tab number in the settings before opening, shown the tab expected in front. Tabs
// count from 1.
struct TabCase {
  const char* name;
  int stored;
  int shown;
};
// Googletest finds this overload by its name and prints the case by it. Without it a failure would
// list the raw bytes of the struct.
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class StoredTab : public ShiftTypeWindow, public ::testing::WithParamInterface<TabCase> {};

TEST_P(StoredTab, OpensOnTheStoredTab) {
  // Stored before open(), since the tab is chosen while the window opens.
  db::SetDt(勤務種別タブNo, GetParam().stored);
  open();
  EXPECT_EQ(w->selectedTab(), GetParam().shown);
  // The frames count from 0 and the tabs from 1. With tab 2 shown, frame 2 - 1 = 1 must be visible
  // and frame 2 - 2 = 0 hidden; with tab 1 shown it is the other way round.
  EXPECT_TRUE(w->fraTabStrip[GetParam().shown - 1]->isVisible());
  EXPECT_FALSE(w->fraTabStrip[2 - GetParam().shown]->isVisible());
}

// Numbers outside 1..2 go to the nearer end: 0 and -3 open tab 1, and 5 opens tab 2.
INSTANTIATE_TEST_SUITE_P(Cases, StoredTab,
                         ::testing::Values(TabCase{"Zero", 0, 1}, TabCase{"Negative", -3, 1},
                                           TabCase{"Two", 2, 2}, TabCase{"AboveTwo", 5, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// Both tab captions stand clear of the 閉じる and 保存 buttons above the pages.
TEST_F(ShiftTypeWindow, TheButtonsLeaveBothTabCaptionsInSight) {
  open();
  // The button frame is mapped into the window's coordinates, because a rectangle relative to its
  // own parent could not be compared with the tabs.
  const QRect buttons(w->frButton->mapTo(w.get(), QPoint(0, 0)), w->frButton->size());
  for (int tab = 0; tab < w->TabStrip1->count(); ++tab) {
    // tabRect counts from the corner of the tab strip, so the strip's position is added to bring
    // the caption into the same coordinates as the buttons.
    const QRect caption = w->TabStrip1->tabRect(tab).translated(w->TabStrip1->pos());
    EXPECT_FALSE(caption.intersects(buttons)) << "tab " << tab + 1;
  }
}

// Framed (the offscreen platform frames a window once it exists, as a
// window manager does once it is shown), the window opens as large as it
// was closed, however often.
TEST_F(ShiftTypeWindow, KeepsItsSizeUnderAFrameHoweverOftenItOpens) {
  // The stored size is in units of which fifteen make a pixel: 9000 / 15 = 600 wide and 6750 / 15
  // = 450 high, as checked after opening.
  ASSERT_TRUE(db::SaveFormSize(6, 9000, 6750));
  // Several rounds are needed because an error of one frame's height would be stored at closing
  // and added again at the next opening.
  for (int opening = 1; opening <= 4; ++opening) {
    SCOPED_TRACE(opening);
    open();
    // Proves that there is a frame. Without one the frame and the window would be equally high,
    // and the size check could not tell which of the two was stored.
    EXPECT_GT(w->frameGeometry().height(), w->height());
    EXPECT_EQ(w->size(), QSize(600, 450));
    QTest::mouseClick(w->cmd閉じる, Qt::LeftButton);
    qttest::waitUntil([this] { return !w->isVisible(); }, "the window to close");
    long width = 0, height = 0;
    db::LoadFormSize(6, &width, &height);
    // Compared as a pair, so that one failure message shows both numbers. They must be exactly
    // those stored at the start.
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(9000L, 6750L));
  }
}

TEST_F(ShiftTypeWindow, OpenAndCloseAtOnceAsksNothing) {
  // A leftover value that opening and closing do not produce themselves. The 0 expected at the end
  // therefore shows that it was reset.
  shell::state().DataChanged = 7;
  open();
  EXPECT_EQ(w->windowTitle(), "勤務種別表");
  EXPECT_EQ(w->gridSyu.text(1, stcol::勤務名), "半日");
  // Four shift types and the heading row.
  EXPECT_EQ(w->gridFuka.rows(), 5);
  EXPECT_EQ(w->gridKinsi.text(1, 1), "夜");
  // Changing the tab is no edit. It must raise no question at closing, yet the tab number is
  // stored, as the last line checks.
  w->selectTab(2);
  w->cmd閉じる_Click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(msgTitles().isEmpty());
  EXPECT_TRUE(shell::state().ChangeList.isEmpty());
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(shell::state().ViewChanged, 0);
  EXPECT_EQ(db::GetDt(勤務種別タブNo).toLong(), 2);
}

TEST_F(ShiftTypeWindow, SaveStoresAllAndClosingAsksNoMore) {
  open();
  w->gridSyu.setText(1, stcol::勤務名, "半日勤");
  // Text set straight into the grid passes by the entry handlers, so the page has to be marked as
  // changed by hand. The sequence page below needs the same.
  w->markPage(conditions::kPageShiftTypes);
  w->gridHissu.setText(3, 1, "日");
  w->gridHissu.setText(3, 2, "夜");
  w->chkSkipHoliday->setChecked(true);
  w->markPage(conditions::kPageSequences);
  w->cmd保存_Click();
  // One box in all, under the program's own title, reports the finished save.
  EXPECT_EQ(msgTitles(), QStringList({shell::state().AppTitle}));
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList({"保存完了"}));
  EXPECT_EQ(w->pageMark(0), "");
  EXPECT_EQ(w->pageMark(1), "");
  EXPECT_EQ(shell::state().DataChanged, 1);
  // The row that shows as first in the table is shift No 3, hence the third record by number with
  // 並び順 still 1.
  EXPECT_EQ(shiftRows()[2], "3|半日勤|半|1");
  // A pattern is stored under its grid row and holds shift numbers in place of abbreviations: 日
  // and 夜 in row 3 become 3|1|2. The pattern already in row 1 stays as it was.
  EXPECT_EQ(rows("SELECT [No], d1, d2 FROM T_HissuPattern ORDER BY [No]"),
            QStringList({"1|2|8", "3|1|2"}));
  EXPECT_TRUE(db::GetDt(db::keys::T_基本設定::連続必須休日スキップ).toBool());
  // The matrix was set up again from the stored tables.
  EXPECT_EQ(w->gridFuka.text(1, 0), "03 半  半日勤");
  w->cmd閉じる_Click();
  // Still the one box from the save: both page marks were cleared, so closing has nothing to ask.
  EXPECT_EQ(msgTitles().size(), 1);
  // The list names both pages, in the order in which they were marked.
  EXPECT_EQ(shell::state().ChangeList, QStringList({"勤務種別", "勤務条件"}));
  EXPECT_EQ(shell::state().DataChanged, 1);
}

// What one answer to the save question must lead to: whether the window goes away, whether the
// table is written, and what the shared change flag and change list hold afterwards.
struct AnswerCase {
  const char* name;
  int answer;
  bool closed;
  bool stored;
  long dataChanged;
  QStringList changes;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// Asked by the 閉じる button or the title bar's close box.
class CloseQuestion
    : public ShiftTypeWindow,
      public ::testing::WithParamInterface<std::tuple<AnswerCase, conditionstest::Leaving>> {};

TEST_P(CloseQuestion, AnswersDecideStoreAndClose) {
  const AnswerCase& c = std::get<0>(GetParam());
  open();
  // Taken before the edit, so that the comparison below tells whether anything reached the table.
  const QStringList before = shiftRows();
  w->gridSyu.setText(2, stcol::勤務名, "深夜");
  w->markPage(conditions::kPageShiftTypes);
  // Both flags are set as if changes were pending. The answers can then be told apart: Yes turns
  // DataChanged into 1, No into 0, and Cancel leaves the -1.
  shell::state().ViewChanged = 1;
  shell::state().DataChanged = -1;
  // Queued before leaving, because the question is asked and answered inside the call that closes
  // the window.
  m_ui->msgBoxAnswers.push_back(c.answer);
  conditionstest::leave(w.get(), w->cmd閉じる, std::get<1>(GetParam()));
  // Stops the case before boxes()[0] is read from an empty vector.
  ASSERT_GE(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].title, "保存確認");
  EXPECT_EQ(boxes()[0].text, "データが変更されています。\r\n変更を保存しますか？");
  EXPECT_EQ(w->isVisible(), !c.closed);
  EXPECT_EQ(shiftRows() != before, c.stored);
  EXPECT_EQ(shell::state().DataChanged, c.dataChanged);
  EXPECT_EQ(shell::state().ChangeList, c.changes);
  if (!c.closed) {
    // After Cancel the edit is still pending, so the next attempt to close has to ask again.
    EXPECT_EQ(w->pageMark(0), "Dirty");
  }
}

// Three answers times two ways of leaving give six cases. The change list keeps its entry after
// Cancel and loses it after No.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseQuestion,
    ::testing::Combine(
        ::testing::Values(AnswerCase{"Yes", ui::vbYes, true, true, 1, {"勤務種別"}},
                          AnswerCase{"No", ui::vbNo, true, false, 0, {}},
                          AnswerCase{"Cancel", ui::vbCancel, false, false, -1, {"勤務種別"}}),
        ::testing::Values(conditionstest::Leaving::Button, conditionstest::Leaving::CloseBox)),
    [](const auto& i) {
      // The suffix for the way of leaving keeps the names unique, as googletest requires within
      // one suite.
      return std::string(std::get<0>(i.param).name) +
             conditionstest::leavingName(std::get<1>(i.param));
    });

TEST_F(ShiftTypeWindow, FailedStoreChangesNothingAndKeepsTheWindow) {
  open();
  // The tables as they stand before the edits. The failed save must leave them equal to these
  // copies.
  const QStringList shifts = shiftRows();
  const QStringList next = rows("SELECT * FROM T_DayBefore_Table");
  w->gridSyu.setText(2, stcol::勤務名, "深夜");
  w->cmbMinWorkHours->setCurrentText("30");
  // This handler also marks the shift-type page, which is why only the sequence page is marked by
  // hand further down.
  w->cmbMinWorkHours_Click();
  w->gridHissu.setText(2, 1, "日");
  w->gridHissu.setText(2, 2, "日");
  w->markPage(conditions::kPageSequences);
  // The database refuses the pattern of row 2. RAISE(ABORT) takes back just the failing statement,
  // so the other tables can keep their old contents only if the whole save stands or falls
  // together.
  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON T_HissuPattern WHEN NEW.[No] = 2 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // Yes to the save question. The store then fails, and the window has to stay open with the edits
  // in it.
  m_ui->msgBoxAnswers = {ui::vbYes};
  w->cmd閉じる_Click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(shiftRows(), shifts);
  EXPECT_EQ(rows("SELECT * FROM T_DayBefore_Table"), next);
  EXPECT_EQ(db::GetDt(db::keys::T_設定値::最小勤務時間).toLong(), 15);
  // The tab number is not stored either, since the window did not close.
  EXPECT_EQ(db::GetDt(勤務種別タブNo).toLong(), 0);
  EXPECT_EQ(w->pageMark(0), "Dirty");
  EXPECT_EQ(w->pageMark(1), "Dirty");
  // The question, then the report of the failure.
  EXPECT_EQ(msgTitles().size(), 2);
  // Emptied so that the next count covers the save button alone, which must fail in the same way
  // because the trigger is still there.
  m_ui->shown.clear();
  w->cmd保存_Click();
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_NE(m_ui->texts("msgBox")[0], "保存完了");
  EXPECT_EQ(shiftRows(), shifts);
}

// edit makes the grids wrong, or leaves them right. tab is the page the refusal must bring to the
// front; title and text are those of its message and stay empty for a passing case.
struct CheckCase {
  const char* name;
  std::function<void(frm勤務種別&)> edit;
  bool passes;
  int tab;
  QString title;
  QString text;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class AllGridsCheck : public ShiftTypeWindow, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AllGridsCheck, RefusesWithTheGridsMessage) {
  const CheckCase& c = GetParam();
  open();
  // The case starts on the other page. If it ends on c.tab, the check itself must have turned the
  // page to the faulty grid.
  w->selectTab(c.tab == 1 ? 2 : 1);
  c.edit(*w);
  EXPECT_EQ(w->ChkAllGrids(), c.passes);
  // A passing check shows nothing, so there is no box to compare and the tab is not looked at.
  if (c.passes) {
    EXPECT_TRUE(boxes().empty());
    return;
  }
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].title, c.title);
  EXPECT_EQ(boxes()[0].text, c.text);
  EXPECT_EQ(w->selectedTab(), c.tab);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllGridsCheck,
    ::testing::Values(
        CheckCase{"LimitsEqualPass",
                  [](frm勤務種別& f) {
                    // The upper limit may equal the lower one: 9 and 9 satisfy the rule of at
                    // least as large.
                    f.gridSyu.setText(2, stcol::回数上限, "9");
                    f.gridSyu.setText(2, stcol::回数下限, "9");
                  },
                  true, 1, "", ""},
        CheckCase{"LimitsComparedAsNumbers",
                  [](frm勤務種別& f) {
                    // Compared as texts, 9 would come after 10 and the pair would pass. As numbers
                    // 9 is below 10 and is refused.
                    f.gridSyu.setText(2, stcol::回数上限, "9");
                    f.gridSyu.setText(2, stcol::回数下限, "10");
                  },
                  false, 1, "勤務種別表", "[回数上限]>=[回数下限]として下さい！"},
        CheckCase{"OneLimitEmptyPasses",
                  [](frm勤務種別& f) { f.gridSyu.setText(2, stcol::回数下限, "10"); }, true, 1, "",
                  ""},
        CheckCase{"RequiredOneStep", [](frm勤務種別& f) { f.gridHissu.setText(5, 1, "日"); }, false,
                  2, "連続勤務必須パターン", "空白は使用できません！"},
        CheckCase{"RequiredAny",
                  [](frm勤務種別& f) {
                    // The asterisk is refused in a required pattern, even though the second step
                    // beside it is a proper abbreviation.
                    f.gridHissu.setText(5, 1, "*");
                    f.gridHissu.setText(5, 2, "日");
                  },
                  false, 2, "連続勤務必須パターン", "使用できない記号が使われています"},
        CheckCase{"ForbiddenErr", [](frm勤務種別& f) { f.gridKinsi.setText(4, 1, "Err"); }, false,
                  2, "連続勤務禁止パターン", "使用できない記号が使われています"}),
    [](const auto& i) { return std::string(i.param.name); });

// A number pasted into the table, as a sheet gives it: full-width digits are
// the number shown; a number the column cannot hold, or a text that is no
// number, is refused at the save naming its column, and nothing is stored.
struct NumberCellCase {
  const char* name;
  // column addresses the cell in the grid, while field names the same column in the database
  // table.
  int column;
  const char* field;
  const char* pasted;
  const char* stored;  // the field of the second row; "" as before
  const char* title;   // "*" the program's
  const char* box;
};
void PrintTo(const NumberCellCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.pasted);
}

class NumberCellPaste : public ShiftTypeWindow,
                        public ::testing::WithParamInterface<NumberCellCase> {};

TEST_P(NumberCellPaste, IsStoredAsItsNumberOrRefusedNamingItsColumn) {
  const NumberCellCase& c = GetParam();
  // Display row 2 is found by its 並び順, so the query needs no shift number.
  const QString sql = QStringLiteral("SELECT %1 FROM T_勤務種別表 WHERE 並び順 = 2").arg(c.field);
  const QStringList before = rows(sql);
  open();
  pointAt(2, c.column);
  m_ui->clipboard = QString::fromUtf8(c.pasted);
  QTest::keyClick(w->flx勤務種別表, Qt::Key_V, Qt::ControlModifier);
  // The paste puts the text in unchanged, full-width digits included. Conversion and refusal come
  // with the save, which is why the message is expected only after the button.
  ASSERT_EQ(w->gridSyu.text(2, c.column), QString::fromUtf8(c.pasted));
  QTest::mouseClick(w->cmd保存, Qt::LeftButton);
  EXPECT_EQ(msgTitles(),
            QStringList{*c.title == '*' ? shell::state().AppTitle : QString::fromUtf8(c.title)});
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{QString::fromUtf8(c.box)});
  // An empty stored stands for a refusal, and then the field must read as it did before opening.
  EXPECT_EQ(rows(sql), *c.stored ? QStringList{QString::fromUtf8(c.stored)} : before);
}

// Ten nines exceed 2147483647, the largest signed 32-bit integer. The message names the column,
// repeats the number and gives the range.
const char* const kTenDigitLimit =
    "「回数上限」の 9999999999 は保存できません。\r\n"
    "-2147483648～2147483647 の整数を入力して下さい。";
// The two kinds of refusal differ in wording: a number out of range is quoted with its limits,
// while a text such as abc is only said to be no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberCellPaste,
    ::testing::Values(NumberCellCase{"IntervalInFullWidth", stcol::間隔, "間隔", "１２", "12", "*",
                                     "保存完了"},
                      NumberCellCase{"UpperLimitInFullWidth", stcol::回数上限, "回数上限", "１２",
                                     "12", "*", "保存完了"},
                      NumberCellCase{"UpperLimitOfTenDigits", stcol::回数上限, "回数上限",
                                     "9999999999", "", "入力不正", kTenDigitLimit},
                      NumberCellCase{"LowerLimitThatIsNoNumber", stcol::回数下限, "回数下限", "abc",
                                     "", "入力不正", "[回数下限] が数値ではありません！"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShiftTypeWindow, LimitRefusalSelectsTheUpperLimitCell) {
  open();
  w->gridSyu.setText(3, stcol::回数上限, "9");
  w->gridSyu.setText(3, stcol::回数下限, "10");
  w->cmd保存_Click();
  // The refusal makes the upper-limit cell of the offending row current, so that the user can
  // correct it at once.
  EXPECT_EQ(w->gridSyu.row(), 3);
  EXPECT_EQ(w->gridSyu.col(), stcol::回数上限);
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
}

TEST_F(ShiftTypeWindow, NumberEntryOffersTheFreeNumbers) {
  open();
  pointAt(2, stcol::No);
  QStringList offered;
  // Armed before the double click, since the handler does not return while its dialog is open. The
  // list is read first and the choice made afterwards.
  whenModal([&](QWidget* d) {
    auto* list = dynamic_cast<conditions::frm入力_リスト*>(d);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->cmbリスト->count(); ++i) offered << list->cmbリスト->itemText(i);
    list->cmbリスト->setCurrentText("9");
    list->Cmd[0]->click();
  });
  w->flx勤務種別表_DblClick();
  QStringList expected{""};
  // Numbers 1, 3 and 4 belong to the other rows and are left out. The row's own number 2 stays on
  // offer, which with the blank makes 29 entries.
  for (int n = 2; n <= 31; ++n)
    if (n != 3 && n != 4) expected << QString::number(n);
  EXPECT_EQ(offered, expected);
  EXPECT_EQ(w->gridSyu.text(2, stcol::No), "9");
  EXPECT_EQ(w->pageMark(0), "Dirty");
}

struct AbbrCase {
  const char* name;
  QString typed;
  QString title;  // "" written
};
void PrintTo(const AbbrCase& c, std::ostream* os) { *os << c.name; }

class AbbrEntry : public ShiftTypeWindow, public ::testing::WithParamInterface<AbbrCase> {};

TEST_P(AbbrEntry, ReservedUsedAndBlankAreRefused) {
  const AbbrCase& c = GetParam();
  open();
  pointAt(3, stcol::略称);
  whenModal([&](QWidget* d) {
    auto* text = dynamic_cast<conditions::frm入力_文字*>(d);
    ASSERT_NE(text, nullptr);
    text->Text1->setText(c.typed);
    text->Cmd[0]->click();
  });
  // Shift with Enter opens the entry dialog. Enter alone would move to the next cell.
  w->flx勤務種別表_KeyDown(Qt::Key_Return, Qt::ShiftModifier);
  if (c.title.isEmpty()) {
    EXPECT_EQ(w->gridSyu.text(3, stcol::略称), c.typed);
    EXPECT_EQ(w->pageMark(0), "Dirty");
  } else {
    EXPECT_EQ(msgTitles(), QStringList({c.title}));
    // A refused text leaves the cell and the page mark as they were, so closing afterwards asks
    // nothing.
    EXPECT_EQ(w->gridSyu.text(3, stcol::略称), "日");
    EXPECT_EQ(w->pageMark(0), "");
  }
  // Expected to be back at 0 after the entry, whether the text was taken or refused.
  EXPECT_EQ(shell::state().PopupX, 0);
}

// The plain hyphen is reserved and the full-width one is not. A text of blanks is refused too,
// although the field is not empty.
INSTANTIATE_TEST_SUITE_P(Cases, AbbrEntry,
                         ::testing::Values(AbbrCase{"Hyphen", "-", "予約文字"},
                                           AbbrCase{"RestMark", "休", "使用済み"},
                                           AbbrCase{"Spaces", "  ", "Tessaly"},
                                           AbbrCase{"WideHyphen", "－", ""},
                                           AbbrCase{"Plain", "早", ""}),
                         [](const auto& i) { return std::string(i.param.name); });

// Roster cells are read by abbreviation, so a type may not take another's.
// Typed into its dialog it is refused at once, naming the type that has it;
// pasted into the cell, the save refuses it and stores nothing.
TEST_F(ShiftTypeWindow, AnotherTypesAbbreviationIsRefusedNamingThatType) {
  open();
  const QStringList before = shiftRows();
  const QString refusal = "「日」は勤務種別「日勤」に使用されています。\r\n他の文字にして下さい。";
  qtui::GridView* v = w->flx勤務種別表;
  // The refusal quotes the name of the type in row 3, so both names are made sure of before
  // anything is typed.
  ASSERT_EQ(w->gridSyu.text(2, stcol::勤務名), "夜勤");
  ASSERT_EQ(w->gridSyu.text(3, stcol::勤務名), "日勤");
  const QPoint cell = v->cellRect(2, stcol::略称).center();
  // Set for the real clicks below as well, because the scripted pointer does not follow the events
  // that are sent.
  m_ui->mouse = v->viewport()->mapToGlobal(cell);
  whenModal([](QWidget* d) {
    auto* text = dynamic_cast<conditions::frm入力_文字*>(d);
    ASSERT_NE(text, nullptr);
    // Selects the old abbreviation, so that the typed character replaces it and is not added to
    // it.
    QTest::keyClick(text->Text1, Qt::Key_A, Qt::ControlModifier);
    // The character has no key code of its own, so it is sent as the text of an unknown key, much
    // as an input method delivers it.
    QTest::sendKeyEvent(QTest::Click, text->Text1, Qt::Key_unknown, QStringLiteral("日"),
                        Qt::NoModifier);
    QTest::mouseClick(text->Cmd[0], Qt::LeftButton);
  });
  // A double click: the press and release of the first click, then the second.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_EQ(w->gridSyu.row(), 2);
  EXPECT_EQ(msgTitles(), QStringList{"使用済み"});
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{refusal});
  EXPECT_EQ(w->gridSyu.text(2, stcol::略称), "夜");
  EXPECT_EQ(w->pageMark(0), "");

  // Second part: the same abbreviation comes in by pasting, without the dialog and its check. The
  // earlier boxes are dropped so that the refusal at the save can be counted alone.
  m_ui->shown.clear();
  m_ui->clipboard = "日";
  // Makes the cell current again, since the paste goes into the current cell.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell);
  QTest::keyClick(v, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(w->gridSyu.text(2, stcol::略称), "日");
  qttest::saveShot(w->grab().toImage(), "shift_type_abbr_pasted");
  QTest::mouseClick(w->cmd保存, Qt::LeftButton);
  EXPECT_EQ(msgTitles(), QStringList{"入力不正"});
  EXPECT_EQ(m_ui->texts("msgBox"), QStringList{refusal});
  EXPECT_EQ(w->gridSyu.row(), 2);
  EXPECT_EQ(shiftRows(), before);
  // The pasted text stays in the table as a pending change, unlike the one refused in the dialog.
  EXPECT_EQ(w->pageMark(0), "Dirty");
}

TEST_F(ShiftTypeWindow, UnitChangeConvertsWorkHoursBothWays) {
  open();
  // 7.75 hours are 7 hours and 0.75 * 60 = 45 minutes, so the text must change to 7:45 and come
  // back as 7.75. The full day, 24.0, must not turn into 0:00 on the way.
  w->gridSyu.setText(2, stcol::勤務時間, "7.75");
  w->gridSyu.setText(3, stcol::勤務時間, "24.0");
  // Unit 10 shows hours and minutes, unit 30 decimal hours. The second round starts from the texts
  // the first one left, which makes it a check of the way back.
  for (auto [unit, hours, day] : {std::tuple{"10", "7:45", "24:00"}, {"30", "7.75", "24.0"}}) {
    w->cmbMinWorkHours->setCurrentText(unit);
    w->cmbMinWorkHours_Click();
    EXPECT_EQ(w->gridSyu.text(2, stcol::勤務時間), hours);
    EXPECT_EQ(w->gridSyu.text(3, stcol::勤務時間), day);
  }
  EXPECT_EQ(model::period().MinWorkTime, 30);
  EXPECT_EQ(w->pageMark(0), "Dirty");
  EXPECT_EQ(w->lblDescMinWorkHours->text(), "※ 勤務時間 ： 15分単位　例 8時間30分は 8.50");
}

TEST_F(ShiftTypeWindow, EnterMovesDownAndWraps) {
  open();
  grid::Grid& g = w->gridSyu;
  // Row, column, then the expected row and column. From the last row, 31, Enter goes to the top of
  // the next column, and from the last cell, column 25, to the first cell.
  const std::tuple<int, int, int, int> cases[] = {{4, 2, 5, 2}, {31, 5, 1, 6}, {31, 25, 1, 1}};
  for (auto [r, c, er, ec] : cases) {
    g.setRow(r);
    g.setCol(c);
    w->flx勤務種別表_KeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(g.row(), er);
    EXPECT_EQ(g.col(), ec);
  }
}

TEST_F(ShiftTypeWindow, RowMovesAskNothingWhileTheMasksAreKeyedByNumber) {
  // 不可_NUM_FLAG is 0 in the fixture: it plays no part.
  open();
  // Row and selection end are both set, because the buttons move the selected range of rows, here
  // a single one.
  w->gridSyu.setRow(3);
  w->gridSyu.setRowSel(3);
  // Button 0 moves up: No 1 goes from row 3 to row 2.
  w->cmdOrder_Click(0);
  EXPECT_TRUE(msgTitles().isEmpty());
  EXPECT_EQ(w->gridSyu.text(2, stcol::No), "1");
}

TEST_F(ShiftTypeWindow, RowMovesAskOnceAndKeepTheNumbers) {
  // The stored unavailable shifts are keyed by display row.
  exec("UPDATE T_設定値 SET フラグNo基準=0");
  // The setting was changed before this call, so that the window opens with the masks keyed by
  // display row, the case in which a move has to be confirmed.
  open();
  grid::Grid& g = w->gridSyu;
  g.setRow(3);
  g.setRowSel(4);
  // A single answer is queued, so that the first question is cancelled and a later one gets the
  // default.
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w->cmdOrder_Click(0);
  EXPECT_EQ(msgTitles(), QStringList({"注意"}));
  EXPECT_EQ(g.text(3, stcol::No), "1");
  w->cmdOrder_Click(0);  // asks again, the default answer is OK
  EXPECT_EQ(msgTitles().size(), 2);
  // Rows 3 and 4 held No 1 and 4. They move up as a block to rows 2 and 3, and No 2, which stood
  // above them, goes below to row 4.
  EXPECT_EQ(g.text(2, stcol::No), "1");
  EXPECT_EQ(g.text(3, stcol::No), "4");
  EXPECT_EQ(g.text(4, stcol::No), "2");
  // The selection travels with the block and spans the full width, so a further click moves the
  // same rows on.
  EXPECT_EQ(g.row(), 2);
  EXPECT_EQ(g.rowSel(), 3);
  EXPECT_EQ(g.colSel(), 25);
  w->cmdOrder_Click(1);
  // Once confirmed, later moves in the same window are not asked about: the count stays at two.
  EXPECT_EQ(msgTitles().size(), 2);
  EXPECT_EQ(g.text(3, stcol::No), "1");
  // The first row cannot go up, so No 3 stays where it is.
  g.setRow(1);
  g.setRowSel(1);
  w->cmdOrder_Click(0);
  EXPECT_EQ(g.text(1, stcol::No), "3");
  // A block that already touches the last row, 31, cannot go down, and its selection stays put.
  g.setRow(30);
  g.setRowSel(31);
  w->cmdOrder_Click(1);
  EXPECT_EQ(g.row(), 30);
  EXPECT_EQ(w->pageMark(0), "Dirty");
}

TEST_F(ShiftTypeWindow, ScrollFreezesAndMouseDownOverTheFirstColumnsReleases) {
  open();
  // Scrolling freezes the first three columns, which keeps them in sight beside the others.
  w->flx勤務種別表_Scroll();
  EXPECT_EQ(w->gridSyu.fixedCols(), 3);
  // pointAt already presses once; the call after it is a second press at the same place. Over a
  // column beyond the frozen ones neither releases them.
  pointAt(2, stcol::勤務時間);
  w->flx勤務種別表_MouseDown(Qt::LeftButton);
  EXPECT_EQ(w->gridSyu.fixedCols(), 3);
  // This column is among the first three, so pressing over it lets them scroll again.
  pointAt(2, stcol::勤務名);
  w->flx勤務種別表_MouseDown(Qt::LeftButton);
  EXPECT_EQ(w->gridSyu.fixedCols(), 0);
}

TEST_F(ShiftTypeWindow, MatrixToggleDeleteAndPasteAreSaved) {
  open();
  grid::Grid& g = w->gridFuka;
  g.setRow(1);
  g.setCol(1);
  // The double click puts the mark into an empty cell. The same handler serves the other sequence
  // grids, which is why the grid is passed in.
  w->sequenceDblClick(g);
  EXPECT_EQ(g.text(1, 1), "×");
  EXPECT_EQ(shell::state().DataChanged, -1);
  g.setRow(2);
  g.setCol(3);
  // Removes the mark the fixture has stored for No 2, so its value must be 0 after the save.
  w->sequenceKeyDown(g, Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(shell::state().DataChanged, 1);
  m_ui->clipboard = "×";
  g.setRow(4);
  g.setCol(2);
  w->sequenceKeyDown(g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w->pageMark(1), "Dirty");
  w->cmd保存_Click();
  // Rows and columns follow the display order, but the stored value has one bit per shift number.
  // Row 1, column 1 is No 3 on No 3, bit 1 << 2 = 4; row 4, column 2 is No 4 on No 2, bit 1 << 1 =
  // 2.
  EXPECT_EQ(rows("SELECT [No], 値 FROM T_DayBefore_Table WHERE 値 <> 0 ORDER BY [No]"),
            QStringList({"3|4", "4|2"}));
  // The table keeps a record for all 31 numbers, whether or not a shift type uses them.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_DayBefore_Table"), QStringList({"31"}));
}

TEST_F(ShiftTypeWindow, ShortcutCutInTheMatrixClearsOnlyMarks) {
  open();
  grid::Grid& g = w->gridFuka;
  // Separators count as actions, so cut is at index 4. The text is checked next, so that a changed
  // menu fails here and not in some other command.
  QAction* cut = w->mnuShortcutFuka->actions().at(4);
  ASSERT_EQ(cut->text(), "切り取り");
  g.setRow(1);
  g.setCol(1);
  // Cutting an empty cell must leave it empty. A toggle would have set a mark here.
  cut->trigger();
  EXPECT_EQ(g.text(1, 1), "");
  g.setRow(2);
  g.setCol(3);
  cut->trigger();
  EXPECT_EQ(g.text(2, 3), "");
  // The cut mark is on the clipboard and can be pasted elsewhere.
  EXPECT_EQ(m_ui->clipboard, "×");
  // The cut reaches the shared period data at once, without a save. The index is the shift number,
  // here 2.
  EXPECT_EQ(model::period().NextDayNG[2].toLong(), 0);
}

TEST_F(ShiftTypeWindow, BothPagesCanBeGrabbed) {
  open();
  w->resize(900, 700);
  for (int tab : {1, 2}) {
    w->selectTab(tab);
    // Lets the layout and painting finish after the page change, before the picture is taken.
    qttest::settle();
    const QImage shot = w->fraTabStrip[tab - 1]->grab().toImage();
    // Rough lower bounds for a window of 900 x 700. They catch a page that was never stretched to
    // the window.
    EXPECT_GT(shot.width(), 600);
    EXPECT_GT(shot.height(), 400);
    qttest::saveShot(shot, QStringLiteral("shift_type_tab%1").arg(tab));
  }
}

}  // namespace

namespace {

TEST_F(ShiftTypeWindow, EndPastMidnightIsWrittenAsItsTimeOfDay) {
  open();
  pointAt(2, stcol::終了時刻);
  whenModal([&](QWidget* d) {
    auto* time = dynamic_cast<conditions::frm入力_時刻*>(d);
    ASSERT_NE(time, nullptr);
    // An end of 30 hours means 6 in the morning of the next day, and 30 - 24 = 6 is what the cell
    // shows. The start time, by contrast, refuses an hour beyond 23.
    time->時->setText("30");
    time->分->setText("0");
    time->Cmd[0]->click();
  });
  w->flx勤務種別表_DblClick();
  EXPECT_EQ(w->gridSyu.text(2, stcol::終了時刻), "06:00");
  EXPECT_EQ(w->pageMark(0), "Dirty");
}

// The time dialog of the second row's start time, typed as the user types
// into whichever box has the focus: the value shown is selected, so that
// the digits typed replace it; Tab goes on to the minutes; Ctrl+A selects
// a box. Ok writes the time typed and the save stores it. An hour outside
// 0..23 is refused naming 時, and the dialog stays until Cancel.
struct TimeKeysCase {
  const char* name;
  const char* shown;  // the cell's text before
  // Run while the dialog is open and has the focus. It presses neither Ok nor Cancel, which the
  // case does itself.
  std::function<void()> keys;
  const char* written;  // the cell's text after; "" when refused
  const char* stored;   // the time of day stored by the save
  const char* refusal;
};
void PrintTo(const TimeKeysCase& c, std::ostream* os) { *os << c.name; }

// The keys go to whichever widget has the focus at that moment, so Tab really decides where the
// next digits land.
void typed(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void pressed(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// The hour typed over the one shown, Tab, the minutes typed over theirs.
std::function<void()> hourTabMinutes(const char* hour, const char* minutes) {
  // The pointers are captured by value. They point to string literals, which outlive the closure.
  return [hour, minutes] {
    typed(hour);
    pressed(Qt::Key_Tab);
    // Selects the minutes already shown, so that the digits replace them whatever they were.
    pressed(Qt::Key_A, Qt::ControlModifier);
    typed(minutes);
  };
}

class TimeKeys : public ShiftTypeWindow, public ::testing::WithParamInterface<TimeKeysCase> {};

TEST_P(TimeKeys, TheTypedTimeReplacesTheOneShown) {
  const TimeKeysCase& c = GetParam();
  open();
  w->gridSyu.setText(2, stcol::開始時刻, c.shown);
  // The number identifies the record after the save.
  const QString no = w->gridSyu.text(2, stcol::No);
  bool stayed = false;
  whenModal([&](QWidget* d) {
    auto* time = dynamic_cast<conditions::frm入力_時刻*>(d);
    ASSERT_NE(time, nullptr);
    // The dialog takes the focus some time after it appears. Keys sent earlier would go to another
    // widget or to none.
    qttest::waitUntil([time] { return QApplication::focusWidget() == time->時; },
                      "the hour box to take the focus");
    c.keys();
    qttest::saveShot(time, QStringLiteral("shift_type_time_typed_") + c.name);
    QTest::mouseClick(time->Cmd[0], Qt::LeftButton);
    // An accepted time closes the dialog within the click. If it is still visible, the time was
    // refused.
    stayed = time->isVisible();
    // Cancel ends a refused dialog. Otherwise the double click below would not return.
    if (stayed) QTest::mouseClick(time->Cmd[1], Qt::LeftButton);
  });
  doubleClick(2, stcol::開始時刻);
  qttest::settle();
  const bool refused = *c.refusal != 0;
  EXPECT_EQ(stayed, refused);
  EXPECT_EQ(m_ui->texts("msgBox"),
            refused ? QStringList{QString::fromUtf8(c.refusal)} : QStringList{});
  // A refusal must leave the old text, also when that text was empty.
  EXPECT_EQ(w->gridSyu.text(2, stcol::開始時刻), refused ? c.shown : c.written);
  if (refused) return;
  w->cmd保存_Click();
  // Cell and record are written differently: 09:30 in the table, 9:30:00 with seconds and no
  // leading zero in the database.
  EXPECT_EQ(rows("SELECT 開始時刻 FROM T_勤務種別表 WHERE [No] = " + no),
            QStringList{QString::fromUtf8(c.stored)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeKeys,
    ::testing::Values(
        TimeKeysCase{"NineTabThirtyOverZero", "",
                     [] {
                       // There is no Ctrl+A here: Tab alone must select the 0 of the minutes, or
                       // the digits would join it.
                       typed("9");
                       pressed(Qt::Key_Tab);
                       typed("30");
                     },
                     "09:30", "9:30:00", ""},
        TimeKeysCase{"CtrlASelectsTheHourTyped", "8:05",
                     [] {
                       // The 12 is typed and then selected, so the 7 replaces it. Without the
                       // selection the box would hold more than the 7.
                       typed("12");
                       pressed(Qt::Key_A, Qt::ControlModifier);
                       typed("7");
                       pressed(Qt::Key_Tab);
                       typed("45");
                     },
                     "07:45", "7:45:00", ""},
        TimeKeysCase{"HourBeyondTheDay", "",
                     [] {
                       // The 25 is refused with Ok, not while typing, so Tab and the minutes still
                       // go through.
                       typed("25");
                       pressed(Qt::Key_Tab);
                       typed("0");
                     },
                     "", "", "「時」の 25 は保存できません。\r\n0～23 の整数を入力して下さい。"},
        // Minutes between the arrows' steps of 5 are typed as they are.
        TimeKeysCase{"NineTabFiftyEight", "", hourTabMinutes("9", "58"), "09:58", "9:58:00", ""},
        TimeKeysCase{"TwentyThreeTabFiftyNine", "", hourTabMinutes("23", "59"), "23:59", "23:59:00",
                     ""},
        TimeKeysCase{"StoredMinuteConfirmed", "8:58", [] {}, "08:58", "8:58:00", ""},
        TimeKeysCase{"SixtyMinutes", "", hourTabMinutes("9", "60"), "", "",
                     "「分」の 60 は保存できません。\r\n0～59 の整数を入力して下さい。"}),
    [](const auto& i) { return std::string(i.param.name); });

// The small dialogs of the second row (夜勤, No 2: 8 hours, a day's work) taken
// with the keyboard alone: the keys, then Enter, which is Ok. The cell
// shows what was chosen and the save stores it.
struct EnterCase {
  // The cases share shift No 2 in row 2, and the query reads the one field that the dialog of the
  // given column fills.
  const char* name;
  int column;
  std::function<void()> keys;
  const char* written;  // the cell's text after Enter
  const char* sql;      // the stored value of shift No 2 after the save
  const char* stored;
};
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterIsOk : public ShiftTypeWindow, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterIsOk, InTheSmallDialogs) {
  const EnterCase& c = GetParam();
  open();
  ASSERT_EQ(w->gridSyu.text(2, stcol::No), "2");
  bool closedByEnter = false;
  whenModal([&](QWidget* d) {
    // An application has no focus widget until one of its windows is active, so both are awaited
    // before a key is sent.
    qttest::waitUntil([d] { return d->isActiveWindow() && QApplication::focusWidget(); },
                      "the dialog to take the focus");
    c.keys();
    pressed(Qt::Key_Return);
    // Read right after the key, before the fallback below can close the dialog and hide the
    // result.
    closedByEnter = !d->isVisible();
    // Closes a dialog that ignored Enter, so that the case fails with a message and does not hang.
    if (!closedByEnter) d->close();
  });
  doubleClick(2, c.column);
  qttest::settle();
  EXPECT_TRUE(closedByEnter);
  EXPECT_EQ(w->gridSyu.text(2, c.column), QString::fromUtf8(c.written));
  EXPECT_EQ(w->pageMark(0), "Dirty");
  w->cmd保存_Click();
  EXPECT_EQ(rows(c.sql), QStringList{QString::fromUtf8(c.stored)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterIsOk,
    ::testing::Values(
        EnterCase{"StartTime", stcol::開始時刻,
                  [] {
                    // The hour and minutes are typed, and Enter then comes from the minutes box.
                    typed("9");
                    pressed(Qt::Key_Tab);
                    typed("30");
                  },
                  "09:30", "SELECT 開始時刻 FROM T_勤務種別表 WHERE [No] = 2", "9:30:00"},
        EnterCase{"EndTimeInTheMinutesBox", stcol::終了時刻,
                  [] {
                    // The minutes are left as shown, so Enter has to work from a box in which
                    // nothing was typed. The result is the full hour, 17:00.
                    typed("17");
                    pressed(Qt::Key_Tab);
                  },
                  "17:00", "SELECT 終了時刻 FROM T_勤務種別表 WHERE [No] = 2", "17:00:00"},
        EnterCase{"KubunDown", stcol::区分, [] { pressed(Qt::Key_Down); }, "半",
                  "SELECT 区分 FROM T_勤務種別表 WHERE [No] = 2", "0.5"},
        EnterCase{"WorkHoursDown", stcol::勤務時間, [] { pressed(Qt::Key_Down); }, "8.25",
                  "SELECT 勤務時間 FROM T_勤務種別表 WHERE [No] = 2", "8.25"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShiftTypeWindow, ColourEntryPaintsTheCell) {
  open();
  pointAt(3, stcol::色);
  whenModal([&](QWidget* d) {
    // Stands for a colour chosen in the dialog: the number is handed back through the shared
    // state, and closing the window ends the modal wait.
    shell::state().DlgValue = 12;
    d->close();
  });
  w->flx勤務種別表_DblClick();
  EXPECT_EQ(w->gridSyu.text(3, stcol::色), "12");
  // The smallest value expected is 1, so a colour that comes out as 0 would be set as 1.
  EXPECT_EQ(w->gridSyu.backColor(3, stcol::色), std::max<long>(1, common::ColorNoToRGB(12)));
  // A changed colour alters how shifts are drawn, and the view flag reports it.
  EXPECT_EQ(shell::state().ViewChanged, 1);
}

// The group picker answered as the user does: group 3 clicked, OK.
void pickGroup3(QWidget* d) {
  auto* picker = dynamic_cast<conditions::frmグループ*>(d);
  ASSERT_NE(picker, nullptr);
  // Once it has looked for the cell's own group.
  qttest::waitUntil([&] { return !picker->Timer1->isActive(); }, "the picker's first look");
  qtui::GridView* list = picker->flx_Groupe;
  list->refresh();
  // Row 3 of the list, which is taken as group 3. The heading occupies row 0.
  const QPoint at = list->cellRect(3, 0).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The press alone selects the group; no release is sent.
  QApplication::sendEvent(list->viewport(), &press);
  picker->cmdCLose[0]->click();
}

struct PickCase {
  const char* name;
  int column;
  const char* cell;    // what the cell shows afterwards
  const char* stored;  // 優先GRP|緩和対象外 of shift No 2 after Yes
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickedEntry : public ShiftTypeWindow, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickedEntry, MarksThePageSoThatClosingAsksToSave) {
  const PickCase& c = GetParam();
  open();
  // The hidden column dragged open, and the table scrolled to it.
  w->gridSyu.setColWidth(stcol::緩和対象外, 600);
  // Leaves one column before the wanted one in view, so the cell lies inside the viewport and has
  // a rectangle to click.
  w->gridSyu.setLeftCol(c.column - 1);
  ASSERT_EQ(w->gridSyu.text(2, stcol::No), "2");
  // The group column opens the picker, while the other column changes on the double click itself.
  // Arming the helper there would leave it waiting for a dialog that does not come.
  if (c.column == stcol::優先GRP) whenModal(pickGroup3);
  doubleClick(2, c.column);
  EXPECT_EQ(w->gridSyu.text(2, c.column), c.cell);
  EXPECT_EQ(w->pageMark(0), "Dirty");
  m_ui->msgBoxAnswers.push_back(ui::vbYes);
  w->cmd閉じる_Click();
  // The question is the only box. A save made while closing does not add the message that the save
  // button shows.
  EXPECT_EQ(msgTitles(), QStringList{"保存確認"});
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(rows("SELECT 優先GRP, 緩和対象外 FROM T_勤務種別表 WHERE [No] = 2"),
            QStringList{c.stored});
}

// The stored texts join both fields. An empty part before the bar means no priority group, as for
// the shift that was only marked as not relaxed.
INSTANTIATE_TEST_SUITE_P(
    Entries, PickedEntry,
    ::testing::Values(PickCase{"PriorityGroup", stcol::優先GRP, "3", "3|False"},
                      PickCase{"NotRelaxed", stcol::緩和対象外, "Yes", "|True"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShiftTypeWindow, APriorityGroupPickedAgainChangesNothing) {
  // Written before opening, so that the cell already shows the group that will be confirmed.
  exec("UPDATE T_勤務種別表 SET 優先GRP = '3' WHERE [No] = 2");
  open();
  ASSERT_EQ(w->gridSyu.text(2, stcol::優先GRP), "3");
  whenModal([](QWidget* d) {
    auto* picker = dynamic_cast<conditions::frmグループ*>(d);
    ASSERT_NE(picker, nullptr);
    // The picker looks up the cell's group by itself. OK pressed before it has found 3 would not
    // confirm the old choice.
    qttest::waitUntil([&] { return picker->lblNo->text() == "3"; }, "the picker to find 3");
    picker->cmdCLose[0]->click();
  });
  doubleClick(2, stcol::優先GRP);
  // Confirming the same value is no change, so the page stays unmarked and closing asks nothing.
  EXPECT_EQ(w->pageMark(0), "");
  w->cmd閉じる_Click();
  EXPECT_TRUE(msgTitles().isEmpty());
}

TEST_F(ShiftTypeWindow, DeleteAndCutEmptyTheAddressedCell) {
  open();
  grid::Grid& g = w->gridSyu;
  // The columns are frozen first, so that the deletion is also tried in a table that has been
  // scrolled.
  w->flx勤務種別表_Scroll();
  pointAt(2, stcol::勤務時間);
  w->flx勤務種別表_KeyDown(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(g.text(2, stcol::勤務時間), "");
  EXPECT_EQ(shell::state().DataChanged, -1);
  EXPECT_EQ(w->pageMark(0), "Dirty");
  // The pointer is left over the cell of row 2. The cut has to follow the current cell, not the
  // pointer.
  g.setRow(3);
  g.setCol(stcol::勤務名);
  w->flx勤務種別表_KeyDown(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(m_ui->clipboard, "日勤");
  EXPECT_EQ(g.text(3, stcol::勤務名), "");
}

TEST_F(ShiftTypeWindow, MenusHoldTheirItemsInOrder) {
  open();
  // Empty texts are the separators, which appear in the list of actions like any other item.
  const QStringList common{
      "入力", "", "コピー", "貼り付け", "切り取り", "", "全コピー（テキスト）", "全コピー（HTML）"};
  for (QMenu* m :
       {w->mnuShortcutSyu, w->mnuShortcutFuka, w->mnuShortcutKinsi, w->mnuShortcutHissu}) {
    QStringList items;
    for (QAction* a : m->actions()) items << a->text();
    // The four menus share the first eight items. The last one is worded slightly differently in
    // the shift-type menu.
    EXPECT_EQ(items, common + QStringList{m == w->mnuShortcutSyu ? "既定のブラウザに表示"
                                                                 : "既定ブラウザに表示"});
  }
  w->gridKinsi.setRow(1);
  w->gridKinsi.setCol(1);
  // Index 6, separators included, is the copy of the whole grid as text.
  w->mnuShortcutKinsi->actions().at(6)->trigger();
  // The copy includes the headings. It starts with a tab because the corner cell is empty.
  EXPECT_TRUE(m_ui->clipboard.startsWith("\t1日\t2日")) << m_ui->clipboard.toStdString();
  w->selectTab(2);
  w->cmdCopy連続勤務必須パターン->click();
  // The cells of a pattern are separated by tabs, so it can be pasted into a sheet.
  EXPECT_TRUE(m_ui->clipboard.contains("夜\t公")) << m_ui->clipboard.toStdString();
}

TEST_F(ShiftTypeWindow, HelpLabelsOpenTheirPages) {
  // The base address is stored before opening, and the pages expected below are appended to it.
  writeHelpBase();
  open();
  const std::pair<QLabel*, QString> links[] = {
      {w->Label12, "joken_settei/kinmu_syubetu_hyou.htm"},
      {w->lblDescMinWorkHours, "joken_settei/kinmu_syubetu_hyou.htm#work-time"},
      {w->Label11, "joken_settei/kinmu_syubetu_hyou.htm#OptWeight"},
      {w->Label5, "joken_settei/kinmu_syubetu_seigen.htm#renzoku-hissu-pattern"}};
  for (auto [label, path] : links) {
    // The labels answer to the release of the button, so no press is sent. The button state is
    // already empty, as it is in a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    // Guards last(), which must not be called on an empty list.
    ASSERT_FALSE(m_ui->opened.isEmpty());
    EXPECT_EQ(m_ui->opened.last(), helpBase() + "web_dl/orvalink/orvahelp/" + path);
  }
  // One page per label: none of the clicks opened a second one.
  EXPECT_EQ(m_ui->opened.size(), 4);
}

struct MatrixCase {
  const char* name;
  int types;
  bool rowsFit;  // in a window of 900 x 700
};
void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

class NextDayMatrix : public ShiftTypeWindow, public ::testing::WithParamInterface<MatrixCase> {};

// The next-day matrix shows each of its columns whole and, where the page
// has room, each of its rows; where it has not, the matrix reaches down to
// the description and scrolls to its last row.
TEST_P(NextDayMatrix, IsSizedToItsRowsAndColumns) {
  const int n = GetParam().types;
  // Takes out the fixture's shift types, so that the size of the matrix depends on the case alone.
  exec(QStringLiteral("DELETE FROM T_勤務種別表"));
  // Names, numbers and abbreviations differ from type to type, since no two types may share an
  // abbreviation. The colours run through 1..15 and start again: type 14 gets 15 and type 15 gets
  // 1.
  for (int k = 1; k <= n; ++k)
    exec(QStringLiteral("INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
                        "VALUES (%1, '勤務%1', '%2', 1, 8, %3, %1)")
             .arg(k)
             .arg(QChar(0x30A2 + 2 * k))
             .arg(k % 15 + 1));
  open();
  // Resized while the second page is still hidden, so the matrix must be sized for a window that
  // changed before its page was shown.
  w->resize(900, 700);
  QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
  qttest::waitUntil([&] { return w->fraTabStrip[1]->isVisible(); }, "the second page");
  qttest::settle();
  qtui::GridView* m = w->flx連続勤務禁止表;
  // One row and one column more than there are types, for the headings.
  ASSERT_EQ(w->gridFuka.rows(), n + 1);
  ASSERT_EQ(w->gridFuka.cols(), n + 1);
  const QRect lastCol = m->cellRect(0, n);
  ASSERT_FALSE(lastCol.isEmpty());
  // QRect::right() is the last pixel inside the rectangle, so it is compared with the width less
  // one.
  EXPECT_LE(lastCol.right(), m->viewport()->width() - 1);
  EXPECT_FALSE(m->horizontalScrollBar()->isVisible());
  if (GetParam().rowsFit) {
    // The bottom right cell stands for the whole matrix: if it lies inside the viewport
    // unscrolled, all rows and columns do.
    const QRect corner = m->cellRect(n, n);
    ASSERT_FALSE(corner.isEmpty());
    EXPECT_LE(corner.bottom(), m->viewport()->height() - 1);
    EXPECT_FALSE(m->verticalScrollBar()->isVisible());
  } else {
    // With twenty types the matrix takes all the height there is and ends 10 pixels above the
    // description.
    EXPECT_EQ(m->y() + m->height(), w->frDesc[1]->y() - 10);
    EXPECT_TRUE(m->verticalScrollBar()->isVisible());
    m->verticalScrollBar()->setValue(m->verticalScrollBar()->maximum());
    // Measured after scrolling to the end. The last row must then be wholly visible and not cut
    // off at the lower edge.
    const QRect corner = m->cellRect(n, n);
    ASSERT_FALSE(corner.isEmpty());
    EXPECT_LE(corner.bottom(), m->viewport()->height() - 1);
  }
  qttest::saveShot(w->fraTabStrip[1], QStringLiteral("next_day_matrix_%1").arg(n));
}

INSTANTIATE_TEST_SUITE_P(Types, NextDayMatrix,
                         ::testing::Values(MatrixCase{"Three", 3, true}, MatrixCase{"Six", 6, true},
                                           MatrixCase{"Twenty", 20, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShiftTypeWindow, TooSmallAWindowKeepsTheLastSizes) {
  open();
  w->resize(800, 700);
  // The size at 800 x 700 serves as the measure for both steps below.
  const QSize table = w->flx勤務種別表->size();
  // Far too small for the margins and buttons around the table. The table keeps its last size, as
  // a computed one could be negative.
  w->resize(20, 20);
  EXPECT_EQ(w->flx勤務種別表->width(), table.width());
  EXPECT_EQ(w->flx勤務種別表->height(), table.height());
  // Back at the old size the table must be exactly as before, so the small step has left nothing
  // behind in the layout.
  w->resize(800, 700);
  EXPECT_EQ(w->flx勤務種別表->width(), table.width());
  EXPECT_EQ(w->flx勤務種別表->height(), table.height());
}

}  // namespace
