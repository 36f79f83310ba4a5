/*
 * Clears, colours and measures grids, draws framed boxes into their cells, and keeps cells tied to
 * their shift types while those types are reloaded. The painting routines work through the grid's
 * current cell: they set the row and column, which also collapses the selection, and then use the
 * current-cell setters, so most of them move the cursor. Around a reload of the shift types the
 * order is PinShiftNumbers under the old types, MovePinnedShifts where types were renumbered, and
 * ShowPinnedShifts under the new ones. Marks and colours come from the period state and the colour
 * lookups, and pixel sizes from the shell state. Routines that touch many cells switch redrawing
 * off first and on at the end, so that views show one change.
 */
#include "common/grid_routines.h"

#include <algorithm>
#include <optional>

#include "common/color_no.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_error.h"

namespace common {

namespace {

// Written out as a colour of its own because 0 in a cell stands for the grid's default, not for a
// colour.
constexpr int32_t kWhite = 0xFFFFFF;

// Cell colours for a colour number: the number's colour and its complement.
void paintCell(grid::Grid& g, int colorNo) {
  // The complement is looked up by colour number, not by colour value, so both colours start from
  // colorNo.
  g.setCellBackColor(ColorNoToRGB(colorNo));
  g.setCellForeColor(ColorNoToRGB(GetComplementColorNo(colorNo)));
}

// Whitens the non-fixed cells from the column on, their texts emptied when
// asked; false when the grid has no such cell. Drawing is left off.
bool whitenFrom(grid::Grid& g, int firstCol, bool emptyTexts) {
  // Redrawing goes off before the range check, so it is off after a false result as well; every
  // caller has to switch it on again.
  g.setRedraw(false);
  const int row = g.fixedRows();
  // With one fixed column, firstCol 1 gives column 1 and firstCol 3 gives column 3.
  const int col = g.fixedCols() + firstCol - 1;
  if (row >= g.rows() || col < 0 || col >= g.cols()) return false;
  // The caller's fill mode is kept here and put back once the block is coloured.
  const bool fill = g.fillSelection();
  // The current cell must be set before the far corner: setRow and setCol collapse the selection,
  // so the other order would leave a single cell to be whitened.
  g.setRow(row);
  g.setCol(col);
  g.setRowSel(g.rows() - 1);
  g.setColSel(g.cols() - 1);
  g.setFillSelection(true);
  if (emptyTexts) g.setCellText(QString());
  g.setCellBackColor(kWhite);
  g.setCellForeColor(0);
  g.setFillSelection(fill);
  // Moving the cursor home collapses the selection, so it has to wait until the setters above have
  // covered the block.
  g.setRow(0);
  g.setCol(0);
  return true;
}

// A box filled in one colour and framed in another, line by line inwards,
// one pixel short of the cell on the right and at the bottom.
grid::CellPicture framedBox(int widthTwips, int heightTwips, int32_t fill, int32_t frame,
                            int lineWidth) {
  const int px = static_cast<int>(shell::state().TwipsPerPixelX);
  const int py = static_cast<int>(shell::state().TwipsPerPixelY);
  // A hidden column has width 0; without the lower limit the box would be one pixel less than
  // nothing.
  const int w = std::max(widthTwips - px, 0);
  const int h = std::max(heightTwips - py, 0);
  // The filled box covers the full area and comes first in the list, the frame lines after it.
  grid::CellPicture picture{{0, 0, w, h, fill, true}};
  // Each frame line lies one pixel further in on all four sides. At 15 twips a pixel, a column of
  // 960 gives w = 945, and three lines get the widths 945, 915 and 885. The loop ends early where
  // a line would have no width or height left: w = 45 takes only two, of 45 and 15.
  for (int i = 0; i < lineWidth && 2 * i * px < w && 2 * i * py < h; ++i)
    picture.push_back({i * px, i * py, w - 2 * i * px, h - 2 * i * py, frame, false});
  return picture;
}

}  // namespace

namespace {

// Tests the range alone; whether a type with that number is loaded is a separate question, which
// ShowPinnedShifts puts to GetShiftRowFromNo.
bool isShiftType(int32_t shiftNo) { return shiftNo >= 1 && shiftNo <= model::kMaxShift; }

}  // namespace

void SetCellShiftText(grid::Grid& g, int row, int col, const QString& text, int32_t shiftNo) {
  // A number outside this group is stored as kNoShift, which makes the cell count as not yet read
  // rather than as holding that number.
  const bool named = shiftNo == kRestShift || shiftNo == kUndecidedShift || shiftNo == kAnyShift ||
                     isShiftType(shiftNo);
  g.setTextAndShift(row, col, text, named ? shiftNo : grid::kNoShift);
}

namespace {

// Runs f on the non-fixed cells row by row, without moving the current cell or the selection.
template <typename F>
void forDataCells(grid::Grid& g, F f) {
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    for (int c = g.fixedCols(); c < g.cols(); ++c) f(r, c);
}

}  // namespace

void PinShiftNumbers(grid::Grid& g) {
  // A cell that holds a number is passed over without reading its text. This also keeps a cell
  // pinned to kInvalidShift as it is, even when its text happens to name a loaded type.
  forDataCells(g, [&g](int r, int c) {
    if (g.shiftNo(r, c) != grid::kNoShift) return;
    // A text that names no type now is read again later: only a type that
    // went pins its cells as gone. The rest mark, ?? and * are read from
    // their texts whatever the types: their cells are left as they are,
    // shared with a kept copy of the grid.
    if (const int32_t n = GetShiftNoFromAbbr(g.text(r, c)); isShiftType(n)) g.setShiftNo(r, c, n);
  });
}

// Each cell is looked up once, by the number it holds at that moment, so moves do not chain: with
// 3 to 5 and 5 to 3 the two types swap, and no cell is moved twice.
void MovePinnedShifts(grid::Grid& g, const ShiftMoves& moves) {
  if (moves.empty()) return;
  forDataCells(g, [&](int r, int c) {
    if (const auto it = moves.find(g.shiftNo(r, c)); it != moves.end())
      g.setShiftNo(r, c, it->second);
  });
}

void ShowPinnedShifts(grid::Grid& g, const std::set<int32_t>& gone) {
  forDataCells(g, [&](int r, int c) {
    const int32_t n = g.shiftNo(r, c);
    // This test has to come before the next one: kInvalidShift is no shift type either, and would
    // otherwise be reset and read from its text again.
    if (n == kInvalidShift) return;
    if (!isShiftType(n)) {
      // Forgetting the number sends the next reader to the text. A cell already at kNoShift is not
      // written, which leaves the cells shared with a kept copy.
      g.setShiftNo(r, c, grid::kNoShift);
    } else if (GetShiftRowFromNo(n) <= 0) {
      // A day of a deleted type keeps its number and its text.
      if (gone.count(n)) g.setShiftNo(r, c, kInvalidShift);
    } else if (const QString abbr = GetShiftAbbr(n); g.text(r, c) != abbr) {
      // Text and number are set together because writing the text alone would clear the number.
      // Cells whose text already matches the abbreviation are not written.
      g.setTextAndShift(r, c, abbr, n);
    }
  });
}

void ClearGrid(grid::Grid& g, int firstCol) {
  // The result does not matter here: with or without cells to clear, redrawing was switched off
  // and must come back on.
  whitenFrom(g, firstCol, true);
  g.setRedraw(true);
}

void ClearDayOffMarks(grid::Grid& g, int firstCol) {
  // The range was checked by whitenFrom, so the loops below can use the same first column without
  // a test of their own. They address cells directly and do not need the selection, which has
  // collapsed by now.
  if (whitenFrom(g, firstCol, false)) {
    const QString& mark = model::period().RestMark;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      for (int c = g.fixedCols() + firstCol - 1; c < g.cols(); ++c)
        if (g.text(r, c) == mark) g.setText(r, c, QString());
  }
  g.setRedraw(true);
}

void PaintCellByText(const QString& abbr, int row, int col, grid::Grid& g) {
  // Setting row and column collapses the selection, so the colours reach this one cell even when
  // fill selection is on.
  g.setRow(row);
  g.setCol(col);
  paintCell(g, GetAbbrColorNo(abbr));
}

void PaintCellByShift(grid::Grid& g, int row, int col, int32_t shiftNo) {
  g.setRow(row);
  g.setCol(col);
  // Handled before any lookup, as there is no abbreviation or colour to find. The number is not
  // kept either: SetCellShiftText stores kNoShift beside the empty text.
  if (shiftNo == kInvalidShift) {
    SetCellShiftText(g, row, col, QString(), shiftNo);
    g.setCellBackColor(0);
    g.setCellForeColor(0);
    return;
  }
  // The rest day is not a shift type: its mark and colour come from the period's settings, those
  // of other numbers from the shift lookups.
  const bool rest = shiftNo == kRestShift;
  SetCellShiftText(g, row, col, rest ? model::period().RestMark : GetShiftAbbr(shiftNo), shiftNo);
  paintCell(g, rest ? model::period().RestColor : GetShiftColorNo(shiftNo));
}

void RepaintSelection(grid::Grid& g) {
  // The corners are copied before painting starts, because PaintCellByText moves the current cell
  // and collapses the selection. Afterwards the cursor stands on the block's bottom right cell.
  const int r0 = std::min(g.row(), g.rowSel()), r1 = std::max(g.row(), g.rowSel());
  const int c0 = std::min(g.col(), g.colSel()), c1 = std::max(g.col(), g.colSel());
  g.setRedraw(false);
  // Checked once for the whole block, since cell access works out a flat index from row and
  // column: a column past the end would reach into the next row.
  if (r0 < 0 || c0 < 0 || r1 >= g.rows() || c1 >= g.cols()) {
    ui::services().msgBox(vb::errorText(vb::errSubscriptRange), ui::vbOKOnly, QString());
  } else {
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) PaintCellByText(g.text(r, c), r, c, g);
  }
  g.setRedraw(true);
}

