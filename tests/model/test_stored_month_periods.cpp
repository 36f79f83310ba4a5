// The stored months, each by its own period: months kept by their store by
// the first day their kept T_PrimeData names, the days outside them laid
// into months from the first day of each run (for a year of it), newest
// first; and the replaced days of another month that a store of a period
// names.

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "common/period_state.h"
#include "common/vb_format.h"
#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "model/stored_month_periods.h"
#include "support/other_writer.h"
#include "support/period_db_fixture.h"

namespace {

using model::FirstDayFrom;

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr db::SnapshotOrigin kStore = db::SnapshotOrigin::Store;
constexpr db::SnapshotOrigin kKeptAlone = db::SnapshotOrigin::KeptAlone;

// Days first .. last stored, `n` rows each.
struct DaysRun {
  int y1, m1, d1, y2, m2, d2;
  long n = 20;
};

struct MonthsCase {
  const char* name;
  std::vector<DaysRun> runs;
  std::vector<db::KeptMonth> kept;
  int currentFirstDay;
  // "start～end count ○/- how", newest first.
  std::vector<const char*> months;
};
void PrintTo(const MonthsCase& c, std::ostream* os) { *os << c.name; }

QString fromText(FirstDayFrom f) {
  switch (f) {
    case FirstDayFrom::Kept:
      return u("kept");
    case FirstDayFrom::Uncertain:
      return u("uncertain");
    case FirstDayFrom::Stored:
      return u("stored");
    case FirstDayFrom::Following:
      return u("following");
    case FirstDayFrom::Current:
      break;
  }
  return u("current");
}

class StoredMonthsOf : public testing::TestWithParam<MonthsCase> {};

TEST_P(StoredMonthsOf, ListsEachMonthByItsOwnPeriod) {
  const MonthsCase& c = GetParam();
  model::RowsByDay rows;
  for (const DaysRun& r : c.runs)
    for (double d = vb::DateSerial(r.y1, r.m1, r.d1).serial;
         d <= vb::DateSerial(r.y2, r.m2, r.d2).serial; ++d)
      rows[d] = r.n;
  QStringList listed;
  for (const model::StoredMonth& m : model::StoredMonthsOf(rows, c.kept, c.currentFirstDay))
    listed << QStringLiteral("%1～%2 %3 %4 %5")
                  .arg(vb::defaultText(m.start), vb::defaultText(m.end))
                  .arg(m.count)
                  .arg(m.snapshot ? u("○") : u("-"), fromText(m.from));
  QStringList expected;
  for (const char* m : c.months) expected << u(m);
  EXPECT_EQ(listed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Months, StoredMonthsOf,
    testing::Values(
        // April and May kept from the 1st, the current first day 16.
        MonthsCase{"KeptMonthsKeepTheirFirstDay",
                   {{2026, 4, 1, 2026, 5, 31}},
                   {{2026, 4, 1, kStore}, {2026, 5, 1, kStore}},
                   16,
                   {"2026/05/01～2026/05/31 620 ○ kept", "2026/04/01～2026/04/30 600 ○ kept"}},
        // January from the 30th (to 3/1), February lowered to the 28th:
        // both list their own days, 2/28 and 3/1 in both.
        MonthsCase{"OverlappingKeptMonthsBothListTheirDays",
                   {{2027, 1, 30, 2027, 3, 27}},
                   {{2027, 1, 30, kStore}, {2027, 2, 28, kStore}},
                   28,
                   {"2027/02/28～2027/03/27 560 ○ kept", "2027/01/30～2027/03/01 620 ○ kept"}},
        // Stored without conditions from 3/21 after nothing: two months of
        // the 21st, whatever the current first day.
        MonthsCase{"AfterADayWithNothingStoredTheFirstStoredDayIsTheFirstDay",
                   {{2024, 3, 21, 2024, 5, 20}},
                   {},
                   1,
                   {"2024/04/21～2024/05/20 600 - stored", "2024/03/21～2024/04/20 620 - stored"}},
        // May stored without its conditions after April kept: May from the
        // day after April, the current first day 16 notwithstanding.
        MonthsCase{"AfterAKeptMonthTheNextDayIsTheFirstDay",
                   {{2026, 4, 1, 2026, 5, 31}},
                   {{2026, 4, 1, kStore}},
                   16,
                   {"2026/05/01～2026/05/31 620 - following", "2026/04/01～2026/04/30 600 ○ kept"}},
        // A kept month whose T_PrimeData names no first day: the current one.
        MonthsCase{"AKeptMonthWithoutAFirstDayTakesTheCurrentOne",
                   {{2026, 4, 21, 2026, 5, 20}},
                   {{2026, 4, 0, kStore}},
                   21,
                   {"2026/04/21～2026/05/20 600 ○ current"}},
        // Days that hold no whole month from their first are laid by the
        // current first day; a day within the month laid last is of it, and
        // the next day after it begins the next month of that first day.
        MonthsCase{"PartOfAMonthTakesTheCurrentFirstDay",
                   {{2024, 1, 5, 2024, 1, 10, 1},
                    {2024, 1, 20, 2024, 2, 4, 1},
                    {2024, 3, 21, 2024, 3, 22, 1}},
                   {},
                   1,
                   {"2024/03/01～2024/03/31 2 - current", "2024/02/01～2024/02/29 4 - current",
                    "2024/01/01～2024/01/31 18 - current"}},
        // A first day changed to the 21st for June, with nothing stored from
        // 6/1 to 6/20: kept June of the 21st and May of the 1st.
        MonthsCase{"ALaterFirstDayLeavesAGap",
                   {{2026, 5, 1, 2026, 5, 31}, {2026, 6, 21, 2026, 7, 20}},
                   {{2026, 5, 1, kStore}, {2026, 6, 21, kStore}},
                   21,
                   {"2026/06/21～2026/07/20 600 ○ kept", "2026/05/01～2026/05/31 620 ○ kept"}},
        MonthsCase{"NothingStored", {}, {{2026, 5, 1}}, 1, {}},
        // April and May stored with their conditions, then March from the
        // 16th kept alone (before a load): no month of March.
        MonthsCase{"ConditionsKeptAloneMakeNoMonth",
                   {{2026, 4, 1, 2026, 5, 31}},
                   {{2026, 3, 16, kKeptAlone}, {2026, 4, 1, kStore}, {2026, 5, 1, kStore}},
                   16,
                   {"2026/05/01～2026/05/31 620 ○ kept", "2026/04/01～2026/04/30 600 ○ kept"}},
        // April and May stored without conditions, April from the 16th kept
        // alone at the close: both months stay, without conditions.
        MonthsCase{"ConditionsKeptAloneTakeNoDays",
                   {{2026, 4, 1, 2026, 5, 31}},
                   {{2026, 4, 16, kKeptAlone}},
                   16,
                   {"2026/05/01～2026/05/31 620 - stored", "2026/04/01～2026/04/30 600 - stored"}},
        // Kept alone for April from the 1st, stored without them: April's.
        MonthsCase{"ConditionsKeptAloneForAMonthsOwnPeriodAreItsConditions",
                   {{2026, 4, 1, 2026, 5, 31}},
                   {{2026, 4, 1, kKeptAlone}},
                   16,
                   {"2026/05/01～2026/05/31 620 - stored", "2026/04/01～2026/04/30 600 ○ kept"}},
        // Kept before the file recorded how, for their months' own periods:
        // the months' conditions; March from the 16th, whose period holds
        // only April's days, makes no month.
        MonthsCase{"ConditionsOfUnknownOriginMakeNoMonth",
                   {{2026, 4, 1, 2026, 5, 31}},
                   {{2026, 3, 16}, {2026, 4, 1}, {2026, 5, 1}},
                   16,
                   {"2026/05/01～2026/05/31 620 ○ kept", "2026/04/01～2026/04/30 600 ○ kept"}},
        // April and May stored without conditions, conditions of a period
        // from the 16th kept at a close before the file recorded how: they
        // hide neither month, and are neither's.
        MonthsCase{"ConditionsOfUnknownOriginHideNoMonth",
                   {{2026, 4, 1, 2026, 5, 31}},
                   {{2026, 4, 16}},
                   16,
                   {"2026/05/01～2026/05/31 620 - stored", "2026/04/01～2026/04/30 600 - stored"}},
        // May, June from the 16th, July from the 1st and July from the
        // 21st, each kept by its store: July 21 replaced July 1's
        // conditions and took its days from 7/21. What is left of July 1
        // (7/1..7/20) is listed as July from the first of its days within
        // July, which June's days make uncertain, counted up to July 21.
        MonthsCase{"DaysLeftOfAMonthAStoreOfTheSameMonthTook",
                   {{2026, 5, 1, 2026, 5, 31}, {2026, 6, 16, 2026, 8, 20}},
                   {{2026, 5, 1, kStore}, {2026, 6, 16, kStore}, {2026, 7, 21, kStore}},
                   21,
                   {"2026/07/21～2026/08/20 620 ○ kept", "2026/07/01～2026/07/31 400 - uncertain",
                    "2026/06/16～2026/07/15 600 ○ kept", "2026/05/01～2026/05/31 620 ○ kept"}},
        // July from the 16th stored without conditions after a gap, July
        // from the 21st over it: its own first day, its days up to 7/20.
        MonthsCase{"DaysLeftAfterAGapKeepTheirFirstDay",
                   {{2026, 7, 16, 2026, 8, 20}},
                   {{2026, 7, 21, kStore}},
                   21,
                   {"2026/07/21～2026/08/20 620 ○ kept", "2026/07/16～2026/08/15 100 - stored"}},
        // July from the 16th stored without conditions after June's kept
        // month, August from the 1st over its last days: July keeps its
        // period, its days up to 7/31.
        MonthsCase{"AStoreOfTheNextMonthEndsTheDaysOfOne",
                   {{2026, 6, 16, 2026, 8, 31}},
                   {{2026, 6, 16, kStore}, {2026, 8, 1, kStore}},
                   1,
                   {"2026/08/01～2026/08/31 620 ○ kept", "2026/07/16～2026/08/15 320 - following",
                    "2026/06/16～2026/07/15 600 ○ kept"}},
        // Seventeen months stored without conditions from the 16th: the
        // months of its first year from the 16th, the later ones by the
        // current first day, the first of them from the day after the
        // year's last month.
        MonthsCase{"ARunOfMoreThanAYearIsLaidByTheCurrentFirstDayAfterIt",
                   {{2024, 1, 16, 2025, 6, 15, 1}},
                   {},
                   1,
                   {"2025/06/01～2025/06/30 15 - current", "2025/05/01～2025/05/31 31 - current",
                    "2025/04/01～2025/04/30 30 - current", "2025/03/01～2025/03/31 31 - current",
                    "2025/02/01～2025/02/28 28 - current", "2025/01/16～2025/02/15 31 - stored",
                    "2024/12/16～2025/01/15 31 - stored", "2024/11/16～2024/12/15 30 - stored",
                    "2024/10/16～2024/11/15 31 - stored", "2024/09/16～2024/10/15 30 - stored",
                    "2024/08/16～2024/09/15 31 - stored", "2024/07/16～2024/08/15 31 - stored",
                    "2024/06/16～2024/07/15 30 - stored", "2024/05/16～2024/06/15 31 - stored",
                    "2024/04/16～2024/05/15 30 - stored", "2024/03/16～2024/04/15 31 - stored",
                    "2024/02/16～2024/03/15 29 - stored", "2024/01/16～2024/02/15 31 - stored"}},
        // A stored month whose first days another month's deletion took.
        MonthsCase{"AStoredMonthWithDaysMissingStaysSure",
                   {{2026, 5, 16, 2026, 5, 31}},
                   {{2026, 5, 16, kStore}},
                   1,
                   {"2026/05/16～2026/06/15 320 ○ kept"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonthPeriod, RunsFromTheFirstDayToTheDayBeforeItInTheNextMonth) {
  const struct {
    int y, m, d;
    const char* period;
  } cases[] = {
      {2027, 1, 30, "2027/01/30～2027/03/01"},  {2027, 2, 28, "2027/02/28～2027/03/27"},
      {2026, 12, 16, "2026/12/16～2027/01/15"}, {2026, 13, 1, "2027/01/01～2027/01/31"},
      {2026, 0, 1, "2025/12/01～2025/12/31"},
  };
  for (const auto& c : cases) {
    const model::StoredMonth m = model::MonthPeriod(c.y, c.m, c.d);
    EXPECT_EQ(vb::defaultText(m.start) + u("～") + vb::defaultText(m.end), u(c.period))
        << c.y << "/" << c.m << "/" << c.d;
    EXPECT_GE(m.month, 1);
    EXPECT_LE(m.month, 12);
  }
}

TEST(DateRunsText, JoinsConsecutiveDays) {
  const std::vector<vb::Date> dates = {vb::DateSerial(2027, 2, 28), vb::DateSerial(2027, 3, 1),
                                       vb::DateSerial(2027, 3, 5)};
  EXPECT_EQ(model::DateRunsText(dates), u("2027/02/28～2027/03/01、2027/03/05"));
  EXPECT_EQ(model::DateRunsText({}), QString());
}

// On the period fixture's file: the months kept, and the days of another
// month that a store of the period replaces.
class OtherMonths : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(db::Cn().Execute(u("DELETE FROM T_勤務表")));
  }
  void storeDays(vb::Date first, vb::Date last) {
    for (double d = first.serial; d <= last.serial; ++d)
      ASSERT_TRUE(db::Cn().Execute(
          u("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, ?, 1, 0)"),
          {vb::Date{d}}));
  }
  // A month kept with `firstDay` in its copy of T_PrimeData.
  void keep(int year, int month, int firstDay) {
    const QString prefix = db::MonthPrefix(year, month);
    ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), QString(), prefix), 0);
    ASSERT_TRUE(db::Cn().Execute(
        QStringLiteral("UPDATE [%1T_PrimeData] SET 作成年=?, 作成月=?, 基準開始日=?").arg(prefix),
        {year, month, firstDay}));
  }
  static QStringList named(const std::vector<model::OtherMonthDays>& others) {
    QStringList lines;
    for (const model::OtherMonthDays& o : others)
      lines << QStringLiteral("%1/%2/%3 %4%5")
                   .arg(o.month.year)
                   .arg(o.month.month)
                   .arg(o.month.firstDay)
                   .arg(model::DateRunsText(o.days),
                        o.conditionsReplaced ? u(" +条件") : QString());
    return lines;
  }
};

