/*
 * Checks RsCopyText, which turns an open recordset into tab-separated text under a line of field
 * names. The result comes back in two ways: the return value is empty on success or holds the
 * reason for a refusal, and the text goes into the second argument. Each test opens its own
 * recordset on a small table that the fixture fills.
 */
#include <gtest/gtest.h>

#include "db/first_db_fixture.h"
#include "export/recordset_copy.h"
#include "support/case_printer.h"

namespace {

class RsCopy : public testdb::FirstDb {
 protected:
  void SetUp() override {
    // The base has to run first, since it sets up the database that exec writes to.
    FirstDb::SetUp();
    exec(
        QStringLiteral("CREATE TABLE T_写し (Id LONG, 氏名 TEXT(20), 日付 DATETIME, 時間 DOUBLE)"));
    exec(QStringLiteral("INSERT INTO T_写し VALUES (1, '山田 太郎', #2024/04/01#, 7.5)"));
    // The two NULLs must come out as empty cells with their tabs kept: 2, three tabs, 8.
    exec(QStringLiteral("INSERT INTO T_写し VALUES (2, NULL, NULL, 8)"));
    exec(QStringLiteral("INSERT INTO T_写し VALUES (3, '<鈴木>', #2024/04/03#, 0.25)"));
  }
};

struct FilterCase {
  const char* name;
  const char* filter;
  QStringList lines;
};
void PrintTo(const FilterCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class RsCopyRows : public RsCopy, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RsCopyRows, AreTheShownRowsUnderTheFieldNames) {
  const FilterCase& c = GetParam();
  db::Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM T_写し ORDER BY Id"), db::Cn(),
                      db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(rs.setFilter(QString::fromUtf8(c.filter)));
  // Starts on the last row, so the copy has to go back to the first one by itself.
  rs.MoveLast();
  QString text;
  EXPECT_EQ(exporting::RsCopyText(rs, text), QString());
  // The line of names ends in a tab before CR LF, the rows do not. Markup such as <鈴木> is not
  // escaped.
  EXPECT_EQ(text, QStringLiteral("Id\t氏名\t日付\t時間\t\r\n") + c.lines.join(QString()));
  // The copy leaves the recordset on its first shown row, not where it was before.
  EXPECT_EQ(rs.AbsolutePosition(), 1);
  // The connection writes again afterwards.
  exec(QStringLiteral("INSERT INTO T_写し VALUES (4, 'x', NULL, 1)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RsCopyRows,
                         ::testing::Values(FilterCase{"NoFilter",
                                                      "",
                                                      {"1\t山田 太郎\t2024/04/01\t7.5\r\n",
                                                       "2\t\t\t8\r\n",
                                                       "3\t<鈴木>\t2024/04/03\t0.25\r\n"}},
                                           FilterCase{"FilterLimitsTheRows",
                                                      "Id <> 2",
                                                      {"1\t山田 太郎\t2024/04/01\t7.5\r\n",
                                                       "3\t<鈴木>\t2024/04/03\t0.25\r\n"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RsCopy, BoundValuesOfTheSourceAreUsedAgain) {
  db::Recordset rs;
  // The copy must apply the bound 3 again to get the one row with Id 3.
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT Id, 氏名 FROM T_写し WHERE Id >= ? ORDER BY Id"),
                      db::Cn(), db::adOpenKeyset, db::adLockReadOnly, {3}));
  QString text;
  EXPECT_EQ(exporting::RsCopyText(rs, text), QString());
  EXPECT_EQ(text, QStringLiteral("Id\t氏名\t\r\n3\t<鈴木>\r\n"));
}

TEST_F(RsCopy, RefusesAClosedOrEmptyRecordset) {
  db::Recordset rs;
  // A refusal must not touch the caller's text; the last line checks this after all three.
  QString text = QStringLiteral("kept");
  EXPECT_EQ(exporting::RsCopyText(rs, text), exporting::kRsClosedText);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM T_写し WHERE Id > 10"), db::Cn(),
                      db::adOpenKeyset, db::adLockReadOnly));
  EXPECT_EQ(exporting::RsCopyText(rs, text), exporting::kRsEmptyText);
  rs.Close();
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM T_写し"), db::Cn(), db::adOpenKeyset,
                      db::adLockReadOnly));
  // The table has rows but the filter hides them all, which counts as empty too.
  ASSERT_TRUE(rs.setFilter(QStringLiteral("Id > 10")));
  EXPECT_EQ(exporting::RsCopyText(rs, text), exporting::kRsEmptyText);
  EXPECT_EQ(text, QStringLiteral("kept"));
}

}  // namespace
