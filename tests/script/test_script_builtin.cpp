#include <gtest/gtest.h>

#include "script/builtin_fixture.h"
#include "script/script_builtin.h"
#include "support/case_printer.h"

namespace {

using scripttest::BuiltinPeriod;

struct BuiltinCase {
  const char* label;
  int member, day, shift;
  const char* name;
  const char* args;
  const char* expected;
  bool fails = false;
};
void PrintTo(const BuiltinCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.args, c.member, c.day, c.shift);
}

class Builtins : public BuiltinPeriod, public testing::WithParamInterface<BuiltinCase> {};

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

TEST_P(Builtins, GiveTheirValueForTheCandidateCell) {
  const BuiltinCase& c = GetParam();
  const QString value = script::ScriptBuiltin(QString::fromUtf8(c.name), QString::fromUtf8(c.args),
                                              QString::number(c.member), QString::number(c.day),
                                              QString::number(c.shift));
  EXPECT_EQ(value, QString::fromUtf8(c.expected));
  const QStringList boxes = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_EQ(boxes.size(), c.fails ? 1 : 0);
  if (c.fails) {
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("関数名：") + QString::fromUtf8(c.name)));
    EXPECT_EQ(m_ui->shown.back().style, ui::vbOKOnly | ui::vbSystemModal);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Builtins, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The function test bench shows every failure.
TEST_F(BuiltinPeriod, EveryFailureOfTheTestBenchIsShown) {
  for (int i = 0; i < 3; ++i)
    script::ScriptBuiltin(QStringLiteral("組合せ回数"), QStringLiteral("1"), "1", "1", "1");
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 3);
}

// The engine's list tries a name that ends another after it, and holds the
// second name of the rest runs.
TEST(BuiltinNames, LongerNamesComeFirstAndTheSecondNameIsListed) {
  const QStringList& names = script::builtinNames();
  EXPECT_EQ(names.size(), 41);
  EXPECT_TRUE(names.contains(QStringLiteral("連休個数")));
  for (int i = 0; i < names.size(); ++i)
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(names[i].endsWith(names[j]) && names[i] != names[j])
          << names[j].toStdString() << " is tried before " << names[i].toStdString();
}

}  // namespace
