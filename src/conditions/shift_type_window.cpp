/*
 * Runs the window that edits the shift types on one page and the rules on sequences of shifts on
 * the other. Form_Load fills four grids from the store and keeps their text as the baseline for
 * later comparisons. Edits reach the grids through the event filter, the shortcut menus and the
 * buttons, and mark their page dirty. Saving and closing both go through storeAll, which checks
 * the grids, plans the numbers of the types, writes everything in one transaction and only then
 * tells the rest of the program. Closing asks about unsaved edits first, while the window's size
 * and open tab are kept apart from that answer.
 */
#include "conditions/shift_type_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <map>

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/grid_clipboard.h"
#include "common/grid_routines.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/waits.h"
#include "conditions/editor_commands.h"
#include "conditions/sequence_grids.h"
#include "conditions/shift_type_grid.h"
#include "conditions/shift_type_numbers.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "export/browser_view.h"
#include "export/grid_export.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/window_routines.h"

namespace conditions {

namespace {

using db::keys::T_基本設定::勤務種別タブNo;
using db::keys::T_基本設定::連続必須休日スキップ;
using db::keys::T_設定値::最小勤務時間;

// Form_Load reads the window size under this number and closeEvent writes it back, so both must
// use the same one.
constexpr long kFormSizeNo = 6;
using qtui::kCopyTip;
// The line break at the end is trimmed off where the text becomes a label, so that adjustSize adds
// no empty line.
const QString kUsage = QStringLiteral(
    "入力/変更：セルをダブルクリック/Shift+Enter/右クリック\r\n消去：[ Delete ] キー\r\n");
// Value of the "Tag" property on a page's frame while the page has unsaved edits. A page without
// the property reads as an empty string and so counts as unedited.
const QString kDirty = QStringLiteral("Dirty");

// Turns twips into pixels at 15 twips to the pixel and drops the fraction: 4750 twips give 316
// pixels.
int px(double twips) { return static_cast<int>(twips / 15); }

// The label is sized once, for the text it is made with. A text set later needs its own
// adjustSize, as Form_Load does for lblDescMinWorkHours.
QLabel* label(QWidget* parent, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

QPushButton* button(QWidget* parent, const QString& text, QRect rect, const QString& tip = {}) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(rect);
  b->setToolTip(tip);
  return b;
}

// Tries one layout step; a step that would give a negative size is skipped.
void trySize(QWidget* w, int width, int height) {
  if (width >= 0 && height >= 0) w->resize(width, height);
}

}  // namespace

// The order matters here: the page frames come first, the pages put their views into them, and the
// menus need the finished views. Form_Load comes last because it selects a tab and lays out
// widgets of both pages. m_read is given the changes that concern the window, the way to load it
// again and the test for unsaved edits.
frm勤務種別::frm勤務種別(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_read(
          this,
          common::kFileChanged | common::kShiftTypesChanged | common::kGroupsChanged |
              common::kConditionsChanged,
          [this] { Form_Load(); },
          [this] { return pageMark(0) == kDirty || pageMark(1) == kDirty; }) {
  setWindowTitle(QStringLiteral("勤務種別表"));
  TabStrip1 = new QTabBar(this);
  TabStrip1->addTab(QStringLiteral("勤務種別"));
  TabStrip1->addTab(QStringLiteral("勤務連続条件"));
  TabStrip1->move(4, 4);
  TabStrip1->setDrawBase(true);
  TabStrip1->setExpanding(false);
  for (int i = 0; i < 2; ++i) {
    fraTabStrip[i] = new QWidget(this);
    fraTabStrip[i]->setAutoFillBackground(true);
  }
  frButton = new QWidget(this);
  cmd閉じる = button(frButton, QStringLiteral("閉じる"), {0, 0, 70, 24});
  cmd保存 = button(frButton, QStringLiteral("保存"), {76, 0, 70, 24});
  frButton->resize(146, 24);
  // Fires once, 10 ms after Form_Load starts it, so the layout is done again when control is back
  // in the event loop and Qt has settled the sizes.
  Timer_Bigin = new QTimer(this);
  Timer_Bigin->setSingleShot(true);
  Timer_Bigin->setInterval(10);
  buildPage1();
  buildPage2();
  mnuShortcutSyu = buildMenu(flx勤務種別表, QStringLiteral("既定のブラウザに表示"),
                             QStringLiteral("勤務種別表"));
  mnuShortcutFuka = buildMenu(flx連続勤務禁止表, QStringLiteral("既定ブラウザに表示"),
                              QStringLiteral("連続勤務禁止表"));
  mnuShortcutKinsi = buildMenu(flx連続勤務禁止パターン, QStringLiteral("既定ブラウザに表示"),
                               QStringLiteral("連続勤務禁止パターン"));
  mnuShortcutHissu = buildMenu(flx連続勤務必須パターン, QStringLiteral("既定ブラウザに表示"),
                               QStringLiteral("連続勤務必須パターン"));

  connect(TabStrip1, &QTabBar::tabBarClicked, this,
          qtui::reportErrors(this, [this](int i) { selectTab(i + 1); }));
  connect(cmd閉じる, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd閉じる_Click(); }));
  connect(cmd保存, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd保存_Click(); }));
  connect(Timer_Bigin, &QTimer::timeout, this,
          qtui::reportErrors(this, [this] { Timer_Bigin_Timer(); }));
  // The lambdas keep plain pointers to the grids. The grids are members of the window and the
  // buttons its children, so no click can come after the grids are gone.
  const std::pair<QPushButton*, grid::Grid*> copies[] = {{cmdCopy勤務種別表, &gridSyu},
                                                         {cmdCopy連続勤務禁止表, &gridFuka},
                                                         {cmdCopy連続勤務禁止パターン, &gridKinsi},
                                                         {cmdCopy連続勤務必須パターン, &gridHissu}};
  for (auto [b, g] : copies)
    connect(b, &QPushButton::clicked, this,
            qtui::reportErrors(this, [g] { exporting::CopyGridsToClipboard({g}); }));
  Form_Load();
}

