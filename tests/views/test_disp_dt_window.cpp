/*
 * Opens the unavailable-shift matrix in its four modes and checks the counts, marks, colours and
 * edits it shows. A source grid keeps one number per member and day, in which shift n adds
 * 2^(n-1), so "5" bars shifts 1 and 3. The window works out its own grid from that and from the
 * reservation table, so the tests fill both before they open it. In person mode an edit goes to
 * both grids and sets InputDlgOk; the other three modes must leave the source alone. Clipboard
 * traffic runs through the scripted UI.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <memory>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "qtui/grid_view.h"
#include "support/period_db_fixture.h"
#include "support/period_fixture.h"
#include "views/disp_dt_window.h"
#include "views/input_dlg.h"

namespace {

using model::period;
using views::frmDispDt;

// The period fixture (April 2024 from Monday the 1st, 30 days; shift rows
// 1 .. 4 hold the numbers 3 半, 2 夜, 1 日 and 4 公, a day off) with twelve
// members, and an unavailable-shift grid as that window lays it out:
// member m in row m, day d in column d + 1.
class Matrix : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A failed ASSERT in the base SetUp only ends that function, so the rest has to be skipped
    // here.
    if (HasFatalFailure()) return;
    load();
    std::vector<testsupport::Member> members;
    for (int i = 1; i <= 12; ++i)
      members.push_back({200 + i, QStringLiteral("要員%1").arg(i), i % 3 + 1});
    testsupport::setMembers(members);
    // Members 1 to 12 and days 1 to 30 are used as indices directly; index 0 stays unused.
    period().ReserveTable.redim(13, 31);
    period().DayClass.fill(0);
    // One header row plus twelve members, and two leading columns plus thirty days.
    source = grid::Grid(13, 32, 1, 2);
    // The dialog parameters outlive a test. They are reset before and after, so an InputDlgOk left
    // by one edit cannot decide another test.
    conditions::resetInputDlgParam();
  }
  void TearDown() override {
    // The window goes first, while the grid and the period data it works on still exist.
    w.reset();
    conditions::resetInputDlgParam();
    PeriodDb::TearDown();
  }
  // Opens the window in the given mode on the shared source grid. A second call destroys the
  // previous window, so a reference from an earlier call must not be used after it.
  frmDispDt& open(const QString& mode) {
    w = std::make_unique<frmDispDt>(mode, source);
    return *w;
  }
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Sent straight to the grid widget: no focus is needed, and the key has been handled when the
    // call returns.
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w->flxDt, &press);
  }
  // The first pair is where the drag starts and the second where it ends. The end may lie above or
  // left of the start.
  void select(int r1, int c1, int r2, int c2) {
    w->dt.setRow(r1);
    w->dt.setCol(c1);
    w->dt.setRowSel(r2);
    w->dt.setColSel(c2);
  }

  // Declared before the window so that it outlives it, since edits are written back into this
  // grid.
  grid::Grid source;
  std::unique_ptr<frmDispDt> w;
  ui::ScopedScriptedUi m_ui;
};

const long kWhite = 0xFFFFFF;
long colour(int n) { return common::ColorNoToRGB(n); }

TEST_F(Matrix, NoEntriesGiveEveryMemberInEveryCell) {
  frmDispDt& m = open(views::kMode可能人数);
  // Two header rows and four shift rows; one label column and thirty days. Row 1 is hidden in this
  // mode.
  ASSERT_EQ(m.dt.rows(), 2 + 4);
  ASSERT_EQ(m.dt.cols(), 1 + 30);
  EXPECT_EQ(m.dt.rowHeight(1), 0);
  // Rows follow the shift order, not the numbers: shift 3 is in row 2, shift 2 in row 3, shift 1
  // in row 4 and shift 4 in row 5.
  EXPECT_EQ(m.dt.text(2, 0), " 3:半");
  EXPECT_EQ(m.dt.text(4, 0), " 1:日");
  for (int r = 2; r < m.dt.rows(); ++r)
    for (int c = 1; c < m.dt.cols(); ++c) ASSERT_EQ(m.dt.text(r, c), " 12") << r << "," << c;
  EXPECT_FALSE(m.frリスト->isVisibleTo(&m));
  EXPECT_EQ(m.windowTitle(), views::kMode可能人数);
}

// Unavailable shifts and reservations count against the members: member 2
// may not work shifts 1 and 3 on day 5; member 1 is reserved for 日 (1) on
// day 3.
TEST_F(Matrix, CountsLeaveOutTheUnavailableAndTheReservedForAnotherShift) {
  // Member 2, day 5: 5 = 1 + 4, the bits of shifts 1 and 3.
  source.setText(2, 6, QStringLiteral("5"));
  period().ReserveTable(1, 3) = 1;
  frmDispDt& m = open(views::kMode可能人数);
  // On day 5 the rows of shifts 1 and 3 lose member 2 and drop to 11. On day 3 member 1 still
  // counts for the reserved shift 1, which stays at 12, but not for shifts 2 and 4.
  const struct {
    int row, day;
    const char* count;
  } cells[] = {{4, 5, " 11"}, {2, 5, " 11"}, {3, 5, " 12"},
               {4, 3, " 12"}, {3, 3, " 11"}, {5, 3, " 11"}};
  for (const auto& c : cells) EXPECT_EQ(m.dt.text(c.row, c.day), c.count) << c.row << "," << c.day;
}

TEST_F(Matrix, DateHeaderColoursWeekendsAndHolidays) {
  period().DayClass[7] = 1;  // a Sunday holiday
  period().DayClass[10] = 1;
  frmDispDt& m = open(views::kMode個人別);
  // The 7th is both a Sunday and a holiday and takes the holiday's colour, the same as Wednesday
  // the 10th; the 14th is a plain Sunday with its own colour.
  const struct {
    int day;
    const char* text;
    long fore;
  } cells[] = {{6, "06土", colour(40)},
               {7, "07日", colour(12)},
               {14, "14日", colour(44)},
               {10, "10水", colour(12)},
               {9, "09火", 0}};
  for (const auto& c : cells) {
    EXPECT_EQ(m.dt.text(0, c.day), c.text);
    EXPECT_EQ(m.dt.foreColor(0, c.day), c.fore) << c.day;
    EXPECT_EQ(m.dt.colWidth(c.day), 480);
  }
}

// Member 1 is reserved for 日 (1) on day 3 and for 公 (4, a day off) on
// day 4.
struct ColourCase {
  const char* name;
  QString mode;
  int pick;  // selector index
  // What the cell means depends on the mode: shift by day for a person, member by day for a shift,
  // member by shift for a day.
  int row, col;
  long back;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ReservationColours : public Matrix, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ReservationColours, ShowTheReservedShift) {
  period().ReserveTable(1, 3) = 1;
  period().ReserveTable(1, 4) = 4;
  frmDispDt& m = open(GetParam().mode);
  m.cmbリスト->setCurrentIndex(GetParam().pick);
  // The handler is called directly after the index is set, so the refill does not depend on a
  // signal.
  m.cmbリスト_Click();
  EXPECT_EQ(m.dt.backColor(GetParam().row, GetParam().col), GetParam().back);
}

// Colour 11 marks the reserved shift itself, 35 a cell whose member is reserved for something
// else, and white a cell with no reservation. A reserved day off differs by mode: in person mode
// even its own row gets 35, in shift mode it gets 11. Selector index 2 is shift 1 in shift mode
// and day 3 in day mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReservationColours,
    ::testing::Values(ColourCase{"PersonOwnShift", views::kMode個人別, 0, 4, 3, colour(11)},
                      ColourCase{"PersonOtherShift", views::kMode個人別, 0, 2, 3, colour(35)},
                      ColourCase{"PersonRestReserved", views::kMode個人別, 0, 5, 4, colour(35)},
                      ColourCase{"PersonFree", views::kMode個人別, 0, 2, 5, kWhite},
                      ColourCase{"ShiftOwn", views::kMode勤務別, 2, 2, 3, colour(11)},
                      ColourCase{"ShiftOther", views::kMode勤務別, 0, 2, 3, colour(35)},
                      ColourCase{"ShiftRestReserved", views::kMode勤務別, 3, 2, 4, colour(11)},
                      ColourCase{"DayOwn", views::kMode日別, 2, 2, 3, colour(11)},
                      ColourCase{"DayOther", views::kMode日別, 2, 2, 1, colour(35)},
                      ColourCase{"DayFreeMember", views::kMode日別, 2, 3, 1, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Matrix, ShiftAndDayModesMarkAndCount) {
  source.setText(2, 6, QStringLiteral("5"));  // member 2, day 5: shifts 1 and 3
  frmDispDt& s = open(views::kMode勤務別);
  EXPECT_EQ(s.cmbリスト->itemText(0), "3:半");
  EXPECT_EQ(s.dt.text(3, 0), "202:要員2");
  EXPECT_EQ(s.dt.text(3, 5), "×");
  // Row 1 counts the members still available on that day: twelve less member 2.
  EXPECT_EQ(s.dt.text(1, 5), "11");
  EXPECT_EQ(s.dt.text(1, 4), "12");
  // This destroys the first window, so all checks on it have to come before.
  frmDispDt& d = open(views::kMode日別);
  EXPECT_EQ(d.cmbリスト->itemText(4), "2024/04/05");
  d.cmbリスト->setCurrentIndex(4);
  d.cmbリスト_Click();
  EXPECT_EQ(d.dt.text(0, 1), "3:半");
  // The columns hold shifts 3, 2, 1 and 4. Barring 1 and 3 therefore marks the first and third.
  EXPECT_EQ((QStringList{d.dt.text(3, 1), d.dt.text(3, 2), d.dt.text(3, 3), d.dt.text(3, 4)}),
            QStringList({"×", "", "×", ""}));
  EXPECT_EQ((QStringList{d.dt.text(1, 1), d.dt.text(1, 2), d.dt.text(1, 3), d.dt.text(1, 4)}),
            QStringList({"11", "12", "11", "12"}));
}

// Shift 3 is row 1 (grid row 2); day 5 is grid column 5 and source column 6.
TEST_F(Matrix, DoubleClickAddsTheShiftsBitToBothGrids) {
  source.setText(1, 6, QStringLiteral("1"));
  frmDispDt& m = open(views::kMode個人別);
  EXPECT_EQ(m.dt.text(1, 5), "1");
  EXPECT_EQ(m.dt.text(4, 5), "×");
  EXPECT_FALSE(conditions::inputDlgParam().InputDlgOk);
  // Grid row 2 is shift 3, whose bit is 4. Added to the 1 already there it makes 5, in the hidden
  // sum row and in the source.
  select(2, 5, 2, 5);
  m.flxDt_DblClick();
  EXPECT_EQ(m.dt.text(2, 5), "×");
  EXPECT_EQ(m.dt.text(1, 5), "5");
  EXPECT_EQ(source.text(1, 6), "5");
  EXPECT_TRUE(conditions::inputDlgParam().InputDlgOk);
}

TEST_F(Matrix, ClearingTheLastMarkLeavesEmptyCells) {
  source.setText(3, 6, QStringLiteral("4"));
  frmDispDt& m = open(views::kMode個人別);
  m.cmbリスト->setCurrentIndex(2);
  m.cmbリスト_Click();
  select(2, 5, 2, 5);
  m.mnuInput_Click();
  // When the last bit goes, the cell becomes empty rather than "0".
  EXPECT_EQ(m.dt.text(1, 5), "");
  EXPECT_EQ(source.text(3, 6), "");
}

TEST_F(Matrix, DeleteClearsABlockDraggedEitherWay) {
  // 7 = 1 + 2 + 4 bars shifts 1 to 3, which are exactly grid rows 2 to 4.
  for (int d = 1; d <= 3; ++d) source.setText(1, d + 1, QStringLiteral("7"));
  frmDispDt& m = open(views::kMode個人別);
  // Dragged from the lower right to the upper left. The block must be put in order first, or the
  // deletion would find no cells.
  select(4, 3, 2, 2);
  key(Qt::Key_Delete);
  // Days 2 and 3 lose every mark, day 1 keeps them.
  EXPECT_EQ(source.text(1, 2), "7");
  EXPECT_EQ(source.text(1, 3), "");
  EXPECT_EQ(source.text(1, 4), "");
  EXPECT_EQ(m.dt.text(1, 1), "7");
  EXPECT_EQ(m.dt.text(1, 3), "");
}

TEST_F(Matrix, ControlVTakesOnlyMarksTheMenuTakesAnything) {
  frmDispDt& m = open(views::kMode個人別);
  // Two cells side by side: a real mark and a foreign letter. Ctrl+V drops the letter, while the
  // menu command writes it to the grid but adds nothing to the source.
  m_ui->clipboard = QStringLiteral("×\tA");
  select(2, 1, 2, 1);
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(m.dt.text(2, 1), "×");
  EXPECT_EQ(m.dt.text(2, 2), "");
  EXPECT_EQ(source.text(1, 2), "4");
  select(2, 3, 2, 3);
  m.mnuPaste_Click();
  EXPECT_EQ(m.dt.text(2, 4), "A");
  EXPECT_EQ(source.text(1, 5), "");  // not a mark
  // With Shift held as well, Ctrl+X is not a cut and the mark stays.
  key(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(m.dt.text(2, 3), "×");
}

class DisplayMode : public Matrix, public ::testing::WithParamInterface<QString> {};

TEST_P(DisplayMode, OffersOnlyCopyAndChangesNothing) {
  source.setText(1, 6, QStringLiteral("4"));
  frmDispDt& m = open(GetParam());
  m.flxDt_MouseDown(Qt::RightButton, QPoint(10, 10));
  // The popup is closed at once; its actions keep the enabled state that the right click gave
  // them.
  m.mnuShortcut->close();
  EXPECT_TRUE(m.mnuCopy->isEnabled());
  for (QAction* a : {m.mnuCut, m.mnuPaste, m.mnuInput}) EXPECT_FALSE(a->isEnabled());
  const QString before = m.dt.text(2, 5);
  // Double click, Delete and Ctrl+V are tried in turn on one cell, and none may reach the grid,
  // the source or InputDlgOk.
  select(2, 5, 2, 5);
  m.flxDt_DblClick();
  key(Qt::Key_Delete);
  m_ui->clipboard = QStringLiteral("×");
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(m.dt.text(2, 5), before);
  EXPECT_EQ(source.text(1, 6), "4");
  EXPECT_FALSE(conditions::inputDlgParam().InputDlgOk);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(m_ui->clipboard, "×");  // the grid ignores every key here
}

std::string modeName(const ::testing::TestParamInfo<QString>& info) {
  // Picked by index, so the order must match the values below. Test names may hold only ASCII
  // letters, digits and underscores, hence the separate names.
  const char* names[] = {"Count", "ByShift", "ByDay"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayMode,
                         ::testing::Values(views::kMode可能人数, views::kMode勤務別,
                                           views::kMode日別),
                         modeName);

TEST_F(Matrix, PersonModeRightClickOffersEverything) {
  frmDispDt& m = open(views::kMode個人別);
  m.flxDt_MouseDown(Qt::RightButton, QPoint(10, 10));
  m.mnuShortcut->close();
  for (QAction* a : {m.mnuCopy, m.mnuCut, m.mnuPaste, m.mnuInput}) EXPECT_TRUE(a->isEnabled());
  EXPECT_EQ(m.lblMsg->text(), "本フォームは入力可");
  // isVisibleTo asks whether the frame would show along with its parent, so the window itself need
  // not be shown.
  EXPECT_TRUE(m.frComment->isVisibleTo(&m));
}

TEST_F(Matrix, EveryModeCanBeGrabbed) {
  // Marks, reservations for a shift and for a day off, and a holiday, so the pictures include the
  // special cells.
  source.setText(2, 6, QStringLiteral("5"));
  source.setText(1, 4, QStringLiteral("2"));
  period().ReserveTable(1, 3) = 1;
  period().ReserveTable(1, 8) = 4;
  period().DayClass[7] = 1;
  const std::pair<QString, const char*> modes[] = {{views::kMode可能人数, "matrix_count"},
                                                   {views::kMode個人別, "matrix_person"},
                                                   {views::kMode勤務別, "matrix_shift"},
                                                   {views::kMode日別, "matrix_day"}};
  for (const auto& [mode, file] : modes) {
    frmDispDt& m = open(mode);
    m.show();
    m.flxDt->refresh();
    const QImage shot = m.grab().toImage();
    EXPECT_GE(shot.width(), 800);
    qttest::saveShot(shot, file);
  }
}

}  // namespace
