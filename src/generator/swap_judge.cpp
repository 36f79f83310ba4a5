/*
 * Judges an exchange of two members' cells that already stands in the roster. The tests run in a
 * fixed order, and the first that refuses ends the judgement with its reason packed into one
 * number. SwapReasonText takes such a number apart and words it, so a code added to the judge
 * needs a case there as well. The judge's own code writes no cell, which leaves undoing a refused
 * exchange to the caller. The target list is separate: it comes from the basic settings or from
 * the whole shift table.
 */
#include "generator/swap_judge.h"

#include <QStringList>
#include <cassert>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/settings_store.h"
#include "generator/cell_rules.h"
#include "generator/combination_rules.h"
#include "generator/generator_state.h"
#include "generator/sequence_rules.h"
#include "generator/shift_counts.h"
#include "model/run_counting.h"
#include "script/user_script.h"

namespace generator {

namespace {

// A required-sequence element that names no single shift stops the run;
// the judge still answers.
void reportInvalidRequiredSequences(const RuleTables& t) {
  for (const HissuRow& r : t.hissu)
    for (int32_t element : {r.d1, r.d2})
      if (common::BitIndex(element) < 0) {
        ui::services().msgBox(QStringLiteral("連続勤務必須パターンの値不正"), ui::vbOKOnly,
                              QStringLiteral("続行不可"));
        shell::state().StopFlag = -1;
      }
}

// The range test comes first because shiftNo is used as an index into the set; a negative or too
// large cell value counts as outside the sequences.
bool inRequiredSequence(const RuleTables& t, int32_t shiftNo) {
  return shiftNo >= 0 && shiftNo <= model::kMaxShift && t.hissuShifts.test(shiftNo);
}

// An empty answer of the script means consent. The text it hands back in convText is dropped here.
bool scriptRefuses(int member, int day, int32_t shiftNo) {
  QString convText;
  return !script::RunUserScript(model::period().ScriptUse, member, day, shiftNo, nullptr, convText)
              .isEmpty();
}

// One member of the exchange with the cells after it.
struct Side {
  // own is what the member holds now, other what the partner holds now, which is also what this
  // member gave away.
  int member;
  int32_t own, other;
};

}  // namespace

// Each row gets three decimal digits above the code, so code and first must stay below 1000. Code
// 10 with rows 12 and 7 gives 10 + 12000 + 7000000 = 7012010. Row 0 marks an empty place.
int32_t PackSwapReason(int code, int first, int second) {
  return code + 1000 * first + 1000000 * second;
}

int ChkSwappable(const QString& mode, int d, int A, int B, int32_t& code) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  assert(d >= 1 && d <= model::kMaxDay);
  code = 0;
  auto refuse = [&code](int reason, int first, int second) {
    code = PackSwapReason(reason, first, second);
    return -1;
  };
  // Both cells are read after the exchange: if A had 3 and B had 5, a is now 5 and b is 3, and the
  // sides are {A, 5, 3} and {B, 3, 5}.
  const int32_t a = rosterCell(p, A, d), b = rosterCell(p, B, d);
  const Side sides[2] = {{A, a, b}, {B, b, a}};
  // Packing of a refusal on one member's side.
  auto refuseSide = [&](int reason, int side) {
    return side == 0 ? refuse(reason, A, 0) : refuse(reason, 0, B);
  };

