// The roster stored in T_勤務表 and read back as the next period's previous
// period, the stored rows counted and deleted, and the past statistics over
// the fixture's stored months.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "common/period_state.h"
#include "common/vb_date.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"
#include "model/period_loader.h"
#include "model/work_arrays.h"
#include "support/case_printer.h"
#include "support/other_writer.h"
#include "support/period_db_fixture.h"

namespace {

using model::period;

vb::Date date(int y, int m, int d) { return vb::DateSerial(y, m, d); }

class StoredRosters : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load();
  }
  // Every member and day a value: the shift types, days off and "??".
  static void fillRoster() {
    model::PeriodState& p = period();
    const int32_t values[] = {1, 0, 2, 3, 4, 200, 0};
    int k = 0;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) p.Time_Table[m][d] = values[k++ % std::size(values)];
  }
  // The stored rows of the range, of every member.
  static long storedRows(vb::Date first, vb::Date last) {
    long n = 0;
    for (const auto& [id, rows] : db::GetRosterCount(first, last)) n += rows;
    return n;
  }
  long aprilRows() { return storedRows(date(2024, 4, 1), date(2024, 4, 30)); }
  // A stored row for member 103 now fails.
  void failOnMember103() {
    ASSERT_TRUE(db::Cn().runNative(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_勤務表 WHEN NEW.ID = 103 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  }
};

TEST_F(StoredRosters, AStoredRosterIsTheNextPeriodsPreviousPeriod) {
  fillRoster();
  // Member 101 holds 3 on 2 April and shows it; on 3 April it holds 1 and
  // shows 2.
  model::PeriodState& p = period();
  p.Time_Table[1][2] = p.ReserveTable(1, 2) = 3;
  p.ReserveTable(1, 3) = 1;
  ASSERT_EQ(p.Time_Table[1][3], 2);
  ASSERT_EQ(db::SaveTimeTable(), 0);
  EXPECT_EQ(aprilRows(), 5 * 30);
  const auto roster = period().Time_Table;

  model::Array2<int32_t, model::kMaxMember, 31> prev{};
  // April's 150 rows and three stored for 31 March.
  EXPECT_EQ(db::ReadPrevTimeTable(prev, 2024, 5, 1), 153);
  for (int m = 1; m <= 5; ++m)
    for (int k = 1; k <= 30; ++k) ASSERT_EQ(prev[m][k], roster[m][31 - k]) << m << " " << k;
  EXPECT_EQ(prev[1][31], 2);
  EXPECT_EQ(prev[2][31], 4);
  // The reserved cell that holds its shift is marked, the other not.
  EXPECT_EQ(rows(QStringLiteral("SELECT 予約 FROM T_勤務表 WHERE ID=101 AND 日付=#2024/04/02#")),
            QStringList{QStringLiteral("1")});
  EXPECT_EQ(rows(QStringLiteral("SELECT 予約 FROM T_勤務表 WHERE ID=101 AND 日付=#2024/04/03#")),
            QStringList{QStringLiteral("0")});

  // The days of members kept, then every day of the range.
  const std::map<long, long> perMember = {{101, 30}, {102, 30}, {103, 30}, {105, 30}, {106, 30}};
  EXPECT_EQ(db::GetRosterCount(date(2024, 4, 1), date(2024, 4, 30)), perMember);
  EXPECT_EQ(db::DeleteRosterRange(date(2024, 4, 1), date(2024, 4, 30), {103, 106}), 0);
  EXPECT_EQ(db::GetRosterCount(date(2024, 4, 1), date(2024, 4, 30)),
            (std::map<long, long>{{103, 30}, {106, 30}}));
  EXPECT_EQ(db::DeleteRosterRange(date(2024, 4, 1), date(2024, 4, 30)), 0);
  EXPECT_EQ(aprilRows(), 0);
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_勤務表")),
            QStringList{QStringLiteral("12")});
}

