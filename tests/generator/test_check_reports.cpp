// The check reports: days off against the plan, the rest-run table, the
// weekly work-day survey and the unmet member combinations.

#include <gtest/gtest.h>

#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "generator/check_reports.h"
#include "generator/rule_fixture.h"
#include "generator/rule_tables.h"
#include "model/grid_bridge.h"
#include "support/module_state.h"
#include "support/period_db_fixture.h"

namespace {

using model::period;

// Members of a 30-day period: planned days off, tolerance days, work days.
struct PlanRow {
  double plannedOff;
  // A variant, because the tolerance may also be empty or arrive as text, and both are tested
  // below.
  vb::Variant allow;
  float workDays;
};

class DayOffPlan : public ::testing::Test {
 protected:
  // The state is global to the program, so it is reset before each test as well as after it.
  void SetUp() override { testsupport::resetAllState(); }
  void TearDown() override { testsupport::resetAllState(); }
  // Writes just the fields the day-off reports need. Rows are counted from 1 and the vector from
  // 0; row 1 gets ID 101. Rows left from a longer earlier call are not cleared, only put out of
  // range by the member count.
  static void members(const std::vector<PlanRow>& rows) {
    model::PeriodState& p = period();
    p.Day_Cnt = 30;
    p.Member_Cnt = p.Member_Cnt2 = static_cast<int>(rows.size());
    for (int r = 1; r <= p.Member_Cnt; ++r) {
      const PlanRow& row = rows[r - 1];
      p.MemberList(r, model::membercol::Id) = 100 + r;
      // The plan is stored as work days: 8 planned days off become 22. The reports have to turn
      // both figures back into days off.
      p.PlanWorkDays[r] = 30 - row.plannedOff;
      p.AllowDays[r] = row.allow;
      p.WorkDays[r] = row.workDays;
    }
  }
};

// Days off taken minus days off planned, where a shortage is first reduced by the tolerance. With
// 25 work days, 5 days off against 8 give -3, and a tolerance of 2 leaves -1. A plan of zero days
// off gives 0 whatever was taken.
TEST_F(DayOffPlan, DiffAgainstThePlanWithItsTolerance) {
  const struct {
    const char* name;
    PlanRow row;
    float expected;
  } cases[] = {
      {"no planned days off, some taken", {0, 2, 27}, 0},
      {"on plan", {8, 0, 22}, 0},
      {"two extra days off", {8, 0, 20}, 2},
      {"half a day extra", {8, 0, 21.5f}, 0.5f},
      {"short by two, tolerance two", {8, 2, 24}, 0},
      {"short by three, tolerance two", {8, 2, 25}, -1},
      {"short by one, empty tolerance", {8, vb::Variant(), 23}, -1},
      {"short by one, tolerance as text", {8, QStringLiteral("1"), 23}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    members({c.row});
    EXPECT_EQ(model::GetDayOffDiff(1), c.expected);
  }
}

// The result counts members, not days. Three members with 2, 1 and 2 extra days give 3. As soon as
// one is short beyond the tolerance, only the short ones are counted, as a negative number.
TEST_F(DayOffPlan, DeviationCountsShortMembersFirst) {
  const struct {
    const char* name;
    std::vector<PlanRow> rows;
    float expected;
  } cases[] = {
      {"all on plan or within tolerance", {{8, 0, 22}, {8, 2, 24}, {0, 0, 25}}, 0},
      {"three with extra days off", {{8, 0, 20}, {8, 0, 21}, {9, 0, 19}, {8, 0, 22}}, 3},
      {"one short among three extra", {{8, 0, 20}, {8, 0, 21}, {8, 2, 25}, {9, 0, 19}}, -1},
      {"two short", {{8, 1, 24}, {8, 0, 23}, {8, 0, 20}}, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    members(c.rows);
    QString text;
    EXPECT_EQ(model::GetDayOffDeviation(text), c.expected);
  }
}

TEST_F(DayOffPlan, DeviationLinesUnderTheirHeading) {
  // Rows 3 and 4 get no line: one has no planned days off, the other is short by two within its
  // tolerance. Row 2 prints the full shortage of -3, although only -1 of it exceeds the tolerance.
  members({{8, 0, 20}, {8, 2, 25}, {0, 0, 25}, {8, 2, 24}, {10, 0, 21.5f}});
  QString text;
  // 105's 8.5 days off show as 8, halves going to the even neighbour.
  EXPECT_EQ(model::GetDayOffDeviation(text), -2);
  EXPECT_EQ(text, QStringLiteral(" No       Id :  ± (実績/予定)\r\n"
                                 "------------------------------\r\n"
                                 "  1      101 :   2   (10/8 )\r\n"
                                 "  2      102 :  -3   ( 5/8 )\r\n"
                                 "  5      105 :  -2   ( 8/10)"));
  // Nothing to add: the text stays empty, without a heading.
  members({{8, 0, 22}});
  // The text belongs to the caller and still holds the first report, so it is emptied before the
  // second call.
  text.clear();
  EXPECT_EQ(model::GetDayOffDeviation(text), 0);
  EXPECT_EQ(text, QString());
}

// The fixture period on the screen: member 101 (row 1) works 日 every day
// but the given days off.
class ScreenReports : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load(true);
  }
  // Writes all 30 cells of the row, the days off as empty text, so whatever the loaded period had
  // there is replaced.
  static void rowOnScreen(int member, const std::vector<int>& daysOff,
                          const QString& work = QStringLiteral("日")) {
    for (int d = 1; d <= 30; ++d) {
      const bool off = std::find(daysOff.begin(), daysOff.end(), d) != daysOff.end();
      model::SetSheetText(member, d, off ? QString() : work, false);
    }
  }
};

TEST_F(ScreenReports, RestRunTableCountsRunsByLength) {
  // Seven days off in two runs: the 3rd alone and the 10th to the 15th. The six-day run counts
  // under both "two or more" and "five or more", and the second column counts the single day as a
  // run too.
  rowOnScreen(1, {3, 10, 11, 12, 13, 14, 15});
  // Nine days off in runs of two, three and four days. The first run is counted under "five or
  // more", not under two, because the days before the period lengthen it; the total of nine still
  // covers this period only.
  rowOnScreen(2, {1, 2, 5, 6, 7, 20, 21, 22, 23});
  const QStringList lines = model::GetConsHolidaysReport().split(QStringLiteral("\r\n"));
  // An ASSERT, because the lines are indexed below and a shorter report would be read past its
  // end.
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(
      lines[0],
      QStringLiteral(
          "No: ID     \t休み数\t連休数\t　単休\t２連休\t３連休\t４連休\t 2連休以上\t 5連休以上"));
  EXPECT_EQ(lines[1], QStringLiteral(" 1: 101    \t     7\t     2\t     1\t     0\t     0\t     0\t"
                                     "         1\t         1"));
  // 102's first run continues the previous period's last day off.
  EXPECT_EQ(lines[2], QStringLiteral(" 2: 102    \t     9\t     3\t     0\t     0\t     1\t     1\t"
                                     "         3\t         1"));
}

// Scripted services that also keep the default answer of every input box.
class DefaultsUi : public ui::ScriptedUi {
 public:
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                   bool* cancelled) override {
    // Notes the default, then hands the call on, so that the scripted answers and the log of shown
    // texts work as in the base class.
    defaults << defaultText;
    return ScriptedUi::inputBox(prompt, title, defaultText, cancelled);
  }
  QStringList defaults;
};

