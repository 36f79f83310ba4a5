// The individual-conditions page of the staffing window: the texts of the
// flex conditions and of the lower limits on bare grids, then the page in
// the window on the period database (rows 1 .. 4 of its shift types hold
// the numbers 3 半, 2 夜, 1 日 and 4 公, a day off; groups 1, 2 and 3).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "condition_window_fixture.h"
#include "conditions/editor_commands.h"
#include "conditions/input_dialogs.h"
#include "conditions/kobetu_grids.h"
#include "conditions/kobetu_page.h"
#include "conditions/staffing_window.h"
#include "db/settings_store.h"
#include "generator/flex_staffing.h"
#include "generator/rule_tables.h"
#include "generator/shift_counts.h"
#include "qtui/grid_view.h"

namespace {

using conditions::frm要員設定;
using conditions::KobetuPage;
namespace k = db::keys;

const QString kCrLf = QStringLiteral("\r\n");
QString tabs(int n) { return QString(n, u'\t'); }
// Each day's cell ends in a tab, so `days` counts the tabs that follow `first`, and `first` may
// bring tabs of its own. line("2", 28) is 28 days with a 2 on day 1, and line("1\t2\t2", 28) is 30
// days, because two tabs are already inside.
QString line(const QString& first, int days) { return first + tabs(days) + kCrLf; }
// Rows 1 to 4 and row 7 are written with their tabs, while the hidden rows 5 and 6 are a bare line
// end each. For 30 days every full line is 32 characters long.
QString untouched(int days) { return line({}, days).repeated(4) + kCrLf + kCrLf + line({}, days); }

// Works on bare grid::Grid objects without a window. The period database is still needed, because
// the number of days and the known shifts and groups come from it.
class KobetuGrids : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check
    // load() would run on a half-prepared database.
    if (HasFatalFailure()) return;
    ASSERT_GT(load(), 0);
  }
  // Saving also tidies the grid itself (a 0 count is emptied, 03 becomes 3), so a test that looks
  // at cells after this call sees the tidied values.
  QString saved(grid::Grid& g) {
    QString text;
    EXPECT_TRUE(conditions::FlexConditionText(g, text));
    return text;
  }
};

TEST_F(KobetuGrids, AnUntouchedConditionIsSevenLinesOfEmptyDays) {
  grid::Grid g;
  conditions::SetUpFlexGrid(g, 0);
  EXPECT_EQ(saved(g), untouched(30));
}

TEST_F(KobetuGrids, TheTwentyEightDayExampleToTheByte) {
  // Must be set before SetUpFlexGrid, which sizes the grid from it: 28 days and the heading column
  // make 29 columns.
  model::period().Day_Cnt = 28;
  grid::Grid g;
  conditions::SetUpFlexGrid(g, 1);
  ASSERT_EQ(g.cols(), 29);
  EXPECT_EQ(g.text(0, 0), "条件 Ｂ");
  // Row 1 is the head count, rows 2 to 4 are the shifts and row 7 is the group. Column 1 is day 1.
  g.setText(1, 1, "2");
  g.setText(2, 1, "3");
  g.setText(3, 1, "1");
  g.setText(7, 1, "2");
  EXPECT_EQ(saved(g), line("2", 28) + line("3", 28) + line("1", 28) + line({}, 28) + kCrLf + kCrLf +
                          line("2", 28));
}

TEST_F(KobetuGrids, ZeroCountsAreEmptiedAndGroupsWrittenPlain) {
  grid::Grid g;
  conditions::SetUpFlexGrid(g, 0);
  // Day 1 has a count of 0, which is stored as an empty cell, so the text begins with a tab and
  // then the 3 of day 2. In the group row "03" and " 2" become 3 and 2, and the 28 days left
  // follow as tabs.
  g.setText(1, 1, "0");
  g.setText(1, 2, "3");
  g.setText(7, 1, "03");
  g.setText(7, 2, " 2");
  const QString text = saved(g);
  EXPECT_TRUE(text.startsWith(QStringLiteral("\t3\t\t")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("3\t2\t") + tabs(28) + kCrLf));
  // The tidied values are written back to the grid as well as to the text.
  EXPECT_EQ(g.text(1, 1), "");
  EXPECT_EQ(g.text(7, 1), "3");
}

TEST_F(KobetuGrids, ATextOfThirtyOneDaysLoadsIntoThirtyAndSavesThirty) {
  QString stored;
  for (int r = 1; r <= 7; ++r) {
    QString l;
    // Rows 5 and 6 get no tabs, as in a stored text. Only row 1 carries figures, 1 to 31, so a
    // shift by one day would show.
    if (r != 5 && r != 6)
      for (int d = 1; d <= 31; ++d) l += (r == 1 ? QString::number(d) : QString()) + u'\t';
    stored += l + kCrLf;
  }
  grid::Grid g;
  conditions::SetUpFlexGrid(g, 0);
  conditions::LoadFlexGrid(g, stored);
  EXPECT_EQ(g.text(1, 30), "30");
  QString expected;
  for (int d = 1; d <= 30; ++d) expected += QString::number(d) + u'\t';
  const QString text = saved(g);
  // Day 31 is dropped, and mid(32) cuts the first untouched line (30 tabs and two line-end
  // characters) so that the numbered line can take its place.
  EXPECT_EQ(text, expected + kCrLf + untouched(30).mid(32));
}