TEST_F(StoredRosters, AWardOfManyMembersIsStoredRowByRowInRosterOrder) {
  model::PeriodState& p = period();
  // More members than one insert takes, and a last insert of fewer.
  p.Member_Cnt = 19;
  p.ReserveTable.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
  QStringList expected;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    p.MemberList(m, model::membercol::Id) = 500 + m;
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int32_t shift = (m * d) % 6;
      p.Time_Table[m][d] = shift;
      // Every fourth day holds the shift it shows, every third another.
      const int32_t held = (m + d) % 4 == 0 ? shift : (m + d) % 3 == 0 ? shift + 1 : 0;
      p.ReserveTable(m, d) = held;
      expected << QStringLiteral("%1|2024-04-%2|%3|%4|%5")
                      .arg(500 + m)
                      .arg(d, 2, 10, QChar(u'0'))
                      .arg(shift)
                      .arg(p.DayClass[d])
                      .arg(held != 0 && held == shift ? 1 : 0);
    }
  }
  exec(QStringLiteral("DELETE FROM T_勤務表"));
  ASSERT_EQ(db::SaveTimeTable(), 0);
  db::QueryResult stored;
  ASSERT_TRUE(db::Cn().runNative(
      QStringLiteral("SELECT ID || '|' || 日付 || '|' || 勤務No || '|' || 休平日 || '|' || 予約 "
                     "FROM T_勤務表 ORDER BY rowid"),
      {}, &stored));
  QStringList lines;
  for (const auto& row : stored.rows) lines << row[0].toString();
  EXPECT_EQ(lines, expected);
}

// The whole table as stored: each row's place and every column's value
// with its type, in the order stored.
QStringList tableDump() {
  db::QueryResult columns;
  EXPECT_TRUE(db::Cn().runNative(QStringLiteral("SELECT name FROM pragma_table_info('T_勤務表')"),
                                 {}, &columns));
  QStringList quoted{QStringLiteral("rowid")};
  for (const auto& row : columns.rows)
    quoted << QStringLiteral("quote([%1])").arg(row[0].toString());
  db::QueryResult stored;
  EXPECT_TRUE(db::Cn().runNative(QStringLiteral("SELECT %1 FROM T_勤務表 ORDER BY rowid")
                                     .arg(quoted.join(QStringLiteral(" || '|' || "))),
                                 {}, &stored));
  QStringList lines;
  for (const auto& row : stored.rows) lines << row[0].toString();
  return lines;
}

void execNative(const QString& sql) { ASSERT_TRUE(db::Cn().runNative(sql)) << sql.toStdString(); }

// April stored as the roster shows it, then something changes (in the
// roster or the file); a rewrite in place leaves the file as the delete and
// the insert of every row would, row for row and in the same order, or
// leaves it to them.
struct InPlaceCase {
  const char* name;
  void (*change)();
  std::vector<long> kept;  // the stored Ids off the roster
  bool inPlace;
  long written;  // rows rewritten in place
};
void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class RewritesInPlace : public StoredRosters, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(RewritesInPlace, LeaveTheRowsAsReplacingThemAll) {
  const InPlaceCase& c = GetParam();
  const vb::Date first = date(2024, 4, 1), last = date(2024, 4, 30);
  fillRoster();
  // Member 102 (row 2) holds 2 on the 4th day without showing it.
  period().Time_Table[2][4] = 1;
  period().ReserveTable(2, 4) = 2;
  ASSERT_EQ(db::SaveTimeTable(), 0);
  c.change();
  QStringList replaced;
  {
    db::Transaction whole(db::Cn());
    ASSERT_EQ(db::DeleteRosterRange(first, last, c.kept), 0);
    ASSERT_EQ(db::SaveTimeTable(), 0);
    replaced = tableDump();
  }
  long written = -1;
  const db::InPlace done = db::RewriteTimeTableInPlace(first, last, c.kept, 150, &written);
  ASSERT_EQ(done, c.inPlace ? db::InPlace::Rewritten : db::InPlace::NotSo);
  if (c.inPlace) {
    EXPECT_EQ(written, c.written);
  } else {
    ASSERT_EQ(db::DeleteRosterRange(first, last, c.kept), 0);
    ASSERT_EQ(db::SaveTimeTable(), 0);
  }
  EXPECT_EQ(tableDump(), replaced);
}

const std::vector<long> kExcluded{104};

