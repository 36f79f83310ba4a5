// The tally window's queries on a stored roster laid out for them: the
// columns and rows of every tab, and what the lists make of them.

#include <gtest/gtest.h>

#include "common/vb_date.h"
#include "db/db_connections.h"
#include "db/recordset.h"
#include "export/tally_lists.h"
#include "export/tally_queries.h"
#include "support/case_printer.h"
#include "support/tally_db_fixture.h"

namespace {

using namespace exporting;

// A whole query result turned to text, so that one comparison checks the values together with the
// order of the columns and rows.
struct Result {
  QStringList columns;
  std::vector<QStringList> rows;  // Null as "<null>"
};

// Runs one query with its parameters on the shared connection and collects everything it returns.
// Rows keep the order the query gives them, so a test that compares them directly also checks the
// sorting.
Result run(const TallyQuery& q) {
  Result out;
  db::Recordset rs;
  // A query that does not open is reported with its SQL and the database's error. An ASSERT macro
  // cannot stand here: it leaves with a plain return, which a function returning a value does not
  // allow.
  EXPECT_TRUE(rs.Open(q.sql, db::Cn(), db::adOpenKeyset, db::adLockReadOnly, q.params))
      << q.sql.toStdString() << " -> " << rs.error().text().toStdString();
  // Read before the loop and not from a row, so a result without rows still shows its columns.
  out.columns = rs.fieldNames();
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    // Null gets a text of its own because an empty string is a real value here: in the raw rows an
    // ordinary Monday has "" as 休平日, while member 103, who has no group, has "<null>" as グループNo.
    for (int f = 0; f < rs.FieldCount(); ++f)
      row << (rs.value(f).isNull() ? QStringLiteral("<null>") : rs.value(f).toString());
    out.rows.push_back(row);
  }
  return out;
}

// Builds a list from plain literals, read as UTF-8 because most headings and names are Japanese.
QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

// The period (functions: the date routines are not ready during static
// initialisation).
vb::Date periodFrom() { return vb::DateSerial(2024, 4, 1); }
vb::Date periodTo() { return vb::DateSerial(2024, 4, 30); }

