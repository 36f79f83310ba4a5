#include "generator/work_day_adjustment.h"

#include <algorithm>
#include <cmath>

#include "common/period_days.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/cell_rules.h"
#include "generator/check_reports.h"
#include "generator/optimize_window.h"
#include "generator/optimizer_moves.h"
#include "generator/sequence_rules.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

bool stopped() { return shell::state().StopFlag != 0; }
void events() { ui::services().doEvents(); }

int dayOffDeviation() {
  QString text;
  return static_cast<int>(model::GetDayOffDeviation(text));
}

// A day off never passes: it has no work run before it, is followed by a
// day off, or is a lone day off.
bool runShapeFails(int m, int d) {
  return model::GetWorkRunBefore(m, d) == 1 || model::GetDaysToNextRest(m, d) == 1 ||
         model::GetRestRunLength(m, d) == 1;
}

bool ruleAllows(int32_t s, int d, int m) {
  QString reason;
  return ChkAssignableManual(s, d, m, model::period().Day_Cnt, reason) == 0;
}

// A cell changed with the sums: a rest type given up leaves them too, so
// they stay those of a recount.
void putCell(int m, int d, int32_t s) {
  int32_t& cell = model::period().Time_Table[m][d];
  if (cell != 0) UpdateMemberSum(m, cell, d, -1);
  cell = s;
  if (s != 0) UpdateMemberSum(m, s, d, 1);
}

void fill(int m, int d, int32_t s) {
  putCell(m, d, s);
  model::SetSheetText(m, d, common::GetShiftAbbr(s), true, s);
}

// A required sequence binds the fill of s on day d: the day is the required
// successor of the day before, or s starts a chain. The cells to write, day
// by day from d: s alone when nothing binds it; the whole chain when it fits
// (every later cell within the period free and allowed, a day off as the
// construction allows one, and no more work days than the member lacks when
// shortfall is given); none when the fill would break a sequence.
// freeRest: a cell holding a rest type counts as free, else only 0 does.
std::vector<int32_t> cellsToFill(int m, int d, int32_t s, bool freeRest, const double* shortfall) {
  model::PeriodState& p = model::period();
  const std::vector<int32_t> before = MemberRequiredChain(p.Time_Table[m][d - 1], m);
  if (before.size() > 1 && before[1] != s) return {};
  std::vector<int32_t> chain = MemberRequiredChain(s, m);
  const auto room = static_cast<size_t>(p.Day_Cnt - d + 1);
  // A chain that would run past the period is not begun.
  if (chain.size() > room) return {};
  if (chain.size() == 1) return chain;
  double work = 0;
  for (size_t j = 0; j < chain.size(); ++j) {
    const int32_t c = p.Time_Table[m][d + j];
    if (j > 0 &&
        (!(freeRest ? common::IsRestShift(c) : c == 0) || p.ReserveTable.get(m, d + j) != 0))
      return {};
    if (!common::IsRestShift(chain[j])) work += common::GetShiftKubun(chain[j]);
  }
  if (shortfall != nullptr && *shortfall < work) return {};
  // Each later cell is judged with the chain before it in place.
  std::vector<int32_t> kept(chain.size());
  bool fits = true;
  size_t j = 0;
  for (; j < chain.size() && fits; ++j) {
    const int day = d + static_cast<int>(j);
    kept[j] = p.Time_Table[m][day];
    const int32_t o = chain[j];
    if (j > 0 && o > 0) {
      putCell(m, day, 0);
      fits =
          common::IsRestShift(o) ? ChkAssignable(m, o, day, 0, 0).isEmpty() : ruleAllows(o, day, m);
    }
    if (fits && o > 0) putCell(m, day, o);
  }
  while (j-- > 0) putCell(m, d + static_cast<int>(j), kept[j]);
  if (!fits) return {};
  return chain;
}

// The hours that writing the cells from day d adds to the member's: a rest
// type given up may have hours of its own.
float addedHours(int m, int d, const std::vector<int32_t>& cells) {
  const model::PeriodState& p = model::period();
  float hours = 0;
  for (size_t j = 0; j < cells.size(); ++j)
    if (cells[j] > 0)
      hours += common::GetShiftHours(cells[j]) -
               common::GetShiftHours(p.Time_Table[m][d + static_cast<int>(j)]);
  return hours;
}

