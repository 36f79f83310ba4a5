/*
 * Tests editing in the roster grid by keyboard, mouse, menu handlers and the modal picker, and
 * checks cell texts, colours, allocation counts, stored shifts and the unsaved flag. The fixture
 * builds the sheets and clears the flag. A test then puts the selection into the shared grid
 * model, triggers an edit through the view or a views:: handler, and reads the result back from
 * that same model. The picker blocks its caller, so the code that answers it has to be queued with
 * whenPicker before the handler is called. Clipboard contents and message box answers come from
 * the scripted m_ui.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "db/db_recordsets.h"
#include "model/sheet_grids.h"
#include "qtui/grid_view.h"
#include "views/roster_cell_editing.h"
#include "views/roster_option_bar.h"
#include "views/roster_window_fixture.h"
#include "views/shift_flag_dialogs.h"

namespace {

using model::sheets;

// Roster cell of member m (1-based display row) on day d.
constexpr int rowOf(int m) { return 4 + m - 1; }
// Columns 0 to 2 come before the days, so day 1 is column 3 and day 5 is column 7. The day is not
// range-checked.
constexpr int colOf(int d) { return 3 + d - 1; }

// Runs `f` on the abbreviation picker as soon as it is up.
void whenPicker(std::function<void(conditions::frm入力_略称*)> f) {
  // On the heap because it outlives this function: it first fires inside the picker's own event
  // loop, while the caller is blocked in the handler that opened it.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, f] {
    auto* picker = dynamic_cast<conditions::frm入力_略称*>(QApplication::activeModalWidget());
    // With no modal window, another modal window or a picker that is not yet active, the timer
    // simply tries again 5 ms later.
    if (!picker || !picker->isActiveWindow()) return;
    // Stopped before f runs, so that an event loop inside f cannot run f a second time. Deletion
    // is deferred because this lambda is running from the timer's own signal.
    timer->stop();
    timer->deleteLater();
    f(picker);
    // A picker that f left open would keep the caller blocked. The pointer is only compared until
    // it is known to be the active modal widget, since f may already have closed it.
    if (QApplication::activeModalWidget() == picker) picker->close();
  });
  timer->start();
}

// The text must be in the list: findText gives -1 for an unknown one, which clears the selection
// before the button is clicked. With duplicates the first entry is taken.
void choose(conditions::frm入力_略称* picker, const QString& text) {
  picker->cmb勤務名リスト->setCurrentIndex(picker->cmb勤務名リスト->findText(text));
  picker->Cmd[0]->click();
}

// (r1, c1) becomes the current cell and (r2, c2) the opposite corner of the block. The corner may
// lie above or to the left, as after a drag from the bottom right.
void select(grid::Grid& g, int r1, int c1, int r2, int c2) {
  g.setRow(r1);
  g.setCol(c1);
  g.setRowSel(r2);
  g.setColSel(c2);
}

class RosterEditing : public viewstest::RosterWindow {
 protected:
  void SetUp() override {
    RosterWindow::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // build() would run on a half-prepared fixture.
    if (HasFatalFailure()) return;
    build();
    // Cleared after build(), so that a later -1 comes from the test's own edit and not from
    // filling the grids.
    shell::state().ShiftUnsaved = 0;
  }
  // The grid model by reference, not the widget: writing a text here goes past the key and menu
  // handlers under test.
  grid::Grid& g() { return sheets().flxSheet; }
  // Delivers the key press straight to the grid view and returns once it is handled, so the window
  // needs neither focus nor to be shown. No release event follows.
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(m_form->picSheet->flxSheet, &press);
  }
};

struct PickerCase {
  const char* name;
  const char* text;
  int index;  // entries: "", 休, "", 半, 夜, 日, 公
};
// GoogleTest finds this by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const PickerCase& c, std::ostream* os) { *os << c.name; }

class PickerOpening : public RosterEditing, public ::testing::WithParamInterface<PickerCase> {};

TEST_P(PickerOpening, SelectsTheCellsText) {
  g().setText(rowOf(2), colOf(4), QString::fromUtf8(GetParam().text));
  select(g(), rowOf(2), colOf(4), rowOf(2), colOf(4));
  QStringList entries;
  // The combo box cannot return -2, so a picker that never came up fails even the UnknownText
  // case, which expects -1.
  int index = -2;
  whenPicker([&](conditions::frm入力_略称* p) {
    for (int i = 0; i < p->cmb勤務名リスト->count(); ++i)
      entries << p->cmb勤務名リスト->itemText(i);
    index = p->cmb勤務名リスト->currentIndex();
    p->Cmd[1]->click();
  });
  // Returns only after the picker has closed, so the locals captured by reference are still alive
  // in the lambda and are filled in by the next line.
  views::flxSheet_DblClick(*m_form);
  EXPECT_EQ(entries, QStringList({"", "休", "", "半", "夜", "日", "公"}));
  EXPECT_EQ(index, GetParam().index);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
}

// An empty cell selects the first of the two empty entries. 夜 is the fifth entry, hence index 4,
// and 日勤 is not an entry, hence no selection.
INSTANTIATE_TEST_SUITE_P(Cases, PickerOpening,
                         ::testing::Values(PickerCase{"Empty", "", 0},
                                           PickerCase{"RestMark", "休", 1},
                                           PickerCase{"Abbreviation", "夜", 4},
                                           PickerCase{"UnknownText", "日勤", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Menu 入力 on one member's days 1 to 5: all five take the shift and its
// colours, the allocation counts follow and the roster is unsaved.
TEST_F(RosterEditing, PickerPaintsTheBlockAndRecounts) {
  // A live reference, so the same object shows the new counts after the edit, while the texts
  // taken below are copies from before it.
  const grid::Grid& alloc = sheets().flxAllocate;
  const QString before = alloc.text(3, colOf(3));  // 日 on day 3
  const QString day6 = g().text(rowOf(1), colOf(6));
  select(g(), rowOf(1), colOf(1), rowOf(1), colOf(5));
  whenPicker([](conditions::frm入力_略称* p) { choose(p, "日"); });
  views::mnuSetting_Click(*m_form);
  for (int d = 1; d <= 5; ++d) {
    EXPECT_EQ(g().text(rowOf(1), colOf(d)), "日") << d;
    EXPECT_EQ(g().backColor(rowOf(1), colOf(d)), common::ColorNoToRGB(2)) << d;
  }
  EXPECT_EQ(g().text(rowOf(1), colOf(6)), day6);
  // The block covers day 3 once, for one member, so the count of 日 there rises by exactly one
  // although five cells were painted. A blank count reads as 0.
  EXPECT_EQ(alloc.text(3, colOf(3)).toInt(), before.toInt() + 1);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  // The empty entry empties the cell and gives it the default colour.
  select(g(), rowOf(1), colOf(2), rowOf(1), colOf(2));
  whenPicker([](conditions::frm入力_略称* p) {
    p->cmb勤務名リスト->setCurrentIndex(0);
    p->Cmd[0]->click();
  });
  views::flxSheet_DblClick(*m_form);
  EXPECT_EQ(g().text(rowOf(1), colOf(2)), "");
  EXPECT_EQ(g().backColor(rowOf(1), colOf(2)), 0);
}

// The last row and column are known only once the fixture has built the grid, after the case list
// is made. So -1 stands for them and is resolved inside the test.
struct EnterCase {
  const char* name;
  int row, col;  // -1: the last
  int toRow, toCol;
};
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterKey : public RosterEditing, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKey, MovesDownAndWraps) {
  const EnterCase& c = GetParam();
  auto at = [&](int v, int last) { return v < 0 ? last : v; };
  select(g(), at(c.row, g().rows() - 1), at(c.col, g().cols() - 1), 0, 0);
  // Row and column are set once more after the selection corner, so that Enter starts from the
  // case's cell.
  g().setRow(at(c.row, g().rows() - 1));
  g().setCol(at(c.col, g().cols() - 1));
  key(Qt::Key_Return);
  EXPECT_EQ(g().row(), at(c.toRow, g().rows() - 1));
  EXPECT_EQ(g().col(), at(c.toCol, g().cols() - 1));
}

// Wrapping goes to row 1, not to the first member row 4: from the last row of day 1 Enter leads to
// row 1 of day 2, and from the last cell of the grid to (1, 1).
INSTANTIATE_TEST_SUITE_P(Cases, EnterKey,
                         ::testing::Values(EnterCase{"Down", rowOf(1), colOf(3), rowOf(2),
                                                     colOf(3)},
                                           EnterCase{"LastRow", -1, colOf(3), 1, colOf(4)},
                                           EnterCase{"LastCell", -1, -1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RosterEditing, BackspaceDropsTheLastCharacterAndTheColour) {
  g().setText(rowOf(3), colOf(2), QStringLiteral("日勤"));
  // An arbitrary colour that is not 0, so the check below proves that the key reset it. The
  // remaining 日 does not bring its own shift colour along.
  g().setBackColor(rowOf(3), colOf(2), 0x123456);
  select(g(), rowOf(3), colOf(2), rowOf(3), colOf(2));
  key(Qt::Key_Backspace);
  EXPECT_EQ(g().text(rowOf(3), colOf(2)), "日");
  EXPECT_EQ(g().backColor(rowOf(3), colOf(2)), 0);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

TEST_F(RosterEditing, DeleteEmptiesTheWholeBlockAndAKeyThatChangesNothingLeavesItSaved) {
  select(g(), rowOf(1), colOf(1), rowOf(1), colOf(1));
  // Emptied beforehand, so that Delete has nothing to change and the flag must stay 0.
  g().setText(rowOf(1), colOf(1), QString());
  key(Qt::Key_Delete);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
  for (int m = 1; m <= 4; ++m)
    for (int d = 4; d <= 5; ++d) g().setText(rowOf(m), colOf(d), QStringLiteral("夜"));
  // The current cell is member 3, day 5 and the corner member 1, day 4, so the handler has to put
  // the bounds in order to reach all six cells.
  select(g(), rowOf(3), colOf(5), rowOf(1), colOf(4));  // dragged from the bottom right
  key(Qt::Key_Delete);
  for (int m = 1; m <= 3; ++m)
    for (int d = 4; d <= 5; ++d) EXPECT_EQ(g().text(rowOf(m), colOf(d)), "") << m << d;
  EXPECT_EQ(g().text(rowOf(4), colOf(4)), "夜");  // below the block
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

TEST_F(RosterEditing, CopyNeedsControlAlone) {
  g().setText(rowOf(1), colOf(1), QStringLiteral("夜"));
  select(g(), rowOf(1), colOf(1), rowOf(1), colOf(1));
  key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(m_ui->clipboard, "");
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(m_ui->clipboard, "夜");
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(g().text(rowOf(1), colOf(1)), "");
  // A cut cell takes colour number 15, whereas Backspace leaves the colour value 0.
  EXPECT_EQ(g().backColor(rowOf(1), colOf(1)), common::ColorNoToRGB(15));
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

struct PasteCase {
  const char* name;
  int block;   // rows and columns selected
  int filled;  // rows and columns written
};
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class Paste : public RosterEditing, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(Paste, RepeatsOnlyIntoAWholeMultiple) {
  const PasteCase& c = GetParam();
  // The 5 by 5 area is blanked first, so any text outside the expected block was written by the
  // paste.
  for (int m = 1; m <= 5; ++m)
    for (int d = 1; d <= 5; ++d) g().setText(rowOf(m), colOf(d), QString());
  m_ui->clipboard = QStringLiteral("日\t夜\r\n半\t公");
  select(g(), rowOf(1), colOf(1), rowOf(c.block), colOf(c.block));
  key(Qt::Key_V, Qt::ControlModifier);
  const char* pattern[2][2] = {{"日", "夜"}, {"半", "公"}};
  for (int m = 1; m <= 5; ++m)
    for (int d = 1; d <= 5; ++d) {
      // The 2 by 2 pattern repeats by remainder: in the 4 by 4 block member 3, day 4 takes
      // pattern[0][1], 夜. Three is no multiple of two, so the 3 by 3 block gets the pattern once
      // and its third row and column stay empty.
      const QString want = m <= c.filled && d <= c.filled
                               ? QString::fromUtf8(pattern[(m - 1) % 2][(d - 1) % 2])
                               : QString();
      EXPECT_EQ(g().text(rowOf(m), colOf(d)), want) << m << "," << d;
    }
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Paste,
                         ::testing::Values(PasteCase{"FourByFour", 4, 4},
                                           PasteCase{"ThreeByThree", 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DraggedBlockCase {
  const char* name;
  int up, left;  // Shift+Up and Shift+Left presses from member 3, day 3
};
void PrintTo(const DraggedBlockCase& c, std::ostream* os) { *os << c.name; }

class PasteIntoADraggedBlock : public RosterEditing,
                               public ::testing::WithParamInterface<DraggedBlockCase> {};

// A one-cell clipboard pasted into a block dragged upwards or leftwards
// fills the whole block, and every cell shows its own text's colours.
TEST_P(PasteIntoADraggedBlock, FillsTheBlockAndPaintsEachCellByItsText) {
  const DraggedBlockCase& c = GetParam();
  const auto back = [](const QString& t) {
    // 0 means the default colour in this grid, so a painted cell is expected to hold at least 1,
    // even where its shift colour is black.
    return std::max<long>(1, common::ColorNoToRGB(common::GetAbbrColorNo(t)));
  };
  for (int m = 1; m <= 5; ++m)
    for (int d = 1; d <= 5; ++d) {
      // Both setCellText and PaintCurrentCell work on the current cell, so each cell is selected
      // before it is filled and painted.
      select(g(), rowOf(m), colOf(d), rowOf(m), colOf(d));
      g().setCellText(QStringLiteral("半"));
      views::PaintCurrentCell(g());
    }
  // Clicks are aimed by cellRect, so the window must be shown and the view refreshed before the
  // cell positions are used.
  m_form->show();
  qtui::GridView* view = m_form->picSheet->flxSheet;
  view->refresh();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->cellRect(rowOf(3), colOf(3)).center());
  // The expected block is counted from member 3, day 3. If the click hit another cell, the checks
  // below would mean nothing, so the test stops here.
  ASSERT_EQ(g().row(), rowOf(3));
  ASSERT_EQ(g().col(), colOf(3));
  for (int i = 0; i < c.up; ++i) QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
  for (int i = 0; i < c.left; ++i) QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
  m_ui->clipboard = QStringLiteral("夜");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  qttest::saveShot(m_form->grab().toImage(), QStringLiteral("roster_block_paste_") + c.name);
  for (int m = 1; m <= 5; ++m)
    for (int d = 1; d <= 5; ++d) {
      // With two presses up and two left the block is members 1 to 3 by days 1 to 3, nine cells.
      // With two up alone it is members 1 to 3 on day 3.
      const bool inBlock = m >= 3 - c.up && m <= 3 && d >= 3 - c.left && d <= 3;
      const QString text = g().text(rowOf(m), colOf(d));
      EXPECT_EQ(text, inBlock ? "夜" : "半") << m << "," << d;
      EXPECT_EQ(g().backColor(rowOf(m), colOf(d)), back(text)) << m << "," << d;
    }
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PasteIntoADraggedBlock,
                         ::testing::Values(DraggedBlockCase{"Upwards", 2, 0},
                                           DraggedBlockCase{"Leftwards", 0, 2},
                                           DraggedBlockCase{"UpAndLeft", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A two-cell clipboard pasted at one cell: both cells it wrote show their
// own texts' colours, not the current cell's.
TEST_F(RosterEditing, EveryPastedCellShowsItsOwnTextsColours) {
  m_form->show();
  qtui::GridView* view = m_form->picSheet->flxSheet;
  view->refresh();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->cellRect(rowOf(2), colOf(2)).center());
  m_ui->clipboard = QStringLiteral("夜\t日");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  // Only one cell is selected, so this first makes sure that the second text was written beyond
  // the selection before its colour is compared.
  ASSERT_EQ(g().text(rowOf(2), colOf(3)), "日");
  qttest::saveShot(m_form->grab().toImage(), "roster_two_cell_paste");
  EXPECT_EQ(g().backColor(rowOf(2), colOf(2)), common::ColorNoToRGB(common::GetAbbrColorNo("夜")));
  EXPECT_EQ(g().backColor(rowOf(2), colOf(3)), common::ColorNoToRGB(common::GetAbbrColorNo("日")));
}

// A block copied in a spreadsheet whose first cell holds a line break, so
// that the spreadsheet quotes it: each cell lands in its place, on one line
// and without the quotes, and the member below keeps his day.
TEST_F(RosterEditing, AQuotedCellWithALineBreakIsPastedAsOneCell) {
  m_form->show();
  qtui::GridView* view = m_form->picSheet->flxSheet;
  view->refresh();
  const QString below = g().text(rowOf(4), colOf(2));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->cellRect(rowOf(2), colOf(2)).center());
  // Splitting at every line break would give three rows and put 半 on member 4, which is why his
  // day 2 is compared afterwards. The closing line break must not count as a further row either.
  m_ui->clipboard = QStringLiteral("\"夜\r\n\"\t日\r\n半\t公\r\n");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g().text(rowOf(2), colOf(2)), "夜");
  EXPECT_EQ(g().text(rowOf(2), colOf(3)), "日");
  EXPECT_EQ(g().text(rowOf(3), colOf(2)), "半");
  EXPECT_EQ(g().text(rowOf(3), colOf(3)), "公");
  EXPECT_EQ(g().text(rowOf(4), colOf(2)), below);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

// What the grid shows is stored; a text naming no shift type is named
// first and stored only when the user agrees.
TEST_F(RosterEditing, SaveStoresTheGridAndAsksAboutUnknownTexts) {
  auto stored = [](int id, const char* date) {
    db::RsOpen(QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE ID = ? AND 日付 = ?"), -1, {}, 0,
               0, {id, QString::fromUtf8(date)});
    // An empty Variant means that no row exists. The value is taken before RsClose, since the
    // recordset is shared.
    const vb::Variant v = db::Rs().Eof() ? vb::Variant() : db::Rs().value(0);
    db::RsClose();
    return v;
  };
  g().setText(rowOf(1), colOf(2), QStringLiteral("夜"));
  g().setText(rowOf(2), colOf(3), QStringLiteral("日勤"));
  m_ui->msgBoxAnswers = {ui::vbCancel};
  views::mnuSave_Click(*m_form);
  ASSERT_FALSE(m_ui->shown.empty());
  EXPECT_TRUE(m_ui->shown.back().text.contains("102 井上 4/3 : 日勤"))
      << m_ui->shown.back().text.toStdString();
  // Cancel stops the whole save: the valid 夜 of member 101 is not stored either.
  EXPECT_TRUE(stored(101, "2024-04-02").isEmpty());

  // Set by hand, so that the final check for 0 shows that the completed save cleared it.
  shell::state().ShiftUnsaved = -1;
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  views::mnuSave_Click(*m_form);
  // 夜 is stored as shift number 2, while 日勤 names no shift type and reads back as 0.
  EXPECT_EQ(stored(101, "2024-04-02").toLong(), 2);
  EXPECT_EQ(stored(102, "2024-04-03").toLong(), 0);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
}

// With the box ticked a left click marks the current cell's row and column
// headers, and the next click restores them; unticked, no mark is kept.
TEST_F(RosterEditing, HighlightFollowsTheCheckBox) {
  const grid::Grid& alloc = sheets().flxAllocate;
  // The header colours are copied before the first click, as the values that must return once the
  // mark is gone.
  const long rowHead = g().backColor(rowOf(2), 0), colHead = g().backColor(0, colOf(3));
  const long allocHead = alloc.backColor(0, colOf(3));
  m_form->frMain->chkHighLight->setChecked(true);
  // The handler is given only the form and the button and takes the cell from the grid, so the
  // selection has to be set before the call.
  select(g(), rowOf(2), colOf(3), rowOf(2), colOf(3));
  views::flxSheet_MouseDown(*m_form, Qt::LeftButton);
  EXPECT_EQ(m_form->HighlightRow, rowOf(2));
  EXPECT_EQ(m_form->HighlightCol, colOf(3));
  EXPECT_NE(g().backColor(rowOf(2), 0), rowHead);
  EXPECT_NE(g().backColor(0, colOf(3)), colHead);
  EXPECT_NE(alloc.backColor(0, colOf(3)), allocHead);
  m_form->frMain->chkHighLight->setChecked(false);
  // The second click is on another cell, which shows that the headers restored are those of the
  // marked cell and not of the current one.
  select(g(), rowOf(4), colOf(6), rowOf(4), colOf(6));
  views::flxSheet_MouseDown(*m_form, Qt::LeftButton);
  EXPECT_EQ(m_form->HighlightRow, -1);
  EXPECT_EQ(g().backColor(rowOf(2), 0), rowHead);
  EXPECT_EQ(g().backColor(0, colOf(3)), colHead);
  EXPECT_EQ(alloc.backColor(0, colOf(3)), allocHead);
  // With the box still unticked, a right click sets no mark either.
  views::flxSheet_MouseDown(*m_form, Qt::RightButton);
  EXPECT_EQ(m_form->HighlightRow, -1);
}

TEST_F(RosterEditing, MenuHoldsTheEditItemsAboveTheCopies) {
  QStringList captions;
  // Separators are written as "-", so the comparison covers the grouping and order of the items as
  // well as their captions.
  for (QAction* a : m_form->picSheet->flxSheet->findChild<QMenu*>()->actions())
    captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions,
            QStringList({"入力", "-", "シフト表保存", "-", "コピー", "切り取り", "貼り付け", "-",
                         "全コピー（テキスト）", "全コピー（HTML）", "既定のブラウザに表示"}));
}

TEST_F(RosterEditing, HighlightCanBeGrabbed) {
  m_form->frMain->chkHighLight->setChecked(true);
  select(g(), rowOf(3), colOf(5), rowOf(3), colOf(5));
  views::flxSheet_MouseDown(*m_form, Qt::LeftButton);
  m_form->show();
  // Brings the header colours just set in the model into the view before the window is grabbed.
  m_form->picSheet->flxSheet->refresh();
  const QImage shot = m_form->grab().toImage();
  EXPECT_GE(shot.width(), 1000);
  qttest::saveShot(shot, "roster_highlight");
}

}  // namespace