// `text` is entered alone in an otherwise empty grid, and `stored` is whether FlexConditionText
// then accepts the grid.
struct FlexCellCase {
  const char* name;
  int row;
  const char* text;
  bool stored;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the bytes of the struct.
void PrintTo(const FlexCellCase& c, std::ostream* os) { *os << c.name; }

class FlexCells : public KobetuGrids, public ::testing::WithParamInterface<FlexCellCase> {};

TEST_P(FlexCells, OnlyWorkingShiftsAndKnownGroupsAreStored) {
  grid::Grid g;
  conditions::SetUpFlexGrid(g, 0);
  // Column 5 is day 5. With no other cell filled, the result depends on this entry alone.
  g.setText(GetParam().row, 5, GetParam().text);
  QString text;
  EXPECT_EQ(conditions::FlexConditionText(g, text), GetParam().stored);
}

// Rows 2 to 4 take the number of a working shift, here 1, 2 or 3; 4 is a day off and 5 does not
// exist. A shift is rounded, so 0.6 becomes 1, but a count must be whole and from 0 to 32767. Row
// 7 takes a known group, -1 or 999. Digits in hidden row 5 do no harm because that row is not
// written.
const FlexCellCase kFlexCells[] = {
    {"ShiftZero", 2, "0", false},
    {"DayOffType", 3, "4", false},
    {"NoSuchShift", 4, "5", false},
    {"Shift100", 2, "100", false},
    {"Shift200", 3, "200", false},
    {"Shift999", 4, "999", false},
    {"GroupZero", 7, "0", false},
    {"GroupSeven", 7, "7", false},
    {"HalfDayShift", 2, "3", true},
    {"NightShift", 4, "2", true},
    {"RoundedToShift1", 3, "0.6", true},
    {"NoGroup", 7, "-1", true},
    {"AnyGroup", 7, "999", true},
    {"GroupThree", 7, "3", true},
    {"HiddenRowDigits", 5, "4", true},
    {"ZeroCount", 1, "0", true},
    {"LargestCount", 1, "32767", true},
    {"FullWidthCount", 1, "３", true},
    {"NegativeCount", 1, "-1", false},
    {"FractionalCount", 1, "2.5", false},
    {"CountBeyondTheLargest", 1, "32768", false},
    {"CountOfElevenDigits", 1, "99999999999", false},
};
// The case name becomes the end of the test name, so names must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Save, FlexCells, ::testing::ValuesIn(kFlexCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KobetuGrids, DigitsAppendInTheMarkedCellAndReplaceElsewhere) {
  grid::Grid g;
  conditions::SetUpFlexGrid(g, 0);
  // Carries the state from one key press to the next: a digit is appended in the cell it marks and
  // replaces the content of another cell.
  conditions::TypedCell marker;
  auto key = [&](int k) { conditions::FlexKeyDown(g, marker, k); };
  g.setRow(2);
  g.setCol(1);
  key(Qt::Key_1);
  key(Qt::Key_2);
  EXPECT_EQ(g.text(2, 1), "12");
  // A bare grid has no view to move the cursor, so the test sets the new column itself. The 7
  // already in that cell is then replaced by the 5, not extended to 75.
  key(Qt::Key_Right);  // the view then moves on
  g.setCol(2);
  g.setText(2, 2, "7");
  key(Qt::Key_5);
  EXPECT_EQ(g.text(2, 2), "5");
  g.setText(3, 3, "3");
  g.setText(4, 3, "4");
  g.setRow(3);
  g.setCol(3);
  // Enter goes from (3,3) down to (4,3) and marks that cell, so the 1 is appended to the 4 found
  // there and gives 41.
  key(Qt::Key_Return);
  key(Qt::Key_1);
  EXPECT_EQ(g.text(4, 3), "41");
  // Enter walks through the hidden rows; what is typed there is not stored.
  key(Qt::Key_Return);
  key(Qt::Key_9);
  key(Qt::Key_Return);
  key(Qt::Key_9);
  EXPECT_EQ(std::make_pair(g.row(), g.text(6, 3)), std::make_pair(6, QString("9")));
  // The first Enter leads from row 6 to row 7, the second from row 7 to row 1 of the next day.
  key(Qt::Key_Return);
  key(Qt::Key_Return);
  EXPECT_EQ(std::make_pair(g.row(), g.col()), std::make_pair(1, 4)) << "last row: next column";
  g.setRow(7);
  // Column 30 is the last day, so Enter in its last row starts again at day 1.
  g.setCol(30);
  key(Qt::Key_Return);
  EXPECT_EQ(std::make_pair(g.row(), g.col()), std::make_pair(1, 1));
  QString text;
  // The result is not checked, because 12, 5 and 41 are no shifts of this period and the grid is
  // refused. The text must hold its lines even so: indexes 4 and 5 are the hidden rows 5 and 6,
  // where the typed 9s must not appear.
  conditions::FlexConditionText(g, text);
  EXPECT_EQ(text.split(kCrLf)[4], "");
  EXPECT_EQ(text.split(kCrLf)[5], "");
  key(Qt::Key_Backspace);
  g.setRow(2);
  g.setCol(1);
  // Backspace takes off only the last digit, 12 to 1, although other cells were typed in since.
  // Delete empties the whole cell.
  key(Qt::Key_Backspace);
  EXPECT_EQ(g.text(2, 1), "1");
  key(Qt::Key_Delete);
  EXPECT_EQ(g.text(2, 1), "");
}