frm勤務種別::~frm勤務種別() = default;

void frm勤務種別::buildPage1() {
  QWidget* page = fraTabStrip[0];
  Label12 = label(page, QStringLiteral("勤務種別表"), 10, 10);
  cmdCopy勤務種別表 = button(page, QStringLiteral("コピー"), {100, 6, 60, 24}, kCopyTip);
  cmdOrder[0] =
      button(page, QStringLiteral("↑"), {170, 6, 30, 24}, QStringLiteral("選択行を上に移動"));
  cmdOrder[1] =
      button(page, QStringLiteral("↓"), {202, 6, 30, 24}, QStringLiteral("選択行を下に移動"));
  txt_勤務種別説明 = label(page, kUsage.trimmed(), 250, 2);
  flx勤務種別表 = new qtui::GridView(&gridSyu, page);
  flx勤務種別表->move(10, 40);
  frDesc[0] = new QWidget(page);
  frDesc[0]->resize(700, 118);
  QWidget* d = frDesc[0];
  Label7 = label(d, QStringLiteral("入力必須：勤務名，略称"), 0, 0);
  Label8 = label(d, QStringLiteral("※ 区分：空白-通常の１日勤務　半-０．５日勤務　休-休み"), 0, 18);
  Label9 = label(d, QStringLiteral("※ 間隔：勤務間の最低日数間隔 - 翌日が１"), 0, 36);
  lblDescMinWorkHours = label(d, QString(), 0, 54);
  Label10 = label(d, QStringLiteral("※ 回数上限：この勤務が期間内で可能な回数の上限"), 0, 72);
  Label11 =
      label(d, QStringLiteral("※ 最適化加重：勤務回数均等化の優先度　数値大→優先度大"), 0, 90);
  cmdMinWorkHours = button(d, QStringLiteral("変更"), {330, 52, 50, 22});
  frMinWorkHours = new QWidget(d);
  frMinWorkHours->setGeometry(390, 50, 180, 26);
  label(frMinWorkHours, QStringLiteral("時間単位"), 0, 5);
  cmbMinWorkHours = new QComboBox(frMinWorkHours);
  cmbMinWorkHours->setGeometry(60, 0, 60, 24);
  label(frMinWorkHours, QStringLiteral("分"), 126, 5);
  frMinWorkHours->hide();

  for (int i = 0; i < 2; ++i)
    connect(cmdOrder[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmdOrder_Click(i); }));
  connect(cmdMinWorkHours, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdMinWorkHours_Click(); }));
  // The activated signal comes from a choice by the user and not from setCurrentText, so filling
  // the box in Form_Load does not run this handler.
  connect(cmbMinWorkHours, &QComboBox::activated, this,
          qtui::reportErrors(this, [this] { cmbMinWorkHours_Click(); }));
  for (QScrollBar* bar : {flx勤務種別表->verticalScrollBar(), flx勤務種別表->horizontalScrollBar()})
    connect(bar, &QScrollBar::actionTriggered, this,
            qtui::reportErrors(this, [this] { flx勤務種別表_Scroll(); }));
  // Keys arrive at the view itself, mouse and tooltip events at its viewport, so the filter goes
  // on both. eventFilter tests which of the two an event came from, so that it is not handled
  // twice.
  flx勤務種別表->installEventFilter(this);
  flx勤務種別表->viewport()->installEventFilter(this);
  for (QLabel* l : {Label12, Label8, Label9, Label10, Label11, lblDescMinWorkHours})
    l->installEventFilter(this);
}

