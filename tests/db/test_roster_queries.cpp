// The SQL texts that the stored-roster, settings and loader routines write,
// run unchanged against the fixture and compared with the rows expected.

#include <gtest/gtest.h>

#include "db_fixture.h"

namespace {

// One entry of the table at the end: the text in sql goes to the database unchanged, and the reply
// must match columns and rows exactly. A new query needs only another entry, as the one test body
// below serves all of them.
struct QueryCase {
  const char* name;
  const char* sql;
  // Compared in order and with repeats kept. FormSize selects * and then [No] once more, so it
  // expects the name No both first and last.
  QStringList columns;
  // Cells are compared as text in the form that dbtest::texts gives them. Null is written "<null>"
  // and differs from an empty text: in RawRosterRows the cell for a day that is not a holiday is
  // "", as the IIf there returns ''.
  std::vector<QStringList> rows;
};
// GoogleTest finds this function through the argument's type and shows the case name in its
// messages. Without it a failing case would be printed as the raw bytes of the struct. The test
// names themselves carry just the index of the case, since the instantiation passes no name
// generator.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose of use: it merely ties the parameter type to the suite, while the database is
// made inside the test body.
class RosterQueries : public ::testing::TestWithParam<QueryCase> {};

// Each case builds its own fixture, so that no query depends on what an earlier one did and the
// cases can run alone or in any order.
TEST_P(RosterQueries, ReturnsExpectedRows) {
  dbtest::Fixture f;
  const QueryCase& c = GetParam();
  QStringList names;
  // rowsOf returns the rows and fills names through the pointer. The column names are therefore
  // checked even when a query returns no rows.
  const auto rows = dbtest::rowsOf(f.cn(), QString::fromUtf8(c.sql), &names);
  EXPECT_EQ(names, c.columns);
  std::vector<QStringList> got;
  for (const auto& r : rows) got.push_back(dbtest::texts(r));
  // A copy, because the parameter is const and the sort below reorders the list.
  std::vector<QStringList> want = c.rows;
  // Without ORDER BY or GROUP BY the order of rows is the engine's: compare as sets.
  const QString sql = QString::fromUtf8(c.sql).toLower();
  // The text was lowered first because the queries mix "ORDER BY" and "order by". The search
  // covers the whole statement, so a crosstab counts as ordered through its GROUP BY, and its rows
  // must come in the order listed. A query with neither phrase has both sides sorted alike.
  if (!sql.contains(QLatin1String("order by")) && !sql.contains(QLatin1String("group by"))) {
    // Sorting keeps duplicates, so the number of equal rows still counts: RosterCount must give
    // 2024/03/03 three times and 2024/03/04 twice.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
  }
  // Vectors of different length are unequal, so a missing or an extra row fails here as well.
  EXPECT_EQ(got, want);
}

// Turns the plain literals of the table into a list, read as UTF-8 so that the Japanese names
// survive. Order and repeated items are kept, which the column check relies on.
const QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

// Some expected values follow from the dialect. In ShiftLabelCrosstab the label " 1:日" comes
// before "0: 休み" because labels sort as text and a space precedes a digit. In WeekdayCrosstab
// 2024/03/01 is a Friday, so Weekday gives 6 and Choose picks '6:金'; weekdays without rows get no
// column. HolidayByUsLiterals reads #2/1/2024# as 1 February, month first. In MembersInOrder a
// Null 並び順 counts as 9999999, which puts member 102 last, after 103 with 1 and 101 with 2.
INSTANTIATE_TEST_SUITE_P(
    Quoted, RosterQueries,
    ::testing::Values(
        // Past statistics: one column per pivot value, named by it; a cell
        // without rows is Null (day off has no weight in the saved query).
        QueryCase{"PastShiftSum",
                  "TRANSFORM Sum(区分) AS 区分の合計 SELECT ID From Q_勤務表 Where ((日付 >= "
                  "#2024/03/01#) And "
                  "(日付 <= #2024/03/31#) ) GROUP BY ID PIVOT 勤務No;",
                  L({"ID", "0", "1", "2", "3"}),
                  {L({"101", "<null>", "1", "1", "0.5"}), L({"102", "<null>", "2", "1", "<null>"}),
                   L({"103", "<null>", "<null>", "<null>", "0.5"})}},
        QueryCase{"PastDayClassCount",
                  "TRANSFORM Count(休平日) AS 休平日のカウント SELECT ID From Q_勤務表 Where "
                  "((日付 >= #2024/03/01#) "
                  "And (日付 <= #2024/03/31#) AND (勤務No)>0) GROUP BY ID PIVOT 休平日;",
                  L({"ID", "0", "1", "2"}),
                  {L({"101", "2", "1", "<null>"}), L({"102", "2", "<null>", "1"}),
                   L({"103", "<null>", "1", "<null>"})}},
        QueryCase{
            "PastHolidayShiftCount",
            "TRANSFORM Count(T_勤務表.日付) AS 日付のカウント SELECT T_勤務表.ID From T_勤務表 "
            "Where ((日付 >= "
            "#2024/03/01#) And (日付 <= #2024/03/31#) and ((T_勤務表.休平日) > 0)) GROUP BY "
            "T_勤務表.ID PIVOT "
            "T_勤務表.勤務No;",
            L({"ID", "0", "1", "2", "3"}),
            {L({"101", "1", "<null>", "1", "<null>"}), L({"102", "1", "1", "<null>", "<null>"}),
             L({"103", "1", "<null>", "<null>", "1"})}},
        QueryCase{
            "RosterCount",
            "SELECT 日付 From Q_勤務表 WHERE (((日付) Between #2024/03/03# And #2024/03/04#));",
            L({"日付"}),
            {L({"2024/03/03"}), L({"2024/03/04"}), L({"2024/03/03"}), L({"2024/03/04"}),
             L({"2024/03/03"})}},
        QueryCase{"PrevTimeTable",
                  "SELECT ID, 勤務No, 日付 From Q_勤務表 WHERE ( 日付>=#2024/02/27#  And  "
                  "日付<=#2024/02/29#);",
                  L({"ID", "勤務No", "日付"}),
                  {L({"103", "1", "2024/02/28"})}},
        QueryCase{"LatestDate",
                  "SELECT Max(日付) AS 最終日付 FROM Q_勤務表;",
                  L({"最終日付"}),
                  {L({"2024/04/01"})}},
        QueryCase{"FormSize",
                  "SELECT *, [No] From T_書式_画面 WHERE (([No])=1)",
                  L({"No", "名前", "Width", "Height", "No"}),
                  {L({"1", "メンバー設定", "12435", "9885", "1"})}},
        QueryCase{"Palette",
                  "Select [No],[補色] from T_ColorPalette;",
                  L({"No", "補色"}),
                  {L({"0", "15"}), L({"1", "15"}), L({"14", "0"})}},
        QueryCase{"HolidayByDate",
                  "select * from T_祝日表 where( 日付=#2024/03/20#)",
                  L({"日付", "祝日名"}),
                  {L({"2024/03/20", "春分の日"})}},
        QueryCase{"HolidayBySpacedLiteral",
                  "select * from T_祝日表 where ( 日付>=# 2024/01/01# And 日付<=#2024/12/31#)",
                  L({"日付", "祝日名"}),
                  {L({"2024/03/20", "春分の日"})}},
        QueryCase{"HolidayByUsLiterals",
                  "select * from T_祝日表 where((日付>=#2/1/2024#) and (日付<=#4/30/2024#))",
                  L({"日付", "祝日名"}),
                  {L({"2024/03/20", "春分の日"})}},
        QueryCase{"UnavailableDays",
                  "SELECT T_Work_不可.日付 From T_Work_不可 WHERE ((T_Work_不可.日付>=1) And "
                  "(T_Work_不可.日付<=5));",
                  L({"日付"}),
                  {L({"3"})}},
        QueryCase{
            "NamedPause",
            "select * from T_動作_間 where( 間名='連続勤務日数超過' )",
            L({"間名", "時間", "説明"}),
            {L({"連続勤務日数超過", "10000", "連続勤務日数超過発生時のメッセージ表示時間(ms)"})}},
        QueryCase{"ActiveMembers",
                  "SELECT DISTINCT ID, 氏名 FROM Q_全名簿 where 除外=0;",
                  L({"ID", "氏名"}),
                  {L({"101", "青木"}), L({"102", "井上"}), L({"103", "上田"})}},
        QueryCase{
            "GroupMembers",
            "SELECT Q_Member_Scdl.ID, T_グループ.グループNo FROM T_グループ INNER JOIN "
            "Q_Member_Scdl ON "
            "T_グループ.グループNo = Q_Member_Scdl.グループNo WHERE (((T_グループ.グループNo)=1));",
            L({"ID", "グループNo"}),
            {L({"101", "1"}), L({"103", "1"})}},
        QueryCase{
            "MembersInOrder",
            "SELECT T_名簿.除外, T_名簿.ID, T_名簿.氏名, T_グループ.グループNo, "
            "T_グループ.グループ名, "
            "T_Work_予定休み数.予定休み数, T_Work_予定休み数.許容日数, T_名簿.予定総勤務時間, "
            "T_名簿.補助GrpNo "
            "FROM (T_名簿 LEFT JOIN T_Work_予定休み数 ON T_名簿.ID = T_Work_予定休み数.Id) LEFT "
            "JOIN T_グループ "
            "ON T_名簿.グループNo = T_グループ.グループNo WHERE (((T_名簿.除外)=0)) ORDER BY "
            "IIf(IsNull([並び順]),9999999,[並び順]),T_名簿.Id;",
            L({"除外", "ID", "氏名", "グループNo", "グループ名", "予定休み数", "許容日数",
               "予定総勤務時間", "補助GrpNo"}),
            {L({"False", "103", "上田", "1", "Ａ班", "9", "<null>", "<null>", "<null>"}),
             L({"False", "101", "青木", "1", "Ａ班", "8", "1", "<null>", "<null>"}),
             L({"False", "102", "井上", "2", "Ｂ班", "<null>", "<null>", "<null>", "<null>"})}},
        QueryCase{
            "ShiftTypes",
            "SELECT T_勤務種別表.[No], T_勤務種別表.勤務名, T_勤務種別表.略称, T_勤務種別表.区分, "
            "T_勤務種別表.開始時刻, T_勤務種別表.終了時刻, T_勤務種別表.勤務時間 FROM T_勤務種別表 "
            "ORDER BY "
            "T_勤務種別表.並び順 ASC",
            L({"No", "勤務名", "略称", "区分", "開始時刻", "終了時刻", "勤務時間"}),
            {L({"1", "日勤", "日", "1", "9:00:00", "17:30:00", "7.5"}),
             L({"2", "夜勤", "夜", "1", "17:00:00", "9:00:00", "14"}),
             L({"3", "半日", "半", "0.5", "9:00:00", "13:00:00", "4"})}},
        QueryCase{"ConditionMembersByNo",
                  "select * from T_Work_組み合せ条件_Sub order by [No]",
                  L({"No", "Id"}),
                  {L({"1", "102"}), L({"2", "101"})}},
        QueryCase{
            "StaffGridRightJoin",
            "SELECT T_名簿.除外, T_名簿.ID, T_名簿.並び順, T_名簿.氏名, "
            "T_Work_予定休み数.予定休み数, "
            "T_名簿.予定総勤務時間 As 予定勤務時間 FROM T_Work_予定休み数 RIGHT JOIN T_名簿 ON "
            "T_Work_予定休み数.Id = T_名簿.ID  where ( [除外]=false ) ORDER BY "
            "IIf(IsNull([並び順]),9999999,[並び順]), T_名簿.ID;",
            L({"除外", "ID", "並び順", "氏名", "予定休み数", "予定勤務時間"}),
            {L({"False", "103", "1", "上田", "9", "<null>"}),
             L({"False", "101", "2", "青木", "8", "<null>"}),
             L({"False", "102", "<null>", "井上", "<null>", "<null>"})}},
        QueryCase{"MemberListItems",
                  "SELECT Format([id],'@@@@@@') & [flg] & [氏名] AS 名前, IIf([除外],'   ',' * ') "
                  "AS flg FROM T_名簿 "
                  "where ( [除外] = 0 ) ; ",
                  L({"名前", "flg"}),
                  {L({"   101 * 青木", " * "}), L({"   102 * 井上", " * "}),
                   L({"   103 * 上田", " * "})}},
        QueryCase{"RawRosterRows",
                  "SELECT T_勤務表.日付, Format([日付],'aaa') AS 曜日, "
                  "IIf(T_勤務表.[休平日]>0,'休日','') AS 休平日, "
                  "T_名簿.Id , T_名簿.氏名, T_グループ.グループ名, T_勤務表.勤務No, "
                  "T_勤務種別表.略称 FROM ((T_勤務表 "
                  "INNER JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID) INNER JOIN T_勤務種別表 ON "
                  "T_勤務表.勤務No = "
                  "T_勤務種別表.[No]) LEFT JOIN T_グループ ON T_名簿.[グループNo] = "
                  "T_グループ.[グループNo] Where ( "
                  "(T_勤務表.日付 >= #2024/03/03# ) And (T_勤務表.日付 <= #2024/03/04# )  And "
                  "(T_勤務表.ID)=101)",
                  L({"日付", "曜日", "休平日", "ID", "氏名", "グループ名", "勤務No", "略称"}),
                  {L({"2024/03/03", "日", "休日", "101", "青木", "Ａ班", "2", "夜"}),
                   L({"2024/03/04", "月", "", "101", "青木", "Ａ班", "3", "半"})}},
        QueryCase{"WeekdayCrosstab",
                  "TRANSFORM Count(Q_勤務表.勤務No) AS 勤務Noのカウント SELECT Q_勤務表.ID, "
                  "Q_勤務表.氏名 From Q_勤務表 "
                  "WHERE (日付 <= #2024/03/02#) GROUP BY Q_勤務表.ID, Q_勤務表.氏名 PIVOT "
                  "Choose(Weekday([日付]),'1:日','2:月','3:火','4:水','5:木','6:金','7:土');",
                  L({"ID", "氏名", "4:水", "6:金", "7:土"}),
                  {L({"101", "青木", "<null>", "1", "1"}), L({"102", "井上", "<null>", "1", "1"}),
                   L({"103", "上田", "1", "1", "1"})}},
        QueryCase{"ShiftLabelCrosstab",
                  "TRANSFORM Sum(Q_勤務表.区分) AS 勤務日数の合計 SELECT Q_勤務表.ID, "
                  "Q_勤務表.氏名, Sum(Q_勤務表.区分) AS "
                  "合計 FROM Q_勤務表 WHERE (日付 < #2024/04/01#) GROUP BY Q_勤務表.順, "
                  "Q_勤務表.ID, Q_勤務表.氏名 "
                  "ORDER BY Q_勤務表.ID desc PIVOT  IIf([勤務No]=0,'0: 休み',IIf([勤務No]<10,' ' & "
                  "[勤務No] & ':' & "
                  "[略称],[勤務No] & ':' & [略称]))",
                  L({"ID", "氏名", "合計", " 1:日", " 2:夜", " 3:半", "0: 休み"}),
                  {L({"103", "上田", "1.5", "1", "<null>", "0.5", "<null>"}),
                   L({"102", "井上", "3", "2", "1", "<null>", "<null>"}),
                   L({"101", "青木", "2.5", "1", "1", "0.5", "<null>"})}}));

}  // namespace