TEST_F(OtherMonths, KeptMonthsAreReadWithTheFirstDayTheyName) {
  keep(2027, 1, 30);
  keep(2027, 2, 28);
  const std::vector<db::KeptMonth> kept = db::KeptMonths();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].firstDay, 30);
  EXPECT_EQ(kept[1].firstDay, 28);
  EXPECT_EQ(db::KeptMonths(2027 * 12 + 1, 2027 * 12 + 1).size(), 1u) << "February alone";
}

// The months kept as the file holds them at each read, whether a few
// months are sought or every month a name can tell: after another program
// has kept a month (its name in another case) or dropped one.
TEST_F(OtherMonths, KeptMonthsFollowAnotherProgramsChanges) {
  keep(2027, 1, 30);
  keep(2027, 2, 28);
  const auto months = [](int from, int to) {
    QStringList found;
    for (const db::KeptMonth& k : db::KeptMonths(from, to))
      found << QStringLiteral("%1/%2 %3").arg(k.year).arg(k.month).arg(k.firstDay);
    return found;
  };
  const int january = 2027 * 12, april = january + 3;
  ASSERT_EQ(months(january, april), (QStringList{u("2027/1 30"), u("2027/2 28")}));
  {
    const testsupport::OtherWriter other(
        db::Cn().path(),
        "CREATE TABLE [202704_t_primedata] AS SELECT * FROM [202702_T_PrimeData]; "
        "UPDATE [202704_t_primedata] SET 基準開始日 = 5; DROP TABLE [202701_T_PrimeData]");
  }
  const QStringList after = {u("2027/2 28"), u("2027/4 5")};
  EXPECT_EQ(months(january, april), after);
  EXPECT_EQ(months(0, INT_MAX), after) << "every month";
}