// `saved` is null where saving must be refused. `rows` counts the heading row, the filled rows and
// one blank row, with 3 as the least, so two stored lines give 4. A fourth field is dropped, and
// loading stops at a line without a first field, which is why 日 in the fourth case is lost.
TEST_F(KobetuGrids, LowerLimitsAreThreeFieldsPerLine) {
  struct {
    const char* stored;
    const char* saved;
    int rows;
  } const cases[] = {
      {"", "", 3},
      {"夜\t2\t4\t\r\n早\t5\t3\t\r\n", "夜\t2\t4\t\r\n早\t5\t3\t\r\n", 4},
      {"夜\t2\t4\tx\t\r\n", "夜\t2\t4\t\r\n", 3},
      {"夜\t2\t4\t\r\n\t1\t1\t\r\n日\t1\t2\t\r\n", "夜\t2\t4\t\r\n", 3},
      {"夜\t2\r\n", nullptr, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    grid::Grid g;
    conditions::SetUpMinKinmuGrid(g);
    conditions::LoadMinKinmuGrid(g, c.stored);
    EXPECT_EQ(g.rows(), c.rows);
    EXPECT_EQ(g.text(1, 0), "1");
    EXPECT_EQ(g.text(g.rows() - 1, 0), "") << "the blank row";
    QString text;
    conditions::MissingCell missing;
    EXPECT_EQ(conditions::MinKinmuText(g, text, missing), c.saved != nullptr);
    if (c.saved) {
      EXPECT_EQ(text, c.saved);
    } else {
      // The line "夜\t2" loads with its third field empty, and the refusal reports that cell, row 1
      // and column 3.
      EXPECT_EQ(std::make_pair(missing.row, missing.col), std::make_pair(1, 3));
    }
  }
}

TEST_F(KobetuGrids, RowsBelowAnEmptiedRowAreStillCheckedAndStored) {
  grid::Grid g;
  conditions::SetUpMinKinmuGrid(g);
  conditions::LoadMinKinmuGrid(g, "夜\t2\t4\t\r\n早\t5\t3\t\r\n日\t1\t\t\r\n");
  // Empties row 1 above a complete row 2 and a row 3 without its third field. Saving skips an
  // empty row and goes on, whereas loading stops at one, so the gap at (3,3) must still be found.
  for (int c = 1; c <= 3; ++c) g.setText(1, c, QString());
  QString text;
  conditions::MissingCell missing;
  EXPECT_FALSE(conditions::MinKinmuText(g, text, missing));
  EXPECT_EQ(std::make_pair(missing.row, missing.col), std::make_pair(3, 3));
  g.setText(3, 3, "2");
  ASSERT_TRUE(conditions::MinKinmuText(g, text, missing));
  EXPECT_EQ(text, "早\t5\t3\t\r\n日\t1\t2\t\r\n");
}

TEST_F(KobetuGrids, AClickOnTheBlankRowOpensARowBelowACompleteOne) {
  grid::Grid g;
  conditions::SetUpMinKinmuGrid(g);
  conditions::LoadMinKinmuGrid(g, QString());
  // A new row needs two things: the row clicked is the last one, and the row above it has all
  // three fields.
  EXPECT_FALSE(conditions::AddMinKinmuRow(g, 2)) << "row 1 is empty";
  g.setText(1, 1, "夜");
  g.setText(1, 3, "4");
  EXPECT_FALSE(conditions::AddMinKinmuRow(g, 2)) << "row 1 lacks its group";
  g.setText(1, 2, "2");
  EXPECT_FALSE(conditions::AddMinKinmuRow(g, 1)) << "not the last row";
  ASSERT_TRUE(conditions::AddMinKinmuRow(g, 2));
  EXPECT_EQ(g.rows(), 4);
  // The former blank row gets its number 2, and a new row without a number follows it as the blank
  // one.
  EXPECT_EQ(g.text(2, 0), "2");
  EXPECT_EQ(g.text(3, 0), "");
  // 0 stands for a row without a gap; otherwise the result is the first empty column, counted from
  // 1.
  EXPECT_EQ(conditions::FirstEmptyCol(g, 1), 0);
  EXPECT_EQ(conditions::FirstEmptyCol(g, 2), 1);
}

// The page in the window.
class KobetuPageTest : public conditionstest::ConditionWindowTest<frm要員設定> {
 protected:
  void SetUp() override {
    ConditionWindowTest::SetUp();
    if (HasFatalFailure()) return;
    completeCombinationCounts();
    ASSERT_GT(load(), 0);
  }
  // The page reads the settings while it opens, so a test that needs certain stored values must
  // write them before this call. `page` points into the window held by `w` and is valid only as
  // long as that window is.
  void openPage() {
    w.reset(new frm要員設定);
    w->show();
    // selectTab counts from 1, while `pages` and the index of TabStrip1 count from 0, so tab 5 is
    // pages[4] here and index 4 in the checks.
    w->selectTab(5);
    qttest::waitTimersFired(w.get());
    page = static_cast<KobetuPage*>(w->pages[4].get());
  }
  grid::Grid& flex(int i) { return page->flexGrid[static_cast<size_t>(i)]; }
  // rowSel and colSel name the far corner of the block; left at -1, the selection is the single
  // cell.
  void select(grid::Grid& g, int row, int col, int rowSel = -1, int colSel = -1) {
    g.setRow(row);
    g.setCol(col);
    g.setRowSel(rowSel < 0 ? row : rowSel);
    g.setColSel(colSel < 0 ? col : colSel);
  }
  QString setting(const db::SettingName& key) { return db::GetDt(key).toString(); }
  QStringList boxes() { return m_ui->texts(QStringLiteral("msgBox")); }
  // Runs the handler of the closing button. The window disappears only when the save went through,
  // so its visibility tells a test whether the save was refused.
  void save() { w->cmd閉じる_Click(0); }
  // After the page saved day 2 of the first flex grid as 2 members of group
  // 3 on shifts 1 and 2 and a lower limit of 4 夜 for group 3: the creation
  // run reads them as those numbers.
  void expectTheCreationRunReadsTheFigures() {
    // Loads again so that the rule tables are built from what was just stored and not from the
    // state before the page opened.
    ASSERT_GT(load(), 0);
    generator::FlexCondArray cond;
    ASSERT_EQ(generator::ReadFlexCond(cond, 0), 7);
    // Both indexes count from 0: the first is the grid row less one, the second the day less one.
    // cond[6][1] is therefore the group in row 7 for day 2.
    EXPECT_EQ(cond[0][1], "2");
    EXPECT_EQ(cond[1][1], "1");
    EXPECT_EQ(cond[2][1], "2");
    EXPECT_EQ(cond[6][1], "3");
    EXPECT_EQ(cond[0][0], "");
    const generator::FlexDay& day2 = generator::ruleTables().flex[0][1];
    EXPECT_EQ(day2.required, 2);
    EXPECT_EQ(day2.groupText, "3");
    EXPECT_EQ(day2.shiftCount, 2);
    const auto& limits = generator::ruleTables().minCountLines;
    ASSERT_EQ(limits.size(), 1u);
    // The stored text names the shift 夜, and the run resolves it to its number 2.
    EXPECT_EQ(limits[0].shift, 2);
    EXPECT_EQ(limits[0].group, day2.group) << "both name group 3";
    EXPECT_EQ(limits[0].minimum, 4);
  }

  KobetuPage* page = nullptr;
};

TEST_F(KobetuPageTest, FirstDisplayShowsConditionAAndTheStoredTexts) {
  db::SetDt(k::T_基本設定::個人条件_勤務回数下限, QStringLiteral("夜\t2\t4\t\r\n"));
  db::SetDt(k::T_基本設定::個人条件_フレックス要員_1, line("2", 30));
  db::SetDt(k::T_基本設定::個人条件_フレックス要員_優先, 0);
  openPage();
  EXPECT_EQ(page->minGrid.text(0, 1), "勤務略称");
  EXPECT_EQ(page->minGrid.text(1, 1), "夜");
  EXPECT_EQ(flex(1).text(1, 1), "2");
  EXPECT_FALSE(page->chkPri->isChecked());
  EXPECT_TRUE(page->flx_フレックス要員[0]->isVisible());
  EXPECT_FALSE(page->flx_フレックス要員[1]->isVisible());
  EXPECT_TRUE(page->lblFlexNo[0]->font().bold());
  EXPECT_EQ(flex(0).text(0, 1), "01月");
  // Filling the grids from the settings must not count as an edit.
  EXPECT_EQ(shell::state().DataChanged, 0);
}

TEST_F(KobetuPageTest, LabelsSwitchConditionsAndTheActiveGridFollowsTheFocus) {
  openPage();
  // The label is switched by the release of the mouse button, so the event is built by hand and
  // sent directly to it.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                      page->lblFlexNo[2]->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(page->lblFlexNo[2], &release);
  EXPECT_TRUE(page->flx_フレックス要員[2]->isVisible());
  EXPECT_FALSE(page->flx_フレックス要員[0]->isVisible());
  EXPECT_TRUE(page->lblFlexNo[2]->font().bold());
  EXPECT_FALSE(page->lblFlexNo[0]->font().bold());
  EXPECT_EQ(page->activeFlex, 0) << "a label does not move the focus";
  // A widget gets the keyboard focus only in the active window, and activation may take a while,
  // hence the wait for activeFlex below.
  w->activateWindow();
  page->flx_フレックス要員[2]->setFocus();
  qttest::waitUntil([this] { return page->activeFlex == 2; }, "the focused grid to become active");
  EXPECT_EQ(page->activeFlex, 2);
  m_ui->clipboard = QStringLiteral("3");
  // The paste goes to the grid named by activeFlex. The same cell of condition A is checked too,
  // since it would be filled if the active grid had stayed 0.
  select(flex(2), 2, 4);
  page->mnuFlexPaste_Click();
  EXPECT_EQ(flex(2).text(2, 4), "3");
  EXPECT_EQ(flex(0).text(2, 4), "");
}

struct RefusalCase {
  const char* name;
  int row;
  const char* text;
};

TEST_F(KobetuPageTest, ARefusedConditionBKeepsAStoredAndNothingAfterIt) {
  const RefusalCase cases[] = {{"ShiftZero", 2, "0"},   {"DayOff", 3, "4"},
                               {"NoSuchShift", 4, "7"}, {"Shift100", 2, "100"},
                               {"Shift200", 3, "200"},  {"Shift999", 4, "999"},
                               {"GroupZero", 7, "0"}};
  db::SetDt(k::T_基本設定::個人条件_フレックス要員_優先, 1);
  openPage();
  // The stored value is 1 and the box now says 0, so the check after a refusal shows whether the
  // priority was written too early.
  page->chkPri->setChecked(false);
  flex(0).setText(1, 2, "2");
  flex(0).setText(2, 2, "1");
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for every case, so that what is found afterwards was written by this save and not by
    // the one before.
    for (const auto& key :
         {k::T_基本設定::個人条件_フレックス要員_0, k::T_基本設定::個人条件_フレックス要員_1,
          k::T_基本設定::個人条件_フレックス要員_2})
      db::SetDt(key, QString());
    m_ui->shown.clear();
    // Leaves the page first, so that the check for index 4 proves that the refusal brings its tab
    // back to the front.
    w->selectTab(1);
    flex(1).setText(c.row, 3, c.text);
    save();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->TabStrip1->currentIndex(), 4);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith("フレックス要員のデータに保存出来ないデータがあります。"));
    EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_0).left(3), "\t2\t");
    EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_1), "");
    EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_2), "");
    EXPECT_EQ(db::GetDt(k::T_基本設定::個人条件_フレックス要員_優先).toLong(), 1);
    EXPECT_EQ(flex(1).text(c.row, 3), c.row == 7 ? "0" : c.text) << "the grid keeps it";
    // Still set after the refusal, so the entries go on counting as unsaved.
    EXPECT_EQ(shell::state().DataChanged, -1);
    // Removes the bad entry, so that the next case is refused for its own cell only.
    flex(1).setText(c.row, 3, QString());
  }
  flex(1).setText(7, 3, "-1");
  flex(1).setText(7, 4, "999");
  save();
  EXPECT_FALSE(w->isVisible());
  // Days 1 and 2 are empty, day 3 is -1 and day 4 is 999; the 26 tabs left make up 30 days.
  EXPECT_TRUE(setting(k::T_基本設定::個人条件_フレックス要員_1)
                  .endsWith(QStringLiteral("\t\t-1\t999\t") + tabs(26) + kCrLf));
  // A condition nobody touched is stored as its lines of empty days, not as an empty string.
  EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_2), untouched(30));
  EXPECT_EQ(db::GetDt(k::T_基本設定::個人条件_フレックス要員_優先).toLong(), 0);
}

