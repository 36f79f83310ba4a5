// The staffing conditions window on the period database: the daily grid,
// its summary and typing, the quick fill, the relaxation list, the tabs and
// the save, the splitters and the watch.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <array>
#include <functional>
#include <memory>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "condition_window_fixture.h"
#include "conditions/condition_windows.h"
#include "conditions/input_dialogs.h"
#include "conditions/plan_days_window.h"
#include "conditions/quick_fill.h"
#include "conditions/relax_list.h"
#include "conditions/staffing_grid.h"
#include "conditions/staffing_pages.h"
#include "conditions/staffing_window.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/settings_store.h"
#include "model/lunar_calendar.h"
#include "model/work_arrays.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "script/script_state.h"
#include "support/case_printer.h"

namespace {

using conditions::frm要員設定;
using conditions::PageSave;
using conditions::StaffingPage;
namespace k = db::keys;

// What the window asked of each page, and what the pages answer.
struct PageLog {
  // Calls counted since the last SetUp. The tests read them to see which pages the window loaded,
  // checked or saved.
  int load = 0, shown = 0, left = 0, layOut = 0, check = 0, save = 0;
};
// Kept outside the pages because the window builds and owns those itself. All three arrays are
// indexed by tab number minus one, so tab 4 is entry 3.
std::array<PageLog, 5> g_pages;
std::array<bool, 5> g_checkAnswer;
std::array<std::function<PageSave()>, 5> g_saveAnswer;

class RecordingPage : public StaffingPage {
 public:
  // Binds to the global entry rather than to a copy, so the counts can still be read once the
  // window and its pages are gone.
  explicit RecordingPage(int tab) : m_log(g_pages[tab - 1]), m_tab(tab) {}
  void load() override { ++m_log.load; }
  void shown() override { ++m_log.shown; }
  void left() override { ++m_log.left; }
  void layOut() override { ++m_log.layOut; }
  bool check() override {
    ++m_log.check;
    return g_checkAnswer[m_tab - 1];
  }
  PageSave save() override {
    ++m_log.save;
    // An empty function means a plain success. A test sets one only to write to the database
    // during the save or to answer Refused or Failed.
    return g_saveAnswer[m_tab - 1] ? g_saveAnswer[m_tab - 1]() : PageSave::Stored;
  }

 private:
  PageLog& m_log;
  int m_tab;
};

// Has the signature the window's constructor takes for building its pages. The window argument
// goes unused because the recording page touches no controls.
std::unique_ptr<StaffingPage> makeRecordingPage(int tab, frm要員設定&) {
  return std::make_unique<RecordingPage>(tab);
}

class StaffingWindow : public conditionstest::ConditionWindowTest<frm要員設定> {
 protected:
  // Leaves the database ready but opens no window, so that a test can still change settings and
  // counts before it calls open().
  void SetUp() override {
    ConditionWindowTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so it has to be asked
    // about here before going on.
    if (HasFatalFailure()) return;
    // QFile::copy creates no folders, so the target folder has to exist first.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("parts")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt"),
                    model::LunarCalendarPath()));
    ASSERT_GT(load(), 0);
    // Assigned in place at the start of each test, since these globals would otherwise carry
    // counts and answers over from the test before.
    g_pages = {};
    g_checkAnswer.fill(true);
    g_saveAnswer = {};
  }
  void open() {
    // The new window is built before reset lets go of the old one. Tests that change data between
    // two windows therefore call w.reset() themselves first.
    w.reset(new frm要員設定(nullptr, makeRecordingPage));
    w->show();
    qttest::waitTimersFired(w.get());
  }
  // Moves the current cell and, when rowSel and colSel are given, stretches a block from it. A
  // negative value means the cell's own row or column, so at(kDay, 3) selects one cell.
  void at(int row, int col, int rowSel = -1, int colSel = -1) {
    w->grid.setRow(row);
    w->grid.setCol(col);
    w->grid.setRowSel(rowSel < 0 ? row : rowSel);
    w->grid.setColSel(colSel < 0 ? col : colSel);
    emit w->flx要員設定->selectionChanged();  // as a click does
  }
  // Digits stand for themselves: '7' is seven above '0' and becomes Qt::Key_7. D, B and E stand
  // for Delete, Backspace and Enter and replace the key worked out from the digit formula. The
  // handler is called directly, so the grid needs no focus.
  void keys(const QString& typed) {
    for (QChar c : typed) {
      int key = Qt::Key_0 + (c.unicode() - u'0');
      if (c == u'D') key = Qt::Key_Delete;
      if (c == u'B') key = Qt::Key_Backspace;
      if (c == u'E') key = Qt::Key_Return;
      w->flx要員設定_KeyDown(key, Qt::NoModifier);
    }
  }
  QString cell(int r, int c) { return w->grid.text(r, c); }
  // The texts of the message boxes shown so far in the test, oldest first. The list keeps growing,
  // so a later check sees the earlier boxes as well.
  QStringList boxes() { return m_ui->texts(QStringLiteral("msgBox")); }
  // One string for each stored row, as "No|day|count": "2|7|12" is shift 2 on day 7 with 12
  // people.
  QStringList stored() { return rows("SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY [No], 日"); }
  // The standard head counts: shift 1 distinct per column, shift 4 (a day
  // off) only on holidays, shift 99 out of range.
  void storeStandardCounts() {
    // The counts differ within each fill mode, so a value read from the wrong column shows: 1 to 7
    // and 9 by weekday, 11 to 16 and 19 by 六曜, 3 and 1 for working days and holidays.
    exec(QStringLiteral(
        "INSERT INTO T_休平日要人数 (勤務種別, 日, 月, 火, 水, 木, 金, 土, 休日, 先勝, 友引, 先負, "
        "仏滅, 大安, 赤口, 六曜休日, 平日人数, 休日人数) "
        "VALUES (1, 1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 19, 3, 1)"));
    // The columns left out stay without a count, which is why the fill is expected to leave shift
    // 4 empty on working days.
    exec(
        QStringLiteral("INSERT INTO T_休平日要人数 (勤務種別, 休日, 六曜休日, 休日人数) "
                       "VALUES (4, 8, 18, 2)"));
    exec(QStringLiteral("INSERT INTO T_休平日要人数 (勤務種別, 平日人数) VALUES (99, 5)"));
  }
  // In order: person-days, planned days off, available person-days, required count and the rate of
  // required to available.
  QStringList summary() {
    return {w->lbl総人日数->text(), w->lbl休み人数->text(), w->lbl可働人数->text(),
            w->lbl要求人数->text(), w->lbl要求率->text()};
  }
};

// Rows: 4 半 (No 3), 5 夜 (No 2), 6 日 (No 1), 7 公 (No 4, a day off).
constexpr int kHalf = 4, kNight = 5, kDay = 6, kOff = 7;