// One tab with the exact table expected of it. A heading counts as part of the result, down to its
// leading space.
struct CrosstabCase {
  const char* name;
  int tab;
  // Either one of the marks kAllWorkedShifts and kDaysOffOnly or a shift number, such as 12 for 研.
  int shiftFilter;
  QStringList columns;
  std::vector<QStringList> rows;
};
// GoogleTest finds this through the type of its argument, so it has to stay in the namespace of
// CrosstabCase. It prints the name in place of the whole expected table.
void PrintTo(const CrosstabCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

// TallyDb already brings the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring that base in a second time.
class Crosstabs : public testsupport::TallyDb,
                  public ::testing::WithParamInterface<CrosstabCase> {};

// Member 101 shows how the tabs weigh the same shifts: 日, 半 and 研 give 1 + 0.5 + 1 = 2.5 days and
// 8 + 4 + 6 = 18 hours, and with the day off a count of 4. A filter narrows both directions: with
// days off only, just the weekdays 3:火 and 7:土 remain as columns, and 103 has no row.
TEST_P(Crosstabs, GiveOneColumnPerValueAndOneRowPerMember) {
  const CrosstabCase& c = GetParam();
  const Result r = run(CrosstabQuery(c.tab, periodFrom(), periodTo(), c.shiftFilter));
  EXPECT_EQ(r.columns, c.columns);
  EXPECT_EQ(r.rows, c.rows);
}

// Headings are in text order, where a space precedes digits and digits precede the colon. Hence "
// 3:半", "0: 休み", "12:研" in the day tab, but "12:研" before the unpadded "1:日" in the holiday tab.
// In the weekday tabs "1:日" is Sunday, not shift 1. The last argument makes each case's name part
// of its test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabs, Crosstabs,
    ::testing::Values(
        // Half days add 0.5; the day off has no weight; one-digit headings
        // come before "10:…"; rows by ID descending; 999 left the roster.
        CrosstabCase{"WorkDays",
                     kTab勤務日数クロス集計,
                     kAllWorkedShifts,
                     L({"ID", "氏名", "合計", " 1:日", " 2:夜", " 3:半", "0: 休み", "12:研"}),
                     {L({"999", "<null>", "1", "1", "<null>", "<null>", "<null>", "<null>"}),
                      L({"106", "加藤", "1", "1", "<null>", "<null>", "<null>", "<null>"}),
                      L({"103", "上田", "2", "1", "1", "<null>", "<null>", "<null>"}),
                      L({"101", "青木", "2.5", "1", "<null>", "0.5", "<null>", "1"})}},
        CrosstabCase{"WorkHours",
                     kTab勤務時間クロス集計,
                     kAllWorkedShifts,
                     L({"ID", "氏名", "合計", " 1:日", " 2:夜", " 3:半", "0: 休み", "12:研"}),
                     {L({"101", "青木", "18", "8", "<null>", "4", "<null>", "6"}),
                      L({"103", "上田", "16", "8", "8", "<null>", "<null>", "<null>"}),
                      L({"106", "加藤", "8", "8", "<null>", "<null>", "<null>", "<null>"}),
                      L({"999", "<null>", "8", "8", "<null>", "<null>", "<null>", "<null>"})}},
        // A half day counts 1; days off count too.
        CrosstabCase{"ShiftCounts",
                     kTab種別日数クロス集計,
                     kAllWorkedShifts,
                     L({"ID", "氏名", "合計", " 0 : 休み", " 1:日", " 2:夜", " 3:半", "12:研"}),
                     {L({"101", "青木", "4", "1", "1", "<null>", "1", "1"}),
                      L({"103", "上田", "2", "<null>", "1", "1", "<null>", "<null>"}),
                      L({"106", "加藤", "2", "1", "1", "<null>", "<null>", "<null>"}),
                      L({"999", "<null>", "1", "<null>", "1", "<null>", "<null>", "<null>"})}},
        CrosstabCase{"ShiftsByWeekdayAllWorked",
                     kTab種別曜日クロス集計,
                     kAllWorkedShifts,
                     L({"ID", "氏名", "1:日", "2:月", "3:火", "4:水"}),
                     {L({"101", "青木", "1", "1", "1", "<null>"}),
                      L({"103", "上田", "<null>", "2", "<null>", "<null>"}),
                      L({"106", "加藤", "<null>", "<null>", "<null>", "1"}),
                      L({"999", "<null>", "<null>", "1", "<null>", "<null>"})}},
        CrosstabCase{"ShiftsByWeekdayDaysOff",
                     kTab種別曜日クロス集計,
                     kDaysOffOnly,
                     L({"ID", "氏名", "3:火", "7:土"}),
                     {L({"101", "青木", "<null>", "1"}), L({"106", "加藤", "1", "<null>"})}},
        CrosstabCase{"ShiftsByWeekdayOneShift",
                     kTab種別曜日クロス集計,
                     12,
                     L({"ID", "氏名", "1:日"}),
                     {L({"101", "青木", "1"})}},
        // Only days of class 1 or 2; the day off has no abbreviation.
        CrosstabCase{
            "HolidayWork",
            kTab休日勤務クロス集計,
            kAllWorkedShifts,
            L({"ID", "氏名", "0:", "12:研", "1:日"}),
            {L({"101", "青木", "1", "1", "<null>"}), L({"103", "上田", "<null>", "<null>", "1"})}},
        // Rows in the order of the first weekday off.
        CrosstabCase{"DaysOffByWeekday",
                     kTab休み曜日クロス集計,
                     kAllWorkedShifts,
                     L({"ID", "氏名", "3:火", "7:土"}),
                     {L({"106", "加藤", "1", "<null>"}), L({"101", "青木", "<null>", "1"})}}),
    [](const auto& info) { return std::string(info.param.name); });

using TallyQueries = testsupport::TallyDb;

// Steps through the crosstab tabs by number, so their constants must stay consecutive from the
// first to the last. Each is tried with the two ends swapped and with a month that has no roster.
TEST_F(TallyQueries, ReversedOrEmptyRangeGivesAnEmptyList) {
  for (int tab = kTab勤務日数クロス集計; tab <= kTab休み曜日クロス集計; ++tab)
    for (const auto& [from, to] :
         {std::pair{periodTo(), periodFrom()},
          std::pair{vb::DateSerial(2025, 1, 1), vb::DateSerial(2025, 1, 31)}}) {
      db::Recordset rs;
      const TallyQuery q = CrosstabQuery(tab, from, to);
      ASSERT_TRUE(rs.Open(q.sql, db::Cn(), db::adOpenKeyset, db::adLockReadOnly, q.params));
      const TallyList list = TallyListOf(rs.fieldNames(), rs.GetRows());
      // The headers go as well as the rows, including the "No" column that TallyListOf otherwise
      // puts in front.
      EXPECT_TRUE(list.headers.isEmpty()) << tab;
      EXPECT_TRUE(list.rows.empty()) << tab;
    }
}

