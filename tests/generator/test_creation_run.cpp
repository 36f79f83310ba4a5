// Whole creation runs on small wards: the standard run and its closing, a
// failed attempt, best-candidate mode with its list and restore, and the
// procedures of the run that other windows call.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "attempt_fixture.h"
#include "common/random_series.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/vb_date.h"
#include "db/settings_store.h"
#include "generator/best_list.h"
#include "generator/creation_load.h"
#include "generator/creation_run.h"
#include "generator/make_attempt.h"
#include "generator/result_list_window.h"
#include "generator/time_limit.h"
#include "model/period_store.h"
#include "support/case_printer.h"

namespace attempttest {
namespace {

namespace keys = db::keys;
model::PeriodState& p() { return model::period(); }
ui::HeadlessControlWindow& control() {
  return static_cast<ui::HeadlessControlWindow&>(ui::controlWindow());
}

class CreationRunTest : public AttemptTest {
 protected:
  bool shownWith(const QString& kind, const QString& part) {
    for (const auto& s : m_ui->shown)
      if (s.kind == kind && (s.text.contains(part) || s.title == part)) return true;
    return false;
  }
  int storedSeed() { return db::GetDt(keys::T_プログラム設定値::乱数系列).toLong(); }
  struct StoredCell {
    int shift = 0;
    bool marked = false;  // 予約
  };
  // The stored roster by member and day.
  static std::map<std::pair<int, int>, StoredCell> storedRoster() {
    std::map<std::pair<int, int>, StoredCell> cells;
    db::Recordset rs;
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT ID, 日付, 勤務No, 予約 FROM T_勤務表"), db::Cn(),
                        db::adOpenKeyset, db::adLockReadOnly));
    for (; !rs.Eof(); rs.MoveNext())
      cells[{static_cast<int>(rs.value(0).toLong()) - testsupport::wardMemberId(0),
             vb::Day(rs.value(1).toDate())}] = {static_cast<int>(rs.value(2).toLong()),
                                                rs.value(3).toLong() != 0};
    return cells;
  }
  // Five on duty every day leaves each of twelve members about 17 days off:
  // 5 planned days off cannot be met, whatever the tries, and with the work
  // days adjusted and retries on every pass ends in a new one. weekLimit:
  // 週間勤務日数上限.
  void prepareUnmetPlan(int weekLimit = 6) {
    testsupport::Ward w = feasibleWard();
    w.plannedOff = 5;
    w.autoRetry = 1;
    w.weekLimit = weekLimit;
    prepare(w);
    db::SetDt(keys::T_基本設定::勤務日数調整, -1);
  }
};

TEST_F(CreationRunTest, StandardRunEndsCompletedWithTheRosterUnsavedAndItsShortfallsLogged) {
  // More nights than the period has for each member: a lower limit left short.
  prepare(feasibleWard(), {QStringLiteral("UPDATE T_勤務種別表 SET 回数下限=20 WHERE [No]=3")});
  generator::RunCreation();
  EXPECT_TRUE(shownWith(QStringLiteral("msgBox"), QStringLiteral("確保不足")));
  EXPECT_TRUE(logText(QStringLiteral("log_warning.txt")).contains(QStringLiteral("勤務:3")));
  EXPECT_TRUE(shownWith(QStringLiteral("messageWindow"), QStringLiteral("作成完了")));
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  EXPECT_EQ(model::period().MakeState, 1);
  EXPECT_EQ(logText(QStringLiteral("log_result.txt")), QString());
  EXPECT_FALSE(control().rosterStopVisible());
  EXPECT_EQ(control().rosterStops.first(), true);
  EXPECT_EQ(shell::state().StopFlag, 0);
  // The log menus follow the files.
  EXPECT_FALSE(control().menuEnabled(QStringLiteral("mnu実行結果ログ表示"), -1));
  EXPECT_TRUE(control().menuEnabled(QStringLiteral("mnu実行結果注意ログ表示"), -1));
  // The warning list of the run stays open for the user.
  EXPECT_TRUE(generator::frmリスト結果().visible);
}

TEST_F(CreationRunTest, StopDuringTheExchangeOptimiserEndsTheRun) {
  prepare(feasibleWard());
  bool pressed = false;
  // The stop button, pressed while the first round of the optimiser runs.
  m_ui->onDoEvents = [&] {
    if (pressed || m_ui->shown.empty() ||
        !m_ui->shown.back().text.startsWith(QStringLiteral("最適化(勤務交換)中・・・")))
      return;
    pressed = true;
    shell::state().StopFlag = -1;
  };
  generator::RunCreation();
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(shownWith(QStringLiteral("messageWindow"), QStringLiteral("作成完了")));
  // The complete roster on the screen is not stored: closing asks first.
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  // A stopped run shows no warning list either.
  EXPECT_FALSE(generator::frmリスト結果().visible);
}