TEST_F(StaffingWindow, HeaderRowsLabelsAndStoredCounts) {
  // Day 6 is otherwise a fixed day off. With its class cleared, the header colours checked below
  // are those of the weekday.
  model::period().DayClass[6] = 0;  // a plain Saturday and Sunday
  model::period().DayClass[7] = 0;
  open();
  EXPECT_EQ(w->windowTitle(), "要員設定");
  // Four header rows and one row for each of the four shifts; the columns are the label and the 30
  // days of April.
  ASSERT_EQ(w->grid.rows(), 8);
  ASSERT_EQ(w->grid.cols(), 31);
  EXPECT_EQ(cell(0, 0), "2024年4月");
  EXPECT_EQ(cell(1, 0), "旧暦02月");
  EXPECT_EQ(cell(2, 0), "六曜");
  EXPECT_EQ(cell(3, 0), "稼働可能人数");
  EXPECT_EQ(cell(0, 1), "01月");
  // Day 1 is the 23rd of the second lunar month, so day 8 is its 30th and day 9 begins the next
  // month. That first day is the one checked for its own colour.
  EXPECT_EQ(cell(1, 1), "23");
  EXPECT_EQ(cell(1, 9), "01");
  EXPECT_EQ(w->grid.foreColor(1, 9), common::ColorNoToRGB(13));
  // The 六曜 follows from lunar month plus lunar day, modulo 6: day 9 is 3 + 1 = 4, which is 先負. Day
  // 1 gives 2 + 23 = 25, remainder 1, which is 赤口.
  EXPECT_EQ(cell(2, 9), "先負");
  EXPECT_EQ(w->grid.foreColor(0, 6), common::ColorNoToRGB(40));
  EXPECT_EQ(w->grid.foreColor(0, 7), common::ColorNoToRGB(44));
  EXPECT_EQ(w->grid.foreColor(0, 29), common::ColorNoToRGB(12));
  EXPECT_EQ(w->grid.backColor(0, 1), 0xFFFFFE);
  // 106 has a day off reserved on day 1, 102 an undecided day 3 and every
  // shift unavailable on day 5.
  QStringList available;
  for (int d = 1; d <= 5; ++d) available << cell(3, d);
  EXPECT_EQ(available, (QStringList{"4", "5", "4", "5", "4"}));
  QStringList labels;
  for (int r = kHalf; r <= kOff; ++r) labels << cell(r, 0);
  EXPECT_EQ(labels, (QStringList{" 3:半 半日", " 2:夜 夜勤", " 1:日 日勤", " 4:公 公休"}));
  EXPECT_EQ(w->grid.backColor(kNight, 0), common::ColorNoToRGB(9));
  // Day 31 and shift 9 have no cell; of two rows for one cell the later wins.
  EXPECT_EQ(cell(kDay, 1), "2");
  EXPECT_EQ(cell(kNight, 1), "1");
  EXPECT_EQ(cell(kDay, 2), "2");
  EXPECT_EQ(w->grid.row(), 4);
  EXPECT_EQ(w->grid.col(), 1);
  // DataChanged is 0 with nothing to save, -1 after an edit and 1 after a save. Filling the grid
  // on opening must not count as an edit.
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// The required count adds up the rows of working shifts. It is compared with the available people
// twice: day by day in row 3, and over the whole month in the rate.
TEST_F(StaffingWindow, SummaryCountsWorkingRowsAgainstAvailablePersonDays) {
  open();
  // 5 members over 30 days; planned days off 8 + 10 + 9 + 0 + 8.
  EXPECT_EQ(summary(), (QStringList{"150", "35", "115", "5", "4.3%"}));
  EXPECT_EQ(w->grid.backColor(3, 1), 0);

  at(kOff, 1);
  keys("50");
  EXPECT_EQ(w->lbl要求人数->text(), "5") << "a day-off row counts nothing";
  at(kHalf, 1);
  keys("1");  // day 1: 2 + 1 + 1 = its 4 available
  // A day that needs exactly the people it has is not marked; the mark takes one more than that.
  EXPECT_EQ(w->grid.backColor(3, 1), 0);
  at(kHalf, 3);
  keys("5");  // day 3: 5 > 4
  EXPECT_EQ(w->grid.backColor(3, 3), conditions::kOverRequiredBack);

  struct {
    const char* cell;
    const char* rate;
    long back;
  } const rates[] = {{"109", "100.0%", common::ColorNoToRGB(15)},
                     {"110", "100.9%", common::ColorNoToRGB(12)}};
  for (const auto& r : rates) {
    // The cell is emptied first so that the second number does not depend on the first. With 4 + 2
    // = 6 on days 1 and 2, a cell of 109 gives 115 / 115 = 100.0%, and 110 gives 116 / 115 =
    // 100.9%. The colour changes above 100%, not at it.
    at(kHalf, 3);
    w->grid.setCellText(QString());
    keys(QString::fromLatin1(r.cell));  // 4 on day 1, 2 on day 2, the cell on day 3
    EXPECT_EQ(w->lbl要求率->text(), r.rate);
    EXPECT_EQ(qtui::toColorRef(w->lbl要求率->palette().window().color()), r.back) << r.rate;
  }
}

// The available people are counted from the same period state that holds the roster, so a
// recompute has to leave it as found. The values are planted before the window opens, and the
// typing on day 5 forces another count.
TEST_F(StaffingWindow, CountingLeavesTheRosterInMemoryAlone) {
  model::PeriodState& p = model::period();
  p.Time_Table[1][2] = 1;  // 101 has shift 2 reserved on day 2
  p.ReserveTable(1, 2) = 0;
  open();
  at(kDay, 5);
  keys("3");
  EXPECT_EQ(p.Time_Table[1][2], 1);
  EXPECT_EQ(p.ReserveTable(1, 2), 0);
}

// With no required count the rate is left blank instead of showing 0.0%, although there are
// available person-days to divide by.
TEST_F(StaffingWindow, EmptyTableGivesAnEmptyGridAndNoRate) {
  exec(QStringLiteral("DELETE FROM T_Work_要員"));
  open();
  EXPECT_EQ(w->lbl要求人数->text(), "0");
  EXPECT_EQ(w->lbl要求率->text(), "");
}

// Steps run in order in one window. A row that is not positive leaves the selection alone, and -1
// for rowSel or colSel selects a single cell.
struct TypingCase {
  const char* name;
  std::vector<std::tuple<int, int, int, int, QString>> steps;  // row, col, rowSel, colSel, keys
  std::vector<std::pair<std::pair<int, int>, QString>> cells;  // (row, col): text
  std::pair<int, int> current;
};
// Found by googletest through the argument's namespace, so a failing case is reported by its name
// rather than as raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class StaffingTyping : public StaffingWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(StaffingTyping, KeysFollowTheTypingCellAndTheSelection) {
  open();
  for (const auto& [row, col, rowSel, colSel, typed] : GetParam().steps) {
    if (row > 0) at(row, col, rowSel, colSel);
    keys(typed);
  }
  for (const auto& [rc, text] : GetParam().cells)
    EXPECT_EQ(cell(rc.first, rc.second), text) << rc.first << "," << rc.second;
  // The current cell is checked as well: typing, Delete and Backspace leave it where it was, while
  // Enter moves it.
  EXPECT_EQ(std::make_pair(w->grid.row(), w->grid.col()), GetParam().current);
}