// A count that is no whole number of members the creation run can read is
// refused naming its cell, typed key by key or pasted: condition A before it
// is stored, nothing of B, and the cell keeps what was entered until it is
// mended and saved.
struct CountEntryCase {
  // Exactly one of `typed` and `pasted` is filled, and the test chooses the way of entry by it.
  const char* name;
  const char* typed;   // key by key, "" when pasted
  const char* pasted;  // with Ctrl+V, "" when typed
};
void PrintTo(const CountEntryCase& c, std::ostream* os) { *os << c.name; }

class FlexCountEntry : public KobetuPageTest,
                       public ::testing::WithParamInterface<CountEntryCase> {};

TEST_P(FlexCountEntry, IsRefusedNamingTheCellAndNothingOfItsConditionStored) {
  const CountEntryCase& c = GetParam();
  // Read before the page opens, to show later that B and C are unchanged, whatever the database
  // held for them.
  const QString storedB = setting(k::T_基本設定::個人条件_フレックス要員_1);
  const QString storedC = setting(k::T_基本設定::個人条件_フレックス要員_2);
  openPage();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                      page->lblFlexNo[1]->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(page->lblFlexNo[1], &release);
  qtui::GridView* view = page->flx_フレックス要員[1];
  const auto clickCell = [view](int row, int col) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(row, col).center());
  };
  // Turns each digit into its key, which works for digits only. Entries with a minus sign or a
  // decimal point therefore have to be pasted.
  const auto type = [view](const QString& digits) {
    for (QChar d : digits) QTest::keyClick(view, Qt::Key(Qt::Key_0 + d.digitValue()));
  };
  w->activateWindow();
  clickCell(2, 3);
  qttest::waitUntil([this] { return page->activeFlex == 1; }, "the clicked grid to become active");
  type("1");
  clickCell(1, 3);
  const QString entered = QString::fromUtf8(*c.typed ? c.typed : c.pasted);
  if (*c.typed) {
    type(entered);
  } else {
    m_ui->clipboard = entered;
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  }
  // The grid takes the entry as it is, full-width characters included; it is judged only on
  // saving. If the entry had not arrived, the checks below would prove nothing.
  ASSERT_EQ(flex(1).text(1, 3), entered);
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("「条件B 必要合計人数 3日」の %1 は保存できません。"
                                                "\r\n0～32767 の整数を入力して下さい。")
                                     .arg(entered)});
  EXPECT_EQ(titles(), QStringList{"入力エラー"});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->TabStrip1->currentIndex(), 4);
  EXPECT_EQ(flex(1).text(1, 3), entered) << "the grid keeps it";
  // A comes before B and has been written by the time B is refused. Its text is kept to compare
  // with the one after the second save.
  const QString storedA = setting(k::T_基本設定::個人条件_フレックス要員_0);
  EXPECT_TRUE(storedA.endsWith(line({}, 30))) << "stored as the page stores it";
  EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_1), storedB);
  EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_2), storedC);

  clickCell(1, 3);
  QTest::keyClick(view, Qt::Key_Delete);
  type("2");
  // Forgets the refusal, so that the list below holds only the boxes of the second save.
  m_ui->shown.clear();
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_0), storedA);
  // Days 1 and 2 of B held 1 and 2 before.
  EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_1),
            line("1\t2\t2", 28) + line("\t\t1", 28) + line({}, 30) + line({}, 30) + kCrLf + kCrLf +
                line({}, 30));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlexCountEntry,
                         ::testing::Values(CountEntryCase{"ElevenDigitsTyped", "99999999999", ""},
                                           CountEntryCase{"ElevenDigitsPasted", "", "99999999999"},
                                           CountEntryCase{"NegativePasted", "", "-1"},
                                           CountEntryCase{"FullWidthNegativePasted", "", "－２"},
                                           CountEntryCase{"FractionPasted", "", "2.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A count stored before the editor refused it, too large for the run's
// number, is read as the largest one: a need never met that the run reports,
// not one wrapped below zero that every day meets.
TEST_F(KobetuPageTest, ACountTooLargeInAnOlderTextIsAlwaysShort) {
  // The count and shift 1 both stand on day 2, after one leading tab. The five bare line ends are
  // rows 3 to 7.
  db::SetDt(k::T_基本設定::個人条件_フレックス要員_0,
            line("\t99999999999", 29) + line("\t1", 29) + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf);
  ASSERT_GT(load(), 0);
  const generator::FlexDay& day2 = generator::ruleTables().flex[0][1];
  // 99999999999 does not fit a 32-bit integer either, so it has to be capped at 32767 without
  // first passing through one.
  EXPECT_EQ(day2.required, 32767);
  EXPECT_TRUE(day2.listed);
  const QString shortage = generator::GetFlexYoinShort();
  EXPECT_TRUE(shortage.contains(QStringLiteral("条件 A"))) << shortage.toStdString();
  EXPECT_TRUE(shortage.contains(QStringLiteral(":32767"))) << shortage.toStdString();
}

TEST_F(KobetuPageTest, AnIncompleteLowerLimitRefusesWithTheCursorOnItsGap) {
  db::SetDt(k::T_基本設定::個人条件_勤務回数下限, QStringLiteral("夜\t2\t4\t\r\n"));
  openPage();
  // Row 1 is complete, so the click on the blank row 2 opens a new row below it, and row 2 can
  // then be filled with a gap in column 2.
  page->flx_個別_勤務回数下限_Click(2);
  page->minGrid.setText(2, 1, "日");
  page->minGrid.setText(2, 3, "5");
  flex(0).setText(1, 1, "2");
  w->selectTab(2);
  save();
  EXPECT_EQ(boxes(), QStringList{"「勤務回数下限設定」に、未入力データがあります！"});
  EXPECT_EQ(w->TabStrip1->currentIndex(), 4);
  EXPECT_EQ(std::make_pair(page->minGrid.row(), page->minGrid.col()), std::make_pair(2, 2));
  EXPECT_EQ(page->minGrid.topRow(), 2);
  EXPECT_EQ(setting(k::T_基本設定::個人条件_勤務回数下限), "夜\t2\t4\t\r\n");
  // The lower limits are checked before any flex condition is written, so even the valid count
  // entered in A is not stored.
  EXPECT_EQ(setting(k::T_基本設定::個人条件_フレックス要員_0), "") << "flex not saved either";
  EXPECT_TRUE(w->isVisible());
}

TEST_F(KobetuPageTest, DeleteEmptiesAndDecoloursAndCompleteRowsBelowAreStored) {
  db::SetDt(k::T_基本設定::個人条件_勤務回数下限, QStringLiteral("夜\t2\t4\t\r\n日\t3\t1\t\r\n"));
  openPage();
  grid::Grid& g = page->minGrid;
  // Gives the cell a colour, so that the test can see Delete take it back to 0 along with the
  // text.
  g.setBackColor(1, 2, 0xFF);
  select(g, 1, 1, 1, 3);
  page->flx_個別_勤務回数下限_KeyDown(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(g.text(1, 2), "");
  EXPECT_EQ(g.backColor(1, 2), 0);
  EXPECT_EQ(shell::state().DataChanged, -1);
  save();
  EXPECT_FALSE(w->isVisible());
  // The emptied row 1 is skipped, and the complete row 2 becomes the first stored line.
  EXPECT_EQ(setting(k::T_基本設定::個人条件_勤務回数下限), "日\t3\t1\t\r\n");
}

TEST_F(KobetuPageTest, PasteAddsNoRowsAndCutEmptiesTheBlock) {
  openPage();
  grid::Grid& g = page->minGrid;
  ASSERT_EQ(g.rows(), 3);
  // Three lines are pasted at row 1 of a grid whose last row is 2, so the line of 公 finds no row
  // and is dropped.
  m_ui->clipboard = QStringLiteral("夜\t2\t4\r\n日\t1\t2\r\n公\t3\t1");
  select(g, 1, 1);
  page->flx_個別_勤務回数下限_KeyDown(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g.rows(), 3);
  EXPECT_EQ(g.text(1, 1), "夜");
  EXPECT_EQ(g.text(2, 1), "日") << "the blank row exists and takes its line";
  select(flex(0), 1, 1, 2, 2);
  for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) flex(0).setText(r, c, "1");
  page->flx_フレックス要員_KeyDown(0, Qt::Key_X, Qt::ControlModifier);
  // Cells are parted by a tab and rows by a line end, with none after the last row.
  EXPECT_EQ(m_ui->clipboard, "1\t1\r\n1\t1");
  for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) EXPECT_EQ(flex(0).text(r, c), "");
}

TEST_F(KobetuPageTest, TheCountListOffersOneToThirtyOne) {
  db::SetDt(k::T_基本設定::個人条件_勤務回数下限, QStringLiteral("夜\t2\t4\t\r\n"));
  openPage();
  grid::Grid& g = page->minGrid;
  select(g, 1, 1);
  qtui::GridView* view = page->flx_個別_勤務回数下限;
  // A point 4 pixels into column 3, past the widths of columns 0 to 2. The cursor stands in column
  // 1, so it is this position that makes column 3 the one to be filled.
  page->DblClickPos = view->mapToGlobal(
      QPoint(view->colWidthPx(0) + view->colWidthPx(1) + view->colWidthPx(2) + 4, 4));
  QStringList offered;
  // Has to be arranged before InputMinKinmu, which does not return until its modal dialog is
  // closed; the callback reads the list and closes it.
  conditionstest::whenModal([&](QWidget* d) {
    auto* list = static_cast<conditions::frm入力_リスト*>(d);
    for (int i = 0; i < list->cmbリスト->count(); ++i) offered << list->cmbリスト->itemText(i);
    // Entry 0 is the blank one, so choosing it empties the cell. The limit then lacks its third
    // field, and the save below is refused.
    list->cmbリスト->setCurrentIndex(0);
    list->Cmd[0]->click();
  });
  page->InputMinKinmu();
  QStringList expected{""};
  for (int n = 1; n <= 31; ++n) expected << QString::number(n);
  EXPECT_EQ(offered, expected);
  EXPECT_EQ(g.text(1, 3), "");
  save();
  EXPECT_EQ(boxes(), QStringList{"「勤務回数下限設定」に、未入力データがあります！"});
}

TEST_F(KobetuPageTest, TheShiftListNamesEachTypeAndItsKind) {
  openPage();
  // Row 3 is a shift row, so the list offered is the one of shift numbers.
  select(flex(0), 3, 2);
  QStringList items;
  QString caption;
  conditionstest::whenModal([&](QWidget* d) {
    auto* list = static_cast<conditions::frm入力_リストボックス*>(d);
    caption = d->windowTitle();
    for (int i = 0; i < list->lstItem->count(); ++i) items << list->lstItem->item(i)->text();
    // The second entry is 夜 with the number 2. The cell must receive that number, not the position
    // 1 in the list.
    list->lstItem->setCurrentRow(1);
    list->cmdOk[0]->click();
  });
  page->InputFlexYoin();
  EXPECT_EQ(caption, "勤務番号リスト");
  // The entries follow the rows of the shift types, not their numbers. The last field tells the
  // kind: 半 for a half day, 休 for a day off and a blank for the others.
  EXPECT_EQ(items, (QStringList{"  3\t半\t半日\t半", "  2\t夜\t夜勤\t ", "  1\t日\t日勤\t ",
                                "  4\t公\t公休\t休"}));
  EXPECT_EQ(flex(0).text(3, 2), "2");
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(KobetuPageTest, WhatThePageSavesTheCreationRunReadsAsShown) {
  openPage();
  flex(0).setText(1, 2, "2");
  flex(0).setText(2, 2, "1");
  flex(0).setText(3, 2, "2");
  // Entered with a leading zero, to show that the run reads the group as 3.
  flex(0).setText(7, 2, "03");
  page->minGrid.setText(1, 1, "夜");
  page->minGrid.setText(1, 2, "3");
  page->minGrid.setText(1, 3, "4");
  save();
  ASSERT_FALSE(w->isVisible());
  expectTheCreationRunReadsTheFigures();
}

// Figures pasted in full-width digits, as a Japanese sheet may hold them,
// are stored as the half-width numbers that the creation run reads.
TEST_F(KobetuPageTest, FullWidthFiguresPastedAreReadByTheCreationRunAsShown) {
  openPage();
  const auto pasteAt = [this](qtui::GridView* view, int row, int col, const char* text) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(row, col).center());
    m_ui->clipboard = QString::fromUtf8(text);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  };
  // The three lines run down column 2 from row 1: a count of 2 and the shifts 1 and 2.
  pasteAt(page->flx_フレックス要員[0], 1, 2, "２\r\n１\r\n２");
  pasteAt(page->flx_フレックス要員[0], 7, 2, "０３");
  pasteAt(page->flx_個別_勤務回数下限, 1, 1, "夜\t３\t４");
  // The cells still hold the full-width digits after the paste, so the conversion must take place
  // on saving.
  ASSERT_EQ(flex(0).text(3, 2), "２");
  ASSERT_EQ(page->minGrid.text(1, 3), "４");
  // Taken before the button is pressed, since a successful save closes the window.
  qttest::saveShot(w->grab().toImage(), "kobetu_full_width_pasted");
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  ASSERT_FALSE(w->isVisible());
  expectTheCreationRunReadsTheFigures();
}