  if (t.hissuInvalid) reportInvalidRequiredSequences(t);
  if (inRequiredSequence(t, a) || inRequiredSequence(t, b)) return refuse(10, A, B);
  // A day off (0) is not looked up as an unavailable shift.
  for (int s = 0; s < 2; ++s)
    if (sides[s].own > 0 && isUnavailable(ruleTables(), sides[s].member, d, sides[s].own))
      return refuseSide(20, s);
  for (int s = 0; s < 2; ++s) {
    const int m = sides[s].member;
    const int32_t own = sides[s].own;
    // The mask of a cell holds the shifts that may not follow it. The new cell is tested first as
    // successor of the day before (30), then as predecessor of the day after (31).
    if ((nextDayMask(t, rosterCell(p, m, d - 1)) & bitOf(own)) != 0) return refuseSide(30, s);
    if ((nextDayMask(t, own) & bitOf(rosterCell(p, m, d + 1))) != 0) return refuseSide(31, s);
  }
  for (int s = 0; s < 2; ++s) {
    const int m = sides[s].member;
    if (MatchKinsiPtn(rosterCell(p, m, d - 1), m, d - 1, p.Day_Cnt) > 0) return refuseSide(40, s);
    if (MatchKinsiPtn(sides[s].own, m, d, p.Day_Cnt) > 0) return refuseSide(41, s);
  }
  for (int s = 0; s < 2; ++s)
    if (WorkRunTooLong(sides[s].member, d)) return refuseSide(50, s);

  if (mode == kModeWorkDays) {
    const int makeState = model::period().MakeState;
    if (p.AdjustDays == 0) {
      for (int s = 0; s < 2; ++s) {
        const int m = sides[s].member;
        if (makeState == 1) {
          // A plan of 0 hours sets no limit, and reaching the plan exactly is allowed: with 160
          // planned, 160 hours pass and 168 refuse.
          const double planHours = t.planHours[m];
          if (planHours != 0 && planHours - p.MemberHours[m] < 0) return refuseSide(60, s);
        } else if (WorkLimitExceeded(sides[s].own, m)) {
          return refuseSide(61, s);
        }
      }
      for (int s = 0; s < 2; ++s)
        if (common::GetPlanWorkDays(sides[s].member) - p.WorkDays[sides[s].member] < 0)
          return refuseSide(62, s);
    } else {
      for (int s = 0; s < 2; ++s) {
        const int m = sides[s].member;
        const double plan = common::GetPlanWorkDays(m);
        // A plan that covers the whole period leaves nothing to compare, so the member is skipped.
        if (plan >= p.Day_Cnt) continue;
        if (p.WorkDays[m] > plan) return refuseSide(makeState == 1 || s == 0 ? 65 : 66, s);
        // A member still short of the plan may not trade work for rest: with 20 days planned and
        // 19 worked, a rest type received for a work shift refuses.
        if (makeState == 1 && p.WorkDays[m] < plan && shiftFacts(t, sides[s].own).rest &&
            !shiftFacts(t, sides[s].other).rest)
          return refuseSide(66, s);
      }
    }
    // The same test comes again further down for every mode. In work-day mode a breach is met here
    // first and carries 67, in the other modes 150; both share one text.
    for (int s = 0; s < 2; ++s)
      if (ChkWeekLimit(sides[s].member, d) == -1) return refuseSide(67, s);
  }

  if (p.ReserveTable.get(A, d) > 0 || p.ReserveTable.get(B, d) > 0) return refuse(70, A, 0);
  if (ChkCombNgDay(d) == -1) return refuse(80, A, 0);
  QString combo;
  if (ChkHissuCombo(d, combo) == 0) return refuse(90, A, B);
  // A MaxRestRun of 0 switches the test off. Only a plain day off (0) is measured, not a rest type
  // with a number of its own; with a limit of 3, a run of 3 passes and one of 4 refuses.
  if (mode != kModeNoRestRun && p.MaxRestRun > 0)
    for (const Side& x : sides)
      if (x.own == 0 && model::GetRestRunLength(x.member, d) > p.MaxRestRun)
        return refuse(100, A, B);
  for (int s = 0; s < 2; ++s)
    if (ChkShiftInterval(sides[s].own, sides[s].member, d) == -1) return refuseSide(110, s);
  for (int s = 0; s < 2; ++s)
    if (ChkMaxCount(sides[s].member, sides[s].own, -1) == -1) return refuseSide(130, s);
  if (model::period().MakeState == 1) {
    // Each member's lower limit of the shift it gave away.
    for (int s = 0; s < 2; ++s) {
      // What one side holds now came from the other, so the partner is the giver. The count is
      // taken after the exchange: with a minimum of 4, a giver left with 3 refuses.
      const int giver = sides[1 - s].member;
      const int minimum = GetMemberMinCount(sides[s].own, common::GetMemberIdFromRow(giver));
      if (minimum > 0 && CountMemberShift(giver, sides[s].own) < minimum) return refuseSide(140, s);
    }
  }
  for (int s = 0; s < 2; ++s)
    if (ChkWeekLimit(sides[s].member, d) == -1) return refuseSide(150, s);
  for (int s = 0; s < 2; ++s)
    if (scriptRefuses(sides[s].member, d, sides[s].own)) return refuseSide(160, s);
  if (ChkFlexSwap(d, A, B) == -1) return refuse(170, A, B);
  if (ChkPriorityGrpSwap(d, A, B) == -1) return refuse(180, A, B);
  return 0;
}

