/*
 * Keeps the roster's evaluation value current while pairs of cells are exchanged, without counting
 * everything again. recount() builds the tallies from the period state; swapped() then corrects
 * those of the two members, queues the affected columns in m_lanes, runs them and has assemble()
 * combine the results. recount() must come first, and again after any roster change that did not
 * go through swapped(), since the tallies would no longer match the cells.
 */
#include "generator/incremental_evaluation.h"

#include <algorithm>

namespace generator {

namespace {

// A value outside the table's range has no past holidays to add, so it gives 0 instead of reading
// beyond the array.
float pastHoliday(const model::PeriodState& p, int m, int32_t s) {
  return s >= 0 && s <= model::kMaxDay ? p.Member_Sum_K_Shift[m][s] : 0.0f;
}

}  // namespace

float IncrementalEvaluation::recount() {
  const model::PeriodState& p = model::period();
  *this = IncrementalEvaluation();
  // Sized once, before any queueing, because the lanes are given addresses of its elements; a
  // later resize could move them.
  m_chains.resize(kChainCount);
  m_rows = evalmath::shiftRows();
  m_members = p.Member_Cnt;
  m_days = p.Day_Cnt;
  m_firstRunDay = evalmath::firstRunDay(p);
  m_nothing = p.Shift_Cnt * p.Member_Cnt <= 0;
  if (m_nothing) return m_value = 0;
  for (int m = 1; m <= m_members; ++m) {
    for (int d = 1; d <= m_days; ++d) {
      const int32_t v = p.Time_Table[m][d];
      const int col = m_rows.workCol(v);
      if (col >= 0) m_n[col][m] += 1;
      if (p.DayClass[d] > 0) m_h[m_rows.row(v)][m] += 1;
    }
    // The cumulative values are derived from the tallies, so they can be set only when all days of
    // the member have been counted.
    for (int s = 0; s < kCols; ++s) setCumulative(m, s);
    for (int r = 0; r <= m_rows.count; ++r) setHolidayTotal(m, r);
    for (int d = m_firstRunDay; d <= m_days - 1; ++d) rejudgeRuns(m, d);
    evalmath::storeMissingDays(m);
  }
  // These runs start at member 1 because no chain holds earlier sums yet; swapped() can start
  // further down.
  for (int s = 0; s < kCols; ++s) {
    queueShiftColumn(s);
    m_lanes.run(m_members, 1);
  }
  for (int r = 0; r <= m_rows.count; ++r) {
    queueHolidayRow(r);
    m_lanes.run(m_members, 1);
  }
  queueSpreads();
  m_lanes.run(m_members, 1);
  return m_value = assemble();
}

// Call this after the exchange is in Time_Table: what a holds now is what b held before, and the
// reverse. Two equal cells leave the value as it is.
float IncrementalEvaluation::swapped(int a, int b, int day) {
  const model::PeriodState& p = model::period();
  if (m_nothing || a == b || day < 0 || day > model::kMaxDay) return m_value;
  const int32_t nowA = p.Time_Table[a][day], nowB = p.Time_Table[b][day];
  if (nowA == nowB) return m_value;
  // Day 0 and days past the period are not in the tallies, but they can still neighbour a judged
  // day, so the run check below is not limited by this.
  if (day >= 1 && day <= m_days) {
    // One bit per column, so a column both members touch is queued once. Exchanging columns 2 and
    // 5 makes four changes but sets only bits 4 and 32, giving 36 and two queued columns.
    uint32_t touched = 0;
    moveShift(a, nowB, nowA, touched);
    moveShift(b, nowA, nowB, touched);
    for (int s = 0; s < kCols; ++s)
      if (touched & (1u << s)) queueShiftColumn(s);
    const int rowA = m_rows.row(nowA), rowB = m_rows.row(nowB);
    // Within one row, one member's loss is the same member's gain, so the holiday tallies would
    // not change.
    if (p.DayClass[day] > 0 && rowA != rowB) {
      moveHoliday(a, nowB, nowA);
      moveHoliday(b, nowA, nowB);
      queueHolidayRow(rowA);
      queueHolidayRow(rowB);
    }
  }
  // Exchanging work for work or rest for rest cannot change a run. Otherwise the day and both
  // neighbours are judged again: day 10 covers 9 to 11, clipped to the judged range.
  if (m_rows.rest(nowA) != m_rows.rest(nowB)) {
    bool changed = false;
    for (int m : {a, b})
      for (int d = std::max(day - 1, m_firstRunDay); d <= std::min(day + 1, m_days - 1); ++d)
        changed |= rejudgeRuns(m, d);
    if (changed) queueSpreads();
  }
  // Only the two members' values changed: the sums before them stand.
  if (!m_lanes.empty()) m_lanes.run(m_members, std::min(a, b));
  for (int m : {a, b})
    if (counted(m)) evalmath::storeMissingDays(m);
  return m_value = assemble();
}

// A value without a work column is skipped, so exchanging it for a work shift touches a single
// column.
void IncrementalEvaluation::moveShift(int m, int32_t from, int32_t to, uint32_t& touched) {
  if (!counted(m)) return;
  for (const auto& [value, delta] : {std::pair{from, -1.0f}, std::pair{to, 1.0f}}) {
    const int s = m_rows.workCol(value);
    if (s < 0) continue;
    m_n[s][m] += delta;
    setCumulative(m, s);
    touched |= 1u << s;
  }
}

void IncrementalEvaluation::moveHoliday(int m, int32_t from, int32_t to) {
  if (!counted(m)) return;
  const int rowFrom = m_rows.row(from), rowTo = m_rows.row(to);
  m_h[rowFrom][m] -= 1;
  m_h[rowTo][m] += 1;
  setHolidayTotal(m, rowFrom);
  setHolidayTotal(m, rowTo);
}

void IncrementalEvaluation::queueShiftColumn(int s) {
  m_lanes.add(m_n[s].data(), &m_chains[kChainN + s], &m_sigmaN[s]);
  m_lanes.add(m_c[s].data(), &m_chains[kChainC + s], &m_sigmaC[s]);
}

void IncrementalEvaluation::queueHolidayRow(int r) {
  m_lanes.add(m_h[r].data(), &m_chains[kChainH + r], &m_sigmaH[r]);
  m_lanes.add(m_hTotal[r].data(), &m_chains[kChainHTotal + r], &m_sigmaHTotal[r]);
}

void IncrementalEvaluation::setCumulative(int m, int s) {
  // Only the work types that a row shows are tallied with their past.
  const model::PeriodState& p = model::period();
  if (m_rows.workCol(s) < 0) return;
  // With 4 shifts now and 10 in the past this gives 14 when past totals are in use, otherwise 4.
  m_c[s][m] = p.UsePastTotal != 0 ? m_n[s][m] + p.Member_Sum_Past[m][s] : m_n[s][m];
}

// Past holidays are added whatever UsePastTotal says, unlike in setCumulative. Row 0 reads the
// past under index 0, the other rows under their shift number.
void IncrementalEvaluation::setHolidayTotal(int m, int r) {
  const model::PeriodState& p = model::period();
  m_hTotal[r][m] = m_h[r][m] + pastHoliday(p, m, r == 0 ? 0 : m_rows.no[r]);
}

// The stored mark is 0 for none, 1 for a single work day and 2 for a single rest day, hence the
// index minus 1. Going from 1 to 2 lowers the first count and raises the second, both per member
// and in total. The result tells the caller whether the spreads must be queued again.
bool IncrementalEvaluation::rejudgeRuns(int m, int day) {
  if (!counted(m)) return false;
  const int8_t now = evalmath::isolation(m_rows, model::period(), m, day);
  int8_t& was = m_isolated[m][day];
  if (now == was) return false;
  if (was != 0) {
    m_runs[was - 1][m] -= 1;
    --m_runTotal[was - 1];
  }
  if (now != 0) {
    m_runs[now - 1][m] += 1;
    ++m_runTotal[now - 1];
  }
  was = now;
  return true;
}

void IncrementalEvaluation::queueSpreads() {
  for (int k = 0; k < 2; ++k)
    m_lanes.addCounts(m_runs[k].data(), m_runTotal[k], &m_chains[kChainRuns + k], &m_spread[k]);
}

// Reads only stored results, so the queued lanes must have run before it. A shift number outside
// the columns contributes 0.
float IncrementalEvaluation::assemble() const {
  const model::PeriodState& p = model::period();
  const auto of = [](const std::array<float, kCols>& sigmas) {
    return [&sigmas](int32_t s) { return s >= 0 && s < kCols ? sigmas[s] : 0.0f; };
  };
  evalmath::Terms t;
  t.shiftNow = evalmath::weightedRowMean(m_rows, -1, of(m_sigmaN));
  t.shiftTotal = evalmath::weightedRowMean(m_rows, -1, of(m_sigmaC));
  // Without a priority shift both priority terms keep their initial values.
  if (p.PriorityShift > 0) {
    t.priorityNow = evalmath::weightedRowMean(m_rows, p.PriorityShift, of(m_sigmaN));
    t.priorityTotal = evalmath::weightedRowMean(m_rows, p.PriorityShift, of(m_sigmaC));
  }
  t.holidayNow = evalmath::holidaySum(m_rows.count, m_sigmaH.data());
  t.holidayTotal = evalmath::holidayMean(m_rows.count, m_sigmaHTotal.data());
  t.singleWork = static_cast<int16_t>(m_runTotal[0]);
  t.singleRest = static_cast<int16_t>(m_runTotal[1]);
  t.spreadWork = m_spread[0];
  t.spreadRest = m_spread[1];
  return evalmath::total(t, p);
}

}  // namespace generator