float GridTotalHeight(const grid::Grid& g) {
  float total = 0;
  // Default heights count with their real size and hidden rows with none: stored heights of -1, 0
  // and 300 add up to 240 + 0 + 300 = 540.
  for (int r = 0; r < g.rows(); ++r) total += static_cast<float>(g.shownRowHeight(r));
  return total;
}

float GridTotalWidth(const grid::Grid& g) {
  float total = 0;
  for (int c = 0; c < g.cols(); ++c) total += static_cast<float>(g.shownColWidth(c));
  return total;
}

// DrawCellPicture works on the current cell, so the cursor is led over the grid and stays on the
// last non-fixed cell. With frame colour 0 the same pass removes the pictures of these cells.
void GridDrawPictures(grid::Grid& g, int frameColorNo) {
  g.setRedraw(false);
  for (int r = g.fixedRows(); r < g.rows(); ++r) {
    for (int c = g.fixedCols(); c < g.cols(); ++c) {
      g.setRow(r);
      g.setCol(c);
      DrawCellPicture(g, frameColorNo, 3);
    }
  }
  g.setRedraw(true);
}

void DrawCellPicture(grid::Grid& g, int frameColorNo, int lineWidth) {
  const QString text = g.cellText();
  const int colorNo = GetAbbrColorNo(text);
  // Only the picture and the back colour change on this path; the alignment and text colour set by
  // an earlier framed drawing stay.
  if (text.isEmpty() || frameColorNo == 0) {
    g.setCellPicture({});
    g.setCellBackColor(ColorNoToRGB(colorNo));
    return;
  }
  g.setCellAlign(grid::CenterTop);
  g.setCellForeColor(ColorNoToRGB(GetComplementColorNo(colorNo)));
  // The box takes the row height and column width of this moment as fixed numbers, so a later
  // resize needs the picture drawn again. The cell's own back colour is left alone, as the filled
  // box carries the colour.
  g.setCellPicture(framedBox(g.shownColWidth(g.col()), g.shownRowHeight(g.row()),
                             ColorNoToRGB(colorNo), ColorNoToRGB(frameColorNo), lineWidth));
}

