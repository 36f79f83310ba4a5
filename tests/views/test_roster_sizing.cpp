#include <gtest/gtest.h>

#include "views/roster_sizing.h"

namespace {

using views::at;
using views::Ctl;
using views::TwipsRect;

constexpr int32_t px = 15, py = 15;

// A window of 1200 × 800 pixels whose option strip is 40 pixels high, the
// description boxes at their design places.
struct Window {
  views::Placement p{};
  views::ResizeMeasures m;
  Window() {
    at(p, Ctl::frMain) = {0, 0, 1200 * px, 40 * py};
    at(p, Ctl::flxSheet).width = 9000;
    at(p, Ctl::fr先月データ).width = 150 * px;
    at(p, Ctl::lblSheet) = {75 * px, 2 * py, 60 * px, 16 * py};
    at(p, Ctl::lblStatusBar).height = 18 * py;
    at(p, Ctl::frAllocate).top = 0;
    at(p, Ctl::flxAllocate).top = 17 * py;
    at(p, Ctl::txtDbDesc0) = {5 * px, 18 * py, 320 * px, 40 * py};
    at(p, Ctl::txtDbDesc1) = {5 * px, 63 * py, 320 * px, 40 * py};
    m.W = 1200 * px;
    m.H = 800 * py;
    m.sheetHeight = 3000;
    m.tallyWidths = {3000, 2500, 4000, 2800};
    m.allocWidth = 9000;
    m.allocHeight = 2000;
  }
  TwipsRect& operator[](Ctl c) { return at(p, c); }
  void layout() { views::Form_ResizeLayout(p, m); }
};

TEST(RosterSizing, SplitterAtTwoThirdsSharesTheHeightBelowThePaneTop) {
  Window w;
  w.layout();
  const int32_t top = 40 * py + 10 * py;
  EXPECT_EQ(w[Ctl::picSheet].top, top);
  EXPECT_EQ(w[Ctl::picSheet].height, static_cast<int32_t>((800 * py - top) * (2.0 / 3.0)));
  EXPECT_EQ(w[Ctl::picSplitter].top, w[Ctl::picSheet].bottom() + 100);
  EXPECT_EQ(w[Ctl::picAllocate].top, w[Ctl::picSheet].bottom() + 15 * py);
  EXPECT_EQ(w[Ctl::picAllocate].bottom(), 800 * py);
  EXPECT_EQ(w[Ctl::picMain].left, w[Ctl::picSheet].right());
  EXPECT_EQ(w[Ctl::picMain].right(), 1200 * px - 3 * px);
  EXPECT_EQ(w[Ctl::picSheet].width, 75 + 9000 + 150);
  EXPECT_EQ(w[Ctl::lblStatusBar].top, 800 * py - 18 * py);
  EXPECT_EQ(w[Ctl::frDesc].left, w[Ctl::flxAllocate].right());
  EXPECT_EQ(w[Ctl::flxAllocate].width, 9000 + 300);
}

struct HeightCase {
  const char* name;
  int32_t sheetHeight;
  bool fillsPane;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class RosterGridHeight : public ::testing::TestWithParam<HeightCase> {};

// A short roster is as high as its rows plus 280; a long one fills the
// pane; the tally grids always take the roster's height.
TEST_P(RosterGridHeight, ShortFitsLongFillsAndTalliesFollow) {
  Window w;
  w.m.sheetHeight = GetParam().sheetHeight;
  w.layout();
  const int32_t pane = w[Ctl::picSheet].height - w[Ctl::flxSheet].top;
  const int32_t expected = GetParam().fillsPane ? pane : GetParam().sheetHeight + 280;
  EXPECT_EQ(w[Ctl::flxSheet].height, expected);
  for (Ctl t : {Ctl::flxSummary, Ctl::flxSumTotal, Ctl::flxPast10, Ctl::flxSumPast})
    EXPECT_EQ(w[t].height, expected);
  EXPECT_EQ(w[Ctl::TabStrip1].height, 30 * py + expected);
  EXPECT_EQ(w[Ctl::frSheet].height, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RosterGridHeight,
                         ::testing::Values(HeightCase{"short", 3000, false},
                                           HeightCase{"long", 40000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tally grids narrower than their frame get 20 pixels more than their
// columns; wider ones are cut to the frame.
TEST(RosterSizing, TallyGridsAreCutToTheirFrame) {
  Window w;
  w.m.tallyWidths = {1000, 50000, 2000, 60000};
  w.layout();
  const int32_t frame = w[Ctl::frSheet].width;
  EXPECT_EQ(frame, w[Ctl::picMain].width - 10 * px);
  EXPECT_EQ(w[Ctl::flxSummary].width, 1000 + 20 * px);
  EXPECT_EQ(w[Ctl::flxSumTotal].width, frame);
  EXPECT_EQ(w[Ctl::flxPast10].width, 2000 + 20 * px);
  EXPECT_EQ(w[Ctl::flxSumPast].width, frame);
  EXPECT_EQ(w[Ctl::fr先月データ].left, w[Ctl::TabStrip1].width - 150 * px - 10 * px);
}

TEST(RosterSizing, AllocationGridNeverTallerThanItsRowsNorItsFrame) {
  Window w;
  w.layout();
  EXPECT_EQ(w[Ctl::flxAllocate].height, 2000);
  w.m.allocHeight = 90000;
  w.layout();
  EXPECT_EQ(w[Ctl::flxAllocate].height, w[Ctl::frAllocate].height - w[Ctl::flxAllocate].top);
}

// The description boxes keep their design height as the most, and shrink
// to the room left in their frame.
TEST(RosterSizing, DescriptionBoxesNeverPassTheirDesignHeight) {
  Window w;
  w.m.H = 2000 * py;
  w.layout();
  EXPECT_EQ(w.m.descDesignHeights[0], 40 * py);
  EXPECT_EQ(w[Ctl::txtDbDesc0].height, 40 * py);
  EXPECT_EQ(w[Ctl::txtDbDesc1].height, 40 * py);
  w.m.H = 300 * py;
  w.layout();
  const int32_t room = w[Ctl::frDesc].height - w[Ctl::txtDbDesc0].top - 15 * py;
  ASSERT_GT(room, 0);
  ASSERT_LT(room, 40 * py);
  EXPECT_EQ(w[Ctl::txtDbDesc0].height, room);
  // No room at all: the box keeps the height it had.
  EXPECT_EQ(w[Ctl::txtDbDesc1].height, 40 * py);
  w.m.H = 2000 * py;
  w.layout();
  EXPECT_EQ(w[Ctl::txtDbDesc0].height, 40 * py);
}

// Rows of 151 members pass 32767 twips and still add up.
TEST(RosterSizing, HeightsPastSixteenBitsAddUp) {
  grid::Grid g(4 + 151, 34, 4, 3);
  for (int r = 0; r < g.rows(); ++r) g.setRowHeight(r, 240);
  g.setRowHeight(2, 0);
  EXPECT_EQ(views::FlxHeight(g), 154 * 240 + py);
  for (int c = 0; c < g.cols(); ++c) g.setColWidth(c, 1200);
  EXPECT_EQ(views::FlxWidth(g), 34 * 1200);
}

struct SplitCase {
  const char* name;
  int32_t splitterTop;
  int32_t stopsAt;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Splitter : public ::testing::TestWithParam<SplitCase> {};

// The bar stops at one fifth and four fifths of the inner height.
TEST_P(Splitter, StoredShareStopsAtOneFifthAndFourFifths) {
  const int32_t H = 12000, paneTop = 750;
  const double share = views::SplitterShare(GetParam().splitterTop, paneTop, H);
  EXPECT_FLOAT_EQ(static_cast<float>(share),
                  static_cast<float>(GetParam().stopsAt - 100 - paneTop) / (H - paneTop));
}

INSTANTIATE_TEST_SUITE_P(Cases, Splitter,
                         ::testing::Values(SplitCase{"above", 100, 2400},
                                           SplitCase{"inside", 6000, 6000},
                                           SplitCase{"below", 11900, 9600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(RosterNarrowing, EasedStepsStartFastAndEndOnTheTarget) {
  const int32_t a = 12000, target = 3000;
  EXPECT_EQ(views::easedRosterWidth(a, target, 0, 500), a);
  EXPECT_EQ(views::easedRosterWidth(a, target, 10, 500), a + (target - a) * 3 / 4);
  EXPECT_EQ(views::easedRosterWidth(a, target, 20, 500), target);
}

// While the roster is narrowed the tally pane takes the room, and no tally
// grid grows wider than its own columns.
TEST(RosterNarrowing, TallyGridsNeverPassTheirColumns) {
  views::Placement p{};
  at(p, Ctl::TabStrip1).left = 30 * px;
  views::LayoutRosterWidth(p, 3000, 18000, {4000, 60000, 2000, 5000});
  EXPECT_EQ(at(p, Ctl::flxSheet).width, 3000 - 10 * px);
  EXPECT_EQ(at(p, Ctl::picMain).left, 3000);
  EXPECT_EQ(at(p, Ctl::picMain).width, 15000);
  EXPECT_EQ(at(p, Ctl::TabStrip1).width, 15000 - 30 * px);
  EXPECT_EQ(at(p, Ctl::flxSummary).width, 4000);
  EXPECT_EQ(at(p, Ctl::flxSumTotal).width, 15000 - 10 * px);
  EXPECT_EQ(at(p, Ctl::flxPast10).width, 2000);
}

}  // namespace
