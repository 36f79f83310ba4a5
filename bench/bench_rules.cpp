// The cell rules and the swap judge on a period of 151 members, 31 days and
// 20 shift types with every kind of condition switched on. A creation run
// asks the judge about a million times, so a judgement should take a few
// tenths of a microsecond.

#include <benchmark/benchmark.h>

#include <random>

#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "generator/cell_rules.h"
#include "generator/generator_state.h"
#include "generator/rule_tables.h"
#include "generator/swap_judge.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"

namespace {

constexpr int kShifts = 20;
constexpr int kRestNo = 20;  // the one day-off type
constexpr int kDays = 31;
constexpr int kJudgedDay = 15;

// Maps a 1-based shift number to its bit in a mask: 1 gives 1, 3 gives 4 and 20 gives 524288. The
// number must be at least 1, since 0 would shift by a negative count.
int32_t bitOf(int n) { return int32_t{1} << (n - 1); }

// Shift numbers run backwards through the display rows; rows of groups
// 1 .. 6; conditions of every kind. Days from `firstFree` on are empty.
void largePeriod(int firstFree) {
  model::resetPeriod();
  generator::resetState();
  model::PeriodState& p = model::period();
  p.RosterYear = 2024;
  p.RosterMonth = 5;
  p.PeriodStartDay = 1;
  p.Day_Cnt = kDays;
  p.ShiftTable.redim(kShifts, 25);
  p.ShiftTable(0, 0) = kShifts;
  for (int r = 1; r <= kShifts; ++r) {
    // With 20 types, row 1 holds number 20 and row 20 holds number 1. No row holds its own number,
    // so a row index and a shift number can't stand in for each other here.
    const int no = kShifts + 1 - r;
    p.ShiftTable(r, model::shiftcol::No) = no;
    p.ShiftTable(r, model::shiftcol::略称) = QString(QChar(u'A' + r));
    // The day off is tested first because 20 is also divisible by 5; only 5, 10 and 15 get 0.5.
    p.ShiftTable(r, model::shiftcol::区分) = no == kRestNo ? 0.0 : (no % 5 == 0 ? 0.5 : 1.0);
    p.ShiftTable(r, model::shiftcol::勤務時間) = no == kRestNo ? 0.0 : 8.0;
    p.ShiftTable(r, model::shiftcol::間隔) = no % 7 == 0 ? 2 : 0;
    p.ShiftTable(r, model::shiftcol::回数上限) = no % 3 == 0 ? 12 : 0;
    p.ShiftTable(r, model::shiftcol::回数下限) = no % 4 == 0 ? 1 : 0;
    if (no == 2) p.ShiftTable(r, model::shiftcol::優先GRP) = QStringLiteral("1");
  }
  p.Shift_Cnt = kShifts;
  p.GroupTable.redim(6, 5);
  p.GroupTable(0, 0) = 6;
  for (int g = 1; g <= 6; ++g) p.GroupTable(g, model::groupcol::グループNo) = g;
  p.Group_Cnt = 6;
  p.MemberList.redim(model::kMaxMember, 8);
  for (int m = 1; m <= model::kMaxMember; ++m) {
    p.MemberList(m, model::membercol::Id) = 1000 + m;
    p.MemberList(m, model::membercol::グループNo) = 1 + m % 6;
    p.PlanWorkDays[m] = 22;
    p.AllowDays[m] = 0;
  }
  p.Member_Cnt = p.Member_Cnt2 = model::kMaxMember;
  for (int d = 1; d <= kDays; ++d)
    p.DayClass[d] = static_cast<int16_t>(d % 7 == 4 || d % 7 == 5 ? 2 : 0);

  // The fixed seed and plain remainders give the same data on every run. Some draws happen only
  // when an earlier one hits, so adding or moving a draw changes all the cells after it.
  std::mt19937 rng(7);
  p.UnavailTable.redim(p.Member_Cnt + 1, kDays + 1);
  p.ReserveTable.redim(p.Member_Cnt + 1, kDays + 1);
  p.ReserveTableOrg.redim(p.Member_Cnt + 1, kDays + 1);
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= kDays; ++d) {
      if (rng() % 10 == 0) p.UnavailTable(m, d) = bitOf(1 + rng() % kShifts);
      if (rng() % 40 == 0) p.ReserveTable(m, d) = p.ReserveTableOrg(m, d) = rng() % 2 ? 200 : 999;
      // About half the days are work.
      const int v = static_cast<int>(rng() % 26);
      // v runs from 0 to 25: 0 to 13 become shifts 1 to 14, 14 to 19 the day off, and 20 to 25 an
      // empty cell. It is drawn even for days from `firstFree` on, so the unavailable and reserved
      // cells don't depend on that argument.
      p.Time_Table[m][d] = d >= firstFree ? 0 : (v < 14 ? v + 1 : (v < 20 ? kRestNo : 0));
    }
  for (int s = 1; s <= kShifts; s += 3) p.NextDayNG[s] = bitOf(1 + (s * 7) % kShifts);
  p.MaxWorkRun = 5;
  p.FazyWorkRun = -1;
  p.MaxRestRun = 4;
  p.WeekWorkMax = 6;
  p.BaseWeekday = 1;
  p.TryCount = 10;
  model::period().TryNo = 3;