// Planned days off that no roster meets keep the automatic retry going
// until the time limit. The run ends on a complete roster, never on the
// one that the next attempt had just cleared, and the warning list names
// every member off the plan with the difference beyond the tolerance.
struct UnmetPlanCase {
  std::string name;
  testsupport::Ward ward;
  QStringList sql;
  int workCells;  // of member 1 at least, in a roster with its work days adjusted
};
void PrintTo(const UnmetPlanCase& c, std::ostream* os) { *os << c.name; }

testsupport::Ward oneMember(std::vector<testsupport::WardShift> shifts, int plannedOff,
                            const QString& allowDays) {
  testsupport::Ward w;
  w.members = 1;
  w.shifts = std::move(shifts);
  w.plannedOff = plannedOff;
  w.allowDays = allowDays;
  w.autoRetry = 1;
  w.seed = -1;
  return w;
}

const QStringList kRetryUntilTheLimit = {
    QStringLiteral("UPDATE T_基本設定 SET 勤務日数調整=-1, 連続勤務日数上限=0"),
    QStringLiteral("UPDATE T_設定値 SET 作成時間上限=1")};

class UnmetPlan : public CreationRunTest, public ::testing::WithParamInterface<UnmetPlanCase> {};

TEST_P(UnmetPlan, EndsOnACompleteRosterAndTellsWhoIsOffPlan) {
  const UnmetPlanCase& c = GetParam();
  prepare(c.ward, kRetryUntilTheLimit + c.sql);
  // The series each pass seeds: a retry is never a copy of the pass before.
  std::map<long, int32_t> series;
  m_ui->onDoEvents = [&] {
    if (generator::frm処理中().visible) series.emplace(generator::state().MakeLoopNo, p().RND_SEED);
  };
  generator::RunCreation();
  ASSERT_GE(generator::state().MakeLoopNo, 2);
  EXPECT_GE(series.size(), 2u);
  for (const auto& [pass, seed] : series)
    EXPECT_EQ(seed, generator::DerivedSeries(-1, pass, 1)) << "pass " << pass;
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox"))
                .count(QStringLiteral("制限時間の1分が過ぎました！\r\n処理を中止します。")),
            1);
  int work = 0;
  for (int d = 1; d <= p().Day_Cnt; ++d) work += !common::IsRestShift(p().Time_Table[1][d]);
  EXPECT_GE(work, c.workCells);
  // Days off beyond the plan: every day not worked, less the planned ones.
  const double beyond = p().Day_Cnt - p().WorkDays[1] - c.ward.plannedOff;
  EXPECT_GT(beyond, 0);
  EXPECT_TRUE(generator::frmリスト結果().visible);
  EXPECT_TRUE(generator::frmリスト結果().lstResult.contains(
      QStringLiteral("▲\t休み数過不足　1:1001　職員1　+") + QString::number(beyond)))
      << generator::frmリスト結果().lstResult.join(u'|').toStdString();
  EXPECT_EQ(storedSeed(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnmetPlan,
    ::testing::Values(
        // One planned day off, two days off reserved.
        UnmetPlanCase{"ReservedDaysOffBeyondThePlan",
                      oneMember({{QStringLiteral("日")}, {QStringLiteral("公"), 0}}, 1, QString()),
                      {QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES "
                                      "(1001, 5, 2), (1001, 20, 2)")},
                      20},
        // Half-day shifts alone cannot make 21 work days in 30; the
        // tolerance excuses only extra work.
        UnmetPlanCase{"HalfDaysCannotMakeThePlannedWorkDays",
                      oneMember({{QStringLiteral("半"), 0.5}, {QStringLiteral("公"), 0}}, 9,
                                QStringLiteral("2")),
                      {},
                      20}),
    [](const auto& info) { return info.param.name; });

// A run cut short after a complete attempt, during a later try that the
// day staffing left half made, puts the kept attempt back whole: the stored
// roster carries its reserved marks alone, its reports list nothing that it
// does not break, and it waits unsaved.
struct CutShortCase {
  std::string name;
  // What ends the run once the third pass is half made.
  std::function<void(ui::ScriptedUi&)> end;
};
void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.name; }