// More rows changed than it may rewrite: nothing is written, the store
// replaces them all; as many as it may: rewritten.
TEST_F(StoredRosters, ARewriteInPlaceOfMoreRowsThanAllowedWritesNothing) {
  const vb::Date first = date(2024, 4, 1), last = date(2024, 4, 30);
  fillRoster();
  ASSERT_EQ(db::SaveTimeTable(), 0);
  const QStringList before = tableDump();
  period().DayClass[9] = period().DayClass[9] == 0 ? 1 : 0;
  long written = -1;
  EXPECT_EQ(db::RewriteTimeTableInPlace(first, last, kExcluded, 4, &written), db::InPlace::NotSo);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(tableDump(), before);
  EXPECT_EQ(db::RewriteTimeTableInPlace(first, last, kExcluded, 5, &written),
            db::InPlace::Rewritten);
  EXPECT_EQ(written, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RewritesInPlace,
    ::testing::Values(
        InPlaceCase{"NothingChanged", [] {}, kExcluded, true, 0},
        InPlaceCase{"AShiftChanged", [] { period().Time_Table[3][7] += 1; }, kExcluded, true, 1},
        InPlaceCase{"AShiftChangedAndBack",
                    [] {
                      period().Time_Table[3][7] += 1;
                      ASSERT_EQ(db::RewriteTimeTableInPlace(date(2024, 4, 1), date(2024, 4, 30),
                                                            kExcluded, 150),
                                db::InPlace::Rewritten);
                      period().Time_Table[3][7] -= 1;
                    },
                    kExcluded, true, 1},
        InPlaceCase{"ADayClassChanged",
                    [] { period().DayClass[9] = period().DayClass[9] == 0 ? 1 : 0; }, kExcluded,
                    true, 5},
        InPlaceCase{"AHeldShiftNowShown", [] { period().Time_Table[2][4] = 2; }, kExcluded, true,
                    1},
        InPlaceCase{"AHoldNowOnTheShiftShown", [] { period().ReserveTable(2, 4) = 1; }, kExcluded,
                    true, 1},
        InPlaceCase{
            "AMarkStoredEmpty",
            [] {
              execNative(QStringLiteral(
                  "UPDATE T_勤務表 SET 予約 = NULL WHERE ID = 105 AND 日付 = '2024-04-12'"));
            },
            kExcluded, true, 1},
        InPlaceCase{"AShiftStoredAsAText",
                    [] {
                      execNative(
                          QStringLiteral("UPDATE T_勤務表 SET 勤務No = 'x' WHERE ID = 106 "
                                         "AND 日付 = '2024-04-20'"));
                    },
                    kExcluded, true, 1},
        InPlaceCase{"ARowOfAMemberLeftOutBelow",
                    [] {
                      execNative(QStringLiteral(
                          "INSERT INTO T_勤務表 (rowid, ID, 日付, 勤務No, 休平日) VALUES (-1, "
                          "104, '2024-04-03', 1, 0)"));
                    },
                    kExcluded, true, 0},
        InPlaceCase{"ARowOfAMemberLeftOutAfter",
                    [] {
                      execNative(
                          QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES "
                                         "(104, '2024-04-03', 1, 0)"));
                    },
                    kExcluded, false, 0},
        InPlaceCase{"AnotherMonthStoredAfter",
                    [] {
                      execNative(
                          QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES "
                                         "(101, '2024-05-01', 1, 0)"));
                    },
                    kExcluded, false, 0},
        InPlaceCase{"ADayStoredTwice",
                    [] {
                      execNative(QStringLiteral(
                          "INSERT INTO T_勤務表 (rowid, ID, 日付, 勤務No, 休平日) VALUES (-1, "
                          "101, '2024-04-05', 1, 0)"));
                    },
                    kExcluded, false, 0},
        InPlaceCase{"ADayStoredWithItsTime",
                    [] {
                      execNative(
                          QStringLiteral("UPDATE T_勤務表 SET 日付 = '2024-04-10 00:00:00' "
                                         "WHERE ID = 102 AND 日付 = '2024-04-10'"));
                    },
                    kExcluded, false, 0},
        InPlaceCase{"TheRowBeforeThePeriodDeleted",
                    [] {
                      execNative(
                          QStringLiteral("DELETE FROM T_勤務表 WHERE rowid = (SELECT "
                                         "max(rowid) FROM T_勤務表 WHERE 日付 < "
                                         "'2024-04-01')"));
                    },
                    kExcluded, false, 0},
        InPlaceCase{"AMemberAdded",
                    [] {
                      model::PeriodState& p = period();
                      p.Member_Cnt = 6;
                      p.MemberList(6, model::membercol::Id) = 107;
                      p.ReserveTable.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
                    },
                    kExcluded, false, 0},
        InPlaceCase{"TheLastMemberLeftOut", [] { period().Member_Cnt = 4; }, {103, 104}, false, 0},
        InPlaceCase{"TheRosterInAnotherOrder",
                    [] {
                      model::PeriodState& p = period();
                      const vb::Variant first = p.MemberList(1, model::membercol::Id);
                      p.MemberList(1, model::membercol::Id) = p.MemberList(2, model::membercol::Id);
                      p.MemberList(2, model::membercol::Id) = first;
                      std::swap(p.Time_Table[1], p.Time_Table[2]);
                    },
                    kExcluded, false, 0},
        InPlaceCase{"WithoutReservations", [] { period().ReserveTable = model::MemberDayArray(); },
                    kExcluded, false, 0},
        InPlaceCase{"ATrigger",
                    [] {
                      execNative(QStringLiteral(
                          "CREATE TEMP TRIGGER seen AFTER UPDATE ON T_勤務表 BEGIN SELECT 1; "
                          "END"));
                    },
                    kExcluded, false, 0},
        // Made in the file by another program after this one asked.
        InPlaceCase{"ATriggerOfAnotherProgram",
                    [] {
                      ASSERT_EQ(db::catalog::anyTrigger(db::Cn()), false);
                      const testsupport::OtherWriter other(
                          db::Cn().path(),
                          "CREATE TRIGGER seen AFTER UPDATE ON T_勤務表 BEGIN SELECT 1; END");
                    },
                    kExcluded, false, 0},
        InPlaceCase{"AColumnMore",
                    [] {
                      execNative(QStringLiteral("ALTER TABLE T_勤務表 ADD COLUMN メモ text"));
                      execNative(QStringLiteral("UPDATE T_勤務表 SET メモ = 'x'"));
                    },
                    kExcluded, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A store asks about the period's stored days without reading a row where
// every row is of a roster member, as runs of Ids tell: a row of another
// Id (a member left out, no Id, a text, a fraction between two runs) is
// told, one within a run (a fraction too, which rounds to a member) not.
struct OutsideCase {
  const char* name;
  const char* extraId;  // a row more on 15 April, or none
  std::vector<std::pair<long, long>> runs;
  bool outside;
};

TEST_F(StoredRosters, StoredDatesWithinTellARowOfAnIdOutsideTheRuns) {
  ASSERT_EQ(db::SaveTimeTable(), 0);
  ASSERT_EQ(aprilRows(), 5 * 30);
  const std::vector<std::pair<long, long>> roster = {{101, 103}, {105, 106}};
  const OutsideCase cases[] = {
      {"EveryRowInTheRuns", nullptr, roster, false},
      {"AMemberInAGap", nullptr, {{101, 102}, {105, 106}}, true},
      {"AMemberBelow", nullptr, {{102, 103}, {105, 106}}, true},
      {"AMemberAbove", nullptr, {{101, 103}, {105, 105}}, true},
      {"NoId", "NULL", roster, true},
      {"ATextId", "'x'", roster, true},
      {"AFractionInARun", "102.5", roster, false},
      {"AFractionInAGap", "103.5", roster, true},
      {"NoRunAtAll", nullptr, {}, true},
  };
  for (const OutsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.extraId) {
      ASSERT_TRUE(db::Cn().runNative(
          QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (%1, "
                         "'2024-04-15', 99, 0)")
              .arg(QString::fromUtf8(c.extraId))));
    }
    const db::StoredDates stored =
        db::StoredDatesWithin(date(2024, 4, 1), date(2024, 4, 30), c.runs);
    ASSERT_EQ(stored.dates.size(), 30u);
    EXPECT_EQ(stored.dates.front(), date(2024, 4, 1));
    EXPECT_EQ(stored.dates.back(), date(2024, 4, 30));
    EXPECT_EQ(stored.outside, c.outside);
    ASSERT_TRUE(db::Cn().runNative(QStringLiteral("DELETE FROM T_勤務表 WHERE 勤務No = 99")));
  }
  // A period of no stored day holds no date.
  EXPECT_TRUE(db::StoredDatesWithin(date(2024, 7, 1), date(2024, 7, 31), roster).dates.empty());
}

TEST_F(StoredRosters, WithoutReservationsNoReservedMarkIsWritten) {
  period().ReserveTable = model::MemberDayArray();
  ASSERT_EQ(db::SaveTimeTable(), 0);
  EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT 予約 FROM T_勤務表 WHERE 日付>=#2024/04/01#")),
            QStringList{QStringLiteral("<null>")});
}