// A number grows while typing stays in one cell. After "12", leaving and coming back, a "3"
// replaces it and does not make "123". In a block the first digit goes to each cell and later ones
// to the current cell alone, so "56" leaves 56 there and 5 in the others. Backspace shortens the
// current cell, 12 to 1, and writes that into the block. Enter goes down a row, from the last row
// to the next day's first, and from day 30 back to day 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaffingTyping,
    ::testing::Values(
        TypingCase{"TwoDigitsInOneCell", {{kDay, 3, -1, -1, "12"}}, {{{kDay, 3}, "12"}}, {kDay, 3}},
        TypingCase{"MovedAwayAndBack",
                   {{kDay, 3, -1, -1, "12"}, {kDay, 4, -1, -1, ""}, {kDay, 3, -1, -1, "3"}},
                   {{{kDay, 3}, "3"}},
                   {kDay, 3}},
        TypingCase{"BlockTakesTheFirstDigitOnly",
                   {{kHalf, 3, kDay, 4, "56"}},
                   {{{kHalf, 3}, "56"}, {{kDay, 4}, "5"}, {{kNight, 3}, "5"}},
                   {kHalf, 3}},
        TypingCase{"DeleteEmptiesTheBlock",
                   {{kNight, 1, kDay, 2, "D"}},
                   {{{kNight, 1}, ""}, {{kDay, 1}, ""}, {{kDay, 2}, ""}},
                   {kNight, 1}},
        TypingCase{"BackspaceWritesTheShortenedCurrentIntoTheBlock",
                   {{kHalf, 5, -1, -1, "12"}, {kHalf, 5, kNight, 6, "B"}},
                   {{{kHalf, 5}, "1"}, {{kNight, 6}, "1"}},
                   {kHalf, 5}},
        TypingCase{"EnterOnTheLastRowGoesToTheNextDay",
                   {{kOff, 3, -1, -1, "E7"}},
                   {{{kHalf, 4}, "7"}},
                   {kHalf, 4}},
        TypingCase{"EnterOnTheLastCellGoesToDayOne",
                   {{kOff, 30, -1, -1, "E"}},
                   {{{kHalf, 1}, ""}},
                   {kHalf, 1}},
        TypingCase{"EnterStartsANewNumber",
                   {{kHalf, 2, -1, -1, "4E5"}},
                   {{{kHalf, 2}, "4"}, {{kNight, 2}, "5"}},
                   {kNight, 2}}),
    [](const auto& i) { return std::string(i.param.name); });