// February of the 28th overlapping January of the 30th: the store names
// January's 2/28 and 3/1 among the days it replaces, and nothing of its own.
TEST_F(OtherMonths, AStoreNamesTheDaysOfAnOverlappedMonth) {
  storeDays(vb::DateSerial(2027, 1, 30), vb::DateSerial(2027, 3, 1));
  keep(2027, 1, 30);
  ASSERT_TRUE(db::RecordSnapshotOrigin(db::MonthPrefix(2027, 1), kStore));
  const model::StoredMonth february = model::MonthPeriod(2027, 2, 28);
  const std::vector<vb::Date> replaced = model::StoredDatesIn(february.start, february.end, {});
  EXPECT_EQ(model::DateRunsText(replaced), u("2027/02/28～2027/03/01"));
  EXPECT_EQ(named(model::OtherMonthsIn(february, replaced)),
            QStringList{u("2027/1/30 2027/02/28～2027/03/01")});
  // Kept itself, February still names January's days.
  keep(2027, 2, 28);
  ASSERT_TRUE(db::RecordSnapshotOrigin(db::MonthPrefix(2027, 2), kStore));
  EXPECT_EQ(named(model::OtherMonthsIn(february, replaced)),
            QStringList{u("2027/1/30 2027/02/28～2027/03/01")});
  // January stored again names February's days likewise.
  storeDays(vb::DateSerial(2027, 3, 2), vb::DateSerial(2027, 3, 27));
  const model::StoredMonth january = model::MonthPeriod(2027, 1, 30);
  EXPECT_EQ(
      named(model::OtherMonthsIn(january, model::StoredDatesIn(january.start, january.end, {}))),
      QStringList{u("2027/2/28 2027/02/28～2027/03/01")});
}

