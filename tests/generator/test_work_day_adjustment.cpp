// The work-day and work-time fill: the shifts it tries, which cells each
// pass may fill, and the days it never touches.

#include <gtest/gtest.h>

#include <cstring>

#include "common/random_series.h"
#include "common/shell_state.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/optimize_window.h"
#include "generator/work_day_adjustment.h"
#include "rule_fixture.h"

namespace {

using namespace rulestest;

void days(int member, const char* cells) {
  ASSERT_EQ(std::strlen(cells), 30u);
  for (int d = 1; d <= 30; ++d) {
    const char c = cells[d - 1];
    p().Time_Table[member][d] = c == 'D' ? kDay : c == 'N' ? kNight : c == 'o' ? kOff : 0;
  }
}
std::string row(int member) {
  std::string s;
  for (int d = 1; d <= 30; ++d) {
    const int32_t v = p().Time_Table[member][d];
    s += v == kDay     ? 'D'
         : v == kNight ? 'N'
         : v == kHalf  ? 'H'
         : v == kOff   ? 'o'
         : v == 0      ? '.'
                       : '?';
  }
  return s;
}
const char* const kAllDay = "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD";

struct ListCase {
  const char* name;
  vb::Variant assigned;
  QString list;
  std::vector<int32_t> expected;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class AdjustShiftList : public RuleTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(AdjustShiftList, TakesTheWorkShiftsInOrder) {
  const ListCase& c = GetParam();
  db::SetDt(db::keys::T_基本設定::割当勤務, c.assigned);
  db::SetDt(db::keys::T_基本設定::勤務リスト, c.list);
  std::vector<int32_t> list;
  generator::GetAdjustShiftList(list);
  EXPECT_EQ(list, c.expected);
}

// Display rows 1 .. 4 hold shifts 3, 2, 1 and the rest type 4; 5 is no
// shift type and reads as rest.
const ListCase kListCases[] = {
    {"CommaListKeepsRepeats", true, QStringLiteral("2,5,2"), {0, 2, 2}},
    {"FlagsSelectDisplayRows", true, QStringLiteral("0110"), {0, 2, 1}},
    {"SwitchedOffTakesEveryWorkType", false, QStringLiteral("2"), {0, 3, 2, 1}},
    {"EmptyTextReadsAsOff", QString(), QStringLiteral("2"), {0, 3, 2, 1}},
    {"ListWithoutWorkTypeIsEmpty", true, QStringLiteral("4"), {0}},
};
INSTANTIATE_TEST_SUITE_P(WorkDayAdjustment, AdjustShiftList, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FillCase {
  const char* name;
  std::function<void()> setup;
  std::function<int()> run;
  const char* expected;  // member 1 afterwards; '*' a day shift or a day off
  double workDays = -1;  // member 1's work days afterwards; -1 unchecked
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class WorkDayFill : public RuleTest, public ::testing::WithParamInterface<FillCase> {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    model::LayoutSheetGrids(false);
  }
  ui::ScopedScriptedUi m_ui;
};

TEST_P(WorkDayFill, FillsOnlyTheCellsItMay) {
  const FillCase& c = GetParam();
  for (int m = 2; m <= 7; ++m) days(m, kAllDay);
  db::SetDt(db::keys::T_基本設定::割当勤務, true);
  db::SetDt(db::keys::T_基本設定::勤務リスト, QStringLiteral("1,1"));
  p().AdjustDays = -1;
  p().HolidayExcl = p().WeekdayWorkFocus = 0;
  p().AdjExclWeekday.clear();
  p().RND_SEED = -2;
  common::MyRandomize();
  c.setup();
  ready();
  c.run();
  const std::string got = row(1);
  for (int d = 0; d < 30; ++d) {
    if (c.expected[d] == '*') {
      EXPECT_TRUE(got[d] == 'D' || got[d] == '.') << d + 1;
    } else {
      EXPECT_EQ(got[d], c.expected[d]) << "day " << d + 1 << ": " << got;
    }
  }
  if (c.workDays >= 0) {
    EXPECT_EQ(p().WorkDays[1], c.workDays);
  }
  const std::vector<float> sums = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

const char* const kRunAndLone = "DDDD.....DDDDDDDDDD.DDDDDDDDDD";
// 勤務時間調整 on, member 1 planned at `hours`.
void hoursAdjustedUpTo(double hours) {
  p().AdjustHours = -1;
  p().MemberList(1, model::membercol::予定総勤務時間) = hours;
}
int workDays() {
  generator::AdjWorkDays(false);
  return 0;
}

const FillCase kFillCases[] = {
    {"FirstPassFillsOnlyLongRestRuns",
     [] {
       days(1, kRunAndLone);
       p().PlanWorkDays[1] = 25;
       p().MaxRestRun = 3;
     },
     workDays, "DDDD*****DDDDDDDDDD.DDDDDDDDDD", 25},
    {"SecondPassFillsWhatIsLeft",
     [] {
       days(1, kRunAndLone);
       p().PlanWorkDays[1] = 29;
       p().MaxRestRun = 3;
     },
     workDays, "DDDD*****DDDDDDDDDD*DDDDDDDDDD", 29},
    {"NoPlannedDaysOffIsNeverChanged",
     [] {
       days(1, kRunAndLone);
       p().PlanWorkDays[1] = 30;
     },
     workDays, kRunAndLone},
    {"StrictFillsNothing",
     [] {
       days(1, kRunAndLone);
       p().PlanWorkDays[1] = 29;
     },
     [] { return generator::AdjWorkDays(true); }, kRunAndLone},
    {"DaysBeforeTheStartStay",
     [] {
       days(1, "DD.DDDDDDDDDDDDDDDDDDDDDDDDDD.");
       p().PlanWorkDays[1] = 29;
       p().StartDayIdx = 5;
     },
     workDays, "DD.DDDDDDDDDDDDDDDDDDDDDDDDDDD"},
    {"RestTypeCellIsNotReplaced",
     [] {
       days(1, "DDDDDoDDDDDDDDDDDDDDDDDDDDDDDo");
       p().PlanWorkDays[1] = 29;
     },
     workDays, "DDDDDoDDDDDDDDDDDDDDDDDDDDDDDo"},
    {"HolidayExclusionKeepsHolidayClassDays",
     [] {
       days(1, "DD.DDDDDDDDDDDDDDDDDDDDDDDDDDo");
       p().PlanWorkDays[1] = 29;
       p().DayClass[3] = 1;
       p().HolidayExcl = -1;
     },
     workDays, "DD.DDDDDDDDDDDDDDDDDDDDDDDDDDo"},
    {"WeekdayFocusKeepsHolidayClassDays",
     [] {
       days(1, "DD.DDDDDDDDDDDDDDDDDDDDDDDDDDo");
       p().PlanWorkDays[1] = 29;
       p().DayClass[3] = 1;
       p().WeekdayWorkFocus = -1;
     },
     workDays, "DD.DDDDDDDDDDDDDDDDDDDDDDDDDDo"},
    {"HolidayClassDayIsFilledWhenBothAreOff",
     [] {
       days(1, "DD.DDDDDDDDDDDDDDDDDDDDDDDDDDo");
       p().PlanWorkDays[1] = 29;
       p().DayClass[3] = 1;
     },
     workDays, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDo"},
    {"WorkHoursWithoutPlannedTimeChangeNothing",
     [] {
       days(1, "DDDDDoDDDDDDDDDDDDDDDDD.DDDDDD");
       p().AdjustHours = -1;
     },
     [] { return generator::AdjWorkHours(false); }, "DDDDDoDDDDDDDDDDDDDDDDD.DDDDDD"},
    {"WorkHoursKeepTheDayOffThatTheNightBeforeRequires",
     [] {
       days(1, "DDDDDDDDDNoDDDDDDDDDDDDDDDDDDD");
       addHissu(bit(kNight), bit(kOff));
       hoursAdjustedUpTo(10000);
     },
     [] { return generator::AdjWorkHours(false); }, "DDDDDDDDDNoDDDDDDDDDDDDDDDDDDD"},
    {"WorkHoursKeepAReservedDayOff",
     [] {
       days(1, "DDDDDoDDDDDDDDDDDDDDDDD.DDDDDD");
       p().ReserveTable(1, 6) = kOff;
       hoursAdjustedUpTo(10000);
     },
     [] { return generator::AdjWorkHours(false); }, "DDDDDoDDDDDDDDDDDDDDDDDDDDDDDD"},
    // The work days are adjusted (the switch is on in every case): the
    // planned time still ends the filling, one 8-hour day short of it.
    {"WorkHoursStopAtThePlannedTime",
     [] {
       days(1, "DDDDD.DDDDDDDDDDDDDDDDD.DDDDDD");
       hoursAdjustedUpTo(29 * 8);
     },
     [] { return generator::AdjWorkHours(false); }, "DDDDD*DDDDDDDDDDDDDDDDD*DDDDDD", 29},
    {"WorkHoursReplaceRestTypesUpToThePlan",
     [] {
       days(1, "DDDDDoDDDDDDDDDDDDDDDDD.DDDDDD");
       hoursAdjustedUpTo(10000);
     },
     [] { return generator::AdjWorkHours(false); }, kAllDay},
    // A fill counts by the hours it adds, less those of the rest type it
    // replaces: a shift of no hours, or one over a rest type of as many,
    // only takes a day off.
    {"WorkHoursNeverFillAShiftOfNoHours",
     [] {
       days(1, "DDDDD.DDDDDDDDDDDDDDDDD.DDDDDD");
       shiftColumn(kRowOfDay, model::shiftcol::勤務時間, 0);
       hoursAdjustedUpTo(10000);
     },
     [] { return generator::AdjWorkHours(false); }, "DDDDD.DDDDDDDDDDDDDDDDD.DDDDDD"},
    {"WorkHoursNeverReplaceARestTypeOfAsManyHours",
     [] {
       days(1, "DDDDDoDDDDDDDDDDDDDDDDD.DDDDDD");
       shiftColumn(kRowOfOff, model::shiftcol::勤務時間, 8);
       hoursAdjustedUpTo(10000);
     },
     [] { return generator::AdjWorkHours(false); }, "DDDDDoDDDDDDDDDDDDDDDDDDDDDDDD"},
    // 夜 requires 半, a shift of no hours here: the night adds hours and
    // brings its 半 with it, while 半 alone, tried first, is no fill.
    {"WorkHoursFillANightWithItsShiftOfNoHours",
     [] {
       days(1, "DDDDD..DDDDDDDDDDDDDDDDDDDDDDD");
       db::SetDt(db::keys::T_基本設定::勤務リスト, QStringLiteral("3,2"));
       addHissu(bit(kNight), bit(kHalf));
       shiftColumn(kRowOfHalf, model::shiftcol::勤務時間, 0);
       hoursAdjustedUpTo(10000);
     },
     [] { return generator::AdjWorkHours(false); }, "DDDDDNHDDDDDDDDDDDDDDDDDDDDDDD"},
};
INSTANTIATE_TEST_SUITE_P(WorkDayAdjustment, WorkDayFill, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Member row 1 alone lacks work days; the others work every day.
class WorkDayFillOne : public WorkDayFill {
 protected:
  void SetUp() override {
    WorkDayFill::SetUp();
    for (int m = 2; m <= 7; ++m) days(m, kAllDay);
    days(1, "..............................");
    db::SetDt(db::keys::T_基本設定::割当勤務, true);
    p().AdjustDays = -1;
    p().HolidayExcl = p().WeekdayWorkFocus = 0;
    p().AdjExclWeekday.clear();
    p().RND_SEED = -2;
    common::MyRandomize();
  }
};

// 夜 stands for 入 and 日 for 明: 入 must be followed by 明, and no work
// follows 明. Four work days are missing: the adjustment writes whole
// chains, reserved as the construction reserves them, or nothing.
TEST_F(WorkDayFillOne, WritesARequiredChainWholeOrNotAtAll) {
  db::SetDt(db::keys::T_基本設定::勤務リスト, QStringLiteral("2,1"));
  addHissu(bit(kNight), bit(kDay));
  p().NextDayNG[kDay] = bit(kDay) | bit(kNight) | bit(kHalf);
  p().PlanWorkDays[1] = 4;
  ready();
  generator::AdjWorkDays(false);
  const std::string got = row(1);
  int chains = 0;
  for (int d = 1; d <= 30; ++d) {
    if (got[d - 1] != 'N') continue;
    ++chains;
    ASSERT_LT(d, 30) << got;
    EXPECT_EQ(got[d], 'D') << "day " << d + 1 << ": " << got;
    EXPECT_EQ(p().ReserveTable(1, d), kNight) << d;
    EXPECT_EQ(p().ReserveTable(1, d + 1), kDay) << d + 1;
  }
  EXPECT_EQ(chains, 2) << got;
  EXPECT_EQ(p().WorkDays[1], 4);
  const std::vector<float> sums = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

// Stopped in the first pass, the adjustment ends: the second pass does not
// fill the rest.
TEST_F(WorkDayFillOne, StopInTheFirstPassEndsTheAdjustment) {
  db::SetDt(db::keys::T_基本設定::勤務リスト, QStringLiteral("1,1"));
  p().PlanWorkDays[1] = 10;
  ready();
  m_ui->onDoEvents = [] { shell::state().StopFlag = -1; };
  generator::AdjWorkDays(false);
  EXPECT_EQ(p().WorkDays[1], 1) << row(1);
}

}  // namespace