// The cells written from day d, with the sums and the grid; a chain's cells
// are reserved, as the construction reserves them.
void writeCells(int m, int d, const std::vector<int32_t>& cells, bool firstPass) {
  model::PeriodState& p = model::period();
  for (size_t j = 0; j < cells.size(); ++j) {
    const int day = d + static_cast<int>(j);
    const int32_t s = cells[j];
    if (s <= 0) continue;
    if (firstPass) {
      p.Time_Table[m][day] = s;
      model::SetShift(m, day, s, false);
    } else {
      fill(m, day, s);
    }
    if (cells.size() > 1 && p.ReserveTable.inBounds(m, day)) p.ReserveTable(m, day) = s;
  }
}

void progressBar(const QString& message) {
  SetOptimizeMessage(message);
  SetOptimizeBar(0, std::max(1, model::period().Member_Cnt), -1);
}

// One pass of the work-day adjustment over every member.
void workDayPass(const std::vector<int32_t>& shifts, bool firstPass, bool strict) {
  model::PeriodState& p = model::period();
  const QString label =
      firstPass ? QStringLiteral("勤務日数調整中・・") : QStringLiteral("勤務日数・・残調整中・・");
  for (int i = 1; i <= p.Member_Cnt; ++i) {
    SetOptimizeBar(-1, -1, i);
    common::DspSplash(label + common::PadLeftB(i, 2) + u'/' + QString::number(p.Member_Cnt));
    for (size_t n = 1; n < shifts.size(); ++n) {
      const int32_t s = shifts[n];
      for (int k = 1; GetWorkDayShortfall(i) > 0;) {
        const int d = PickAdjustDay(k);
        if (d == -1) break;
        bool ok = p.Time_Table[i][d] == 0;
        if (ok) {
          p.Time_Table[i][d] = s;
          ok = ChkWeekLimit(i, d) == 0 && !(p.DayClass[d] != 0 && p.HolidayExcl) &&
               !(p.DayClass[d] != 0 && p.WeekdayWorkFocus) && !common::IsAdjustExcludedDay(d);
          p.Time_Table[i][d] = 0;
        }
        ok = ok && ruleAllows(s, d, i) && !(strict && runShapeFails(i, d));
        if (ok && firstPass && p.MaxRestRun != 0) ok = model::GetRestRunLength(i, d) > p.MaxRestRun;
        std::vector<int32_t> cells;
        if (ok) {
          const double shortfall = GetWorkDayShortfall(i);
          cells = cellsToFill(i, d, s, false, &shortfall);
        }
        if (cells.empty())
          ++k;
        else
          writeCells(i, d, cells, firstPass);
        if (firstPass && stopped()) break;
      }
      PollEvents();
      if (stopped()) break;
    }
    if (firstPass && stopped()) break;
  }
}

// A value that is neither true nor false (an empty text) reads as off.
bool assignedListOn() {
  const vb::Variant v = db::GetDt(db::keys::T_基本設定::割当勤務);
  using T = vb::Variant::Type;
  switch (v.type()) {
    case T::Boolean:
    case T::Integer:
    case T::Long:
    case T::Single:
    case T::Double:
      return v.toBool();
    default:
      return false;
  }
}

}  // namespace

void GetAdjustShiftList(std::vector<int32_t>& list) {
  const model::PeriodState& p = model::period();
  std::vector<int32_t> taken;
  if (assignedListOn()) {
    const QString text = common::NullToSpc(db::GetDt(db::keys::T_基本設定::勤務リスト));
    if (text.contains(u',')) {
      for (const QString& e : text.split(u','))
        taken.push_back(static_cast<int32_t>(std::nearbyint(common::LeadingNumber(e))));
    } else {
      for (int c = 1; c <= text.size(); ++c)
        if (text[c - 1] == u'1') taken.push_back(common::GetShiftNoFromRow(c));
    }
  } else {
    for (int r = 1; r <= p.Shift_Cnt; ++r) taken.push_back(common::GetShiftNoFromRow(r));
  }
  list.assign(1, 0);
  for (int32_t s : taken)
    if (!common::IsRestShift(s)) list.push_back(s);
}