TEST_F(StoredRosters, AFailedSaveLeavesNoRow) {
  failOnMember103();
  fillRoster();
  EXPECT_EQ(db::SaveTimeTable(), -1);
  EXPECT_EQ(aprilRows(), 0);  // the members before 103 are not kept either
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].style, ui::vbSystemModal);
  EXPECT_EQ(m_ui->shown[0].title, shell::state().AppTitle);
  // The error's number, a blank and its description.
  EXPECT_TRUE(m_ui->shown[0].text.startsWith(QString::number(db::kErrIntegrityViolation) + u' '))
      << m_ui->shown[0].text.toStdString();
}

TEST_F(StoredRosters, InsideACallersTransactionTheSaveNests) {
  {
    // Replacing the stored period: the delete stays when the save fails.
    db::Transaction tx(db::Cn());
    EXPECT_EQ(db::DeleteRosterRange(date(2024, 3, 1), date(2024, 3, 31)), 0);
    failOnMember103();
    EXPECT_EQ(db::SaveTimeTable(), -1);
    EXPECT_TRUE(tx.commit());
  }
  EXPECT_EQ(aprilRows(), 0);
  EXPECT_EQ(storedRows(date(2024, 3, 1), date(2024, 3, 31)), 0);
  {
    // A save made inside is undone with the caller's transaction.
    ASSERT_TRUE(db::Cn().runNative(QStringLiteral("DROP TRIGGER refuse")));
    db::Transaction tx(db::Cn());
    EXPECT_EQ(db::SaveTimeTable(), 0);
    EXPECT_EQ(aprilRows(), 150);
  }
  EXPECT_EQ(aprilRows(), 0);
}