// The two pattern grids and their controls sit in frDesc[1], which Form_Resize moves as one block
// along the bottom of the page. The pattern grids get their size in FillSequenceGrids, once the
// row height is known.
void frm勤務種別::buildPage2() {
  QWidget* page = fraTabStrip[1];
  Label3 = label(page, QStringLiteral("連続勤務不可条件"), 10, 10);
  cmdCopy連続勤務禁止表 = button(page, QStringLiteral("コピー"), {130, 6, 60, 24}, kCopyTip);
  Text3 = label(page, kUsage.trimmed(), 250, 2);
  Label2 = label(page, QStringLiteral("翌日勤務"), 130, 38);
  Label1 = label(page, QStringLiteral("当\n日\n勤\n務"), 10, 80);
  flx連続勤務禁止表 = new qtui::GridView(&gridFuka, page);
  flx連続勤務禁止表->move(30, 56);
  frDesc[1] = new QWidget(page);
  frDesc[1]->resize(790, 262);
  QWidget* d = frDesc[1];
  Label4 = label(d, QStringLiteral("連続勤務禁止パターン"), 0, 4);
  cmdCopy連続勤務禁止パターン = button(d, QStringLiteral("コピー"), {140, 0, 60, 24}, kCopyTip);
  label(d, QStringLiteral("*：全ての勤務　-：休み"), 210, 4);
  label(d, QStringLiteral("連続してはいけない勤務パターンを指定"), 0, 28);
  flx連続勤務禁止パターン = new qtui::GridView(&gridKinsi, d);
  flx連続勤務禁止パターン->move(0, 46);
  Label5 = label(d, QStringLiteral("連続勤務必須パターン"), 370, 4);
  cmdCopy連続勤務必須パターン = button(d, QStringLiteral("コピー"), {510, 0, 60, 24}, kCopyTip);
  label(d, QStringLiteral("連続させる勤務パターンを指定"), 370, 28);
  flx連続勤務必須パターン = new qtui::GridView(&gridHissu, d);
  flx連続勤務必須パターン->move(370, 46);
  frExcpGrp = new QWidget(d);
  frExcpGrp->setGeometry(560, 46, 220, 24);
  frExcpGrp->setToolTip(QStringLiteral("禁止／必須パターンを適用しないグループ"));
  label(frExcpGrp, QStringLiteral("適用対象外グループ番号"), 0, 4);
  QLabel* grp = label(frExcpGrp, QStringLiteral("^Grp"), 140, 4);
  grp->setStyleSheet(QStringLiteral("color: red; background: rgb(208, 240, 240)"));
  grp->resize(grp->fontMetrics().horizontalAdvance(grp->text()) + 8, grp->height());
  chkSkipHoliday = new QCheckBox(QStringLiteral("休日をスキップ"), d);
  chkSkipHoliday->setToolTip(QStringLiteral("休日を飛ばして直近の平日に割り当てる"));
  chkSkipHoliday->move(560, 80);
  // The clicked signal does not come from setChecked, and m_loading guards the load as well, so
  // showing the stored setting leaves the page unmarked.
  connect(chkSkipHoliday, &QCheckBox::clicked, this, qtui::reportErrors(this, [this] {
            if (!m_loading) markPage(kPageSequences);
          }));
  for (qtui::GridView* v : {flx連続勤務禁止表, flx連続勤務禁止パターン, flx連続勤務必須パターン}) {
    v->installEventFilter(this);
    v->viewport()->installEventFilter(this);
  }
  for (QLabel* l : {Label3, Label4, Label5}) l->installEventFilter(this);
}