double GetWorkDayShortfall(int m) {
  const model::PeriodState& p = model::period();
  const double plan = p.PlanWorkDays[m].toDouble();
  if (plan == p.Day_Cnt) return 0;
  return plan - p.WorkDays[m];
}

int GetAdjustDayOrder(AdjustDayOrder& table) {
  const model::PeriodState& p = model::period();
  const int n = p.Day_Cnt - p.StartDayIdx + 1;
  if (n <= 0) return 0;
  std::array<int32_t, model::kMaxDay + 2> days{};
  for (int q = 1; q <= n; ++q) days[q] = p.StartDayIdx + q - 1;
  for (int i = 0; i < 3 * n; ++i) {
    const int r1 = static_cast<int>(n * common::MyRnd()) + 1;
    const int r2 = static_cast<int>(n * common::MyRnd()) + 1;
    std::swap(days[r1], days[r2]);
  }
  for (int q = 1; q <= n; ++q) {
    const int d = days[q];
    int32_t working = 0;
    for (int m = 1; m <= p.Member_Cnt; ++m) working += !common::IsRestShift(p.Time_Table[m][d]);
    table[q] = {0, d, working - p.NeedTable[0][d]};
  }
  common::SortLngRows(table, 2, 2, 1, n, 1);
  return n;
}

int PickAdjustDay(int k) {
  AdjustDayOrder table{};
  const int n = GetAdjustDayOrder(table);
  return k > n ? -1 : table[k][1];
}

int AdjWorkDays(bool strict) {
  const model::PeriodState& p = model::period();
  if (!p.AdjustDays || stopped()) return 0;
  progressBar(QStringLiteral("勤務日数調整中・・"));
  events();
  std::vector<int32_t> shifts;
  GetAdjustShiftList(shifts);
  if (shifts.size() <= 1) return 0;
  grid::Grid& sheet = model::sheets().flxSheet;
  sheet.setRedraw(false);
  workDayPass(shifts, true, strict);
  // A stop in the first pass ends the adjustment: the run it belongs to ends
  // at its next step.
  if (!stopped()) workDayPass(shifts, false, strict);
  common::DspSplash(QString());
  sheet.setRedraw(true);
  events();
  ui::services().statusBar(QString());
  return dayOffDeviation();
}

int AdjWorkHours(bool strict) {
  model::PeriodState& p = model::period();
  if (!p.AdjustHours || stopped()) return 0;
  progressBar(QStringLiteral("勤務時間調整中・・"));
  ShowOptimizeWindow();
  events();
  common::DspSplash(QStringLiteral("勤務時間調整中"));
  std::vector<int32_t> shifts;
  GetAdjustShiftList(shifts);
  int deviation = 0;
  if (shifts.size() > 1) {
    AdjustDayOrder table{};
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      if (!(common::LeadingNumber(p.MemberList(m, model::membercol::予定総勤務時間)) > 0)) continue;
      SetOptimizeBar(-1, -1, m);
      for (size_t i = 1; i < shifts.size(); ++i) {
        const int32_t s = shifts[i];
        const int n = GetAdjustDayOrder(table);
        for (int v = 1; v <= n; ++v) {
          const int d = table[v][1];
          if (!common::IsRestShift(p.Time_Table[m][d]) || (p.DayClass[d] != 0 && p.HolidayExcl))
            continue;
          if (!ruleAllows(s, d, m)) continue;
          if (strict) {
            if (runShapeFails(m, d)) continue;
            break;
          }
          // A fill must add hours: a shift of none (a 明 whose night counts
          // the hours) or one over a rest type of as many would only take a
          // day off. The planned time ends the filling, whatever the work
          // days' switch.
          const std::vector<int32_t> cells = cellsToFill(m, d, s, true, nullptr);
          const float hours = addedHours(m, d, cells);
          if (hours > 0 && !ExceedsPlanHours(m, hours)) writeCells(m, d, cells, false);
        }
        PollEvents();
        if (stopped()) break;
      }
      if (stopped()) break;
    }
  }
  events();
  HideOptimizeWindow();
  if (shifts.size() > 1) deviation = dayOffDeviation();
  common::DspSplash(QString());
  return deviation;
}

}  // namespace generator
