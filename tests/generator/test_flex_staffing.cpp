// Flex staffing: the report of unmet days, the fill of one day from members
// whose cell is empty, the fill over the period in tries, and the state of
// a member's cell against a shift list.

#include <gtest/gtest.h>

#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/flex_staffing.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "repair_fixture.h"

namespace {

using namespace rulestest;

// One day of a condition text: the required count, shift fields 1 .. 5 and
// the group, as the condition window stores them.
struct FlexDayFields {
  // Counted from 1; the text column is day - 1.
  int day;
  QString required;
  std::vector<QString> fields;
  QString group = {};
};

// Builds eight lines of 31 tab-separated columns: the required count, five shift fields, the
// group, and a last line left blank.
QString flexCondition(const std::vector<FlexDayFields>& days) {
  std::array<QStringList, 8> lines;
  // Each line gets its 31 empty columns first, since the writes below replace existing entries by
  // index.
  for (auto& line : lines)
    for (int c = 0; c < 31; ++c) line << QString();
  for (const FlexDayFields& s : days) {
    lines[0][s.day - 1] = s.required;
    // At most five fields fit. A sixth would land on the group line and be overwritten.
    for (size_t f = 0; f < s.fields.size(); ++f) lines[f + 1][s.day - 1] = s.fields[f];
    lines[6][s.day - 1] = s.group;
  }
  QStringList text;
  for (const auto& line : lines) text << line.join(u'\t');
  return text.join(QStringLiteral("\r\n"));
}

class FlexStaffing : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    model::LayoutSheetGrids(false);
  }
  // Stores the text as condition k and then calls ready(), so the prepared rule data includes it.
  // Tests that need a certain roster or limit set it beforehand.
  void condition(int k, const std::vector<FlexDayFields>& days) {
    p().FlexCond[k] = flexCondition(days);
    ready();
  }
};

const QString kDashes = QString(32, u'-');
QString heading(char letter, bool priority = true) {
  return QStringLiteral("\r\n条件 ") + QChar(letter) + QStringLiteral("   ") +
         (priority ? QStringLiteral("優先:オン") : QString()) + QStringLiteral("\r\n") + kDashes +
         QStringLiteral("\r\n");
}

