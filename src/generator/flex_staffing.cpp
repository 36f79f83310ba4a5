/*
 * Counts the members holding listed flex shifts on a day, reports the days that fall short and
 * tries to fill them from empty cells. AdjFlexYoin repeats passes over the period, AdjFlexDay
 * takes one day's three conditions, and fillCondition walks the members, with giveFlexShift
 * writing the cell. When a condition stays short, exchanges rearrange the roster so that a later
 * round may find other openings. The conditions come from the rule tables and the cells from the
 * shared period state, so both must be loaded first. A set stop flag ends the filling early.
 */
#include "generator/flex_staffing.h"

#include <algorithm>
#include <cstdlib>

#include "common/command_reads.h"
#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/cell_rules.h"
#include "generator/random_exchange.h"
#include "generator/rule_tables.h"
#include "generator/shift_release.h"
#include "generator/work_day_equalisation.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool stopped() { return shell::state().StopFlag != 0; }

// The prepared member set of the group numbered by the text; -1 when the
// load prepared none for it.
int preparedGroup(const RuleTables& t, const QString& group) {
  // The search starts at index 1, so entry 0 is never matched and the table must hold at least
  // that entry. The result is the index inGroup takes, not the group's own number.
  const auto no = vb::FixLong(vb::Val(group));
  const auto it = std::find(t.groupNos.begin() + 1, t.groupNos.end(), no);
  return it == t.groupNos.end() ? -1 : static_cast<int>(it - t.groupNos.begin());
}

bool hasWorkDaysLeft(int member) {
  return common::GetPlanWorkDays(member) - model::CountWorkDays(member) > 0;
}

// Gives the member the first listed shift the cell rules allow.
bool giveFlexShift(int member, int day, const FlexShiftList& shifts, bool showInGrid,
                   bool skipSums) {
  model::PeriodState& p = model::period();
  // No shift is given before the last trial, so one count serves them all.
  const bool daysLeft = hasWorkDaysLeft(member);
  for (int32_t s : shifts) {
    // Events run before each trial so that a stop request can arrive, and the flag is read before
    // anything is written.
    ui::services().doEvents();
    if (stopped()) return false;
    if (s == 0 || !daysLeft) continue;
    // An empty text from the rule check means the shift is allowed. The list order therefore
    // decides which of several possible shifts is given.
    if (!ChkAssignable(member, s, day, 0, 0).isEmpty()) continue;
    // The sums must follow this write: either they are adjusted for this one shift at once, or
    // SumsStale records that a rebuild is owed.
    p.Time_Table[member][day] = s;
    if (skipSums)
      p.SumsStale = true;
    else
      UpdateMemberSum(member, s, day, 1);
    if (showInGrid) model::SetSheetText(member, day, common::GetShiftAbbr(s), false, s);
    return true;
  }
  return false;
}

// One condition on one day; returns the head count reached.
int fillCondition(int day, const FlexDay& fd, bool showInGrid, bool skipSums) {
  model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  int staffed = 0;
  // Two rounds at most. Each starts with a fresh count, because the exchange and the release at
  // the end of a round can change who holds the listed shifts.
  for (int rep = 0; rep < 2 && !stopped(); ++rep) {
    staffed = CountFlexStaffed(day, fd.groupText, fd.fields);
    if (staffed >= fd.required) break;
    for (int m = 1; m <= p.Member_Cnt && !stopped(); ++m) {
      // Only empty cells are filled. A member with a listed shift is already in the count, and one
      // with another shift keeps it.
      if (FlexCellState(m, day, fd.fields) != 0) continue;
      if (fd.hasGroup && !inGroup(t, fd.group, m)) continue;
      if (giveFlexShift(m, day, fd.fields, showInGrid, skipSums)) ++staffed;
      if (staffed >= fd.required) break;
    }
    if (staffed < fd.required) {
      // The bound is two days past the current one, capped at the end of the period: on day 30 of
      // 31 it is 31, not 32.
      RandomExchange(std::min(day + 2, p.Day_Cnt), p.StartDayIdx);
      // Members of the group freed of earlier shifts can take flex shifts
      // in the second round.
      if (fd.hasGroup)
        model::RemoveWorkOfGroup(vb::FixLong(vb::Val(fd.groupText)), p.StartDayIdx, day);
    }
  }
  return staffed;
}

}  // namespace

int CountFlexStaffed(int day, const QString& group, const FlexShiftList& shifts) {
  const model::PeriodState& p = model::period();
  if (group.isEmpty()) {
    int n = 0;
    for (int32_t s : shifts)
      if (s > 0) n += common::CountMembersWithShift(s, day);
    return n;
  }
  const RuleTables& t = ruleTables();
  // A prepared group is counted by scanning the roster against its member set. A group without one
  // falls back to CountShiftOnDay, which takes the group's text instead.
  const int g = preparedGroup(t, group);
  int n = 0;
  for (int32_t s : shifts) {
    if (s <= 0) continue;
    if (g < 0) {
      n += model::CountShiftOnDay(day, group, s);
      continue;
    }
    for (int m = 1; m <= p.Member_Cnt; ++m)
      if (rosterCell(p, m, day) == s && inGroup(t, g, m)) ++n;
  }
  return n;
}

