/*
 * Places a dialog beside a point in twips, flipping it to the other side when it would cross the
 * screen edge, and turns a one-bit flag into a colour number.
 */
#include "common/form_place.h"

#include <cmath>

#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"

namespace common {

namespace {

// The mouse pointer counts 15 twips per pixel whatever the screen says.
constexpr long kPointerTwips = 15;
constexpr int kNoColour = 15;

bool popupPointSet() {
  const shell::ShellState& s = shell::state();
  return s.PopupX > 0 && s.PopupY > 0;
}

}  // namespace

long PopupLeft(long formWidthTwips) {
  const long x =
      popupPointSet() ? shell::state().PopupX : ui::services().mousePosition().x() * kPointerTwips;
  const long screen = ui::services().screenSize().width() * shell::state().TwipsPerPixelX;
  // On a screen 19200 twips wide, a 6000-twip form at x = 14000 is past 13200, so Left is 14000 -
  // 6000 - 10 = 7990.
  return x < screen - formWidthTwips ? x + 10 : x - formWidthTwips - 10;
}

long PopupTop(long formHeightTwips) {
  const long y =
      popupPointSet() ? shell::state().PopupY : ui::services().mousePosition().y() * kPointerTwips;
  const long screen = ui::services().screenSize().height() * shell::state().TwipsPerPixelY;
  return y > screen - formHeightTwips ? y - formHeightTwips - 10 : y + 10;
}

int FlagColor(int32_t value) {
  if (value <= 0) return kNoColour;
  // The bit's place counted from 1: 4 gives 3, while 6 gives about 3.58 and so 15.
  const float n = static_cast<float>(std::log(static_cast<double>(value)) / std::log(2.0) + 1);
  if (n - std::floor(n) >= 0.00001f) return kNoColour;
  return GetShiftColorNo(static_cast<int>(std::floor(n)));
}

}  // namespace common
