#pragma once
// Where the small input dialogs open, and the colour of a one-bit flag.

#include <cstdint>

namespace common {

// Left and Top in twips for a dialog of the given outer size: next to the
// point PopupX/PopupY when both are above 0, else next to the mouse pointer,
// on the side where the dialog fits.
long PopupLeft(long formWidthTwips);
long PopupTop(long formHeightTwips);

// The colour number of the shift a one-bit flag stands for (bit n - 1 for
// shift n); 15 for 0, negatives and values of more than one bit.
int FlagColor(int32_t value);

}  // namespace common
