#pragma once
// Moves single work days from members over their planned work days to those
// under them, on days where the receiver is off and the giver works; each
// exchange stays only when the swap judge allows it in work-day mode.

#include <array>
#include <cstdint>
#include <vector>

namespace generator {

// Rows 1 .. Member_Cnt: {unused, member row, planned minus worked days
// rounded half to even}, the largest deviation first.
using DevList = std::vector<std::array<int32_t, 3>>;
void BuildDevList(DevList& list);

// True when an exchange was kept. interactive 0 switches the roster's
// redraw off and leaves it so; otherwise it is switched on at the end.
bool AdjOveroff(int interactive);

}  // namespace generator
