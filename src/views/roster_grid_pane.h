#pragma once
// picSheet, the roster pane: the title frame with the fold and copy buttons,
// the roster grid and the status label.

#include <QWidget>

#include "model/sheet_grids.h"

class QLabel;
class QPushButton;

namespace qtui {
class GridView;
}

namespace views {

class RosterGridPane : public QWidget {
 public:
  RosterGridPane(QWidget* parent, model::SheetGrids& grids);
  QWidget* frTitle;
  QPushButton* cmdExpand;
  QPushButton* cmdCopy0;
  QLabel* lblSheet;
  qtui::GridView* flxSheet;
  QLabel* lblStatus;
};

}  // namespace views
