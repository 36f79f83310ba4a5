/*
 * Turns the roster window's grids into clipboard text, an HTML page or a browser page, and
 * switches the tally grid beside the roster. Buttons and menu items name a CopySource, copyGrids
 * turns it into a list of grids, and the copy routines work on that list. The tab strip keeps its
 * state in the Tag property, the number of the shown tab counted from 1, which TabStrip1_Click
 * compares and updates. ShowStoredTab brings back the saved tab through the same routine.
 */
#include "views/roster_copies.h"

#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

#include "common/period_state.h"
#include "common/vb_format.h"
#include "common/waits.h"
#include "db/settings_store.h"
#include "export/browser_view.h"
#include "export/grid_export.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "views/frm_main.h"
#include "views/roster_sizing.h"

namespace views {

namespace {

constexpr int kTabAnimationMs = 700;

struct MenuPage {
  QString title;
  QString extraCss;
};

// Clamped so that -1, the index of a strip without a selected tab, picks the first grid instead of
// reading outside the array.
grid::Grid* shownTally(const frmMain& form) {
  const int tab = std::clamp(form.picMain->TabStrip1->currentIndex(), 0, 3);
  return &form.picMain->TallyGrids[static_cast<size_t>(tab)]->grid();
}

// The roster page alone carries extra CSS. Sum takes its title from the selected tab, the same tab
// by which shownTally picks the grid, so the two agree.
MenuPage page(const frmMain& form, CopySource source) {
  switch (source) {
    case CopySource::Shift:
      return {QStringLiteral("シフト表"), QStringLiteral("body{width:3500px;}")};
    case CopySource::Alloc:
      return {QStringLiteral("割当表"), {}};
    case CopySource::Sum:
      return {form.picMain->TabStrip1->tabText(form.picMain->TabStrip1->currentIndex()), {}};
    case CopySource::PrvData:
      return {QStringLiteral("前期データ"), {}};
  }
  return {};
}

}  // namespace

std::vector<grid::Grid*> copyGrids(const frmMain& form, CopySource source) {
  model::SheetGrids& s = model::sheets();
  switch (source) {
    case CopySource::Shift:
      return {&s.flxSheet, &s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast};
    case CopySource::Alloc:
      return {&s.flxAllocate};
    case CopySource::Sum:
      return {shownTally(form)};
    case CopySource::PrvData:
      return {&s.flxPast10};
  }
  return {};
}

void cmdCopy_Click(const frmMain& form, int index) {
  const CopySource sources[] = {CopySource::Shift, CopySource::Sum, CopySource::Sum,
                                CopySource::Sum, CopySource::Alloc};
  // The button's index is the position in the table above. The guard keeps out 2 and 3, which have
  // entries, and all that lies outside the table. Button 1 serves every tally tab, as shownTally
  // asks the strip.
  if (index != 0 && index != 1 && index != 4) return;
  exporting::CopyGridsToClipboard(copyGrids(form, sources[index]));
}

void copyPlain(const frmMain& form, CopySource source) {
  exporting::copyToClipboard(exporting::GridsToText(copyGrids(form, source)), exporting::kKindText);
}

void copyHtml(const frmMain& form, CopySource source) {
  exporting::copyToClipboard(
      exporting::GridsToHtmlPage(copyGrids(form, source), exporting::kBrowserPartsPrefix,
                                 exporting::PageRows::AllShown),
      exporting::kKindHtml);
}

void dispBrowser(const frmMain& form, CopySource source) {
  const MenuPage p = page(form, source);
  exporting::DspInBrowser(
      exporting::GridsToHtmlPage(copyGrids(form, source), exporting::kBrowserPartsPrefix,
                                 exporting::PageRows::AllShown),
      p.title, vb::Format(model::period().PeriodStartDate, QStringLiteral("yyyy年mm月")),
      p.extraCss);
}

void TabStrip1_Click(frmMain& form) {
  QTabBar* tabs = form.picMain->TabStrip1;
  const int n = tabs->currentIndex() + 1;
  // Tag still holds the tab shown last, so a repeated call ends here without hiding or animating
  // anything.
  if (tabs->property("Tag").toString() == QString::number(n)) return;
  for (qtui::GridView* g : form.picMain->TallyGrids) {
    g->move(0, 0);
    g->hide();
  }
  tabs->setProperty("Tag", QString::number(n));
  qtui::HighlightSelectedTab(tabs);
  common::WaitMs(100);
  db::SetDt(db::keys::T_設定値::集計表タブNo, n);
  form.picMain->fr先月データ->setVisible(n == 3);
  qtui::GridView* g = form.picMain->TallyGrids[static_cast<size_t>(n - 1)];
  QWidget* frame = form.picMain->frSheet;
  // In pixels: the columns' width plus 30, but no more than the frame has. In a frame 500 wide at
  // x 0, columns of 400 give 430 and columns of 600 give 500.
  const int target =
      std::min(frame->width() - frame->x(), qtui::twipsToPx(FlxWidth(g->grid())) + 30);
  if (target <= 0) return;
  // Disabled while it grows, so that clicks and keys do not reach it before it has its full width.
  g->setEnabled(false);
  g->show();
  qtui::AnimateCtrlWidth(g, 0, target, kTabAnimationMs, false);
  g->setEnabled(true);
}

void ShowStoredTab(frmMain& form) {
  int n = db::GetDt(db::keys::T_設定値::集計表タブNo, 1).toLong();
  if (n < 1 || n > form.picMain->TabStrip1->count()) n = 1;
  // setCurrentIndex would run TabStrip1_Click through currentChanged, but only if the index really
  // changes. With the signal blocked and the routine called directly, it runs exactly once in both
  // cases.
  const QSignalBlocker quiet(form.picMain->TabStrip1);
  form.picMain->TabStrip1->setCurrentIndex(n - 1);
  TabStrip1_Click(form);
}

void InstallCopyCommands(frmMain& form) {
  frmMain* f = &form;
  const std::pair<QPushButton*, int> buttons[] = {
      {f->picSheet->cmdCopy0, 0}, {f->picMain->cmdCopy1, 1}, {f->picAllocate->cmdCopy4, 4}};
  for (const auto& [button, index] : buttons) {
    button->setToolTip(qtui::kCopyTip);
    QObject::connect(button, &QPushButton::clicked, f,
                     qtui::reportErrors(f, [f, i = index] { cmdCopy_Click(*f, i); }));
  }
  QObject::connect(f->picMain->TabStrip1, &QTabBar::currentChanged, f,
                   qtui::reportErrors(f, [f] { TabStrip1_Click(*f); }));
  const std::pair<qtui::GridView*, CopySource> menus[] = {
      {f->picSheet->flxSheet, CopySource::Shift},
      {f->picAllocate->flxAllocate, CopySource::Alloc},
      {f->picMain->TallyGrids[0], CopySource::Sum},
      {f->picMain->TallyGrids[1], CopySource::Sum},
      {f->picMain->TallyGrids[2], CopySource::PrvData},
      {f->picMain->TallyGrids[3], CopySource::Sum}};
  for (const auto& [view, source] : menus) {
    auto* menu = new QMenu(view);
    QObject::connect(menu->addAction(QStringLiteral("全コピー（テキスト）")), &QAction::triggered,
                     f, qtui::reportErrors(f, [f, s = source] { copyPlain(*f, s); }));
    QObject::connect(menu->addAction(QStringLiteral("全コピー（HTML）")), &QAction::triggered, f,
                     qtui::reportErrors(f, [f, s = source] { copyHtml(*f, s); }));
    QObject::connect(menu->addAction(QStringLiteral("既定のブラウザに表示")), &QAction::triggered,
                     f, qtui::reportErrors(f, [f, s = source] { dispBrowser(*f, s); }));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the view's own coordinates, while popup wants screen
    // coordinates. The menu is the view's child, so it is deleted with the view.
    QObject::connect(
        view, &QWidget::customContextMenuRequested, menu,
        qtui::reportErrors(menu, [menu, view](QPoint p) { menu->popup(view->mapToGlobal(p)); }));
  }
}

}  // namespace views
