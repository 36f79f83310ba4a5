/*
 * Paints the grid into a picture and turns mouse, keys and scroll bars into changes of the grid.
 * Scroll position, current cell and selection live in the grid, not here, so the program and the
 * user move the same values. After a change, refresh compares a signature of the grid with the one
 * last shown, then updates model and scroll bars and asks for a repaint. Painting and hit testing
 * both rest on the same lists of visible rows and columns, so they agree on where a cell lies.
 */
#include "qtui/grid_view.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "qtui/error_guard.h"
#include "qtui/grid_model.h"
#include "qtui/qt_convert.h"

namespace qtui {

namespace {
constexpr int kPollMs = 30;
constexpr int kTextMargin = 2;  // pixels left free on either side of a cell's text
constexpr qreal kFontStep = 0.5;
const QColor kLineColor(192, 192, 192);
}  // namespace

GridView::GridView(grid::Grid* grid, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_grid(grid),
      m_model(new GridTableModel(grid, this)),
      m_poll(new QTimer(this)) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  // The grid is polled for what the program changes in it; an error raised in refresh is reported
  // by the wrapper.
  connect(m_poll, &QTimer::timeout, this, qtui::reportErrors(this, &GridView::refresh));
  m_poll->start(kPollMs);
  m_shown = signature();
  syncScrollBars();
}

int GridView::rowHeightPx(int r) const { return twipsToPx(m_grid->shownRowHeight(r)); }

int GridView::colWidthPx(int c) const { return twipsToPx(m_grid->shownColWidth(c)); }

// What refresh compares to see a change: anything that alters the picture must alter one of these
// values, or the poll passes over it.
GridView::Signature GridView::signature() const {
  const grid::Grid& g = *m_grid;
  return {g.revision(), g.rows(), g.cols(),   g.topRow(), g.leftCol(),
          g.row(),      g.col(),  g.rowSel(), g.colSel()};
}

void GridView::refresh() {
  // Leaves m_shown as it was, so that the first refresh after Redraw comes back on still sees the
  // difference.
  if (!m_grid->redraw()) return;
  const Signature now = signature();
  // A dropped frame counts as a change too: setOutsideColor alters the picture but not the
  // signature.
  if (now == m_shown && !m_lastFrame.isNull()) return;
  m_shown = now;
  m_model->refresh();
  syncScrollBars();
  m_lastFrame = QPixmap();
  viewport()->update();
}

// Fixed lines first, then the scrolled ones from `first`, each with its
// offset, until `extent` is filled; hidden lines (size 0) are skipped.
template <typename SizeOf>
std::vector<std::pair<int, int>> visibleLines(int count, int fixed, int first, int extent,
                                              SizeOf sizeOf) {
  // With 10 lines of 20 pixels, 1 fixed, first 4 and extent 50, the result is (0, 0), (4, 20), (5,
  // 40): the last line may be cut by the edge.
  std::vector<std::pair<int, int>> out;
  int offset = 0;
  fixed = std::min(fixed, count);
  auto add = [&](int i) {
    const int size = sizeOf(i);
    if (size == 0) return;
    out.emplace_back(i, offset);
    offset += size;
  };
  for (int i = 0; i < fixed && offset < extent; ++i) add(i);
  // Starting no lower than `fixed` keeps a fixed line from being listed twice.
  for (int i = std::max(first, fixed); i < count && offset < extent; ++i) add(i);
  return out;
}

// The first scrolled line of the last page: the scrolled lines from it to
// the end fill what the fixed lines leave of `extent`; at least the last
// line, at most the first scrolled one.
template <typename SizeOf>
int lastPageStart(int count, int fixed, int extent, SizeOf sizeOf) {
  fixed = std::min(fixed, count);
  int room = extent;
  for (int i = 0; i < fixed; ++i) room -= sizeOf(i);
  int start = std::max(count - 1, 0);
  // Every line is fixed, so there is nothing to scroll.
  if (start < fixed) return start;
  room -= sizeOf(start);
  for (int i = start - 1; i >= fixed && sizeOf(i) <= room; --i) {
    room -= sizeOf(i);
    start = i;
  }
  return start;
}

std::vector<std::pair<int, int>> GridView::visibleRows() const {
  return visibleLines(m_grid->rows(), m_grid->fixedRows(), m_grid->topRow(), viewport()->height(),
                      [this](int r) { return rowHeightPx(r); });
}

std::vector<std::pair<int, int>> GridView::visibleCols() const {
  return visibleLines(m_grid->cols(), m_grid->fixedCols(), m_grid->leftCol(), viewport()->width(),
                      [this](int c) { return colWidthPx(c); });
}

QRect GridView::cellRect(int r, int c) const {
  // Offsets start at 0, so -1 marks a line that is not among the visible ones. A cell cut by the
  // viewport's edge still gets its full size.
  int top = -1, left = -1;
  for (auto [row, y] : visibleRows())
    if (row == r) top = y;
  for (auto [col, x] : visibleCols())
    if (col == c) left = x;
  if (top < 0 || left < 0) return {};
  return QRect(left, top, colWidthPx(c), rowHeightPx(r));
}

// Each cell owns its first pixel but not the one after its last: with rows of 20 pixels, y = 20
// belongs to the second row.
QPair<int, int> GridView::cellAt(QPoint p) const {
  int row = -1, col = -1;
  for (auto [r, y] : visibleRows())
    if (p.y() >= y && p.y() < y + rowHeightPx(r)) row = r;
  for (auto [c, x] : visibleCols())
    if (p.x() >= x && p.x() < x + colWidthPx(c)) col = c;
  if (row < 0 || col < 0) return {-1, -1};
  return {row, col};
}

// Only one margin is taken off, while paintCell insets the text by both: a column of 50 pixels has
// room for 48 here.
int GridView::textRoomPx(int c) const { return colWidthPx(c) - kTextMargin; }

QFont GridView::cellFont(int r, int c) const {
  return fittedFont(m_model->data(m_model->index(r, c), Qt::FontRole).value<QFont>(),
                    m_grid->text(r, c), c);
}

QFont GridView::fittedFont(QFont font, const QString& text, int c) const {
  const int room = textRoomPx(c);
  // Most cells fit as they are: measured once, parsed only when they do not.
  if (room <= 0 || QFontMetricsF(font, this).horizontalAdvance(text) <= room) return font;
  bool number = false;
  text.toDouble(&number);
  // Other text keeps its size, however wide it is.
  if (!number) return font;
  // A number cut at the cell's edge reads as another number (165 as 16).
  for (qreal size = font.pointSizeF();
       size > kFontStep && QFontMetricsF(font, this).horizontalAdvance(text) > room;) {
    // Goes down by half a point, 9 to 8.5 to 8, until the number fits. The loop's test on the size
    // keeps it above zero even when nothing fits.
    size -= kFontStep;
    font.setPointSizeF(size);
  }
  return font;
}

// The selection spans the current cell and the RowSel, ColSel corner, which may lie on either side
// of it: Row 5 with RowSel 2 covers rows 2 to 5.
bool GridView::selected(int r, int c) const {
  const grid::Grid& g = *m_grid;
  return r >= std::min(g.row(), g.rowSel()) && r <= std::max(g.row(), g.rowSel()) &&
         c >= std::min(g.col(), g.colSel()) && c <= std::max(g.col(), g.colSel());
}

// Later layers cover earlier ones: background, pictures, text, grid lines, focus frame. The
// current cell keeps its own colours within a selection, which sets it apart.
void GridView::paintCell(QPainter& p, int r, int c, const QRect& rect) const {
  const QModelIndex idx = m_model->index(r, c);
  const bool fixed = r < m_grid->fixedRows() || c < m_grid->fixedCols();
  const bool current = r == m_grid->row() && c == m_grid->col();
  QColor back = m_model->data(idx, Qt::BackgroundRole).value<QBrush>().color();
  QColor fore = m_model->data(idx, Qt::ForegroundRole).value<QBrush>().color();
  const bool highlight = !fixed && !current && selected(r, c);
  if (highlight) {
    back = palette().color(QPalette::Highlight);
    fore = palette().color(QPalette::HighlightedText);
  }
  p.fillRect(rect, back);
  for (const grid::PictureBox& box : m_grid->picture(r, c)) {
    const QRect b(rect.left() + twipsToPx(box.left), rect.top() + twipsToPx(box.top),
                  twipsToPx(box.width), twipsToPx(box.height));
    if (box.filled) {
      p.fillRect(b, fromColorRef(box.color));
    } else {
      p.setPen(fromColorRef(box.color));
      // An outline one pixel wide reaches one pixel past its rectangle to the right and below; the
      // adjustment keeps it inside the box.
      p.drawRect(b.adjusted(0, 0, -1, -1));
    }
  }
  const QString text = m_grid->text(r, c);
  if (!text.isEmpty()) {
    p.setFont(fittedFont(m_model->data(idx, Qt::FontRole).value<QFont>(), text, c));
    p.setPen(fore);
    const auto align = m_model->data(idx, Qt::TextAlignmentRole).value<Qt::Alignment>();
    const int wrap = m_grid->wordWrap() ? Qt::TextWordWrap : 0;
    p.drawText(rect.adjusted(kTextMargin, 0, -kTextMargin, 0), static_cast<int>(align) | wrap,
               text);
  }
  p.setPen(fixed ? QColor(Qt::black) : kLineColor);
  // Each cell draws only its right and bottom line, inside its own rectangle; the other two come
  // from its neighbours.
  p.drawLine(rect.topRight(), rect.bottomRight());
  p.drawLine(rect.bottomLeft(), rect.bottomRight());
  if (current && hasFocus()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // In a cell 50 pixels wide the frame runs from pixel 1 to 48, clear of the grid line at 49.
    p.drawRect(rect.adjusted(1, 1, -2, -2));
  }
}

void GridView::paintGrid(QPainter& p) const {
  p.fillRect(QRect(QPoint(0, 0), viewport()->size()), palette().color(QPalette::Dark));
  const auto rows = visibleRows();
  const auto cols = visibleCols();
  for (auto [r, y] : rows)
    for (auto [c, x] : cols) paintCell(p, r, c, QRect(x, y, colWidthPx(c), rowHeightPx(r)));
}

void GridView::setOutsideColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Dark, color);
  setPalette(pal);
  // Without this, a paint while Redraw is off would show the old colour again.
  m_lastFrame = QPixmap();
}

