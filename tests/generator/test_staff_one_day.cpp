// Staffing one day: the order of the shift types, the candidates' points,
// the sequences and combinations placed first, the shortfall accepted at
// the last try, and a failed try put back.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/log_files.h"
#include "common/random_series.h"
#include "common/shift_mask.h"
#include "common/text_file.h"
#include "generator/staff_one_day.h"
#include "rule_fixture.h"
#include "support/case_printer.h"

namespace rulestest {
namespace {

// Nine days before it carry the histories that are scored, and the days after it carry
// reservations and look-ahead. The expected log texts show this day as 04/10.
constexpr int kDayNo = 10;

// Fixture for staffing a single day. A test lays out history, reservations and requirements, calls
// ready(), and then runs StaffOneDay, PickMember or the scoring alone. The helpers address
// requirements by table row but roster cells by shift number, and the two differ.
class StaffOneDay : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    // A fatal assertion in the base SetUp ends only that function, so the failure has to be
    // checked here before the period is touched.
    if (HasFatalFailure()) return;
    // The seed is set before MyRandomize is called, so that the drawn orders repeat from run to
    // run.
    p().RND_SEED = -5;
    common::MyRandomize();
    // With every requirement at zero, a test staffs only what it asks for through need().
    for (auto& row : p().NeedTable) row.fill(0);
  }
  // Every member works 日 on days 1 .. 9.
  void workedBefore() {
    // Gives all rows the same history, so a later difference in points comes only from what a case
    // changes in one row.
    for (int m = 1; m <= p().Member_Cnt; ++m)
      for (int d = 1; d < kDayNo; ++d) p().Time_Table[m][d] = kDay;
  }
  // Takes the row of the shift table, not the shift number: 日 has number 1 but stands in row 3, so
  // need(kRowOfDay, 2) asks for two members on shift 1.
  void need(int row, int count, int day = kDayNo) { p().NeedTable[row][day] = count; }
  // Counts roster cells equal to the shift number; each comparison adds 0 or 1.
  int holding(int32_t s, int day = kDayNo) {
    int n = 0;
    for (int m = 1; m <= p().Member_Cnt; ++m) n += p().Time_Table[m][day] == s;
    return n;
  }
  // Returns the whole log file, so the tests look for a passage with contains() and do not depend
  // on the lines around it.
  QString log(const QString& name) {
    return textfile::read(m_dir.path() + QStringLiteral("/log/") + name);
  }
  // Points of every member row for the shift on the day.
  std::vector<int32_t> scores(int32_t s) {
    // Runs the scoring without staffing anything. Candidate k is member row k and entry 0 stays
    // unused. The points are read back from the same positions, which relies on ScoreCandidates
    // leaving the candidates in their order.
    const int n = p().Member_Cnt;
    generator::CandidateTable table(n + 1);
    for (int k = 1; k <= n; ++k) table[k][generator::candcol::Member] = k;
    generator::ScoreCandidates(table, n, kDayNo, s);
    std::vector<int32_t> byRow(n + 1);
    for (int k = 1; k <= n; ++k) byRow[k] = table[k][generator::candcol::Score];
    return byRow;
  }
};

// Checks three ways of ordering: the first try goes by 間隔, largest first; tries 2 to 5 read the
// table from the last row to the first; tries 6 and 7 need only return every type once.
TEST_F(StaffOneDay, ShiftOrderFollowsTheTry) {
  // Rows 1 .. 4 hold 半, 夜, 日, 公; 夜 has the largest 間隔, then 日.
  shiftColumn(kRowOfNight, model::shiftcol::間隔, 5);
  shiftColumn(kRowOfDay, model::shiftcol::間隔, 2);
  ready();
  for (int t = 1; t <= 7; ++t) {
    const std::vector<int32_t> order = generator::ShiftOrder(t);
    ASSERT_EQ(order.size(), 4u);
    if (t == 1) {
      EXPECT_EQ(order[0], kNight);
      EXPECT_EQ(order[1], kDay);
    } else if (t <= 5) {
      // Rows 4, 3, 2, 1 of the table, whatever their 間隔.
      EXPECT_EQ(order, (std::vector<int32_t>{kOff, kDay, kNight, kHalf})) << t;
    } else {
      // The order itself may vary here, so it is sorted first; the comparison then shows that no
      // type is lost or listed twice.
      std::vector<int32_t> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3, 4}));
    }
  }
  // Equal keys come in a drawn order: not always the table's.
  QSet<int32_t> thirds;
  // 夜 and 日 hold the first two places by their 間隔, so index 2 is the first place the tied 半 and 公
  // compete for. Twenty draws must show both of them there.
  for (int k = 0; k < 20; ++k) thirds << generator::ShiftOrder(1)[2];
  EXPECT_EQ(thirds, (QSet<int32_t>{kHalf, kOff}));
}

