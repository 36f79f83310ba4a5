#pragma once
// picAllocate, the allocation pane: the fold button, the allocation grid
// with its copy button, and the description frame with the database notes,
// the colour legend and the tally note.

#include <QWidget>
#include <array>

#include "model/sheet_grids.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qtui {
class GridView;
}

namespace views {

struct LegendEntry {
  QString caption;
  long color;
};
// The colours of the allocation counts and of "+-", explained.
extern const std::array<LegendEntry, 4> kShiftStateLegend;

class AllocationPane : public QWidget {
 public:
  AllocationPane(QWidget* parent, model::SheetGrids& grids);
  QPushButton* cmd縮小;
  QWidget* frAllocate;
  QPushButton* cmdCopy4;
  QLabel* lblAllocate;
  qtui::GridView* flxAllocate;
  QWidget* frDesc;
  std::array<QPlainTextEdit*, 2> txtDbDesc;
  std::array<QLabel*, 4> lblShiftState;
  std::array<QLabel*, 4> lblShiftStateColor;
};

}  // namespace views
