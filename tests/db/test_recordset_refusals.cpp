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

// Column l is Long, s Integer, f Single, d Double, t a date, b Yes/No.
const char kTypesTable[] =
    "CREATE TABLE T_型 (k TEXT(10) PRIMARY KEY, l LONG, s SHORT, f SINGLE, d DOUBLE, t DATETIME, "
    "b YESNO)";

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
        Assignment{"TextInYesNo", "b", vb::Variant(QStringLiteral("x")), false}),
    [](const ::testing::TestParamInfo<Assignment>& info) { return std::string(info.param.name); });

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
