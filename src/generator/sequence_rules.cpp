#include "generator/sequence_rules.h"

#include <algorithm>
#include <cassert>
#include <type_traits>
#include <vector>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "generator/cell_rules.h"
#include "generator/generator_state.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

// Positions 1 .. 13 of the forbidden-sequence window; position 7 is the day.
constexpr int kWindow = 13;
constexpr int kCentre = 7;

// The shift number of a one-bit element; 0 for any other element.
int32_t shiftOfBit(int32_t element) {
  const int n = common::BitIndex(element);
  return n > 0 ? n : 0;
}

// The window's values as the steps test them, classified once per window:
// the value's bit, and the elements that match it besides that bit (the
// all-shifts mask for a work value, 0 for a rest value).
struct StepValues {
  std::array<int32_t, kWindow + 1> bit{}, other{};
  bool match(int32_t element, int pos) const {
    return element == bit[pos] || element == other[pos];
  }
};

// The elements of the required chain from the shift on: chain[k] for
// k = 1 .. count + 1 (chain[0] unused), every row read once in table order.
// With a day limit the chain stops at the period's last day.
struct Chain {
  std::array<int32_t, model::kMaxDay + 3> seq{};
  int count = 0;
  int32_t last = 0;
};

Chain requiredChain(int32_t shiftNo, int day, bool dayLimit, int member) {
  const RuleTables& t = ruleTables();
  const int last = model::period().Day_Cnt;
  Chain c;
  c.last = bitOf(shiftNo);
  for (const HissuRow& r : t.hissu) {
    if (dayLimit && day + c.count > last) break;
    if (r.d1 != c.last) continue;
    if (member > 0) model::period().Time_Table[member][day + c.count] = shiftOfBit(c.last);
    ++c.count;
    if (dayLimit && day + c.count > last) continue;
    if (c.count + 1 >= static_cast<int>(c.seq.size())) break;
    c.seq[c.count] = r.d1;
    c.seq[c.count + 1] = r.d2;
    c.last = r.d2;
    if (member > 0 && c.last > 0)
      model::period().Time_Table[member][day + c.count] = shiftOfBit(c.last);
  }
  return c;
}

int chainVerdict(const Chain& c, int m, int d) {
  const model::PeriodState& p = model::period();
  const int length = c.count + 1;
  const int n = std::min(p.Day_Cnt - d + 1, length);
  const bool changes = c.seq[1] != c.seq[2];
  if (p.WorkDays[m] + n > common::GetPlanWorkDays(m) && changes) return -1;
  if (d + length < p.Day_Cnt && IsNextDayNG(shiftOfBit(c.last), rosterCell(p, m, d + length)))
    return -2;
  for (int l = 1; l <= length; ++l) {
    const int day = d + l - 1;
    if (day < 1 || day > p.Day_Cnt) continue;
    const int32_t reserved = p.ReserveTable.get(m, day);
    if (reserved != 0 && reserved != shiftOfBit(c.seq[l])) return -1;
  }
  if (changes && WorkRunTooLong(m, d)) return -1;
  return length;
}

// One member's sums, kept around a trial that adds cells to them, so that
// they come back bit for bit.
struct KeptSums {
  explicit KeptSums(int m) : member(m) {
    const model::PeriodState& p = model::period();
    sums = p.Member_Sum[m];
    workDays = p.WorkDays[m];
    hours = p.MemberHours[m];
    dayCount = p.Member_Sum_K[m];
    workCells = p.WorkCells[m];
    stale = p.SumsStale;
  }
  ~KeptSums() {
    model::PeriodState& p = model::period();
    p.Member_Sum[member] = sums;
    p.WorkDays[member] = workDays;
    p.MemberHours[member] = hours;
    p.Member_Sum_K[member] = dayCount;
    p.WorkCells[member] = workCells;
    p.SumsStale = stale;
  }
  int member;
  std::remove_cvref_t<decltype(model::period().Member_Sum[0])> sums;
  float workDays, hours, dayCount;
  int workCells;
  bool stale;
};

