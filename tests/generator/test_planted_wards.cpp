// Whole creation runs on wards that a planted roster staffs fully, judged by
// the roster checker of the tests: the stored roster never breaks a cell
// rule (next-day pair, forbidden or required sequence, unavailable or
// reserved cell), and every other break is in the program's own reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>

#include "attempt_fixture.h"
#include "generator/creation_run.h"
#include "model/period_store.h"
#include "support/roster_checker.h"
#include "support/run_reports.h"
#include "support/ward_generator.h"

namespace attempttest {
namespace {

using rostercheck::Break;
using rostercheck::Rule;
using testsupport::PlantedWard;

QString listed(const std::vector<Break>& breaks) {
  QString text;
  for (const Break& b : breaks) text += b.text() + u'\n';
  return text;
}

struct PlantedCase {
  std::string name;
  unsigned seed;
  int members;
};
void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class PlantedRoster : public AttemptTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedRoster, BreaksNoRuleOfItsWard) {
  const testsupport::PlantedWard w =
      testsupport::GeneratePlantedWard(GetParam().seed, GetParam().members);
  testsupport::WritePlantedWard(w);
  testsupport::StorePlantedRoster(w);
  const std::vector<Break> breaks = rostercheck::CheckStoredRoster(db::Cn().handle());
  EXPECT_TRUE(breaks.empty()) << listed(breaks).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlantedRoster,
                         ::testing::Values(PlantedCase{"Seed1Of8", 1, 8},
                                           PlantedCase{"Seed2Of15", 2, 15},
                                           PlantedCase{"Seed3Of30", 3, 30},
                                           PlantedCase{"Seed4Of60", 4, 60},
                                           PlantedCase{"Seed5Of151", 5, 151}),
                         [](const auto& info) { return info.param.name; });

// One cell of a planted roster changed breaks the rule that the case names.
struct MutationCase {
  std::string name;
  Rule rule;
  // Member, day and shift of the cell to change, drawn from the ward.
  std::function<std::array<int, 3>(const PlantedWard&)> cell;
};
void PrintTo(const MutationCase& c, std::ostream* os) { *os << c.name; }

class CheckerFinds : public AttemptTest, public ::testing::WithParamInterface<MutationCase> {};

TEST_P(CheckerFinds, TheRuleThatAChangedCellBreaks) {
  const PlantedWard w = testsupport::GeneratePlantedWard(3, 30);
  testsupport::WritePlantedWard(w);
  testsupport::StorePlantedRoster(w);
  const auto [member, day, shift] = GetParam().cell(w);
  ASSERT_GT(member, 0);
  exec(QStringLiteral("UPDATE T_勤務表 SET 勤務No=%1 WHERE ID=%2 AND 日付='%3'")
           .arg(shift)
           .arg(testsupport::wardMemberId(member))
           .arg(QDate(2024, w.base.days == 31 ? 3 : 4, day).toString(Qt::ISODate)));
  const std::vector<Break> breaks = rostercheck::CheckStoredRoster(db::Cn().handle());
  EXPECT_TRUE(std::any_of(breaks.begin(), breaks.end(), [&](const Break& b) {
    return b.rule == GetParam().rule && b.memberId == testsupport::wardMemberId(member);
  })) << listed(breaks).toStdString();
}

// The first planted cell holding the first shift of a required sequence.
std::array<int, 3> chainSuccessor(const PlantedWard& w) {
  for (int m = 1; m <= w.base.members; ++m)
    for (int d = 1; d < w.base.days; ++d)
      if (w.planted[m][d] > 0 && (1 << (w.planted[m][d] - 1)) == w.required.front().masks[0])
        return {m, d + 1, 0};
  return {0, 0, 0};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckerFinds,
    ::testing::Values(
        MutationCase{"AReservedCellChanged", Rule::Reserved,
                     [](const PlantedWard& w) -> std::array<int, 3> {
                       const auto& c = w.reserved.front();
                       return {c.member, c.day, c.value == 1 ? 2 : 1};
                     }},
        MutationCase{
            "AnUnavailableShift", Rule::Unavailable,
            [](const PlantedWard& w) -> std::array<int, 3> {
              const auto& c = w.unavailable.front();
              return {c.member, c.day, std::countr_zero(static_cast<unsigned>(c.value)) + 1};
            }},
        MutationCase{"ARequiredSuccessorTakenAway", Rule::Required, chainSuccessor},
        MutationCase{"ADayOffMoreThanPlanned", Rule::PlannedDaysOff,
                     [](const PlantedWard& w) -> std::array<int, 3> {
                       for (int d = 1; d <= w.base.days; ++d)
                         if (w.planted[1][d] == 1) return {1, d, 0};
                       return {0, 0, 0};
                     }}),
    [](const auto& info) { return info.param.name; });

class PlantedWardRun : public AttemptTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedWardRun, KeepsEveryCellRuleAndReportsEveryOtherBreak) {
  const testsupport::PlantedWard w =
      testsupport::GeneratePlantedWard(GetParam().seed, GetParam().members);
  testsupport::WritePlantedWard(w);
  loadWard();
  generator::RunCreation();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const std::vector<Break> breaks = rostercheck::CheckStoredRoster(db::Cn().handle());
  const rostercheck::RunReports reports = rostercheck::CollectRunReports();
  ASSERT_TRUE(reports.read);
  std::vector<Break> cellBreaks, unreported;
  for (const Break& b : breaks) {
    if (rostercheck::isCellRule(b.rule))
      cellBreaks.push_back(b);
    else if (!rostercheck::isReported(b, reports))
      unreported.push_back(b);
  }
  EXPECT_TRUE(cellBreaks.empty()) << listed(cellBreaks).toStdString();
  EXPECT_TRUE(unreported.empty()) << listed(unreported).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlantedWardRun,
                         ::testing::Values(PlantedCase{"Seed8001Of8", 8001, 8},
                                           PlantedCase{"Seed8002Of8", 8002, 8},
                                           PlantedCase{"Seed15001Of15", 15001, 15},
                                           PlantedCase{"Seed15002Of15", 15002, 15},
                                           PlantedCase{"Seed15003Of15", 15003, 15},
                                           PlantedCase{"Seed30001Of30", 30001, 30},
                                           PlantedCase{"Seed30010Of30", 30010, 30}),
                         [](const auto& info) { return info.param.name; });

