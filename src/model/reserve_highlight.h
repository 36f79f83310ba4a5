#pragma once
// The reserved-shift highlight of the roster: each reserved cell, as the
// reservations were loaded, gets a picture in its shift's colours framed in
// the border colour. The roster window paints the pictures.

#include "common/grid.h"

namespace model {

// Removes every earlier highlight; a border colour number of 0 or below
// draws none.
void 予約勤務強調表示(grid::Grid& g, int borderColorNo);

}  // namespace model