struct PointCase {
  const char* name;
  std::function<void()> setup;
  // A positive value means row 1 is preferred to row 2.
  int32_t delta;  // member row 1 against row 2
  bool absolute;  // delta is row 1's score itself
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class Points : public StaffOneDay, public ::testing::WithParamInterface<PointCase> {};

// Row 2 keeps its nine worked days and serves as the yardstick. Comparing differences keeps the
// cases independent of the base points both rows share.
TEST_P(Points, AgainstAMemberWhoWorkedEveryDay) {
  workedBefore();
  p().MaxRestRun = 3;
  const PointCase& c = GetParam();
  // The case "Same" has no setup, and calling an empty std::function would throw.
  if (c.setup) c.setup();
  ready();
  const std::vector<int32_t> s = scores(kDay);
  EXPECT_EQ(c.absolute ? s[1] : s[1] - s[2], c.delta);
}

// Each case changes row 1 and states the effect on its points for 日 on the 10th. With the 8th off,
// the 9th is a lone work day that working the 10th would extend, hence +10000. With the 9th off,
// working the 10th would leave a lone day off, hence -10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Points,
    ::testing::Values(
        PointCase{"Same", nullptr, 0, false},
        PointCase{"ExactlyOneWorkDayBefore", [] { p().Time_Table[1][8] = 0; }, 10000, false},
        PointCase{"ExactlyOneDayOffBefore", [] { p().Time_Table[1][9] = 0; }, -10000, false},
        PointCase{"RestRunAtTheLimit",
                  [] {
                    // The 7th to the 9th make three days off, equal to MaxRestRun, so another day
                    // off on the 10th would exceed the limit.
                    for (int d = 7; d <= 9; ++d) p().Time_Table[1][d] = 0;
                  },
                  21000, false},
        PointCase{"ReservedDaysOffAfterReachTheLimit",
                  [] {
                    // The days off reserved on the 11th and 12th would form a run of three
                    // together with the 10th, which is the limit, although the member worked on
                    // the 9th.
                    p().ReserveTable(1, 11) = kOff;
                    p().ReserveTable(1, 12) = kOff;
                  },
                  20000, false},
        PointCase{"NextDayOffOnly", [] { p().Time_Table[1][12] = kDay; }, -300, false},
        PointCase{"NextDayWorked", [] { p().Time_Table[1][11] = kDay; }, -600, false},
        PointCase{"TwoDaysAheadAllUnavailable",
                  [] {
                    // Two blocked days ahead are worth 200 and the four of the next case 400, so
                    // 100 for each day on which no shift is possible.
                    for (int d = 11; d <= 12; ++d)
                      p().UnavailTable(1, d) = common::GetAllShiftRowMask();
                  },
                  200, false},
        PointCase{"FourDaysAheadAllUnavailable",
                  [] {
                    for (int d = 11; d <= 14; ++d)
                      p().UnavailTable(1, d) = common::GetAllShiftRowMask();
                  },
                  400, false},
        PointCase{"LastSameShiftFarBehind",
                  [] {
                    shiftColumn(kRowOfDay, model::shiftcol::間隔, 2);
                    // The 日 history is overwritten with 夜 first, so that the single 日 set below is
                    // the last one: five days back for row 1, one day back for row 2, against a 間隔
                    // of 2.
                    for (int m = 1; m <= 2; ++m)
                      for (int d = 1; d < kDayNo; ++d) p().Time_Table[m][d] = kNight;
                    p().Time_Table[1][5] = kDay;
                    p().Time_Table[2][9] = kDay;
                  },
                  30000, false},
        PointCase{"UndecidedReservationRanksFirst",
                  [] {
                    // A day off on the 9th costs 10000 in the case above; with this reservation on
                    // the day itself, row 1 must nevertheless score exactly 65000.
                    p().ReserveTable(1, kDayNo) = 200;
                    p().Time_Table[1][9] = 0;
                  },
                  65000, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffOneDay, StaffsEveryShiftAndKeepsTheSums) {
  workedBefore();
  for (int m = 1; m <= 3; ++m) p().Time_Table[m][9] = 0;
  need(kRowOfDay, 2);
  need(kRowOfNight, 1);
  ready();
  EXPECT_EQ(generator::StaffOneDay(kDayNo, 1), 1.0f);
  EXPECT_EQ(holding(kDay), 2);
  EXPECT_EQ(holding(kNight), 1);
  // The sums kept up during staffing are copied before CalcMemberSum rebuilds them from the
  // roster; taken afterwards, the two snapshots would agree trivially.
  const std::vector<float> kept = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), kept);
  EXPECT_EQ(generator::state().WeekLimitNote, QString());
}

