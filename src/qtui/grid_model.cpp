/*
 * Answers Qt's questions about a cell straight from the grid, one role at a time, so texts,
 * colours and fonts are never copied. Only the shape is kept, as last announced to the views. When
 * the grid changes by itself, refresh must run before the views learn of it.
 */
#include "qtui/grid_model.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include "common/vb_math.h"
#include "qtui/qt_convert.h"

namespace qtui {

GridTableModel::GridTableModel(grid::Grid* grid, QObject* parent)
    : QAbstractTableModel(parent),
      m_grid(grid),
      m_rows(grid->rows()),
      m_cols(grid->cols()),
      m_base(QPalette().color(QPalette::Base)),
      m_fixed(QPalette().color(QPalette::Button)),
      m_text(QPalette().color(QPalette::Text)),
      m_font(gothicFont(9, true)) {}

// Gives the announced shape, which may lag behind the grid until refresh runs; a cell has no
// children, hence 0.
int GridTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}
int GridTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_cols;
}

// Codes run down the columns: 5 gives 5 / 3 = 1, centred, and 5 % 3 = 2, bottom. Codes outside the
// range are aligned by their text.
Qt::Alignment GridTableModel::alignmentOf(int code, const QString& text) {
  if (code < grid::LeftTop || code > grid::RightBottom)
    return Qt::AlignVCenter | (vb::IsNumericText(text) ? Qt::AlignRight : Qt::AlignLeft);
  static constexpr Qt::AlignmentFlag horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                     Qt::AlignRight};
  static constexpr Qt::AlignmentFlag vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return horizontal[code / 3] | vertical[code % 3];
}

// Bounds are taken from the grid itself, which may have shrunk since the index was made.
QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_grid->rows() || index.column() >= m_grid->cols())
    return {};
  const int r = index.row(), c = index.column();
  const grid::Cell& cell = m_grid->at(r, c);
  const bool fixed = r < m_grid->fixedRows() || c < m_grid->fixedCols();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return cell.text;
    case Qt::BackgroundRole: {
      // 0 means no colour of its own. A fixed cell then skips the grid's default and takes the
      // palette's button colour.
      const long color = cell.backColor ? cell.backColor : fixed ? 0 : m_grid->defaultBackColor();
      return QBrush(color ? fromColorRef(color) : fixed ? m_fixed : m_base);
    }
    case Qt::ForegroundRole: {
      const long color = cell.foreColor ? cell.foreColor : m_grid->defaultForeColor();
      return QBrush(color ? fromColorRef(color) : m_text);
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignmentOf(m_grid->align(r, c), cell.text));
    case Qt::FontRole: {
      QFont f = m_font;
      f.setPointSizeF(m_grid->fontSize(r, c));
      f.setBold(cell.bold);
      return f;
    }
    default:
      return {};
  }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  m_grid->setText(index.row(), index.column(), value.toString());
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// A new shape needs a full reset, begun before the counts change; an empty grid has no corners to
// announce.
void GridTableModel::refresh() {
  if (m_rows != m_grid->rows() || m_cols != m_grid->cols()) {
    beginResetModel();
    m_rows = m_grid->rows();
    m_cols = m_grid->cols();
    endResetModel();
  } else if (m_rows > 0 && m_cols > 0) {
    emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
  }
}

}  // namespace qtui