// Whether the member's chain (shift numbers from the day on) can be placed
// whole: each day after the first passes the cell rules with the days
// before it written, as PlaceHissuChain will judge them. A day already
// holding its shift of the chain passes.
bool wholeChainPlaceable(const std::vector<int32_t>& chain, int m, int d) {
  model::PeriodState& p = model::period();
  auto& row = p.Time_Table[m];
  const int last = std::min(p.Day_Cnt, d + static_cast<int>(chain.size()) - 1);
  std::array<int32_t, model::kMaxDay + 1> saved;
  std::copy(row.begin() + d, row.begin() + last + 1, saved.begin());
  const KeptSums kept(m);
  bool whole = true;
  for (int day = d; day <= last; ++day) {
    const int32_t s = chain[static_cast<size_t>(day - d)];
    if (row[day] == s) continue;
    if (day > d) whole = row[day] == 0 && ChkAssignable(m, s, day, 0, 0).isEmpty();
    if (!whole) break;
    row[day] = s;
    UpdateMemberSum(m, s, day, 1);
  }
  std::copy(saved.begin(), saved.begin() + (last - d + 1), row.begin() + d);
  return whole;
}

}  // namespace

int MatchKinsiPtn(int32_t shiftNo, int member, int day, int dayCount) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  if (t.kinsi.empty()) return 0;
  assert(day >= 0 && dayCount <= model::kMaxDay);
  std::array<int32_t, kWindow + 1> w{};
  if (day > kCentre - 1) {
    const int filled = dayCount - 6 >= day ? kWindow : dayCount - day + kCentre;
    for (int pos = 1; pos <= filled; ++pos) w[pos] = rosterCell(p, member, day - kCentre + pos);
  } else {
    if (p.UseInitValue != 0)
      for (int pos = 1; pos <= kCentre - day; ++pos)
        w[pos] = p.PrevTimeTable[member][kCentre + 1 - day - pos];
    for (int pos = kCentre + 1 - day; pos <= kWindow; ++pos)
      w[pos] = rosterCell(p, member, pos - kCentre + day);
  }
  w[kCentre] = shiftNo;
  StepValues v;
  for (int pos = 1; pos <= kWindow; ++pos) {
    const bool rest = shiftFacts(t, w[pos]).rest;
    v.bit[pos] = bitOf(w[pos]);
    // No second element: the bit again.
    v.other[pos] = rest ? 0 : (w[pos] != 0 ? t.allShiftMask : v.bit[pos]);
  }

  for (const KinsiRow& row : t.kinsi) {
    if (inGroup(t, row.excludedGroup, member)) continue;
    const int length = row.length;
    const int first =
        day < kCentre && p.UseInitValue == 0 ? kCentre + 1 - day : kCentre + 1 - length;
    for (int f = first; f <= kCentre; ++f) {
      // Starts whose steps leave the window are not tested.
      if (length < 1 || f < 1 || f + length - 1 > kWindow) continue;
      const int32_t* steps = row.steps.data();
      int i = 0;
      while (i < length && v.match(steps[i], f + i)) ++i;
      if (i == length) return row.number;
    }
  }
  return 0;
}

int TryHissuChain(int32_t shiftNo, int member, int day) {
  if (ruleTables().hissu.empty()) return 0;
  auto& row = model::period().Time_Table[member];
  // The chain writes days day .. day + its length at most, one per row.
  const int last = std::min(model::kMaxDay, day + static_cast<int>(ruleTables().hissu.size()));
  std::array<int32_t, model::kMaxDay + 1> saved;
  std::copy(row.begin() + day, row.begin() + last + 1, saved.begin());
  const Chain c = requiredChain(shiftNo, day, true, member);
  const int verdict = c.count < 1 ? 0 : chainVerdict(c, member, day);
  std::copy(saved.begin(), saved.begin() + (last - day + 1), row.begin() + day);
  return verdict;
}