  p.KinsiPtn.redim(3, 20);
  const int32_t all = (int32_t{1} << kShifts) - 1;
  // Three of a kind, one type around a day off, seven days of work.
  const int32_t steps[3][7] = {
      {bitOf(3), bitOf(3), bitOf(3)}, {bitOf(5), 0, bitOf(5)}, {all, all, all, all, all, all, all}};
  for (int e = 1; e <= 3; ++e) {
    const int length = e == 3 ? 7 : 3;
    p.KinsiPtn(e, 0) = length;
    p.KinsiPtn(e, 1) = length;
    // The steps start at column 2, so the seven of the third pattern fill columns 2 to 8 and stay
    // clear of column 11.
    for (int i = 0; i < length; ++i) p.KinsiPtn(e, 2 + i) = steps[e - 1][i];
    p.KinsiPtn(e, 11) = e == 2 ? QStringLiteral("3") : QString();
    p.KinsiPtn(e, 20) = e;
  }
  p.KinsiPtn_Cnt = 3L;
  p.HissuPtnTable.redim(1, 4);
  p.HissuPtnTable(1, 1) = bitOf(19);
  p.HissuPtnTable(1, 2) = bitOf(18);
  p.HissuPtn_Cnt = 1L;

  // Mem[0] holds the count and the IDs follow from Mem[1]. As IDs are 1000 plus the row, firstRow
  // 20 with count 12 names rows 21 to 32.
  auto comb = [](int32_t shift, int32_t head, int firstRow, int count) {
    model::CombCondition c;
    c.勤務 = shift;
    c.人数 = head;
    c.Mem[0] = count;
    for (int i = 1; i <= count; ++i) c.Mem[i] = 1000 + firstRow + i;
    return c;
  };
  // Element 0 of both lists is a blank entry, so the real conditions start at index 1.
  p.CombNgList.assign(1, model::CombCondition{});
  p.CombMustList.assign(1, model::CombCondition{});
  for (int k = 0; k < 5; ++k) p.CombNgList.push_back(comb(1 + k * 3, 3, k * 20, 12));
  p.CombNgList.push_back(comb(999, 10, 100, 10));
  // Row 101 is the first member of the condition just added. This has to follow the random fill,
  // which would overwrite it.
  p.Time_Table[101][kJudgedDay] = 0;
  // Required combinations met on the judged day.
  for (int k = 0; k < 3; ++k) {
    p.CombMustList.push_back(comb(2 + k, 1, 30 + k * 25, 25));
    // Rows 31, 56 and 81 are the first members of the three lists; giving them shifts 2, 3 and 4
    // supplies the one head each condition asks for.
    p.Time_Table[31 + k * 25][kJudgedDay] = 2 + k;
  }

  QStringList lines;
  for (int f = 0; f <= 7; ++f) {
    QString line;
    // Each line gets 31 cells, each ended by a tab, so lines without a value still keep their
    // columns.
    for (int c = 0; c < kDays; ++c)
      line += (f == 0   ? QStringLiteral("2")
               : f == 1 ? QStringLiteral("4")
               : f == 6 ? QStringLiteral("2")
                        : QString()) +
              u'\t';
    lines << line;
  }
  p.FlexCond[0] = lines.join(QStringLiteral("\r\n"));
  model::CalcMemberSum();
  generator::PrepareRuleTables(QStringLiteral("Q\t2\t2\r\nK\t4\t1"));
}

void BM_ChkAssignable(benchmark::State& state) {
  // Days 1 to 15 carry the random roster and 16 to 31 are empty, so both kinds of cell are judged.
  largePeriod(16);
  const model::PeriodState& p = model::period();
  int64_t calls = 0;
  for (auto _ : state) {
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        for (int s = 1; s <= kShifts; ++s) {
          // Leaves 19 types, so one iteration makes 151 x 31 x 19 = 88,939 calls.
          if (s == kRestNo) continue;
          benchmark::DoNotOptimize(generator::ChkAssignable(m, s, d, 0, 0));
          ++calls;
        }
  }
  state.SetItemsProcessed(calls);
  // The inverted rate is seconds per call: 88,939 calls in 20 ms show as about 0.22 microseconds.
  state.counters["per_call"] = benchmark::Counter(
      static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChkAssignable)->Unit(benchmark::kMillisecond);

// Every pair of members on one day, each pair judged as the roster stands
// or exchanged, judged and exchanged back. Argument 0: an attempt running,
// mode "入替可能判定"; 1: the attempt finished, mode "勤務日数判定要".
template <bool kExchange>
void judgeEveryPair(benchmark::State& state) {
  largePeriod(kDays + 1);
  // Set after largePeriod, which begins by resetting the period.
  model::period().MakeState = static_cast<int>(state.range(0));
  const QString mode =
      state.range(0) == 1 ? generator::kModeWorkDays : QStringLiteral("入替可能判定");
  const model::PeriodState& p = model::period();
  int64_t calls = 0, refused = 0;
  for (auto _ : state) {
    // b starts above a, so each pair comes up once: 151 x 150 / 2 = 11,325 judgements per
    // iteration.
    for (int a = 1; a <= p.Member_Cnt; ++a)
      for (int b = a + 1; b <= p.Member_Cnt; ++b) {
        if (kExchange) generator::SwapCell(a, b, kJudgedDay);
        int32_t code = 0;
        // A result of -1 raises the count by one, hence the subtraction.
        refused -= generator::ChkSwappable(mode, kJudgedDay, a, b, code);
        // Undoes the exchange so that the next pair meets the same roster. Both exchanges are
        // inside the timed loop and count towards per_pair.
        if (kExchange) generator::SwapCell(a, b, kJudgedDay);
        ++calls;
      }
  }
  state.SetItemsProcessed(calls);
  state.counters["refused"] = static_cast<double>(refused) / static_cast<double>(calls);
  state.counters["per_pair"] = benchmark::Counter(
      static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChkSwappable(benchmark::State& state) { judgeEveryPair<false>(state); }
BENCHMARK(BM_ChkSwappable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SwapJudgeSwapBack(benchmark::State& state) { judgeEveryPair<true>(state); }
BENCHMARK(BM_SwapJudgeSwapBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