// Eight members are required for 日 and only seven exist, so the try cannot succeed. Roster,
// reservations and sums must then equal their copies from before the call, while the failed column
// stays readable in LastDayColumn.
TEST_F(StaffOneDay, FailedTryPutsEverythingBackAndKeepsItsColumn) {
  need(kRowOfNight, 1);
  need(kRowOfDay, 8);  // 7 members
  addHissu(bit(kNight), bit(kOff));
  ready();
  const auto roster = p().Time_Table;
  const auto reserved = p().ReserveTable;
  const std::vector<float> sums = testsupport::sumsSnapshot();
  EXPECT_EQ(generator::StaffOneDay(kDayNo, 1), 0.0f);
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_EQ(p().ReserveTable, reserved);
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  // Entry 0 belongs to no member and is skipped. The seven counted cells show that every member
  // had been given 日 or 夜 before the roster was put back.
  const std::vector<int32_t>& column = generator::state().LastDayColumn;
  EXPECT_EQ(std::count(column.begin() + 1, column.end(), kDay) +
                std::count(column.begin() + 1, column.end(), kNight),
            7);
  const QString text = log(QStringLiteral("log_result.txt"));
  EXPECT_TRUE(text.contains(QStringLiteral("月日=04/10,勤務=1(日勤),適合無し")))
      << text.toStdString();
  // The table counts the try's column before it is put back.
  EXPECT_TRUE(text.contains(
      QStringLiteral("勤務番号　必要人数　確保人数\r\n       3　       0　       0　\r\n"
                     "       2　       1　       0　\r\n       1　       8　       7　\r\n"
                     "       4　       0　       0　\r\n")))
      << text.toStdString();
}

struct RelaxCase {
  const char* name;
  int tryNo;
  // Goes to KakuhoRelax, while the next field marks the shift type as exempt from relaxing. A
  // shortfall passes only with relax 1, excluded 0 and try 10.
  int relax;
  int excluded;
  float result;
};
void PrintTo(const RelaxCase& c, std::ostream* os) { *os << c.name; }

class Shortfall : public StaffOneDay, public ::testing::WithParamInterface<RelaxCase> {};