QString GetFlexYoinShort() {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  QString result;
  for (int k = 0; k < 3; ++k) {
    QString lines;
    for (int d = 1; d <= std::min(p.Day_Cnt, model::kMaxDay); ++d) {
      const FlexDay& fd = t.flex[k][d - 1];
      if (!fd.listed) continue;
      // Only shortfalls are listed: 2 staffed of 3 required gives -1 and a line, while a surplus
      // or an exact match is skipped.
      const int diff = CountFlexStaffed(d, fd.groupText, fd.fields) - fd.required;
      if (diff >= 0) continue;
      QString line = common::PadLeftB(common::FormatPeriodDay(d, QStringLiteral("dd(aaa)")), 6) +
                     u':' + common::PadLeftB(fd.required, 4) + common::PadLeftB(diff, 5) + u' ' +
                     common::PadLeftB(fd.groupText, 7) + QStringLiteral("  ");
      for (int32_t s : fd.fields)
        if (s > 0) line += QString::number(s) + u',';
      // Removes the comma after the last shift number; with no shift above 0 it takes one of the
      // padding spaces instead.
      line.chop(1);
      lines += line + kCrLf;
    }
    if (lines.isEmpty()) continue;
    const bool first = db::GetDt(db::keys::T_基本設定::個人条件_フレックス要員_優先).toLong() == 1;
    result += kCrLf + QStringLiteral("条件 ") + QChar(u'A' + k) + QStringLiteral("   ") +
              (first ? QStringLiteral("優先:オン") : QString()) + kCrLf + QString(32, u'-') +
              kCrLf + lines;
  }
  return result;
}

// Shortfalls add up over the conditions and a surplus never offsets them: A short by 2 and B over
// by 1 returns -2. An undefined table or a day out of range returns 0, the same as met.
int AdjFlexDay(int day, bool showInGrid, bool skipSums) {
  const RuleTables& t = ruleTables();
  if (!t.flexDefined || day < 1 || day > model::kMaxDay) return 0;
  int total = 0;
  for (int k = 0; k < 3; ++k) {
    const FlexDay& fd = t.flex[k][day - 1];
    if (!fd.listed) continue;
    const int staffed = fillCondition(day, fd, showInGrid, skipSums);
    if (staffed < fd.required) total += staffed - fd.required;
  }
  return total;
}

QString AdjFlexYoin(bool showInGrid) {
  if (!ruleTables().flexDefined || GetFlexYoinShort().isEmpty()) return QString();
  model::PeriodState& p = model::period();
  const int tries = db::GetDt(db::keys::T_基本設定::フレックス試行回数).toLong();
  // AdjustDays is held at 0 while the tries run and put back at the end. A stop leaves the loops
  // by break, not by return, so the value is restored then too.
  const int keptAdjustDays = p.AdjustDays;
  p.AdjustDays = 0;
  const QString label = QStringLiteral("フレックス要員調整中 ");
  int shortfall = 0;
  bool aborted = false;
  for (int i = 1; i <= tries && !aborted; ++i) {
    model::SetSheetRedraw(false);
    // Each try starts its shortfall from 0, so the closing message reports the last pass and not a
    // sum over all tries.
    shortfall = 0;
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      if (stopped()) {
        aborted = true;
        break;
      }
      // AdjFlexDay returns 0 or a negative number; the absolute value turns it into a positive
      // count of missing members.
      shortfall += std::abs(AdjFlexDay(d, showInGrid, false));
      common::DspSplash(i == 1 ? label + common::PadLeftB(d, 2) + u'/' + QString::number(p.Day_Cnt)
                               : label + QString::number(i) + u'/' + QString::number(tries) + u' ' +
                                     QString::number(shortfall));
    }
    if (aborted) break;
    model::集計総更新(false);
    model::SetSheetRedraw(true);
    // Lets pending events run while redraw is on, so the grid can show the result of this try.
    ui::services().doEvents();
    model::SetSheetRedraw(false);
    if (shortfall == 0) break;
    // Reached only while something is still missing: exchanging over the whole period gives the
    // next try a different roster to fill.
    RandomExchange(p.Day_Cnt, 1);
    AdjOveroff(0);
    model::SetSheetRedraw(true);
  }
  if (!aborted) {
    if (shortfall == 0)
      common::TellDone([] { common::DspSplash(QStringLiteral("調整成功 (^o^)"), 0, 0, 2000); });
    else
      common::DspSplash(QStringLiteral("調整失敗 (i。i)・・ ") + QString::number(shortfall), 0, 0,
                        2000);
    model::集計総更新(false);
  }
  p.AdjustDays = keptAdjustDays;
  common::DspSplash(QString());
  return GetFlexYoinShort();
}

int FlexCellState(int member, int day, const FlexShiftList& shifts) {
  const int32_t cell = rosterCell(model::period(), member, day);
  // An empty cell must be answered before the search, because blank entries of the list are 0 too
  // and would otherwise match it.
  if (cell == 0) return 0;
  return std::find(shifts.begin(), shifts.end(), cell) != shifts.end() ? 1 : -1;
}

}  // namespace generator
