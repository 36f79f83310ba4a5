/*
 * Calls script::ScriptBuiltin with a function's name, its argument text and a candidate cell, all
 * passed as text, and compares the text that comes back. Tables of cases feed parameterized tests
 * over the BuiltinPeriod fixture, whose UI object records the message boxes; a failed call is told
 * from an empty answer by its one box. Tests that need another roster month, holiday or stored
 * time change the shared model::period() after the fixture's set-up and before the call. The last
 * test leaves the roster aside and checks the order of the engine's list of names.
 */
#include <gtest/gtest.h>

#include "script/builtin_fixture.h"
#include "script/script_builtin.h"
#include "support/case_printer.h"

namespace {

using scripttest::BuiltinPeriod;

// The member is a row of the roster, not an Id: row 1 holds Id 11. The day counts from the start
// of the period, so day 11 is 1 May. The shift is the candidate for that cell, with 0 for a day
// off. Rows that leave out the last field expect a call without a message.
struct BuiltinCase {
  const char* label;
  int member, day, shift;
  const char* name;
  const char* args;
  const char* expected;
  bool fails = false;
};
// googletest finds this function by the type of its argument and uses it in failure output, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const BuiltinCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.args, c.member, c.day, c.shift);
}

// The checks sit in a method of the fixture so that HolidayCounts, which derives from it, can run
// them on a changed period.
class Builtins : public BuiltinPeriod, public testing::WithParamInterface<BuiltinCase> {
 protected:
  // The case's value, and the one message of a failing case.
  void expectCase() {
    const BuiltinCase& c = GetParam();
    // The name goes in as the row spells it, so a row can also try 勤務id in lower case or the
    // second name 連休個数.
    const QString value = script::ScriptBuiltin(
        QString::fromUtf8(c.name), QString::fromUtf8(c.args), QString::number(c.member),
        QString::number(c.day), QString::number(c.shift));
    // An empty answer alone does not mean failure: PatternWithoutFields and UnknownName expect one
    // too, but without a box. The count of boxes below makes the difference.
    EXPECT_EQ(value, QString::fromUtf8(c.expected));
    const QStringList boxes = m_ui->texts(QStringLiteral("msgBox"));
    // This must stop the test on a mismatch, since boxes[0] is read next and needs an entry.
    ASSERT_EQ(boxes.size(), c.fails ? 1 : 0);
    if (c.fails) {
      EXPECT_TRUE(boxes[0].contains(QStringLiteral("関数名：") + QString::fromUtf8(c.name)));
      // The style is compared as a whole, so any further button or icon flag fails the case.
      EXPECT_EQ(m_ui->shown.back().style, ui::vbOKOnly | ui::vbSystemModal);
    }
  }
};