QString SwapReasonText(int32_t packed, int32_t& code, int32_t& secondId, int32_t& firstId) {
  // Undoes PackSwapReason by integer division: 7012010 gives row 7, then 7012 % 1000 = 12, then
  // code 10.
  secondId = common::GetMemberIdFromRow(packed / 1000000);
  firstId = common::GetMemberIdFromRow((packed / 1000) % 1000);
  code = packed % 1000;
  switch (code) {
    case 10:
      return QStringLiteral("必須パターン");
    case 20:
      return QStringLiteral("不可勤務");
    case 30:
      return QStringLiteral("連続不可 前日");
    case 31:
      return QStringLiteral("連続不可 翌日");
    case 40:
      return QStringLiteral("禁止パターン 当日");
    case 41:
      return QStringLiteral("禁止パターン 前日");
    case 50:
      return QStringLiteral("連続勤務日数");
    case 60:
    case 61:
    case 62:
    case 66:
      return QStringLiteral("勤務日数超過");
    case 65:
      return QStringLiteral("勤務日数不足");
    case 67:
    case 150:
      return QStringLiteral("週間勤務日数");
    case 70:
      return QStringLiteral("予約済み");
    case 80:
      return QStringLiteral("メンバー組合せ");
    case 90:
      return QStringLiteral("必須メンバー");
    case 100:
      return QStringLiteral("連続休み数");
    case 110:
      return QStringLiteral("勤務最少間隔");
    case 120:
      return QStringLiteral("勤務不集中");
    case 130:
      return QStringLiteral("勤務回数 上限");
    case 140:
      return QStringLiteral("勤務回数 下限");
    case 160:
      return QStringLiteral("ユーザースクリプト");
    case 170:
      return QStringLiteral("フレックス要員");
    case 180:
      return QStringLiteral("優先割り当て");
  }
  // A code without a case, 0 included, gives an empty text.
  return QString();
}

void GetTargetShiftList(std::vector<int32_t>& list) {
  // The placeholder keeps the shifts counted from 1, so a list of size 1 holds no shift.
  list.assign(1, 0);
  auto append = [&list](int32_t shiftNo) {
    if (!common::IsRestShift(shiftNo)) list.push_back(shiftNo);
  };
  const QString table = QStringLiteral("T_基本設定");
  if (common::NullToZero(db::GetDt(table, QStringLiteral("割当勤務"))) != 0) {
    const QString value = common::NullToSpc(db::GetDt(table, QStringLiteral("勤務リスト")));
    // The comma decides how the setting is read: "3,5" names shift numbers 3 and 5, while "101"
    // marks rows 1 and 3 of the shift table.
    if (value.contains(u',')) {
      for (const QString& item : value.split(u','))
        append(static_cast<int32_t>(common::LeadingNumber(item)));
    } else {
      for (int i = 1; i <= value.size(); ++i)
        if (value[i - 1] == u'1') append(common::GetShiftNoFromRow(i));
    }
    // A list setting that yields no work shift stays empty; it does not fall back to the whole
    // table.
    return;
  }
  for (int r = 1; r <= model::period().Shift_Cnt; ++r) append(common::GetShiftNoFromRow(r));
}

}  // namespace generator
