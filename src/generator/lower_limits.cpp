/*
 * Two adjustments share one worker, raiseMember, and differ in the limit they hand it: one minimum
 * per shift type, or one per member. Each first asks for a shortage text, works on the roster only
 * when something is short, and asks again afterwards, since the exchanges change the answer. An
 * empty text means success throughout. The counts are read anew between exchanges, so each
 * decision rests on the roster as it then stands.
 */
#include "generator/lower_limits.h"

#include <functional>

#include "common/command_reads.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/alert_reports.h"
#include "generator/optimizer_rounds.h"
#include "generator/random_exchange.h"
#include "generator/shift_counts.h"
#include "generator/swap_judge.h"
#include "generator/work_day_equalisation.h"
#include "model/grid_bridge.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

bool stopped() { return shell::state().StopFlag != 0; }

// A member's own limit of a shift.
using LimitOf = std::function<int(int member)>;

// Hands shift s to the short member c from members above their own limit,
// on days c works another shift, while the judge allows; true once c has
// reached its limit.
bool raiseMember(int c, int32_t s, const LimitOf& limit, bool stopTest) {
  // An exchange stays within one day, so the number of cells holding s on that day does not
  // change; only who works it does.
  model::PeriodState& p = model::period();
  for (int d = 1; d <= p.Day_Cnt && !(stopTest && stopped()); ++d) {
    for (int n = 1; n <= p.Member_Cnt && !(stopTest && stopped()); ++n) {
      const int32_t cell = p.Time_Table[c][d];
      // This also rules out n == c, because c's cell cannot both hold s and differ from it. After
      // an accepted exchange c holds s on day d, so the remaining n are passed over.
      if (p.Time_Table[n][d] != s || cell == s || cell == 0) continue;
      // The giver must be strictly above its limit: with limit 3, a count of 4 may drop to 3, but
      // a count of 3 is left alone.
      if (CountMemberShift(n, s) <= limit(n)) continue;
      SwapCell(c, n, d);
      int32_t code = 0;
      // The judge is asked with the exchange already made, so a refusal (-1) has to be undone by
      // the same exchange before the next candidate is tried.
      if (ChkSwappable(kModeWorkDays, d, c, n, code) == -1) {
        SwapCell(c, n, d);
        continue;
      }
      model::DspPairCells(c, n, d);
      if (CountMemberShift(c, s) >= limit(c)) return true;
    }
  }
  return false;
}

void repaintRoster() {
  model::勤務色設定();
  model::休み色設定();
}

void tellOutcome(const QString& text) {
  if (text.isEmpty())
    common::TellDone(QStringLiteral("調整完了！"), ui::vbOKOnly, QStringLiteral("正常終了"));
  else
    ui::services().msgBox(text, ui::vbOKOnly, QStringLiteral("異常終了"));
}

}  // namespace

int FindShortMember(int32_t shiftNo) {
  const int minimum = GetMinCount(shiftNo);
  int found = 0, most = 0;
  for (int m = 1; m <= model::period().Member_Cnt; ++m) {
    const int diff = CountMemberShift(m, shiftNo) - minimum;
    // Starting from 0 with a strict comparison leaves out members at or above the minimum and
    // keeps the first of equals: minimum 4 and counts 5, 2, 2 give differences 1, -2, -2, so row 2
    // is returned.
    if (diff < most) {
      most = diff;
      found = m;
    }
  }
  return found;
}

QString AdjMinKinmu(bool repaint, bool showBox) {
  QString text = GetMinKinmuShort(false, false);
  if (!text.isEmpty()) {
    common::DspSplash(QStringLiteral("勤務回数下限調整中・・・・"));
    AdjMinKinmuPass(repaint);
    OptimizeRounds(1, model::period().Day_Cnt, 1, false, 0);
    common::DspSplash(QString());
    text = GetMinKinmuShort(false, false);
  }
  if (showBox) tellOutcome(text);
  return text;
}

int AdjMinKinmuPass(bool repaint) {
  const model::PeriodState& p = model::period();
  int result = 0;
  for (int r = 1; r <= p.Shift_Cnt && result == 0; ++r) {
    const int32_t s = common::GetShiftNoFromRow(r);
    const int minimum = GetMinCount(s);
    const LimitOf limit = [minimum](int) { return minimum; };
    int rep = 0;
    // The shortest member is looked up anew each time. One that could not be raised may come up
    // again, so the repetitions are capped at the number of members.
    for (; rep < p.Member_Cnt; ++rep) {
      const int c = FindShortMember(s);
      if (c == 0) break;
      raiseMember(c, s, limit, false);
    }
    // Every repetition began with somebody short: the type cannot be raised.
    if (rep == p.Member_Cnt && p.Member_Cnt > 0) result = -1;
  }
  if (repaint) repaintRoster();
  return result;
}

QString AdjMinKinmuGrp(bool repaint, bool showBox) {
  QString text = GetMinKinmuGrpShort();
  // The member check, not the text, decides whether the tries run; the text is only what is
  // returned and shown.
  if (!GetMinKinmuGrpMembersShort().isEmpty()) {
    const int tries = db::GetDt(db::keys::T_基本設定::勤務下限Grp試行回数).toLong();
    for (int i = 1; i <= tries && !stopped(); ++i) {
      common::DspSplash(QStringLiteral("勤務回数下限_Grp 調整中・・・・") + QString::number(i) +
                        u'/' + QString::number(tries));
      AdjMinKinmuGrpPass(repaint);
      if (GetMinKinmuGrpMembersShort().isEmpty()) break;
      // Members are still short here, so the roster is shaken and the days off evened out before
      // the next try, which then meets other exchange partners.
      RandomExchange(model::period().Day_Cnt, 1);
      AdjOveroff(0);
      if (i % 5 == 0) model::集計総更新(false);
    }
    repaintRoster();
    common::DspSplash(QString());
    text = GetMinKinmuGrpShort();
  }
  if (showBox) tellOutcome(text);
  return text;
}

int AdjMinKinmuGrpPass(bool repaint) {
  const model::PeriodState& p = model::period();
  bool found = false;
  for (int r = 1; r <= p.Shift_Cnt && !stopped(); ++r) {
    const int32_t s = common::GetShiftNoFromRow(r);
    const LimitOf limit = [s](int m) {
      return GetMemberMinCount(s, common::GetMemberIdFromRow(m));
    };
    for (int m = 1; m <= p.Member_Cnt && !stopped(); ++m) {
      if (CountMemberShift(m, s) >= limit(m)) continue;
      // Set before the raise and kept even if it succeeds, so -1 tells that somebody was short on
      // arrival, not that somebody still is.
      found = true;
      raiseMember(m, s, limit, true);
    }
  }
  if (repaint) repaintRoster();
  return found ? -1 : 0;
}

}  // namespace generator
