#pragma once
// A Qt table model over the grid data: texts, colours, alignment and fonts
// as Qt roles, so that views never convert stored values themselves.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

#include "common/grid.h"

namespace qtui {

class GridTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridTableModel(grid::Grid* grid, QObject* parent = nullptr);

  grid::Grid& grid() const { return *m_grid; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Picks up the grid's changes (the views call it while Redraw is on).
  void refresh();

  // Alignment codes of the grid control as Qt flags; General puts numbers
  // to the right and texts to the left.
  static Qt::Alignment alignmentOf(int code, const QString& text);

 private:
  grid::Grid* m_grid;
  int m_rows = 0, m_cols = 0;
  // Looked up once: the defaults of cells whose colour is 0, and the face.
  QColor m_base, m_fixed, m_text;
  QFont m_font;
};

}  // namespace qtui