// Each menu is bound to one grid for its whole life: the actions capture the grid by reference and
// the index of its page by value. The edits made here mark the page themselves, since the question
// at closing goes by that mark.
QMenu* frm勤務種別::buildMenu(qtui::GridView* view, const QString& browserItem,
                              const QString& title) {
  grid::Grid& g = view->grid();
  auto* m = new QMenu(this);
  const int page = pageOf(g);
  m->addAction(QStringLiteral("入力"), this, qtui::reportErrors(this, [this, &g] { 入力(g); }));
  m->addSeparator();
  m->addAction(QStringLiteral("コピー"), this, qtui::reportErrors(this, [&g] { CopyCells(g); }));
  // The page is marked whether or not the paste changed a cell. Whether a rule grid is then
  // written is decided later by ruleEdited, which compares contents.
  m->addAction(QStringLiteral("貼り付け"), this, qtui::reportErrors(this, [this, &g, page] {
                 PasteCells(g);
                 if (&g == &gridFuka) RecolorNextDayCell(g);
                 markPage(page);
               }));
  m->addAction(QStringLiteral("切り取り"), this, qtui::reportErrors(this, [this, &g, page] {
                 // A cell of the next-day matrix is a switch, not text, so cutting toggles it
                 // instead of emptying it. The test for kNgMark is needed because toggling a cell
                 // without the mark would set one.
                 if (&g == &gridFuka) {
                   CopyCells(g);
                   if (g.cellText() == kNgMark) {
                     ToggleNextDayCell(g);
                     shell::state().DataChanged = -1;
                   }
                 } else {
                   CutCells(g);
                 }
                 markPage(page);
               }));
  m->addSeparator();
  m->addAction(QStringLiteral("全コピー（テキスト）"), this, qtui::reportErrors(this, [&g] {
                 exporting::copyToClipboard(exporting::GridsToText({&g}), exporting::kKindText);
               }));
  m->addAction(QStringLiteral("全コピー（HTML）"), this, qtui::reportErrors(this, [&g] {
                 exporting::copyToClipboard(
                     exporting::GridsToHtmlPage({&g}, exporting::kBrowserPartsPrefix),
                     exporting::kKindHtml);
               }));
  m->addAction(browserItem, this, qtui::reportErrors(this, [&g, title] {
                 exporting::DspInBrowser(
                     exporting::GridsToHtmlPage({&g}, exporting::kBrowserPartsPrefix), title,
                     QString(), QString());
               }));
  return m;
}

// Runs from the constructor and again as the reload given to m_read, so it must bring each control
// to the stored state whatever it showed before. m_loading stays set throughout, even when a read
// throws.
void frm勤務種別::Form_Load() {
  model::PeriodState& p = model::period();
  common::DspSplash(QStringLiteral("勤務種別表示中"), 0, 0, 0, false, 255);
  // Cleared on every way out, an error's too.
  const QScopedValueRollback loading(m_loading, true);
  qtui::LoadFormSizeInto(this, kFormSizeNo);
  for (QWidget* f : fraTabStrip) f->setEnabled(false);
  fraTabStrip[0]->setEnabled(true);
  fraTabStrip[0]->raise();
  m_orderWarned = false;
  model::ReadPrimeData();
  qtui::DisableCloseButton(this);
  // selectTab indexes the two pages with this number, so a stored value out of range is brought
  // back: 0, or a setting not stored yet, gives tab 1, and 5 gives tab 2.
  selectTab(std::clamp(common::NullToZero(db::GetDt(勤務種別タブNo)), 1, 2));
  p.Shift_Cnt = static_cast<int>(model::ReadShiftTypes());
  FillShiftTypeGrid(gridSyu);
  lblDescMinWorkHours->setText(MinWorkHoursDescription(p.MinWorkTime));
  // The label was made with an empty text and would keep that size, cutting the description off.
  lblDescMinWorkHours->adjustSize();
  cmbMinWorkHours->clear();
  cmbMinWorkHours->addItems({"1", "5", "10", "15", "30"});
  cmbMinWorkHours->setCurrentText(QString::number(p.MinWorkTime));
  FillSequenceGrids();
  m_unavailableCount = db::CountUnavailableInPeriod();
  shell::state().DataChanged = 0;
  shell::state().ViewChanged = 0;
  common::DspSplash(QString());
  Timer_Bigin->start();
  // These baselines are taken after all four grids are filled. cmd閉じる_Click compares against them
  // to name what changed. cmd保存_Click does not renew them, so changes already saved are still
  // named at closing.
  m_shiftTextAtLoad = shiftText();
  m_seqTextAtLoad = sequenceText();
  // Comes last, so that a load broken off by an error never counts as taken.
  m_read.took();
}

void frm勤務種別::Timer_Bigin_Timer() {
  Form_Resize();
  qtui::HighlightSelectedTab(TabStrip1);
}

