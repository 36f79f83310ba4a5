/*
 * Decides whether a shift may go into one cell of the roster and, if not, gives the reason.
 * ChkAssignable fills an empty cell and hands over to firstRefusal, while ChkAssignableManual
 * works on a cell that holds a day off and goes through manualRefusal; both stop at the first rule
 * that refuses. They share the smaller checks for limits, runs and intervals, which read the
 * period state and the rule tables. Bans on the following day are bit masks in which a set bit
 * means the shift is forbidden.
 */
#include "generator/cell_rules.h"

#include <cassert>

#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "generator/combination_rules.h"
#include "generator/generator_state.h"
#include "generator/sequence_rules.h"
#include "generator/shift_counts.h"
#include "model/run_counting.h"
#include "script/user_script.h"

namespace generator {

namespace {

// The previous day's shift forbids the shift.
bool forbiddenAfterPreviousDay(int member, int day, int32_t shiftNo) {
  const model::PeriodState& p = model::period();
  // The mask belongs to the shift of the day before, with a bit for each shift it rules out on the
  // next day. For day 1 the cell read is that of day 0.
  return (nextDayMask(ruleTables(), rosterCell(p, member, day - 1)) & bitOf(shiftNo)) != 0;
}

QString userScript(int member, int day, int32_t shiftNo) {
  QString convText;
  // An empty result means the script does not object. convText is only there to satisfy the call
  // and is dropped.
  return script::RunUserScript(model::period().ScriptUse, member, day, shiftNo, nullptr, convText);
}

// The reason of the first of the rules 1 .. 11 that refuses; "" when none.
QString firstRefusal(int m, int32_t s, int d, int chainMode) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  const bool rest = shiftFacts(t, s).rest;
  // A day off adds no work day: the work-day limits never refuse one.
  if (!rest && ChkWeekLimit(m, d) == -1) return QStringLiteral("週間勤務日数不可");
  if (isUnavailable(ruleTables(), m, d, s)) return QStringLiteral("個人不可条件と一致");
  if (forbiddenAfterPreviousDay(m, d, s)) return QStringLiteral("連続勤務条件不可");
  if (ChkShiftInterval(s, m, d) == -1)
    return QStringLiteral("最少勤務間隔 ") + common::GetShiftAbbr(s);
  if (const int n = MatchKinsiPtn(s, m, d, p.Day_Cnt); n > 0)
    return QStringLiteral("禁止パターン No=") + QString::number(n);
  if (d < p.Day_Cnt) {
    // Looks one day ahead at the reservation, not at the roster cell: a shift here that forbids
    // the reserved one would keep that reservation from being met.
    const int r = common::GetReservedShift(m, d + 1, false);
    if (r > 0 && (nextDayMask(t, s) & bitOf(r)) != 0) return QStringLiteral("翌日予約と不整合");
  }
  if (ChkCombNg(m, s, d) == -1) return QStringLiteral("組み合わせ禁止");
  // Days off leave here with no reason, so run length, required patterns, the count limit and the
  // script are applied to work shifts only.
  if (rest) return QString();
  if (WorkRunTooLong(m, d)) return QStringLiteral("連続勤務日数オーバー");
  if (QString r = ChkHissuRule(s, m, d, p.Day_Cnt, chainMode); !r.isEmpty()) return r;
  if (ChkMaxCount(m, s, -1) == -1) return QStringLiteral("勤務回数オーバー");
  return userScript(m, d, s);
}

QString manualRefusal(int32_t s, int d, int m, int dayLimit) {
  const model::PeriodState& p = model::period();
  // The edit turns a day off into a shift, so a cell that holds anything else is refused before
  // the other rules are asked.
  if (!shiftFacts(ruleTables(), rosterCell(p, m, d)).rest) return QStringLiteral("休み");
  // A reserved day off, a required chain's cell or a kept entry is fixed:
  // no edit gives it away, as no exchange does.
  if (common::GetReservedShift(m, d, true) != 0) return QStringLiteral("予約済");
  if (isUnavailable(ruleTables(), m, d, s)) return QStringLiteral("不可勤務");
  if (!ChkWorkLimit(s, m, d, 0).isEmpty()) return QStringLiteral("勤務日数/時間超過");
  if (forbiddenAfterPreviousDay(m, d, s)) return QStringLiteral("連続不可");
  // On dayLimit itself no following day is tested, which also keeps the access to d + 1 within the
  // limit.
  if (d < dayLimit && IsNextDayNG(s, rosterCell(p, m, d + 1)))
    return QStringLiteral("不可勤務：翌日");
  if (const int n = MatchKinsiPtn(s, m, d, dayLimit); n >= 1)
    return QStringLiteral("禁止パターン：") + QString::number(n);
  if (ChkWeekLimit(m, d) == -1) return QStringLiteral("週間勤務日数");
  if (WorkRunTooLong(m, d)) return QStringLiteral("連続勤務日数");
  if (ChkCombNg(m, s, d) == -1) return QStringLiteral("メンバー組み合わせ");
  if (ChkMaxCount(m, s, -1) == -1) return QStringLiteral("勤務回数上限");
  // The script's own text is replaced by a general reason, unlike in firstRefusal, which returns
  // it.
  if (!userScript(m, d, s).isEmpty()) return QStringLiteral("ユーザースクリプト");
  return QString();
}

}  // namespace