// Ctrl+Shift+C copies nothing, while Ctrl+C copies the cell's "2". A digit typed with Ctrl held is
// still a digit: the 4 replaces the 2 and counts as an edit.
TEST_F(StaffingWindow, ModifiersOnlyCtrlAloneCopies) {
  open();
  at(kDay, 1);
  w->flx要員設定_KeyDown(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(m_ui->clipboard, "");
  w->flx要員設定_KeyDown(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(m_ui->clipboard, "2");
  w->flx要員設定_KeyDown(Qt::Key_4, Qt::ControlModifier);
  EXPECT_EQ(cell(kDay, 1), "4");
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// The menu commands change cells without counting again, so the label stays at 5. The key handler
// does recount: the cut leaves 2 + 1 = 3, the pasted 7 and 8 add 15, and pasting the same cells
// again with Ctrl+V shows 18.
TEST_F(StaffingWindow, CutAndPasteLeaveTheSummaryUntilTheNextRecompute) {
  open();
  at(kDay, 1);
  w->mnuCut_Click();
  EXPECT_EQ(m_ui->clipboard, "2");
  EXPECT_EQ(cell(kDay, 1), "");
  EXPECT_EQ(w->lbl要求人数->text(), "5");
  m_ui->clipboard = QStringLiteral("7\t8");
  at(kHalf, 1);
  w->mnuPaste_Click();
  EXPECT_EQ(cell(kHalf, 2), "8");
  EXPECT_EQ(w->lbl要求人数->text(), "5");
  w->flx要員設定_KeyDown(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w->lbl要求人数->text(), "18");
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(StaffingWindow, InputDialogOffersTheMemberCounts) {
  open();
  at(kNight, 4);
  int offered = 0;
  QString shownFirst;
  // Set up before the dialog opens, because InputStaffingCount returns only after the dialog has
  // closed.
  conditionstest::whenModal([&](QWidget* d) {
    auto* list = static_cast<conditions::frm入力_リスト*>(d);
    offered = list->cmbリスト->count();
    shownFirst = list->cmbリスト->currentText();
    list->cmbリスト->setCurrentText("3");
    list->Cmd[0]->click();
  });
  w->InputStaffingCount();
  // One entry for each of the five members, starting from 1. Choosing 3 brings the required count
  // from 5 to 5 + 3 = 8.
  EXPECT_EQ(offered, 5);
  EXPECT_EQ(shownFirst, "1");
  EXPECT_EQ(cell(kNight, 4), "3");
  EXPECT_EQ(w->lbl要求人数->text(), "8");
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// The text put into a cell and the count expected in the table after the save.
struct StoredCase {
  const char* name;
  const char* text;
  const char* stored;  // "" for no row
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StaffingStore : public StaffingWindow, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StaffingStore, CellsAreStoredAsRoundedWholeNumbers) {
  // The table starts empty, so the one cell set below is the only row a save could leave.
  exec(QStringLiteral("DELETE FROM T_Work_要員"));
  open();
  // Written straight into the grid, past the key handler, so that texts which cannot be typed
  // there, such as "abc" or "-1", also reach the save.
  w->grid.setText(kNight, 7, QString::fromUtf8(GetParam().text));
  // Button 0 saves and closes; button 1 is the cancel button.
  w->cmd閉じる_Click(0);
  const QString stored = QString::fromUtf8(GetParam().stored);
  EXPECT_EQ(this->stored(), stored.isEmpty() ? QStringList() : QStringList{"2|7|" + stored});
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  EXPECT_EQ(shell::state().DataChanged, 1);
}

// A zero, an empty cell and a text that is no number all leave no row. Halves go to the even
// neighbour, so 2.5 becomes 2 and 3.5 becomes 4. A negative count is stored as it stands, and
// 2147483647 is the largest that fits 32 signed bits.
INSTANTIATE_TEST_SUITE_P(Cases, StaffingStore,
                         ::testing::Values(StoredCase{"Zero", "0", ""}, StoredCase{"Empty", "", ""},
                                           StoredCase{"Text", "abc", ""},
                                           StoredCase{"LeadingZeros", "007", "7"},
                                           StoredCase{"HalfToEvenDown", "2.5", "2"},
                                           StoredCase{"HalfToEvenUp", "3.5", "4"},
                                           StoredCase{"Negative", "-1", "-1"},
                                           StoredCase{"LargestCount", "2147483647", "2147483647"}),
                         [](const auto& i) { return std::string(i.param.name); });

// A count pasted in full-width digits, as a Japanese sheet may hold it, is
// the count summed and stored, and the allocation reads it back.
TEST_F(StaffingWindow, AFullWidthCountPastedIsStoredAsTheNumberShown) {
  exec(QStringLiteral("DELETE FROM T_Work_要員"));
  open();
  qtui::GridView* view = w->flx要員設定;
  // Goes through real mouse and key events, so the path from the view to the window's handler is
  // tested along with the conversion.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(kNight, 7).center());
  ASSERT_EQ(w->grid.row(), kNight);
  m_ui->clipboard = QStringLiteral("１２");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  // The cell goes on showing the full-width text; the sum and the save are what read it as 12.
  ASSERT_EQ(cell(kNight, 7), "１２");
  EXPECT_EQ(w->lbl要求人数->text(), "12");
  qttest::saveShot(w->grab().toImage(), "staffing_full_width_pasted");
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  EXPECT_EQ(stored(), QStringList{"2|7|12"});
}

// A count that no stored count can be is refused, naming its cell, and
// nothing is stored: not the largest count it was once held to.
TEST_F(StaffingWindow, ACountBeyondTheLongRangeIsRefusedNamingItsCell) {
  open();
  // Taken before the edit to show that the refusal comes before the table is touched. Even the
  // rows without a cell, which a successful save drops, must still be there.
  const QStringList before = stored();
  qtui::GridView* view = w->flx要員設定;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(kNight, 7).center());
  m_ui->clipboard = QStringLiteral("9999999999");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  QTest::mouseClick(w->cmd閉じる[0], Qt::LeftButton);
  EXPECT_EQ(boxes(), QStringList{"「2:夜 夜勤 7日」の 9999999999 は保存できません。\r\n"
                                 "-2147483648～2147483647 の整数を入力して下さい。"});
  EXPECT_EQ(titles(), QStringList{"入力エラー"});
  EXPECT_EQ(stored(), before);
  // The window stays open with the refused text in its cell, so that the user can correct it.
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(cell(kNight, 7), "9999999999");
}

TEST_F(StaffingWindow, SaveDropsRowsOfNoCellAndKeepsUnvisitedPages) {
  // The tab to open on is read from the settings when the window opens, so it is set before
  // open().
  exec(QStringLiteral("UPDATE T_基本設定 SET 要員設定タブNo = 3"));
  open();
  EXPECT_EQ(w->TabStrip1->currentIndex(), 2);
  // Pages 1 to 3 are loaded with the window, whichever tab it opens on. Pages 4 and 5 wait until
  // they are first shown.
  for (int tab = 1; tab <= 3; ++tab) EXPECT_EQ(g_pages[tab - 1].load, 1) << tab;
  w->cmd閉じる_Click(0);
  // The save writes the table anew from the grid. Of the six rows stored before, the three that
  // have a cell remain.
  EXPECT_EQ(stored(), (QStringList{"1|1|2", "1|2|2", "2|1|1"}));
  for (int tab = 1; tab <= 3; ++tab) {
    EXPECT_EQ(g_pages[tab - 1].check, 1) << tab;
    EXPECT_EQ(g_pages[tab - 1].save, 1) << tab;
  }
  // A page that was not loaded has nothing of its own to write. Leaving it out of the save keeps
  // its stored settings.
  for (int tab = 4; tab <= 5; ++tab) {
    EXPECT_EQ(g_pages[tab - 1].load, 0) << tab;
    EXPECT_EQ(g_pages[tab - 1].save, 0) << tab;
  }
  EXPECT_EQ(db::GetDt(k::T_基本設定::要員設定タブNo).toLong(), 3);
  EXPECT_EQ(boxes(), QStringList{"保存完了"});
  EXPECT_FALSE(w->isVisible());
}

TEST_F(StaffingWindow, StoredTabFourOpensOnTheScriptPageAndLoadsItOnce) {
  exec(QStringLiteral("UPDATE T_基本設定 SET 要員設定タブNo = 4"));
  open();
  EXPECT_EQ(w->TabStrip1->currentIndex(), 3);
  EXPECT_TRUE(w->frTab[3]->isVisible());
  EXPECT_EQ(g_pages[3].load, 1);
  w->selectTab(1);
  EXPECT_EQ(g_pages[3].left, 1);
  w->selectTab(4);
  w->selectTab(2);
  w->selectTab(4);
  EXPECT_EQ(g_pages[3].load, 1);
  // Shown once on opening and once at each of the two returns to tab 4, while load ran the first
  // time only.
  EXPECT_EQ(g_pages[3].shown, 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w->frTab[i]->isVisible(), i == 3) << i;
  w->cmd閉じる_Click(0);
  EXPECT_EQ(g_pages[3].save, 1);
  EXPECT_EQ(g_pages[4].save, 0);
}

// A stored number above the last tab is held to it: 9 opens tab 5, which is index 4.
TEST_F(StaffingWindow, StoredTabAboveFiveOpensTabFive) {
  exec(QStringLiteral("UPDATE T_基本設定 SET 要員設定タブNo = 9"));
  open();
  EXPECT_EQ(w->TabStrip1->currentIndex(), 4);
  EXPECT_EQ(g_pages[4].load, 1);
}

// The refusing page is the second. Page 1 accepts, yet its save is not called either, so the
// checks are finished before the first save begins.
TEST_F(StaffingWindow, ARefusedCheckStoresNothingAndShowsItsPage) {
  g_checkAnswer[1] = false;
  open();
  w->chk確保条件緩和->setChecked(false);  // stays as stored
  at(kDay, 9);
  keys("4");
  w->cmd閉じる_Click(0);
  EXPECT_EQ(w->TabStrip1->currentIndex(), 1);
  EXPECT_EQ(g_pages[0].save + g_pages[1].save + g_pages[2].save, 0);
  // All six rows are still there, including those without a cell: the refusal came before the head
  // counts were rewritten.
  EXPECT_EQ(stored().size(), 6);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(w->isVisible());
}

// Page 5 is saved after the rest and stands apart: its refusal undoes what it wrote itself, while
// the head counts and the tab number stay stored. The window remains open and still counts as
// edited, with no message from the window itself.
TEST_F(StaffingWindow, APageFiveRefusalKeepsWhatWasStoredBefore) {
  g_saveAnswer[4] = [] {
    db::SetDt(k::T_基本設定::個人条件_勤務回数下限, QStringLiteral("written"));
    return PageSave::Refused;
  };
  open();
  w->selectTab(5);
  at(kDay, 9);
  keys("4");
  w->cmd閉じる_Click(0);
  EXPECT_EQ(stored(), (QStringList{"1|1|2", "1|2|2", "1|9|4", "2|1|1"}));
  EXPECT_EQ(db::GetDt(k::T_基本設定::要員設定タブNo).toLong(), 5);
  EXPECT_NE(db::GetDt(k::T_基本設定::個人条件_勤務回数下限).toString(), "written");
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(shell::state().DataChanged, -1);
}

TEST_F(StaffingWindow, ADatabaseFailureRollsBackEverySaveStep) {
  g_saveAnswer[2] = [] {
    // The table does not exist, so the statement raises a real database error inside the save.
    db::Cn().Execute(QStringLiteral("INSERT INTO T_NoSuchTable VALUES (1)"));
    return PageSave::Failed;
  };
  open();
  // Without its signals the box can be ticked without opening the modal relaxation list, which
  // nobody here would close.
  w->chk確保条件緩和->blockSignals(true);
  w->chk確保条件緩和->setChecked(true);
  at(kDay, 9);
  keys("4");
  w->cmd閉じる_Click(0);
  // Unlike a refusal by page 5, a failure takes back the head counts and the settings together:
  // the 4 typed on day 9 and the ticked box are both missing from the database.
  EXPECT_EQ(stored().size(), 6) << "T_Work_要員 as it was";
  EXPECT_EQ(db::GetDt(k::T_基本設定::確保条件緩和).toLong(), 0);
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_NE(boxes()[0], "保存完了");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// By the キャンセル button or the title bar's close box.
class StaffingLeaving : public StaffingWindow,
                        public ::testing::WithParamInterface<conditionstest::Leaving> {
 protected:
  void leave() { conditionstest::leave(w.get(), w->cmd閉じる[1], GetParam()); }
};

TEST_P(StaffingLeaving, AsksOnlyAfterAnEdit) {
  // The first window closes without a question because nothing was edited. That also leaves the
  // list of boxes empty for the second half.
  open();
  leave();
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_FALSE(w->isVisible());

  open();
  at(kDay, 9);
  keys("4");
  m_ui->msgBoxAnswers = {ui::vbCancel};
  leave();
  EXPECT_EQ(boxes(), QStringList{"保存せずに終了しますか？"});
  EXPECT_TRUE(w->isVisible());
  // Cancelling the question keeps the window and the typed count; OK then drops the edit, clears
  // DataChanged and leaves the table as it was.
  EXPECT_EQ(cell(kDay, 9), "4");
  m_ui->msgBoxAnswers = {ui::vbOK};
  leave();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(shell::state().DataChanged, 0);
  EXPECT_EQ(stored().size(), 6);
}

INSTANTIATE_TEST_SUITE_P(Ways, StaffingLeaving,
                         ::testing::Values(conditionstest::Leaving::Button,
                                           conditionstest::Leaving::CloseBox),
                         [](const auto& info) { return conditionstest::leavingName(info.param); });

// One way of choosing the standard counts: the mode stored in 指定区分, whether holidays take counts
// of their own, and the results expected on five chosen days.
struct FillCase {
  const char* name;
  int mode;
  bool holidayCounts;
  // Shift 1 and shift 4 on day 1 (Monday, 赤口), 6 (Saturday, fixed day
  // off, 大安), 8 (Monday, 先勝), 9 (Tuesday, 先負) and 29 (national
  // holiday, a Monday, 大安).
  QStringList day, off;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class StaffingQuickFill : public StaffingWindow, public ::testing::WithParamInterface<FillCase> {
 protected:
  QStringList row(int r) {
    QStringList l;
    for (int d : {1, 6, 8, 9, 29}) l << cell(r, d);
    return l;
  }
};

TEST_P(StaffingQuickFill, EveryCellTakesTheCountOfItsDaysRule) {
  const FillCase& c = GetParam();
  storeStandardCounts();
  // Set before open(), as is the table of standard counts. The holiday switch is stored as -1 for
  // on.
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = %1, 要員曜日指定休日指定 = %2")
           .arg(c.mode)
           .arg(c.holidayCounts ? -1 : 0));
  open();
  ASSERT_TRUE(w->cmd簡単転記->isEnabled());
  // Shift 2 has no standard counts. The 9 is put there to show that the fill empties such a row
  // instead of skipping it.
  w->grid.setText(kNight, 1, QStringLiteral("9"));
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd簡単転記_Click();
  EXPECT_EQ(row(kDay), c.day);
  EXPECT_EQ(row(kOff), c.off);
  EXPECT_EQ(cell(kNight, 1), "") << "no count: emptied";
  EXPECT_EQ(shell::state().DataChanged, -1);
}

// By weekday, day 29 counts as a Monday and shift 1 takes 2; with holidays apart it takes 9, and
// so does day 6 in place of Saturday's 7. By 六曜, day 29 is 大安 and takes 15, or 19 with holidays
// apart. Where shift 4 has no count for the chosen column its cell is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaffingQuickFill,
    ::testing::Values(
        FillCase{
            "WorkingDayOrHoliday", 1, false, {"3", "1", "3", "3", "1"}, {"", "2", "", "", "2"}},
        FillCase{"Weekday", 2, false, {"2", "7", "2", "3", "2"}, {"", "", "", "", ""}},
        FillCase{
            "WeekdayHolidaysApart", 2, true, {"2", "9", "2", "3", "9"}, {"", "8", "", "", "8"}},
        FillCase{"Rokuyo", 3, false, {"16", "15", "11", "13", "15"}, {"", "", "", "", ""}},
        FillCase{"RokuyoHolidaysApart",
                 3,
                 true,
                 {"16", "19", "11", "13", "19"},
                 {"", "18", "", "", "18"}}),
    [](const auto& i) { return std::string(i.param.name); });

// A store of the roster beside the window wipes the period's day classes
// (and reads none again): the fill still gives the holidays their counts.
TEST_F(StaffingWindow, QuickFillAfterAStoreBesideStillKnowsTheHolidays) {
  storeStandardCounts();
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = 1"));
  open();
  // Run after open(), so the fill cannot rely on the day classes still being in memory when the
  // button is clicked.
  generator::InitWorkArrays();  // as the store does
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd簡単転記_Click();
  for (const auto& [r, counts] : {std::pair{kDay, QStringList{"3", "1", "3", "3", "1"}},
                                  std::pair{kOff, QStringList{"", "2", "", "", "2"}}}) {
    QStringList shown;
    for (int d : {1, 6, 8, 9, 29}) shown << cell(r, d);
    EXPECT_EQ(shown, counts) << "row " << r;
  }
}

// The question's title and text name the kind of count being filled in, here by weekday. The
// window must show no trace of a cancelled fill: same cell, same sum, no pending edit.
TEST_F(StaffingWindow, QuickFillAsksByModeAndCancelChangesNothing) {
  storeStandardCounts();
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = 2"));
  open();
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w->cmd簡単転記_Click();
  ASSERT_EQ(m_ui->shown.back().kind, "msgBox");
  EXPECT_EQ(m_ui->shown.back().title, "簡単転記-曜日人数");
  EXPECT_EQ(
      m_ui->shown.back().text,
      "日別要員数に、休日関連の設定から、\r\n曜日別の最少要員数を設定します。\r\nよろしいですか？");
  EXPECT_EQ(cell(kDay, 1), "2");
  EXPECT_EQ(w->lbl要求人数->text(), "5");
  EXPECT_EQ(shell::state().DataChanged, 0);
}

TEST_F(StaffingWindow, QuickFillWithoutTheLunarFileLeavesDaysEmptyWithOneNotice) {
  storeStandardCounts();
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = 3"));
  ASSERT_TRUE(QFile::remove(model::LunarCalendarPath()));
  // The table in memory has to go along with the file, or the fill could still find the 六曜 there.
  model::period().LunarTable.clear();
  open();
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd簡単転記_Click();
  EXPECT_EQ(cell(kDay, 1), "");
  EXPECT_EQ(cell(kDay, 2), "");
  // The question and one notice, although the 六曜 is missing for the whole month. Days 1 and 2 held
  // a count of 2 before, so the fill did run and emptied them.
  EXPECT_EQ(boxes().size(), 2) << boxes().join(" / ").toStdString();
}

// The button needs both standard counts and a mode from 1 to 3, and a stored 0 is read as mode 1.
// A new window is opened for each case because the settings change in between.
TEST_F(StaffingWindow, QuickFillIsOffWithoutCountsOrWithAnUnknownMode) {
  open();
  EXPECT_FALSE(w->cmd簡単転記->isEnabled()) << "no counts";
  w.reset();
  storeStandardCounts();
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = 4"));
  open();
  EXPECT_FALSE(w->cmd簡単転記->isEnabled()) << "mode 4";
  w.reset();
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = 0"));
  open();
  EXPECT_TRUE(w->cmd簡単転記->isEnabled()) << "0 is mode 1";
}

class Relaxation : public StaffingWindow {
 protected:
  // One "No|flag" string for each shift type, ordered by number, with the flag as False or True.
  QStringList exempt() { return rows("SELECT [No], 緩和対象外 FROM T_勤務種別表 ORDER BY [No]"); }
  // Ticks the box and runs `f` on the list.
  void tick(std::function<void(conditions::frm入力_勤務リスト*)> f) {
    // Arranged before the tick, because setChecked returns only once the list it opens has closed.
    // So `f` runs inside tick(), and the caller's locals it refers to are still alive.
    conditionstest::whenModal(
        [f](QWidget* d) { f(static_cast<conditions::frm入力_勤務リスト*>(d)); });
    w->chk確保条件緩和->setChecked(true);
  }
};

TEST_F(Relaxation, TickingListsTheWorkingTypesAndOkWritesAtOnce) {
  // Marks one working type, 2, and the day-off type, 4. The list does not show type 4, so its flag
  // has to survive the OK untouched.
  exec(QStringLiteral("UPDATE T_勤務種別表 SET 緩和対象外 = -1 WHERE [No] IN (2, 4)"));
  open();
  QStringList items, selected;
  QString caption;
  tick([&](conditions::frm入力_勤務リスト* d) {
    caption = d->windowTitle();
    qttest::saveShot(d, "staffing_relax_list");
    for (int i = 0; i < d->lstKinmu->count(); ++i) {
      items << d->lstKinmu->item(i)->text();
      if (d->lstKinmu->item(i)->isSelected()) selected << QString::number(d->ItemShiftNo(i));
    }
    // Swaps the choice: type 3 is selected and type 2 is not, so a write shows in both directions.
    d->lstKinmu->item(0)->setSelected(true);
    d->lstKinmu->item(1)->setSelected(false);
    d->Cmd[0]->click();
  });
  EXPECT_EQ(caption, "緩和不可リスト");
  EXPECT_EQ(items, (QStringList{"半       3", "夜       2", "日       1"}));
  EXPECT_EQ(selected, QStringList{"2"});
  // Checked before the window's own save. OK in the list writes at once, so the flags outlast the
  // window's cancel below, while the tick itself waits for the save and is lost.
  EXPECT_EQ(exempt(), (QStringList{"1|False", "2|False", "3|True", "4|True"}));
  EXPECT_EQ(shell::state().DataChanged, -1);
  m_ui->msgBoxAnswers = {ui::vbOK};
  w->cmd閉じる_Click(1);
  EXPECT_EQ(exempt(), (QStringList{"1|False", "2|False", "3|True", "4|True"}))
      << "kept after a cancel";
  EXPECT_EQ(db::GetDt(k::T_基本設定::確保条件緩和).toLong(), 0);
}

TEST_F(Relaxation, CancelAfterAllOnWritesNothingAndClearingOpensNothing) {
  open();
  tick([](conditions::frm入力_勤務リスト* d) {
    d->全On[0]->click();
    d->Cmd[1]->click();
  });
  // The types came without the flag and keep the column's default.
  EXPECT_EQ(exempt(), (QStringList{"1|False", "2|False", "3|False", "4|False"}));
  // No answer is arranged for a dialog here: clearing the box must not open the list at all.
  w->chk確保条件緩和->setChecked(false);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A write that fails part way (the last listed type, 日 No 1, refused) leaves
// every flag as it was and the list open, showing the error.
TEST_F(Relaxation, AFailedWriteChangesNoFlagAndKeepsTheListOpen) {
  // Sent as native SQL since it uses SQLite's own trigger syntax. The list runs 3, 2, 1, so types
  // 3 and 2 come before the refused one and would stay changed without a rollback.
  ASSERT_TRUE(
      db::Cn().runNative("CREATE TRIGGER refuse1 BEFORE UPDATE ON T_勤務種別表 WHEN NEW.[No] = 1 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  open();
  const QStringList before = exempt();
  const qsizetype shownBefore = boxes().size();
  bool openAfterOk = false;
  QStringList selectedAfterOk, shownAfterOk;
  QString failure;
  tick([&](conditions::frm入力_勤務リスト* d) {
    d->全On[0]->click();
    d->Cmd[0]->click();
    // Looked at from inside the callback, while the list is still open after its failed OK. The
    // Cancel click at the end is what lets the modal call return.
    openAfterOk = QApplication::activeModalWidget() == d && d->isVisible();
    for (int i = 0; i < d->lstKinmu->count(); ++i)
      if (d->lstKinmu->item(i)->isSelected()) selectedAfterOk << QString::number(d->ItemShiftNo(i));
    shownAfterOk = boxes().mid(shownBefore);
    // Taken at once, before another database call can replace the last error. The message box is
    // expected to show just this number and description.
    failure = QString::number(db::lastError().number) + u' ' + db::lastError().description;
    d->Cmd[1]->click();
  });
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(selectedAfterOk, (QStringList{"3", "2", "1"}));
  ASSERT_EQ(shownAfterOk.size(), 1);
  EXPECT_EQ(shownAfterOk[0], failure);
  EXPECT_EQ(exempt(), before);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Setting the box from the stored value on opening must not act like a tick by the user, which
// would open the list and count as an edit.
TEST_F(Relaxation, OpeningWithTheSettingOnOpensNoList) {
  exec(QStringLiteral("UPDATE T_基本設定 SET 確保条件緩和 = 1"));
  open();
  EXPECT_TRUE(w->chk確保条件緩和->isChecked());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// A Japanese character counts as two bytes: 日勤 takes 4, then 5 spaces and the digit make 10. Eight
// letters and a two-digit number fill the ten by themselves, yet one space is still kept between
// them.
TEST(RelaxItem, AbbreviationAndNumberFillTenByteColumns) {
  EXPECT_EQ(conditions::RelaxItemText("日勤", 1), "日勤     1");
  EXPECT_EQ(conditions::RelaxItemText("ABCDEFGH", 12), "ABCDEFGH 12");
  EXPECT_EQ(conditions::RelaxItemText("", 3), "         3");
}

// In units of 15 to the pixel. The upper bar stays between a fifth of the client height, 10800 / 5
// = 2160, and four fifths of the outer height, 11220 x 4 / 5 = 8976; a stored 0 therefore opens at
// 2160. The lower bar has to leave 1500 below it, so 5000 in a height of 6000 becomes 4500.
TEST(StaffingSplitter, StoredTopsAreHeldWithinTheirLimits) {
  struct {
    double stored;
    int outer, client, top;
  } const cases[] = {{6000, 11220, 10800, 6000},
                     {10000, 11220, 10800, 8976},
                     {1000, 11220, 10800, 2160},
                     {0, 11220, 10800, 2160}};
  for (const auto& c : cases)
    EXPECT_EQ(conditions::StaffingSplitterTopAtLoad(c.stored, c.outer, c.client), c.top)
        << c.stored;
  EXPECT_EQ(conditions::KobetuSplitterTop(3000, 6000), 3000);
  EXPECT_EQ(conditions::KobetuSplitterTop(5000, 6000), 4500);
}

TEST_F(StaffingWindow, DraggedSplittersStopAtTheirLimitsAndAreStored) {
  open();
  w->selectTab(5);
  // The pointer goes to the very top of the page, so the bar stops at its upper limit of 120
  // pixels. It is stored as 120 x 15 = 1800.
  m_ui->mouse = w->frKobetu->mapToGlobal(QPoint(0, 0));
  w->picSplitter_Mouse(1, "down");
  w->picSplitter_Mouse(1, "move");
  w->picSplitter_Mouse(1, "up");
  EXPECT_EQ(w->picSplitter4->y(), 120);
  EXPECT_EQ(db::GetDt(k::T_設定値::個別設定_Splitter).toLong(), 120 * 15);
  EXPECT_EQ(w->frFlex->y(), 120 + 5 + 5);
  EXPECT_EQ(w->frCntMin->height(), 120 - 10);

  const int h = w->height();
  // The pointer is at the window's bottom edge, so this time the lower limit holds the bar at four
  // fifths of the height.
  m_ui->mouse = w->mapToGlobal(QPoint(0, h));
  w->picSplitter_Mouse(0, "down");
  w->picSplitter_Mouse(0, "move");
  w->picSplitter_Mouse(0, "up");
  EXPECT_EQ(w->picSplitter->y(), qRound(h * 4 / 5.0));
  EXPECT_EQ(db::GetDt(k::T_設定値::要員設定_Splitter).toLong(), w->picSplitter->y() * 15);
  EXPECT_EQ(w->TabStrip1->y(), w->picSplitter->y() + 5 + 5);
  EXPECT_EQ(w->frTab[0]->y(), w->frTab[4]->y()) << "every page laid out";
  for (int tab = 1; tab <= 5; ++tab) EXPECT_GE(g_pages[tab - 1].layOut, 3) << tab;

  m_ui->mouse = w->mapToGlobal(QPoint(0, 0));
  // The drag ended with "up", so a further move must be ignored even though the pointer is now far
  // away.
  w->picSplitter_Mouse(0, "move");  // no drag: nothing moves
  EXPECT_EQ(w->picSplitter->y(), qRound(h * 4 / 5.0));
}

TEST_F(StaffingWindow, LowerBarStaysAboveThePageBottomWhenTheWindowShrinks) {
  // 1500 / 15 = 100 pixels, the position expected on opening.
  exec(QStringLiteral("UPDATE T_設定値 SET 個別設定_Splitter = 1500"));
  open();
  EXPECT_EQ(w->picSplitter4->y(), 100);
  w->resize(w->width(), 600);
  qttest::settle();
  const int limited = w->frTab[4]->height() - 100;
  // Makes sure that the smaller window really forces the bar up; otherwise the checks after it
  // would prove nothing.
  ASSERT_LT(limited, 100);
  EXPECT_EQ(w->picSplitter4->y(), limited);
  w->resize(w->width(), 900);
  qttest::settle();
  EXPECT_EQ(w->picSplitter4->y(), limited) << "not moved back down";
}

TEST_F(StaffingWindow, WatchIsSetKeptAndClearedWithItsColour) {
  // Emptied before opening so that the button starts in its plain colour, which is noted below as
  // the one to return to.
  script::state().ScriptWatch.clear();
  open();
  const long face = qtui::toColorRef(w->palette().button().color());
  auto colour = [&] { return qtui::toColorRef(w->cmdWatch->palette().button().color()); };
  m_ui->inputAnswers = {QStringLiteral("340 , 5 , 2 , -1")};
  w->cmdWatch_Click();
  EXPECT_EQ(script::state().ScriptWatch, "340 , 5 , 2 , -1");
  EXPECT_EQ(db::GetDt(k::T_基本設定::UserScriptWatch).toString(), "340 , 5 , 2 , -1");
  EXPECT_EQ(colour(), 0xFFFFC0);
  // A null string stands for a cancelled box and keeps the watch. The empty but non-null string
  // further down is an answer, and it clears both the watch and the colour.
  m_ui->inputAnswers = {QString()};  // cancelled
  w->cmdWatch_Click();
  EXPECT_EQ(script::state().ScriptWatch, "340 , 5 , 2 , -1");
  EXPECT_EQ(colour(), 0xFFFFC0);
  m_ui->inputAnswers = {QStringLiteral("")};
  w->cmdWatch_Click();
  EXPECT_EQ(script::state().ScriptWatch, "");
  EXPECT_EQ(colour(), face);
  ASSERT_GE(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->texts("inputBox").size(), 3);
}

// The button is on page 4, so that tab is selected before its visibility says anything. A new
// window is built after the mode is switched on.
TEST_F(StaffingWindow, DebugButtonsOnlyInDebugMode) {
  open();
  w->selectTab(4);
  EXPECT_FALSE(w->Command1->isVisible());
  w.reset();
  shell::state().DebugMode = -1;
  open();
  w->selectTab(4);
  EXPECT_TRUE(w->Command1->isVisible());
  // The shell state outlives the window, so the mode is put back for the tests that follow.
  shell::state().DebugMode = 0;
}

TEST_F(StaffingWindow, MonthlyDaysOffAndItsEscLeaveThisWindowOpenAndUnchanged) {
  open();
  bool sawPlanDays = false;
  conditionstest::whenModal([&](QWidget* d) {
    // The cast tells whether the right dialog opened. If it did, its second button closes it,
    // since the call below waits for that.
    auto* plan = dynamic_cast<conditions::frm予定休み*>(d);
    sawPlanDays = plan != nullptr;
    if (plan) plan->cmd閉じる[1]->click();
  });
  w->cmd月間休み日数設定_Click();
  EXPECT_TRUE(sawPlanDays);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(cell(kDay, 1), "2");
  EXPECT_EQ(w->lbl要求人数->text(), "5");
  EXPECT_EQ(shell::state().DataChanged, 0);
}

// A click marks the row label and the day header of its cell. The next click has to give the first
// pair their old colours back, and HighlightRow and HighlightCol then name the new cell.
TEST_F(StaffingWindow, ExcelHighlightInvertsTheHeadersOfTheClickedCell) {
  exec(QStringLiteral("UPDATE T_基本設定 SET Excel_Highlight = 1"));
  open();
  const long rowBack = w->grid.backColor(kNight, 0);
  const long colBack = w->grid.backColor(0, 3);
  at(kNight, 3);
  emit w->flx要員設定->cellPressed(kNight, 3, Qt::LeftButton);
  EXPECT_NE(w->grid.backColor(kNight, 0), rowBack);
  EXPECT_NE(w->grid.backColor(0, 3), colBack);
  at(kDay, 4);
  emit w->flx要員設定->cellPressed(kDay, 4, Qt::LeftButton);
  EXPECT_EQ(w->grid.backColor(kNight, 0), rowBack);
  EXPECT_EQ(w->grid.backColor(0, 3), colBack);
  EXPECT_EQ(std::make_pair(w->HighlightRow, w->HighlightCol), std::make_pair(kDay, 4));
}

// Each help link is clicked with the mouse on the page that shows it, as
// the user finds it there.
TEST_F(StaffingWindow, EveryHelpLinkOpensItsPageOnAClick) {
  struct Link {
    const char* name;
    int tab;  // 0: above the tabs
    // A function rather than a pointer, because the table is written before the window it looks
    // into exists.
    std::function<QWidget*(frm要員設定&)> control;
    const char* caption;
    const char* tip;
    const char* page;
  };
  const Link links[] = {
      {"Label5", 0, [](frm要員設定& f) { return f.Label5; }, "日別要員数テーブル", "",
       "joken_settei/youin.htm#yoin_settei"},
      {"Label21", 0, [](frm要員設定& f) { return f.Label21; }, "?", "ヘルプ",
       "joken_settei/youin.htm#yoin_kantan"},
      {"Label22", 1, [](frm要員設定& f) { return f.Label22; }, "?", "",
       "joken_settei/youin.htm#yoin_kinsi"},
      {"Label26", 2, [](frm要員設定& f) { return f.Label26; }, "?", "ヘルプ",
       "joken_settei/youin.htm#yoin_hissu"},
      {"Label20", 2, [](frm要員設定& f) { return f.Label20; }, "?", "ヘルプ",
       "joken_settei/youin.htm#yoin_hissu_ex1"},
      {"Label25", 3, [](frm要員設定& f) { return f.Label25; }, "?", "ヘルプ",
       "joken_settei/youin.htm#yoin_hissu_ex2"},
      {"Label12", 4, [](frm要員設定& f) { return f.Label12; }, "勤務可能判定スクリプト", "",
       "customize/script_sample.html"},
      {"lblReference", 4, [](frm要員設定& f) { return f.lblReference; }, "関数仕様ヘルプ", "",
       "customize/user-script.htm#functions"},
      {"hlpパラメータ指定", 4,
       [](frm要員設定& f) {
         // This label has no member in the window, so it is looked up by its object name on page
         // 4.
         return f.frTab[3]->findChild<QLabel*>(QStringLiteral("hlpパラメータ指定"));
       },
       "?", "", "customize/user-script-debug/index.html#functions"},
  };
  writeHelpBase();
  // Built without the recording pages, because the links sit on the real ones.
  w.reset(new frm要員設定);
  w->show();
  qttest::waitUntil([&] { return w->pageShown(1); }, "the first page");
  for (const Link& link : links) {
    SCOPED_TRACE(link.name);
    if (link.tab > 0) {
      QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {},
                        w->TabStrip1->tabRect(link.tab - 1).center());
      qttest::waitUntil([&] { return w->frTab[link.tab - 1]->isVisible(); }, "the page");
      qttest::saveShot(w.get(), QStringLiteral("staffing_help_tab%1").arg(link.tab));
    }
    auto* label = qobject_cast<QLabel*>(link.control(*w));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QString::fromUtf8(link.caption));
    EXPECT_EQ(label->toolTip(), QString::fromUtf8(link.tip));
    // The list of opened pages grows over the loop, so each click is measured against its length
    // just before it.
    const qsizetype before = m_ui->opened.size();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(m_ui->opened.size(), before + 1);
    EXPECT_EQ(m_ui->opened.last(), conditions::HelpUrl(QString::fromUtf8(link.page)));
  }
  // The function help sits at the page's right edge.
  EXPECT_EQ(w->lblReference->geometry().right() + 1, w->frTab[3]->width() - 10);
}

// The page of individual conditions answers the mouse: a click on a grid
// cell, a label or a group's blank space stays there; only a click on the
// page's own background outside its controls opens its help.
TEST_F(StaffingWindow, IndividualConditionsOpenTheirHelpOnlyOutsideTheControls) {
  writeHelpBase();
  w.reset(new frm要員設定);
  w->show();
  qttest::waitUntil([&] { return w->pageShown(1); }, "the first page");
  QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(4).center());
  qttest::waitUntil([&] { return w->frKobetu->isVisible(); }, "the page of individual conditions");
  auto* grid = w->frKobetu->findChild<qtui::GridView*>();
  auto* group = w->frKobetu->findChild<QGroupBox*>();
  auto* label = group->findChild<QLabel*>();
  ASSERT_TRUE(grid && group && label);
  // An empty rectangle has no useful centre, and a click there would miss the cell and pass for
  // the wrong reason.
  ASSERT_FALSE(grid->cellRect(1, 1).isEmpty());
  // A point of `widget` that none of its children covers.
  auto blank = [](QWidget* widget) {
    // Searched from the bottom row upwards in steps of 2 pixels. When no point is free the test is
    // marked as failed and goes on with (0, 0).
    for (int y = widget->height() - 2; y > 0; y -= 2)
      for (int x = 2; x < widget->width(); x += 2)
        if (!widget->childAt(x, y)) return QPoint(x, y);
    ADD_FAILURE() << "no blank point in " << widget->metaObject()->className();
    return QPoint();
  };
  const struct {
    const char* name;
    QWidget* target;
    QPoint at;
  } clicks[] = {{"GridCell", grid->viewport(), grid->cellRect(1, 1).center()},
                {"Label", label, QPoint(2, 2)},
                {"GroupsBlankSpace", group, blank(group)}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    QTest::mouseClick(c.target, Qt::LeftButton, {}, c.at);
    // Gives a help page or message that opens late the time to appear before its absence is
    // checked.
    qttest::settle();
    EXPECT_EQ(m_ui->opened, QStringList());
    EXPECT_EQ(boxes(), QStringList());
  }
  qttest::saveShot(w.get(), "staffing_individual_conditions_clicked");
  // The one click that should open the help, which also shows that the silent clicks above were
  // not silent just because the help never works.
  QTest::mouseClick(w->frKobetu, Qt::LeftButton, {}, blank(w->frKobetu));
  EXPECT_EQ(m_ui->opened,
            QStringList{conditions::HelpUrl(QStringLiteral("joken_settei/youin.htm#yoin_kinsi"))});
}

TEST_F(StaffingWindow, MakerOpensTheWindowAndEachTabIsShown) {
  std::unique_ptr<QWidget> made(conditions::make要員設定());
  EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
  // Deleted here without being closed, so the delete-on-close attribute does not come into play
  // and the window is freed once.
  made.reset();
  // Turned on before open() so that the pictures include the lunar rows.
  exec(QStringLiteral("UPDATE T_設定値 SET 旧暦表示 = -1"));
  open();
  at(kDay, 3);
  keys("6");
  qttest::settle();
  // Goes through the five tabs, drawing each and saving its picture. What is asserted is only that
  // the drawn window is wider than 800 pixels.
  for (int tab = 1; tab <= 5; ++tab) {
    w->selectTab(tab);
    qttest::settle();
    const QImage shot = w->grab().toImage();
    EXPECT_GT(shot.width(), 800);
    qttest::saveShot(shot, QStringLiteral("staffing_tab%1").arg(tab));
  }
}

}  // namespace