TEST_F(StoredRosters, PreviousPeriodOfTheFixture) {
  model::Array2<int32_t, model::kMaxMember, 31> prev{};
  // 101 twice, 102, 103 on the 31st day back, and the excluded 104.
  EXPECT_EQ(db::ReadPrevTimeTable(prev, 2024, 4, 1), 5);
  EXPECT_EQ(prev[1][1], 2);
  EXPECT_EQ(prev[1][2], 1);
  EXPECT_EQ(prev[2][1], 4);
  EXPECT_EQ(prev[5][31], 3);  // 29 February, the 32nd day back, is not read
  int set = 0;
  for (const auto& row : prev)
    set += std::count_if(row.begin(), row.end(), [](int32_t v) { return v; });
  EXPECT_EQ(set, 4);
}

// What the file holds now, read again after a change that comes in one of
// several ways: the rows read before are not taken for it.
struct ChangeCase {
  const char* how;
  void (*change)();
  long rowsAfter;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.how; }

void storeMarch29() {
  ASSERT_TRUE(db::Cn().Execute(
      QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (102, ?, 1, 0)"),
      {date(2024, 3, 29)}));
}
long rowsBeforeApril() {
  model::Array2<int32_t, model::kMaxMember, 31> prev{};
  return db::ReadPrevTimeTable(prev, 2024, 4, 1);
}

class PastReadsAfterChanges : public StoredRosters,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PastReadsAfterChanges, SeeWhatTheFileHoldsNow) {
  ASSERT_EQ(rowsBeforeApril(), 5);
  GetParam().change();
  EXPECT_EQ(rowsBeforeApril(), GetParam().rowsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PastReadsAfterChanges,
    ::testing::Values(ChangeCase{"none", [] {}, 5}, ChangeCase{"a row stored", storeMarch29, 6},
                      ChangeCase{"a row stored and rolled back",
                                 [] {
                                   ASSERT_EQ(db::Cn().BeginTrans(), 1);
                                   storeMarch29();
                                   EXPECT_EQ(rowsBeforeApril(), 6);
                                   ASSERT_TRUE(db::Cn().RollbackTrans());
                                 },
                                 5},
                      ChangeCase{
                          "a row stored by another connection",
                          [] {
                            ASSERT_EQ(db::CnOpenObj(db::Cn2(), db::Cn().path()), 0);
                            ASSERT_TRUE(db::Cn2().Execute(
                                QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) "
                                               "VALUES (102, ?, 1, 0)"),
                                {date(2024, 3, 29)}));
                            db::Cn2().Close();
                          },
                          6},
                      ChangeCase{"the file opened again",
                                 [] {
                                   const QString path = db::Cn().path();
                                   db::Cn().Close();
                                   db::Connection other;
                                   ASSERT_TRUE(other.Open(path));
                                   ASSERT_TRUE(
                                       other.Execute(QStringLiteral("DELETE FROM T_勤務表")));
                                   other.Close();
                                   ASSERT_EQ(db::CnOpenObj(db::Cn(), path), 0);
                                 },
                                 0}),
    [](const auto& info) {
      QString name = QString::fromUtf8(info.param.how);
      name.replace(u' ', u'_');
      return name.toStdString();
    });