// May stored from the 1st, then the period May from the 16th: the store
// names May's days and that its kept conditions go; a snapshot alone (a
// load or the closing) keeps them.
TEST_F(OtherMonths, TheSameMonthKeptForAnotherFirstDayIsAnotherMonth) {
  storeDays(vb::DateSerial(2026, 5, 1), vb::DateSerial(2026, 5, 31));
  keep(2026, 5, 1);
  const model::StoredMonth may16 = model::MonthPeriod(2026, 5, 16);
  const std::vector<vb::Date> replaced = model::StoredDatesIn(may16.start, may16.end, {});
  EXPECT_EQ(named(model::OtherMonthsIn(may16, replaced)),
            QStringList{u("2026/5/1 2026/05/16～2026/05/31 +条件")});
  // Members left out of the store keep their days: none replaced.
  EXPECT_TRUE(model::StoredDatesIn(may16.start, may16.end, {101}).empty());
  // Nothing of another month in a period of its own.
  EXPECT_TRUE(model::OtherMonthsIn(model::MonthPeriod(2026, 5, 1), replaced).empty());
}

// Stored days laid out as in a ward's file, and the current first day.
struct AroundCase {
  const char* name;
  std::vector<DaysRun> runs;
  std::vector<db::KeptMonth> kept;
  int currentFirstDay;
};
void PrintTo(const AroundCase& c, std::ostream* os) { *os << c.name; }