QString ChkAssignable(int member, int32_t shiftNo, int day, int chainMode, int noLimit) {
  const model::PeriodState& p = model::period();
  // A reserved cell typed over by hand holds nothing: it gets no mark.
  const QString mark = p.ReserveTable.get(member, day) == 0      ? QString()
                       : p.ReserveTableOrg.get(member, day) != 0 ? QStringLiteral("：予約済")
                                                                 : QStringLiteral("：連続必須");
  // An occupied cell is answered with its number, abbreviation and mark before any rule runs. This
  // text has no 不可: in front, unlike the refusals by a rule.
  const int32_t held = rosterCell(p, member, day);
  if (held != 0)
    return u'(' + QString::number(held) + u':' + common::GetShiftAbbr(held) + u')' + mark;
  const bool rest = shiftFacts(ruleTables(), shiftNo).rest;
  // With noLimit set, the work limit is skipped and a mark alone is enough to refuse. Otherwise
  // the limit is tested with one more work day, except for a day off, which adds none.
  QString reason = noLimit != 0 ? mark : rest ? QString() : ChkWorkLimit(shiftNo, member, day, 1);
  if (reason.isEmpty()) reason = firstRefusal(member, shiftNo, day, chainMode);
  return reason.isEmpty() ? QString() : QStringLiteral("不可:") + reason;
}

int ChkAssignableManual(int32_t shiftNo, int day, int member, int dayLimit, QString& reason) {
  reason = manualRefusal(shiftNo, day, member, dayLimit);
  return reason.isEmpty() ? 0 : -1;
}

namespace {

bool overPlanHours(int32_t shiftNo, int member) {
  // The hours of the plan bind only while AdjustDays is 0, and its days only while AdjustHours is
  // 0.
  return model::period().AdjustDays == 0 &&
         ExceedsPlanHours(member, shiftFacts(ruleTables(), shiftNo).hours);
}

bool overPlanDays(int member, int workDays) {
  return workDays > common::GetPlanWorkDays(member) && model::period().AdjustHours == 0;
}

}  // namespace

QString ChkWorkLimit(int32_t shiftNo, int member, int, int delta) {
  // delta is the number of work days still to be added to the count: with 20 planned and 20
  // counted, 1 refuses and 0 passes.
  if (overPlanDays(member, model::CountWorkDays(member) + delta))
    return QStringLiteral("出勤日数オーバー");
  if (overPlanHours(shiftNo, member)) return QStringLiteral("出勤時間オーバー");
  return QString();
}

bool ExceedsPlanHours(int member, float hours) {
  const double planHours = ruleTables().planHours[member];
  // A plan of 0 hours sets no limit. With a plan of 160 and 155 hours so far, a shift of 8 gives
  // 163 and exceeds it, while one of 5 reaches exactly 160 and does not.
  return planHours > 0 && hours + model::period().MemberHours[member] > planHours;
}

