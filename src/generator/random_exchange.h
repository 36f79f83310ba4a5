#pragma once
// Shakes the roster over a range of days: randomly drawn pairs of members
// exchange their cells on each day when the swap judge allows it and, as
// 確保優先 asks, no lone day off or lone work day results; every fifth draw
// also moves the first member's day off elsewhere. The evaluation value is
// only shown.

namespace generator {

// Days max(firstDay, StartDayIdx) .. lastDay; nothing when firstDay is not
// below lastDay. The tallies are left to the caller.
void RandomExchange(int lastDay, int firstDay);

}  // namespace generator
