#pragma once
// The arithmetic that the evaluation value and its incremental upkeep share,
// so that both round alike at every step: Single sums in member order,
// squares in Double, terms added in Double and rounded to Single.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "common/period_state.h"

namespace generator::evalmath {

// Columns of the tallies: shift numbers, display rows and weekdays all fit.
constexpr int kCols = 33;

// Population standard deviation of at(1) .. at(n).
template <typename At>
float stdDev(int n, At at) {
  if (n < 1) return 0;
  float sum = 0;
  for (int m = 1; m <= n; ++m) sum = sum + at(m);
  const float mean = sum / static_cast<float>(n);
  float total = 0;
  for (int m = 1; m <= n; ++m) {
    const double diff = at(m) - mean;
    total = static_cast<float>(static_cast<double>(total) + diff * diff);
  }
  return static_cast<float>(std::sqrt(static_cast<double>(total) / n));
}

// The same over whole counts, the mean formed in Double and kept as Single.
template <typename At>
float countSpread(int n, At at) {
  int32_t sum = 0;
  for (int m = 1; m <= n; ++m) sum += at(m);
  const float mean = static_cast<float>(static_cast<double>(sum) / n);
  float total = 0;
  for (int m = 1; m <= n; ++m) {
    const double diff = static_cast<float>(at(m)) - mean;
    total = static_cast<float>(static_cast<double>(total) + diff * diff);
  }
  return static_cast<float>(std::sqrt(static_cast<double>(total) / n));
}

// Several standard deviations at once, each rounded exactly as stdDev
// (or, for a lane of whole counts with its integer total, countSpread)
// rounds it; the independent sums run side by side. Each lane keeps its
// partial sums after every member in its chain, so that a run whose values
// changed from member `from` on resumes there (the deviations too when the
// mean came out the same): the sums are the same, step for step.
class SpreadLanes {
 public:
  static constexpr int kMax = 10;
  struct Chain {
    std::array<float, model::kMaxMember + 1> sum{}, total{};  // after member m
    float mean = 0;
  };
  void add(const float* values, Chain* chain, float* out) { push(values, chain, out, false, 0); }
  void addCounts(const float* values, int32_t sum, Chain* chain, float* out) {
    push(values, chain, out, true, sum);
  }
  bool empty() const { return m_count == 0; }

  // Members 1 .. n; the chains must hold the sums of an earlier run of the
  // same values before member `from` (from 1: none needed).
  void run(int n, int from) {
    from = std::clamp(from, 1, std::max(n, 0) + 1);
    std::array<float, kMax> sum{}, mean{}, total{};
    for (int k = 0; k < m_count; ++k) sum[k] = m_chain[k]->sum[from - 1];
    for (int m = from; m <= n; ++m)
      for (int k = 0; k < m_count; ++k) {
        sum[k] = sum[k] + m_values[k][m];
        m_chain[k]->sum[m] = sum[k];
      }
    std::array<int, kMax> again{};
    int againCount = 0;
    for (int k = 0; k < m_count; ++k) {
      mean[k] = m_isCount[k] ? static_cast<float>(static_cast<double>(m_countSum[k]) / n)
                             : sum[k] / static_cast<float>(n);
      if (from > 1 && mean[k] == m_chain[k]->mean) {
        total[k] = m_chain[k]->total[from - 1];
      } else {
        again[againCount++] = k;
      }
    }
    for (int m = 1; m < from; ++m)
      for (int i = 0; i < againCount; ++i) addSquare(again[i], m, mean, total);
    for (int m = from; m <= n; ++m)
      for (int k = 0; k < m_count; ++k) addSquare(k, m, mean, total);
    for (int k = 0; k < m_count; ++k) {
      m_chain[k]->mean = mean[k];
      *m_out[k] = static_cast<float>(std::sqrt(static_cast<double>(total[k]) / n));
    }
    m_count = 0;
  }