bool WorkLimitExceeded(int32_t shiftNo, int member) {
  const model::PeriodState& p = model::period();
  // WorkCells is read only while the sums are current and the row belongs to a loaded member;
  // otherwise the days are counted afresh.
  const bool kept = !p.SumsStale && member >= 1 && member <= p.Member_Cnt;
  const int workDays = kept ? p.WorkCells[member] : model::CountWorkDays(member);
  return overPlanDays(member, workDays) || overPlanHours(shiftNo, member);
}

int ChkWeekLimit(int member, int day) {
  const model::PeriodState& p = model::period();
  if (p.WeekWorkMax == 0) return 0;
  // Both conditions must hold to pass: a member already beyond the planned work days is refused
  // even when the week itself is within its limit.
  if (common::GetPlanWorkDays(member) - p.WorkDays[member] >= 0 &&
      model::GetWeekWorkDays(member, day, p.BaseWeekday + 1, 0, 0) <= p.WeekWorkMax)
    return 0;
  // Each refusal replaces the note, so it describes the latest one.
  state().WeekLimitNote =
      QStringLiteral("週間勤務日数不可 基点=%1 上限日数=%2 日=%3 Mem_No=%4\r\n")
          .arg(vb::Format(vb::DateSerial(1900, 1, p.BaseWeekday - 1), QStringLiteral("aaa")))
          .arg(p.WeekWorkMax)
          .arg(common::FormatPeriodDay(day, QStringLiteral("mm/dd")))
          .arg(member);
  return -1;
}

int ChkWorkRun(int run, int member) {
  const model::PeriodState& p = model::period();
  if (p.MaxWorkRun <= 0 || run <= p.MaxWorkRun) return 0;
  // One day over the limit can be tolerated: with a limit of 5, a run of 6 but not of 7. It passes
  // when AllSecured is set. Otherwise it needs a late try, such as 80 of 100, and a member for
  // whom CountRunsByLength finds no run of that length.
  if (p.FazyWorkRun != 0 && run == p.MaxWorkRun + 1) {
    if (model::period().AllSecured != 0) return 0;
    const bool lateTry =
        p.TryCount > 0 && static_cast<double>(model::period().TryNo) / p.TryCount >= 0.8;
    if (lateTry && model::CountRunsByLength(member, QStringLiteral("勤務"), p.MaxWorkRun + 1, 0,
                                            p.Day_Cnt, 31) == 0)
      return 0;
  }
  return -1;
}

bool WorkRunTooLong(int member, int day) {
  // Without a limit the run need not be measured.
  return model::period().MaxWorkRun > 0 &&
         ChkWorkRun(model::GetShiftRunLength(member, day, -1, -1), member) == -1;
}

int ChkShiftInterval(int32_t shiftNo, int member, int day) {
  const int interval = shiftFacts(ruleTables(), shiftNo).interval;
  // With an interval of 3, a gap of 2 refuses and a gap of 3 passes. An interval of 0 sets no rule
  // and skips the search for the gap.
  return interval > 0 && common::GetSameShiftGap(member, shiftNo, day) < interval ? -1 : 0;
}

bool IsNextDayNG(int32_t a, int32_t b) {
  // A negative number has no place in the mask, so it is caught before bitOf. The result false
  // then does not mean allowed: StopFlag carries the failure.
  if (a < 0 || b < 0) {
    ui::services().msgBox(QStringLiteral("連続勤務必須パターンの値不正"), ui::vbOKOnly,
                          QStringLiteral("続行不可"));
    shell::state().StopFlag = -1;
    return false;
  }
  return (nextDayMask(ruleTables(), a) & bitOf(b)) != 0;
}

int HasNextDayWork(int32_t shiftNo) {
  const RuleTables& t = ruleTables();
  const int32_t mask = nextDayMask(t, shiftNo);
  // The first work shift whose bit is clear settles the answer, so the loop ends there.
  for (int b = 1; b <= model::period().Shift_Cnt; ++b)
    if (!shiftFacts(t, b).rest && (mask & bitOf(b)) == 0) return 1;
  return 0;
}

}  // namespace generator
