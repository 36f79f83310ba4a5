// The translation of the program's SQL dialect, construct by construct, run
// on the fixture so that each case proves the statement works, not only
// that its text looks right.

#include <gtest/gtest.h>

#include "db/access_sql.h"
#include "db/sql_functions.h"
#include "db_fixture.h"

namespace {

using db::access_sql::Kind;
using db::access_sql::translate;

// The expected result is text, so a case also fixes how a number, a date or an error is written
// out, not only its value.
struct ValueCase {
  const char* name;
  const char* sql;  // a query of one value
  const char* expected;
};
// GoogleTest finds this function through the type of its argument and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class DialectValues : public ::testing::TestWithParam<ValueCase> {};

// The value, or the error "number description" of a query that fails.
TEST_P(DialectValues, GiveTheDialectsResult) {
  // Each case gets a fixture of its own, so no case depends on what another one left behind.
  dbtest::Fixture f;
  db::QueryResult r;
  // All three outcomes become text: the columns of a single row joined by a bar, a row count when
  // there is not exactly one row, or the error. One comparison then serves both good and failing
  // queries, and a wrong outcome shows what came instead.
  const QString got = f.cn().run(QString::fromUtf8(GetParam().sql), {}, &r)
                          ? (r.rows.size() == 1 ? dbtest::texts(r.rows[0]).join(u'|')
                                                : QStringLiteral("rows: %1").arg(r.rows.size()))
                          : f.cn().error().text();
  EXPECT_EQ(got, QString::fromUtf8(GetParam().expected));
}

// In JoinWithNull the plus binds tighter than the ampersand, so 1 + 2 gives 3 first; Null then
// joins as empty text, which leaves a3. True is written as -1, hence the IsNull results. Month 13
// of 2024 rolls over to January 2025. Serial 2958465 is the last day of the year 9999, and one day
// more overflows. Eight hex digits are read as a signed 32-bit number, so &HFFFFFFFF is -1, while
// the sixteen-digit value stays positive.
INSTANTIATE_TEST_SUITE_P(
    Constructs, DialectValues,
    ::testing::Values(
        ValueCase{"JoinWithNull", "SELECT 'a' & NULL & 1 + 2", "a3"},
        ValueCase{"JoinBindsWeakerThanComparison", "SELECT IIf('a' & 'b' = 'ab', 'yes', 'no')",
                  "yes"},
        ValueCase{"JoinOfNullsIsNull", "SELECT IsNull(NULL & NULL)", "-1"},
        ValueCase{"DoubleQuotedText", "SELECT \"it's\"", "it's"},
        ValueCase{"BracketedNames", "SELECT [氏名] FROM [T_名簿] WHERE [ID] = 102", "井上"},
        ValueCase{"TrueFalse", "SELECT Count(*) FROM T_名簿 WHERE 除外 = True", "1"},
        ValueCase{"Nz", "SELECT Nz(NULL, 5) & '|' & Nz(NULL)", "5|"},
        ValueCase{"ChooseOutOfRange", "SELECT IsNull(Choose(4, 'a', 'b'))", "-1"},
        ValueCase{"DateSerialRollsOver", "SELECT DateSerial(2024, 13, 1)", "2025/01/01"},
        ValueCase{"WeekdaySundayFirst", "SELECT Weekday(#2024/03/03#)", "1"},
        ValueCase{"FormatMonth", "SELECT Format(#2024/03/03#, 'yyyy年mm月')", "2024年03月"},
        ValueCase{"YearMonthDay",
                  "SELECT Year(日付) & '-' & Month(日付) & '-' & Day(日付) FROM T_祝日表",
                  "2024-3-20"},
        ValueCase{"Mod", "SELECT 7 Mod 3", "1"},
        ValueCase{"TopAsLimit", "SELECT TOP 1 ID FROM T_名簿 ORDER BY ID DESC", "104"},
        ValueCase{"DistinctRow", "SELECT DISTINCTROW Count(*) FROM T_名簿", "4"},
        ValueCase{"LikeStar", "SELECT Count(*) FROM T_動作_間 WHERE 間名 Like '連続*'", "1"},
        ValueCase{"LikeDigit", "SELECT Count(*) FROM T_書式_画面 WHERE Width & '' Like '1##35'",
                  "1"},
        ValueCase{"LikeClass", "SELECT Count(*) FROM T_名簿 WHERE 氏名 Like '[青井]*'", "2"},
        ValueCase{"Having",
                  "SELECT Count(*) FROM (SELECT ID FROM T_勤務表 GROUP BY ID HAVING Count(*) > 4)",
                  "1"},
        ValueCase{"FirstLast", "SELECT First(日付) & ' ' & Last(日付) FROM T_勤務表 WHERE ID = 102",
                  "2024/03/01 2024/03/04"},
        ValueCase{"QuerySavedAsView", "SELECT Count(*) FROM Q_勤務表 WHERE 曜日 = 1", "3"},
        ValueCase{"DateTimeLiteral",
                  "SELECT 更新日時 FROM T_管理_更新履歴 WHERE 更新日時 > #2024/03/05 10:00#",
                  "2024/03/05 10:20:30"},
        ValueCase{"SnapshotNameWithDigits", "SELECT Count(*) FROM T_名簿 AS 202404_T_名簿", "4"},
        // A number that no date or Long holds gives the overflow that a
        // script gives for it, never a wrapped value.

        ValueCase{"HexOfSixteenDigits", "SELECT Val('&H8000000000000000')", "9.22337203685478E+18"},
        ValueCase{"HexOfEightDigits", "SELECT Val('&HFFFFFFFF')", "-1"},
        ValueCase{"DateSerialOfTheLastDay", "SELECT DateSerial(9999, 12, 31)", "9999/12/31"},
        ValueCase{"DateSerialOfTheFirstDay", "SELECT DateSerial(1, 1, 1)", "0001/01/01"},
        ValueCase{"DateSerialBeyondTheLastDay", "SELECT DateSerial(9999, 12, 32)",
                  "6 オーバーフローしました。"},
        ValueCase{"DateSerialOfTheLargestParts",
                  "SELECT DateSerial(2147483647, 2147483647, 2147483647)",
                  "6 オーバーフローしました。"},
        ValueCase{"DateSerialOfTheSmallestParts",
                  "SELECT DateSerial(-2147483648, -2147483648, -2147483648)",
                  "6 オーバーフローしました。"},
        ValueCase{"DateSerialOfAPartBeyondALong", "SELECT DateSerial(2024, 1, 1e10)",
                  "6 オーバーフローしました。"},
        ValueCase{"YearOfTheSmallestDouble", "SELECT Year(-1e308)", "6 オーバーフローしました。"},
        ValueCase{"MonthOfATooLargeSerial", "SELECT Month(1e10)", "6 オーバーフローしました。"},
        ValueCase{"YearOfTheLastSerial", "SELECT Year(2958465)", "9999"},
        ValueCase{"ChooseOfAHugeIndex", "SELECT IsNull(Choose(1e300, 'a'))", "-1"}));

// One number serves two checks: the rows left are counted in the table, and 13 less that number
// must be what Execute reports as affected.
struct DeleteCase {
  const char* name;
  const char* sql;
  int remaining;  // rows of T_勤務表 left (13 at the start)
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteForms : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteForms, DeleteWholeRows) {
  dbtest::Fixture f;
  // The start value of -1 is a count no delete can give, so an Execute that left it unset would
  // fail the last check.
  long affected = -1;
  // If the statement fails there is nothing to count, so the test stops here and shows the
  // connection's error.
  ASSERT_TRUE(f.cn().Execute(QString::fromUtf8(GetParam().sql), {}, &affected))
      << f.cn().error().text().toStdString();
  const auto rows = dbtest::rowsOf(f.cn(), QStringLiteral("SELECT Count(*) FROM T_勤務表"));
  EXPECT_EQ(rows[0][0].toLong(), GetParam().remaining);
  // The reported count must be of whole rows. In the Column case 8 rows stay, so 5 must be
  // reported.
  EXPECT_EQ(affected, 13 - GetParam().remaining);
}

// Columns named after DELETE do not narrow what is removed: the row goes as a whole, and only the
// WHERE clause chooses. Thus NoWhere names one column and still empties the table. OverAJoin picks
// its rows through a joined table, yet takes them from T_勤務表 alone: 4 go and 9 stay.
INSTANTIATE_TEST_SUITE_P(
    Forms, DeleteForms,
    ::testing::Values(
        DeleteCase{"Star", "delete * from T_勤務表", 0},
        DeleteCase{
            "StarAndColumn",
            "DELETE *, 日付 From T_勤務表 WHERE ((日付>=#2024/03/01# And 日付<=#2024/03/31#));", 2},
        DeleteCase{"Column",
                   "Delete 日付 From T_勤務表 WHERE (((日付) >=#2024/03/03#) And ((日付) "
                   "<=#2024/03/04#));",
                   8},
        DeleteCase{"QualifiedColumn",
                   "DELETE T_勤務表.ID From T_勤務表 WHERE (((T_勤務表.ID)=101));", 8},
        DeleteCase{"NoWhere", "DELETE ID FROM T_勤務表", 0},
        DeleteCase{
            "OverAJoin",
            "DELETE T_勤務表.* FROM T_勤務表 INNER JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID WHERE "
            "T_名簿.氏名 = '井上'",
            9}));

TEST(Translation, NamesAndCommandsOpenAsTheyShould) {
  // A bare table name is opened as a query of the whole table, with the name quoted in the result.
  // The bracketed form on the next line is taken as a query too.
  EXPECT_EQ(translate(QStringLiteral("T_名簿")).sql, QStringLiteral("SELECT * FROM \"T_名簿\""));
  EXPECT_TRUE(translate(QStringLiteral("[T_名簿]")).isQuery);
  // This is also a single bare word, so it has to be recognised as a command before the rule for
  // table names turns it into a SELECT.
  EXPECT_FALSE(translate(QStringLiteral("VACUUM")).isQuery);
  EXPECT_EQ(translate(QStringLiteral("VACUUM")).sql, QStringLiteral("VACUUM"));
}

TEST(Translation, PlansTheStatementsSqliteLacks) {
  // Each text must be sorted into its kind with its target table named, whatever the case of its
  // keywords and with or without a closing semicolon. A crosstab changes no table, so its table
  // name stays empty.
  struct Case {
    const char* sql;
    Kind kind;
    const char* table;
  } cases[] = {
      {"create table T_曜日別条件", Kind::CreateEmpty, "T_曜日別条件"},
      {"ALTER TABLE T_休日リスト ADD 祝日名  text(20)", Kind::AddColumns, "T_休日リスト"},
      {"ALTER TABLE T_名簿 ADD COLUMN 予定総勤務時間 int;", Kind::AddColumns, "T_名簿"},
      {"alter table T_名簿 ALTER COLUMN メモ text(200)", Kind::AlterColumn, "T_名簿"},
      {"ALTER TABLE T_勤務種別表 add primary key (No)", Kind::AddPrimaryKey, "T_勤務種別表"},
      {"ALTER TABLE T_x ADD CONSTRAINT pk PRIMARY KEY (a, b)", Kind::AddPrimaryKey, "T_x"},
      {"drop index primarykey on T_Work_不可", Kind::DropPrimaryKey, "T_Work_不可"},
      {"SELECT Q_休日_exl.* INTO T_休日リスト FROM Q_休日_exl;", Kind::SelectInto, "T_休日リスト"},
      {"TRANSFORM Count(x) SELECT a FROM t GROUP BY a PIVOT b", Kind::Crosstab, ""},
  };
  for (const Case& c : cases) {
    const auto s = translate(QString::fromUtf8(c.sql));
    EXPECT_EQ(s.kind, c.kind) << c.sql;
    EXPECT_EQ(s.table, QString::fromUtf8(c.table)) << c.sql;
    EXPECT_TRUE(s.error.isEmpty()) << c.sql;
  }
  const auto pk = translate(QStringLiteral("ALTER TABLE T_x ADD CONSTRAINT pk PRIMARY KEY (a, b)"));
  // The order of the key columns is part of the key, so the list is compared in order. The
  // constraint name pk must not slip in among them.
  EXPECT_EQ(pk.keyColumns, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  const auto add = translate(QStringLiteral("ALTER TABLE T_休日リスト ADD 祝日名  text(20)"));
  // The size is asserted because the next lines index the first element. The two spaces in the
  // statement must not produce an extra or empty column.
  ASSERT_EQ(add.columns.size(), 1u);
  EXPECT_EQ(add.columns[0].name, QStringLiteral("祝日名"));
  // The length in parentheses stays part of the type.
  EXPECT_EQ(add.columns[0].type, QStringLiteral("text(20)"));
}

TEST(Translation, BadTextsAreReportedNotGuessed) {
  // Some texts fail for reasons a simple count would miss. In "x) Sum(" the parentheses are equal
  // in number, but one closes before any is open. The date in the first text has the form of a
  // literal, yet there is no month 13.
  for (const char* sql :
       {"SELECT #2024/13/45# ", "SELECT 'open", "SELECT [open",
        "TRANSFORM Count(x) SELECT a FROM t",
        // Parentheses left open or closed twice, also where a crosstab's
        // aggregate and its list of columns are taken apart.
        "TRANSFORM Sum(x SELECT a FROM t GROUP BY a PIVOT b",
        "TRANSFORM x) Sum( SELECT a FROM t GROUP BY a PIVOT b",
        "TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b IN (1, 2",
        "TRANSFORM Sum(x)) SELECT a FROM t GROUP BY a PIVOT b", "SELECT (a FROM t",
        "SELECT a) FROM t", "ALTER TABLE t ADD PRIMARY KEY (a", "CREATE TABLE t (a text(10)"})
    EXPECT_FALSE(translate(QString::fromUtf8(sql)).error.isEmpty()) << sql;
}

TEST(Translation, TextTypesKeepTextAffinity) {
  // A memo declared with a word that SQLite reads as numeric would turn "007" into 7.
  dbtest::Fixture f;
  ASSERT_TRUE(
      f.cn().Execute(QStringLiteral("CREATE TABLE T_メモ (a MEMO, b LONGTEXT, c COUNTER)")));
  // Column c is left out, so its value of 1 in the result shows that COUNTER numbers the rows by
  // itself.
  ASSERT_TRUE(f.cn().Execute(QStringLiteral("INSERT INTO T_メモ (a, b) VALUES ('007', '008')")));
  const auto rows = dbtest::rowsOf(f.cn(), QStringLiteral("SELECT a, b, c FROM T_メモ"));
  // The leading zeros are the proof: a column with numeric affinity would have stored 7 and 8.
  EXPECT_EQ(dbtest::texts(rows[0]).join(u'|'), QStringLiteral("007|008|1"));
}

TEST(Like, DialectWildcards) {
  // A pattern has to cover the whole text, so "ab" does not match "abc" and an empty pattern does
  // not match "x", while a star also matches empty text. A hash stands for one digit, and an
  // exclamation mark inside brackets turns the class round. The underscore and the percent sign
  // keep their SQL meaning beside the dialect's own signs: "a_c" matches "abc", and "%d" matches
  // "abcd".
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"連続勤務", "連続*", true}, {"abc", "a?c", true},      {"abc", "a_c", true},
      {"a1c", "a#c", true},        {"abc", "a#c", false},     {"ABC", "abc", true},
      {"abc", "[a-b]bc", true},    {"cbc", "[!a-b]bc", true}, {"abc", "[!a-b]bc", false},
      {"abc", "ab", false},        {"", "*", true},           {"x", "", false},
      {"2024年", "####年", true},  {"abcd", "%d", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(db::likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
        << c.text << " like " << c.pattern;
}

}  // namespace