class MonthsAround : public OtherMonths, public testing::WithParamInterface<AroundCase> {
 protected:
  // Days first .. last stored for member 101, in one statement.
  void storeRun(vb::Date first, vb::Date last) {
    ASSERT_TRUE(db::Cn().runNative(
        u("WITH RECURSIVE d(x) AS (SELECT ? UNION ALL SELECT date(x, '+1 day') FROM d WHERE x < ?) "
          "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT 101, x, 1, 0 FROM d"),
        {vb::Format(vb::Variant(first), u("yyyy-mm-dd")),
         vb::Format(vb::Variant(last), u("yyyy-mm-dd"))}));
  }
  static QString monthText(const model::StoredMonth& m) {
    return QStringLiteral("%1/%2/%3 %4 %5")
        .arg(m.year)
        .arg(m.month)
        .arg(m.firstDay)
        .arg(m.snapshot ? u("○") : u("-"), fromText(m.from));
  }
};

// Every period of a first day 1, 16 or 21 within the days stored: the other
// months it shares days with, read from the days around it, are those of
// the whole list, with the same days.
TEST_P(MonthsAround, AreTheMonthsOfTheWholeList) {
  const AroundCase& c = GetParam();
  for (const DaysRun& r : c.runs) {
    storeRun(vb::DateSerial(r.y1, r.m1, r.d1), vb::DateSerial(r.y2, r.m2, r.d2));
    ASSERT_FALSE(HasFatalFailure());
  }
  for (const db::KeptMonth& k : c.kept) {
    keep(k.year, k.month, k.firstDay);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(db::RecordSnapshotOrigin(db::MonthPrefix(k.year, k.month), k.origin));
  }
  model::period().PeriodStartDay = c.currentFirstDay;
  const std::vector<model::StoredMonth> all = model::ReadStoredMonths();
  ASSERT_FALSE(all.empty());
  const vb::Date from = all.back().start, to = all.front().end;
  for (int at = vb::Year(from) * 12 + vb::Month(from) - 2; at <= vb::Year(to) * 12 + vb::Month(to);
       ++at)
    for (const int firstDay : {1, 16, 21}) {
      const model::StoredMonth period = model::MonthPeriod(at / 12, at % 12 + 1, firstDay);
      std::vector<vb::Date> days;
      for (double d = period.start.serial; d <= period.end.serial; ++d) days.push_back(vb::Date{d});
      QStringList expected, around;
      for (const model::StoredMonth& m : all) {
        std::vector<vb::Date> shared;
        for (const vb::Date& d : days)
          if (m.start.serial <= d.serial && d.serial <= m.lastOwnDay.serial) shared.push_back(d);
        if (!model::SamePeriod(m, period) && !shared.empty())
          expected << monthText(m) + u(" ") + model::DateRunsText(shared);
      }
      for (const model::OtherMonthDays& o : model::OtherMonthsIn(period, days))
        if (!o.days.empty()) around << monthText(o.month) + u(" ") + model::DateRunsText(o.days);
      EXPECT_EQ(around, expected) << vb::defaultText(period.start).toStdString();
    }
}