struct SpanCase {
  int startDay;
  int months;
  const char* first;
  long days;
};
void PrintTo(const SpanCase& c, std::ostream* os) {
  testsupport::printFields(os, c.startDay, c.months, c.first, c.days);
}

class PastSpans : public StoredRosters, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(PastSpans, SpanOfThePastStatistics) {
  const SpanCase& c = GetParam();
  period().PeriodStartDay = c.startDay;
  period().PastSpan = c.months;
  model::Array2<float, model::kMaxMember, 35> sums{};
  EXPECT_EQ(db::ReadPastShiftSum(sums), c.days);
  EXPECT_EQ(vb::defaultText(db::GetPastSpan().first), QString::fromUtf8(c.first));
}

INSTANTIATE_TEST_SUITE_P(Spans, PastSpans,
                         ::testing::Values(SpanCase{1, 3, "2024/01/01", 91},
                                           SpanCase{16, 3, "2024/02/16", 60},
                                           SpanCase{1, 0, "2024/04/01", 0}));

TEST_F(StoredRosters, PastStatisticsOfTheStoredMonths) {
  // Members by row: 101, 102, 106, 105, 103. January to March 2024.
  model::Array2<float, model::kMaxMember, 35> sums{};
  sums[4][1] = 9;  // emptied first
  db::ReadPastShiftSum(sums);
  EXPECT_EQ(sums[1][1], 2);
  EXPECT_EQ(sums[1][2], 1);
  EXPECT_EQ(sums[1][3], 0.5f);
  EXPECT_EQ(sums[5][1], 1);
  EXPECT_EQ(sums[5][3], 0.5f);
  EXPECT_EQ(sums[4][1], 0);
  // A stored "??" has no column: nothing past the array is written.
  float total = 0;
  for (const auto& row : sums)
    for (float v : row) total += v;
  EXPECT_EQ(total, 5);

  std::array<float, model::kMaxMember + 1> worked{};
  worked[3] = 1;  // added to
  db::ReadPastDayClassCount(worked);
  EXPECT_EQ(worked[1], 4);
  EXPECT_EQ(worked[2], 2);
  EXPECT_EQ(worked[3], 1);
  EXPECT_EQ(worked[5], 0);

  model::Array2<float, model::kMaxMember, model::kMaxDay> holiday{};
  holiday[1][4] = 7;  // a pair without stored days keeps its value
  holiday[1][1] = 9;  // set, not added to
  db::ReadPastHolidayShiftCount(holiday);
  EXPECT_EQ(holiday[1][1], 2);
  EXPECT_EQ(holiday[1][2], 1);
  EXPECT_EQ(holiday[1][3], 1);
  EXPECT_EQ(holiday[1][4], 7);
  EXPECT_EQ(holiday[2][4], 2);
  EXPECT_EQ(holiday[5][1], 0);  // 31 December is before the span
}

TEST_F(StoredRosters, UpdateHistory) {
  db::WriteUpdateHistory(QStringLiteral("T_Work_予約"));
  db::WriteUpdateHistory(QStringLiteral("T_名簿"));
  EXPECT_EQ(rows(QStringLiteral("SELECT 更新テーブル FROM T_管理_更新履歴 ORDER BY 更新テーブル")),
            (QStringList{QStringLiteral("T_Work_予約"), QStringLiteral("T_名簿")}));
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_管理_更新履歴 WHERE 更新日時 IS NULL")),
            QStringList{QStringLiteral("0")});
  db::更新履歴消去();
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_管理_更新履歴")),
            QStringList{QStringLiteral("0")});
  // Emptied again after the next reload, it writes nothing: another
  // program's read of the file does not keep it out.
  const auto stamp = db::Cn().contentStamp();
  db::更新履歴消去();
  EXPECT_EQ(db::Cn().contentStamp(), stamp);
}

}  // namespace