// Both the load and the save use this, so m_rulesRead holds what is stored after either. Its
// order, next-day matrix 0, forbidden patterns 1, required patterns 2, is the numbering that
// ruleEdited and its callers rely on.
void frm勤務種別::FillSequenceGrids() {
  SetUpNextDayGrid(gridFuka);
  SetUpKinsiGrid(gridKinsi);
  SetUpHissuGrid(gridHissu);
  m_rulesRead.clear();
  for (const grid::Grid* g : {&gridFuka, &gridKinsi, &gridHissu})
    m_rulesRead << common::GridArrayToText({g});
  chkSkipHoliday->setChecked(LoadSkipHoliday());
  // Room for eleven rows and a margin, in twips until px converts it: a row height of 300 gives
  // 3400 twips, or 226 pixels. It must follow the set-up of the grid, whose row height it reads.
  const int height = px(11 * gridKinsi.shownRowHeight(0) + 100);
  flx連続勤務禁止パターン->resize(px(4750), height);
  flx連続勤務必須パターン->resize(px(2500), height);
}

int frm勤務種別::selectedTab() const { return TabStrip1->currentIndex() + 1; }

// Tabs count from 1 and pages from 0, so tab must be 1 or 2. The index 2 - tab is the other page:
// tab 1 hides page 1 and tab 2 hides page 0. The layout is done again at the end.
void frm勤務種別::selectTab(int tab) {
  TabStrip1->setCurrentIndex(tab - 1);
  QWidget* page = fraTabStrip[tab - 1];
  page->raise();
  page->show();
  page->setEnabled(true);
  fraTabStrip[2 - tab]->hide();
  qtui::HighlightSelectedTab(TabStrip1);
  Form_Resize();
}

void frm勤務種別::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

// Lays out from the outside in: the tab strip, the page frames, the description blocks at the
// bottom, then the grids in the space left above them. Each step reads positions set by the one
// before, so the order cannot be changed. A step without enough room is skipped and leaves its
// widget as it was.
void frm勤務種別::Form_Resize() {
  const QPoint tabs = TabStrip1->pos();
  const int stripW = width() - tabs.x(), stripH = height() - tabs.y();
  const int top = tabs.y() + TabStrip1->sizeHint().height();
  trySize(TabStrip1, stripW, TabStrip1->sizeHint().height());
  for (QWidget* f : fraTabStrip) {
    f->move(tabs.x(), top);
    trySize(f, stripW - 10, stripH - (top - tabs.y()) - 2);
  }
  for (int i = 0; i < 2; ++i) {
    // With a page 400 pixels high and the block of 118, the block goes to 278, and the shift-type
    // grid, starting at 40, gets 278 - 40 - 6 = 232 pixels.
    const int y = fraTabStrip[i]->height() - frDesc[i]->height() - 4;
    if (y >= 0) frDesc[i]->move(10, y);
  }
  trySize(flx勤務種別表, fraTabStrip[0]->width() - flx勤務種別表->x() - 10,
          frDesc[0]->y() - flx勤務種別表->y() - 6);
  // The matrix takes its cells as they are drawn, each rounded to whole
  // pixels, and 30 pixels for its frame and a scroll bar, as far as the
  // page has room.
  qtui::GridView* m = flx連続勤務禁止表;
  int cellsW = 0, cellsH = 0;
  for (int c = 0; c < gridFuka.cols(); ++c) cellsW += m->colWidthPx(c);
  for (int r = 0; r < gridFuka.rows(); ++r) cellsH += m->rowHeightPx(r);
  // The smaller of room and need wins: on a page 800 wide, cells of 420 pixels give min(740, 450),
  // so the matrix is 450 wide.
  trySize(m, std::min(fraTabStrip[1]->width() - m->x() - 30, cellsW + 30),
          std::min(frDesc[1]->y() - m->y() - 10, cellsH + 30));
  frButton->move(width() - frButton->width() - 7, 5);
  // The buttons lie over the right end of the tab strip, which spans the window, and selectTab
  // raises pages, so they are brought to the front at each layout.
  frButton->raise();
}

QString frm勤務種別::pageMark(int page) const {
  return fraTabStrip[page]->property("Tag").toString();
}

void frm勤務種別::markPage(int page) { fraTabStrip[page]->setProperty("Tag", kDirty); }

QString frm勤務種別::shiftText() const { return common::GridArrayToText({&gridSyu}); }

// Compares the grid's contents with what was last read, not the page's mark. An edit that was
// undone by hand therefore counts as none, and that rule is neither checked nor written.
bool frm勤務種別::ruleEdited(int rule) const {
  const grid::Grid* grids[] = {&gridFuka, &gridKinsi, &gridHissu};
  return common::GridArrayToText({grids[rule]}) != m_rulesRead.value(rule);
}

