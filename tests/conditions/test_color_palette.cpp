/*
 * Checks the colour palette dialog from both ends: what it shows for the value handed in, and what
 * it hands back. The shared shell state carries the colour both ways in DlgValue, and InputDlgOk
 * tells whether a colour was chosen. The value must be set before the dialog is built, since the
 * constructor already selects the row. Row 0 is the heading, so colour n stands in row n + 1.
 */
#include <QLabel>
#include <QPushButton>

#include "common/color_no.h"
#include "conditions/color_palette.h"
#include "conditions/dialog_fixture.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"

namespace {

using conditions::frmColorPalette;
using conditions::inputDlgParam;
using dlgtest::DialogTest;

QColor colourOf(int n) { return qtui::fromColorRef(common::ColorNoToRGB(n)); }

TEST_F(DialogTest, PaletteListsEveryColourAndMarksTheCurrentOne) {
  shell::state().DlgValue = 5;
  frmColorPalette d;
  EXPECT_EQ(d.windowTitle(), "カラーパレット");
  const grid::Grid& g = d.grid;
  ASSERT_EQ(g.rows(), 47);
  EXPECT_EQ(g.text(0, 0), "番号");
  EXPECT_EQ(g.text(0, 1), "色");
  EXPECT_EQ(g.align(0, 1), grid::CenterCenter);
  EXPECT_EQ(g.colWidth(0), 500);
  EXPECT_EQ(g.colWidth(1), 1400);
  for (int r = 1; r <= 46; ++r) {
    // Only the current colour carries the star: colour 5 is in row 6, which reads "★5" while its
    // neighbours keep plain numbers.
    EXPECT_EQ(g.text(r, 0), (r == 6 ? "★" : "") + QString::number(r - 1));
    EXPECT_EQ(g.backColor(r, 1), common::ColorNoToRGB(r - 1));
  }
  EXPECT_EQ(g.row(), 6);
  EXPECT_EQ(g.topRow(), 6);
  EXPECT_EQ(d.lblNo->text(), "5");
  EXPECT_EQ(d.lblNo->palette().color(QPalette::Window), colourOf(5));
  EXPECT_EQ(d.lblNo->palette().color(QPalette::WindowText), colourOf(dlgtest::complementOf(5)));
  EXPECT_EQ(d.cmdCLose[1]->text(), "キャンセル");
}

TEST_F(DialogTest, PaletteMovesItsMarkWithTheCurrentRow) {
  shell::state().DlgValue = 5;
  open<frmColorPalette>([](frmColorPalette* d) {
    dlgtest::typeKey(d->flx_ColorPalette, Qt::Key_Down);
    dlgtest::typeKey(d->flx_ColorPalette, Qt::Key_Down);
    // The star has to leave the old row too; two steps down from row 6 end on row 8, colour 7.
    EXPECT_EQ(d->grid.text(6, 0), "5");
    EXPECT_EQ(d->grid.text(8, 0), "★7");
    EXPECT_EQ(d->lblNo->text(), "7");
    d->cmdCLose[0]->click();
  });
  EXPECT_EQ(shell::state().DlgValue, vb::Variant(7.0));
  EXPECT_EQ(inputDlgParam().InputDlgOk, -1);
  // Choosing a colour does not by itself count as a change of data.
  EXPECT_EQ(shell::state().DataChanged, 0);
}

struct PaletteCase {
  const char* name;
  vb::Variant value;
  // Expected grid row, one more than the colour; 0 also means that Ok hands back an empty value
  // and leaves InputDlgOk at 0.
  int row;  // 0: none
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class PaletteValues : public DialogTest, public ::testing::WithParamInterface<PaletteCase> {};

// Ok returns the selected colour; no selected row returns empty.
TEST_P(PaletteValues, SelectTheirRowAndOkReturnsIt) {
  const PaletteCase& c = GetParam();
  shell::state().DlgValue = c.value;
  open<frmColorPalette>([&](frmColorPalette* d) {
    EXPECT_EQ(d->grid.row(), c.row);
    d->cmdCLose[0]->click();
  });
  EXPECT_EQ(shell::state().DlgValue, c.row ? vb::Variant(double(c.row - 1)) : vb::Variant());
  EXPECT_EQ(inputDlgParam().InputDlgOk, c.row ? -1 : 0);
}

// Empty and non-numeric values fall back to row 1. 2.5 gives row 4, which fits rounding 3.5 after
// the heading row is added, so Ok returns 3. 46 would need row 47, one past the last, and selects
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteValues,
    ::testing::Values(PaletteCase{"Five", 5, 6}, PaletteCase{"FiveAsText", "5", 6},
                      PaletteCase{"Empty", vb::Variant(), 1}, PaletteCase{"Text", "赤", 1},
                      PaletteCase{"HalfGoesToEven", 2.5, 4}, PaletteCase{"Last", 45, 46},
                      PaletteCase{"PastTheEnd", 46, 0}, PaletteCase{"Negative", -3, 0},
                      PaletteCase{"Huge", "1e300", 0}),
    dlgtest::caseName<PaletteCase>);

TEST_F(DialogTest, PaletteColourZeroIsDrawnNearBlack) {
  frmColorPalette d;
  EXPECT_EQ(d.grid.row(), 1);
  // Colour 0 is painted with the value 1, not 0.
  EXPECT_EQ(d.grid.backColor(1, 1), 1);
  EXPECT_EQ(d.lblNo->text(), "0");
}

TEST_F(DialogTest, PaletteCancelReturnsEmptyAndDoubleClickIsOk) {
  shell::state().DlgValue = 5;
  // Preset to -1 so that the 0 expected below can only come from the cancel.
  inputDlgParam().InputDlgOk = -1;
  open<frmColorPalette>([](frmColorPalette* d) { d->cmdCLose[1]->click(); });
  EXPECT_TRUE(shell::state().DlgValue.isEmpty());
  EXPECT_EQ(inputDlgParam().InputDlgOk, 0);

  shell::state().DlgValue = 12;
  open<frmColorPalette>(
      [](frmColorPalette* d) { emit d->flx_ColorPalette->cellDoubleClicked(13, 1); });
  EXPECT_EQ(shell::state().DlgValue, vb::Variant(12.0));
}

TEST_F(DialogTest, EmptyPaletteOffersNothing) {
  // Replaces the 46 colours from SetUp, leaving the grid its heading row alone, so even Ok has
  // nothing to return.
  dlgtest::setPalette(0);
  shell::state().DlgValue = 0;
  open<frmColorPalette>([](frmColorPalette* d) {
    EXPECT_EQ(d->grid.rows(), 1);
    EXPECT_EQ(d->lblNo->text(), "");
    d->cmdCLose[0]->click();
  });
  EXPECT_TRUE(shell::state().DlgValue.isEmpty());
}

}  // namespace
