#include "model/run_counting.h"

#include <algorithm>

#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "model/group_membership.h"
#include "model/work_arrays.h"

namespace model {

namespace {

constexpr int kPrevDays = 31;     // last index of PrevTimeTable
constexpr int kPatternSize = 50;  // positions of the pattern sequence
constexpr int kPatternPrevDays = 10;

bool isRest(int shift) { return common::IsRestShift(shift); }
bool isWork(int shift) { return !common::IsRestShift(shift); }

// Members and days come from scripts too. An index outside the roster arrays
// is error 9, as any array read past its bounds; unchecked, a day past the
// end would read the next member's row.
void checkCell(int member, int day) {
  if (static_cast<unsigned>(member) > kMaxMember || static_cast<unsigned>(day) > kMaxDay)
    vb::raise(vb::errSubscriptRange);
}

// Matching days from day + 1 up to Day_Cnt.
template <typename Match>
int countForward(const PeriodState& p, int member, int day, Match match) {
  int n = 0;
  for (int i = day + 1; i <= p.Day_Cnt && match(p.Time_Table[member][i]); ++i) ++n;
  return n;
}

// Matching days from day - 1 down to 1, then on into the previous period
// when that is in use and every day down to day 1 matched.
template <typename Match>
int countBackward(const PeriodState& p, int member, int day, Match match) {
  int n = 0;
  int j = day - 1;
  for (; j >= 1 && match(p.Time_Table[member][j]); --j) ++n;
  if (j < 1 && p.UseInitValue != 0)
    for (int k = 1; k <= kPrevDays && match(p.PrevTimeTable[member][k]); ++k) ++n;
  return n;
}

}  // namespace

int GetRestRunLength(int member, int day) {
  checkCell(member, day);
  const PeriodState& p = period();
  const common::ShiftNumberFacts& f = common::shiftNumbers();
  auto rest = [&f](int v) { return common::isRestShiftIn(f, v); };
  return countForward(p, member, day, rest) + 1 + countBackward(p, member, day, rest);
}

int GetRestRunBefore(int member, int day) {
  checkCell(member, day);
  return countBackward(period(), member, day, isRest) + 1;
}

int GetWorkRunBefore(int member, int day) {
  checkCell(member, day);
  return countBackward(period(), member, day, isWork) + 1;
}

int GetShiftRunLength(int member, int day, int candidate, int shift) {
  checkCell(member, day);
  const PeriodState& p = period();
  const common::ShiftNumberFacts& f = common::shiftNumbers();
  auto match = [shift, &f](int v) { return shift > 0 ? v == shift : !common::isRestShiftIn(f, v); };
  const int n = countForward(p, member, day, match) + countBackward(p, member, day, match);
  if (shift > 0) return candidate == shift ? n + 1 : n;
  return candidate == -1 || isWork(candidate) ? n + 1 : 0;
}

int CountSameShiftBefore(int member, int day, int shift) {
  if (shift == 0) return 0;
  checkCell(member, day);
  return countBackward(period(), member, day, [shift](int v) { return v == shift; });
}

int GetDaysToNextRest(int member, int day) {
  checkCell(member, day);
  const PeriodState& p = period();
  // The cells after Day_Cnt hold 0; the end of the array reads as rest too.
  int n = 0;
  for (int i = day + 1; i <= kMaxDay && isWork(p.Time_Table[member][i]); ++i) ++n;
  return n + 1;
}

int CountReservedRestAfter(int member, int day) {
  checkCell(member, day);
  const PeriodState& p = period();
  int n = 0;
  for (int i = day + 1; i <= p.Day_Cnt; ++i) {
    const int reserved = p.ReserveTable.get(member, i);
    if (reserved == 0 || !isRest(reserved)) break;
    ++n;
  }
  return n;
}

int CountRestRuns(int length, int member) {
  checkCell(member, 0);
  const PeriodState& p = period();
  int runs = 0;
  bool previousWork = true;  // day 1 may start a run
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    const bool rest = isRest(p.Time_Table[member][d]);
    if (rest && previousWork && (length == 0 || GetRestRunLength(member, d) == length)) ++runs;
    previousWork = !rest;
  }
  return runs;
}

int CountRunsByLength(int member, const QString& kind, int length, int start, int last,
                      int minimum) {
  const PeriodState& p = period();
  const int seed = p.UseInitValue != 0 ? std::max(0, start) : 1;
  checkCell(member, seed);
  bool rest = isRest(p.Time_Table[member][seed]);
  int run = 0, restRuns = 0, workRuns = 0;
  for (int d = seed + 1; d <= std::min(last, kMaxDay); ++d) {
    if (isRest(p.Time_Table[member][d]) == rest) {
      ++run;
      continue;
    }
    if (run >= minimum || run == length) ++(rest ? restRuns : workRuns);
    rest = !rest;
    run = 1;
  }
  return kind == u"休み" ? restRuns : workRuns;
}