struct ReportCase {
  const char* name;
  int k;
  std::vector<FlexDayFields> days;
  std::function<void()> roster;
  QString expected;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class FlexReport : public FlexStaffing, public ::testing::WithParamInterface<ReportCase> {};

// The roster is set before the condition, so that ready() already finds the finished rows.
TEST_P(FlexReport, ListsUnmetDays) {
  const ReportCase& c = GetParam();
  c.roster();
  condition(c.k, c.days);
  EXPECT_EQ(generator::GetFlexYoinShort(), c.expected);
}

// A reported line gives the day with its weekday, the required count, staffed minus required, the
// group and the shifts. One member on 半 where two are required gives 2 and -1. Blank shift fields
// are left out of the list, and a shift listed twice counts its member twice, so one N meets a
// requirement of 2.
const ReportCase kReportCases[] = {
    {"NoConditionNothing", 0, {}, [] {}, QString()},
    {"OneShortDay",
     0,
     {{5, "2", {"3", "1"}}},
     [] { setRow(1, "....H"); },
     heading('A') + QStringLiteral("05(金):   2   -1          3,1\r\n")},
    {"MetDayNotListed",
     2,
     {{5, "2", {"3", "1"}}},
     [] {
       setRow(1, "....H");
       setRow(2, "....D");
     },
     QString()},
    {"FieldsFourAndFiveCountAndShow",
     2,
     {{5, "3", {"", "", "", "2", "1"}}},
     [] {
       setRow(1, "....D");
       setRow(2, "....N");
     },
     heading('C') + QStringLiteral("05(金):   3   -1          2,1\r\n")},
    {"ShiftListedTwiceCountsTwice",
     0,
     {{5, "2", {"2", "2"}}},
     [] { setRow(1, "....N"); },
     QString()},
    {"GroupCountsItsMembersOnly",
     1,
     {{1, "1", {"2"}, "2"}, {2, "1", {"2"}, "2"}},
     [] {
       // Row 1 is outside group 2, so its N on day 1 does not count and the day is reported. Row 2
       // belongs to the group and meets day 2.
       setRow(1, "N");
       setRow(2, ".N");
     },
     heading('B') + QStringLiteral("01(月):   1   -1       2  2\r\n")},
    {"BlankRequirementIsMet", 0, {{5, "", {"2"}}}, [] {}, QString()},
    {"DayWithoutShiftsIsSkipped", 0, {{5, "3", {}}}, [] {}, QString()},
    {"DaysInOrderTwoDigitDifference",
     0,
     {{30, "12", {"1"}}, {3, "1", {"2"}}},
     [] {},
     heading('A') + QStringLiteral("03(水):   1   -1          2\r\n") +
         QStringLiteral("30(火):  12  -12          1\r\n")},
};
INSTANTIATE_TEST_SUITE_P(FlexStaffing, FlexReport, ::testing::ValuesIn(kReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlexStaffing, ReportHeadingShowsPriorityOnlyWhenOn) {
  condition(0, {{5, "1", {"2"}}});
  // The setting is changed without a new ready(), so the report has to read it at the time of the
  // call.
  db::SetDt(db::keys::T_基本設定::個人条件_フレックス要員_優先, 0);
  EXPECT_TRUE(generator::GetFlexYoinShort().startsWith(heading('A', false)));
  db::SetDt(db::keys::T_基本設定::個人条件_フレックス要員_優先, 1);
  EXPECT_TRUE(generator::GetFlexYoinShort().startsWith(heading('A', true)));
}

TEST_F(FlexStaffing, CountsWithAndWithoutAPreparedGroup) {
  setRow(1, "N");
  setRow(2, "N");
  setRow(3, "D");
  // Zeros are unused places and may stand between shifts.
  const generator::FlexShiftList nightOrDay{kNight, 0, kDay, 0, 0};
  EXPECT_EQ(generator::CountFlexStaffed(1, QString(), nightOrDay), 3);
  // Group 2 holds row 2; no condition names it, so it is collected afresh.
  EXPECT_EQ(generator::CountFlexStaffed(1, QStringLiteral("2"), nightOrDay), 1);
  condition(1, {{1, "1", {"2"}, "2"}});
  EXPECT_EQ(generator::CountFlexStaffed(1, QStringLiteral("2"), nightOrDay), 1);
  // Group 3 holds rows 2 and 3 here, one on N and one on D, so both count, while row 1 is left
  // out. A group without members gives 0 instead of the count of all rows.
  EXPECT_EQ(generator::CountFlexStaffed(1, QStringLiteral("3"), nightOrDay), 2);
  EXPECT_EQ(generator::CountFlexStaffed(1, QStringLiteral("77"), nightOrDay), 0);
}

// The result is 1 for a shift on the list, -1 for a cell filled with something else and 0 for an
// empty cell, the one kind a fill may use.
TEST_F(FlexStaffing, CellStateAgainstTheList) {
  setRow(1, "NDo");
  const generator::FlexShiftList nights{kNight, 0, 0, 0, 0};
  EXPECT_EQ(generator::FlexCellState(1, 1, nights), 1);
  EXPECT_EQ(generator::FlexCellState(1, 2, nights), -1);
  EXPECT_EQ(generator::FlexCellState(1, 3, nights), -1);
  EXPECT_EQ(generator::FlexCellState(1, 4, nights), 0);
}

// A day requiring two members on 半 or 日 with one on 半: member 2 has no
// planned work day left and member 3 may not take 半, so 3 takes 日.
TEST_F(FlexStaffing, DayFillTakesTheFirstShiftTheRulesAllow) {
  setRow(1, "....H");
  p().PlanWorkDays[2] = 0;
  // bit(1) does not stand for shift number 1: member 3 goes on to take 日, which has that number.
  p().UnavailTable(3, 5) = bit(1);
  condition(0, {{5, "2", {"3", "1"}}});
  ASSERT_FALSE(generator::GetFlexYoinShort().isEmpty());
  const auto before = testsupport::sumsSnapshot();
  // The second argument shows the new shift on the sheet, the third skips the member sums. The
  // result is 0 when the day is met, otherwise the remaining difference.
  EXPECT_EQ(generator::AdjFlexDay(5, true, false), 0);
  EXPECT_EQ(rowOf(2), std::string(30, '.'));
  EXPECT_EQ(rowOf(3), "....D" + std::string(25, '.'));
  EXPECT_EQ(model::GetSheetText(3, 5).toString(), QStringLiteral("日"));
  EXPECT_EQ(generator::GetFlexYoinShort(), QString());
  EXPECT_NE(testsupport::sumsSnapshot(), before);
  EXPECT_FALSE(p().SumsStale);
  // Taken before CalcMemberSum overwrites the sums, to compare those kept during the fill with a
  // full count.
  const auto kept = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), kept) << "sums kept in step";
}

TEST_F(FlexStaffing, SkippedSumsAreRebuiltByTheNextExchange) {
  condition(0, {{5, "2", {"2"}}});
  const auto before = testsupport::sumsSnapshot();
  EXPECT_EQ(generator::AdjFlexDay(5, false, true), 0);
  EXPECT_EQ(rowOf(1).substr(4, 1), "N");
  EXPECT_EQ(model::GetSheetText(1, 5).toString(), QString()) << "not shown";
  EXPECT_EQ(testsupport::sumsSnapshot(), before);
  // The mark tells later code that the sums no longer match the roster.
  EXPECT_TRUE(p().SumsStale);
  // Adjusting the old sums by this exchange alone would carry the skipped fill along as an error,
  // so the exchange has to start from a full count.
  generator::SwapCell(1, 4, 5);
  const auto swapped = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), swapped);
}

