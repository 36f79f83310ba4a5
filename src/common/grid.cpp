/*
 * Keeps a table's cells in one list, row after row, with row heights and column widths and
 * alignments in lists beside it that a resize keeps in step. Cells are changed either by row and
 * column or through the current selection. Copies of a grid may share the cell list, so bulk
 * changes avoid needless duplication, and a revision number lets a restored grid be told from what
 * stood before.
 */
#include "common/grid.h"

#include <algorithm>
#include <utility>

namespace grid {

Grid::Grid(int rows, int cols, int fixedRows, int fixedCols)
    : m_fixedRows(fixedRows), m_fixedCols(fixedCols) {
  resize(rows, cols);
  // The current cell starts just past the fixed ones, but no further than the last: 1 row with 1
  // fixed gives row 0.
  m_row = m_rowSel = m_topRow = std::min(fixedRows, std::max(rows - 1, 0));
  m_col = m_colSel = m_leftCol = std::min(fixedCols, std::max(cols - 1, 0));
}

// A cell's index is r * cols + c, so a new column count moves cells: going from 3 to 4 columns,
// cell (1, 0) moves from index 3 to 4. Hence the new list, filled while m_rows and m_cols still
// hold the old size.
void Grid::resize(int rows, int cols) {
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  // The same size keeps every cell where it is.
  if (rows == m_rows && cols == m_cols) {
    touch();
    return;
  }
  QList<Cell> cells(static_cast<qsizetype>(rows) * cols);
  // Cells shared with a copy are copied from it, never taken.
  const bool own = m_cells.isDetached();
  for (int r = 0; r < std::min(rows, m_rows); ++r)
    for (int c = 0; c < std::min(cols, m_cols); ++c) {
      Cell& cell = cells[static_cast<qsizetype>(r) * cols + c];
      if (own)
        cell = std::move(at(r, c));
      else
        cell = std::as_const(*this).at(r, c);
    }
  m_cells = std::move(cells);
  m_rowHeight.resize(rows, -1);
  m_colWidth.resize(cols, -1);
  m_colAlign.resize(cols, General);
  m_rows = rows;
  m_cols = cols;
  // A shrunken grid pulls the selection back to its last row and column, or to 0 when empty.
  m_row = std::min(m_row, std::max(rows - 1, 0));
  m_rowSel = std::min(m_rowSel, std::max(rows - 1, 0));
  m_col = std::min(m_col, std::max(cols - 1, 0));
  m_colSel = std::min(m_colSel, std::max(cols - 1, 0));
  touch();
}

void Grid::setRows(int n) { resize(n, m_cols); }
void Grid::setCols(int n) { resize(m_rows, n); }

void Grid::setRow(int r) { m_row = m_rowSel = r; }
void Grid::setCol(int c) { m_col = m_colSel = c; }

void Grid::setText(int r, int c, const QString& t) {
  Cell& cell = at(r, c);
  cell.text = t;
  // The stored shift number belonged to the old text.
  cell.shiftNo = kNoShift;
  touch();
}

void Grid::setTextAndShift(int r, int c, const QString& t, int32_t shiftNo) {
  Cell& cell = at(r, c);
  cell.text = t;
  cell.shiftNo = shiftNo;
  touch();
}

void Grid::clearShiftCache() {
  for (Cell& c : m_cells) c.shiftNo = kNoShift;
}

int Grid::align(int r, int c) const {
  int a = at(r, c).align;
  // An alignment of 0 still overrides the column's; only a negative one defers to it.
  return a >= 0 ? a : m_colAlign[c];
}

float Grid::fontSize(int r, int c) const {
  float s = at(r, c).fontSize;
  return s > 0 ? s : m_fontSize;
}

template <typename F>
void Grid::forSelection(F f) {
  if (!m_fillSelection) {
    f(at(m_row, m_col));
  } else {
    // Whether the cells are shared with a copy is checked once, not at
    // each cell.
    Cell* const cells = m_cells.data();
    // The selection may run backwards: m_row 5 with m_rowSel 2 covers rows 2 to 5.
    const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) f(cells[static_cast<qsizetype>(r) * m_cols + c]);
  }
  touch();
}

void Grid::setCellText(const QString& t) {
  forSelection([&](Cell& c) {
    c.text = t;
    c.shiftNo = kNoShift;
  });
}
void Grid::setCellBackColor(long color) {
  forSelection([&](Cell& c) { c.backColor = color; });
}
void Grid::setCellForeColor(long color) {
  forSelection([&](Cell& c) { c.foreColor = color; });
}
void Grid::setCellAlign(int a) {
  forSelection([&](Cell& c) { c.align = a; });
}
void Grid::setCellFontSize(float size) {
  forSelection([&](Cell& c) { c.fontSize = size; });
}
void Grid::setCellBold(bool on) {
  forSelection([&](Cell& c) { c.bold = on; });
}
void Grid::setCellPicture(const CellPicture& img) {
  forSelection([&](Cell& c) { c.picture = img; });
}

void Grid::setRedraw(bool on) {
  m_redraw = on;
  if (on) touch();
}

void Grid::restore(const Grid& kept) {
  // Taken before the assignment overwrites m_revision: 9 here and 4 in the kept grid give 10, a
  // number neither has had.
  const uint64_t shown = std::max(m_revision, kept.m_revision);
  *this = kept;
  m_revision = shown + 1;
}

void Grid::clear() {
  // Cells shared with a copy are left to it, not copied to be emptied.
  if (m_cells.isDetached())
    for (Cell& c : m_cells) c = Cell();
  else
    m_cells = QList<Cell>(m_cells.size());
  touch();
}

}  // namespace grid