// A member number of 0 asks for everyone. Six rows remain: the days off of 101 and 106 are gone,
// and so is 999, who is no longer on the roster; 103 stays although no group is found.
TEST_F(TallyQueries, RawRowsLeaveOutDaysOffAndFormerMembers) {
  const Result all = run(RawRowsQuery(periodFrom(), periodTo(), 0));
  ASSERT_EQ(all.columns.size(), 25);
  EXPECT_EQ(all.columns.mid(0, 9), L({"日付", "曜日", "休平日", "ID", "氏名", "グループNo",
                                      "グループ名", "勤務No", "予約"}));
  std::vector<QStringList> got;
  for (const QStringList& r : all.rows) got.push_back(r.mid(0, 8));
  // The query's own order is not under test, so the rows are sorted first and the expected ones
  // must be listed in that text order: by date, then weekday, 休平日 and ID.
  std::sort(got.begin(), got.end());
  const std::vector<QStringList> want{
      L({"2024/04/01", "月", "", "101", "青木", "1", "A班", "1"}),
      L({"2024/04/01", "月", "", "103", "上田", "<null>", "<null>", "2"}),
      L({"2024/04/02", "火", "", "101", "青木", "1", "A班", "3"}),
      L({"2024/04/03", "水", "", "106", "加藤", "3", "C班", "1"}),
      L({"2024/04/07", "日", "休日", "101", "青木", "1", "A班", "12"}),
      L({"2024/04/29", "月", "休日", "103", "上田", "<null>", "<null>", "1"})};
  EXPECT_EQ(got, want);
  EXPECT_EQ(run(RawRowsQuery(periodFrom(), periodTo(), 103)).rows.size(), 2u);
}

// Unlike the raw rows, the personal tab includes days off: 101 has three worked days there but
// four rows here. Member 0 gives no SQL at all, rather than a query that finds nobody.
TEST_F(TallyQueries, DailyAndPersonalTabsShowTheirDays) {
  EXPECT_EQ(run(DailyStaffingQuery(periodFrom())).rows.size(), 3u);
  const Result person = run(PersonQuery(101, periodFrom(), periodTo()));
  EXPECT_EQ(person.columns,
            L({"日付", "勤務名", "略称", "区分", "開始時刻", "終了時刻", "勤務時間"}));
  EXPECT_EQ(person.rows.size(), 4u);
  EXPECT_TRUE(PersonQuery(0, periodFrom(), periodTo()).sql.isEmpty());
}

// Display order is not number order: the shifts come as 3, 2, 1, 4, 12. The number beside each
// text has the same form as the filter that CrosstabQuery takes.
TEST_F(TallyQueries, ShiftFilterHoldsTheMarksThenTheShiftsInDisplayOrder) {
  std::vector<std::pair<QString, int>> got;
  for (const ShiftFilterItem& i : ShiftFilterItems()) got.emplace_back(i.text, i.shiftNo);
  const std::vector<std::pair<QString, int>> want{{"*", kAllWorkedShifts},
                                                  {"-", kDaysOffOnly},
                                                  {"半", 3},
                                                  {"夜", 2},
                                                  {"日", 1},
                                                  {"公", 4},
                                                  {"研", 12}};
  EXPECT_EQ(got, want);
}

// The tag carries the direction from call to call, so the order of these calls matters: asc, desc,
// asc. It is not kept per column, which is why the first sort by 日付 is already descending. Columns
// count from 0, and one outside the fields gives no clause.
TEST(TallyGridSort, AlternatesAndQuotesOnlyResultFields) {
  const QStringList fields = L({"日付", "勤務名"});
  QString tag;
  EXPECT_EQ(GridSortClause(fields, 1, tag), QStringLiteral(" order by [勤務名] asc"));
  EXPECT_EQ(GridSortClause(fields, 0, tag), QStringLiteral(" order by [日付] desc"));
  EXPECT_EQ(GridSortClause(fields, 0, tag), QStringLiteral(" order by [日付] asc"));
  EXPECT_EQ(GridSortClause(fields, 5, tag), QString());
  EXPECT_EQ(GridSortClause(fields, -1, tag), QString());
  EXPECT_EQ(tag, QStringLiteral("1"));
}

