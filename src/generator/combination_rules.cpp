/*
 * Judges the roster against the prepared combination records, by counting how many listed members
 * hold a record's shift and comparing that with its head count. ChkCombNg asks the forbidding
 * question for one candidate before the shift is given, ChkCombNgDay for cells already filled, and
 * ChkHissuCombo asks the requiring one. PickMustMember passes its candidates through ChkAssignable
 * and ranks those allowed. The rule tables and the period state must be loaded first; nothing here
 * writes to the roster directly.
 */
#include "generator/combination_rules.h"

#include <algorithm>
#include <cassert>

#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/text_array.h"
#include "generator/cell_rules.h"
#include "generator/generator_state.h"

namespace generator {

namespace {

// The day number is the bit number, so a mask of binary 110 means days 1 and 2. The range test
// keeps the shift within the 64 bits.
bool appliesOn(const CombRecord& r, int day) {
  return day >= 0 && day < 64 && ((r.days >> day) & 1) != 0;
}

// A record's shift held by a cell: 999 stands for any cell holding a shift.
bool holdsRecordShift(int32_t shiftNo, int32_t value) {
  return value == shiftNo || (shiftNo == common::kAnyShift && value >= 1);
}

}  // namespace

// The letter is trimmed before it is compared, and a letter that is not known makes the condition
// not apply.
bool ChkDayClass(int day, const QString& letter, int32_t use) {
  if (use == 0) return true;
  const QString l = letter.trimmed();
  if (l.isEmpty() || l == u"0") return true;
  const model::PeriodState& p = model::period();
  // A day outside the table counts as a working day, so the array is not read out of range.
  const bool holiday = day >= 0 && day <= model::kMaxDay && p.DayClass[day] != 0;
  if (l == u"平") return !holiday;
  if (l == u"休") return holiday;
  if (l.size() == 1 && l[0] >= u'A' && l[0] <= u'H') {
    // "A" is set 1 and "H" set 8; the set's entry for the day's weekday decides, non-zero meaning
    // it applies.
    const int set = l[0].unicode() - u'A' + 1;
    return p.WeekCondTable.get(set, common::GetDayWeekday(day)).toDouble() != 0;
  }
  return false;
}

int ChkCombNg(int member, int32_t shiftNo, int day) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  const int tryNo = model::period().TryNo;
  const int32_t tryCount = model::period().TryCount;
  for (const CombRecord& r : t.combNg) {
    if (!appliesOn(r, day) || (r.shift != shiftNo && r.shift != common::kAnyShift)) continue;
    if (member < 0 || member > model::kMaxMember || !r.members.test(member)) continue;
    int k = 0;
    // The candidate's own row is left out: the question is how many others already hold the shift.
    for (int row : r.rows)
      if (row >= 1 && row != member) {
        const int32_t v = rosterCell(p, row, day);
        if (v == shiftNo || (r.shift == common::kAnyShift && v >= 1)) ++k;
      }
    // The candidate would be one more holder, so head - 1 others are enough: with a head count of
    // 3, two others on the shift refuse the third.
    if (k < r.head - 1) continue;
    // Before the last try an effort-only record refuses just as a strict one does.
    return r.effort == 1 && tryNo >= tryCount ? 0 : -1;
  }
  return 0;
}

int ChkCombNgDay(int day) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  const int memberCnt = model::period().Member_Cnt;
  for (const CombRecord& r : t.combNg) {
    // The rows ascend; the count stops at the head count it is held to.
    int j = 0;
    if (j >= r.head) return -1;
    for (int row : r.memberRows) {
      if (row > memberCnt) break;
      if (holdsRecordShift(r.shift, rosterCell(p, row, day)) && ++j >= r.head) return -1;
    }
  }
  return 0;
}

int ChkHissuCombo(int day, QString& text) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  const int memberCnt = model::period().Member_Cnt;
  for (const CombRecord& r : t.combMust) {
    // A record listing fewer members than its head count could not be met by any roster, so it is
    // passed over instead of reported.
    if (!appliesOn(r, day) || r.listed < r.head) continue;
    int held = 0;
    for (int k = 0; k < r.listed && k < memberCnt; ++k) {
      const int row = r.rows[k];
      if (row < 1) break;
      if (rosterCell(p, row, day) == r.shift) ++held;
    }
    if (held < r.head) {
      // UnmetConditionReport splits this text by position, so the order of the fields must stay.
      // It is written only on failure; a met day leaves the caller's text as it was.
      text = QStringLiteral("%1,%2,%3,%4,%5")
                 .arg(r.index)
                 .arg(r.shift)
                 .arg(r.head)
                 .arg(r.effort)
                 .arg(held);
      return 0;
    }
  }
  return -1;
}

// The list is read from index 1, so it must hold at least n + 1 entries; entry 0 is ignored.
int CountListOnShift(int day, int32_t shiftNo, const std::vector<int>& list, int n) {
  const model::PeriodState& p = model::period();
  int count = 0;
  for (int i = 1; i <= n; ++i)
    if (rosterCell(p, list[i], day) == shiftNo) ++count;
  return count;
}

int PickMustMember(int day, int32_t shiftNo, const std::vector<int>& list, int n, QString& report) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  int best = 0, chosen = -1;
  for (int i = 1; i <= n; ++i) {
    const int c = list[i];
    // Both modes are 0, so the working-time limits and the run made by a required sequence are
    // checked as well. A cell already filled also gives a text and drops the member.
    const QString reason = ChkAssignable(c, shiftNo, day, 0, 0);
    if (!reason.isEmpty()) {
      report += common::PadNum(c, 3, QStringLiteral("右詰")) + u':' +
                common::PadNum(common::GetMemberIdFromRow(c), 3, QStringLiteral("右詰")) + u'→' +
                reason + QStringLiteral("\r\n");
      continue;
    }
    const int32_t unavailable = p.UnavailTable.get(c, day);
    // Members with more shifts closed to them, or more closed by the day before, score higher.
    // With 3 closed shifts, 10 members less a sum of 6, a gap of 5 and 1 shift closed by
    // yesterday: 300 + 40 + 5 + 100 = 445.
    const int score =
        100 * common::CountBits(unavailable, p.Shift_Cnt) +
        10 * (p.Member_Cnt - common::SumUnsetBits(unavailable, p.Shift_Cnt, day, p.NeedTable)) +
        common::GetSameShiftGap(c, shiftNo, day) +
        100 * common::CountBits(nextDayMask(t, rosterCell(p, c, day - 1)), p.Shift_Cnt);
    // On equal scores the later entry wins. A negative score is not chosen, as best starts at 0.
    if (score >= best) {
      best = score;
      chosen = c;
    }
  }
  return chosen;
}

}  // namespace generator
