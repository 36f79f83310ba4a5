/*
 * Weighs the period's staffing demand against the member-days that can be worked and turns the
 * result into a verdict, a default answer and a countdown. CalcAnalysisFigures stores the figures
 * in the shared state, and loadWindow builds the window record from them. ShowAnalysisResult then
 * hands that record to the installed view or, headless, runs the ticks itself. The answer travels
 * through DlgValue: loading sets the default, a pressed button overwrites it, and 1 stops the
 * creation. The figures must be calculated before the window is shown, because showing alone
 * reuses those last stored.
 */
#include "generator/feasibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/log_files.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/db_recordsets.h"
#include "db/pauses.h"
#include "generator/generator_state.h"

namespace generator {

namespace {

constexpr long kRed = 0x0000FF, kMagenta = 0xFF00FF, kBlue = 0xFF0000;
constexpr double kInfinite = std::numeric_limits<double>::infinity();

AnalysisWindowState& window() { return state().AnalysisWindow; }

// Zero need is tested first, so a period without demand rates 0 even when no days are available.
// For example, 90 needed over 100 days gives 0.9, while 5 over 0 days gives infinity, which
// compares above every limit in loadWindow.
double rate(double need, double days) {
  if (need == 0) return 0;
  return days > 0 ? need / days : kInfinite;
}

// Every row of the table counts, members excluded or gone too; a table that
// cannot be read counts none.
double sumAllowDays() {
  double total = 0;
  if (db::RsOpen(QStringLiteral("SELECT T_Work_予定休み数.許容日数 FROM T_Work_予定休み数;"), -1) !=
      0)
    return 0;
  // The running total is rounded half to even after each row, not once at the end: two rows of 0.5
  // give 0, then 0 again, not 1.
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext())
    total = vb::roundHalfEven(total + vb::Val(common::NullToSpc(rs.value(0))));
  db::RsClose();
  return total;
}

QString number(double v) { return vb::numberText(v); }
// A rate that could not be computed shows nothing.
QString percent(double v, const QString& pattern) {
  return std::isinf(v) ? QString() : vb::Format(v, pattern);
}

// DlgValue is left alone, so whatever answer stands at closing is the one ShowAnalysisResult
// returns.
void closeWindow() {
  window().timerOn = false;
  window().loaded = false;
}

// The Load of the window: labels, verdict, default answer and countdown.
void loadWindow() {
  const AnalysisFigures& a = state().Analysis;
  AnalysisWindowState& w = window();
  // Resetting the whole record drops the texts and colours of the previous attempt and enables the
  // pause button again.
  w = AnalysisWindowState{};
  w.loaded = true;
  w.foreground = state().MakeLoopNo == 1;
  shell::state().DlgValue = QString();
  double needRateAllow = 0, weekRate = 0;
  QString verdict;
  bool countdown = true;
  if (a.AnlNeedTotal != 0) {
    w.lbl[0] = QStringLiteral("要求人員総数");
    w.lblDt[0] = number(a.AnlNeedTotal);
    w.lbl[1] = QStringLiteral("既定休み総数");
    w.lblDt[1] = number(a.AnlRestTotal);
    w.lbl[2] = QStringLiteral("要求休み総数");
    w.lblDt[2] = number(a.AnlNgTotal);
    w.lbl[3] = QStringLiteral("動員可能人日");
    w.lblDt[3] = number(a.AnlAvailDays);
    if (a.AnlAllowDays > 0)
      w.lblDt[3] +=
          QStringLiteral(" (+") + number(a.AnlAllowDays) + QStringLiteral(" 許容日数計) ");
    w.lbl[4] = QStringLiteral("要求率");
    w.lblDt[4] = percent(a.AnlNeedRate, QStringLiteral("0.0%"));
    if (a.AnlAllowDays > 0) w.lblDt[4] += percent(a.AnlNeedRateAllow, QStringLiteral(" (0.0%)"));
    needRateAllow = a.AnlNeedRateAllow;
    // The verdict goes by the rate with the allowance days included, so a plain rate above 100%
    // need not fail. With 100 needed, 98 available and 4 allowed, the plain rate is 1.02 but this
    // one is 100 / 102 = 0.98, which only warns.
    if (needRateAllow > 1) {
      w.lblDtColor[4] = kRed;
      verdict = QStringLiteral("要求率が100%を超えているため、作成は失敗します！");
    } else if (needRateAllow > 0.97) {
      w.lblDtColor[4] = kMagenta;
      verdict = QStringLiteral("要求率が97%を超えているため、作成は微妙！");
    }
    // A negative value means no weekly limit applies. This check comes second and its text
    // replaces the earlier verdict; at a weekly rate of 0.97 or less the earlier one stands.
    if (a.AnlWeekAvail >= 0) {
      weekRate = rate(a.AnlNeedTotal, a.AnlWeekAvail);
      w.lbl[6] = QStringLiteral("週間勤務日数上限からの動員可能人日");
      w.lblDt[6] = vb::Format(a.AnlWeekAvail, QStringLiteral("0"));
      w.lbl[7] = QStringLiteral("同、要求率");
      w.lblDt[7] = percent(weekRate, QStringLiteral("0.0%"));
      if (weekRate > 1) {
        w.lblDtColor[7] = w.lblResultColor = kRed;
        verdict = QStringLiteral(
            "週間勤務日数上限からの要求率が100%を超えているため、作成は失敗します！");
      } else if (weekRate > 0.97) {
        w.lblDtColor[7] = w.lblResultColor = kMagenta;
        verdict = QStringLiteral("週間勤務日数上限からの要求率が97%を超えているため、作成は微妙！");
      }
    }
  } else {
    ui::services().msgBox(QStringLiteral("要員設定数が０人となっています。\r\nご確認ください！"),
                          ui::vbOKOnly + ui::vbSystemModal, QStringLiteral("要員未設定？"));
    // Without a countdown the window waits for a real answer. Headless, the tick loop is skipped
    // and the default 0 is taken, since both rates are still 0.
    w.pauseEnabled = false;
    countdown = false;
  }
  state().Analysis.AnlWeekRate = weekRate;
  w.lblResult = verdict;
  // Either rate above 1 makes stopping the default. A rate between 0.97 and 1 only colours the
  // window, and the countdown still ends in a start.
  if (weekRate > 1 || needRateAllow > 1) {
    shell::state().DlgValue = 1;
    w.lblAsk2 = QStringLiteral("中止まで ");
    w.lblAsk2Color = kRed;
  } else {
    shell::state().DlgValue = 0;
    w.lblAsk2 = QStringLiteral("開始まで ");
    w.lblAsk2Color = kBlue;
  }
  w.txt詳細分析 = common::ReadAnalyzeLog();
  w.timerTag = db::GetWaitTime(QStringLiteral("自動開始"));
  w.timerOn = countdown;
}

}  // namespace

