/*
 * Builds the tally pane's child widgets in one constructor and leaves them in public members; no
 * signal is connected here, so choosing a tab does not by itself switch grids. The captions, the
 * model grids and the object names are parallel lists, so one index stands for a tab and its view.
 */
#include "views/tally_tabs.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include "qtui/grid_view.h"

namespace views {

const std::array<QString, 4> kTallyTabCaptions = {
    QStringLiteral("期間集計 "), QStringLiteral("累計　"), QStringLiteral("前期勤務"),
    QStringLiteral("過去計　")};

TallyTabs::TallyTabs(QWidget* parent, model::SheetGrids& grids) : QWidget(parent) {
  setObjectName("picMain");
  // The titles of the copies; the tab row takes the room they had.
  frSumTitle = new QWidget(this);
  // The height of 0 clips the child labels, which can still be found by object name.
  frSumTitle->setGeometry(0, 0, 300, 0);
  int x = 0;
  for (const char* name : {"lblSumTotal", "lblSumPast", "lblPast10", "lblSummary"}) {
    auto* l = new QLabel(frSumTitle);
    l->setObjectName(name);
    l->move(x += 60, 2);
  }
  cmdCopy1 = new QPushButton(QStringLiteral("写"), this);
  cmdCopy1->setToolTip(QStringLiteral("コピー"));
  cmdCopy1->resize(28, 20);
  frSheet = new QWidget(this);
  frSheet->setObjectName("frSheet");
  TabStrip1 = new QTabBar(this);
  TabStrip1->setObjectName("TabStrip1");
  TabStrip1->setExpanding(false);
  for (const QString& caption : kTallyTabCaptions) TabStrip1->addTab(caption);
  model::SheetGrids& g = grids;
  // Keeps the order of kTallyTabCaptions and of the names below: index 2 is 前期勤務 there and
  // flxPast10 here.
  const std::array<grid::Grid*, 4> shown = {&g.flxSummary, &g.flxSumTotal, &g.flxPast10,
                                            &g.flxSumPast};
  const char* names[] = {"flxSummary", "flxSumTotal", "flxPast10", "flxSumPast"};
  for (size_t i = 0; i < 4; ++i) {
    TallyGrids[i] = new qtui::GridView(shown[i], frSheet);
    TallyGrids[i]->setObjectName(names[i]);
  }
  fr先月データ = new QWidget(this);
  fr先月データ->resize(100, 22);
  cmd先月データ復元 = new QPushButton(QStringLiteral("復元"), fr先月データ);
  cmd先月データ復元->setGeometry(0, 0, 48, 22);
  cmd先月データ保存 = new QPushButton(QStringLiteral("保存"), fr先月データ);
  cmd先月データ保存->setGeometry(52, 0, 48, 22);
  // Puts the strip lowest among its siblings, so whatever overlaps it is drawn over it.
  TabStrip1->lower();
  // Nothing shows until a tab is chosen.
  for (qtui::GridView* g : TallyGrids) g->hide();
  fr先月データ->hide();
}

}  // namespace views
