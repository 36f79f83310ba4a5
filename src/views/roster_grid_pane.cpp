/*
 * Builds the roster pane at fixed pixel positions; its view works on the flxSheet of the grids
 * passed in.
 */
#include "views/roster_grid_pane.h"

#include <QLabel>
#include <QPushButton>

#include "qtui/grid_view.h"

namespace views {

RosterGridPane::RosterGridPane(QWidget* parent, model::SheetGrids& grids) : QWidget(parent) {
  setObjectName("picSheet");
  frTitle = new QWidget(this);
  frTitle->setGeometry(5, 0, 190, 20);
  cmdExpand = new QPushButton(frTitle);
  cmdExpand->setGeometry(0, 0, 70, 20);
  lblSheet = new QLabel(QStringLiteral("シフト表"), frTitle);
  lblSheet->setGeometry(75, 2, 60, 16);
  cmdCopy0 = new QPushButton(QStringLiteral("コピー"), frTitle);
  // Only a size here: Form_ResizeLayout puts the button at the right edge of lblSheet, at 75 + 60
  // = 135 px.
  cmdCopy0->resize(50, 20);
  flxSheet = new qtui::GridView(&grids.flxSheet, this);
  flxSheet->setObjectName("flxSheet");
  lblStatus = new QLabel(this);
  lblStatus->setGeometry(200, 2, 300, 16);
}

}  // namespace views
