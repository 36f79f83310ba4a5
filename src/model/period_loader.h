#pragma once
// The settings and the period of the open roster database brought into the
// period state, with the master tables, and a summary of the loaded
// conditions begun afresh in log_analyze.txt.

namespace model {

// The control window's menu item that shows whether the random series
// steps on after each attempt.
inline constexpr char16_t kRndChangeMenu[] = u"mnuDebugRndChange";

// Reads the settings, the period, the shift types, the members, the groups
// and the colour palette. After an open failure or any failed read it sets
// StopFlag and stops, leaving the later settings as they were; a load of the
// period (period_load.h), its own when it is the outermost one, then puts
// back what was read before it.
void ReadPrimeData();
// Day 0 of the roster from the previous period's last day.
void SetPrevShiftToDay0();
// The day index at which a creation starts, from the period as read:
// 作成開始日 − the period's first day + 1, plus Day_Cnt when that is below 1.
int CreationStartDayIdx();

}  // namespace model
