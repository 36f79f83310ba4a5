// The shift-type table and the three sequence-rule grids as grid data, on the
// period database whose shift numbers differ from their display rows: fill,
// checks, the stores and what a reload shows again.

#include <gtest/gtest.h>

#include <functional>

#include "common/color_no.h"
#include "common/grid.h"
#include "common/period_state.h"
#include "common/shift_mask.h"
#include "common/ui_services.h"
#include "conditions/sequence_grids.h"
#include "conditions/shift_type_grid.h"
#include "db/settings_store.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"

namespace {

using conditions::GridRefusal;
namespace stcol = conditions::stcol;

// Shared by the two suites on working hours. The unit is in minutes; an empty input stands for
// Null in the first suite and for an empty text in the second.
struct TextCase {
  const char* name;
  QString input;
  int unit;
  QString expected;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
// The names become part of the test names, so they must be unique within a suite and hold only
// letters and digits.
std::string textCaseName(const ::testing::TestParamInfo<TextCase>& i) { return i.param.name; }

class WorkHoursTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(WorkHoursTextTest, StoredHoursShowInTheUnit) {
  const TextCase& c = GetParam();
  const vb::Variant hours =
      c.input.isEmpty() ? vb::Variant::null() : vb::Variant(c.input.toDouble());
  EXPECT_EQ(conditions::WorkHoursText(hours, c.unit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkHoursTextTest,
                         ::testing::Values(TextCase{"Unit15Eight", "8", 15, "8.0"},
                                           TextCase{"Unit30Quarter", "7.75", 30, "7.75"},
                                           TextCase{"Unit10Day", "24", 10, "24:00"},
                                           TextCase{"Unit10Zero", "0", 10, "0:00"},
                                           TextCase{"Unit10SevenThreeQuarters", "7.75", 10, "7:45"},
                                           TextCase{"Unit10Null", "", 10, ""}),
                         textCaseName);

class ConvertWorkHoursTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConvertWorkHoursTest, UnitChangeConvertsTheText) {
  const TextCase& c = GetParam();
  EXPECT_EQ(conditions::ConvertWorkHoursText(c.input, c.unit), c.expected);
}

// The form of the text decides whether anything is converted: 8:30 under unit 5 and 8.5 under unit
// 30 already fit and stay as they are. 7:20 is 7.333... hours and is cut to two places, 7.33, so
// this change cannot be turned back exactly.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertWorkHoursTest,
                         ::testing::Values(TextCase{"TimeTo30", "7:45", 30, "7.75"},
                                           TextCase{"DayTo30", "24:00", 30, "24.0"},
                                           TextCase{"TwentyMinutesTo15", "7:20", 15, "7.33"},
                                           TextCase{"DecimalTo10", "7.75", 10, "7:45"},
                                           TextCase{"DayTo10", "24.0", 10, "24:00"},
                                           TextCase{"EmptyStays", "", 10, ""},
                                           TextCase{"AlreadyTimeStays", "8:30", 5, "8:30"},
                                           TextCase{"AlreadyDecimalStays", "8.5", 30, "8.5"}),
                         textCaseName);

// The accepted texts are the unbroken pieces of "*- ", so order counts: "*-" passes and "-*" does
// not. The empty text, doubled marks and full-width forms are no reserved marks.
TEST(IsReservedMark, HalfWidthAsteriskHyphenAndSpaceOnly) {
  for (const char* t : {"*", "-", " ", "*-", "- ", "*- "})
    EXPECT_TRUE(conditions::IsReservedMark(QString::fromUtf8(t))) << t;
  for (const char* t : {"", "＊", "－", "-*", "日", "**", "  "})
    EXPECT_FALSE(conditions::IsReservedMark(QString::fromUtf8(t))) << t;
}

// Width is counted in half-width units, a Japanese character taking two. 日 gets one space of
// padding and then the separating one, ABC only the separator, and an empty abbreviation three
// plus one. A longer abbreviation is neither padded nor cut.
TEST(NextDayRowHeader, AbbreviationPaddedToThreeUnits) {
  EXPECT_EQ(conditions::NextDayRowHeader(1, "日", "日勤"), QStringLiteral("01 日  日勤"));
  EXPECT_EQ(conditions::NextDayRowHeader(1, "ABC", "日勤"), QStringLiteral("01 ABC 日勤"));
  EXPECT_EQ(conditions::NextDayRowHeader(12, "長日勤", "x"), QStringLiteral("12 長日勤 x"));
  EXPECT_EQ(conditions::NextDayRowHeader(3, "", "x"), QStringLiteral("03     x"));
}

// Fixture with four shift types whose display order is 3, 2, 1, 4. Grid rows follow the display
// order, so row 3 holds type number 1; expectations must keep row and number apart.
class ShiftTypeTables : public testsupport::PeriodDb {
 protected:
  // Type 1 gets a value in nearly every optional column and type 2 a full day of 24 hours, so that
  // the text forms have something to show. A fatal failure in the base only leaves the base's
  // function, hence the check before the database is used.
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    exec(
        "UPDATE T_勤務種別表 SET 開始時刻='08:30:00', 終了時刻='17:15:00', 勤務時間=7.75, "
        "緩和対象外=-1, 回数上限=9, 回数下限=2, 優先GRP='1', メモ='朝' WHERE [No]=1");
    exec("UPDATE T_勤務種別表 SET 勤務時間=24 WHERE [No]=2");
    load();
  }
  // The masters are read again before the grid is filled, so that rows changed by exec() reach
  // both the period state and the grid.
  void load() {
    model::ReadPrimeData();
    conditions::FillShiftTypeGrid(st);
  }
  // Starts at row 1, because row 0 holds the headings.
  QStringList column(const grid::Grid& g, int c, int rows) const {
    QStringList l;
    for (int r = 1; r <= rows; ++r) l << g.text(r, c);
    return l;
  }
  // Each table row comes back as one string with its fields joined by "|" and Null written as
  // <null>. The order is by number, not by display row.
  QStringList shiftRows() {
    return rows(
        "SELECT [No], 勤務名, 略称, 区分, 開始時刻, 勤務時間, 色, 並び順 FROM T_勤務種別表 "
        "ORDER BY [No]");
  }
  // The reload is needed because the hours get their text form when the grid is filled; changing
  // the setting alone would leave the old texts standing.
  void setUnit(int unit) {
    exec(QStringLiteral("UPDATE T_設定値 SET 最小勤務時間=%1").arg(unit));
    load();
  }
  grid::Grid st;
};

TEST_F(ShiftTypeTables, FillShowsDisplayOrderAndTheTextForms) {
  exec("UPDATE T_勤務種別表 SET 略称='-' WHERE [No]=2");
  load();
  // One heading row and one row for each of the 31 possible shift numbers, whether used or not.
  EXPECT_EQ(st.rows(), 32);
  EXPECT_EQ(st.cols(), 26);
  EXPECT_EQ(st.text(0, stcol::優先GRP), QStringLiteral("優先GRP"));
  EXPECT_EQ(column(st, stcol::No, 5), QStringList({"3", "2", "1", "4", ""}));
  // The stored day values 0.5, 1 and 0 show as 半, an empty cell and 休.
  EXPECT_EQ(column(st, stcol::区分, 4), QStringList({"半", "", "", "休"}));
  // A stored half-width hyphen is shown, and kept in memory, full-width.
  EXPECT_EQ(st.text(2, stcol::略称), QStringLiteral("－"));
  EXPECT_EQ(model::period().ShiftTable(2, model::shiftcol::略称).toString(), QStringLiteral("－"));
  EXPECT_EQ(st.text(3, stcol::開始時刻), QStringLiteral("08:30"));
  EXPECT_EQ(st.text(3, stcol::終了時刻), QStringLiteral("17:15"));
  EXPECT_EQ(column(st, stcol::勤務時間, 4), QStringList({"4.0", "24.0", "7.75", "0.0"}));
  EXPECT_EQ(st.text(3, stcol::緩和対象外), QStringLiteral("Yes"));
  EXPECT_EQ(st.text(2, stcol::緩和対象外), QString());
  EXPECT_EQ(st.text(1, stcol::色), QStringLiteral("36"));
  // The lower bound of 1 means that a colour number which maps to black, 0, is expected as 1 in
  // the grid.
  EXPECT_EQ(st.backColor(1, stcol::色), std::max<long>(1, common::ColorNoToRGB(36)));
  EXPECT_NE(st.foreColor(1, stcol::色), 0);
  EXPECT_EQ(st.backColor(7, stcol::No), conditions::kButtonFaceColor);
  // The sort order column is in the grid but has no width, so the user does not see it.
  EXPECT_EQ(st.colWidth(stcol::並び順), 0);
  EXPECT_EQ(st.fixedCols(), 0);
  EXPECT_EQ(st.leftCol(), 0);
  EXPECT_EQ(conditions::MinWorkHoursDescription(15),
            QStringLiteral("※ 勤務時間 ： 15分単位　例 8時間30分は 8.50"));
  // Saving writes the full-width hyphen back, so the half-width one is gone from the table as
  // well.
  ASSERT_EQ(conditions::SaveShiftTypes(st), 0);
  EXPECT_EQ(rows("SELECT 略称 FROM T_勤務種別表 WHERE [No]=2"), QStringList({"－"}));
  setUnit(10);
  EXPECT_EQ(column(st, stcol::勤務時間, 4), QStringList({"4:00", "24:00", "7:45", "0:00"}));
}

TEST_F(ShiftTypeTables, SaveAndReloadShowTheSameTexts) {
  // The first save stores empty counts as 0; from then on a save and a
  // reload give back the texts.
  ASSERT_EQ(conditions::SaveShiftTypes(st), 0);
  for (int unit : {15, 10}) {
    SCOPED_TRACE(unit);
    setUnit(unit);
    // A copy by value, taken after the reload under this unit. The save works on st itself, so
    // comparing with st alone would prove nothing.
    const grid::Grid before = st;
    ASSERT_EQ(conditions::SaveShiftTypes(st), 0);
    EXPECT_EQ(model::period().Shift_Cnt, 4);
    load();
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 26; ++c) EXPECT_EQ(st.text(r, c), before.text(r, c)) << r << "," << c;
  }
  EXPECT_EQ(column(st, stcol::間隔, 2), QStringList({"0", "0"}));
  // The last field is the display row: type 1 sits in row 3 and type 3 in row 1. Empty times are
  // stored as Null, while the 24 hours of type 2 survive both units.
  EXPECT_EQ(shiftRows(), QStringList({"1|日勤|日|1|8:30:00|7.75|2|3", "2|夜勤|夜|1|<null>|24|9|2",
                                      "3|半日|半|0.5|<null>|4|36|1", "4|公休|公|0|<null>|0|7|4"}));
}

