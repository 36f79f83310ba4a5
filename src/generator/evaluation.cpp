/*
 * Calculates how unevenly the roster in the period state is spread over the members. Cell values
 * are looked up through ShiftRows, tallied per member in an EvalTable, reduced to a standard
 * deviation per column and combined into one figure per component. The public components each
 * count the roster for themselves, while CalcEvaluation shares one shift tally and one pair of run
 * tallies among its terms before evalmath::total applies the weights. Nothing is cached between
 * calls, and the only thing written to the period state is column 33 of Member_Sum.
 */
#include "generator/evaluation.h"

#include <memory>

#include "common/member_lookup.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"

namespace generator {

namespace {

using evalmath::kCols;

const model::PeriodState& period() { return model::period(); }

// No members or no shift types: the components have nothing to spread.
bool nothingToSpread() { return period().Shift_Cnt * period().Member_Cnt <= 0; }

// Tallies are large for the stack of a deep caller; one per use is cheap.
std::unique_ptr<EvalTable> emptyTable() { return std::make_unique<EvalTable>(); }

// A shift number outside the tally columns counts as evenly spread instead of being used as an
// index. Rest types also come out as 0, since their columns are never filled.
float sigmaOfNo(const EvalTable& t, int32_t s) {
  return s >= 0 && s < kCols ? StdDevOverMembers(period().Member_Cnt, t, s) : 0.0f;
}

// Cells of holiday-class days per member and display row (row 0: days off
// and values without a shift type).
void countHolidays(const evalmath::ShiftRows& rows, EvalTable& h) {
  const model::PeriodState& p = period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (p.DayClass[d] > 0) h[m][rows.row(p.Time_Table[m][d])] += 1;
}

// Row 0 is included, so sigma needs room for shiftCount + 1 values.
void sigmasOfRows(const EvalTable& h, int shiftCount, float* sigma) {
  for (int r = 0; r <= shiftCount; ++r) sigma[r] = StdDevOverMembers(period().Member_Cnt, h, r);
}

bool workKind(const QString& kind) { return kind == QStringLiteral("勤務"); }

// One-day runs of the kind per member.
std::array<int32_t, model::kMaxMember + 1> singleRuns(const QString& kind) {
  // A day is judged by both neighbours, so the last day of the period is left out, and day 1 too
  // unless day 0 is filled. With 30 days that is 2 to 29, or 1 to 29 with the initial values in
  // use.
  const model::PeriodState& p = period();
  const evalmath::ShiftRows rows = evalmath::shiftRows();
  // The codes that evalmath::isolation returns for a lone work day and a lone day off.
  const int8_t wanted = workKind(kind) ? 1 : 2;
  std::array<int32_t, model::kMaxMember + 1> c{};
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = evalmath::firstRunDay(p); d <= p.Day_Cnt - 1; ++d)
      if (evalmath::isolation(rows, p, m, d) == wanted) ++c[m];
  return c;
}

float orZero(const vb::Variant& v) { return v.isEmpty() ? 0.0f : v.toSingle(); }

}  // namespace

namespace evalmath {

ShiftRows shiftRows() {
  const model::PeriodState& p = period();
  ShiftRows rows;
  rows.count = p.Shift_Cnt;
  // Numbers that no display row claims stay rest, so a cell with an unlisted number is treated as
  // a day off and never reaches a work column.
  rows.restNo.fill(true);
  for (int r = p.Shift_Cnt; r >= 1; --r) {
    const int32_t s = common::GetShiftNoFromRow(r);
    if (r < kCols) {
      rows.no[r] = s;
      rows.weight[r] = p.ShiftWeight[r];
    }
    // Walking up leaves the first row of a repeated number.
    if (s > 0 && s < kCols) {
      rows.rowOf[s] = static_cast<int8_t>(r);
      rows.restNo[s] = common::IsRestShift(s);
    }
  }
  return rows;
}

void storeMissingDays(int m) {
  model::PeriodState& p = model::period();
  // Planned 20 and worked 18 stores 2; more work than planned gives a negative number. WorkDays is
  // taken as it stands and not recounted here, so it has to be up to date before the call.
  p.Member_Sum[m][33] = static_cast<float>(common::GetPlanWorkDays(m) - p.WorkDays[m]);
}

}  // namespace evalmath