TEST_F(ScreenReports, SurveyMarksWeeksAtTheNgLength) {
  // Monday the 1st .. Saturday the 6th at work: six days in the first week
  // from Monday, four in the second.
  rowOnScreen(1, {7, 8, 9, 14, 15, 16, 21, 22, 23, 28, 29, 30});
  DefaultsUi ui;
  // The installed pointer refers to a local object, so it has to be taken out again before the
  // test ends.
  ui::install(&ui);
  // Three input boxes are answered but only two windows open: the third answer ends the survey.
  // The first one asks for shift 1, weeks from Monday and marks at six days.
  ui.inputAnswers = {QStringLiteral("1 , 2 , 6"), QStringLiteral("x,3"), QString()};
  ui.messageWindowAnswers = {QStringLiteral("Ok"), QStringLiteral("Ok")};
  model::WeekWorkDaysSurvey();
  ui::install(nullptr);

  // Each box offers the previous answer as its default, even the non-numeric one. Only the first
  // box has the fixed "0 , 1".
  EXPECT_EQ(ui.defaults, QStringList({QStringLiteral("0 , 1"), QStringLiteral("1 , 2 , 6"),
                                      QStringLiteral("x,3")}));
  const QStringList shown = ui.texts(QStringLiteral("inputBox"));
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0], QStringLiteral("勤務番号(0 は全勤務)　基点曜日(1:日～7:土)\r\n"
                                     "NG長(チェック日数:省略可)　を入力\r\n\r\n"
                                     "例：1 , 2 , 6　　勤務番号:1　基点:月曜　6:NG長"));
  const QStringList windows = ui.texts(QStringLiteral("messageWindow"));
  ASSERT_EQ(windows.size(), 2);
  // Title, buttons and text reach the window packed in one string and have to be split before they
  // can be compared.
  const common::MsgBoxParam first = common::splitMsgBoxParam(windows[0]);
  EXPECT_EQ(first.title, QStringLiteral("週間勤務日数調査　続行しますか？"));
  EXPECT_EQ(first.buttons, 1);
  EXPECT_EQ(first.textMode, 1);
  const QStringList lines = first.text.split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("勤務 1:日  基点曜日 2:月　NG長:6日「'」記号付加"));
  EXPECT_EQ(lines[1], QString());
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("       1  2  3  4  5  6  7  8")));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("      月 火 水 木 金 土 日 月")));
  // Five characters for the member column and three for each of the 30 days.
  EXPECT_EQ(lines[4], QString(30 * 3 + 5, u'-'));
  // The first 14 day columns. Each day shows the total of its whole week: six for the 1st to the
  // 7th, marked because it reaches the limit, and four for the 8th to the 14th, worked from the
  // 10th to the 13th.
  EXPECT_EQ(lines[5].left(5 + 3 * 14),
            QStringLiteral("  101 6' 6' 6' 6' 6' 6' 6'  4  4  4  4  4  4  4"));
  // Non-numeric shift: all work; week from Tuesday, the first reaching into
  // the previous period (日 and 夜 on its last two days); no marks.
  const QStringList second =
      common::splitMsgBoxParam(windows[1]).text.split(QStringLiteral("\r\n"));
  EXPECT_EQ(second[0], QStringLiteral("勤務 0:全勤務  基点曜日 3:火　NG長:0日「'」記号付加"));
  // The 1st is a Monday and closes a week begun on Tuesday: two days from the previous period and
  // one from this one make 3. The 2nd to the 8th has five work days, and the week from the 9th has
  // four.
  EXPECT_EQ(second[5].left(5 + 3 * 9), QStringLiteral("  101  3  5  5  5  5  5  5  5  4"));
}