QImage GridView::render() const {
  // The program may have grown the grid since the last poll: the model takes
  // its shape first, or the new cells would have no colours.
  if (m_model->rowCount() != m_grid->rows() || m_model->columnCount() != m_grid->cols())
    m_model->refresh();
  // A new image holds undefined pixels; paintGrid fills the whole area before it draws the cells.
  QImage img(viewport()->size(), QImage::Format_RGB32);
  QPainter p(&img);
  paintGrid(p);
  return img;
}

// While Redraw is off the kept frame is shown, unless there is none or the viewport has another
// size; then the grid is rendered as it stands.
void GridView::paintEvent(QPaintEvent*) {
  if (m_grid->redraw() || m_lastFrame.isNull() || m_lastFrame.size() != viewport()->size()) {
    m_lastFrame = QPixmap::fromImage(render());
  }
  QPainter p(viewport());
  p.drawPixmap(0, 0, m_lastFrame);
}

void GridView::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QAbstractScrollArea::resizeEvent(e);
    // The last page depends on the viewport's size, so the ranges must follow it.
    syncScrollBars();
  });
}

void GridView::syncScrollBars() {
  // Setting a range or a value can call scrollContentsBy at once, which would write a half-updated
  // position back into the grid. The bars count lines: with 1 fixed row and a last page from 6 the
  // range is 1 to 6, or 1 to 8 when TopRow is 8.
  m_syncing = true;
  const grid::Grid& g = *m_grid;
  // The user scrolls no further than the last page; a TopRow or LeftCol
  // that the program put beyond it is still shown where it is.
  verticalScrollBar()->setRange(
      std::min(g.fixedRows(), std::max(g.rows() - 1, 0)),
      std::max(g.topRow(), lastPageStart(g.rows(), g.fixedRows(), viewport()->height(),
                                         [this](int r) { return rowHeightPx(r); })));
  verticalScrollBar()->setValue(g.topRow());
  horizontalScrollBar()->setRange(
      std::min(g.fixedCols(), std::max(g.cols() - 1, 0)),
      std::max(g.leftCol(), lastPageStart(g.cols(), g.fixedCols(), viewport()->width(),
                                          [this](int c) { return colWidthPx(c); })));
  horizontalScrollBar()->setValue(g.leftCol());
  m_syncing = false;
}