// Candidate by default: member row 1 (Id 11) on day 20 (20 May) with shift 3.
const BuiltinCase kCases[] = {
    {"CountInMonthDaysAcrossTheMonthEnd", 1, 20, 3, "勤務回数", "3,25,5", "6"},
    {"CountWholePeriodWithCandidate", 1, 20, 3, "勤務回数", "3", "15"},
    {"CountIgnoresFirstDayWithoutLast", 1, 20, 3, "勤務回数", "3,5", "15"},
    {"CountCandidateDayOff", 1, 20, 0, "勤務回数", "3", "14"},
    {"CountOtherMemberById", 1, 20, 3, "勤務回数", "3,,,13", "10"},
    {"PreviousDayOfDayOneFromPreviousPeriod", 1, 1, 3, "前日勤務", "1", "5"},
    {"TwoDaysBeforeDayOne", 1, 1, 3, "前日勤務", "2", "3"},
    {"PreviousDayWithoutCountIsStoredDay", 1, 20, 0, "前日勤務", "", "3"},
    {"NextDayOfOtherMember", 1, 1, 0, "翌日勤務", "1,12", "1"},
    {"HolidayOfTheDayAfterTheMonthEnd", 1, 10, 3, "休平日", "1", "2"},
    {"HolidayOfTheMonthsLastDay", 1, 10, 3, "休平日", "", "0"},
    {"RokuyoOfDayOne", 1, 1, 3, "旧暦変換", "1", "\"先負\""},
    {"RequiredCountOfDayOff", 1, 5, 3, "必要人数", "0", "0"},
    {"RequiredCountByShiftNumberNotRow", 1, 5, 3, "必要人数", "1", "4"},
    {"RequiredCountOfShiftAtRowOne", 1, 5, 3, "必要人数", "3", "9"},
    {"RequiredCountOfNoShiftType", 1, 5, 3, "必要人数", "2", "0"},
    {"PatternWithQuotedFields", 1, 20, 3, "パターン個数", ",\"1\",\"0\"", "1"},
    {"PatternWithoutFields", 1, 20, 3, "パターン個数", "", ""},
    {"CombinationWithoutIdsFails", 1, 1, 1, "組合せ回数", "1", "", true},
    {"CombinationOfTwoMembers", 2, 1, 1, "組合せ回数", "1,12,13", "10"},
    {"IdInLowerCaseHighestRowHolding", 1, 5, 3, "勤務id", "1", "13"},
    {"IdWhenNobodyHolds", 1, 5, 3, "勤務ID", "5", "0"},
    {"SecondNameOfRestRuns", 1, 20, 3, "連休個数", "5", "2"},
    {"RestRuns", 1, 20, 3, "連続休回数", "5", "2"},
    {"WeekdayOfFirstOfMay", 1, 11, 3, "曜日", "", "4"},
    {"YearOfDayEleven", 1, 11, 3, "年", "", "2024"},
    {"MonthOfDayEleven", 1, 11, 3, "月", "", "5"},
    {"DayOfDayEleven", 1, 11, 3, "日", "", "1"},
    {"WeekFromSundayBySystemSetting", 1, 8, 3, "週番号", "", "5"},
    {"WeekFromMonday", 1, 8, 3, "週番号", "2", "4"},
    {"ShiftOfCandidateAsPassed", 1, 20, 3, "勤務番号", "", "3"},
    {"ShiftOfCandidateByOwnId", 1, 20, 3, "勤務番号", "11,10", "3"},
    {"ShiftOfOtherMemberByDayOfMonth", 1, 20, 3, "勤務番号", "12,1", "1"},
    {"StartOfCandidateShift", 1, 20, 3, "開始時刻", "", "8.5"},
    {"EndOfShift", 1, 20, 0, "終了時刻", "3", "17"},
    {"StartWithTextFails", 1, 20, 3, "開始時刻", "x", "", true},
    {"HoursRoundedPerDay", 1, 20, 3, "勤務時間", "", "160"},
    {"WorkOfDayOff", 1, 20, 3, "出勤判定", "0", "false"},
    {"WorkOfRestType", 1, 20, 3, "出勤判定", "7", "false"},
    {"WorkOfHalfDay", 1, 20, 3, "出勤判定", "5", "true"},
    {"WorkDaysOnWednesdays", 1, 20, 3, "勤務日数", ",4", "3"},
    {"WorkDaysOnHolidays", 1, 20, 3, "勤務日数", ",10", "0"},
    {"PlannedRestDays", 1, 20, 3, "予定休み数", "", "8"},
    {"PlannedRestDaysOfUnknownIdFails", 1, 20, 3, "予定休み数", "99", "", true},
    {"InOneOfTheGroups", 1, 20, 3, "グループ所属", "2,1", "true"},
    {"NotInTheGroup", 1, 20, 3, "グループ所属", "2", "false"},
    {"MembersOfOwnGroupOnDay", 1, 5, 3, "勤務人数", "1", "1"},
    {"MembersOfAllGroupsOnDay", 1, 5, 3, "勤務人数", "1,*", "2"},
    {"SmallestGapToSameShift", 1, 20, 3, "最小勤務間隔", "3", "1"},
    {"SmallestGapOfOtherShift", 1, 20, 3, "最小勤務間隔", "1", "30"},
    {"UnknownName", 1, 20, 3, "勤務数", "1", ""},
};

