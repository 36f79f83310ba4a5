#include "generator/make_attempt.h"

#include <algorithm>
#include <optional>

#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/grid_routines.h"
#include "common/log_files.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/text_file.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "common/waits.h"
#include "common/window_lock.h"
#include "db/pauses.h"
#include "db/settings_store.h"
#include "generator/check_lists.h"
#include "generator/creation_load.h"
#include "generator/feasibility.h"
#include "generator/flex_staffing.h"
#include "generator/generator_state.h"
#include "generator/random_exchange.h"
#include "generator/sequence_rules.h"
#include "generator/staff_one_day.h"
#include "generator/time_limit.h"
#include "generator/work_day_equalisation.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/roster_marks.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"

namespace generator {

namespace {

constexpr long kBlue = 0xFF0000;
constexpr long kCountdownMs = 5000;
constexpr int kRecheckRounds = 5;

bool stopRequested() { return shell::state().StopFlag == -1; }

// With the roster kept: the grid's entries taken at the run's first load;
// at a later one, the grid holds them alone again, so that a retry builds
// on what the user entered and not on the try before it.
void takeKeptEntries() {
  const model::PeriodState& p = model::period();
  std::optional<std::vector<KeptEntry>>& kept = state().KeptEntries;
  if (kept) {
    common::ClearGrid(model::sheets().flxSheet, 1);
    for (const KeptEntry& e : *kept) model::SetSheetText(e.member, e.day, e.text, false);
    return;
  }
  kept.emplace();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (QString text = model::GetSheetText(m, d).toString(); !text.isEmpty())
        kept->push_back({m, d, std::move(text), 0});
}

// The kept entries reserved for the run, so that no step of it takes their
// cells: an entry is not an empty day, a day off of a rest type included.
void holdKeptEntries() {
  model::PeriodState& p = model::period();
  for (KeptEntry& e : *state().KeptEntries) {
    const int32_t s = p.Time_Table[e.member][e.day];
    const bool hold =
        s != 0 && p.ReserveTable.inBounds(e.member, e.day) && p.ReserveTable(e.member, e.day) == 0;
    e.held = hold ? s : 0;
    if (hold) p.ReserveTable(e.member, e.day) = s;
  }
}

// Clears the roster and loads the conditions; false when loading failed
// (a read that failed, or no member).
bool loadConditions() {
  model::PeriodState& p = model::period();
  if (ui::controlWindow().menuChecked(QStringLiteral("mnuReMake"), -1)) {
    common::ClearDayOffMarks(model::sheets().flxSheet, 1);
    takeKeptEntries();
    model::作成条件読込(false, true);
    if (model::PeriodLoadFailed()) return false;
    model::過去結果読込();
    common::DspSplash(QString());
    model::要員数設定();
    int last = p.Day_Cnt;
    model::ReadTimeTable(1, last, false);
    // A reservation under an entry of the user's is not held: the entry stays.
    model::ReleaseHoldsNotShown();
    holdKeptEntries();
    return true;
  }
  model::ClearRosterGrids(p.StartDayIdx);
  const int start = model::作成条件読込(false);
  // Conditions read in part stop the run before anything is built on them.
  if (model::PeriodLoadFailed()) return false;
  model::過去結果読込();
  common::DspSplash(QString());
  model::要員数設定();
  if (start < 0) {
    common::DspSplash(QString());
    return false;
  }
  // The days before the start day as the grid shows them, and from the start
  // day the reserved shifts that the load has just put into the grid: read
  // back alone, the days before would clear the reserved ones from the roster
  // and leave their cells to the staffing.
  if (start > 1) {
    int last = p.Day_Cnt;
    model::ReadTimeTable(1, last, false);
    model::ReleaseHoldsNotShown();
  }
  return true;
}

// Days from .. to of a member's row into the grid.
void showCells(int member, int from, int to) {
  const model::PeriodState& p = model::period();
  for (int d = from; d <= to; ++d) {
    const int32_t s = p.Time_Table[member][d];
    model::SetSheetText(member, d, s < 1 ? QString() : common::GetShiftAbbr(s), false, s);
  }
}

// Before the days are staffed: the successors of every reserved shift (and
// kept entry) that starts a required chain, written and reserved as
// PlaceHissuChain does and shown with the reservations, so that no later
// choice takes their days. A successor that a rule refuses is left to the
// required-sequence check.
void placeReservedChains() {
  const model::PeriodState& p = model::period();
  for (int d = std::max(1, p.StartDayIdx); d <= p.Day_Cnt; ++d)
    for (int m = 1; m <= p.Member_Cnt; ++m)
      if (p.ReserveTable.get(m, d) > 0) showCells(m, d + 1, PlaceChainSuccessors(m, d));
}

// The day's column into the grid, with the day's tallies: the staffed
// column, or the partial one of the last failed try.
void writeDay(int day) {
  model::PeriodState& p = model::period();
  GeneratorState& g = state();
  model::SetSheetRedraw(false);
  g.LastDayColumn.resize(static_cast<size_t>(p.Member_Cnt) + 1, 0);
  std::vector<int> chainEnd(static_cast<size_t>(p.Member_Cnt) + 1, day);
  if (g.DayResult < 1) {
    for (int m = 1; m <= p.Member_Cnt; ++m) p.Time_Table[m][day] = g.LastDayColumn[m];
    // The failed try's roll-back took away the successors that its chain
    // starts in the column had on later days: they come back as far as the
    // rules allow, so that the column shown leaves no chain half made.
    model::CalcMemberSum();
    for (int m = 1; m <= p.Member_Cnt; ++m) chainEnd[m] = PlaceChainSuccessors(m, day);
  }
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    RunEvents();
    showCells(m, day, chainEnd[m]);
  }
  model::TallyPeriod();
  model::RecountDay(day);
  model::TallyPast();
  model::TallyTotal();
  model::SetSheetRedraw(true);
}

// The tries of one day; false when the run was stopped.
bool staffDay(int day, int evenings) {
  model::PeriodState& p = model::period();
  GeneratorState& g = state();
  std::vector<int32_t> column;
  KeepDayColumn(day, column, false);
  for (p.TryNo = 1; p.TryNo <= p.TryCount; ++p.TryNo) {
    for (int j = 1; j <= evenings; ++j) {
      SetTryText(QString::number(p.RunCount + 1) + QStringLiteral("  ") + QString::number(p.TryNo) +
                 u'/' + QString::number(p.TryCount));
      RunEvents();
      if (stopRequested()) return false;
      KeepDayColumn(day, column, true);
      if (StaffOneDay(day, p.TryNo) > 0) {
        g.DayResult = 1;
        if (p.SumsStale) model::CalcMemberSum();
        break;
      }
      RandomExchange(day - 1, p.StartDayIdx);
      g.DayResult = 0;
      if (j >= 10)
        common::DspSplash(QStringLiteral("休±均等化・・・・") + QString::number(j) + u'/' +
                          QString::number(evenings));
      if (!AdjOveroff(0)) break;
      model::集計総更新(false);
      model::SetSheetRedraw(true);
    }
    common::DspSplash(QString());
    if (g.DayResult > 0) break;
  }
  return true;
}

// Cells of the last days that a later change broke: the earlier days are
// shaken again, a few rounds at most. True when they were shaken.
bool recheckLastDays(int day) {
  bool shaken = false;
  for (int round = 1; round <= kRecheckRounds; ++round) {
    int from = day - 3;
    if (model::GetRuleViolationText(day, from).isEmpty()) break;
    RandomExchange(day - 1, 1);
    shaken = true;
  }
  return shaken;
}

// The failure of a whole-period try: the error line, and the question when
// the previous period is empty while 初期値使用 is on.
void reportFailedTry() {
  const model::PeriodState& p = model::period();
  ShowTryError(QStringLiteral("確保失敗！"));
  const QString log = textfile::read(common::logFolder() + QStringLiteral("/log_result.txt"),
                                     QStringLiteral("shift_jis"));
  int held = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    if (p.PrevTimeTable[m][1] > 0) ++held;
  if (held != 0 || !log.contains(QStringLiteral("不可:禁止パターン")) || p.UseInitValue == 0)
    return;
  const int answer = ui::services().msgBox(
      QStringLiteral(
          "前期末のデータが無いのに「初期値使用」がオンになっています。\r\n\r\n続行しますか？"),
      ui::vbYesNo, QStringLiteral("確保失敗"));
  if (answer == ui::vbNo) shell::state().StopFlag = -1;
}

// Five seconds after every whole-period try; false when it was stopped.
bool countdown() {
  ui::UiServices& ui = ui::services();
  const qint64 start = ui.tickMs();
  for (;;) {
    const qint64 left = kCountdownMs - (ui.tickMs() - start);
    if (left <= 0 || shell::state().StopFlag != 0) break;
    SetTryText(vb::Format(left / 1000.0, QStringLiteral("0.0")));
    common::WaitMs(10);
    CheckTimeLimit();
  }
  return shell::state().StopFlag == 0;
}

}  // namespace