std::vector<int32_t> MemberRequiredChain(int32_t shiftNo, int member) {
  const RuleTables& t = ruleTables();
  std::vector<int32_t> chain{shiftNo};
  if (shiftNo <= 0) return chain;
  for (const HissuRow& r : t.hissu) {
    if (r.hasGroup && inGroup(t, r.group, member)) continue;
    if (shiftOfBit(r.d1) == chain.back()) chain.push_back(shiftOfBit(r.d2));
  }
  return chain;
}

QString ChkHissuRule(int32_t shiftNo, int member, int day, int dayCount, int chainMode) {
  const int a = TryHissuChain(shiftNo, member, day);
  if (a == 0) return QString();
  if (a < 0) return QStringLiteral("連続必須で勤務数オーバー");
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  // chain[k] is the shift of the day k days after `day`.
  const std::vector<int32_t> chain = MemberRequiredChain(shiftNo, member);
  const int n = static_cast<int>(chain.size()) - 1;
  QString text;
  for (int j = 1; j <= n && day + j <= dayCount; ++j) {
    const int32_t reserved = p.ReserveTable.get(member, day + j);
    if (reserved != 0 && reserved != chain[j]) {
      text = QStringLiteral("翌日予約有");
      break;
    }
  }
  for (int k = 1; k <= n && day + k <= dayCount; ++k) {
    if ((p.UnavailTable.get(member, day + k) & bitOf(shiftFacts(t, chain[k]).row)) != 0) {
      text = QStringLiteral("連続必須パターン(%1:%2)の%3日目に不可勤務指定有")
                 .arg(shiftNo)
                 .arg(common::GetShiftAbbr(shiftNo))
                 .arg(k + 1);
      break;
    }
  }
  if (chainMode == 0 && text.isEmpty() &&
      ChkWorkRun(model::GetWorkRunBefore(member, day) + n, member) == -1)
    text = QStringLiteral("連続勤務日数超過(連続必須)");
  // A chain that PlaceHissuChain would stop half made (a later day refused
  // by a cell rule) would leave its first shift without its successor.
  if (chainMode == 0 && text.isEmpty() && !wholeChainPlaceable(chain, member, day))
    text = QStringLiteral("連続必須で勤務数オーバー");
  return text;
}

int PlaceHissuChain(int32_t shiftNo, int member, int day) {
  model::PeriodState& p = model::period();
  const Chain c = requiredChain(shiftNo, day, false, 0);
  const int length = c.count > 0 ? c.count + 1 : 0;
  for (int i = 1; i <= length; ++i) {
    const int32_t s = shiftOfBit(c.seq[i]);
    const int d = day + i - 1;
    if (d > p.Day_Cnt || !ChkAssignable(member, s, d, 0, 0).isEmpty()) break;
    p.Time_Table[member][d] = s;
    if (p.ReserveTable.inBounds(member, d)) p.ReserveTable(member, d) = s;
    UpdateMemberSum(member, s, d, 1);
  }
  return -1;
}

int PlaceChainSuccessors(int member, int day) {
  model::PeriodState& p = model::period();
  const int32_t s = p.Time_Table[member][day];
  if (s <= 0 || s > model::kMaxShift) return day;
  const std::vector<int32_t> chain = MemberRequiredChain(s, member);
  int last = day;
  for (int k = 1; k < static_cast<int>(chain.size()) && day + k <= p.Day_Cnt; ++k) {
    const int d = day + k;
    if (p.Time_Table[member][d] != chain[k]) {
      if (p.Time_Table[member][d] != 0 || !ChkAssignable(member, chain[k], d, 0, 0).isEmpty())
        break;
      p.Time_Table[member][d] = chain[k];
      if (p.ReserveTable.inBounds(member, d)) p.ReserveTable(member, d) = chain[k];
      UpdateMemberSum(member, chain[k], d, 1);
    }
    last = d;
  }
  return last;
}

}  // namespace generator