// The candidate takes the place of the stored day. With shift 3 on day 20 the count of shift 3 is
// 15; CountCandidateDayOff puts 0 into the same cell and gets 14.
TEST_P(Builtins, GiveTheirValueForTheCandidateCell) { expectCase(); }

// The label becomes part of the test's name, so it must be unique within its table and hold
// nothing but ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Builtins, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Another member's day is read as it stands in the roster: the candidate
// shift is only the judged member's. Member 1 (Id 11) is judged; member 2
// (Id 12) rests from day 21, member 3 (Id 13) rests on days 11 .. 20, and
// day 11 (1 May) is the one holiday.
const BuiltinCase kOtherMembersDay[] = {
    {"WorkDaysOfOtherMemberOffThatDay", 1, 25, 3, "勤務日数", "0,0,12", "20"},
    {"WorkDaysOfOtherMemberAtWork", 1, 12, 3, "勤務日数", "0,0,12", "20"},
    {"WorkDaysOfJudgedMemberByOwnId", 1, 25, 3, "勤務日数", "0,0,11", "20"},
    {"PatternOfOtherMemberAcrossTheDay", 1, 20, 3, "パターン個数", "12,1,0", "1"},
    {"PatternOfJudgedMemberWithCandidate", 1, 25, 0, "パターン個数", "11,1,0", "1"},
    {"WorkRunOfOtherMemberOffThatDay", 1, 25, 3, "連続勤務日数", "2", "0"},
    {"WorkRunOfOtherMemberAtWork", 1, 12, 3, "連続勤務日数", "2", "20"},
    {"WorkRunOfJudgedMemberByOwnRow", 1, 25, 0, "連続勤務日数", "1", "0"},
};

// Runs the same test body over a second table. In WorkDaysOfOtherMemberOffThatDay member 2 works
// on days 1 to 20, and the candidate shift 3 on day 25 must not make that 21. Mind the argument:
// 勤務日数 takes the Id 12 for this member, 連続勤務日数 the row 2.
INSTANTIATE_TEST_SUITE_P(OtherMembersDay, Builtins, testing::ValuesIn(kOtherMembersDay),
                         [](const auto& info) { return std::string(info.param.label); });

// The holiday counts count the candidate's shift for every member: the
// judged member's day as the candidate, every other member's days as they
// stand, the candidate's day among them. With day 21 a holiday too, the
// holidays hold: day 11 member 1 off, member 2 夜 (1), member 3 off; day 21
// member 1 夜, member 2 off, member 3 日 (3).
class HolidayCounts : public Builtins {
 protected:
  void SetUp() override {
    Builtins::SetUp();
    // Set after the base set-up, so that nothing written there can replace it. The period is
    // shared state, and the tables that know day 11 as the one holiday rely on the fixture laying
    // it out anew.
    model::period().DayClass[21] = 1;
  }
};

TEST_P(HolidayCounts, CountTheCandidatesShift) { expectCase(); }

// With the candidate shift 1 on day 11, member 1 holds it on days 11 and 21, member 2 on day 11
// and member 3 on neither. JudgedMembersDayAsTheCandidate is therefore 2, two members lie above a
// limit of 0, and one lies above a limit of 1. A candidate day off makes the over-limit count take
// any work shift: each of the three members then has one such holiday, which gives 3.
const BuiltinCase kHolidayCounts[] = {
    {"OtherMembersDayHoldsTheShift", 1, 21, 3, "休日勤務日数", "13", "1"},
    {"OtherMembersDayHoldsAnotherShift", 1, 11, 3, "休日勤務日数", "12", "0"},
    {"OtherMembersDayOffWorkingTheShiftOnAnotherHoliday", 1, 11, 3, "休日勤務日数", "13", "1"},
    {"OtherMemberOnAnOrdinaryDay", 1, 20, 3, "休日勤務日数", "12", "0"},
    {"CandidateDayOffCountsNoDays", 1, 11, 0, "休日勤務日数", "12", "0"},
    {"JudgedMembersDayAsTheCandidate", 1, 11, 1, "休日勤務日数", "", "2"},
    {"OverLimitOtherMemberHoldsTheShift", 1, 11, 1, "休日出勤超過日数人数", "0", "2"},
    {"OverLimitOtherMembersHoldAnotherShiftOrRest", 1, 11, 3, "休日出勤超過日数人数", "0", "2"},
    {"OverLimitCandidateDayOffCountsEveryWorkShift", 1, 11, 0, "休日出勤超過日数人数", "0", "3"},
    {"OverLimitCandidateDayOffOnAnOrdinaryDay", 1, 1, 0, "休日出勤超過日数人数", "0", "3"},
    {"OverLimitAboveOneDay", 1, 11, 1, "休日出勤超過日数人数", "1", "1"},
};