 private:
  void addSquare(int k, int m, const std::array<float, kMax>& mean,
                 std::array<float, kMax>& total) {
    const double diff = m_values[k][m] - mean[k];
    total[k] = static_cast<float>(static_cast<double>(total[k]) + diff * diff);
    m_chain[k]->total[m] = total[k];
  }
  void push(const float* values, Chain* chain, float* out, bool isCount, int32_t sum) {
    m_values[m_count] = values;
    m_chain[m_count] = chain;
    m_out[m_count] = out;
    m_isCount[m_count] = isCount;
    m_countSum[m_count] = sum;
    ++m_count;
  }
  int m_count = 0;
  std::array<const float*, kMax> m_values{};
  std::array<Chain*, kMax> m_chain{};
  std::array<float*, kMax> m_out{};
  std::array<bool, kMax> m_isCount{};
  std::array<int32_t, kMax> m_countSum{};
};

// The shift types in display order as the evaluation reads them.
struct ShiftRows {
  int count = 0;                      // Shift_Cnt
  std::array<int32_t, kCols> no{};    // shift number of row r
  std::array<float, kCols> weight{};  // ShiftWeight of row r
  std::array<int8_t, kCols> rowOf{};  // first row of number n, 0 when none
  std::array<bool, kCols> restNo{};   // number n is a day off or a rest type
  // Row and rest flag of any cell value; values beyond the table hold no
  // shift type.
  int row(int32_t v) const { return v >= 0 && v < kCols ? rowOf[v] : 0; }
  bool rest(int32_t v) const { return v >= 0 && v < kCols ? restNo[v] : true; }
  // The column of a work cell in the per-shift tallies, -1 for none.
  int workCol(int32_t v) const { return v > 0 && v < kCols && !restNo[v] ? v : -1; }
};
ShiftRows shiftRows();

// Sum over the rows that the filter selects (q <= 0: all) of sigma × weight,
// divided by the number of rows. sigmaOfNo is indexed by shift number.
template <typename SigmaOfNo>
float weightedRowMean(const ShiftRows& rows, int32_t q, SigmaOfNo sigmaOfNo) {
  float t = 0;
  for (int r = 1; r <= rows.count; ++r) {
    const int32_t s = rows.no[r];
    if (q <= 0 || q == s) t = t + sigmaOfNo(s) * rows.weight[r];
  }
  return t / static_cast<float>(rows.count);
}

// This period's holiday term: every column summed.
inline float holidaySum(int shiftCount, const float* sigmaOfRow) {
  float t = sigmaOfRow[0];
  for (int r = 1; r <= shiftCount; ++r) t = t + sigmaOfRow[r];
  return t;
}

// The cumulative holiday term: column 0 plus the mean of the shift columns.
inline float holidayMean(int shiftCount, const float* sigmaOfRow) {
  float t = static_cast<float>(shiftCount) * sigmaOfRow[0];
  for (int r = 1; r <= shiftCount; ++r) t = t + sigmaOfRow[r];
  return t / static_cast<float>(shiftCount);
}

// The components of the value and the weights they are added with.
struct Terms {
  float shiftNow = 0, shiftTotal = 0;
  float priorityNow = 0, priorityTotal = 0;  // before their multipliers
  float holidayNow = 0, holidayTotal = 0;
  int32_t singleWork = 0, singleRest = 0;
  float spreadWork = 0, spreadRest = 0;
};

inline float addTerm(float r, double component, int32_t weight) {
  return static_cast<float>(static_cast<double>(r) + component * static_cast<double>(weight));
}

inline float total(const Terms& t, const model::PeriodState& p) {
  float r = 0;
  r = addTerm(r, t.shiftNow, p.WeightEachDaysNow);
  r = addTerm(r, t.shiftTotal, p.WeightEachDays);
  if (p.PriorityShift > 0) {
    r = addTerm(r, t.priorityNow, p.PriorityRateNow);
    r = addTerm(r, t.priorityTotal, p.PriorityRate);
  }
  r = addTerm(r, t.holidayNow, p.WeightHolidayWorkNow);
  r = addTerm(r, t.holidayTotal, p.WeightHolidayWork);
  r = addTerm(r, t.singleWork, p.WeightSingleWorkTotalNow);
  r = addTerm(r, t.singleRest, p.WeightSingleRestTotalNow);
  r = addTerm(r, t.spreadWork, p.WeightSingleWorkSpreadNow);
  r = addTerm(r, t.spreadRest, p.WeightSingleRestSpreadNow);
  return r;
}

// The first day judged for one-day runs: day 1 only when day 0 holds the
// previous period's last day.
inline int firstRunDay(const model::PeriodState& p) { return p.UseInitValue != 0 ? 1 : 2; }

// 1 when day d of the member is an isolated work day, 2 an isolated day off,
// 0 otherwise.
inline int8_t isolation(const ShiftRows& rows, const model::PeriodState& p, int m, int d) {
  const auto& row = p.Time_Table[m];
  const bool work = !rows.rest(row[d]);
  if (work == !rows.rest(row[d - 1]) || work == !rows.rest(row[d + 1])) return 0;
  return work ? 1 : 2;
}

// Planned work days still missing, column 33 of Member_Sum.
void storeMissingDays(int m);

}  // namespace generator::evalmath