// The figures are built in a local and stored in one assignment at the end. AnlWeekRate stays 0
// here and is filled in when the window loads.
void CalcAnalysisFigures() {
  const model::PeriodState& p = model::period();
  // Every analysis starts from nothing: each attempt of a run shows one.
  AnalysisFigures a;
  for (int r = 1; r <= p.Shift_Cnt; ++r) {
    if (common::IsRestShift(common::GetShiftNoFromRow(r))) continue;
    for (int d = 1; d <= p.Day_Cnt; ++d) a.AnlNeedTotal += p.NeedTable[r][d];
  }
  const int32_t all = common::GetAllShiftRowMask();
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    int ng = 0;
    // A day is unavailable only when every bit of the all-shift mask is blocked; a member barred
    // from just some shifts can still work that day.
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if ((p.UnavailTable.get(m, d) & all) == all) ++ng;
    const double rest = vb::roundHalfEven(p.Day_Cnt - p.PlanWorkDays[m].toDouble());
    a.AnlNgTotal += ng;
    a.AnlRestTotal += rest;
    // Unavailable days can double as rest days, so only the larger of the two is subtracted. In 30
    // days with 21 planned, rest is 9: 4 unavailable days leave 21 to work, 12 leave 18.
    a.AnlAvailDays += p.Day_Cnt - std::max(rest, static_cast<double>(ng));
  }
  a.AnlNeedRate = rate(a.AnlNeedTotal, a.AnlAvailDays);
  a.AnlAllowDays = sumAllowDays();
  a.AnlNeedRateAllow = rate(a.AnlNeedTotal, a.AnlAvailDays + a.AnlAllowDays);
  // Spreads the weekly maximum evenly over all member-days: a limit of 5 with 10 members and 28
  // days gives 5 / 7 * 280 = 200. Otherwise the figure keeps its -1.
  if (p.BaseWeekday > 0 && p.WeekWorkMax > 0)
    a.AnlWeekAvail = p.WeekWorkMax / 7.0 * (static_cast<double>(p.Member_Cnt) * p.Day_Cnt);
  state().Analysis = a;
}

bool DspAnalysisResult() {
  CalcAnalysisFigures();
  return ShowAnalysisResult();
}

bool ShowAnalysisResult() {
  loadWindow();
  if (state().AnalysisView) {
    state().AnalysisView(window());
  } else {
    ui::UiServices& ui = ui::services();
    // Sleeping comes before the tick so that each tick stands for 100 ms already passed. doEvents
    // lets a press or a pause arrive in between, and either one ends the loop.
    while (window().loaded && window().timerOn) {
      ui.sleepMs(100);
      AnalysisTimerTick();
      ui.doEvents();
    }
    // Nobody answers headless: a stopped countdown leaves the default.
    closeWindow();
  }
  return shell::state().DlgValue.toLong() == 1;
}

const AnalysisWindowState& frm分析結果() { return window(); }

void AnalysisTimerTick() {
  AnalysisWindowState& w = window();
  if (!w.loaded || !w.timerOn) return;
  w.timerTag -= 100;
  // Whole seconds are rounded down, so the window closes once less than one second remains: from
  // 3000 ms the first tick shows 2, and the 21st, at 900 ms, closes it.
  const long n = static_cast<long>(vb::Int(w.timerTag / 1000.0));
  if (n > 0)
    w.lblAskTime = QString::number(n) + QStringLiteral("秒");
  else
    closeWindow();
}

// A press arriving after the window has closed is ignored, so it cannot change an answer already
// taken.
void PressAnalysisAnswer(int index) {
  if (!window().loaded) return;
  shell::state().DlgValue = index;
  closeWindow();
}

// Unlike StopCountdown, this also disables the pause button. The window stays loaded in both
// cases, and the default answer stands until a button is pressed.
void PauseAnalysisCountdown() {
  window().lblAskTime.clear();
  window().timerOn = false;
  window().pauseEnabled = false;
}

void StopCountdown() {
  window().lblAskTime.clear();
  window().timerOn = false;
}

void SetAnalysisWindowView(AnalysisWindowView view) { state().AnalysisView = std::move(view); }

}  // namespace generator
