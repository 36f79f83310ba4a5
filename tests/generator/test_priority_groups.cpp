// Priority groups: shifts handed from non-members to members of the group
// named by the shift type, each exchange judged, in tries.

#include <gtest/gtest.h>

#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/priority_groups.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "roster_letters.h"

namespace {

using namespace rulestest;

// These tests lay out a few member rows, name a group on the night shift type and check who holds
// the night afterwards. nightsFor() finishes the preparation with ready(), so rows, unavailability
// and start day are set before it. Some tests then call AssignPriorityGrp() for one pass, others
// AdjPriorityGrp() for the numbered tries. Results are read back from the roster, the member sums,
// the sheet and the progress texts recorded by m_ui.
class PriorityGroups : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    model::LayoutSheetGrids(false);
  }
  void nightsFor(const QString& group) {
    shiftColumn(kRowOfNight, model::shiftcol::優先GRP, group);
    ready();
  }
  // Reads one day as a column: the letter at index m - 1 belongs to member m, so "DN....." is D
  // for member 1, N for member 2 and nothing for the rest.
  static std::string day(int d) {
    std::string s;
    for (int m = 1; m <= 7; ++m) s += rowOf(m)[d - 1];
    return s;
  }
};

struct AssignCase {
  const char* name;
  QString group;
  std::function<void()> setup;
  std::string day3;  // members 1 .. 7 on day 3 afterwards
};
// gtest finds this by argument-dependent lookup and prints the case name on a failure; without it
// the struct would appear as raw bytes.
void PrintTo(const AssignCase& c, std::ostream* os) { *os << c.name; }

class AssignPriority : public PriorityGroups, public ::testing::WithParamInterface<AssignCase> {};

TEST_P(AssignPriority, HandsTheShiftToGroupMembers) {
  const AssignCase& c = GetParam();
  setRow(1, "..N");
  setRow(2, "..D");
  // The setup follows the two default rows so that a case can overwrite them, as MemberAlreadyOnIt
  // does with row 2.
  c.setup();
  nightsFor(c.group);
  const std::string before = day(3);
  generator::AssignPriorityGrp();
  EXPECT_EQ(day(3), c.day3);
  // Recalculating from scratch must give the same sums, which shows that the pass kept them in
  // step with the cells it exchanged.
  const auto kept = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), kept);
  for (int m = 1; m <= 7; ++m) {
    if (before[m - 1] != c.day3[m - 1])
      EXPECT_EQ(model::GetSheetShift(m, 3), p().Time_Table[m][3]) << "shown, member " << m;
  }
}

// Group 2 is row 2; group 3 rows 2, 3, 5, 6 and 7.
const AssignCase kAssignCases[] = {
    {"ToTheMemberOfTheGroup", QStringLiteral("2"), [] {}, "DN....."},
    {"NoGroupNothingMoves", QString(), [] {}, "ND....."},
    {"GroupThatDoesNotExist", QStringLiteral("8"), [] {}, "ND....."},
    {"MemberAlreadyOnIt", QStringLiteral("2"), [] { setRow(2, "..N"); }, "NN....."},
    {"RefusedExchangeLeavesNoTrace", QStringLiteral("2"),
     [] { p().UnavailTable(2, 3) = bit(kRowOfNight); }, "ND....."},
    {"DaysBeforeTheStartToo", QStringLiteral("2"), [] { p().StartDayIdx = 10; }, "DN....."},
    // After the hand-over member 1 is offered to the later members as well.
    {"ScanGoesOnWithTheSameMember", QStringLiteral("3"),
     [] {
       // Member 1 first trades N for member 2's D, then that D for member 3's H, ending as H, N,
       // D. Members 5 to 7 hold N throughout.
       setRow(3, "..H");
       for (int m = 5; m <= 7; ++m) setRow(m, "..N");
     },
     "HND.NNN"},
};
INSTANTIATE_TEST_SUITE_P(PriorityGroups, AssignPriority, ::testing::ValuesIn(kAssignCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PriorityGroups, JudgeRefusesToHandTheShiftBack) {
  setRow(1, "..N");
  setRow(2, "..D");
  nightsFor(QStringLiteral("2"));
  generator::AssignPriorityGrp();
  ASSERT_EQ(day(3), "DN.....");
  // The night is put back on member 1 by hand because the judge looks at cells as they stand after
  // an exchange.
  generator::SwapCell(2, 1, 3);
  int32_t code = 0;
  EXPECT_EQ(generator::ChkSwappable(generator::kModeWorkDays, 3, 2, 1, code), -1);
  EXPECT_EQ(code % 1000, 180);
}

TEST_F(PriorityGroups, WithoutPriorityGroupNothingRunsOrShows) {
  setRow(1, "NDNDND");
  EXPECT_FALSE(generator::HasPriorityGrp());
  generator::AdjPriorityGrp();
  EXPECT_TRUE(m_ui->texts(QStringLiteral("splash")).isEmpty());
  EXPECT_TRUE(m_ui->texts(QStringLiteral("status")).isEmpty()) << "no random exchange";
}

TEST_F(PriorityGroups, TriesShowTheirNumber) {
  db::SetDt(db::keys::T_基本設定::優先割当試行回数, 3);
  setRow(1, "..N");
  setRow(2, "..D");
  nightsFor(QStringLiteral("2"));
  EXPECT_TRUE(generator::HasPriorityGrp());
  generator::AdjPriorityGrp();
  QStringList tries;
  // The splash list also holds other texts, so only those with the progress prefix are compared.
  for (const QString& s : m_ui->texts(QStringLiteral("splash")))
    if (s.startsWith(QStringLiteral("優先割当"))) tries << s;
  EXPECT_EQ(tries, QStringList({QStringLiteral("優先割当処理中・・・・ 1/3"),
                                QStringLiteral("優先割当処理中・・・・ 2/3"),
                                QStringLiteral("優先割当処理中・・・・ 3/3")}));
  EXPECT_EQ(m_ui->texts(QStringLiteral("splash")).last(), QString());
  for (int d = 1; d <= 30; ++d)
    if (p().Time_Table[1][d] == kNight) ADD_FAILURE() << "member 1 kept a night on day " << d;
}

TEST_F(PriorityGroups, NoTriesOnlyClearsTheProgress) {
  db::SetDt(db::keys::T_基本設定::優先割当試行回数, 0);
  nightsFor(QStringLiteral("2"));
  generator::AdjPriorityGrp();
  // With zero tries the single text is the empty one that clears the display; no numbered message
  // comes before it.
  EXPECT_EQ(m_ui->texts(QStringLiteral("splash")), QStringList{QString()});
}

}  // namespace