QString frm勤務種別::sequenceText() const {
  return common::GridArrayToText({&gridFuka, &gridKinsi, &gridHissu});
}

// Takes the page counted from 0. The cell is selected and its tab shown before the box opens, so
// that the user sees the place the message is about.
void frm勤務種別::refuseInGrid(int page, qtui::GridView* view, int row, int col,
                               const QString& text, const QString& title) {
  grid::Grid& g = view->grid();
  g.setRow(row);
  g.setCol(col);
  g.setRowSel(row);
  // On the shift-type page just the one cell is selected; in a pattern grid the selection runs
  // back to column 0, so that the whole pattern up to the refused cell shows.
  g.setColSel(page == kPageShiftTypes ? col : 0);
  g.touch();
  selectTab(page + 1);
  view->setFocus();
  ui::services().msgBox(text, ui::vbOKOnly, title);
}

// Stops at the first refusal, which it has then already told the user, so a caller only has to
// give up. Nothing is changed but the selection and the tab.
bool frm勤務種別::ChkAllGrids() {
  for (int r = 1; r < gridSyu.rows(); ++r) {
    const QString upper = gridSyu.text(r, stcol::回数上限),
                  lower = gridSyu.text(r, stcol::回数下限);
    // The limits are compared only in rows that have a number and both limits; an empty limit
    // means there is nothing to compare.
    if (gridSyu.text(r, stcol::No).isEmpty() || upper.isEmpty() || lower.isEmpty()) continue;
    // Compared as numbers, because as text "10" would come before "9". Equal limits pass: 4 and 4
    // are accepted, a lower limit of 5 with an upper of 4 is refused.
    if (common::typedNumber(lower) > common::typedNumber(upper)) {
      refuseInGrid(kPageShiftTypes, flx勤務種別表, r, stcol::回数上限,
                   QStringLiteral("[回数上限]>=[回数下限]として下さい！"),
                   QStringLiteral("勤務種別表"));
      return false;
    }
  }
  // Only edited pattern grids are checked, matching storeAll, which writes only those. A pattern
  // left as it was read cannot block a save.
  const std::pair<GridRefusal, qtui::GridView*> checks[] = {
      {ruleEdited(1) ? CheckKinsiGrid(gridKinsi) : GridRefusal(), flx連続勤務禁止パターン},
      {ruleEdited(2) ? CheckHissuGrid(gridHissu) : GridRefusal(), flx連続勤務必須パターン}};
  for (const auto& [r, view] : checks) {
    if (!r.refused()) continue;
    refuseInGrid(kPageSequences, view, r.row, r.col, r.text, r.title);
    return false;
  }
  return true;
}

// Returns true only after the whole store went through; on false the window must stay open with
// its edits. All checks and the plan come before the transaction, so a refusal there leaves
// nothing to undo. withTab also stores the open tab, which closing asks for and the save button
// does not.
bool frm勤務種別::storeAll(bool withTab) {
  if (m_read.refuseSave()) return false;
  if (!ChkAllGrids()) return false;
  int n = 0;
  const GridRefusal refusal = CheckShiftTypeGrid(gridSyu, &n);
  if (refusal.refused()) {
    selectTab(1);
    ShowRefusal(gridSyu, refusal);
    flx勤務種別表->setFocus();
    return false;
  }
  ShiftTypePlan plan;
  if (PlanShiftTypeStore(gridSyu, n, &plan) != 0) {
    selectTab(1);
    flx勤務種別表->setFocus();
    return false;
  }
  const bool skip = chkSkipHoliday->isChecked();
  const int tab = selectedTab();
  // The rule grids name the types as they were loaded: they are written
  // first, and then follow the types with every other reference.
  const int stored = StoreInTransaction([&] {
    // The first write that fails skips the rest. The holiday setting belongs to the required
    // patterns and is written with them; when those are unedited it is written on its own, so a
    // change of the check box alone is not lost. SetDt returns an empty text on success.
    if ((ruleEdited(0) && !WriteNextDayTable(gridFuka)) ||
        (ruleEdited(1) && !WriteKinsiPatterns(gridKinsi)) ||
        !(ruleEdited(2) ? WriteHissuPatterns(gridHissu, skip)
                        : db::SetDt(連続必須休日スキップ, skip ? -1 : 0).isEmpty()) ||
        !WriteShiftTypes(gridSyu, n, plan))
      return false;
    db::WriteUpdateHistory(QStringLiteral("T_勤務種別表"));
    return db::SetDt(最小勤務時間, model::period().MinWorkTime).isEmpty() &&
           (!withTab || db::SetDt(勤務種別タブNo, tab).isEmpty());
  });
  if (stored != 0) return false;
  // Only after the commit: the other copies must not hear of new numbers that a failed store would
  // have taken back.
  TellShiftTypesStored(plan);
  // From now on the rows stand for the types as just stored. Without this, a row renumbered from 3
  // to 7 would still stand for type 3, and the next save would plan that move again.
  PinShiftTypeRows(gridSyu, plan.numbers);
  // The rules that went with a deleted type leave the rule grids too, which
  // their load does not empty.
  if (!plan.deleted.empty())
    for (grid::Grid* g : {&gridKinsi, &gridHissu}) common::ClearGrid(*g, 1);
  // The roster's cells follow their types' new numbers.
  model::period().Shift_Cnt = static_cast<int>(model::ReadShiftTypes(plan.cells));
  return true;
}

