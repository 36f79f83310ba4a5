// The weekday-anchored day index of the condition tables, both ways.

#include <gtest/gtest.h>

#include "model/condition_day_index.h"
#include "model/period_loader.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"

namespace {

using db::keys::T_PrimeData::条件開始曜日_不可;
using db::keys::T_PrimeData::条件開始曜日_予約;

// One setting of T_PrimeData with both conversions under it: `index` is read as `day`, and `day`
// is then written as `written`. The first and last numbers need not agree, because reading looks
// at the anchor and writing does not: with a Null anchor index 3 reads as day 3, but day 3 is
// written as 4.
struct DayIndexCase {
  const char* name;
  const char* settings;  // an UPDATE of T_PrimeData
  int index;             // stored
  int day;               // what it reads as
  int written;           // where that day is written
};
void PrintTo(const DayIndexCase& c, std::ostream* os) { *os << c.name; }

class ConditionDayIndexTest : public testsupport::PeriodDb,
                              public ::testing::WithParamInterface<DayIndexCase> {};

// April 2024 begins on a Monday (W = 2); March 2025 on a Saturday (W = 7).
const DayIndexCase kCases[] = {
    {"AnchorEmptyReadsPlainDaysButWritesAnchored", "条件開始曜日_不可=Null", 3, 3, 4},
    {"AnchorSetReadsOneDayEarlier", "条件開始曜日_不可=2", 31, 30, 31},
    {"AnchorZeroReadsPlainDays", "条件開始曜日_不可=0", 5, 5, 6},
    {"AnchorOfAnotherPeriodIsOnlyTested", "条件開始曜日_不可=6", 2, 1, 2},
    {"IndexBelowThePeriodIsNoDay", "条件開始曜日_不可=2", 1, 0, 1},
    {"SwitchOffReadsAndWritesPlainDays", "条件開始曜日_不可=2, 不可予約_曜日固定=0", 7, 7, 7},
    {"SaturdayPeriodOf31DaysEndsAt37", "条件開始曜日_不可=7, 作成年=2025, 作成月=3, 月日数=31", 37,
     31, 37},
};

TEST_P(ConditionDayIndexTest, MapsStoredIndexesAndDays) {
  const DayIndexCase& c = GetParam();
  exec(QStringLiteral("UPDATE T_PrimeData SET ") + QString::fromUtf8(c.settings));
  // Comes after the UPDATE, so that the settings read are those of the case.
  model::ReadPrimeData();
  const model::ConditionDayIndex x = model::GetConditionDayIndex(条件開始曜日_不可);
  EXPECT_EQ(x.StoredIndexToDay(c.index), c.day);
  // Starts from the day, not from the index read above. For March 2025 the shift is W - 1 = 6:
  // index 37 reads as day 31, and day 31 is written as 37 again.
  EXPECT_EQ(x.DayToStoredIndex(c.day), c.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionDayIndexTest, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

class DayIndexAnchors : public testsupport::PeriodDb {};

TEST_F(DayIndexAnchors, EachTableReadsItsOwnAnchor) {
  exec(QStringLiteral("UPDATE T_PrimeData SET 条件開始曜日_不可=2, 条件開始曜日_予約=Null"));
  model::ReadPrimeData();
  // The same index 10 gives two days: the anchor of 2 takes off one day, the Null anchor none.
  EXPECT_EQ(model::GetConditionDayIndex(条件開始曜日_不可).StoredIndexToDay(10), 9);
  EXPECT_EQ(model::GetConditionDayIndex(条件開始曜日_予約).StoredIndexToDay(10), 10);
}

}  // namespace