// Nine are required of seven members, so two are missing in every case and only the settings
// decide the result.
TEST_P(Shortfall, AcceptedOnlyAtTheLastTryWhenRelaxed) {
  const RelaxCase& c = GetParam();
  need(kRowOfDay, 9);
  need(kRowOfNight, 0);
  p().KakuhoRelax = c.relax;
  shiftColumn(kRowOfDay, model::shiftcol::緩和対象外, c.excluded);
  ready();
  EXPECT_EQ(generator::StaffOneDay(kDayNo, c.tryNo), c.result);
  const QString warning = log(QStringLiteral("log_warning.txt"));
  // Compares presence with acceptance, so a refused shortfall must also leave no such warning.
  EXPECT_EQ(warning.contains(QStringLiteral("04/10   勤務=日勤 要員確保不足！\t7/9(確保/要求)")),
            c.result == 1.0f)
      << warning.toStdString();
  // An accepted shortfall keeps all seven members on 日; a refused one leaves none, as the day is
  // put back.
  EXPECT_EQ(holding(kDay), c.result == 1.0f ? 7 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Shortfall,
                         ::testing::Values(RelaxCase{"LastTryRelaxed", 10, 1, 0, 1.0f},
                                           RelaxCase{"EarlierTry", 9, 1, 0, 0.0f},
                                           RelaxCase{"NotRelaxed", 10, 0, 0, 0.0f},
                                           RelaxCase{"TypeExcludedFromRelaxing", 10, 1, 1, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CarryCase {
  const char* name;
  int day;
  int useInit;
  // Members of this group are exempt from the sequence: with "1" the member of group 1 gets
  // nothing, with "3" it does. An empty text exempts nobody.
  QString group;  // of the required sequence
  int32_t next;   // the shift required after 夜
  int planned;    // work days of the member
  bool carried;
  int member = 1;     // row 1: Id 101, group 1; row 5: Id 103, no group
  int weekLimit = 0;  // with a limit, the week of the day is full
};
void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class Carry : public StaffOneDay, public ::testing::WithParamInterface<CarryCase> {};

// No requirement is set, so whatever appears on the day can only come from the sequence begun by 夜
// the day before. A shift that would be work is dropped when the planned days or the week are used
// up; a day off is still carried.
TEST_P(Carry, RequiredSequenceFromTheDayBefore) {
  const CarryCase& c = GetParam();
  addHissu(bit(kNight), bit(c.next), c.group);
  p().UseInitValue = c.useInit;
  p().PlanWorkDays[c.member] = c.planned;
  // For day 1 this writes day 0, the day before the period, which counts only when UseInitValue is
  // set.
  p().Time_Table[c.member][c.day - 1] = kNight;
  // With a limit of 1, the two work days on the 8th and 9th already fill the week. Such a case
  // needs a day of at least 2, because the cell two days back is written.
  if (c.weekLimit > 0) {
    p().WeekWorkMax = c.weekLimit;
    p().Time_Table[c.member][c.day - 2] = kDay;
  }
  ready();
  EXPECT_EQ(generator::StaffOneDay(c.day, 1), 1.0f);
  EXPECT_EQ(p().Time_Table[c.member][c.day], c.carried ? c.next : 0);
  // The carried shift is also entered as a reservation, not just in the roster.
  EXPECT_EQ(p().ReserveTable(c.member, c.day), c.carried ? c.next : 0);
}

// The night is member row 1's only work day of the period.
INSTANTIATE_TEST_SUITE_P(
    Cases, Carry,
    ::testing::Values(
        CarryCase{"FromTheDayBefore", kDayNo, 0, QString(), kHalf, 30, true},
        CarryCase{"FromDayZeroWithInitialValues", 1, -1, QString(), kHalf, 30, true},
        CarryCase{"NotFromDayZeroWithout", 1, 0, QString(), kHalf, 30, false},
        CarryCase{"NotForMembersOfTheRowsGroup", kDayNo, 0, QStringLiteral("1"), kHalf, 30, false},
        CarryCase{"ForMembersOfOtherGroups", kDayNo, 0, QStringLiteral("3"), kHalf, 30, true},
        CarryCase{"DayOffToAMemberWhoWorkedThePlannedDays", kDayNo, 0, QString(), kOff, 1, true},
        CarryCase{"NoWorkPastThePlannedDays", kDayNo, 0, QString(), kHalf, 1, false},
        CarryCase{"ForMembersWithoutAGroup", kDayNo, 0, QString(), kHalf, 30, true, 5},
        CarryCase{"DayOffInAFullWeek", kDayNo, 0, QString(), kOff, 30, true, 1, 1},
        CarryCase{"NoWorkInAFullWeek", kDayNo, 0, QString(), kHalf, 30, false, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Whoever is picked for 夜 on the 10th must at once receive 半 on the 11th, in both the roster and
// the reservations, and the sums must include that later day.
TEST_F(StaffOneDay, ChainOfTheChosenMemberIsReservedAhead) {
  addHissu(bit(kNight), bit(kHalf));
  need(kRowOfNight, 1);
  ready();
  EXPECT_EQ(generator::StaffOneDay(kDayNo, 1), 1.0f);
  int chosen = 0;
  for (int m = 1; m <= p().Member_Cnt; ++m)
    if (p().Time_Table[m][kDayNo] == kNight) chosen = m;
  // Stops the test when nobody was found, since row 0 is no member.
  ASSERT_GT(chosen, 0);
  EXPECT_EQ(p().Time_Table[chosen][kDayNo + 1], kHalf);
  EXPECT_EQ(p().ReserveTable(chosen, kDayNo + 1), kHalf);
  const std::vector<float> kept = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), kept);
}

struct CombinationCase {
  const char* name;
  // 0 makes the combination binding; 1 lets it go unmet, but only at the last try.
  int effort;
  int tryNo;
  float result;
  const char* logged;  // the file that tells
  const char* text;
};
void PrintTo(const CombinationCase& c, std::ostream* os) { *os << c.name; }

class RequiredCombination : public StaffOneDay,
                            public ::testing::WithParamInterface<CombinationCase> {};

// Members 101 and 102 may not work 日 on the day; one of them is required.
TEST_P(RequiredCombination, UnplaceableMember) {
  const CombinationCase& c = GetParam();
  need(kRowOfDay, 1);
  p().CombMustList.push_back(comb(kDay, 1, {101, 102}, QString(), c.effort));
  for (int m = 1; m <= 2; ++m) p().UnavailTable(m, kDayNo) = bit(kRowOfDay);
  ready();
  // Five other members could fill the single 日, so a failure here comes from the combination and
  // not from a lack of staff.
  EXPECT_EQ(generator::StaffOneDay(kDayNo, c.tryNo), c.result);
  const QString text = log(QString::fromUtf8(c.logged));
  EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequiredCombination,
    ::testing::Values(
        CombinationCase{
            "Required", 0, 1, 0.0f, "log_result.txt",
            "日=04/10 勤務=日勤 組合せ必須メンバー失敗！ 必要要員数<必須メンバー数(1人)"},
        CombinationCase{"EffortAtTheLastTry", 1, 10, 1.0f, "log_warning.txt",
                        "04/10   勤務=日勤 組合せ必須メンバー失敗！0/1(1人)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counterpart of the case at try 10: one try earlier the same combination still fails the day, and
// nobody keeps the shift.
TEST_F(StaffOneDay, EffortCombinationBeforeTheLastTryFailsTheDay) {
  need(kRowOfDay, 1);
  p().CombMustList.push_back(comb(kDay, 1, {101, 102}, QString(), 1));
  for (int m = 1; m <= 2; ++m) p().UnavailTable(m, kDayNo) = bit(kRowOfDay);
  ready();
  EXPECT_EQ(generator::StaffOneDay(kDayNo, 9), 0.0f);
  EXPECT_EQ(holding(kDay), 0);
}

TEST_F(StaffOneDay, RequiredCombinationIsPlacedFirst) {
  need(kRowOfDay, 1);
  // Ids 103 and 105: rows 5 and 4.
  p().CombMustList.push_back(comb(kDay, 1, {103, 105}));
  ready();
  // The choice involves draws, so it is repeated. Only one member is needed, which means a place
  // given to anybody else first would leave the pair without one.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(generator::StaffOneDay(kDayNo, 1), 1.0f);
    EXPECT_EQ(holding(kDay), 1);
    EXPECT_TRUE(p().Time_Table[5][kDayNo] == kDay || p().Time_Table[4][kDayNo] == kDay);
    // neutralise() clears what the round set up, so the requirement and the combination are
    // entered again for the next one.
    neutralise();
    need(kRowOfDay, 1);
    p().CombMustList.push_back(comb(kDay, 1, {103, 105}));
    ready();
  }
}

TEST_F(StaffOneDay, PartnersOfAFullCombinationWorkTogether) {
  p().CombMustList.push_back(comb(kNight, 2, {101, 103}));
  p().CombMustList.push_back(comb(kDay, 1, {102, 106}));  // not every member required
  ready();
  // Pair_Check takes a member row and returns the partner's row, or 0 for none. Ids 101 and 103
  // stand in rows 1 and 5 and both are required, so each is the other's partner; one out of two,
  // as for 日, binds nobody.
  EXPECT_EQ(generator::Pair_Check(1, kNight), 5);
  EXPECT_EQ(generator::Pair_Check(5, kNight), 1);
  EXPECT_EQ(generator::Pair_Check(1, kDay), 0);
  EXPECT_EQ(generator::Pair_Check(2, kDay), 0);
  EXPECT_EQ(generator::Pair_Check(3, kNight), 0);
  // Whoever is picked for 夜 first, a partner comes along.
  p().CombMustList.resize(1);
  p().CombMustList.push_back(comb(kNight, 2, {101, 103}));
  // Only rows 1 and 5 remain able to take 夜, so the first pick is one of the pair.
  for (int m = 2; m <= p().Member_Cnt; ++m)
    if (m != 5) p().UnavailTable(m, kDayNo) = bit(kRowOfNight);
  // One member is required, yet two end up on 夜: the partner is placed even beyond the
  // requirement.
  need(kRowOfNight, 1);
  ready();
  EXPECT_EQ(generator::StaffOneDay(kDayNo, 1), 1.0f);
  EXPECT_EQ(p().Time_Table[1][kDayNo], kNight);
  EXPECT_EQ(p().Time_Table[5][kDayNo], kNight);
}

TEST_F(StaffOneDay, ShiftThatNoWorkMayFollowGoesToWhoeverIsReservedOffNext) {
  // Rows 6 and 4 both qualify by being reserved off on the 11th, and row 4 is the expected pick.
  // Row 2 is reserved for work that day and is barred from 夜 as well.
  p().NextDayNG[kNight] = 7;  // no 日, 夜 or 半 after 夜
  p().ReserveTable(6, kDayNo + 1) = kOff;
  p().ReserveTable(4, kDayNo + 1) = kOff;
  p().ReserveTable(2, kDayNo + 1) = kDay;
  p().UnavailTable(2, kDayNo) = bit(kRowOfNight);
  ready();
  // PickMember is called directly here, so the test fills the member order itself.
  common::RandomPermutation(model::period().MemberOrder, p().Member_Cnt);
  QString reasons;
  EXPECT_EQ(generator::PickMember(kNight, kDayNo, reasons), 4);
  EXPECT_EQ(reasons, QString());
  // Without such a member the points decide, and refusals are listed only
  // when nobody is chosen.
  p().ReserveTable(6, kDayNo + 1) = p().ReserveTable(4, kDayNo + 1) = 0;
  // With everyone barred the pick is 0, and the reasons hold one line for each member.
  for (int m = 1; m <= p().Member_Cnt; ++m) p().UnavailTable(m, kDayNo) = bit(kRowOfNight);
  ready();
  EXPECT_EQ(generator::PickMember(kNight, kDayNo, reasons), 0);
  EXPECT_TRUE(reasons.startsWith(QStringLiteral("  1:101→不可:個人不可条件と一致\r\n  2:102→")))
      << reasons.toStdString();
  EXPECT_EQ(reasons.count(QStringLiteral("\r\n")), p().Member_Cnt);
}

TEST_F(StaffOneDay, NoRequirementNoStaffing) {
  ready();
  // A day without requirements counts as staffed, so the result is 1 and not the 0 of a failed
  // try.
  EXPECT_EQ(generator::StaffOneDay(kDayNo, 1), 1.0f);
  EXPECT_EQ(holding(kDay) + holding(kNight) + holding(kHalf), 0);
}

}  // namespace
}  // namespace rulestest
