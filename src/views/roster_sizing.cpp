/*
 * Computes the rectangles of the roster window's controls in twips, with no widget involved.
 * Form_ResizeLayout does the full layout; LayoutRosterWidth does only the horizontal part of the
 * upper panes, for a width such as easedRosterWidth gives. SplitterShare turns a splitter position
 * into the split that the full layout reads. Results go into the same Placement they are read
 * from, so later lines build on earlier ones and their order matters.
 */
#include "views/roster_sizing.h"

#include <algorithm>
#include <cmath>

namespace views {

namespace {

constexpr int32_t px = qtui::kTwipsPerPixel, py = qtui::kTwipsPerPixel;
// Same order as tallyWidths: both are read with one index.
constexpr Ctl kTallies[] = {Ctl::flxSummary, Ctl::flxSumTotal, Ctl::flxPast10, Ctl::flxSumPast};

// A control refuses a negative size and keeps its own.
void setWidth(TwipsRect& r, int32_t w) {
  if (w >= 0) r.width = w;
}
void setHeight(TwipsRect& r, int32_t h) {
  if (h >= 0) r.height = h;
}

}  // namespace

int32_t FlxWidth(const grid::Grid& g) {
  int32_t sum = 0;
  for (int c = 0; c < g.cols(); ++c) sum += g.shownColWidth(c);
  return sum;
}

int32_t FlxHeight(const grid::Grid& g) {
  int32_t sum = 0;
  for (int r = 0; r < g.rows(); ++r) sum += g.shownRowHeight(r);
  return sum + py;
}

void Form_ResizeLayout(Placement& p, ResizeMeasures& m) {
  auto R = [&p](Ctl c) -> TwipsRect& { return at(p, c); };
  TwipsRect &sheet = R(Ctl::flxSheet), &picSheet = R(Ctl::picSheet), &picMain = R(Ctl::picMain);
  TwipsRect &frSheet = R(Ctl::frSheet), &tabs = R(Ctl::TabStrip1), &alloc = R(Ctl::flxAllocate);
  TwipsRect &picAlloc = R(Ctl::picAllocate), &frAlloc = R(Ctl::frAllocate),
            &frDesc = R(Ctl::frDesc);

  // From left to right, each edge rests on the one before it. The roster grid's own width is read
  // here, not set; it gives the pane's width, and the tally pane gets the rest of the window.
  sheet.left = 75;
  sheet.top = 20 * py;
  picSheet.left = 0;
  picSheet.top = R(Ctl::frMain).bottom() + 10 * py;
  setWidth(picSheet, sheet.right() + 150);
  picMain.top = picSheet.top;
  picMain.left = picSheet.right();
  setWidth(picMain, m.W - picMain.left - 3 * px);
  frSheet.top = sheet.top;
  frSheet.left = 0;
  setWidth(frSheet, picMain.width - 10 * px);
  tabs.left = 30 * px;
  tabs.top = -3 * py;
  setWidth(tabs, frSheet.width);
  for (Ctl t : kTallies) R(t).top = 0;
  TwipsRect& past = R(Ctl::fr先月データ);
  past.top = tabs.top + 3 * py;
  past.left = tabs.width - past.width - 10 * px;
  for (size_t i = 0; i < 4; ++i)
    setWidth(R(kTallies[i]), std::min(m.tallyWidths[i] + 20 * px, frSheet.width));
  setWidth(alloc, m.allocWidth + 300);
  picAlloc.left = 0;
  setWidth(picAlloc, m.W);
  frAlloc.left = frSheet.left;
  setWidth(frAlloc, m.W - frAlloc.left);

  // With H 12000, pane top 2000 and split 0.5 the pane is 5000 high, and the splitter lies at 2000
  // + 5000 + 100 = 7100.
  setHeight(picSheet, static_cast<int32_t>((m.H - picSheet.top) * m.split));
  TwipsRect& splitter = R(Ctl::picSplitter);
  splitter.top = picSheet.bottom() + 100;
  setWidth(splitter, m.W - splitter.left);
  // The rows' height plus 280, or what the pane leaves below the title row if that is less.
  const int32_t gridHeight = std::min(m.sheetHeight + 280, picSheet.height - sheet.top);
  setHeight(tabs, 30 * py + gridHeight);
  setHeight(sheet, gridHeight);
  for (Ctl t : kTallies) setHeight(R(t), gridHeight);
  setHeight(frSheet, R(Ctl::flxSummary).bottom());
  setHeight(picMain, frSheet.bottom());

  TwipsRect& status = R(Ctl::lblStatusBar);
  status.left = sheet.left;
  status.top = m.H - status.height;
  setWidth(status, sheet.width);
  picAlloc.left = picSheet.left;
  picAlloc.top = picSheet.bottom() + 15 * py;
  setHeight(picAlloc, m.H - picAlloc.top);
  frAlloc.left = 0;
  setHeight(frAlloc, picAlloc.height - frAlloc.top - 15 * py);
  alloc.left = sheet.left;
  setHeight(alloc, std::min(frAlloc.height - alloc.top, m.allocHeight));
  frDesc.top = 0;
  frDesc.left = alloc.right();
  setHeight(frDesc, picAlloc.height - frDesc.top - 10 * py);
  const Ctl descs[] = {Ctl::txtDbDesc0, Ctl::txtDbDesc1};
  for (size_t i = 0; i < 2; ++i) {
    TwipsRect& box = R(descs[i]);
    // 0 means not stored yet. Without the stored height a box shrunk in a low window could not
    // grow back, as the next layout would see only the shrunk height.
    if (m.descDesignHeights[i] == 0) m.descDesignHeights[i] = box.height;
    setHeight(box, std::min(frDesc.height - box.top - 15 * py, m.descDesignHeights[i]));
  }
  setWidth(R(Ctl::frSumTitle), frSheet.width);
  R(Ctl::cmdCopy0).top = 0;
  R(Ctl::cmdCopy0).left = R(Ctl::lblSheet).right();
  R(Ctl::cmdCopy1).top = 0;
  R(Ctl::cmdCopy1).left = 0;
  R(Ctl::cmdCopy4).left = 800;
}

double SplitterShare(int32_t splitterTop, int32_t paneTop, int32_t H) {
  // The limits bind the splitter's top against the whole height, not the share. The share then
  // undoes the layout: with H 12000 and paneTop 2000, a top of 7100 gives (7100 - 100 - 2000) /
  // 10000 = 0.5, while 1000 is raised to 2400 and gives 0.03. H must be greater than paneTop.
  const int32_t top = std::clamp(splitterTop, static_cast<int32_t>(std::lround(H / 5.0)),
                                 static_cast<int32_t>(std::lround(H * 4 / 5.0)));
  return static_cast<float>(top - 100 - paneTop) / static_cast<float>(H - paneTop);
}

int32_t easedRosterWidth(int32_t a, int32_t target, int i, int T) {
  // The step's time in whole ms; T must not be 0. From 10000 to 6000 over T 500, step 10 has t 250
  // and the factor 2 * 0.5 - 0.25 = 0.75, which gives 7000; step 20 has the factor 1.
  const double t = std::nearbyint(i / 20.0 * T);
  return static_cast<int32_t>(
      std::lround(a + (target - a) * (2 * t / T - t * t / (static_cast<double>(T) * T))));
}

void LayoutRosterWidth(Placement& p, int32_t w, int32_t W,
                       const std::array<int32_t, 4>& tallyWidths) {
  TwipsRect &picSheet = at(p, Ctl::picSheet), &picMain = at(p, Ctl::picMain);
  TwipsRect &frSheet = at(p, Ctl::frSheet), &tabs = at(p, Ctl::TabStrip1);
  setWidth(picSheet, w);
  setWidth(at(p, Ctl::flxSheet), w - 10 * px);
  // Reads the pane's width back instead of using w: if a negative w was refused, the panes still
  // adjoin.
  picMain.left = picSheet.left + picSheet.width;
  setWidth(picMain, W - picMain.left);
  setWidth(frSheet, picMain.width - frSheet.left);
  setWidth(tabs, frSheet.width - tabs.left);
  for (size_t i = 0; i < 4; ++i) {
    TwipsRect& g = at(p, kTallies[i]);
    setWidth(g, std::min(frSheet.width - 10 * px - g.left, tallyWidths[i]));
  }
}

}  // namespace views
