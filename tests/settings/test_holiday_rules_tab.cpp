// The holiday tab: the weekly days off and the stored kind of minimum
// staffing, the three views of the head counts and their key rules, and
// when the holiday list is rebuilt.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "conditions/condition_window_fixture.h"
#include "data_tab_fixture.h"
#include "db/db_connections.h"
#include "settings/holiday_rules_tab.h"

namespace {

using settingstest::DataTabTest;
namespace k = db::keys::T_休日;

class HolidayRules : public DataTabTest {
 protected:
  // Index 3 here is the tab that open(4) shows. The window must be open when this is called.
  settings::HolidayRulesTab* t() { return tabAt<settings::HolidayRulesTab>(3); }
  QTableView* grid() { return t()->DataGrid_休平日要人数; }
  // Marks the holiday list, so that a rebuild shows.
  void spoilHolidayList() { exec("UPDATE T_休日リスト SET 休日 = 9"); }
  // True when no row carries the 9 any more. An empty list would count as rebuilt too.
  bool listRebuilt() { return rows("SELECT * FROM T_休日リスト WHERE 休日 = 9").isEmpty(); }
};

// The stored text has one digit a box, in box order: box 0 is Sunday and box 6 Saturday, so these
// two ticked give 1000001.
TEST_F(HolidayRules, SundayAndSaturdayTickedAreStoredFirstAndLast) {
  open(4);
  // A box is clicked only when its state differs from the wanted one, so the result does not
  // depend on what was stored before.
  for (int i = 0; i < 7; ++i)
    if (t()->chk曜日[i]->isChecked() != (i == 0 || i == 6)) t()->chk曜日[i]->click();
  close();
  EXPECT_EQ(stored(k::固定休), "1000001");
}

// The weekly days off ticked and the window left by its close button or by
// the title bar's close box: either leaves the tab, which stores the boxes
// and rebuilds the holiday list.
class LeftBy : public HolidayRules,
               public ::testing::WithParamInterface<conditionstest::Leaving> {};

// Only box 3 is ticked, which gives 0001000. The list is spoiled before the window opens, and its
// 9s must be gone after the window is left.
TEST_P(LeftBy, TheTicksAreStoredAndTheHolidayListRebuilt) {
  spoilHolidayList();
  open(4);
  for (int i = 0; i < 7; ++i)
    if (t()->chk曜日[i]->isChecked() != (i == 3)) t()->chk曜日[i]->click();
  conditionstest::leave(w, w->cmdClose[1], GetParam());
  EXPECT_TRUE(w.isNull());
  // The connection is opened again here, before the stored values are read.
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(stored(k::固定休), "0001000");
  EXPECT_TRUE(listRebuilt());
  EXPECT_EQ(shell::state().DataChanged, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeftBy,
                         ::testing::Values(conditionstest::Leaving::Button,
                                           conditionstest::Leaving::CloseBox),
                         [](const auto& info) { return conditionstest::leavingName(info.param); });

struct KindCase {
  const char* name;
  // Pasted into the UPDATE as SQL, so "Null" stores a real Null and not a text.
  const char* stored;
  // The view the tab must open on, and also the kind it must write back on closing.
  int view;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class StoredKind : public HolidayRules, public ::testing::WithParamInterface<KindCase> {};

// A kind outside 2 and 3 falls back to view 1 and is replaced on closing: a stored 4 opens view 1
// and leaves 1 in the table. The frame of days off is hidden in view 1 only; isVisibleTo asks this
// relative to the page, whether or not the page itself is on screen.
TEST_P(StoredKind, OpensOnItsViewAndStoresIt) {
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = %1").arg(GetParam().stored));
  open(4);
  EXPECT_EQ(t()->currentView(), GetParam().view);
  EXPECT_TRUE(t()->Opt指定区分[GetParam().view]->isChecked());
  EXPECT_EQ(t()->fr休日指定->isVisibleTo(t()->page()), GetParam().view != 1);
  close();
  EXPECT_EQ(stored(k::指定区分), QString::number(GetParam().view));
  EXPECT_FALSE(boxTitles().contains(""));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredKind,
                         ::testing::Values(KindCase{"Null", "Null", 1}, KindCase{"Zero", "0", 1},
                                           KindCase{"Negative", "-2", 1},
                                           KindCase{"AboveThree", "4", 1},
                                           KindCase{"ByWeekday", "2", 2},
                                           KindCase{"ByRokuyo", "3", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The head count row of shift type 2 is deleted, yet the grid must still list four types, with
// that type's cells blank. Setting its Wednesday to 3 must create the row, which the query then
// finds.
TEST_F(HolidayRules, EachViewListsEveryShiftTypeAndAnEditAddsTheMissingRow) {
  exec("DELETE FROM T_休平日要人数 WHERE 勤務種別 = 2");
  exec("UPDATE T_休日 SET 指定区分 = 2");
  open(4);
  EXPECT_EQ(modelOf(grid())->records(), 4);
  int row = -1;
  // The row is looked up by the type number in column 0, so the test does not rely on the order of
  // the rows.
  for (int r = 0; r < 4; ++r)
    if (cell(grid(), r, 0) == "2") row = r;
  ASSERT_GE(row, 0);
  const int wed = columnOf(grid(), "水");
  EXPECT_EQ(cell(grid(), row, wed), "");
  EXPECT_TRUE(grid()->model()->setData(grid()->model()->index(row, wed), "3"));
  EXPECT_EQ(rows("SELECT 水 FROM T_休平日要人数 WHERE 勤務種別 = 2"), QStringList{"3"});
  // The name columns take no edit.
  EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(row, 1)) & Qt::ItemIsEditable);
  close();
}

// The typed 7 is not committed by the test itself; the click on the other view has to store it
// before the grid gets its new columns.
TEST_F(HolidayRules, APendingCellEditIsStoredBeforeTheViewChanges) {
  exec("UPDATE T_休日 SET 指定区分 = 2");
  open(4);
  const int wed = columnOf(grid(), "水");
  typeInto(grid(), 0, wed, "7");
  // The type number is kept because the views are switched below and the same type must be found
  // again in the grid.
  const QString no = cell(grid(), 0, 0);
  t()->Opt指定区分[3]->click();
  EXPECT_EQ(t()->currentView(), 3);
  EXPECT_EQ(rows("SELECT 水 FROM T_休平日要人数 WHERE 勤務種別 = " + no), QStringList{"7"});
  EXPECT_EQ(columnOf(grid(), "先勝"), 3);
  // The first view writes into the same row.
  t()->Opt指定区分[1]->click();
  const int workday = columnOf(grid(), "平日人数");
  for (int r = 0; r < 4; ++r)
    if (cell(grid(), r, 0) == no) typeInto(grid(), r, workday, "2");
  t()->Opt指定区分[2]->click();
  // 7|2 shows that the count typed in the first view joined the Wednesday count in one row without
  // overwriting it.
  EXPECT_EQ(rows("SELECT 水, 平日人数 FROM T_休平日要人数 WHERE 勤務種別 = " + no),
            QStringList{"7|2"});
  close();
}

struct KeyCase {
  const char* name;
  int view;
  const char* column;
  const char* typed;
  // What the editor shows after the keys, before anything is stored.
  const char* editorHolds;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TypingRule : public HolidayRules, public ::testing::WithParamInterface<KeyCase> {};

// Keys are filtered in the editor of view 1, where 1x.5 leaves 1.5, the point being let through.
// In view 2 a letter stays in the editor.
TEST_P(TypingRule, CountsOfTheFirstViewTakeDigitsOnly) {
  exec(QStringLiteral("UPDATE T_休日 SET 指定区分 = %1").arg(GetParam().view));
  open(4);
  const int column = columnOf(grid(), GetParam().column);
  ASSERT_GE(column, 0);
  EXPECT_EQ(typeInto(grid(), 0, column, GetParam().typed), GetParam().editorHolds);
  close();
}

INSTANTIATE_TEST_SUITE_P(Keys, TypingRule,
                         ::testing::Values(KeyCase{"LetterInWorkdayCount", 1, "平日人数", "a", ""},
                                           KeyCase{"DigitsAndPointInHolidayCount", 1, "休日人数",
                                                   "1x.5", "1.5"},
                                           KeyCase{"LetterInWednesday", 2, "水", "a", "a"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no key filter on the weekday columns, the letter is stopped when it is stored: setData
// returns false and exactly one box with a text appears.
TEST_F(HolidayRules, ALetterStoredIntoACountIsRefusedWithTheRecordsetsText) {
  exec("UPDATE T_休日 SET 指定区分 = 2");
  open(4);
  const int wed = columnOf(grid(), "水");
  EXPECT_FALSE(grid()->model()->setData(grid()->model()->index(0, wed), "a"));
  EXPECT_EQ(boxTitles().size(), 1);
  EXPECT_FALSE(m_ui->shown.back().text.isEmpty());
  close();
}

// The box takes effect in the grid at once, and its value is stored on closing although the tab is
// not marked: storing does not depend on the mark.
TEST_F(HolidayRules, HolidayBoxShowsTheHolidayColumnWithoutMarking) {
  exec("UPDATE T_休日 SET 指定区分 = 3, 要員曜日指定休日指定 = 0");
  open(4);
  const int holiday = columnOf(grid(), "休日");
  ASSERT_GE(holiday, 0);
  EXPECT_TRUE(grid()->isColumnHidden(holiday));
  t()->chk要員曜日指定休日指定->click();
  EXPECT_FALSE(grid()->isColumnHidden(holiday));
  EXPECT_EQ(grid()->columnWidth(holiday), 33);
  EXPECT_FALSE(settings::isDirty(t()->page()));
  close();
  EXPECT_EQ(stored(k::要員曜日指定休日指定), "True");
}

struct RebuildCase {
  const char* name;
  std::function<void(settings::HolidayRulesTab*)> edit;
  bool rebuilt;
};
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

class Rebuild : public HolidayRules, public ::testing::WithParamInterface<RebuildCase> {};

// The list is spoiled after the window opens, so only what happens on leaving can clear the 9s.
// Selecting tab 0 is what leaves the tab, and it must succeed for the check to mean anything.
TEST_P(Rebuild, TheHolidayListIsRebuiltOnlyWhenTheTabIsMarked) {
  open(4);
  spoilHolidayList();
  GetParam().edit(t());
  ASSERT_TRUE(w->selectTab(0));
  EXPECT_EQ(listRebuilt(), GetParam().rebuilt);
  close();
}

// The first three edits lead to a rebuild. The holiday column box and the workday box must leave
// the list alone, so its 9s are still there.
INSTANTIATE_TEST_SUITE_P(
    Edits, Rebuild,
    ::testing::Values(
        RebuildCase{"WeekdayBox", [](auto* t) { t->chk曜日[3]->click(); }, true},
        RebuildCase{"NationalHolidayBox", [](auto* t) { t->chkNoNationalHoliday->click(); }, true},
        RebuildCase{"ViewChoice", [](auto* t) { t->Opt指定区分[2]->click(); }, true},
        RebuildCase{"HolidayColumnBox", [](auto* t) { t->chk要員曜日指定休日指定->click(); },
                    false},
        RebuildCase{"WorkdayFocusBox", [](auto* t) { t->chk平日勤務集中->click(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