TEST_F(FlexStaffing, GroupConditionTakesOnlyItsMembersAndTheJudgeKeepsIt) {
  // Group 3: rows 2, 3, 5, 6 and 7.
  condition(1, {{5, "2", {"2"}, "3"}});
  EXPECT_EQ(generator::AdjFlexDay(5, false, false), 0);
  std::string day5;
  for (int m = 1; m <= 7; ++m) day5 += rowOf(m)[4];
  EXPECT_EQ(day5, ".NN....");
  setRow(1, "....D");
  // The exchange is made before it is judged. Row 1, outside the group, gets the N and row 2 the
  // D, which leaves the group with one of its two required members.
  generator::SwapCell(2, 1, 5);
  int32_t code = 0;
  EXPECT_EQ(generator::ChkSwappable(generator::kModeWorkDays, 5, 2, 1, code), -1);
  // Only the last three digits are compared; the rest of the code is left open.
  EXPECT_EQ(code % 1000, 170);
}

TEST_F(FlexStaffing, DayFillReportsWhatStaysShort) {
  // Group 2 has one member.
  condition(0, {{5, "3", {"2"}, "2"}});
  // One member of the group can be placed where three are required: 1 - 3 = -2. The rows outside
  // the group stay empty.
  EXPECT_EQ(generator::AdjFlexDay(5, false, false), -2);
  EXPECT_EQ(rowOf(2).substr(4, 1), "N");
  for (int m : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(rowOf(m).substr(4, 1), ".") << m;
}

TEST_F(FlexStaffing, DayFillDoesNothingWithoutConditionOrWhenStopped) {
  EXPECT_EQ(generator::AdjFlexDay(5, false, false), 0);
  condition(0, {{5, "1", {"2"}}});
  // With the stop flag set beforehand, the fill must leave every cell as it was.
  shell::state().StopFlag = -1;
  generator::AdjFlexDay(5, false, false);
  for (int m = 1; m <= 7; ++m) EXPECT_EQ(rowOf(m), std::string(30, '.'));
}

TEST_F(FlexStaffing, PeriodFillInTries) {
  EXPECT_EQ(generator::AdjFlexYoin(true), QString());
  EXPECT_TRUE(m_ui->texts(QStringLiteral("splash")).isEmpty()) << "nothing to do";

  condition(0, {{5, "1", {"2"}}, {7, "1", {"1"}}});
  // A non-default number of days, to check that the fill leaves this setting as it found it.
  p().AdjustDays = 1;
  EXPECT_EQ(generator::AdjFlexYoin(true), QString());
  EXPECT_EQ(p().AdjustDays, 1);
  const QStringList shown = m_ui->texts(QStringLiteral("splash"));
  // Has to stop the test on failure, because the entries up to index 29 are read next. There is
  // one message per day, then the verdict, then an empty text that clears the display.
  ASSERT_GE(shown.size(), 31);
  EXPECT_EQ(shown[0], QStringLiteral("フレックス要員調整中  1/30"));
  EXPECT_EQ(shown[29], QStringLiteral("フレックス要員調整中 30/30"));
  EXPECT_TRUE(shown.contains(QStringLiteral("調整成功 (^o^)")));
  EXPECT_EQ(shown.last(), QString());
}

TEST_F(FlexStaffing, PeriodFillThatFailsTellsTheShortfall) {
  // Two members are required from a group of one, so each try ends one short, which is the 1 at
  // the end of the messages below.
  condition(0, {{5, "2", {"2"}, "2"}});
  const QString left = generator::AdjFlexYoin(false);
  EXPECT_EQ(left, heading('A') + QStringLiteral("05(金):   2   -1       2  2\r\n"));
  const QStringList shown = m_ui->texts(QStringLiteral("splash"));
  EXPECT_TRUE(shown.contains(QStringLiteral("フレックス要員調整中 2/2 1")));
  EXPECT_TRUE(shown.contains(QStringLiteral("調整失敗 (i。i)・・ 1")));
}

TEST_F(FlexStaffing, StopEndsThePeriodFillWithoutItsVerdict) {
  condition(0, {{5, "2", {"2"}, "2"}});
  p().AdjustDays = 1;
  // The stop arrives while the fill is running. The shortfall is still returned and the display
  // cleared, but no success or failure is announced.
  m_ui->onDoEvents = [] { shell::state().StopFlag = -1; };
  EXPECT_FALSE(generator::AdjFlexYoin(false).isEmpty());
  EXPECT_EQ(p().AdjustDays, 1);
  EXPECT_TRUE(splashesOf(*m_ui, QStringLiteral("調整")).isEmpty());
  EXPECT_EQ(m_ui->texts(QStringLiteral("splash")).last(), QString());
}

}  // namespace