// The window stays open, so after the store the rules are read back: they may name types by new
// numbers and abbreviations now. This also renews m_rulesRead, so the next save compares with what
// is stored. A store that did not succeed returns early and keeps the dirty marks.
void frm勤務種別::cmd保存_Click() {
  if (!storeAll(false)) return;
  for (QWidget* f : fraTabStrip) f->setProperty("Tag", QString());
  // What it stored is its own: the types and rules it shows are current,
  // read again from here (a read that failed in an earlier click was that
  // click's, told there). What fails there because another program holds
  // the file is the window's to tell, not the loads' within.
  m_read.begin();
  {
    const common::OneFailedReadBox windowTells(common::ToldInOneBox::HeldFile);
    model::ReadPrimeData();
    FillSequenceGrids();
  }
  m_read.tookAfterSave();
  Form_Resize();
  common::TellDone(QStringLiteral("保存完了"), ui::vbSystemModal | ui::vbOKOnly,
                   shell::state().AppTitle);
  shell::state().DataChanged = 1;
}

// Two tests are at work: the text against the load decides which changes are named, the page marks
// decide whether to ask. Cancel, or a save that fails, leaves before m_closing is set and keeps
// the window open. No drops the names collected and both change flags.
void frm勤務種別::cmd閉じる_Click() {
  if (shiftText() != m_shiftTextAtLoad) common::ColAdd(QStringLiteral("勤務種別"));
  if (sequenceText() != m_seqTextAtLoad) common::ColAdd(QStringLiteral("勤務条件"));
  if (pageMark(0) == kDirty || pageMark(1) == kDirty) {
    const int answer =
        ui::services().msgBox(QStringLiteral("データが変更されています。\r\n変更を保存しますか？"),
                              ui::vbYesNoCancel | ui::vbSystemModal, QStringLiteral("保存確認"));
    if (answer == ui::vbCancel) return;
    if (answer == ui::vbYes) {
      if (!storeAll(true)) return;
      model::ReadPrimeData();
      shell::state().DataChanged = 1;
    } else {
      shell::state().DataChanged = 0;
      shell::state().ViewChanged = 0;
      common::ColClear();
    }
  }
  // Tells closeEvent, which close() runs, that the question has been settled, so the request is
  // not sent back here.
  m_closing = true;
  close();
}

// A close that did not come from cmd閉じる_Click is led there by CloseBoxPresses, so the question
// about unsaved edits is not passed by. Size and tab are saved even when the user chose not to
// keep the edits, since they are not part of the data.
void frm勤務種別::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    if (CloseBoxPresses(e, m_closing, this, [this] { cmd閉じる_Click(); })) return;
    // The size and tab shown after a failed read, or while the window is
    // opened for a picture, are no choice of the user.
    if (!m_read.readFailed() && !qtui::PlaceKept(this)) {
      qtui::SaveFormSizeOf(this, kFormSizeNo);
      common::WriteOwnPlace(QStringLiteral("表示中のタブ"),
                            [this] { return db::SetDtIfChanged(勤務種別タブNo, selectedTab()); });
    }
    e->accept();
  });
}

void frm勤務種別::CopyCells(grid::Grid& g) { common::GridCopy(g); }

void frm勤務種別::CutCells(grid::Grid& g) {
  CopyCells(g);
  g.setText(g.row(), g.col(), QString());
  g.touch();
}

void frm勤務種別::PasteCells(grid::Grid& g) {
  common::GridPaste(g, QString(), 999);
  g.touch();
}

// Finds the view by the address of its grid, so a copy of a grid matches none; gives null for a
// grid not shown here.
qtui::GridView* frm勤務種別::viewOf(const grid::Grid& g) const {
  for (qtui::GridView* v :
       {flx勤務種別表, flx連続勤務禁止表, flx連続勤務禁止パターン, flx連続勤務必須パターン})
    if (&v->grid() == &g) return v;
  return nullptr;
}