float StdDevOverMembers(int n, const EvalTable& a, int c) {
  // Two members with counts 2 and 4 have mean 3 and deviation 1. With n below 1 the result is 0.
  return evalmath::stdDev(n, [&](int m) { return a[m][c]; });
}

void CountShiftsPerMember(EvalTable& counts) {
  const model::PeriodState& p = period();
  // Emptied before the early return, so the caller gets zeros and not old counts when there is
  // nothing to tally.
  for (auto& row : counts) row.fill(0);
  if (nothingToSpread()) return;
  const evalmath::ShiftRows rows = evalmath::shiftRows();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int col = rows.workCol(p.Time_Table[m][d]);
      // Days off, rest types and unlisted numbers count neither in a column nor in the total.
      if (col < 0) continue;
      counts[m][col] += 1;
      counts[m][32] += 1;
    }
}

namespace {

// The components over the counts of CountShiftsPerMember: the evaluation
// asks for several of them of one roster and counts it once.
vb::Variant shiftDevNowOf(const evalmath::ShiftRows& rows, const EvalTable& n, int32_t q) {
  // With a single q the other rows add nothing, yet the divisor stays the row count: deviation 2
  // with weight 1 among 4 rows gives 0.5.
  return evalmath::weightedRowMean(rows, q, [&](int32_t s) { return sigmaOfNo(n, s); });
}

vb::Variant shiftDevTotalOf(const evalmath::ShiftRows& rows, const EvalTable& n, int32_t q) {
  const model::PeriodState& p = period();
  const auto c = emptyTable();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int r = 1; r <= rows.count; ++r) {
      const int32_t s = rows.no[r];
      // Columns that q does not select can stay 0 because weightedRowMean skips them too. The sum
      // below is assigned, not added, so a number listed on two rows does not get its past total
      // twice: 5 now and 40 past make 45.
      if (rows.workCol(s) < 0 || (q > 0 && q != s)) continue;
      (*c)[m][s] = p.UsePastTotal != 0 ? n[m][s] + p.Member_Sum_Past[m][s] : n[m][s];
    }
  return evalmath::weightedRowMean(rows, q, [&](int32_t s) { return sigmaOfNo(*c, s); });
}

int16_t runCountOf(const std::array<int32_t, model::kMaxMember + 1>& runs) {
  int32_t n = 0;
  for (int32_t c : runs) n += c;
  return static_cast<int16_t>(n);
}

vb::Variant runSpreadOf(const std::array<int32_t, model::kMaxMember + 1>& runs) {
  // countSpread divides by the member count without a check of its own, so callers have to rule
  // out an empty roster first.
  return evalmath::countSpread(period().Member_Cnt, [&](int m) { return runs[m]; });
}

}  // namespace

vb::Variant ShiftDevNow(int32_t q) {
  if (nothingToSpread()) return vb::Variant();
  const auto n = emptyTable();
  CountShiftsPerMember(*n);
  return shiftDevNowOf(evalmath::shiftRows(), *n, q);
}

vb::Variant ShiftDevTotal(int32_t q) {
  if (nothingToSpread()) return vb::Variant();
  const auto n = emptyTable();
  CountShiftsPerMember(*n);
  return shiftDevTotalOf(evalmath::shiftRows(), *n, q);
}

vb::Variant PriorityDevNow() {
  const model::PeriodState& p = period();
  // Already multiplied by its rate, unlike the priority fields of Terms, which evalmath::total
  // multiplies itself.
  return static_cast<double>(orZero(ShiftDevNow(p.PriorityShift))) * p.PriorityRateNow;
}

vb::Variant PriorityDevTotal() {
  const model::PeriodState& p = period();
  return static_cast<double>(orZero(ShiftDevTotal(p.PriorityShift))) * p.PriorityRate;
}

vb::Variant HolidayDevNow() {
  if (nothingToSpread()) return vb::Variant();
  const evalmath::ShiftRows rows = evalmath::shiftRows();
  const auto h = emptyTable();
  countHolidays(rows, *h);
  std::array<float, kCols> sigma{};
  sigmasOfRows(*h, rows.count, sigma.data());
  return evalmath::holidaySum(rows.count, sigma.data());
}