INSTANTIATE_TEST_SUITE_P(Table, HolidayCounts, testing::ValuesIn(kHolidayCounts),
                         [](const auto& info) { return std::string(info.param.label); });

// Types without times: row 2 is 半 (5), row 4 the day off 公 (7), neither
// with stored times.
const BuiltinCase kTypesWithoutTimes[] = {
    {"StartOfDayOffType", 1, 20, 3, "開始時刻", "7", "0"},
    {"EndOfDayOffType", 1, 20, 3, "終了時刻", "7", "0"},
    {"StartOfCandidateDayOffType", 1, 20, 7, "開始時刻", "", "0"},
    {"StartOfWorkTypeWithoutTimes", 1, 20, 3, "開始時刻", "5", "0"},
    {"EndOfUnknownShiftNumber", 1, 20, 3, "終了時刻", "9", "0"},
    {"StartOfTypeWithTimes", 1, 20, 7, "開始時刻", "3", "8.5"},
};

// An argument goes before the candidate: with candidate 7 and argument 3 the start is 8.5, while
// an empty argument asks for the candidate's own type 7 and gives 0. Shift number 9, which no type
// has, also gives 0 and no box.
INSTANTIATE_TEST_SUITE_P(TypesWithoutTimes, Builtins, testing::ValuesIn(kTypesWithoutTimes),
                         [](const auto& info) { return std::string(info.param.label); });

// A stored time that is blank reads as no time; one that is not a time
// still fails the call.
struct StoredTimeCase {
  const char* label;
  vb::Variant stored;
  const char* expected;
  bool fails;
};
void PrintTo(const StoredTimeCase& c, std::ostream* os) {
  testsupport::printFields(os, c.stored, c.expected, c.fails);
}

// A fixture of its own, because WithParamInterface ties a class to one parameter type.
class StoredTimes : public BuiltinPeriod, public testing::WithParamInterface<StoredTimeCase> {};

TEST_P(StoredTimes, ReadAsHoursOfTheShiftType) {
  const StoredTimeCase& c = GetParam();
  // Row 2 of the table is the type numbered 5, which the call below names in its argument, so the
  // candidate's shift 3 plays no part in the answer.
  model::period().ShiftTable(2, model::shiftcol::開始時刻) = c.stored;
  EXPECT_EQ(script::ScriptBuiltin(QStringLiteral("開始時刻"), QStringLiteral("5"), "1", "20", "3"),
            QString::fromUtf8(c.expected));
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), c.fails ? 1 : 0);
}

// Times come back as decimal hours: 09:15:00 is 9 + 15/60 = 9.25. The four blank forms give 0
// without a box, and the text that is no time gives an empty answer with one.
const StoredTimeCase kStoredTimes[] = {
    {"Null", vb::Variant::null(), "0", false},
    {"Empty", vb::Variant(), "0", false},
    {"EmptyText", QString(), "0", false},
    {"BlankText", QStringLiteral("  "), "0", false},
    {"Time", QStringLiteral("09:15:00"), "9.25", false},
    {"TextThatIsNoTime", QStringLiteral("朝"), "", true},
};

INSTANTIATE_TEST_SUITE_P(Table, StoredTimes, testing::ValuesIn(kStoredTimes),
                         [](const auto& info) { return std::string(info.param.label); });

