// The stored days counted beside T_勤務表: every write of its rows, by the
// program (in a transaction or not, rolled back or not) or by another
// program on the file, leaves the counts as the rows give them; counts are
// read only while they are known to be true.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <functional>

#include "common/period_state.h"
#include "common/vb_date.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/schema_upgrade.h"
#include "db/stored_day_counts.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"

namespace {

namespace counts = db::stored_day_counts;

// Rows of a statement as texts, a line a row.
QStringList lines(const QString& sql) {
  // The result stays local to each call, so two calls can be compared as plain lists: a row of 9
  // June with two rows and one shift reads "2024-06-09|2|1".
  db::QueryResult r;
  // An EXPECT, since ASSERT returns without a value and cannot stand in a function that returns
  // one; a failed statement still goes on to build its list.
  EXPECT_TRUE(db::Cn().runNative(sql, {}, &r)) << db::Cn().error().text().toStdString();
  QStringList out;
  for (const auto& row : r.rows) {
    QStringList cells;
    for (const vb::Variant& v : row)
      cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    out << cells.join(u'|');
  }
  return out;
}

// The counts as the rows give them, and as the file keeps them.
QStringList countedFromRows() {
  // count(*) takes each row of a day, count(勤務No) leaves out those whose shift is NULL. Rows
  // without a day are left out. Column order and sorting match those of kept(), so the two lists
  // compare line by line.
  return lines(QStringLiteral(
      "SELECT 日付, count(*), count(勤務No) FROM T_勤務表 WHERE 日付 IS NOT NULL GROUP BY 日付 "
      "ORDER BY 日付"));
}
QStringList kept() {
  return lines(QStringLiteral("SELECT 日付, 行数, 勤務数 FROM sys_stored_days ORDER BY 日付"));
}

// Statements run by another program on the file: a handle of its own,
// which runs the file's triggers.
void byAnotherProgram(const char* sql) {
  // sqlite3_exec runs the statements of the text in turn and stops at the first that fails.
  // Outside an explicit transaction each commits by itself, so the writes are in the file before
  // the handle is closed.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(db::Cn().path()).constData(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(other);
  sqlite3_close(other);
}

bool run(const char* sql) {
  const bool ok = db::Cn().runNative(QString::fromUtf8(sql));
  EXPECT_TRUE(ok) << sql << ": " << db::Cn().error().text().toStdString();
  return ok;
}

// No value means the counts may not be relied on, which differs from an empty vector: known counts
// with no day in the range.
std::optional<std::vector<counts::DayCount>> readAll() {
  return counts::Read(db::Cn(), vb::DateSerial(1900, 1, 1).serial,
                      vb::DateSerial(2100, 1, 1).serial);
}

class StoredDayCounts : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A fatal failure in the base's SetUp returns from that function only, so it is asked for here
    // before load() runs.
    if (HasFatalFailure()) return;
    load();
    ASSERT_EQ(db::CnOpen(), 0);
    const auto map = db::catalog::read(db::Cn());
    ASSERT_TRUE(map);
    ASSERT_EQ(counts::Kept(*map), true) << "a new file keeps the stored days counted";
    // With no stored day at the start, two empty lists would compare equal and the tests would
    // prove little.
    ASSERT_FALSE(kept().isEmpty());
    ASSERT_EQ(kept(), countedFromRows());
  }
};

struct Writer {
  const char* name;
  std::function<void()> write;
};
// Found by GoogleTest for its messages, so that a case shows its name and not the bytes of the
// struct.
void PrintTo(const Writer& w, std::ostream* os) { testsupport::printFields(os, w.name); }

class EveryWriter : public StoredDayCounts, public testing::WithParamInterface<Writer> {};

