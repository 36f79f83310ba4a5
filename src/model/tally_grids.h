#pragma once
// The counting grids of the roster window: per shift type and day how many
// members are assigned against how many are required (flxAllocate), and per
// member the period's, the past and the accumulated tallies (flxSummary,
// flxSumPast, flxSumTotal). Every count follows the roster grid as it
// stands, through the shift number each roster cell keeps beside its text.
// They fill grid cells only; the per-member sums are the generator's.

namespace model {

// Recounts all four grids after a bulk change of the roster: the period
// tally, every day of the allocation grid, the past and the accumulated
// tallies. The roster, allocation and period-tally grids are frozen while it
// runs and thawed at the end unless the caller asks to thaw them itself.
void 集計総更新(bool skipRedraw);

// Per member: each type's days weighted by 区分, 計, 休, "+-" against the
// planned days off (coloured), 出 (work on holiday-class days) and 予; row 1
// holds the column sums of the types, 計 and 休.
void TallyPeriod();
// One day column of flxAllocate: members per type row, coloured against the
// requirement below, and the working types' total.
void RecountDay(int day);
// Reloads the past results and fills flxSumPast: past weighted days of the
// working types, their sum 計, 休 as the past span's days not worked (with
// past totals in use), 出 the past work on holiday-class days.
void TallyPast();
// flxSumTotal: the period tally plus the past values.
void TallyTotal();

// The requirement section of flxAllocate from NeedTable and its date row;
// the assigned counts are empty until the next recount.
void 要員数設定();
void BuildRequirementHeader();

// Makes the roster's recounting writes (SetSheetText, SetShift) run
// TallyPeriod and RecountDay of their day. The program installs it at
// start-up.
void InstallSheetRecount();

}  // namespace model
