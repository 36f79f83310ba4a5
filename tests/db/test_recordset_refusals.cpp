// What the recordset refuses before it writes, as the desktop engine would:
// a value that does not convert to its column's declared type or lies
// outside the column's range, and a Null in a key column that SQLite does
// not number itself. Windows rely on the refusal to report bad rows.

#include <gtest/gtest.h>

#include "db/recordset.h"
#include "db_fixture.h"

namespace {

using db::Recordset;

struct Assignment {
  const char* name;
  const char* column;
  vb::Variant value;
  bool accepted;
};

void PrintTo(const Assignment& a, std::ostream* os) { *os << a.name; }

class ColumnTypes : public ::testing::TestWithParam<Assignment> {};

// Column l is Long, s Integer, f Single, d Double, t a date, b Yes/No, m a
// text of five characters.
const char kTypesTable[] =
    "CREATE TABLE T_型 (k TEXT(10) PRIMARY KEY, l LONG, s SHORT, f SINGLE, d DOUBLE, t DATETIME, "
    "b YESNO, m TEXT(5))";

TEST_P(ColumnTypes, RefuseWhatTheColumnCannotHold) {
  const Assignment& a = GetParam();
  dbtest::Fixture f;
  ASSERT_TRUE(f.cn().Execute(QString::fromUtf8(kTypesTable)));
  ASSERT_TRUE(f.cn().Execute(QStringLiteral("INSERT INTO T_型 (k, l) VALUES ('a', 7)")));
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_型"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  const QString column = QString::fromUtf8(a.column);
  EXPECT_EQ(rs.setValue(column, a.value), a.accepted);
  if (a.accepted) {
    EXPECT_TRUE(rs.Update()) << rs.error().text().toStdString();
    return;
  }
  EXPECT_EQ(rs.error().number, db::kErrErrorsOccurred);
  EXPECT_EQ(rs.EditMode(), db::adEditNone);
  const auto stored =
      dbtest::rowsOf(f.cn(), QStringLiteral("SELECT l, %1 FROM T_型").arg(column))[0];
  EXPECT_EQ(stored[0].toLong(), 7);
  if (column != u'l') {
    EXPECT_TRUE(stored[1].isNull());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Recordset, ColumnTypes,
    ::testing::Values(
        Assignment{"TextInLong", "l", vb::Variant(QStringLiteral("abc")), false},
        Assignment{"DigitsInLong", "l", vb::Variant(QStringLiteral("12")), true},
        Assignment{"BlankInLongIsNull", "l", vb::Variant(QStringLiteral(" ")), true},
        Assignment{"LargestLong", "l", vb::Variant(2147483647.0), true},
        Assignment{"TooLargeForLong", "l", vb::Variant(99999999999999.0), false},
        Assignment{"TooLargeTextForLong", "l", vb::Variant(QStringLiteral("99999999999999")),
                   false},
        Assignment{"BelowLong", "l", vb::Variant(-2147483649.0), false},
        Assignment{"LargestInteger", "s", vb::Variant(32767), true},
        Assignment{"TooLargeForInteger", "s", vb::Variant(40000), false},
        Assignment{"TextInSingle", "f", vb::Variant(QStringLiteral("x")), false},
        Assignment{"TooLargeForSingle", "f", vb::Variant(1e39), false},
        Assignment{"DecimalTextInDouble", "d", vb::Variant(QStringLiteral("1.5")), true},
        Assignment{"TextInDate", "t", vb::Variant(QStringLiteral("そのうち")), false},
        Assignment{"DateTextInDate", "t", vb::Variant(QStringLiteral("2024/01/21")), true},
        Assignment{"TimeTextInDate", "t", vb::Variant(QStringLiteral("12:00")), true},
        // A date column holds the years 1 to 9999, as the file check takes them.
        Assignment{"LastDayInDate", "t", vb::Variant(2958465.0), true},
        Assignment{"DayAfterTheLastInDate", "t", vb::Variant(2958466.0), false},
        Assignment{"ThreeMillionDaysInDate", "t", vb::Variant(3000000), false},
        Assignment{"FirstDayInDate", "t", vb::Variant(-693593.0), true},
        Assignment{"DayBeforeTheFirstInDate", "t", vb::Variant(-693594.0), false},
        Assignment{"SevenHundredThousandDaysBackInDate", "t", vb::Variant(-700000), false},
        Assignment{"TenBillionInDate", "t", vb::Variant(1e10), false},
        Assignment{"HugeNumberInDate", "t", vb::Variant(1e300), false},
        Assignment{"HugeNumberTextInDate", "t", vb::Variant(QStringLiteral("1e300")), false},
        Assignment{"TextInYesNo", "b", vb::Variant(QStringLiteral("x")), false},
        // A text column holds as many characters as it declares.
        Assignment{"TextOfTheColumnsSize", "m", vb::Variant(QStringLiteral("あいうえお")), true},
        Assignment{"TextLongerThanTheColumn", "m", vb::Variant(QStringLiteral("あいうえおか")),
                   false},
        Assignment{"NumberOfMoreDigitsThanTheColumn", "m", vb::Variant(123456), false}),
    [](const ::testing::TestParamInfo<Assignment>& info) { return std::string(info.param.name); });

TEST(Recordset, ATextLongerThanItsColumnIsRefusedNamingTheField) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_名簿 where ID = 101"), f.cn(),
                      db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_FALSE(rs.Eof());
  const QString before = rs.value(QStringLiteral("氏名")).toString();
  EXPECT_FALSE(rs.setValue(QStringLiteral("氏名"), QString(51, u'長')));
  EXPECT_EQ(rs.error().text(),
            QStringLiteral("-2147217887 フィールド '氏名' には 50 文字までしか入力できません。"));
  EXPECT_TRUE(rs.setValue(QStringLiteral("氏名"), QString(50, u'長')));
  EXPECT_TRUE(rs.Update()) << rs.error().text().toStdString();
  EXPECT_NE(before, QString(50, u'長'));
  EXPECT_EQ(dbtest::rowsOf(f.cn(), QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID = 101"))[0][0]
                .toString(),
            QString(50, u'長'));
}

struct DayCase {
  const char* name;
  vb::Variant value;
  const char* stored;  // "" refused
};
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

class RosterDays : public ::testing::TestWithParam<DayCase> {};

// The roster's 日付 holds whole days of the calendar, stored as the reads of
// a period find them ("yyyy-mm-dd"): a time of day, alone or with a day,
// belongs to no period.
TEST_P(RosterDays, HoldOnlyWholeDaysOfTheCalendar) {
  const DayCase& c = GetParam();
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_勤務表 where ID = 104"), f.cn(),
                      db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(rs.AddNew());
  ASSERT_TRUE(rs.setValue(QStringLiteral("ID"), 104));
  const bool taken = rs.setValue(QStringLiteral("日付"), c.value);
  EXPECT_EQ(taken, *c.stored != 0);
  if (!taken) {
    EXPECT_EQ(rs.error().number, db::kErrErrorsOccurred);
    return;
  }
  ASSERT_TRUE(rs.Update()) << rs.error().text().toStdString();
  // The text as stored, bracketed so that it reads back as no date.
  db::QueryResult stored;
  ASSERT_TRUE(f.cn().runNative(
      QStringLiteral("SELECT '[' || 日付 || ']' FROM T_勤務表 WHERE ID = 104"), {}, &stored));
  ASSERT_EQ(stored.rows.size(), 1u);
  EXPECT_EQ(stored.rows[0][0].toString(), u'[' + QString::fromUtf8(c.stored) + u']');
}

INSTANTIATE_TEST_SUITE_P(
    Recordset, RosterDays,
    ::testing::Values(
        DayCase{"DayText", vb::Variant(QStringLiteral("2024/04/05")), "2024-04-05"},
        DayCase{"DayAtMidnight", vb::Variant(QStringLiteral("2024-04-05 00:00:00")), "2024-04-05"},
        DayCase{"DaySerial", vb::Variant(45387), "2024-04-05"},
        DayCase{"LastDay", vb::Variant(QStringLiteral("9999/12/31")), "9999-12-31"},
        DayCase{"TimeAlone", vb::Variant(QStringLiteral("12:00")), ""},
        DayCase{"EndOfADayAlone", vb::Variant(QStringLiteral("24:00")), ""},
        DayCase{"DayWithATime", vb::Variant(QStringLiteral("2024/04/05 9:00")), ""},
        DayCase{"DayAtItsEnd", vb::Variant(QStringLiteral("2024-02-28 24:00")), ""},
        DayCase{"DayAtAMinuteThatEndsIt", vb::Variant(QStringLiteral("2024/02/28 23:60")), ""},
        DayCase{"SerialWithATime", vb::Variant(45387.5), ""},
        DayCase{"TheZeroDate", vb::Variant(QStringLiteral("1899/12/30")), ""},
        DayCase{"ThreeMillion", vb::Variant(QStringLiteral("3000000")), ""},
        DayCase{"JustAfterTheLastDay", vb::Variant(2958466), ""},
        DayCase{"FarBack", vb::Variant(-700000), ""}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST(Recordset, ANullKeyIsRefusedUnlessSqliteNumbersIt) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_Work_予定休み数"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  const long before = rs.RecordCount();
  // A new row without its key.
  ASSERT_TRUE(rs.AddNew());
  ASSERT_TRUE(rs.setValue(QStringLiteral("予定休み数"), 3));
  EXPECT_FALSE(rs.Update());
  EXPECT_EQ(rs.error().number, db::kErrUnspecified);
  EXPECT_EQ(rs.error().description, db::describeNullKey());
  EXPECT_EQ(rs.EditMode(), db::adEditAdd);
  ASSERT_TRUE(rs.setValue(QStringLiteral("Id"), 501));
  EXPECT_TRUE(rs.Update()) << rs.error().text().toStdString();
  // A stored row whose key is emptied.
  ASSERT_TRUE(rs.MoveFirst());
  ASSERT_TRUE(rs.setValue(QStringLiteral("Id"), vb::Variant::null()));
  EXPECT_FALSE(rs.Update());
  EXPECT_EQ(rs.error().description, db::describeNullKey());
  ASSERT_TRUE(rs.CancelUpdate());
  EXPECT_EQ(
      dbtest::rowsOf(
          f.cn(), QStringLiteral("SELECT Count(*) FROM T_Work_予定休み数 WHERE Id IS NULL"))[0][0]
          .toLong(),
      0);
  EXPECT_EQ(dbtest::rowsOf(f.cn(), QStringLiteral("SELECT Count(*) FROM T_Work_予定休み数"))[0][0]
                .toLong(),
            before + 1);
  // A counter key is numbered when left Null.
  ASSERT_TRUE(
      f.cn().Execute(QStringLiteral("CREATE TABLE T_番号 (n COUNTER PRIMARY KEY, x LONG)")));
  Recordset counted;
  ASSERT_TRUE(counted.Open(QStringLiteral("select * from T_番号"), f.cn(), db::adOpenKeyset,
                           db::adLockOptimistic));
  ASSERT_TRUE(counted.AddNew());
  ASSERT_TRUE(counted.setValue(QStringLiteral("x"), 1));
  EXPECT_TRUE(counted.Update()) << counted.error().text().toStdString();
  EXPECT_FALSE(counted.value(QStringLiteral("n")).isNull());
}

}  // namespace