// Takes colour values where DrawCellPicture takes a colour number, and looks nothing up; the
// cell's text, alignment and back colour stay as they were.
void DrawCellPictureAt(grid::Grid& g, int row, int col, int32_t fillColor, int32_t foreColor,
                       int32_t frameColor, int lineWidth) {
  g.setRow(row);
  g.setCol(col);
  g.setCellForeColor(foreColor);
  g.setCellPicture(
      framedBox(g.shownColWidth(col), g.shownRowHeight(row), fillColor, frameColor, lineWidth));
}

void GridClearPictures(grid::Grid& g) {
  g.setRedraw(false);
  // Cells are addressed directly, so the cursor and selection stay. Each write goes through the
  // writable access, so a grid that shares its cells with a kept copy stops sharing them even if
  // it had no pictures.
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) g.setPicture(r, c, {});
  g.setRedraw(true);
}

// The last cell of a row is followed by a Tab as well, unlike in GridCopy: a row of a and b
// becomes a, Tab, b, Tab, CR LF. Hidden and fixed cells are included, and nothing marks where one
// grid ends and the next begins. The pointers must not be null.
QString GridArrayToText(const std::vector<const grid::Grid*>& grids) {
  QString text;
  for (const grid::Grid* g : grids) {
    for (int r = 0; r < g->rows(); ++r) {
      for (int c = 0; c < g->cols(); ++c) text += g->text(r, c) + u'\t';
      text += QStringLiteral("\r\n");
    }
  }
  return text;
}

}  // namespace common