// The bars hold line numbers, so their values go to the grid as they are and the pixel distances
// are not needed.
void GridView::scrollContentsBy(int, int) {
  if (m_syncing) return;
  m_grid->setTopRow(verticalScrollBar()->value());
  m_grid->setLeftCol(horizontalScrollBar()->value());
  refresh();
}

void GridView::moveCurrent(int r, int c, bool extend) {
  grid::Grid& g = *m_grid;
  // This also keeps the lower bounds below from passing the upper ones, which std::clamp does not
  // allow.
  if (g.rows() <= g.fixedRows() || g.cols() <= g.fixedCols()) return;  // no cell to move to
  r = std::clamp(r, g.fixedRows(), g.rows() - 1);
  c = std::clamp(c, g.fixedCols(), g.cols() - 1);
  // Extending moves only the far corner of the selection; the current cell stays as its anchor.
  if (extend) {
    g.setRowSel(r);
    g.setColSel(c);
  } else {
    g.setRow(r);
    g.setCol(c);
  }
  refresh();
  // Sent even when the clamp left the cell where it was.
  emit selectionChanged();
}

void GridView::mousePressEvent(QMouseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    const auto [r, c] = cellAt(e->position().toPoint());
    // Presses outside the cells or on a fixed row do nothing.
    if (r < 0 || r < m_grid->fixedRows() || c < 0) return;
    const bool extend = (e->modifiers() & Qt::ShiftModifier) && e->button() == Qt::LeftButton;
    // A press on a row's header cell takes the row and keeps the column.
    const int target = c >= m_grid->fixedCols() ? c : extend ? m_grid->colSel() : m_grid->col();
    // Another button pressed inside the selection leaves it as it is; outside, it moves the
    // current cell like a left press.
    if (e->button() == Qt::LeftButton || !selected(r, target)) moveCurrent(r, target, extend);
    emit cellPressed(r, c, e->button());
  });
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const auto [r, c] = cellAt(e->position().toPoint());
    // A point outside the cells gives -1 and fails these tests. Movement within the same cell is
    // dropped, so selectionChanged is not repeated for every pixel.
    if (r >= m_grid->fixedRows() && c >= m_grid->fixedCols() &&
        (r != m_grid->rowSel() || c != m_grid->colSel()))
      moveCurrent(r, c, true);
  });
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    const auto [r, c] = cellAt(e->position().toPoint());
    // Fixed cells are reported too; cellAt gives -1 for both or neither, so the row alone tells.
    if (r >= 0) emit cellDoubleClicked(r, c);
  });
}