vb::Variant HolidayDevTotal() {
  if (nothingToSpread()) return vb::Variant();
  const model::PeriodState& p = period();
  const evalmath::ShiftRows rows = evalmath::shiftRows();
  const auto h = emptyTable();
  countHolidays(rows, *h);
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    (*h)[m][0] += p.Member_Sum_K_Shift[m][0];
    for (int r = 1; r <= rows.count; ++r) {
      // The holiday tally is indexed by display row but the past totals by shift number, hence the
      // translation. Numbers outside the range add nothing from the past.
      const int32_t s = rows.no[r];
      if (s >= 0 && s <= model::kMaxDay) (*h)[m][r] += p.Member_Sum_K_Shift[m][s];
    }
  }
  std::array<float, kCols> sigma{};
  sigmasOfRows(*h, rows.count, sigma.data());
  // Only the shift rows are averaged. With 4 shift types, deviation 1 in row 0 and 2 in all for
  // the others, this gives 1 + 2 / 4 = 1.5, where holidaySum would give 3.
  return evalmath::holidayMean(rows.count, sigma.data());
}

vb::Variant RestWeekdayDevNow() {
  if (nothingToSpread()) return vb::Variant();
  const model::PeriodState& p = period();
  // Counts only cells equal to kRestShift; rest types with another number, which the run tallies
  // take as days off, are left out here.
  const auto w = emptyTable();
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    // The day number may run past the end of the month, and DateSerial carries it into the next:
    // start day 21 and d = 15 ask for day 35.
    const int weekday =
        vb::Weekday(vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + d - 1));
    for (int m = 1; m <= p.Member_Cnt; ++m)
      if (p.Time_Table[m][d] == common::kRestShift) (*w)[m][weekday] += 1;
  }
  float t = 0;
  for (int weekday = 1; weekday <= 7; ++weekday)
    t = t + StdDevOverMembers(p.Member_Cnt, *w, weekday);
  // Divided by 7 even if a short period lacks some weekdays; their columns are 0 and add nothing.
  return t / 7.0f;
}

// Needs no check for an empty roster: without members nothing is counted, and without shift types
// every cell is rest, so no day differs from its neighbours.
int16_t SingleRunCount(const QString& kind) { return runCountOf(singleRuns(kind)); }

vb::Variant SingleRunSpread(const QString& kind) {
  if (nothingToSpread()) return vb::Variant();
  return runSpreadOf(singleRuns(kind));
}

float CalcEvaluation() {
  if (nothingToSpread()) return 0;
  const model::PeriodState& p = period();
  // A side effect for other readers of the period state; the value below does not use it. An empty
  // roster returns earlier and leaves the column untouched.
  for (int m = 1; m <= p.Member_Cnt; ++m) evalmath::storeMissingDays(m);
  const QString work = QStringLiteral("勤務"), rest = QStringLiteral("休み");
  const evalmath::ShiftRows rows = evalmath::shiftRows();
  const auto n = emptyTable();
  CountShiftsPerMember(*n);
  evalmath::Terms t;
  t.shiftNow = orZero(shiftDevNowOf(rows, *n, -1));
  t.shiftTotal = orZero(shiftDevTotalOf(rows, *n, -1));
  // A priority number of 0 or less would be read as every shift type by the functions below, so
  // the terms stay 0 in that case.
  if (p.PriorityShift > 0) {
    t.priorityNow = orZero(shiftDevNowOf(rows, *n, p.PriorityShift));
    t.priorityTotal = orZero(shiftDevTotalOf(rows, *n, p.PriorityShift));
  }
  t.holidayNow = orZero(HolidayDevNow());
  t.holidayTotal = orZero(HolidayDevTotal());
  // Each tally is made once and serves both the count and the spread of its kind.
  const auto workRuns = singleRuns(work), restRuns = singleRuns(rest);
  t.singleWork = runCountOf(workRuns);
  t.singleRest = runCountOf(restRuns);
  t.spreadWork = orZero(runSpreadOf(workRuns));
  t.spreadRest = orZero(runSpreadOf(restRuns));
  return evalmath::total(t, p);
}

}  // namespace generator
