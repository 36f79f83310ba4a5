#pragma once
// Before a creation attempt staffs anything: the demand of the period
// weighed against the member-days that can be worked, shown with a verdict
// in the analysis window, whose countdown takes the default answer when
// nobody reacts. Headless the window only records what it would show and
// runs its countdown on the services' clock; a window installed with
// SetAnalysisWindowView shows the record modally instead.

#include <QString>
#include <array>
#include <functional>

namespace generator {

struct AnalysisFigures {
  long AnlNeedTotal = 0;
  double AnlRestTotal = 0;
  double AnlNgTotal = 0;
  double AnlAvailDays = 0;
  double AnlAllowDays = 0;
  // A rate whose denominator is 0 or below is infinite: not feasible.
  double AnlNeedRate = 0;
  double AnlNeedRateAllow = 0;
  double AnlWeekAvail = -1;  // -1: no weekly limit
  double AnlWeekRate = 0;
};

// frm分析結果 as it stands. Colours are colour values, 0 the default.
struct AnalysisWindowState {
  bool loaded = false;
  bool foreground = false;  // pushed to the foreground when it opened
  std::array<QString, 10> lbl;
  std::array<QString, 10> lblDt;
  std::array<long, 10> lblDtColor{};
  QString lblResult;
  long lblResultColor = 0;
  QString lblAsk2;
  long lblAsk2Color = 0;
  QString lblAskTime;
  bool timerOn = false;
  long timerTag = 0;  // remaining milliseconds of the countdown
  bool pauseEnabled = true;
  QString txt詳細分析;
};

// Counts the figures afresh from the loaded period.
void CalcAnalysisFigures();
// The figures, the window shown modally, and true when the answer is to
// stop the creation (DlgValue 1).
bool DspAnalysisResult();
// The window over the figures as they stand.
bool ShowAnalysisResult();

const AnalysisWindowState& frm分析結果();
// One tick of the countdown (every 100 ms): the window closes with the
// default answer when the time is up.
void AnalysisTimerTick();
// cmdEnd(index): 0 "やってくれ", 1 "中止".
void PressAnalysisAnswer(int index);
// cmd一時停止.
void PauseAnalysisCountdown();
// A click on the window's surfaces.
void StopCountdown();

// Shows the record modally and returns when the window has been unloaded.
using AnalysisWindowView = std::function<void(const AnalysisWindowState&)>;
void SetAnalysisWindowView(AnalysisWindowView view);

}  // namespace generator
