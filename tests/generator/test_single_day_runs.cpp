// Removal of one-day runs: the searches' partners and later days, the
// judgement of every exchange on the roster after it, the candidate texts,
// and the two commands through the scripted services.

#include <gtest/gtest.h>

#include <cstring>

#include "common/shift_lookup.h"
#include "generator/single_day_runs.h"
#include "model/grid_bridge.h"
#include "rule_fixture.h"
#include "support/case_printer.h"
#include "support/period_fixture.h"

namespace generator {
void PrintTo(const SingleDaySwap& s, std::ostream* os) {
  testsupport::printFields(os, s.day, s.laterDay, s.member, s.other);
}
}  // namespace generator

namespace {

using namespace rulestest;
using generator::SingleDaySwap;
using generator::SwapList;

// One member's days 1 .. 30: '.' a day off, 'D' the day shift, 'N' the night.
void days(int member, const char* cells) {
  ASSERT_EQ(std::strlen(cells), 30u);
  for (int d = 1; d <= 30; ++d) {
    const char c = cells[d - 1];
    p().Time_Table[member][d] = c == 'D' ? kDay : c == 'N' ? kNight : 0;
  }
}
void working(std::initializer_list<int> members) {
  for (int m : members) days(m, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD");
}

struct SearchCase {
  const char* name;
  long (*find)(SwapList&);
  std::function<void()> setup;
  SwapList expected;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SingleDaySearch : public RuleTest, public ::testing::WithParamInterface<SearchCase> {};

// The candidates in order; the roster and the sums are as they were.
TEST_P(SingleDaySearch, FindsTheCandidatesAndLeavesTheRoster) {
  const SearchCase& c = GetParam();
  c.setup();
  ready();
  const auto roster = p().Time_Table;
  const std::vector<float> sums = testsupport::sumsSnapshot();
  SwapList list{{1, 2, 3, 4}};
  EXPECT_EQ(c.find(list), static_cast<long>(c.expected.size()));
  EXPECT_EQ(list, c.expected);
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

const auto work = generator::FindSingleWorkSwaps;
const auto dayOff = generator::FindSingleDayOffSwaps;

const SearchCase kSearchCases[] = {
    {"WorkPartnerRestingTwoDaysIsPassedOver",
     work,
     [] {
       days(1, "....D.........................");
       days(2, "DDD..DDDDDDDDDDDDDDDDDDDDDDDDD");
       days(3, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
     },
     {{5, 7, 1, 3}}},
    {"WorkPartnerRestingThreeDaysIsTaken",
     work,
     [] {
       days(1, "....D.........................");
       days(2, "DD...DDDDDDDDDDDDDDDDDDDDDDDDD");
     },
     {{5, 7, 1, 2}}},
    {"WorkMembersBeforeTheMemberAreNeverTried",
     work,
     [] {
       days(3, "....D.........................");
       working({4, 5, 6, 7});
     },
     {}},
    {"WorkFirstAndLastDaysAreNeverTheDay",
     work,
     [] { days(1, "D............................D"); },
     {}},
    // Day 29 would give member 1 the day shift it may not work; day 30 is
    // never the later day.
    {"WorkLaterDayRefusedAfterTheExchangeUpToTheDayBeforeTheLast",
     work,
     [] {
       days(1, "..........................D...");
       days(2, "DDDDDDDDDDDDDDDDDDDDDDDDDD.DDD");
       working({3, 4, 5, 6, 7});
       p().UnavailTable(1, 29) = bit(kRowOfDay);
     },
     {}},
    // Member 2 may not work the day shift that the exchange would give it.
    {"WorkPartnerRefusedAfterTheExchangeIsPassedOver",
     work,
     [] {
       days(1, "....D.........................");
       days(2, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       days(3, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       working({4, 5, 6, 7});
       p().UnavailTable(2, 5) = bit(kRowOfDay);
     },
     {{5, 7, 1, 3}}},
    // Member 2 would hold 日, 夜 and a day off on days 10 .. 12 only when both
    // exchanges of the move are made; each alone breaks nothing.
    {"WorkBothDaysAreJudgedAsOneMove",
     work,
     [] {
       days(1, ".........D....................");
       days(2, "........N.NN..................");
       working({3, 4, 5, 6, 7});
       addKinsi(1, {bit(kDay), bit(kNight), 0});
     },
     {{10, 13, 1, 2}}},
    {"WorkOneCandidatePerMemberAndDay",
     work,
     [] { days(1, "....D......D.................."); },
     {{5, 7, 1, 2}, {12, 14, 1, 2}}},
    {"DayOffGoesToTheFirstLaterMemberWorking",
     dayOff,
     [] {
       days(1, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       working({3});
     },
     {{10, 0, 1, 3}}},
    {"DayOffMembersBeforeTheMemberAreNeverTried",
     dayOff,
     [] {
       days(3, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       working({1, 2});
     },
     {}},
    // Member 1 may not work the night shift that member 2 would hand it.
    {"DayOffPartnerRefusedAfterTheExchangeIsPassedOver",
     dayOff,
     [] {
       days(1, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       days(2, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN");
       working({3});
       p().UnavailTable(1, 10) = bit(kRowOfNight);
     },
     {{10, 0, 1, 3}}},
};
INSTANTIATE_TEST_SUITE_P(SingleDayRuns, SingleDaySearch, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SingleDayRuns, SwapListTextTakesTwoLinesPerCandidate) {
  testsupport::setMembers({{7, "青木"}, {12345678, "井上"}, {305, "上田"}});
  const QString text = generator::SwapListText({{5, 9, 1, 2}, {12, 0, 3, 1}});
  EXPECT_EQ(text, QStringLiteral(" 5日 &  9日 : \r\n       7 ⇔ 12345678\r\n"
                                 "12日 : \r\n     305 ⇔ 7\r\n"));
  EXPECT_EQ(generator::SwapListText({}), QString());
  model::resetPeriod();
}

// A cell changed by the command: member, day, new shift.
struct Cell {
  int member, day;
  int32_t shift;
};

struct CommandCase {
  const char* name;
  void (*command)();
  std::function<void()> setup;
  std::vector<int> answers;
  std::vector<const char*> messages;
  std::vector<Cell> changed;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class SingleDayCommand : public RuleTest, public ::testing::WithParamInterface<CommandCase> {
 protected:
  ui::ScopedScriptedUi m_ui;
};

// Member 1 has lone work days on the 5th and the 8th; member 2 rests the
// 5th and works the 9th.
void twoLoneWorkDays() {
  days(1, "....D..D.DDDDDDDDDDDDDDDDDDDDD");
  days(2, ".....DDDDDDDDDDDDDDDDDDDDDDDDD");
  working({3, 4, 5, 6, 7});
}

// Members 1 and 2 give their lone work days of the 5th and the 6th to
// member 3 (Id 106), who may not hold 日, 日 and two days off in a row:
// after the first exchange the second would make that sequence. The lone
// work days then fall on the 5th (member 3), the 6th and the 7th.
void workDaysSharingAPartner() {
  days(1, "....D.........................");
  days(2, "NNN..D........................");
  days(3, "NNN...DDDDDDDDDDDDDDDDDDDDDDDD");
  working({4, 5, 6, 7});
  addKinsi(1, {bit(kDay), bit(kDay), 0, 0});
}

// Member 1's day off on the 10th and member 2's on the 11th both go to
// member 3 (Id 106), who may rest two days in a row at most: after the
// first exchange it rests on the 9th and the 10th, so the second would make
// three.
void dayOffsSharingAPartner() {
  days(1, "........D.D...................");
  days(2, ".........D.D..................");
  days(3, ".......D.DDD..................");
  p().MaxRestRun = 2;
}

TEST_P(SingleDayCommand, ListsAsksExchangesAndCounts) {
  const CommandCase& c = GetParam();
  c.setup();
  ready();
  auto expected = p().Time_Table;
  for (const Cell& cell : c.changed) expected[cell.member][cell.day] = cell.shift;
  m_ui->msgBoxAnswers.assign(c.answers.begin(), c.answers.end());
  c.command();
  QStringList messages;
  for (const char* m : c.messages) messages << QString::fromUtf8(m);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), messages);
  for (const auto& shown : m_ui->shown) EXPECT_EQ(shown.title, shell::state().AppTitle);
  EXPECT_EQ(p().Time_Table, expected);
  for (const Cell& cell : c.changed)
    EXPECT_EQ(model::GetSheetText(cell.member, cell.day).toString(),
              common::GetShiftAbbr(cell.shift));
  const std::vector<float> sums = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

const CommandCase kCommandCases[] = {
    {"WorkDaysWithoutACandidate",
     generator::SwapSingleWorkDays,
     [] {
       days(1, "....D.........................");
       working({2, 3, 4, 5, 6, 7});
     },
     {},
     {"単日勤務個数 =1\r\n\r\n入れ替え可能な箇所はありませんでした。"},
     {}},
    {"WorkDaysAnsweredNo",
     generator::SwapSingleWorkDays,
     twoLoneWorkDays,
     {ui::vbNo},
     {"単日勤務個数 =2\r\n\r\n 5日 &  9日 : \r\n     101 ⇔ "
      "102\r\n\r\n入替可能です。実行しますか？"},
     {}},
    {"WorkDaysExchanged",
     generator::SwapSingleWorkDays,
     twoLoneWorkDays,
     {ui::vbYes},
     {"単日勤務個数 =2\r\n\r\n 5日 &  9日 : \r\n     101 ⇔ 102\r\n\r\n入替可能です。実行しますか？",
      " 5日 &  9日 : \r\n     101 ⇔ 102\r\n\r\n\r\nを入れ替えました。\r\n\r\n単日勤務個数 =0"},
     {{1, 5, 0}, {2, 5, kDay}, {1, 9, kDay}, {2, 9, 0}}},
    {"WorkDaysOnlyRowsThatMayStayAreApplied",
     generator::SwapSingleWorkDays,
     workDaysSharingAPartner,
     {ui::vbYes},
     {"単日勤務個数 =2\r\n\r\n 5日 &  7日 : \r\n     101 ⇔ 106\r\n 6日 &  8日 : \r\n     102 ⇔ "
      "106\r\n\r\n入替可能です。実行しますか？",
      " 5日 &  7日 : \r\n     101 ⇔ 106\r\n\r\n\r\nを入れ替えました。\r\n\r\n単日勤務個数 =3"},
     {{1, 5, 0}, {3, 5, kDay}, {1, 7, kDay}, {3, 7, 0}}},
    {"DayOffsWithoutACandidate",
     generator::SwapSingleDayOffs,
     [] { days(1, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD"); },
     {},
     {"単日休み個数 =1\r\n\r\n入れ替え可能な箇所はありませんでした。"},
     {}},
    {"DayOffsOnlyRowsThatMayStayAreApplied",
     generator::SwapSingleDayOffs,
     dayOffsSharingAPartner,
     {ui::vbYes},
     {"単日休み個数 =3\r\n\r\n10日 : \r\n     101 ⇔ 106\r\n11日 : \r\n     102 ⇔ 106\r\n"
      "\r\n入替可能です。実行しますか？",
      "10日 : \r\n     101 ⇔ 106\r\n\r\n\r\nを入れ替えました。\r\n\r\n単日休み個数 =1"},
     {{1, 10, kDay}, {3, 10, 0}}},
};
INSTANTIATE_TEST_SUITE_P(SingleDayRuns, SingleDayCommand, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