// Weeks are counted on from the week of the roster month's 1st, also past
// 1 January. December 2026 begins on a Tuesday; the period runs from the
// 21st to 20 January 2027.
struct WeekCase {
  const char* label;
  int year, month, startDay, day;
  const char* firstWeekday;
  const char* expected;
};
void PrintTo(const WeekCase& c, std::ostream* os) {
  testsupport::printFields(os, c.year, c.month, c.startDay, c.day, c.firstWeekday);
}

class WeekNumbers : public BuiltinPeriod, public testing::WithParamInterface<WeekCase> {};

TEST_P(WeekNumbers, RunOnFromTheWeekOfTheFirst) {
  const WeekCase& c = GetParam();
  model::PeriodState& p = model::period();
  // Just the calendar of the period is moved; the roster cells stay as the fixture filled them.
  p.RosterYear = c.year;
  p.RosterMonth = c.month;
  p.PeriodStartDay = c.startDay;
  EXPECT_EQ(script::ScriptBuiltin(QStringLiteral("週番号"), QString::fromUtf8(c.firstWeekday), "1",
                                  QString::number(c.day), "3"),
            QString::fromUtf8(c.expected));
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
}

// Week 1 is the one that holds the 1st, even if it began in the month before. From Sunday,
// December 2026 has week 1 up to the 5th, week 4 from the 20th and week 5 from the 27th to 2
// January, so day 12 (1 January) is still 5 and day 14 (3 January) is 6. From Monday week 5 lasts
// until 3 January. 28 April 2024 is a Sunday: it opens week 5 counted from Sunday and closes week
// 4 counted from Monday.
const WeekCase kWeeks[] = {
    {"December21stFromSunday", 2026, 12, 21, 1, "", "4"},
    {"December31stFromSunday", 2026, 12, 21, 11, "1", "5"},
    {"January1stFromSunday", 2026, 12, 21, 12, "", "5"},
    {"January3rdSundayFromSunday", 2026, 12, 21, 14, "1", "6"},
    {"January6thFromSunday", 2026, 12, 21, 17, "", "6"},
    {"January20thFromSunday", 2026, 12, 21, 31, "", "8"},
    {"January1stFromMonday", 2026, 12, 21, 12, "2", "5"},
    {"January4thMondayFromMonday", 2026, 12, 21, 15, "2", "6"},
    {"WithinOneYearFromSunday", 2024, 4, 21, 8, "", "5"},
    {"WithinOneYearFromMonday", 2024, 4, 21, 8, "2", "4"},
};

INSTANTIATE_TEST_SUITE_P(Table, WeekNumbers, testing::ValuesIn(kWeeks),
                         [](const auto& info) { return std::string(info.param.label); });

// The function test bench shows every failure.
TEST_F(BuiltinPeriod, EveryFailureOfTheTestBenchIsShown) {
  // The call is the same each time, so three boxes show that a repeated message is not held back.
  for (int i = 0; i < 3; ++i)
    script::ScriptBuiltin(QStringLiteral("組合せ回数"), QStringLiteral("1"), "1", "1", "1");
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 3);
}

// The engine's list tries a name that ends another after it, and holds the
// second name of the rest runs.
TEST(BuiltinNames, LongerNamesComeFirstAndTheSecondNameIsListed) {
  const QStringList& names = script::builtinNames();
  // The second names count too, so a name added to the list has to raise this number.
  EXPECT_EQ(names.size(), 41);
  EXPECT_TRUE(names.contains(QStringLiteral("連休個数")));
  // Looks at each pair with names[j] ahead of names[i]. 連続勤務日数 ends with 勤務日数, for example, so the
  // longer one has to stand first; the other way round the shorter would be tried before it. Equal
  // names pass this loop.
  for (int i = 0; i < names.size(); ++i)
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(names[i].endsWith(names[j]) && names[i] != names[j])
          << names[j].toStdString() << " is tried before " << names[i].toStdString();
}

}  // namespace