TEST_F(ShiftTypeTables, SaveWritesTheGridValues) {
  setUnit(10);
  // A new row: no number, no colour, a pasted name with a line break.
  st.setText(5, stcol::勤務名, "早\r\n番");
  st.setText(5, stcol::略称, "早");
  // Empty hours are stored as 0, an empty day value as 1 and a missing colour as 15. "YES" counts
  // as true although the grid itself writes "Yes".
  st.setText(5, stcol::勤務時間, "");
  st.setText(5, stcol::緩和対象外, "YES");
  st.setText(6, stcol::勤務名, "遅番");
  st.setText(6, stcol::略称, "遅");
  st.setText(6, stcol::区分, "半");
  st.setText(6, stcol::勤務時間, "24:00");
  st.setText(6, stcol::No, "");
  st.setText(4, stcol::No, "");  // the old 4 gives its number up
  ASSERT_EQ(conditions::SaveShiftTypes(st), 0);
  // The numbers 3, 2 and 1 are taken, so the three rows without one get 4, 5 and 6 from top to
  // bottom. Row 4 thereby receives the number it had just given up.
  EXPECT_EQ(column(st, stcol::No, 6), QStringList({"3", "2", "1", "4", "5", "6"}));
  EXPECT_EQ(rows("SELECT [No], 勤務名, 区分, 勤務時間, 色, 緩和対象外 FROM T_勤務種別表 WHERE "
                 "[No] >= 5 ORDER BY [No]"),
            QStringList({"5|早番|1|0|15|True", "6|遅番|0.5|24|15|False"}));
  // One save leaves one history entry for the table, however many rows it wrote.
  EXPECT_EQ(rows("SELECT 更新テーブル FROM T_管理_更新履歴"), QStringList({"T_勤務種別表"}));
}