TEST(TallyListFill, PadsNumbersOfAColumnToOneLength) {
  using V = vb::Variant;
  // The data is laid out by field, then row, as GetRows delivers it: the first inner list is the
  // ID of all four rows. Numbers are padded on the left to the longest in their column, so 7
  // becomes "  7" beside 100 and 0.5 becomes " 0.5" beside 12.5. The text "3" is padded like a
  // number, names are left alone, and null becomes an empty cell.
  const TallyList list =
      TallyListOf(L({"ID", "氏名", "合計"}), {{V(7), V(12), V(100), V::null()},
                                              {V("青木"), V("井"), V::null(), V("x")},
                                              {V(0.5), V(12.5), V::null(), V("3")}});
  EXPECT_EQ(list.headers, L({"No", "ID", "氏名", "合計"}));
  const std::vector<QStringList> want{L({"  1", "  7", "青木", " 0.5"}),
                                      L({"  2", " 12", "井", "12.5"}), L({"  3", "100", "", ""}),
                                      L({"  4", "", "x", "   3"})};
  EXPECT_EQ(list.rows, want);
}

// Three characters are the least width of a row number, not its limit: 42 gains one space, and
// 1000 is kept whole.
TEST(TallyListFill, RowNumbersPastNineHundredNinetyNineAreNotPadded) {
  const std::vector<std::pair<long, const char*>> cases{
      {1, "  1"}, {42, " 42"}, {999, "999"}, {1000, "1000"}, {1234, "1234"}};
  for (const auto& [r, text] : cases) EXPECT_EQ(TallyRowNumber(r), QString::fromUtf8(text)) << r;
}

// In the stored form a comma closes every width, the last one too. Reading returns exactly as many
// widths as asked for, and a negative entry such as -3 counts as 0.
TEST(TallyWidthLists, ReadAndWriteTheStoredForm) {
  EXPECT_EQ(ReadWidthList(QStringLiteral("500,1200,800,"), 3), (std::vector<int>{500, 1200, 800}));
  EXPECT_EQ(WriteWidthList({500, 1200, 800}), QStringLiteral("500,1200,800,"));
  // Missing, empty and zero entries mean "size to the contents".
  EXPECT_EQ(ReadWidthList(QStringLiteral("500,,0,-3,"), 6), (std::vector<int>{500, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ReadWidthList(QString(), 2), (std::vector<int>{0, 0}));
  const QStringList lists{QStringLiteral("1,2,"), QString(), QStringLiteral("3,")};
  // Every list ends with a line break, even an empty one, because a list is known only by its
  // position. Splitting fills up with empty lists to the count asked for and drops any beyond it.
  EXPECT_EQ(JoinWidthLists(lists), QStringLiteral("1,2,\r\n\r\n3,\r\n"));
  EXPECT_EQ(SplitWidthLists(JoinWidthLists(lists), 4),
            (QStringList{QStringLiteral("1,2,"), QString(), QStringLiteral("3,"), QString()}));
  EXPECT_EQ(SplitWidthLists(QStringLiteral("a\r\nb\r\nc"), 2), (QStringList{"a", "b"}));
}

// The cases sit on both sides of each limit: a list keeps its stored widths up to 2 columns,
// anything else up to 3.
TEST(TallyWidthLists, NarrowResultsKeepTheStoredList) {
  const struct {
    bool isList;
    int columns;
    bool keeps;
  } cases[] = {{true, 2, true}, {true, 3, false}, {false, 3, true}, {false, 4, false}};
  for (const auto& c : cases)
    EXPECT_EQ(KeepsStoredWidths(c.isList, c.columns), c.keeps) << c.isList << ' ' << c.columns;
}

// An empty tag starts ascending, and each call then flips the direction. No column is passed in,
// so a click on a different column flips it just the same.
TEST(TallyListSort, DirectionAlternatesWhicheverColumnIsClicked) {
  QString tag;
  EXPECT_FALSE(NextSortDescending(tag));
  EXPECT_TRUE(NextSortDescending(tag));
  EXPECT_FALSE(NextSortDescending(tag));
  EXPECT_EQ(tag, QStringLiteral("1"));
}

}  // namespace
