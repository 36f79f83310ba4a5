#pragma once
// The adjustment commands of the control window: they fill or trade cells
// of the roster on the screen with the generator's adjusters and repaint
// it. Nothing is stored.

namespace model {

// Settings and conditions without the reserved shifts, the previous period
// (which the rules of day 1 look back on, as in a creation or a check), and
// the roster read back from the roster grid with its sums. One read for the
// adjustment's own use: false when a read failed (the state is put back and
// the user told), and the adjustment then stops.
[[nodiscard]] bool ReloadScreenRoster();

// The roster of the screen filled up to the planned work days, whatever the
// setting 勤務日数調整 says; StopFlag, Background and AdjustDays stay as
// they were.
void DayAdjCmd();
// Filled up to the planned working time; a stop is cleared afterwards.
void TimeAdjCmd();
// Over-long runs of days off shortened, then the grids recounted and
// repainted with the reserved-shift highlight.
void AdjDayOffCntCmd();
void Erase1dayWork();
void Erase1dayOff();

}  // namespace model
