#pragma once
// The view of a grid: fixed rows and columns stay in place while the rest
// scrolls by whole rows and columns (TopRow, LeftCol); colours, alignment,
// fonts and cell pictures as the grid holds them; hidden rows and columns
// (size 0); the current cell and the selection. It repaints only while the
// grid's Redraw switch is on and shows the last picture meanwhile.

#include <QAbstractScrollArea>
#include <QPixmap>

#include "common/grid.h"

class QTimer;

namespace qtui {

class GridTableModel;

class GridView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit GridView(grid::Grid* grid, QWidget* parent = nullptr);

  grid::Grid& grid() const { return *m_grid; }
  GridTableModel* model() const { return m_model; }

  // Row heights and column widths in pixels (default sizes for -1).
  int rowHeightPx(int r) const;
  int colWidthPx(int c) const;
  // The cell's rectangle in viewport pixels; empty when it is not on screen.
  QRect cellRect(int r, int c) const;
  // The cell under a viewport point; (-1, -1) outside the cells.
  QPair<int, int> cellAt(QPoint p) const;
  // The widest text a cell of column c shows uncut, in pixels: text may
  // run into the cell's margins but not past its edges, whatever its
  // alignment.
  int textRoomPx(int c) const;
  // The font a cell's text is drawn in: the cell's own, or a smaller one
  // that fits a number too wide for its column.
  QFont cellFont(int r, int c) const;

  // Takes the grid's changes now (while Redraw is on); a timer also does it.
  void refresh();
  // Renders the whole visible grid as it is painted.
  QImage render() const;
  // The colour of the area beyond the last row and column (the palette's
  // dark shade unless set).
  void setOutsideColor(const QColor& color);

 signals:
  // Both are emitted last in the view's own mouse handlers, which report an
  // error that a slot raises: slots need no guard of their own.
  // A press on a cell, or on the fixed column of a data row (col is then
  // the fixed column pressed; the row has become current).
  void cellPressed(int row, int col, Qt::MouseButton button);
  void cellDoubleClicked(int row, int col);
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct Signature {
    uint64_t revision;
    int rows, cols, topRow, leftCol, row, col, rowSel, colSel;
    bool operator==(const Signature&) const = default;
  };
  Signature signature() const;
  void paintGrid(QPainter& p) const;
  void paintCell(QPainter& p, int r, int c, const QRect& rect) const;
  // `font`, or a smaller one in which the number `text` fits column c.
  QFont fittedFont(QFont font, const QString& text, int c) const;
  bool selected(int r, int c) const;
  void syncScrollBars();
  void moveCurrent(int r, int c, bool extend);
  // Visible rows (fixed first, then from TopRow) with their tops.
  std::vector<std::pair<int, int>> visibleRows() const;
  std::vector<std::pair<int, int>> visibleCols() const;

  grid::Grid* m_grid;
  GridTableModel* m_model;
  QTimer* m_poll;
  Signature m_shown{};
  QPixmap m_lastFrame;
  bool m_syncing = false;
};

}  // namespace qtui