TEST_P(EveryWriter, LeavesTheCountsAsTheRowsGiveThem) {
  GetParam().write();
  // An ASSERT within a writer leaves only its lambda; without this check the comparisons would run
  // on a half-made change.
  if (HasFatalFailure()) return;
  // Compares day by day. The sums further down compare only totals, and would miss a row counted
  // under the wrong day.
  EXPECT_EQ(kept(), countedFromRows());
  // Counted: read as kept, once the writes are committed.
  const std::optional<std::vector<counts::DayCount>> read = readAll();
  ASSERT_TRUE(read);
  long rows = 0, shifts = 0;
  for (const counts::DayCount& d : *read) {
    rows += d.rows;
    shifts += d.shifts;
  }
  // The days compare as text: '1900' sorts before '1900-01-01', and a NULL day satisfies no
  // comparison, so rows without a day stay out of both sides.
  EXPECT_EQ(QString::number(rows),
            lines(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 日付 >= '1900'")).value(0));
  EXPECT_EQ(
      QString::number(shifts),
      lines(QStringLiteral("SELECT count(勤務No) FROM T_勤務表 WHERE 日付 >= '1900'")).value(0));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, EveryWriter,
    testing::Values(
        Writer{"AnInsertOutsideATransaction",
               [] {
                 // Adds two rows and one shift to 9 June, as the NULL shift counts as a row only,
                 // and one of each to 10 June.
                 run("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, '2024-06-09', "
                     "1, 0), (102, '2024-06-09', NULL, 0), (103, '2024-06-10', 2, 0)");
               }},
        Writer{"ADayDeleted",
               [] { run("DELETE FROM T_勤務表 WHERE 日付 = (SELECT max(日付) FROM T_勤務表)"); }},
        Writer{"EveryRowDeleted", [] { run("DELETE FROM T_勤務表"); }},
        Writer{"ARowMovedToAnotherDayInATransaction",
               [] {
                 db::Transaction tx(db::Cn());
                 run("UPDATE T_勤務表 SET 日付 = '2031-01-01' WHERE rowid = (SELECT min(rowid) "
                     "FROM T_勤務表)");
                 // Even the connection that made the change gets no counts before the commit.
                 EXPECT_FALSE(readAll()) << "uncounted writes of the open transaction";
                 EXPECT_TRUE(tx.commit());
               }},
        Writer{"ShiftsTakenAwayAndGiven",
               [] {
                 // Only the shift counts move here. A row whose rowid is 15 loses its shift in the
                 // first statement and gets one again in the second.
                 run("UPDATE T_勤務表 SET 勤務No = NULL WHERE rowid % 3 = 0");
                 run("UPDATE T_勤務表 SET 勤務No = 1 WHERE rowid % 5 = 0");
               }},
        Writer{"ARowWithoutADay",
               [] {
                 run("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, NULL, 1, 0)");
                 // The row leaves its old day without entering another: that day loses a row, and
                 // no day gains one.
                 run("UPDATE T_勤務表 SET 日付 = NULL WHERE rowid = (SELECT max(rowid) FROM "
                     "T_勤務表 WHERE 日付 IS NOT NULL)");
               }},
        Writer{"ATransactionRolledBack",
               [] {
                 // Never committed, so the end of the scope rolls both statements back and the
                 // counts must return with the rows.
                 db::Transaction tx(db::Cn());
                 run("DELETE FROM T_勤務表");
                 run("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2030-01-01', 1)");
               }},
        Writer{"ASavepointRolledBackInsideACommit",
               [] {
                 db::Transaction outer(db::Cn());
                 run("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2030-01-01', 1)");
                 {
                   // Left without a commit, this undoes its insert and its delete alone; the row
                   // of 2030-01-01 written before it is kept by the outer commit.
                   db::Transaction inner(db::Cn());
                   run("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2030-02-01', 1)");
                   run("DELETE FROM T_勤務表 WHERE 日付 < '2030'");
                 }
                 EXPECT_TRUE(outer.commit());
               }},
        Writer{"ThePeriodStoredWholeAndInPlace",
               [] {
                 model::PeriodState& p = model::period();
                 const vb::Date first = vb::DateSerial(p.RosterYear, p.RosterMonth, 1);
                 // Both ends belong to the range, hence the 1 taken off: 30 days from the 1st end
                 // on the 30th.
                 const vb::Date last{first.serial + p.Day_Cnt - 1};
                 {
                   db::Transaction tx(db::Cn());
                   ASSERT_EQ(db::DeleteRosterRange(first, last), 0);
                   ASSERT_EQ(db::SaveTimeTable(), 0);
                   ASSERT_TRUE(tx.commit());
                 }
                 p.Time_Table[1][1] = 0;
                 p.Time_Table[2][p.Day_Cnt] = 3;
                 // Rewritten and NotSo are both accepted, since the counts must hold either way;
                 // up to 100 rows may be rewritten.
                 ASSERT_NE(db::RewriteTimeTableInPlace(first, last, {}, 100), db::InPlace::Failed);
               }},
        Writer{"AnotherProgramInsertsDeletesAndMoves",
               [] {
                 // 2030-01-01 gets two rows and keeps one, as that of 102 moves to the next day;
                 // 103 has no day and enters no count.
                 byAnotherProgram(
                     "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2030-01-01', 1), (102, "
                     "'2030-01-01', NULL), (103, NULL, 2);"
                     "DELETE FROM T_勤務表 WHERE rowid = (SELECT min(rowid) FROM T_勤務表);"
                     "UPDATE T_勤務表 SET 日付 = '2030-01-02' WHERE ID = 102 AND 日付 = "
                     "'2030-01-01';"
                     "UPDATE T_勤務表 SET 勤務No = NULL WHERE rowid % 4 = 0;");
               }},
        Writer{"OneOfOursBesideAnotherProgramsTrigger",
               [] {
                 byAnotherProgram(
                     "CREATE TABLE seen (n); CREATE TRIGGER seeing AFTER INSERT ON T_勤務表 "
                     "BEGIN INSERT INTO seen VALUES (NEW.ID); END;");
                 run("INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (105, '2030-03-03', 2)");
                 EXPECT_EQ(lines(QStringLiteral("SELECT n FROM seen")), QStringList{"105"})
                     << "another program's trigger runs on the program's writes";
               }}),
    [](const testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

TEST_F(StoredDayCounts, AreReadOnlyWhileTheFileKeepsThemAsMade) {
  ASSERT_TRUE(readAll());
  // A tool drops a trigger and writes: the counts stand apart from the
  // rows, and are not read.
  byAnotherProgram(
      "DROP TRIGGER sys_stored_days_insert;"
      "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES (101, '2030-01-01', 1);");
  // The inserted row has no trigger to count it, so the rows show one more than the counts.
  EXPECT_NE(kept(), countedFromRows());
  EXPECT_FALSE(readAll());
  // The upgrade makes them again, as the rows give them.
  {
    db::Transaction tx(db::Cn());
    // Made and committed before the next read, because counts are not read while a transaction
    // holds uncounted writes.
    ASSERT_TRUE(counts::Keep(db::Cn())) << db::Cn().error().text().toStdString();
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_EQ(kept(), countedFromRows());
  EXPECT_TRUE(readAll());
  // Counts of a trigger that is not the program's are no counts.
  byAnotherProgram(
      "DROP TRIGGER sys_stored_days_delete;"
      "CREATE TRIGGER sys_stored_days_delete AFTER DELETE ON T_勤務表 BEGIN SELECT 1; END;");
  // No row was written since the last check, so the counts still match the rows. The refusal rests
  // on the trigger itself, not on comparing numbers.
  EXPECT_FALSE(readAll());
}

TEST_F(StoredDayCounts, AFileWithoutThemGetsThemFromTheUpgrade) {
  byAnotherProgram(
      "DROP TRIGGER sys_stored_days_insert; DROP TRIGGER sys_stored_days_delete;"
      "DROP TRIGGER sys_stored_days_update; DROP TABLE sys_stored_days;");
  EXPECT_FALSE(readAll());
  // The rows were stored before the table and its triggers came back, so the upgrade has to count
  // what is already there, not just later writes.
  ASSERT_EQ(db::AddTableField(), 0);
  ASSERT_EQ(db::CnOpen(), 0);
  EXPECT_EQ(kept(), countedFromRows());
  EXPECT_TRUE(readAll());
}

}  // namespace
