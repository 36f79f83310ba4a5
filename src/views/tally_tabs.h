#pragma once
// picMain, the tally pane: the previous-period buttons, the copy button, the
// tab strip and the four member-row grids stacked in frSheet, the tab
// showing one of them.

#include <QWidget>
#include <array>

#include "model/sheet_grids.h"

class QLabel;
class QPushButton;
class QTabBar;

namespace qtui {
class GridView;
}

namespace views {

// The tabs' captions, in the order of TallyGrids.
extern const std::array<QString, 4> kTallyTabCaptions;

class TallyTabs : public QWidget {
 public:
  TallyTabs(QWidget* parent, model::SheetGrids& grids);
  QWidget* fr先月データ;
  QPushButton* cmd先月データ復元;
  QPushButton* cmd先月データ保存;
  QPushButton* cmdCopy1;
  QTabBar* TabStrip1;
  QWidget* frSumTitle;
  QWidget* frSheet;
  // flxSummary, flxSumTotal, flxPast10, flxSumPast: tab n shows n - 1.
  std::array<qtui::GridView*, 4> TallyGrids;
};

}  // namespace views
