#pragma once
// The evaluation value kept up to date across exchanges of two members'
// cells on one day: the tallies of the value stay in memory, and an exchange
// recomputes only the columns, holiday rows and one-day runs it touched. The
// value equals CalcEvaluation bit for bit.

#include <array>
#include <cstdint>
#include <vector>

#include "common/period_state.h"
#include "generator/evaluation_math.h"

namespace generator {

class IncrementalEvaluation {
 public:
  // Counts the roster afresh: the value of CalcEvaluation, with its write of
  // Member_Sum(m, 33). Needed after every change other than the exchanges
  // reported to swapped(): cells written singly, settings, shift types,
  // past tallies, the retry count that the planned work days depend on.
  float recount();
  // After SwapCell(a, b, day) with current sums: the new value, and
  // Member_Sum(m, 33) of the two members rewritten. Exchanging back is
  // reported the same way.
  float swapped(int a, int b, int day);
  float value() const { return m_value; }

 private:
  static constexpr int kCols = evalmath::kCols;
  using Column = std::array<float, model::kMaxMember + 1>;
  using Columns = std::array<Column, kCols>;

  bool counted(int m) const { return m >= 1 && m <= m_members; }
  void moveShift(int m, int32_t from, int32_t to, uint32_t& touched);
  void moveHoliday(int m, int32_t from, int32_t to);
  void queueShiftColumn(int s);
  void queueHolidayRow(int r);
  void setCumulative(int m, int s);
  void setHolidayTotal(int m, int r);
  bool rejudgeRuns(int m, int day);
  void queueSpreads();
  float assemble() const;

  evalmath::ShiftRows m_rows;
  int m_members = 0, m_days = 0, m_firstRunDay = 1;
  bool m_nothing = true;
  // Per shift number: work cells of this period and with the past.
  Columns m_n{}, m_c{};
  std::array<float, evalmath::kCols> m_sigmaN{}, m_sigmaC{};
  // Per display row: cells on holiday-class days, this period and with the past.
  Columns m_h{}, m_hTotal{};
  std::array<float, evalmath::kCols> m_sigmaH{}, m_sigmaHTotal{};
  // One-day runs: the judgement of each day (0 none, 1 work, 2 rest) and
  // the counts per member and kind (0 work, 1 rest).
  std::array<std::array<int8_t, model::kMaxDay + 1>, model::kMaxMember + 1> m_isolated{};
  std::array<Column, 2> m_runs{};
  std::array<int32_t, 2> m_runTotal{};
  std::array<float, 2> m_spread{};
  float m_value = 0;
  // The deviations an exchange asks for, computed side by side, and the
  // partial sums of every tally column (m_n, m_c, m_h, m_hTotal, m_runs).
  evalmath::SpreadLanes m_lanes;
  std::vector<evalmath::SpreadLanes::Chain> m_chains;
  enum ChainOf {
    kChainN = 0,
    kChainC = kCols,
    kChainH = 2 * kCols,
    kChainHTotal = 3 * kCols,
    kChainRuns = 4 * kCols,
    kChainCount = 4 * kCols + 2
  };
};

}  // namespace generator
