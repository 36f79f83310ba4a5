#pragma once
// The data of a grid control as the program uses it: cells with text,
// colours, alignment and pictures, fixed rows and columns, the current cell
// and selection, row heights and column widths. Plain core data; a Qt
// adapter shows it.

#include <QList>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace grid {

// Cell alignment codes as the grid control numbers them.
enum Align : int {
  LeftTop = 0,
  LeftCenter = 1,
  LeftBottom = 2,
  CenterTop = 3,
  CenterCenter = 4,
  CenterBottom = 5,
  RightTop = 6,
  RightCenter = 7,
  RightBottom = 8,
  General = 9,
};

// A cell picture as the program draws it: filled and framed boxes in
// twips, painted by the view.
struct PictureBox {
  int left = 0, top = 0, width = 0, height = 0;
  long color = 0;
  bool filled = false;
  bool operator==(const PictureBox&) const = default;
};
using CellPicture = std::vector<PictureBox>;

// A roster cell's shift number, cached beside its text so that tallies need
// not parse text. kNoShift marks a cell whose text has not been read.
constexpr int32_t kNoShift = INT32_MIN;

struct Cell {
  QString text;
  long backColor = 0;  // 0 = the grid's default
  long foreColor = 0;
  int align = -1;      // -1 = the column's / grid's alignment
  float fontSize = 0;  // 0 = the grid's
  bool bold = false;
  CellPicture picture;
  int32_t shiftNo = kNoShift;
};

class Grid {
 public:
  Grid(int rows = 2, int cols = 2, int fixedRows = 1, int fixedCols = 1);

  int rows() const { return m_rows; }
  int cols() const { return m_cols; }
  // Resizing keeps the cells that stay inside the new bounds.
  void setRows(int n);
  void setCols(int n);
  int fixedRows() const { return m_fixedRows; }
  int fixedCols() const { return m_fixedCols; }
  void setFixedRows(int n) { m_fixedRows = n; }
  void setFixedCols(int n) { m_fixedCols = n; }

  // The current cell and the selection (Row, Col, RowSel, ColSel).
  int row() const { return m_row; }
  int col() const { return m_col; }
  int rowSel() const { return m_rowSel; }
  int colSel() const { return m_colSel; }
  // Setting Row or Col collapses the selection onto the new current cell.
  void setRow(int r);
  void setCol(int c);
  void setRowSel(int r) { m_rowSel = r; }
  void setColSel(int c) { m_colSel = c; }
  int topRow() const { return m_topRow; }
  int leftCol() const { return m_leftCol; }
  void setTopRow(int r) { m_topRow = r; }
  void setLeftCol(int c) { m_leftCol = c; }
  // Fill selection: when on, setting a property of the "current cell" sets it
  // for every cell of the selection.
  bool fillSelection() const { return m_fillSelection; }
  void setFillSelection(bool on) { m_fillSelection = on; }

  const QString& text(int r, int c) const { return at(r, c).text; }
  void setText(int r, int c, const QString& t);
  long backColor(int r, int c) const { return at(r, c).backColor; }
  void setBackColor(int r, int c, long color) { at(r, c).backColor = color; }
  long foreColor(int r, int c) const { return at(r, c).foreColor; }
  void setForeColor(int r, int c, long color) { at(r, c).foreColor = color; }
  int align(int r, int c) const;
  void setAlign(int r, int c, int a) { at(r, c).align = a; }
  float fontSize(int r, int c) const;
  void setFontSize(int r, int c, float size) { at(r, c).fontSize = size; }
  bool bold(int r, int c) const { return at(r, c).bold; }
  void setBold(int r, int c, bool on) { at(r, c).bold = on; }
  const CellPicture& picture(int r, int c) const { return at(r, c).picture; }
  void setPicture(int r, int c, const CellPicture& img) { at(r, c).picture = img; }