// Goes by address too, so it needs the member grid itself. Whatever is not gridSyu counts as
// belonging to the sequence page.
int frm勤務種別::pageOf(const grid::Grid& g) const {
  return &g == &gridSyu ? kPageShiftTypes : kPageSequences;
}

// Serves the help labels and the four grids. True means the event is used up here; false lets the
// widget go on with its own handling.
bool frm勤務種別::eventFilter(QObject* o, QEvent* e) {
  static const std::map<QString, QString> kHelp = {
      {"勤務種別表", "joken_settei/kinmu_syubetu_hyou.htm"},
      {"回数上限", "joken_settei/kinmu_syubetu_hyou.htm#max_count"},
      {"最適化加重", "joken_settei/kinmu_syubetu_hyou.htm#OptWeight"},
      {"勤務時間", "joken_settei/kinmu_syubetu_hyou.htm#work-time"},
      {"区分", "joken_settei/kinmu_syubetu_hyou.htm#kubun"},
      {"間隔", "joken_settei/kinmu_syubetu_hyou.htm#WorkInterval"},
      {"連続勤務不可条件", "joken_settei/ex_1.htm"},
      {"連続勤務禁止パターン", "joken_settei/kinmu_syubetu_seigen.htm#renzoku-kinsi-pattern"},
      {"連続勤務必須パターン", "joken_settei/kinmu_syubetu_seigen.htm#renzoku-hissu-pattern"}};
  if (auto* l = qobject_cast<QLabel*>(o); l && e->type() == QEvent::MouseButtonRelease) {
    // Labels are keyed by the subject their caption names.
    for (const auto& [subject, path] : kHelp) {
      // A caption matches when it is the subject itself or starts with the mark and the subject:
      // "※ 間隔：勤務間の…" opens the page of 間隔.
      const QString caption = l->text();
      if (caption == subject || caption.startsWith(QStringLiteral("※ ") + subject)) {
        OpenHelpPage(path);
        return true;
      }
    }
    return false;
  }
  for (qtui::GridView* v :
       {flx勤務種別表, flx連続勤務禁止表, flx連続勤務禁止パターン, flx連続勤務必須パターン}) {
    if (o != v && o != v->viewport()) continue;
    grid::Grid& g = v->grid();
    const bool syu = v == flx勤務種別表;
    if (e->type() == QEvent::KeyPress && o == v) {
      auto* k = static_cast<QKeyEvent*>(e);
      // The Enter key of the number pad is treated as Return, so the handlers need to know one key
      // only.
      const int key = k->key() == Qt::Key_Enter ? Qt::Key_Return : k->key();
      if (syu)
        flx勤務種別表_KeyDown(key, k->modifiers());
      else
        sequenceKeyDown(g, key, k->modifiers());
      // These keys are kept from the view, which would otherwise act on them a second time; other
      // keys reach it after the handler has seen them. The modifiers must be Ctrl alone, so
      // Ctrl+Shift+C is passed on.
      const bool handled = key == Qt::Key_Return || key == Qt::Key_Delete ||
                           (k->modifiers() == Qt::ControlModifier &&
                            (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X));
      return handled;
    }
    if (e->type() == QEvent::MouseButtonPress && o == v->viewport()) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (syu) {
        flx勤務種別表_MouseDown(m->button());
      } else {
        m_pointer = ui::services().mousePosition();
        if (m->button() == Qt::RightButton) {
          QMenu* menu = v == flx連続勤務禁止表         ? mnuShortcutFuka
                        : v == flx連続勤務禁止パターン ? mnuShortcutKinsi
                                                       : mnuShortcutHissu;
          // popup returns at once, unlike exec, so the press still goes on to the view while the
          // menu is open.
          menu->popup(m->globalPosition().toPoint());
        }
      }
      return false;
    }
    // Only the two pattern grids have tips of their own, chosen by the column under the pointer. A
    // column without one hides the tip left from its neighbour.
    if (e->type() == QEvent::ToolTip && o == v->viewport() && !syu && v != flx連続勤務禁止表) {
      auto* h = static_cast<QHelpEvent*>(e);
      const QString tip = RuleGridTip(&g == &gridHissu, v->cellAt(h->pos()).second);
      if (tip.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(h->globalPos(), tip, v);
      return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == v->viewport()) {
      if (syu)
        flx勤務種別表_DblClick();
      else
        sequenceDblClick(g);
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace conditions