long SumRunsByLength(const QString& kind, int length, int start, int last) {
  const PeriodState& p = period();
  if (last == 0) last = p.Day_Cnt;
  long sum = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    sum += CountRunsByLength(m, kind, length, start, last, 31);
  return sum;
}

int GetWeekStartDay(int day, int weekStart) {
  if (weekStart == 0) weekStart = 1;
  const int w = common::GetDayWeekday(day);
  return w >= weekStart ? day - (w - weekStart) : day - 7 - (w - weekStart);
}

int GetWeekWorkDays(int member, int day, int weekStart, int shift, int ownDay) {
  checkCell(member, day);
  const PeriodState& p = period();
  auto counts = [shift](int v) { return isWork(v) && (shift == 0 || v == shift); };
  const int first = GetWeekStartDay(day, weekStart);
  // Day 0 of the roster serves only a week that begins on it; days before
  // come from the previous period (day d is PrevTimeTable[1 - d]).
  auto cell = [&](int d) {
    return d > 0 || first == 0 ? p.Time_Table[member][d] : p.PrevTimeTable[member][1 - d];
  };
  int n = 0;
  for (int d = first; d <= first + 6 && d <= p.Day_Cnt; ++d)
    if (d != day && counts(cell(d))) ++n;
  if (ownDay == -1) {
    if (counts(p.Time_Table[member][day])) ++n;
  } else if (shift == 0) {
    ++n;
  }
  return n;
}

int CountPatternMatches(int32_t memberId, int day, int candidate,
                        const std::vector<vb::Variant>& pattern) {
  const PeriodState& p = period();
  const int row = common::GetMemberRowFromId(memberId);
  if (row < 0) return -1;
  const int n = static_cast<int>(pattern.size()) - 1;
  if (n < 0) return -1;

  // Positions 1 .. 10: the previous period's last 10 days, oldest first;
  // 10 + d: day d with the candidate on the given day. Unfilled positions
  // (and any a long pattern reaches past the end) stay empty and read as 0.
  // Read in place: the script functions call this for every cell judged.
  const int candidatePos = kPatternPrevDays + day;
  auto at = [&](int pos) -> vb::Variant {
    if (pos < 1 || pos > kPatternSize) return vb::Variant();
    if (pos == candidatePos) return candidate;
    if (pos <= kPatternPrevDays) return p.PrevTimeTable[row][kPatternPrevDays + 1 - pos];
    if (pos <= kPatternPrevDays + p.Day_Cnt) return p.Time_Table[row][pos - kPatternPrevDays];
    return vb::Variant();
  };

  int count = 0;
  int pos = p.UseInitValue != 0 ? kPatternPrevDays + 1 - n : kPatternPrevDays;
  while (pos <= p.Day_Cnt + kPatternPrevDays) {
    bool match = true;
    for (int i = 0; i <= n && match; ++i) match = vb::looseEquals(pattern[i], at(pos + i));
    if (match) {
      ++count;
      pos += n;
    }
    ++pos;
  }
  return count;
}

int CountShiftOnDay(int day, const QString& group, int shift) {
  checkCell(0, day);
  if (group.isEmpty()) return common::CountMembersWithShift(shift, day);
  const PeriodState& p = period();
  // One collection of the group's members serves every member row.
  KeyedCollection members;
  CollectGroupMembers(vb::FixLong(vb::Val(group)), members);
  int n = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int32_t id = p.MemberList.get(m, membercol::Id).toLong();
    if (p.Time_Table[m][day] == shift &&
        std::find(members.begin(), members.end(), id) != members.end())
      ++n;
  }
  return n;
}

int CountWorkDays(int member) {
  checkCell(member, 0);
  const PeriodState& p = period();
  int n = 0;
  for (int d = 1; d <= p.Day_Cnt; ++d)
    if (isWork(p.Time_Table[member][d])) ++n;
  return n;
}

void CalcMemberSum() {
  // Row 0 keeps the flag of the past results.
  for (int m = 1; m <= kMaxMember; ++m) generator::RecountMemberSums(m);
  period().SumsStale = false;
}

int CntComboDays(int32_t s, int a, int b, int candidateDay, int candidateMember,
                 int32_t candidateShift) {
  const PeriodState& p = period();
  const int last = std::clamp(p.Day_Cnt, 0, kMaxDay);
  int n = 0;
  for (int i = 1; i <= last; ++i) {
    if (candidateDay == -1 || i != candidateDay) {
      if (p.Time_Table[a][i] == s && p.Time_Table[b][i] == s) ++n;
    } else if (candidateShift == s) {
      if ((candidateMember == a && p.Time_Table[b][i] == s) ||
          (candidateMember == b && p.Time_Table[a][i] == s))
        ++n;
    }
  }
  return n;
}

}  // namespace model