void GridView::keyPressEvent(QKeyEvent* e) {
  qtui::runReportingErrors(this, [&] {
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    // With Shift the keys move the selection's far corner, otherwise the current cell. Steps past
    // an edge need no check here, since moveCurrent clamps them.
    const int r = extend ? m_grid->rowSel() : m_grid->row();
    const int c = extend ? m_grid->colSel() : m_grid->col();
    switch (e->key()) {
      case Qt::Key_Up:
        moveCurrent(r - 1, c, extend);
        break;
      case Qt::Key_Down:
        moveCurrent(r + 1, c, extend);
        break;
      case Qt::Key_Left:
        moveCurrent(r, c - 1, extend);
        break;
      case Qt::Key_Right:
        moveCurrent(r, c + 1, extend);
        break;
      default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // Keep the moved end of the selection on screen.
    grid::Grid& g = *m_grid;
    // Read back from the grid because moveCurrent may have clamped the target.
    const int nr = extend ? g.rowSel() : g.row();
    const int nc = extend ? g.colSel() : g.col();
    if (nr < g.topRow()) g.setTopRow(nr);
    if (nc < g.leftCol()) g.setLeftCol(nc);
    // A line counts as shown only when all of it fits before `end`.
    auto shown = [](const std::vector<std::pair<int, int>>& items, int index, int end, int size) {
      for (auto [i, pos] : items)
        if (i == index) return pos + size <= end;
      return false;
    };
    // Scrolls by single rows until the target fits: with 100 pixels, rows of 20 and 1 fixed, going
    // down to row 5 moves TopRow from 1 to 2. Stopping at the target itself ends the loop for a
    // row taller than the viewport.
    while (g.topRow() < nr && !shown(visibleRows(), nr, viewport()->height(), rowHeightPx(nr)))
      g.setTopRow(g.topRow() + 1);
    while (g.leftCol() < nc && !shown(visibleCols(), nc, viewport()->width(), colWidthPx(nc)))
      g.setLeftCol(g.leftCol() + 1);
    // moveCurrent refreshed before the scrolling above; this takes in the new position.
    refresh();
  });
}

}  // namespace qtui