class CutShortRun : public CreationRunTest, public ::testing::WithParamInterface<CutShortCase> {
 protected:
  // The stored roster's reserved cells, as member row and day.
  static std::set<std::pair<int, int>> storedMarks() {
    std::set<std::pair<int, int>> marks;
    db::Recordset rs;
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT ID, 日付 FROM T_勤務表 WHERE 予約<>0"), db::Cn(),
                        db::adOpenKeyset, db::adLockReadOnly));
    for (; !rs.Eof(); rs.MoveNext())
      marks.emplace(static_cast<int>(rs.value(0).toLong()) - testsupport::wardMemberId(0),
                    vb::Day(rs.value(1).toDate()));
    return marks;
  }
};

TEST_P(CutShortRun, StoresTheKeptAttemptWithItsOwnReservedMarks) {
  // Each complete pass is kept and the next one starts from a cleared
  // roster.
  prepareUnmetPlan();
  bool ended = false;
  m_ui->onDoEvents = [&] {
    if (ended || generator::state().MakeLoopNo < 3 || generator::frm処理中().pbarValue < 20) return;
    ended = true;
    GetParam().end(*m_ui);
  };
  generator::RunCreation();
  ASSERT_TRUE(ended);
  const generator::KeptAttempt& kept = generator::bestList().Kept;
  ASSERT_TRUE(kept.held);
  EXPECT_EQ(p().Time_Table, kept.attempt.Time_Table);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);

  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  std::set<std::pair<int, int>> expected;
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 1; d <= p().Day_Cnt; ++d)
      if (kept.attempt.ReserveTable.get(m, d) != 0) expected.emplace(m, d);
  const std::set<std::pair<int, int>> marks = storedMarks();
  EXPECT_EQ(marks, expected);
  EXPECT_FALSE(marks.empty());
  ASSERT_TRUE(model::PrepareAnalysis());
  EXPECT_FALSE(broken().contains(QStringLiteral("翌日予約と不整合"))) << broken().toStdString();
}

