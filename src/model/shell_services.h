#pragma once
// The shell's reloads that the loaders and the checks call: the weekday
// anchor of weekday-fixed conditions, the period's arrays, the previous
// period and the past results.

#include "common/variant.h"

namespace model {

// Weekday (Sunday = 1) of the period's first day when the conditions are
// stored anchored on weekdays (T_PrimeData.不可予約_曜日固定), else 0.
vb::Variant GetFixedWeekday();
// The period's arrays that the generator, the checks, the adjustments and
// the roster window read beside the roster, for the settings, shift types
// and members loaded: the day classes, the head counts (NeedTable) with the
// staffing conditions, and the previous period (with 初期値使用) with day 0
// of the roster. InitWorkArrays empties them: whatever runs it loads them
// here again before its command ends.
void LoadPeriodArrays();
// The day classes, the previous period (with UseInitValue) and the past
// tallies (with UsePastTotal) from the database. The past day counts are
// the base of Member_Sum_K from here on; the sums are marked stale. Past
// tallies that cannot be read keep those loaded before.
void 過去結果読込();
// Puts the loaders into the reloads that the roster headers and the
// tallies run (period_reloads.h); the program calls it once at start-up.
void InstallPeriodReloads();

}  // namespace model