// The list's newest months, read from the days around them, are those of
// the whole list, as many as asked and up to the same gap.
TEST_P(MonthsAround, TheNewestMonthsAreThoseOfTheWholeList) {
  const AroundCase& c = GetParam();
  for (const DaysRun& r : c.runs) {
    storeRun(vb::DateSerial(r.y1, r.m1, r.d1), vb::DateSerial(r.y2, r.m2, r.d2));
    ASSERT_FALSE(HasFatalFailure());
  }
  for (const db::KeptMonth& k : c.kept) {
    keep(k.year, k.month, k.firstDay);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(db::RecordSnapshotOrigin(db::MonthPrefix(k.year, k.month), k.origin));
  }
  model::period().PeriodStartDay = c.currentFirstDay;
  const std::vector<model::StoredMonth> all = model::ReadStoredMonths();
  for (int n = 1; n <= static_cast<int>(all.size()) + 1; ++n) {
    QStringList expected, newest;
    for (const model::StoredMonth& m : model::NewestListed(all, n))
      expected << monthText(m) + u(" ") + QString::number(m.count);
    for (const model::StoredMonth& m : model::ReadNewestStoredMonths(n))
      newest << monthText(m) + u(" ") + QString::number(m.count);
    EXPECT_EQ(newest, expected) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MonthsAround,
    testing::Values(
        // Three years stored without conditions from the 1st.
        AroundCase{"YearsWithoutConditions", {{2023, 1, 1, 2026, 6, 30}}, {}, 16},
        // The same from the 16th: the first day is told by the first day
        // stored, three years back.
        AroundCase{"YearsFromThe16th", {{2023, 1, 16, 2026, 6, 15}}, {}, 1},
        // A year stored with conditions, then months without them from the
        // 21st, and conditions kept alone for one of them.
        AroundCase{"KeptThenStoredWithout",
                   {{2025, 1, 1, 2025, 12, 31}, {2026, 1, 21, 2026, 6, 20}},
                   {{2025, 3, 1, kStore},
                    {2025, 4, 1, kStore},
                    {2025, 5, 1, kStore},
                    {2025, 6, 1},
                    {2025, 12, 1, kStore},
                    {2026, 3, 10, kKeptAlone},
                    {2026, 4, 21, kKeptAlone}},
                   1},
        // Runs with gaps, laid by the current first day.
        AroundCase{"Gaps",
                   {{2024, 1, 5, 2024, 1, 10},
                    {2024, 1, 20, 2024, 2, 4},
                    {2024, 3, 21, 2024, 3, 22},
                    {2024, 6, 16, 2024, 8, 15}},
                   {{2024, 7, 16, kStore}},
                   1},
        // Short runs a few weeks apart, laid by the current first day, and a
        // month kept before stores were told apart.
        AroundCase{"ShortRuns",
                   {{2024, 1, 10, 2024, 1, 25},
                    {2024, 2, 20, 2024, 3, 5},
                    {2024, 4, 10, 2024, 5, 20},
                    {2024, 6, 25, 2024, 6, 26},
                    {2024, 7, 30, 2024, 9, 10}},
                   {{2024, 5, 1}},
                   16},
        // April and May stored without conditions, then April from the 16th
        // stored over them.
        AroundCase{
            "StoredOverMonthsWithout", {{2026, 4, 1, 2026, 5, 31}}, {{2026, 4, 16, kStore}}, 1},
        // A year stored, and a day stored alone three years later.
        AroundCase{
            "ADayYearsLater", {{2024, 1, 1, 2024, 12, 31}, {2027, 11, 3, 2027, 11, 3}}, {}, 1},
        // Months stored with gaps of days between them, some from the 10th
        // or the 16th, some of a few weeks, then a month kept by its store.
        AroundCase{"GapsOfDays",
                   {{2023, 8, 1, 2023, 8, 31},
                    {2023, 9, 10, 2023, 10, 9},
                    {2023, 10, 20, 2023, 11, 5},
                    {2023, 12, 1, 2023, 12, 31},
                    {2024, 1, 16, 2024, 2, 15},
                    {2024, 2, 20, 2024, 3, 31}},
                   {{2024, 3, 1, kStore}},
                   1},
        // Five years without conditions from the 16th, a day missing in
        // the third: the runs before and after it, each laid from its
        // first day for a year of it, by the current first day after.
        AroundCase{
            "YearsWithADayMissing", {{2021, 1, 16, 2023, 5, 9}, {2023, 5, 11, 2026, 1, 15}}, {}, 1},
        // May, June from the 16th, July from the 1st, July from the 21st,
        // each kept by its store, then August without conditions.
        AroundCase{"MonthsLeftOfAStoreOfTheirMonth",
                   {{2026, 5, 1, 2026, 5, 31}, {2026, 6, 16, 2026, 9, 20}},
                   {{2026, 5, 1, kStore}, {2026, 6, 16, kStore}, {2026, 7, 21, kStore}},
                   21},
        // Months stored with a gap of one month, then of two.
        AroundCase{
            "GapsOfAMonthAndTwo",
            {{2025, 1, 1, 2025, 3, 31}, {2025, 5, 1, 2025, 6, 30}, {2025, 9, 1, 2025, 9, 30}},
            {},
            1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OtherMonths, NothingStoredInThePeriodNamesNothing) {
  storeDays(vb::DateSerial(2026, 5, 1), vb::DateSerial(2026, 5, 31));
  keep(2026, 5, 1);
  EXPECT_TRUE(model::OtherMonthsIn(model::MonthPeriod(2026, 6, 16), {}).empty());
}

}  // namespace