// Every type deleted: the question names what goes with them; OK empties
// the table, Cancel keeps it.
TEST_F(ShiftTypeTables, EmptyGridEmptiesTheTableAfterTheQuestion) {
  // Only the names are cleared. That is enough for the rows to count as unused, although their
  // other cells still hold texts.
  for (int r = 1; r < 32; ++r) st.setText(r, stcol::勤務名, "");
  m_ui->msgBoxAnswers = {ui::vbCancel};
  EXPECT_EQ(conditions::SaveShiftTypes(st), -1);
  EXPECT_EQ(shiftRows().size(), 4);
  m_ui->msgBoxAnswers = {ui::vbOK};
  ASSERT_EQ(conditions::SaveShiftTypes(st), 0);
  EXPECT_EQ(model::period().Shift_Cnt, 0);
  EXPECT_TRUE(shiftRows().isEmpty());
  EXPECT_EQ(m_ui->titles("msgBox"), (QStringList{"削除確認", "削除確認"}));
  EXPECT_TRUE(m_ui->texts("msgBox").value(0).startsWith("勤務種別を削除します。よろしいですか？"));
}

// The edit puts a mistake into a valid grid, row is the display row that must end up selected, and
// text is how the message must begin.
struct RefusalCase {
  const char* name;
  std::function<void(grid::Grid&)> edit;
  int row;
  QString text;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ShiftTypeRefusal : public ShiftTypeTables,
                         public ::testing::WithParamInterface<RefusalCase> {};

// A refusal returns -1, leaves the table alone, shows exactly one message and selects the whole
// offending row, columns 0 to 25, for the user to correct.
TEST_P(ShiftTypeRefusal, RefusedBeforeAnythingIsWritten) {
  const RefusalCase& c = GetParam();
  const QStringList stored = shiftRows();
  c.edit(st);
  EXPECT_EQ(conditions::SaveShiftTypes(st), -1);
  EXPECT_EQ(shiftRows(), stored);
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("入力不正"));
  EXPECT_TRUE(m_ui->shown[0].text.startsWith(c.text)) << m_ui->shown[0].text.toStdString();
  EXPECT_EQ(st.row(), c.row);
  EXPECT_EQ(st.rowSel(), c.row);
  EXPECT_EQ(st.col(), 0);
  EXPECT_EQ(st.colSel(), 25);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftTypeRefusal,
    ::testing::Values(
        RefusalCase{"NameGap",
                    [](grid::Grid& g) {
                      // Rows 1 to 4 are filled, so an entry in row 6 leaves row 5 as a gap, and
                      // the gap is what gets reported.
                      g.setText(6, stcol::勤務名, "x");
                      g.setText(6, stcol::略称, "x");
                    },
                    5, "勤務名が入力されていません！"},
        RefusalCase{"MissingAbbrBottomMost",
                    [](grid::Grid& g) {
                      // Two rows lack their abbreviation and the lower one is reported, which
                      // fixes the choice of row when several are wrong.
                      g.setText(2, stcol::略称, "");
                      g.setText(4, stcol::略称, "");
                    },
                    4, "略称が入力されていません！"},
        RefusalCase{"RepeatedNumber", [](grid::Grid& g) { g.setText(3, stcol::No, "3"); }, 3,
                    "[No] が重複しています！"},
        RefusalCase{"NumberPast31", [](grid::Grid& g) { g.setText(2, stcol::No, "32"); }, 2,
                    "[No] は 1～31 の整数として下さい！"},
        RefusalCase{"NumberNoNumber", [](grid::Grid& g) { g.setText(2, stcol::No, "2a"); }, 2,
                    "[No] は 1～31 の整数として下さい！"},
        RefusalCase{"TimeNoTime", [](grid::Grid& g) { g.setText(4, stcol::休憩2開始, "朝"); }, 4,
                    "[休憩2開始] が時刻ではありません！"},
        RefusalCase{"IntervalNoNumber", [](grid::Grid& g) { g.setText(1, stcol::間隔, "一"); }, 1,
                    "[間隔] が数値ではありません！"},
        RefusalCase{"HoursNoNumber", [](grid::Grid& g) { g.setText(1, stcol::勤務時間, "8:00"); },
                    1, "[勤務時間] が数値ではありません！"},
        // A text longer than its column: the name holds 50, the note 255.
        RefusalCase{"NameOfFiftyOne",
                    [](grid::Grid& g) { g.setText(3, stcol::勤務名, QString(51, u'名')); }, 3,
                    "フィールド '勤務名' には 50 文字までしか入力できません。"},
        RefusalCase{"NoteOfTwoHundredAndFiftySix",
                    [](grid::Grid& g) { g.setText(2, stcol::メモ, QString(256, u'x')); }, 2,
                    "フィールド 'メモ' には 255 文字までしか入力できません。"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShiftTypeTables, FailedStoreLeavesTheTableAsItWas) {
  const QStringList stored = shiftRows();
  // The trigger lets the store begin and makes it fail at the row with number 4, in the middle of
  // the writing.
  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON T_勤務種別表 WHEN NEW.[No] = 4 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // The store is all or nothing: after the failure the old rows are back, the count in memory is
  // unchanged, one message has been shown and no history entry was written.
  EXPECT_EQ(conditions::SaveShiftTypes(st), -1);
  EXPECT_EQ(shiftRows(), stored);
  EXPECT_EQ(model::period().Shift_Cnt, 4);
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_TRUE(rows("SELECT * FROM T_管理_更新履歴").isEmpty());
}

// Adds the next-day matrix, the forbidden patterns (ki) and the required patterns (hi). They are
// set up after the shift types are loaded, since their cells show abbreviations of those types.
class SequenceGrids : public ShiftTypeTables {
 protected:
  void SetUp() override {
    ShiftTypeTables::SetUp();
    if (HasFatalFailure()) return;
    conditions::SetUpNextDayGrid(ng);
    conditions::SetUpKinsiGrid(ki);
    conditions::SetUpHissuGrid(hi);
  }
  QStringList rowTexts(const grid::Grid& g, int r) const {
    QStringList l;
    for (int c = 0; c < g.cols(); ++c) l << g.text(r, c);
    return l;
  }
  grid::Grid ng, ki, hi;
};

TEST_F(SequenceGrids, MatrixByDisplayRowsMarksByNumber) {
  ASSERT_EQ(ng.rows(), 5);
  EXPECT_EQ(ng.text(0, 3), QStringLiteral("日"));
  EXPECT_EQ(ng.text(3, 0), QStringLiteral("01 日  日勤"));
  EXPECT_EQ(ng.text(2, 0), QStringLiteral("02 夜  夜勤"));
  // Stored: after 夜 (2), 日 (1) is forbidden.
  EXPECT_EQ(ng.text(2, 3), conditions::kNgMark);
  EXPECT_EQ(ng.backColor(2, 3), common::ColorNoToRGB(conditions::kNgMarkColorNo));
  // The whole matrix is counted, so a mark set in a wrong cell as well would be noticed.
  int marks = 0;
  for (int r = 1; r < 5; ++r)
    for (int c = 1; c < 5; ++c) marks += ng.text(r, c) == conditions::kNgMark;
  EXPECT_EQ(marks, 1);
}

TEST_F(SequenceGrids, ToggleDeleteAndPastedMarkReachTheTable) {
  ng.setRow(1);
  ng.setCol(1);
  conditions::ToggleNextDayCell(ng);  // 半 after 半: its own bit
  // The array is indexed by shift number and not by row. Row 1 is type 3, and the bit of type 3 is
  // 1 << 2 = 4.
  EXPECT_EQ(model::period().NextDayNG[3].toLong(), 4);
  ng.setRow(2);
  ng.setCol(3);
  // This cell held the stored mark, so the toggle removes it and gives the cell the clear colour.
  conditions::ToggleNextDayCell(ng);
  EXPECT_EQ(ng.backColor(2, 3), common::ColorNoToRGB(conditions::kNgClearColorNo));
  ng.setText(4, 2, conditions::kNgMark);  // pasted, never toggled
  // A leftover row for a number without a shift type; the save must bring its value back to 0.
  exec("INSERT INTO T_DayBefore_Table ([No], 値) VALUES (9, 5)");
  ASSERT_EQ(conditions::SaveNextDayTable(ng), 0);
  // Type 3 keeps its own bit, 4. The mark in row 4, column 2 is type 4 against type 2, whose bit
  // is 2; it counts because the save goes by the cell's text. The other numbers are written with
  // 0.
  QStringList expected;
  for (int n = 1; n <= 31; ++n)
    expected << QStringLiteral("%1|%2").arg(n).arg(n == 3 ? 4 : n == 4 ? 2 : 0);
  EXPECT_EQ(rows("SELECT [No], 値 FROM T_DayBefore_Table ORDER BY [No]"), expected);
  grid::Grid again;
  conditions::SetUpNextDayGrid(again);
  EXPECT_EQ(again.text(4, 2), conditions::kNgMark);
  EXPECT_EQ(again.text(1, 1), conditions::kNgMark);
  EXPECT_EQ(again.text(2, 3), QString());
}

// Without shift types only the corner cell is left, yet the table still gets a row for every
// number from 1 to 31, all with mask 0.
TEST_F(SequenceGrids, NoShiftTypesStillWritesThirtyOneRows) {
  exec("DELETE FROM T_勤務種別表");
  load();
  conditions::SetUpNextDayGrid(ng);
  EXPECT_EQ(ng.rows(), 1);
  EXPECT_EQ(ng.cols(), 1);
  ASSERT_EQ(conditions::SaveNextDayTable(ng), 0);
  EXPECT_EQ(rows("SELECT COUNT(*), SUM(値) FROM T_DayBefore_Table"), QStringList({"31|0"}));
}

TEST_F(SequenceGrids, RulesLoadIntoTheirRows) {
  // Stored 999 has several bits: "*" in a forbidden rule.
  EXPECT_EQ(rowTexts(ki, 1), QStringList({"1", "夜", "夜", "*", "", "", "", "", "", ""}));
  // A row without a stored rule still shows its number, which is simply the row's index.
  EXPECT_EQ(rowTexts(ki, 2).mid(0, 2), QStringList({"2", ""}));
  EXPECT_EQ(rowTexts(hi, 1), QStringList({"1", "夜", "公", "", ""}));
  EXPECT_EQ(ki.rows(), 100);
  EXPECT_EQ(hi.rows(), 31);
  EXPECT_EQ(ki.text(0, 8), QStringLiteral("^Grp"));
  EXPECT_EQ(hi.text(0, 2), QStringLiteral("2日"));
}

TEST_F(SequenceGrids, RulesStoredByRowWithStepsToTheFirstEmpty) {
  // Clearing the steps, group and note of rule 1 removes it from the table with the save.
  for (int c = 1; c < 10; ++c) ki.setText(1, c, "");
  ki.setText(2, 2, "日");  // first step empty: not stored
  ki.setText(3, 1, "日");
  ki.setText(3, 2, "");
  // Step 2 is empty, so the rule ends after step 1: it is stored with a count of 1 and this third
  // step is lost.
  ki.setText(3, 3, "夜");
  // "*" stands for any shift type and is stored with the bits of all four, 1 + 2 + 4 + 8 = 15; "-"
  // is stored as 0.
  ki.setText(7, 1, "*");
  ki.setText(7, 2, "-");
  ki.setText(7, 8, "2");
  ki.setText(7, 9, "夜明け");
  hi.setText(4, 1, "公");
  hi.setText(4, 2, "半");
  ASSERT_EQ(conditions::SaveKinsiPatterns(ki), 0);
  // The flag passed along with the required patterns is the skip-holiday setting, which
  // LoadSkipHoliday reads back below.
  ASSERT_EQ(conditions::SaveHissuPatterns(hi, true), 0);
  // Rules keep their row as number, 3 and 7, and the gaps are not closed up. Empty groups and
  // notes are Null here, whereas the required patterns store them as empty strings.
  EXPECT_EQ(rows("SELECT [No], cnt, d1, d2, d3, Grp, メモ FROM T_KinsiPattern ORDER BY [No]"),
            QStringList({"3|1|1|<null>|<null>|<null>|<null>", "7|2|15|0|<null>|2|夜明け"}));
  EXPECT_EQ(rows("SELECT [No], d1, d2, Grp, メモ FROM T_HissuPattern ORDER BY [No]"),
            QStringList({"1|2|8||", "4|8|4||"}));
  EXPECT_TRUE(conditions::LoadSkipHoliday());
  grid::Grid k2, h2;
  conditions::SetUpKinsiGrid(k2);
  conditions::SetUpHissuGrid(h2);
  EXPECT_EQ(rowTexts(k2, 7).mid(0, 3), QStringList({"7", "*", "-"}));
  EXPECT_EQ(rowTexts(k2, 3).mid(0, 3), QStringList({"3", "日", ""}));
  EXPECT_EQ(rowTexts(h2, 4).mid(0, 3), QStringList({"4", "公", "半"}));
}

TEST_F(SequenceGrids, StoredMasksLoadAsTheirMarks) {
  exec("DELETE FROM T_HissuPattern");
  // Mask 3 holds the bits of types 1 and 2. A required rule shows such a mixture as 混, a forbidden
  // one as "*"; mask 0 is "-" in both.
  exec("INSERT INTO T_HissuPattern ([No], d1, d2, Grp) VALUES (2, 3, 0, Null)");
  // 64 is the bit of number 7, which no shift type has, so the step shows as Err.
  exec("INSERT INTO T_KinsiPattern ([No], cnt, d1, d2) VALUES (5, 2, 3, 64)");
  grid::Grid k2, h2;
  conditions::SetUpKinsiGrid(k2);
  conditions::SetUpHissuGrid(h2);
  EXPECT_EQ(rowTexts(h2, 2).mid(0, 4), QStringList({"2", "混", "-", ""}));
  EXPECT_EQ(rowTexts(k2, 5).mid(0, 3), QStringList({"5", "*", "Err"}));
}

// The flag selects the required grid. Group and note sit in columns 8 and 9 of the forbidden grid
// but in 3 and 4 of the required one; a column outside the grid has no tip.
TEST(RuleGridTip, ByTheColumnUnderThePointer) {
  const QString kinsi = "連続禁止勤務パターン", hissu = "連続必須勤務パターン";
  const QString grp = "適用対象外のグループ", memo = "メモ（コメント）";
  EXPECT_EQ(conditions::RuleGridTip(false, 0), kinsi);
  EXPECT_EQ(conditions::RuleGridTip(false, 7), kinsi);
  EXPECT_EQ(conditions::RuleGridTip(false, 8), grp);
  EXPECT_EQ(conditions::RuleGridTip(false, 9), memo);
  EXPECT_EQ(conditions::RuleGridTip(false, -1), "");
  EXPECT_EQ(conditions::RuleGridTip(true, 2), hissu);
  EXPECT_EQ(conditions::RuleGridTip(true, 3), grp);
  EXPECT_EQ(conditions::RuleGridTip(true, 4), memo);
  EXPECT_EQ(conditions::RuleGridTip(true, 5), "");
}

// The group and the note have negative codes because their columns differ between the two grids.
// An empty text goes with a case that passes.
struct SeqRefusalCase {
  const char* name;
  bool required;
  const char* first;
  const char* second;
  int col;  // 0: passes; -1 the group, -2 the note
  const char* text;
  const char* group = "";
  const char* note = "";
};
void PrintTo(const SeqRefusalCase& c, std::ostream* os) { *os << c.name; }

class SequenceRefusal : public SequenceGrids,
                        public ::testing::WithParamInterface<SeqRefusalCase> {};

TEST_P(SequenceRefusal, StepsNamingNoShiftTypeAreRefused) {
  const SeqRefusalCase& c = GetParam();
  grid::Grid& g = c.required ? hi : ki;
  // Row 6 is free in both grids, so the stored rule in row 1 does not get in the way of the row
  // under test.
  g.setText(6, 1, QString::fromUtf8(c.first));
  g.setText(6, 2, QString::fromUtf8(c.second));
  const int grp = c.required ? conditions::kHissuGrpCol : conditions::kKinsiGrpCol;
  g.setText(6, grp, QString::fromUtf8(c.group));
  g.setText(6, grp + 1, QString::fromUtf8(c.note));
  const GridRefusal r = c.required ? conditions::CheckHissuGrid(g) : conditions::CheckKinsiGrid(g);
  if (c.col == 0) {
    EXPECT_FALSE(r.refused());
    return;
  }
  EXPECT_EQ(r.row, 6);
  // Turns the codes into columns: -1 gives grp and -2 gives grp + 1. For the required grid, with
  // its group in column 3, the note is 3 + 2 - 1 = 4.
  EXPECT_EQ(r.col, c.col < 0 ? grp - c.col - 1 : c.col);
  EXPECT_EQ(r.text, QString::fromUtf8(c.text));
  EXPECT_EQ(r.title, c.required ? QStringLiteral("連続勤務必須パターン")
                                : QStringLiteral("連続勤務禁止パターン"));
}

// A required step must name one shift type, so "*" and "-" are refused there and allowed in a
// forbidden rule. Err, which loading shows for an unknown mask, is refused as well and cannot be
// stored again. The length limits are met from both sides for the group, 10 and 11 characters, and
// just above for the note, 101.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceRefusal,
    ::testing::Values(
        SeqRefusalCase{"RequiredBothEmptyPasses", true, "", "", 0, ""},
        SeqRefusalCase{"RequiredAbbreviationsPass", true, "日", "公", 0, ""},
        SeqRefusalCase{"RequiredOneEmpty", true, "日", "", 2, "空白は使用できません！"},
        SeqRefusalCase{"RequiredDayOff", true, "日", "-", 2, "使用できない記号が使われています"},
        SeqRefusalCase{"RequiredAny", true, "*", "日", 1, "使用できない記号が使われています"},
        SeqRefusalCase{"RequiredRestMark", true, "休", "日", 1, "使用できない記号が使われています"},
        SeqRefusalCase{"RequiredUndecided", true, "日", "??", 2,
                       "使用できない記号が使われています"},
        SeqRefusalCase{"ForbiddenMarksPass", false, "*", "-", 0, ""},
        SeqRefusalCase{"ForbiddenErr", false, "日", "Err", 2, "使用できない記号が使われています"},
        SeqRefusalCase{"ForbiddenPastedText", false, "ab", "", 1,
                       "使用できない記号が使われています"},
        // The group holds 10 characters, the note 100.
        SeqRefusalCase{"ForbiddenGroupOfTen", false, "日", "公", 0, "", "0123456789"},
        SeqRefusalCase{"ForbiddenGroupOfEleven", false, "日", "公", -1,
                       "フィールド 'Grp' には 10 文字までしか入力できません。", "01234567890"},
        SeqRefusalCase{"RequiredNoteOfAHundredAndOne", true, "日", "公", -2,
                       "フィールド 'メモ' には 100 文字までしか入力できません。", "",
                       "0123456789012345678901234567890123456789012345678901234567890123456789"
                       "0123456789012345678901234567890"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