void KeepDayColumn(int day, std::vector<int32_t>& copy, bool restore) {
  model::PeriodState& p = model::period();
  if (!restore) {
    copy.assign(static_cast<size_t>(p.Member_Cnt) + 2, 0);
    for (int m = 1; m <= p.Member_Cnt; ++m) copy[m] = p.Time_Table[m][day];
    return;
  }
  // Cells the copy gives back are not counted in the sums: they are cells
  // the sums never held or already hold.
  for (int m = 1; m <= p.Member_Cnt && m < static_cast<int>(copy.size()); ++m) {
    if (p.Time_Table[m][day] != copy[m]) p.SumsStale = true;
    p.Time_Table[m][day] = copy[m];
  }
}

void ReleaseKeptEntries(model::MemberDayArray& reserved) {
  const std::optional<std::vector<KeptEntry>>& kept = state().KeptEntries;
  if (!kept) return;
  for (const KeptEntry& e : *kept)
    if (e.held != 0 && reserved.get(e.member, e.day) == e.held) reserved(e.member, e.day) = 0;
}

void EndKeptEntries() {
  ReleaseKeptEntries(model::period().ReserveTable);
  state().KeptEntries.reset();
}

void ShowTryError(const QString& text) { SetErrorLine(text, !text.isEmpty()); }

