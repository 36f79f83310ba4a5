#pragma once
// Fills free cells of members short of their planned work days or of their
// planned working time with work shifts, the most understaffed days first,
// wherever the cell rules for manual edits allow. Only days from
// StartDayIdx on are filled.

#include <array>
#include <cstdint>
#include <vector>

#include "common/period_state.h"

namespace generator {

// list[1 .. n]: the work shifts to try, in order (list[0] unused): those of
// 勤務リスト when 割当勤務 is on, else every work type in display order.
void GetAdjustShiftList(std::vector<int32_t>& list);
// Work days member m still lacks; 0 for a member without planned days off.
double GetWorkDayShortfall(int member);
// Rows 1 .. n: {unused, day, working members minus the day's requirement},
// shuffled and then sorted by that surplus, lowest first. Returns n.
using AdjustDayOrder = std::array<std::array<int32_t, 3>, model::kMaxDay + 2>;
int GetAdjustDayOrder(AdjustDayOrder& table);
// The k-th day of a fresh order; -1 beyond its end.
int PickAdjustDay(int k);

// With strict, cells must also keep the member's runs in shape, which no
// day off does: only the draws and the display happen. The day-off
// deviation afterwards; 0 when the switch is off, StopFlag is set or no
// work shift can be given.
int AdjWorkDays(bool strict);
int AdjWorkHours(bool strict);

}  // namespace generator