// A ward whose first try fails on a day on the fixed series -1: the tries
// after a failed one seed series of their own, so the run staffs every day
// well within the time limit of one minute instead of repeating the failed
// try, and a second run on the same series makes the same roster.
class RetryOnAFixedSeries : public AttemptTest {
 protected:
  // One run; the roster it leaves, member by member.
  std::vector<std::vector<int32_t>> run() {
    generator::resetState();
    ui::resetHeadlessControlWindow();
    shell::state().StopFlag = 0;
    loadWard();
    generator::RunCreation();
    const model::PeriodState& p = model::period();
    std::vector<std::vector<int32_t>> roster;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      roster.emplace_back(p.Time_Table[m].begin() + 1, p.Time_Table[m].begin() + p.Day_Cnt + 1);
    return roster;
  }
};

TEST_F(RetryOnAFixedSeries, StaffsEveryDayAndRepeatsItsRoster) {
  testsupport::PlantedWard w = testsupport::GeneratePlantedWard(8, 12);
  w.base.autoRetry = 1;
  w.base.seed = -1;
  testsupport::WritePlantedWard(w);
  const std::vector<std::vector<int32_t>> first = run();
  // The first try of the one pass failed, a later one staffed every day.
  EXPECT_EQ(generator::state().MakeLoopNo, 1);
  EXPECT_GE(model::period().RunCount, 2);
  EXPECT_EQ(model::period().MakeState, 1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).filter(QStringLiteral("制限時間")),
            QStringList());
  EXPECT_EQ(run(), first);
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const std::vector<Break> breaks = rostercheck::CheckStoredRoster(db::Cn().handle());
  EXPECT_TRUE(std::none_of(breaks.begin(), breaks.end(), [](const Break& b) {
    return b.rule == Rule::HeadCount;
  })) << listed(breaks).toStdString();
}

}  // namespace
}  // namespace attempttest