int32_t DerivedSeries(int32_t stored, long pass, long attempt) {
  if (stored >= 0 || (pass <= 1 && attempt <= 1)) return stored;
  // Steps through the 2^20 negative series that the generator tells apart,
  // from the stored one on: a prime's steps for the passes, single steps for
  // the tries of a pass (larger ones meet a series already drawn within a
  // few hundred tries).
  constexpr int64_t kSpan = int64_t{1} << 20, kStep = 7919;
  const int64_t k =
      (-int64_t{stored} - 1 + kStep * (std::max(pass, 1L) - 1) + (std::max(attempt, 1L) - 1)) %
      kSpan;
  return static_cast<int32_t>(-(k + 1));
}

int MakeAttempt() {
  model::PeriodState& p = model::period();
  GeneratorState& g = state();
  const int evenings = std::max(
      1, static_cast<int>(common::NullToZero(db::GetDt(db::keys::T_基本設定::均等化試行回数))));
  bool goOn = true;
  for (int k = 1; goOn && shell::state().StopFlag == 0; ++k) {
    p.AllSecured = 0;
    if (p.ElapsedDisp >= 1) {
      if (k == 1)
        common::DspSplash(QStringLiteral("準備中"));
      else
        common::DspSplash(QStringLiteral("再挑戦中- ") + QString::number(p.RunCount + 1), 0, 0,
                          2000);
    }
    common::ClearTimeTable();
    if (p.ElapsedDisp >= 1) common::DspSplash(QStringLiteral("作成条件読込中"));
    if (!loadConditions()) return 0;
    // The day staffing keeps the sums from here on.
    if (p.SumsStale) model::CalcMemberSum();
    placeReservedChains();
    model::集計総更新(false);
    if (k == 1 && DspAnalysisResult()) {
      p.MakeState = 0;
      shell::state().StopFlag = -1;
      return 0;
    }
    SetProgressBar(0, p.Day_Cnt + 1, -1);
    if (p.Background == 0) ShowProgressWindow();
    ui::services().statusBar(QString());
    // With a fixed (negative) series every pass of a run, and every try
    // after a failed one, would repeat the one before it, and a retry could
    // not succeed (until the tolerance of the planned days off applies): each
    // pass after the first, and each try after a failed one, seeds a series
    // derived from the stored one, still fixed, so that a run stays
    // reproducible. The stored series is left as it is; best-candidate mode
    // steps it between passes on its own.
    if (p.BestShiftCnt == 0 || k > 1) p.RND_SEED = DerivedSeries(p.RND_SEED, g.MakeLoopNo, k);
    common::MyRandomize();
    // The flex staff come first, before each day is staffed (the default).
    const bool flexFirst =
        common::NullToZero(db::GetDt(db::keys::T_基本設定::個人条件_フレックス要員_優先)) == 1;
    common::ResultLogBatch refusals;
    int d = p.StartDayIdx;
    for (; d <= p.Day_Cnt; ++d) {
      common::DummyLockWindow(1);
      if (stopRequested()) {
        goOn = false;
        break;
      }
      RunEvents();
      if (flexFirst) {
        // The successors that the day before requires are held first, also
        // after a day the run keeps (the one before the start day): the
        // flex step takes only the empty cells.
        CarryRequiredSequences(d);
        AdjFlexDay(d, false, true);
      }
      if (!staffDay(d, evenings)) {
        goOn = false;
        break;
      }
      writeDay(d);
      if (g.DayResult == 0) {
        if (p.AutoRetry != 0) break;
        refusals.close();
        return 0;
      }
      RunEvents();
      SetProgressBar(-1, -1, d);
      // The day's own tallies were counted as it was written; other days
      // change only when they are shaken.
      if (recheckLastDays(d)) model::集計総更新(false);
    }
    common::DummyLockWindow(0);
    refusals.close();
    if (d > p.Day_Cnt && g.DayResult > 0) {
      p.AllSecured = -1;
      goOn = false;
      QString text = QStringLiteral("★★ 確保成功 ★★");
      if (shell::state().DebugMode != 0)
        text += QString::number(model::SumRunsByLength(QStringLiteral("休み"), 1, 1, p.Day_Cnt));
      common::TellDone([&text] {
        common::DspSplash(text, kBlue);
        int pause = static_cast<int>(db::GetWaitTime(QStringLiteral("確保成功")));
        common::DelayMs(pause);
      });
    } else {
      reportFailedTry();
    }
    if (!countdown()) goOn = false;
    ShowTryError(QString());
    ++p.RunCount;
  }
  common::DspSplash(QString());
  HideProgressWindow();
  return -1;
}

}  // namespace generator