class UnmetCombinations : public rulestest::RuleTest {};

// Conditions are set up directly in the program's tables, so the report is asked for without
// reading the screen.
TEST_F(UnmetCombinations, OneEntryPerDayWithTheFirstUnmetCondition) {
  using namespace rulestest;
  const QString none;
  const struct {
    const char* name;
    std::function<void()> setup;
    QString expected;
  } cases[] = {
      {"every combination met",
       [] {
         // One of the two members is enough, and 102 in row 2 works the shift on every day.
         p().CombMustList.push_back(comb(kDay, 1, {101, 102}));
         for (int d = 1; d <= 30; ++d) p().Time_Table[2][d] = kDay;
       },
       none},
      {"a member condition short on one day, effort only",
       [] {
         p().CombMustList.push_back(comb(kDay, 2, {101, 102, 106}, {}, 1));
         for (int d = 1; d <= 30; ++d) p().Time_Table[1][d] = p().Time_Table[2][d] = kDay;
         // On the 3rd only 101 is left on the shift, one of the two needed. The final argument 1
         // of comb() appears in the line as 非厳守:オン.
         p().Time_Table[2][3] = 0;
       },
       QStringLiteral(
           "2024/04/03 個人条件No= 1：勤務= 1 日勤    ：確保=1  必要=2  非厳守:オン\r\n")},
      {"a group condition, numbered after the five of members",
       [] {
         // Puts the condition at index 7, which is shown as group condition 2 once the five member
         // conditions are taken off. The padding entries produce no lines.
         p().CombMustList.resize(7);
         p().CombMustList.push_back(comb(kNight, 1, {105, 103}));
         for (int d = 1; d <= 30; ++d) p().Time_Table[4][d] = kNight;
         // 105 is the only one of the two on nights, so moving the last two days to 日 leaves
         // nobody there and gives one line for each day.
         p().Time_Table[4][29] = p().Time_Table[4][30] = kDay;
       },
       QStringLiteral("2024/04/29 Grp条件No = 2：勤務= 2 夜勤    ：確保=0  必要=1 \r\n"
                      "2024/04/30 Grp条件No = 2：勤務= 2 夜勤    ：確保=0  必要=1 \r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    neutralise();
    c.setup();
    // Called after the setup, when the conditions and cells of the case are in place.
    ready();
    EXPECT_EQ(model::UnmetConditionReport(true), c.expected);
  }
}

}  // namespace

namespace {

// The fixture's conditions: 103 (row 5) on 日 on every day, effort only,
// comes first; group conditions follow.
TEST_F(ScreenReports, UnmetCombinationsReadTheScreenUnlessTold) {
  // 103 lacks only the 30th and 101 lacks the last two days. So the 29th fails on a group
  // condition alone, while on the 30th the member condition fails as well and is the one shown.
  for (int d = 1; d <= 29; ++d) model::SetSheetText(5, d, QStringLiteral("日"), false);
  for (int d = 1; d <= 28; ++d) model::SetSheetText(1, d, QStringLiteral("日"), false);
  const QString day30 =
      QStringLiteral("2024/04/30 個人条件No= 1：勤務= 1 日勤    ：確保=0  必要=1  非厳守:オン");
  QStringList lines = model::UnmetConditionReport(false).value().split(QStringLiteral("\r\n"));
  // Thirty lines and the empty piece after the last line break, so index i holds day i + 1.
  ASSERT_EQ(lines.size(), 31);
  EXPECT_EQ(lines[30], QString());
  EXPECT_EQ(lines[29], day30);
  EXPECT_EQ(lines[28],
            QStringLiteral("2024/04/29 Grp条件No = 1：勤務= 1 日勤    ：確保=0  必要=1 "));
  // Without a reload the screen's new cell is not seen.
  model::SetSheetText(5, 30, QStringLiteral("日"), false);
  lines = model::UnmetConditionReport(true).value().split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[29], day30);
  // Reading the screen again meets the member condition on the 30th, and the group condition that
  // it had hidden now appears for that day.
  lines = model::UnmetConditionReport(false).value().split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[29],
            QStringLiteral("2024/04/30 Grp条件No = 1：勤務= 1 日勤    ：確保=0  必要=1 "));
}

}  // namespace