// A spreadsheet row whose first cell holds a line break, quoted as the
// spreadsheet copies it, pasted into the lower limits: one cell on one
// line, the next row in its place, and both stored.
TEST_F(KobetuPageTest, AQuotedCellPastedIntoTheLowerLimitsStaysInItsRow) {
  openPage();
  qtui::GridView* view = page->flx_個別_勤務回数下限;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1, 1).center());
  // Inside quotes the line end belongs to the cell. Read without regard to the quotes, it would
  // split the first row in two and push 日 out of row 2. The stored name is plain 夜, without the
  // line break.
  m_ui->clipboard = QStringLiteral("\"夜\r\n\"\t2\t4\r\n日\t3\t1\r\n");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  // On failure the texts of the message boxes are printed, since they give the reason for the
  // refusal.
  ASSERT_FALSE(w->isVisible()) << boxes().join(u'\n').toStdString();
  EXPECT_EQ(setting(k::T_基本設定::個人条件_勤務回数下限), "夜\t2\t4\t\r\n日\t3\t1\t\r\n");
}

TEST_F(KobetuPageTest, ScreenshotOfTheTab) {
  db::SetDt(k::T_基本設定::個人条件_勤務回数下限, QStringLiteral("夜\t2\t4\t\r\n日\t3\t1\t\r\n"));
  // Puts figures on day 1 of condition A: 2 members of group 3 on shifts 1 and 2, so that the
  // picture shows a filled condition beside two filled limits.
  db::SetDt(
      k::T_基本設定::個人条件_フレックス要員_0,
      line("2", 30) + line("1", 30) + line("2", 30) + line({}, 30) + kCrLf + kCrLf + line("3", 30));
  openPage();
  const QImage shot = w->grab().toImage();
  EXPECT_GT(shot.width(), 800);
  qttest::saveShot(shot, "staffing_tab5_kobetu");
}

}  // namespace