  // The cached shift number of a cell (kNoShift when unknown). Writing the
  // text clears it; writers that know the number set both.
  int32_t shiftNo(int r, int c) const { return at(r, c).shiftNo; }
  void setTextAndShift(int r, int c, const QString& t, int32_t shiftNo);
  // A number the cell holds already is no write: a grid shared with its
  // copy stays shared.
  void setShiftNo(int r, int c, int32_t shiftNo) {
    if (std::as_const(*this).at(r, c).shiftNo != shiftNo) at(r, c).shiftNo = shiftNo;
  }
  // Forgets every cached shift number (shift types or the rest mark changed).
  void clearShiftCache();

  // The current cell's properties (Text, CellBackColor …). With fill
  // selection on, the setters apply to the whole selection.
  QString cellText() const { return text(m_row, m_col); }
  void setCellText(const QString& t);
  void setCellBackColor(long color);
  void setCellForeColor(long color);
  void setCellAlign(int a);
  void setCellFontSize(float size);
  void setCellBold(bool on);
  void setCellPicture(const CellPicture& img);

  // Row heights and column widths in twips; -1 = default, 0 = hidden.
  static constexpr int kDefaultRowTwips = 240;
  static constexpr int kDefaultColTwips = 960;
  int rowHeight(int r) const { return m_rowHeight[r]; }
  // The height and width a view gives them, the default sizes filled in.
  int shownRowHeight(int r) const { return m_rowHeight[r] < 0 ? kDefaultRowTwips : m_rowHeight[r]; }
  int shownColWidth(int c) const { return m_colWidth[c] < 0 ? kDefaultColTwips : m_colWidth[c]; }
  void setRowHeight(int r, int h) { m_rowHeight[r] = h; }
  int colWidth(int c) const { return m_colWidth[c]; }
  void setColWidth(int c, int w) { m_colWidth[c] = w; }
  int colAlignment(int c) const { return m_colAlign[c]; }
  void setColAlignment(int c, int a) { m_colAlign[c] = a; }

  long defaultBackColor() const { return m_backColor; }
  void setDefaultBackColor(long c) { m_backColor = c; }
  long defaultForeColor() const { return m_foreColor; }
  void setDefaultForeColor(long c) { m_foreColor = c; }
  float defaultFontSize() const { return m_fontSize; }
  void setDefaultFontSize(float s) { m_fontSize = s; }

  // Word wrap: texts too wide for their cells break onto more lines.
  bool wordWrap() const { return m_wordWrap; }
  void setWordWrap(bool on) { m_wordWrap = on; }

  // Redraw switch: views repaint only while it is on; turning it on counts
  // as one change.
  bool redraw() const { return m_redraw; }
  void setRedraw(bool on);
  // Bumped at every change that a view should show.
  uint64_t revision() const { return m_revision; }
  void touch() { ++m_revision; }
  // Takes every cell and the layout of `kept` (a copy of this grid made
  // earlier) as one change that views show: the revision moves on.
  void restore(const Grid& kept);

  // Empties every cell (texts, colours, pictures), keeps the layout.
  void clear();

  // One check whether the cells are shared, where operator[] makes two.
  Cell& at(int r, int c) { return m_cells.data()[static_cast<qsizetype>(r) * m_cols + c]; }
  const Cell& at(int r, int c) const { return m_cells[static_cast<qsizetype>(r) * m_cols + c]; }

 private:
  void resize(int rows, int cols);
  template <typename F>
  void forSelection(F f);

  int m_rows = 0, m_cols = 0, m_fixedRows = 0, m_fixedCols = 0;
  int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0, m_topRow = 0, m_leftCol = 0;
  bool m_fillSelection = false;
  bool m_redraw = true;
  bool m_wordWrap = false;
  long m_backColor = 0, m_foreColor = 0;
  float m_fontSize = 9;
  uint64_t m_revision = 0;
  // Shared by copies until one of them writes a cell: a copy kept to put
  // the grid back costs nothing until the grid changes.
  QList<Cell> m_cells;
  std::vector<int> m_rowHeight, m_colWidth, m_colAlign;
};

}  // namespace grid