// The logs that the end offers with the kept attempt describe it: the
// report of the day that a later try could not staff is gone, as at the end
// of a finished run, and so are the shortfalls that later tries logged.
TEST_P(CutShortRun, OffersTheLogsOfTheKeptAttemptAlone) {
  // Three work days a week: now and then a try finds nobody for a day.
  prepareUnmetPlan(3);
  // The warnings as each attempt was kept; the run is ended once a try
  // after one could not staff a day.
  std::map<generator::BestTable, QString> warningsWhenKept;
  bool ended = false;
  m_ui->onDoEvents = [&] {
    const generator::KeptAttempt& kept = generator::bestList().Kept;
    if (ended || !kept.held) return;
    if (!warningsWhenKept.contains(kept.attempt.Time_Table))
      warningsWhenKept[kept.attempt.Time_Table] = logText(QStringLiteral("log_warning.txt"));
    if (logText(QStringLiteral("log_result.txt")).isEmpty()) return;
    ended = true;
    GetParam().end(*m_ui);
  };
  generator::RunCreation();
  ASSERT_TRUE(ended);
  const generator::KeptAttempt& kept = generator::bestList().Kept;
  ASSERT_TRUE(kept.held);
  EXPECT_EQ(p().Time_Table, kept.attempt.Time_Table);
  EXPECT_EQ(logText(QStringLiteral("log_result.txt")), QString());
  EXPECT_FALSE(control().menuEnabled(QStringLiteral("mnu実行結果ログ表示"), -1));
  const QString warnings = logText(QStringLiteral("log_warning.txt"));
  EXPECT_EQ(warnings, warningsWhenKept[kept.attempt.Time_Table]);
  EXPECT_EQ(control().menuEnabled(QStringLiteral("mnu実行結果注意ログ表示"), -1),
            !warnings.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutShortRun,
    ::testing::Values(
        CutShortCase{"Stopped", [](ui::ScriptedUi&) { shell::state().StopFlag = -1; }},
        // Past the time limit's default of 30 minutes.
        CutShortCase{"TimedOut", [](ui::ScriptedUi& ui) { ui.clockMs += 31 * 60 * 1000; }}),
    [](const auto& info) { return info.param.name; });

// Each pass after the first of a run with a fixed series, and each try
// after a failed one, seeds another fixed series, derived from the stored
// one, the pass and the try; other series stay.
struct SeriesCase {
  std::string name;
  int32_t stored;
  long pass;
  long attempt;
  int32_t expected;
};
void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

class DerivedSeriesTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(DerivedSeriesTest, IsFixedAndNeverTheStoredOneAfterTheFirstTry) {
  EXPECT_EQ(generator::DerivedSeries(GetParam().stored, GetParam().pass, GetParam().attempt),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedSeriesTest,
    ::testing::Values(SeriesCase{"FirstPassTakesTheStoredSeries", -1, 1, 1, -1},
                      SeriesCase{"SecondPassStepsOn", -1, 2, 1, -7920},
                      SeriesCase{"ThirdPassStepsAgain", -3, 3, 1, -15841},
                      SeriesCase{"SecondTryOfTheFirstPassStepsByOne", -1, 1, 2, -2},
                      SeriesCase{"ThirdTryOfTheSecondPass", -1, 2, 3, -7922},
                      SeriesCase{"ClockSeriesStays", 0, 5, 3, 0},
                      SeriesCase{"PositiveSeriesStays", 7, 5, 3, 7}),
    [](const auto& info) { return info.param.name; });

// The first number that a try's series draws.
float firstDraw(int32_t stored, long pass, long attempt) {
  model::period().RND_SEED = generator::DerivedSeries(stored, pass, attempt);
  common::MyRandomize();
  const float draw = common::MyRnd();
  testsupport::resetAllState();
  return draw;
}

TEST(DerivedSeries, ThePassesOfARunDrawDifferentNumbers) {
  QSet<float> first;
  for (long pass = 1; pass <= 200; ++pass) first.insert(firstDraw(-1, pass, 1));
  EXPECT_EQ(first.size(), 200);
}

// 360 tries: the time limit's default of 30 minutes, with 5 seconds after
// each try.
TEST(DerivedSeries, TheTriesOfAPassDrawDifferentNumbers) {
  for (const int32_t stored : {-1, -3, -6, -7, -32768})
    for (const long pass : {1L, 2L, 50L}) {
      QSet<float> first;
      for (long attempt = 1; attempt <= 360; ++attempt)
        first.insert(firstDraw(stored, pass, attempt));
      EXPECT_EQ(first.size(), 360) << "series " << stored << ", pass " << pass;
    }
}

TEST_F(CreationRunTest, FinishedRunWithoutOptimiserRoundsStillCountsAsFinished) {
  prepare(feasibleWard());
  db::SetDt(keys::T_基本設定::最適化回数, 0);
  generator::RunCreation();
  EXPECT_TRUE(shownWith(QStringLiteral("messageWindow"), QStringLiteral("作成完了")));
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

TEST_F(CreationRunTest, FailedAttemptWithoutRetryClosesWithTheStaffingError) {
  testsupport::Ward w = feasibleWard();
  w.overloadDay = 5;
  w.tryCount = 2;
  prepare(w);
  generator::RunCreation();
  EXPECT_TRUE(shownWith(QStringLiteral("msgBox"), QStringLiteral("確保エラー")));
  EXPECT_FALSE(shownWith(QStringLiteral("messageWindow"), QStringLiteral("作成完了")));
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
}

TEST_F(CreationRunTest, WithAutoRetryTooManyDaysOffAreToldWithoutAQuestionAndStartANewPass) {
  prepareUnmetPlan();
  m_ui->onDoEvents = [] {
    if (generator::state().MakeLoopNo >= 3) shell::state().StopFlag = -1;
  };
  generator::RunCreation();
  int notices = 0;
  for (const auto& s : m_ui->shown) {
    EXPECT_NE(s.kind, QStringLiteral("msgBox")) << s.text.toStdString();
    if (s.kind == QStringLiteral("waitNotice") &&
        s.text == QStringLiteral("休みが多過ぎる人が出ました。再挑戦！！"))
      ++notices;
  }
  // Each failed pass tells so and the next pass begins.
  EXPECT_GE(notices, 2);
  EXPECT_GE(generator::state().MakeLoopNo, 3);
}

TEST_F(CreationRunTest,
       BestCandidateRunStoppedByTheTimeLimitKeepsARowPerPassAndStepsTheSeriesOnlyDuringTheRun) {
  prepare(feasibleWard());
  db::SetDt(keys::T_基本設定::ベストシフト, 1);
  db::SetDt(keys::T_プログラム設定値::乱数系列, -1);
  // Each load ticks mnuDebugRndChange from this setting.
  db::SetDt(keys::T_プログラム設定値::乱数CountUp, -1);
  model::ReadPrimeData();
  // The time limit runs out while the third pass optimises: that pass still
  // keeps its row, and no fourth pass starts.
  bool late = false;
  m_ui->onDoEvents = [&] {
    const generator::GeneratorState& g = generator::state();
    if (late || g.MakeLoopNo != 3 || !g.OptimizeWindow.visible) return;
    late = true;
    m_ui->clockMs += 31 * 60 * 1000;
  };
  generator::RunCreation();
  EXPECT_TRUE(late);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox"))
                .count(QStringLiteral("制限時間の30分が過ぎました！\r\n処理を中止します。")),
            1);
  EXPECT_EQ(generator::state().MakeLoopNo, 3);
  const generator::BestListState& b = generator::bestList();
  ASSERT_EQ(b.BestCnt, 3);
  EXPECT_EQ(b.BestCleanCnt + b.BestWarnCnt, 3);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(b.BestList[r][23].toString(), QString::number(-r)) << r;
    EXPECT_EQ(b.BestList[r][0].toDouble(), b.BestList[r][80].toDouble());
    EXPECT_EQ(b.BestList[r][0].toDouble(),
              b.BestList[r][1].toDouble() + b.BestList[r][2].toDouble());
    EXPECT_EQ(b.BestList[r][21].toString().isEmpty(), b.BestList[r][22].toString().isEmpty());
  }
  ASSERT_FALSE(control().captions.isEmpty());
  EXPECT_EQ(control().captions.first(), QStringLiteral("★ ベストシフト 作成中 ★"));
  EXPECT_TRUE(shownWith(QStringLiteral("msgBox"), QStringLiteral("最優秀シフト表")));
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  EXPECT_EQ(storedSeed(), -1);
  EXPECT_EQ(b.listWindowShown, 1);
  EXPECT_EQ(p().Time_Table, b.BestTables[generator::GetBestTimeTableNo()].Time_Table);
}

struct PickCase {
  std::string name;
  std::vector<std::pair<double, bool>> rows;  // key, warned
  long pick;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class BestPickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(BestPickTest, PicksTheLowestKeyPreferringRowsWithoutWarnings) {
  generator::resetState();
  generator::BestListReset();
  generator::BestListState& b = generator::bestList();
  for (const auto& [key, warned] : GetParam().rows) {
    generator::BestListRow row;
    row[0] = key;
    if (warned) row[21] = QStringLiteral("?");
    b.BestList.push_back(row);
    b.BestTables.emplace_back();
    ++b.BestCnt;
  }
  EXPECT_EQ(generator::GetBestTimeTableNo(), GetParam().pick);
  generator::resetState();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestPickTest,
    ::testing::Values(
        PickCase{"CleanRowBeatsABetterWarnedOne", {{5.2, true}, {6, false}, {6, false}}, 2},
        PickCase{"AllWarnedLowestFirstOfEquals", {{7, true}, {3, true}, {3, true}}, 2},
        PickCase{"KeysCompareAsNumbers", {{10, false}, {9, false}}, 2},
        PickCase{"EmptyListPicksRowOne", {}, 1},
        PickCase{"NothingBelowTheStartValue", {{1e7, false}}, 1}),
    [](const auto& info) { return info.param.name; });

// A candidate belongs to the month and the members it was made for: after
// a change of month its restore is refused with a message and the roster
// stays; back on its month it is restored with its reservations.
TEST_F(CreationRunTest, ACandidateOfAnotherMonthIsNotRestored) {
  prepare(feasibleWard());
  ASSERT_EQ(generator::MakeAttempt(), -1);
  generator::BestListAppend();
  const generator::AttemptCopy made = generator::bestList().BestTables[1];
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成月=5, 月日数=31"));
  loadWard();
  const auto may = p().Time_Table;
  m_ui->shown.clear();
  EXPECT_EQ(generator::RestoreTimeTableNo(1), 1);
  EXPECT_EQ(p().Time_Table, may);
  EXPECT_TRUE(shownWith(QStringLiteral("msgBox"), QStringLiteral("復元できません")));

  exec(QStringLiteral("UPDATE T_PrimeData SET 作成月=4, 月日数=30"));
  loadWard();
  EXPECT_EQ(generator::RestoreTimeTableNo(1), 0);
  EXPECT_EQ(p().Time_Table, made.Time_Table);
  EXPECT_EQ(p().ReserveTable, made.ReserveTable);
}

TEST_F(CreationRunTest, RestoreOfAnEmptyListSaysSoOrRepaintsAsAFailure) {
  prepare(feasibleWard());
  generator::RestoreBestTimeTable();
  EXPECT_TRUE(shownWith(QStringLiteral("msgBox"), QStringLiteral("データがありません！")));
  generator::BestListReset();
  EXPECT_EQ(generator::GetBestTimeTableNo(), 1);
  EXPECT_EQ(generator::RestoreTimeTableNo(1), 1);
  generator::RestoreBestTimeTable();
  EXPECT_EQ(generator::bestList().listWindowShown, 0);
}

struct SaveCase {
  std::string name;
  int unsaved;
  std::deque<int> answers;
  generator::AfterNo afterNo;
  int result;
  int unsavedAfter;
  bool storeFails = false;
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveQuestionTest : public CreationRunTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveQuestionTest, AnswersAsTheUserChose) {
  prepare(feasibleWard());
  shell::state().ShiftUnsaved = GetParam().unsaved;
  m_ui->msgBoxAnswers = GetParam().answers;
  if (GetParam().storeFails) exec(QStringLiteral("ALTER TABLE T_勤務表 RENAME TO T_勤務表_gone"));
  EXPECT_EQ(generator::シフト保存確認(GetParam().afterNo), GetParam().result);
  EXPECT_EQ(shell::state().ShiftUnsaved, GetParam().unsavedAfter);
}

constexpr auto kDrops = generator::AfterNo::DropsRoster;
constexpr auto kKeeps = generator::AfterNo::KeepsRoster;

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveQuestionTest,
    ::testing::Values(SaveCase{"NothingUnsaved", 0, {}, kDrops, 1, 0},
                      SaveCase{"NoDiscards", -1, {ui::vbNo}, kDrops, 7, 0},
                      SaveCase{"NoKeepsARosterThatStays", -1, {ui::vbNo}, kKeeps, 7, -1},
                      SaveCase{"CancelKeeps", -1, {ui::vbCancel}, kDrops, 2, -1},
                      SaveCase{"CancelledStore", -1, {ui::vbYes, ui::vbNo}, kDrops, 2, -1},
                      SaveCase{"FailedStoreKeeps",
                               -1,
                               {ui::vbYes, ui::vbOK, ui::vbOK, ui::vbOK},
                               kDrops,
                               2,
                               -1,
                               true}),
    [](const auto& info) { return info.param.name; });

TEST_F(CreationRunTest, SingleDayTotalsFollowTheRosterOnScreen) {
  prepare(feasibleWard());
  EXPECT_EQ(generator::単勤単休総数情報(), QString());
  generator::RunCreation();
  control().menuCaptions[QStringLiteral("mnu単勤単休最少化#%1").arg(p().KakuhoPriority)] =
      QStringLiteral("単勤単休最少化");
  const QString text = generator::単勤単休総数情報();
  EXPECT_TRUE(text.startsWith(QStringLiteral("単勤単休最少化\r\n\r\n　単勤総数：")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n　単休総数："))) << text.toStdString();
}

// 入 must be followed by 明, and 明 may be worked once. 入 is reserved on
// day 10; day 5 asks for a 明 as well. Placed only when day 11 is staffed,
// 明 would come too late: day 5 has taken the one 明 by then.
TEST_F(CreationRunTest, AReservedStartGetsItsSuccessorBeforeTheDaysAreStaffed) {
  testsupport::Ward w;
  w.members = 1;
  w.shifts = {{QStringLiteral("入")}, {QStringLiteral("明")}, {QStringLiteral("公"), 0}};
  w.required = {{1, 2}};
  w.tryCount = 2;
  prepare(w, {QStringLiteral("UPDATE T_勤務種別表 SET 回数上限=1 WHERE [No]=2"),
              QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (2, 5, 1)"),
              QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (1001, 10, 1)"),
              QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"),
              QStringLiteral("UPDATE T_基本設定 SET 確保条件緩和=1")});
  generator::RunCreation();
  EXPECT_EQ(sheetText(1, 10), QStringLiteral("入"));
  EXPECT_EQ(sheetText(1, 11), QStringLiteral("明"));
  EXPECT_NE(sheetText(1, 5), QStringLiteral("明"));
}

// Day 5 asks for two 入 but member 2 may not take it: the day fails, and
// the run ends on the last try's column, 入 for member 1. Its 明 on day 6,
// which the try's roll-back took away, is there again.
TEST_F(CreationRunTest, AFailedDayKeepsTheSuccessorsOfItsChainStarts) {
  testsupport::Ward w;
  w.members = 2;
  w.shifts = {{QStringLiteral("入")}, {QStringLiteral("明")}, {QStringLiteral("公"), 0}};
  w.required = {{1, 2}};
  w.tryCount = 2;
  prepare(w, {QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (1, 5, 2)"),
              QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (1002, 5, 1)"),
              QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0")});
  generator::RunCreation();
  ASSERT_NE(model::period().MakeState, 1);
  EXPECT_EQ(sheetText(1, 5), QStringLiteral("入"));
  EXPECT_EQ(sheetText(1, 6), QStringLiteral("明"));
}

// Entries typed into the roster grid before a run with シフト表非初期化 on.
struct TypedEntry {
  int member, day, shift;
};
constexpr TypedEntry kTypedEntries[] = {{2, 3, kLate}, {5, 12, kDay}, {7, 14, kDay},
                                        {9, 20, kOff}, {11, 6, kDay}, {4, 25, kLate}};

void typeEntriesAndKeepThem() {
  ui::controlWindow().setMenuChecked(QStringLiteral("mnuReMake"), -1, true);
  for (const TypedEntry& e : kTypedEntries)
    model::SetSheetText(e.member, e.day, common::GetShiftAbbr(e.shift), false);
}

// How a run with the roster kept ends: finished; in best-candidate mode,
// stopped in its third pass, the best candidate restored; cut short in its
// third pass, the complete attempt kept before it put back.
enum class KeptRunEnd { Finished, BestCandidateRestored, CutShort };
struct KeptRunCase {
  std::string name;
  KeptRunEnd end;
};
void PrintTo(const KeptRunCase& c, std::ostream* os) { *os << c.name; }

class KeptRosterRun : public CreationRunTest, public ::testing::WithParamInterface<KeptRunCase> {};

// Every entry stays to the end of the run, work cells and a rest type
// alike, and is stored as entered without a reservation mark; the empty
// days are made around them.
TEST_P(KeptRosterRun, KeepsItsEntriesToTheEndWithoutMarks) {
  const KeptRunEnd end = GetParam().end;
  if (end == KeptRunEnd::CutShort) {
    prepareUnmetPlan();
  } else {
    prepare(feasibleWard());
    db::SetDt(keys::T_基本設定::ベストシフト, end == KeptRunEnd::BestCandidateRestored ? 1 : 0);
    model::ReadPrimeData();
  }
  typeEntriesAndKeepThem();
  bool ended = false;
  if (end != KeptRunEnd::Finished)
    m_ui->onDoEvents = [&] {
      if (ended || generator::state().MakeLoopNo < 3 || generator::frm処理中().pbarValue < 20)
        return;
      ended = true;
      shell::state().StopFlag = -1;
    };
  generator::RunCreation();
  EXPECT_EQ(ended, end != KeptRunEnd::Finished);
  if (end == KeptRunEnd::Finished) {
    EXPECT_TRUE(shownWith(QStringLiteral("messageWindow"), QStringLiteral("作成完了")));
  }
  if (end == KeptRunEnd::BestCandidateRestored) {
    EXPECT_EQ(p().Time_Table,
              generator::bestList().BestTables[generator::GetBestTimeTableNo()].Time_Table);
  }
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  std::map<std::pair<int, int>, StoredCell> stored = storedRoster();
  EXPECT_EQ(stored.size(), 12u * 30u);
  for (const TypedEntry& e : kTypedEntries) {
    const StoredCell& c = stored[{e.member, e.day}];
    EXPECT_EQ(c.shift, e.shift) << e.member << '/' << e.day;
    EXPECT_FALSE(c.marked) << e.member << '/' << e.day;
    EXPECT_EQ(sheetText(e.member, e.day), common::GetShiftAbbr(e.shift));
  }
  // The days around them were made: each day has its night.
  for (int d = 1; d <= 30; ++d) {
    int nights = 0;
    for (int m = 1; m <= 12; ++m) nights += stored[{m, d}].shift == kNight;
    EXPECT_GE(nights, 1) << "day " << d;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptRosterRun,
                         ::testing::Values(KeptRunCase{"Finished", KeptRunEnd::Finished},
                                           KeptRunCase{"BestCandidateRestored",
                                                       KeptRunEnd::BestCandidateRestored},
                                           KeptRunCase{"CutShort", KeptRunEnd::CutShort}),
                         [](const auto& info) { return info.param.name; });

// Each pass of such a run starts from the entries as the run found them,
// not from the roster of the pass before.
TEST_F(CreationRunTest, AKeptRosterStartsEveryPassFromItsEntries) {
  prepareUnmetPlan();
  typeEntriesAndKeepThem();
  // Filled cells of the grid as each pass starts its days.
  std::map<long, int> filled;
  generator::SetProgressWindowView([&](const generator::ProgressWindowState& w) {
    const long pass = generator::state().MakeLoopNo;
    if (!w.visible || filled.contains(pass)) return;
    int& n = filled[pass];
    for (int m = 1; m <= p().Member_Cnt; ++m)
      for (int d = 1; d <= p().Day_Cnt; ++d) n += !sheetText(m, d).isEmpty();
  });
  m_ui->onDoEvents = [] {
    if (generator::state().MakeLoopNo >= 3) shell::state().StopFlag = -1;
  };
  generator::RunCreation();
  ASSERT_GE(filled.size(), 2u);
  for (const auto& [pass, n] : filled)
    EXPECT_EQ(n, static_cast<int>(std::size(kTypedEntries))) << "pass " << pass;
}

// 30 members; 入 must be followed by 明; each member has two days off
// requested (希) and reserved; the work days are adjusted to the plan, so the
// day-count rounds place 入 → 明 chains and try again from the attempt.
constexpr int kEntry = 3, kAfter = 4, kRequested = 5;

testsupport::Ward requestedOffWard() {
  testsupport::Ward w;
  w.members = 30;
  w.shifts = {{QStringLiteral("日"), 1, 12}, {QStringLiteral("短"), 1, 2},
              {QStringLiteral("入"), 1, 2},  {QStringLiteral("明"), 1, 0},
              {QStringLiteral("希"), 0, 0},  {QStringLiteral("公"), 0, 0}};
  w.required = {{kEntry, kAfter}};
  w.plannedOff = 8;
  return w;
}

QStringList requestedOffRows(int members) {
  QStringList values;
  // Member 1 asks for more days off than the plan gives: the day-count
  // rounds never meet every plan and all of them run.
  for (int d = 3; d <= 30; d += 3)
    values
        << QStringLiteral("(%1, %2, %3)").arg(testsupport::wardMemberId(1)).arg(d).arg(kRequested);
  for (int m = 2; m <= members; ++m)
    for (const int d : {m * 7 % 30 + 1, (m * 11 + 5) % 30 + 1})
      values << QStringLiteral("(%1, %2, %3)")
                    .arg(testsupport::wardMemberId(m))
                    .arg(d)
                    .arg(kRequested);
  return {QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES ") + values.join(u','),
          QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"),
          QStringLiteral("UPDATE T_基本設定 SET 勤務日数調整=-1, 割当勤務=-1, 勤務リスト='3,2,1'")};
}

struct MarkCase {
  std::string name;
  // Ends the run early, once the exchange optimiser runs, when set.
  std::function<void(ui::ScriptedUi&)> end;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class StoredMarks : public CreationRunTest, public ::testing::WithParamInterface<MarkCase> {
 protected:
  // The stored roster as "member/day shift": the 予約 marks that sit neither
  // on a reserved cell nor on a cell of an 入 → 明 chain, and the cells of
  // chains broken (入 without 明 the next day, 明 without 入 the day before).
  struct Findings {
    QStringList misplacedMarks, brokenChains;
  };
  Findings judgeStoredRoster() {
    std::set<std::pair<int, int>> reserved;
    for (const QString& row : rows(QStringLiteral("SELECT Id, 日付 FROM T_Work_予約"))) {
      const QStringList f = row.split(u'|');
      reserved.emplace(f[0].toInt() - testsupport::wardMemberId(0), f[1].toInt());
    }
    std::map<std::pair<int, int>, StoredCell> stored = storedRoster();
    EXPECT_EQ(stored.size(), 30u * 30u);
    Findings found;
    for (const auto& [cell, c] : stored) {
      const auto [m, d] = cell;
      const QString text = QStringLiteral("%1/%2 %3").arg(m).arg(d).arg(c.shift);
      // 入 on the last day is followed by 明 in the next period.
      const bool started = c.shift == kEntry && (d == 30 || stored[{m, d + 1}].shift == kAfter);
      const bool ended = c.shift == kAfter && stored[{m, d - 1}].shift == kEntry;
      if (c.marked && !reserved.contains(cell) && !started && !ended) found.misplacedMarks << text;
      if ((c.shift == kEntry && !started) || (c.shift == kAfter && !ended))
        found.brokenChains << text;
    }
    return found;
  }
};

// Every mark stored with the roster is a reservation or a cell of a chain
// that stands, and every chain stands: a step that moves cells moves a
// chain's marks with it.
TEST_P(StoredMarks, SitOnReservationsAndChainsAlone) {
  prepare(requestedOffWard(), requestedOffRows(30));
  bool ended = false;
  if (GetParam().end)
    m_ui->onDoEvents = [&] {
      if (ended || m_ui->shown.empty() ||
          !m_ui->shown.back().text.startsWith(QStringLiteral("最適化(勤務交換)中・・・")))
        return;
      ended = true;
      GetParam().end(*m_ui);
    };
  generator::RunCreation();
  EXPECT_EQ(ended, static_cast<bool>(GetParam().end));
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const Findings found = judgeStoredRoster();
  EXPECT_EQ(found.misplacedMarks, QStringList());
  EXPECT_EQ(found.brokenChains, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredMarks,
    ::testing::Values(MarkCase{"Finished", {}},
                      MarkCase{"Stopped", [](ui::ScriptedUi&) { shell::state().StopFlag = -1; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace attempttest
