#pragma once
// The roster window's layout as arithmetic on twips rectangles, so that it is
// tested without widgets: the window reads its controls' rectangles into a
// placement, lays them out here and writes them back.

#include <array>
#include <cstdint>

#include "common/grid.h"
#include "qtui/qt_convert.h"

namespace views {

// The controls the layout moves, each in its container's coordinates.
enum class Ctl : int {
  frMain,
  picSheet,
  flxSheet,
  lblSheet,
  cmdCopy0,
  picMain,
  frSheet,
  TabStrip1,
  fr先月データ,
  cmdCopy1,
  frSumTitle,
  flxSummary,
  flxSumTotal,
  flxPast10,
  flxSumPast,
  picSplitter,
  picAllocate,
  frAllocate,
  cmdCopy4,
  flxAllocate,
  frDesc,
  txtDbDesc0,
  txtDbDesc1,
  lblStatusBar,
  count
};

struct TwipsRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t right() const { return left + width; }
  int32_t bottom() const { return top + height; }
  bool operator==(const TwipsRect&) const = default;
};

using Placement = std::array<TwipsRect, static_cast<size_t>(Ctl::count)>;

inline TwipsRect& at(Placement& p, Ctl c) { return p[static_cast<size_t>(c)]; }
inline const TwipsRect& at(const Placement& p, Ctl c) { return p[static_cast<size_t>(c)]; }

// Sums of the column widths and of the row heights (plus one pixel) of a
// grid, hidden ones included, in 32 bits: 151 members pass 32767 twips.
int32_t FlxWidth(const grid::Grid& g);
int32_t FlxHeight(const grid::Grid& g);

// What the layout measures besides the controls: the window's inner size,
// the grids' sums, the splitter share and the description boxes' design
// heights (0 until the first layout stores them).
struct ResizeMeasures {
  int32_t W = 0, H = 0;
  int32_t sheetWidth = 0, sheetHeight = 0;  // FlxWidth, FlxHeight of flxSheet
  std::array<int32_t, 4> tallyWidths{};     // FlxWidth of the four tally grids
  int32_t allocWidth = 0, allocHeight = 0;  // FlxWidth, FlxHeight of flxAllocate
  double split = 2.0 / 3.0;
  std::array<int32_t, 2> descDesignHeights{};
};

// Lays the controls out; a height or width that would come out negative
// leaves the control's old one. Stores the description boxes' design
// heights when they are 0.
void Form_ResizeLayout(Placement& p, ResizeMeasures& m);

// The splitter's share of the height below the roster pane's top, from the
// splitter's top, kept between 1/5 and 4/5.
double SplitterShare(int32_t splitterTop, int32_t paneTop, int32_t H);

// Step i (0 .. 20) of the roster's narrowing over T ms from width a to the
// target, eased: fast at first, exactly the target at the last step.
int32_t easedRosterWidth(int32_t a, int32_t target, int i, int T);
// One step of the narrowing: the roster pane w wide, the tally pane beside it
// to the window's edge, the tally grids no wider than their columns.
void LayoutRosterWidth(Placement& p, int32_t w, int32_t W,
                       const std::array<int32_t, 4>& tallyWidths);

}  // namespace views
