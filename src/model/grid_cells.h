#pragma once
// Cell access of the roster window's grids as the grid control gives it: a
// cell outside the grid is a run-time error that reaches the caller, and a
// number read back from a cell is the leading number of its text.

#include <QString>

#include "common/grid.h"
#include "common/vb_error.h"
#include "common/vb_math.h"

namespace model {

// Member m and day d of a roster-shaped grid, counted from its first
// movable row and column.
inline int memberRow(const grid::Grid& g, int member) { return g.fixedRows() + member - 1; }
inline int dayCol(const grid::Grid& g, int day) { return g.fixedCols() + day - 1; }

inline void checkCell(const grid::Grid& g, int row, int col) {
  if (row < 0 || col < 0 || row >= g.rows() || col >= g.cols()) vb::raise(vb::errSubscriptRange);
}

inline grid::Cell& cellAt(grid::Grid& g, int row, int col) {
  checkCell(g, row, col);
  return g.at(row, col);
}

inline void setCellText(grid::Grid& g, int row, int col, const QString& text) {
  checkCell(g, row, col);
  g.setText(row, col, text);
}

// Empty and non-numeric texts read as 0.
inline double cellNumber(const grid::Grid& g, int row, int col) {
  checkCell(g, row, col);
  return vb::Val(g.text(row, col));
}

// Saves the grid's redraw switch, turns drawing off and restores the switch
// when it goes out of scope, on error paths too.
class RedrawOff {
 public:
  explicit RedrawOff(grid::Grid& g) : m_grid(g), m_saved(g.redraw()) { g.setRedraw(false); }
  ~RedrawOff() { m_grid.setRedraw(m_saved); }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  grid::Grid& m_grid;
  bool m_saved;
};

}  // namespace model
