/*
 * Runs a window that edits the daily staffing grid together with five tabbed condition pages and
 * stores them in the database. The constructor builds and connects the widgets, then Form_Load
 * reads grid, settings and pages while m_loading keeps handlers from taking this for user input.
 * Edits report through markTyped, and m_read follows both these edits and changes made to the data
 * elsewhere. On 保存, save runs its checks first, then writes the grid and pages 1 to 4 in one
 * transaction and page 5 in a second. The two splitter bars anchor the layout that Form_Resize
 * works out; their positions are pixels on screen and twips in the settings.
 */
#include "conditions/staffing_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/grid_clipboard.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "conditions/input_dialogs.h"
#include "conditions/relax_list.h"
#include "conditions/shift_type_grid.h"
#include "conditions/staffing_grid.h"
#include "conditions/window_widgets.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "model/master_loaders.h"
#include "model/roster_marks.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"
#include "qtui/window_search.h"
#include "script/script_state.h"
#include "views/input_dlg.h"

namespace conditions {

namespace {

namespace k = db::keys;
using qtui::twipsToPx;

constexpr int kTabCount = 5;
constexpr int kSplitterPx = 5;  // 75 twips
// Colours here are COLORREF values with blue in the high byte: 0xFFC0C0 is blue 255 with green and
// red 192, a light blue.
constexpr long kSplitterColor = 0xFFC0C0;
constexpr long kWatchSetColor = 0xFFFFC0;
// In pixels. KobetuSplitterTop works in twips and converts it; the drag limit in picSplitter_Mouse
// uses it as it stands.
constexpr int kBarAboveBottomPx = 100;
constexpr int kKobetuMinTopPx = 120;

using qtui::kCopyTip;
// The order fixes the tab numbers: index 0 is tab 1, and frTab, pages and the stored tab number
// all follow it. The full-width spaces widen a tab, since the strip does not expand its tabs.
const QString kTabCaptions[kTabCount] = {
    QStringLiteral("メンバー組み合わせ禁止条件"), QStringLiteral("メンバー組み合わせ必須条件"),
    QStringLiteral("　曜日別条件　　　 "), QStringLiteral("ユーザースクリプト"),
    QStringLiteral("個別条件設定　　")};

using widgets::label;

QPushButton* button(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(x, y, w, 24);
  return b;
}

// The bar has no dragging of its own: the window's eventFilter does that, so a further bar would
// need the filter and a branch there as well. The width of 100 lasts only until Form_Resize
// stretches the bar.
QFrame* splitterBar(QWidget* parent) {
  auto* bar = new QFrame(parent);
  // Without this a plain frame would not paint its own Window colour and the bar would be
  // invisible.
  bar->setAutoFillBackground(true);
  QPalette pal = bar->palette();
  pal.setColor(QPalette::Window, qtui::fromColorRef(kSplitterColor));
  bar->setPalette(pal);
  bar->setCursor(Qt::SizeVerCursor);
  bar->resize(100, kSplitterPx);
  return bar;
}

// Both palette roles are set because the callers pass a push button as well as a label: a button
// takes its face from Button, a label its background from Window.
void setBackColor(QWidget* w, long color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Button, qtui::fromColorRef(color));
  pal.setColor(QPalette::Window, qtui::fromColorRef(color));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// A layout step whose size would be negative is skipped.
void place(QWidget* w, int x, int y, int width, int height) {
  // The whole geometry is skipped, position included, so a widget squeezed out by a small window
  // keeps its last place until there is room again. A size of 0 still passes.
  if (width >= 0 && height >= 0) w->setGeometry(x, y, width, height);
}

}  // namespace

// The lower limit is applied last and wins if the two cross. With an outer height of 10000 and a
// client height of 9000, a stored 0 gives 1800, 5000 stays, and 9500 gives 8000.
int StaffingSplitterTopAtLoad(double storedTop, int outerHeight, int clientHeight) {
  const double top = std::max(std::min(outerHeight * 4 / 5.0, storedTop), clientHeight / 5.0);
  return static_cast<int>(std::lround(top));
}

// Only an upper limit is set here. At 15 twips a pixel the margin is 1500 twips, so a page 6000
// twips high lets the bar go down to 4500.
int KobetuSplitterTop(int top, int pageHeight) {
  return std::min(pageHeight - qtui::pxToTwips(kBarAboveBottomPx), top);
}

// Form_Load runs as the last step because it fills these widgets and hands this window to the
// pages it makes. The positions given here are start values; Form_Resize replaces those that
// depend on the window's size.
frm要員設定::frm要員設定(QWidget* parent, StaffingPageMaker makePage)
    : QWidget(parent, Qt::Window),
      m_makePage(makePage),
      m_read(this, common::kRosterShape | common::kGroupsChanged | common::kConditionsChanged,
             [this] { ReadAgain(); }) {
  setWindowTitle(QStringLiteral("要員設定"));
  // Has to be set before the menu takes its copy items from it and before Form_Load asks it for
  // the stored window size.
  commands = {&grid, QStringLiteral("要員設定表"), kSize要員設定};

  Label5 = widgets::link(this, QStringLiteral("日別要員数テーブル"), 8, 10, QString());
  cmd簡単転記 = button(this, QStringLiteral("簡単転記"), 150, 4, 80);
  cmd簡単転記->setToolTip(
      QStringLiteral("平日・休日の必要最少人数をAccessの休日フォームから転記します。"));
  Label21 = widgets::link(this, QStringLiteral("?"), 234, 8, QStringLiteral("ヘルプ"));
  chk確保条件緩和 = new QCheckBox(QStringLiteral("確保条件緩和"), this);
  chk確保条件緩和->setToolTip(QStringLiteral("要員数は可能な場合に確保（必須ではない）"));
  chk確保条件緩和->move(256, 6);
  chk確保条件緩和->adjustSize();
  cmd月間休み日数設定 = button(this, QStringLiteral("月間休み日数設定"), 370, 4, 120);
  cmdCopyflx要員設定 = button(this, QStringLiteral("コピー"), 496, 4, 56);
  cmdCopyflx要員設定->setToolTip(kCopyTip);
  label(this, QStringLiteral("入力：をダブルクリック or 右クリック"), 566, 1);
  label(this, QStringLiteral("消去： [ Delete ] キー"), 566, 16);
  // The array index is the number cmd閉じる_Click receives, so the order must stay; closeEvent also
  // passes 1 for キャンセル.
  cmd閉じる = {button(this, QStringLiteral("保存"), 0, 2, 80),
               button(this, QStringLiteral("キャンセル"), 80, 2, 80)};

  // The view draws the window's own grid object. Code changes the grid and then calls refresh on
  // the view.
  flx要員設定 = new qtui::GridView(&grid, this);
  flx要員設定->move(8, 32);
  frSummary = new QWidget(this);
  const QString captions[] = {QStringLiteral("総人日数"), QStringLiteral("休み人日数"),
                              QStringLiteral("可働人日数"), QStringLiteral("要求人日数"),
                              QStringLiteral("要求率")};
  // Addresses of the label members in the order of the captions, so that one loop creates each
  // caption with its value. Pairs lie 150 px apart: the value for i = 2 starts at 8 + 300 + 72 =
  // 380.
  std::array<QLabel**, 5> values = {&lbl総人日数, &lbl休み人数, &lbl可働人数, &lbl要求人数,
                                    &lbl要求率};
  for (int i = 0; i < 5; ++i) {
    label(frSummary, captions[i], 8 + 150 * i, 3);
    *values[i] = new QLabel(frSummary);
    (*values[i])->setGeometry(8 + 150 * i + 72, 2, 64, 18);
    (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*values[i])->setFrameShape(QFrame::Panel);
    (*values[i])->setFrameShadow(QFrame::Sunken);
  }
  frSummary->setGeometry(8, 300, 760, 22);
  picSplitter = splitterBar(this);

  TabStrip1 = new QTabBar(this);
  TabStrip1->setExpanding(false);
  // Adding the first tab makes it current, and the strip signals that. The handler is connected
  // further down, so no page is asked for before the pages exist.
  for (const QString& c : kTabCaptions) TabStrip1->addTab(c);
  for (int i = 0; i < kTabCount; ++i) {
    frTab[i] = new QFrame(this);
    frTab[i]->setFrameShape(QFrame::StyledPanel);
    frTab[i]->hide();
  }
  const QString help = QStringLiteral("ヘルプ");
  Label22 = widgets::link(frTab[0], QStringLiteral("?"), 0, 6, QString());
  Label26 = widgets::link(frTab[1], QStringLiteral("?"), 0, 6, help);
  Label20 = widgets::link(frTab[1], QStringLiteral("?"), 0, 30, help);
  Label25 = widgets::link(frTab[2], QStringLiteral("?"), 0, 6, help);
  // Right of the debug buttons, which show in debug mode only.
  Label12 = widgets::link(frTab[3], QStringLiteral("勤務可能判定スクリプト"), 244, 8, QString());
  lblReference = widgets::link(frTab[3], QStringLiteral("関数仕様ヘルプ"), 0, 8, QString());
  cmdWatch = button(frTab[3], QStringLiteral("Watch"), 4, 4, 64);
  cmdWatch->setToolTip(QStringLiteral("ウォッチ条件を指定"));
  Command1 = button(frTab[3], QStringLiteral("Command1"), 72, 4, 80);
  Command2 = button(frTab[3], QStringLiteral("Command2"), 156, 4, 80);
  VS_Kobetu = new QScrollBar(Qt::Vertical, frTab[4]);
  VS_Kobetu->setGeometry(0, 4, 17, 100);
  frKobetu = new QWidget(frTab[4]);
  // Form_Resize keeps this frame's height and takes the scroll range from it: with a height of
  // 900, a page 600 high leaves 300 to scroll.
  frKobetu->setGeometry(4, 4, 400, 900);
  frCntMin = new QWidget(frKobetu);
  frCntMin->move(0, 0);
  // A child of the scrolled frame, so the bar moves with the content and its y counts from the
  // frame's top, not from the visible page.
  picSplitter4 = splitterBar(frKobetu);
  frFlex = new QWidget(frKobetu);
  frFlex->setGeometry(0, 200, 400, 520);

  // Fires once, after the constructor has returned to the event loop. Form_Resize does nothing
  // while m_loading is set, so this brings the first layout with the loaded splitter positions.
  Timer_Bigin = new QTimer(this);
  Timer_Bigin->setSingleShot(true);
  Timer_Bigin->setInterval(10);

  mnuEdit = new QMenu(QStringLiteral("編集"), this);
  mnuEdit->addAction(QStringLiteral("入力"), this,
                     qtui::reportErrors(this, [this] { InputStaffingCount(); }));
  mnuEdit->addSeparator();
  commands.addCopyItem(mnuEdit);
  QAction* paste = mnuEdit->addAction(QStringLiteral("貼り付け"), this,
                                      qtui::reportErrors(this, [this] { mnuPaste_Click(); }));
  // Makes the keys show beside the menu entry, which some platforms leave out in context menus. A
  // key pressed in the grid itself reaches flx要員設定_KeyDown through the event filter.
  paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  paste->setShortcutVisibleInContextMenu(true);
  QAction* cut = mnuEdit->addAction(QStringLiteral("切り取り"), this,
                                    qtui::reportErrors(this, [this] { mnuCut_Click(); }));
  cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  cut->setShortcutVisibleInContextMenu(true);
  mnuEdit->addSeparator();
  commands.addWholeGridItems(mnuEdit, QStringLiteral("既定のブラウザで表示"));

  for (int i = 0; i < 2; ++i)
    connect(cmd閉じる[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd閉じる_Click(i); }));
  // toggled fires for setChecked in code too, which is why loading sets m_loading around its
  // calls.
  connect(chk確保条件緩和, &QCheckBox::toggled, this,
          qtui::reportErrors(this, [this] { chk確保条件緩和_Click(); }));
  connect(cmd簡単転記, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd簡単転記_Click(); }));
  connect(cmd月間休み日数設定, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd月間休み日数設定_Click(); }));
  connect(cmdCopyflx要員設定, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { commands.copyButton(); }));
  connect(cmdWatch, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdWatch_Click(); }));
  connect(Command1, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { Command2_Click(); }));
  // Qt signals after the switch, so m_tab still names the page being left until it is set here.
  // That page must hear of it first. Index 0 becomes tab 1.
  connect(TabStrip1, &QTabBar::currentChanged, this, qtui::reportErrors(this, [this](int index) {
            TabStrip1_BeforeClick(m_tab);
            m_tab = index + 1;
            TabStrip1_Click();
          }));
  // Scrolling slides the whole content frame: a value of 120 puts its top at -120.
  connect(VS_Kobetu, &QScrollBar::valueChanged, this,
          qtui::reportErrors(this, [this](int v) { frKobetu->move(frKobetu->x(), -v); }));
  connect(Timer_Bigin, &QTimer::timeout, this,
          qtui::reportErrors(this, [this] { Timer_Bigin_Timer(); }));
  connect(flx要員設定, &qtui::GridView::cellDoubleClicked, this, [this] { InputStaffingCount(); });
  connect(flx要員設定, &qtui::GridView::selectionChanged, this,
          qtui::reportErrors(this, [this] { LastTyped.forget(); }));
  connect(flx要員設定, &qtui::GridView::cellPressed, this, [this](int, int, Qt::MouseButton b) {
    if (b == Qt::LeftButton) flx要員設定_Highlight();
  });
  // The grid gets the filter for its keys, its viewport for the mouse, since a scroll area
  // receives mouse events there, and the bars for dragging.
  for (QObject* o : std::initializer_list<QObject*>{flx要員設定, flx要員設定->viewport(),
                                                    picSplitter, picSplitter4})
    o->installEventFilter(this);
  addHelpLink(Label5, QStringLiteral("joken_settei/youin.htm#yoin_settei"));
  addHelpLink(Label21, QStringLiteral("joken_settei/youin.htm#yoin_kantan"));
  addHelpLink(Label22, QStringLiteral("joken_settei/youin.htm#yoin_kinsi"));
  addHelpLink(Label26, QStringLiteral("joken_settei/youin.htm#yoin_hissu"));
  addHelpLink(Label20, QStringLiteral("joken_settei/youin.htm#yoin_hissu_ex1"));
  addHelpLink(Label25, QStringLiteral("joken_settei/youin.htm#yoin_hissu_ex2"));
  addHelpLink(Label12, QStringLiteral("customize/script_sample.html"));
  addHelpLink(lblReference, QStringLiteral("customize/user-script.htm#functions"));
  // A click on page 5's content outside its controls.
  addHelpLink(frKobetu, QStringLiteral("joken_settei/youin.htm#yoin_kinsi"));
  Form_Load();
}

frm要員設定::~frm要員設定() = default;

// Pages 1 to 3 are loaded here because save checks and stores them whether or not they were ever
// shown; pages 4 and 5 wait for their first showing. DataChanged is cleared and m_read.took called
// only at the end, so that what was just read counts as the unchanged state.
void frm要員設定::Form_Load() {
  shell::ShellState& sh = shell::state();
  Command1->setVisible(sh.DebugMode != 0);
  Command2->setVisible(sh.DebugMode != 0);
  // Cleared on every way out, an error's too.
  const QScopedValueRollback loading(m_loading, true);
  common::DspSplash(QStringLiteral("要員数表示中・"));
  qtui::DisableCloseButton(this);
  // The default size has to come first, or it would overwrite the one loadSize puts back.
  resize(1032, 748);
  commands.loadSize(this);
  chk確保条件緩和->setChecked(common::NullToZero(db::GetDt(k::T_基本設定::確保条件緩和)) != 0);
  // Hides the menu's own entry, not the menu: popup still opens it on a right click.
  mnuEdit->menuAction()->setVisible(false);

  // Until a window has been shown Qt may not know its frame, so the outer height is taken as no
  // less than the client height.
  const int top = StaffingSplitterTopAtLoad(
      db::GetDt(k::T_設定値::要員設定_Splitter).toDouble(),
      qtui::pxToTwips(std::max(frameGeometry().height(), height())), qtui::pxToTwips(height()));
  picSplitter->move(0, twipsToPx(top));
  // Taken as stored; KobetuSplitterTop limits it at the first layout, when the height of page 5 is
  // known.
  picSplitter4->move(0, twipsToPx(db::GetDt(k::T_設定値::個別設定_Splitter).toDouble()));

  SetUpStaffingGrid(grid);
  LoadStaffingGrid(grid);
  // All five must exist before the next call, which uses the page of m_tab without a null check.
  for (int tab = 1; tab <= kTabCount; ++tab) pages[tab - 1] = m_makePage(tab, *this);
  // Called directly: tab 1 is current already, so selecting it would send no signal and its frame
  // would stay hidden.
  TabStrip1_Click();
  common::DspSplash(QStringLiteral("要員数読込中・・"));
  for (int tab = 1; tab <= 3; ++tab) pages[tab - 1]->load();
  common::DspSplash(QStringLiteral("要員数読込中・・・"));
  UpdateStaffingSummary();
  // The button stays off without a table, as its handler reads the mode from the table's first
  // cell.
  cmd簡単転記->setEnabled(LoadQuickFillTable(quickFillTable));

  // Brings any stored number into range: null or 0 opens tab 1, and 7 would open tab 5. A stored 4
  // or 5 makes that page load now, still inside the window's own load.
  const int stored = std::max(1, common::NullToZero(db::GetDt(k::T_基本設定::要員設定タブNo)));
  selectTab(std::min(stored, kTabCount));
  HighlightRow = HighlightCol = -1;
  common::DspSplash(QString());
  sh.DataChanged = 0;
  m_read.took();
  Timer_Bigin->start();
}

// Repeats the reading part of Form_Load but leaves size, splitters, page objects and the open tab
// alone, so the user stays in place. Pages 4 and 5 are read again only if they were shown;
// otherwise their first showing reads them anyway.
void frm要員設定::ReadAgain() {
  const QScopedValueRollback loading(m_loading, true);
  chk確保条件緩和->setChecked(common::NullToZero(db::GetDt(k::T_基本設定::確保条件緩和)) != 0);
  SetUpStaffingGrid(grid);
  LoadStaffingGrid(grid);
  for (int tab = 1; tab <= kTabCount; ++tab)
    if (tab <= 3 || pageShown(tab)) pages[tab - 1]->load();
  UpdateStaffingSummary();
  cmd簡単転記->setEnabled(LoadQuickFillTable(quickFillTable));
  shell::state().DataChanged = 0;
  m_read.took();
  flx要員設定->refresh();
}

// Selecting the tab that is already current sends no signal, so nothing is hidden, loaded or shown
// again.
void frm要員設定::selectTab(int tab) { TabStrip1->setCurrentIndex(tab - 1); }

// Compares whole parts: with "0,3," the parts are "0", "3" and an empty one, so tabs 1 and 4 count
// as shown and tab 2 does not.
bool frm要員設定::pageShown(int tab) const {
  return m_shownPages.split(u',').contains(QString::number(tab - 1));
}

void frm要員設定::TabStrip1_BeforeClick(int leavingTab) {
  if (leavingTab >= 1 && leavingTab <= kTabCount) pages[leavingTab - 1]->left();
}

// Puts up the frame for m_tab and, for pages 4 and 5, loads the content on first use. A page is
// entered in m_shownPages only at the end; save relies on that to leave out pages 4 and 5 when
// they were never read.
void frm要員設定::TabStrip1_Click() {
  for (QFrame* f : frTab) f->hide();
  const int p = m_tab - 1;
  qtui::LockWindow(frTab[p]);
  frTab[p]->setEnabled(true);
  frTab[p]->show();
  frTab[p]->raise();
  // Asked before this showing is entered below; asked afterwards it would be false each time and
  // pages 4 and 5 would never load.
  const bool first = !pageShown(m_tab);
  if (first && (m_tab == 4 || m_tab == 5)) {
    // Read now, apart from the window's load: a failure there fails the
    // window's read too (during the load, the load tells it).
    const common::ReadWatch read;
    pages[p]->load();
    if (!m_loading) m_read.tookPage(read);
  }
  if (first && m_tab == 4)
    setBackColor(cmdWatch, script::state().ScriptWatch.isEmpty()
                               ? qtui::toColorRef(palette().button().color())
                               : kWatchSetColor);
  pages[p]->shown();
  qtui::LockWindow(nullptr);
  // Added at each showing, so a number can occur several times; pageShown only asks whether it
  // occurs at all.
  m_shownPages += QString::number(p) + u',';
  qtui::HighlightSelectedTab(TabStrip1);
}

// Gives true only when everything was stored. On false cmd閉じる_Click returns early, so the window
// stays open with what the user typed.
bool frm要員設定::save() {
  shell::ShellState& sh = shell::state();
  if (m_read.refuseSave()) return false;
  if (!CheckStaffingGrid(grid)) return false;
  // Checked before a transaction is opened, so a wrong entry costs no database work. The failing
  // tab is brought to the front for the user to correct.
  for (int tab = 1; tab <= 3; ++tab) {
    if (!pages[tab - 1]->check()) {
      selectTab(tab);
      return false;
    }
  }
  // What it stores is its own however the save ends (stored, partly
  // stored, page 5 refused or failed after the rest was committed): the
  // pages show the data as stored now, and the next 保存 stores over no
  // change of another window's.
  return m_read.ownWrite([&] {
    // Grid, pages 1 to 4 and the two settings share one transaction, and the first step that fails
    // ends it with false. SetDt answers with an error text, so an empty one means success. A
    // result other than 0 means the store failed.
    const int stored = StoreInTransaction([&] {
      if (!db::SetDt(k::T_基本設定::確保条件緩和, chk確保条件緩和->isChecked() ? 1 : 0).isEmpty() ||
          !WriteStaffingGrid(grid))
        return false;
      for (int tab = 1; tab <= 3; ++tab)
        if (pages[tab - 1]->save() != PageSave::Stored) return false;
      if (!db::SetDt(k::T_基本設定::要員設定タブNo, m_tab).isEmpty()) return false;
      // A page 4 that was never shown was never loaded either, so it has nothing of its own to
      // write and counts as done.
      return !pageShown(4) || pages[3]->save() == PageSave::Stored;
    });
    if (stored != 0) {
      sh.DataChanged = -1;
      return false;
    }
    if (!pageShown(5)) return true;
    // What was stored above stays stored when page 5 refuses or fails.
    db::Transaction tx(db::Cn());
    // A transaction that could not be opened counts as failed without asking the page to write.
    const PageSave r = tx.active() ? pages[4]->save() : PageSave::Failed;
    // A partly stored page is committed too, yet save then gives false, so the window stays open
    // for the rest.
    const bool keep = r == PageSave::Stored || r == PageSave::PartlyStored;
    if (!keep || !tx.commit()) {
      tx.rollback();
      // A refusal gets no store error; the message is for a failed write or a failed commit.
      if (r != PageSave::Refused) ShowStoreError();
      sh.DataChanged = -1;
      return false;
    }
    // Told only after the commit, so that a window reading again finds the new data.
    common::TellDataChanged(common::kConditionsChanged);
    if (r == PageSave::PartlyStored) {
      sh.DataChanged = -1;
      return false;
    }
    return true;
  });
}

// Leaves the outcome in DataChanged: 1 after a save, 0 when typed changes are given up. Cancelling
// with nothing typed asks no question and leaves the flag as it was.
void frm要員設定::cmd閉じる_Click(int index) {
  shell::ShellState& sh = shell::state();
  if (index == 0) {
    if (!save()) return;
    common::TellDone(QStringLiteral("保存完了"), ui::vbOKOnly | ui::vbSystemModal, sh.AppTitle);
    sh.DataChanged = 1;
  } else if (m_read.typed()) {
    const int answer = ui::services().msgBox(
        QStringLiteral("保存せずに終了しますか？"),
        ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal, QStringLiteral("確認"));
    if (answer != ui::vbOK) return;
    sh.DataChanged = 0;
  }
  // Must be set before close, because closeEvent passes it on to tell this way out from the close
  // box, which is turned into a press of キャンセル.
  m_closing = true;
  close();
}

// Ticking the box opens a list dialog for choosing shifts; clearing it only marks the window as
// changed.
void frm要員設定::chk確保条件緩和_Click() {
  if (m_loading) return;
  markTyped();
  if (!chk確保条件緩和->isChecked()) return;
  // Taken before the dialog opens, as the dialog's own store changes the data as well. If another
  // change had already come in, the write is not claimed, so that change does not go unnoticed.
  const bool current = m_read.moved() == 0;
  frm入力_勤務リスト dialog(this);
  // Only a list that could not be read takes the tick back, with m_loading set so that this
  // handler does not run again. An ordinary cancel leaves the box ticked.
  if (dialog.execIfRead() == QDialog::Rejected && dialog.load().failed()) {
    // Nothing was chosen from a list that could not be read.
    const QScopedValueRollback loading(m_loading, true);
    chk確保条件緩和->setChecked(false);
    return;
  }
  // The flags the list stores are the window's own write.
  if (current) m_read.wrote();
}

// The mode in the table's first cell picks the prompt and the title, and only modes 2 and 3 read
// the holiday setting. A false from QuickFill is not a failure: some days were left empty, and the
// filled grid still counts as typed.
void frm要員設定::cmd簡単転記_Click() {
  const int mode = quickFillTable[0][0].toLong();
  if (ui::services().msgBox(QuickFillPrompt(mode), ui::vbOKCancel | ui::vbSystemModal,
                            QuickFillTitle(mode)) != ui::vbOK)
    return;
  bool holidayCounts = false;
  if (mode == 2 || mode == 3) holidayCounts = db::GetDt(k::T_休日::要員曜日指定休日指定).toBool();
  // A store beside the window leaves the day classes wiped: they are read
  // again before they tell the holidays.
  model::ReadHolidayList();
  if (!QuickFill(grid, quickFillTable, holidayCounts))
    ui::services().msgBox(QStringLiteral("六曜が分からない日は空欄にしました。"),
                          ui::vbOKOnly | ui::vbInformation, QuickFillTitle(mode));
  UpdateStaffingSummary();
  markTyped();
}

void frm要員設定::cmd月間休み日数設定_Click() {
  qtui::ActivateExcel();
  // The namespace qualification is needed: the bare name would find this member function and call
  // it without end.
  conditions::cmd月間休み日数設定_Click(this, m_read);
  UpdateStaffingSummary();
}

// Works the totals out from the grid and shows them in the labels, so it has to follow a change of
// the counts. The text and the colour of the rate come from the same result and cannot disagree.
void frm要員設定::UpdateStaffingSummary() {
  grid.setRedraw(false);
  const StaffingSummary s = conditions::UpdateStaffingSummary(grid);
  grid.setRedraw(true);
  lbl総人日数->setText(QString::number(s.total));
  lbl休み人数->setText(QString::number(s.rest));
  lbl可働人数->setText(QString::number(s.available));
  lbl要求人数->setText(QString::number(s.required));
  lbl要求率->setText(s.rate);
  setBackColor(lbl要求率, s.rateBack);
  flx要員設定->refresh();
}

// Modifiers must equal Ctrl exactly, so Ctrl+Shift+C is no copy. Whether the key also reaches the
// grid view is decided in eventFilter, whose key list has to match what is handled here.
void frm要員設定::flx要員設定_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  grid.setRedraw(false);
  if (modifiers == Qt::ControlModifier &&
      (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V)) {
    if (key == Qt::Key_C) commands.copySelection();
    if (key == Qt::Key_X) mnuCut_Click();
    if (key == Qt::Key_V) {
      mnuPaste_Click();
      UpdateStaffingSummary();
    }
  } else if (StaffingKeyDown(grid, LastTyped, key) == StaffingKey::Edited) {
    UpdateStaffingSummary();
    markTyped();
  }
  grid.setRedraw(true);
  flx要員設定->refresh();
}

void frm要員設定::flx要員設定_MouseDown(Qt::MouseButton button, QPoint globalPos) {
  if (button == Qt::RightButton) mnuEdit->popup(globalPos);
}

void frm要員設定::flx要員設定_Highlight() {
  if (!common::NullToZero(db::GetDt(k::T_基本設定::Excel_Highlight))) return;
  qtui::LockWindow(flx要員設定);
  // Inverting a second time restores the headers of the last cell. The start values -1 and -1 add
  // up to -2, so the first click has nothing to restore.
  if (HighlightRow + HighlightCol > 0)
    model::InvertHeaderCells(grid, HighlightRow, HighlightCol, 3);
  HighlightRow = grid.row();
  HighlightCol = grid.col();
  model::InvertHeaderCells(grid, HighlightRow, HighlightCol, 3);
  qtui::LockWindow(nullptr);
  flx要員設定->refresh();
}

// Offers the numbers 1 to the member count, each after a tab; three members give tab 1 tab 2 tab
// 3. The dialog is driven through the shared parameter object, so all its fields are set before it
// opens, and the result flag is cleared so that an old OK is not taken for a new one.
void frm要員設定::InputStaffingCount() {
  QString numbers;
  for (int n = 1; n <= model::period().Member_Cnt; ++n) numbers += u'\t' + QString::number(n);
  InputDlgParam& p = inputDlgParam();
  p.InputDlgText = numbers;
  p.InputDlgTarget = DlgTarget(&grid, flx要員設定);
  p.InputDlgValue = grid.cellText();
  p.InputDlgOk = 0;
  {
    frm入力_リスト dialog(this);
    dialog.exec();
  }
  if (p.InputDlgOk) markTyped();
  UpdateStaffingSummary();
}

// DataChanged is -1 while changes wait to be stored; cmd閉じる_Click turns it into 1 or 0.
void frm要員設定::markTyped() {
  // The program-wide flag tells the control window after closing; what
  // this window decides goes by its own mark.
  shell::state().DataChanged = -1;
  m_read.markTyped();
}

// Copying comes first, since the text is gone after the next step.
void frm要員設定::mnuCut_Click() {
  commands.copySelection();
  grid.setCellText(QString());
  grid.touch();
  markTyped();
}

void frm要員設定::mnuPaste_Click() {
  common::GridPaste(grid, QString(), 999);
  markTyped();
}

void frm要員設定::cmdWatch_Click() {
  script::ScriptState& s = script::state();
  const QString prompt = QStringList{QStringLiteral("ウォッチ条件を指定してください。"),
                                     QString(),
                                     QStringLiteral("入力書式：　ID , 日 [,勤務番号] [,戻り値]"),
                                     QString(),
                                     QStringLiteral("入力例　：　340 , 5 , 2 , -1"),
                                     QStringLiteral("　　　　　ID=340 5日 勤務No=2 戻り値=-1"),
                                     QStringLiteral("　　　　　　の場合に一時停止")}
                             .join(QStringLiteral("\r\n"));
  // Tells Cancel from an OK with empty text: the first keeps the old watch, the second clears it
  // and gives the button its normal colour again.
  bool cancelled = false;
  const QString text =
      ui::services().inputBox(prompt, QStringLiteral("ウォッチ条件"), s.ScriptWatch, &cancelled);
  if (!cancelled) {
    s.ScriptWatch = text;
    // The setting holds 20 characters; the watch itself keeps the whole text.
    db::SetDt(k::T_基本設定::UserScriptWatch, text.left(20));
  }
  setBackColor(cmdWatch, s.ScriptWatch.isEmpty() ? qtui::toColorRef(palette().button().color())
                                                 : kWatchSetColor);
}

// Shows the number, counted from 0, of the text block at the top left of the script editor's
// visible part. Does nothing if page 4 has no editor.
void frm要員設定::Command1_Click() {
  QPlainTextEdit* editor = pages[3]->editor();
  if (!editor) return;
  ui::services().msgBox(QString::number(editor->cursorForPosition(QPoint(0, 0)).blockNumber()),
                        ui::vbOKOnly, shell::state().AppTitle);
}

void frm要員設定::Command2_Click() {
  QPlainTextEdit* editor = pages[3]->editor();
  if (editor) editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->value() + 1);
}

// While dragging only the bar moves. Releasing it stores the position in twips and lays the window
// out again. For the upper bar a window 750 px high gives the limits 600 and 150.
void frm要員設定::picSplitter_Mouse(int bar, const QString& action) {
  if (bar == 0) {
    const int h = height();
    qtui::DragSplitter(picSplitter, action, static_cast<int>(std::lround(h * 4 / 5.0)),
                       static_cast<int>(std::lround(h / 5.0)));
  } else {
    qtui::DragSplitter(
        picSplitter4, action,
        static_cast<int>(std::lround(frTab[4]->height() * 4 / 5.0 - kBarAboveBottomPx)),
        kKobetuMinTopPx);
  }
  if (action != u"up") return;
  if (bar == 0)
    db::SetDt(k::T_設定値::要員設定_Splitter, qtui::pxToTwips(picSplitter->y()));
  else
    db::SetDt(k::T_設定値::個別設定_Splitter, qtui::pxToTwips(picSplitter4->y()));
  Form_Resize();
}

void frm要員設定::Timer_Bigin_Timer() {
  Form_Resize();
  qtui::HighlightSelectedTab(TabStrip1);
}

void frm要員設定::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

// The order matters, since each step uses positions set before it: the upper bar anchors the
// summary and grid above and the tabs and pages below, and the parts of page 5 are measured in a
// frame that has just been resized.
void frm要員設定::Form_Resize() {
  if (m_loading) return;
  const bool locked = qtui::LockWindow(this);
  const int w = width(), h = height();
  // Upper band.
  cmd閉じる[1]->move(w - cmd閉じる[1]->width() - twipsToPx(200), cmd閉じる[1]->y());
  cmd閉じる[0]->move(cmd閉じる[1]->x() - cmd閉じる[0]->width(), cmd閉じる[0]->y());
  // The summary sits right on the bar and the grid takes what is left: with the bar at 300 and a
  // summary 22 high, the summary starts at 278 and a grid starting at 32 gets 246.
  frSummary->move(frSummary->x(), picSplitter->y() - frSummary->height());
  place(flx要員設定, flx要員設定->x(), flx要員設定->y(), w - flx要員設定->x() - 5,
        frSummary->y() - flx要員設定->y());
  place(picSplitter, picSplitter->x(), picSplitter->y(), w - picSplitter->x(), kSplitterPx);
  // The tab strip and its pages.
  const int tabTop = picSplitter->y() + kSplitterPx + 5;
  place(TabStrip1, 0, tabTop, w - 5, TabStrip1->sizeHint().height());
  // At 15 twips a pixel these are 24 and 12 px, so a bar at 300 puts the tabs at 310 and the pages
  // at 334.
  const int pageTop = tabTop + twipsToPx(360), pageLeft = twipsToPx(180);
  for (QFrame* f : frTab) place(f, pageLeft, pageTop, w - pageLeft - 15, h - pageTop - 10);
  // Page 4.
  lblReference->move(frTab[3]->width() - lblReference->width() - 10, lblReference->y());
  // Page 5.
  const QFrame* page5 = frTab[4];
  place(VS_Kobetu, page5->width() - VS_Kobetu->width() - 10, VS_Kobetu->y(), VS_Kobetu->width(),
        page5->height() - VS_Kobetu->y() - 10);
  place(frKobetu, frKobetu->x(), frKobetu->y(), VS_Kobetu->x() - frKobetu->x(), frKobetu->height());
  const int top4 = twipsToPx(
      KobetuSplitterTop(qtui::pxToTwips(picSplitter4->y()), qtui::pxToTwips(page5->height())));
  // A shorter page pushes the bar up. That position is not stored; only the end of a drag is.
  place(picSplitter4, picSplitter4->x(), top4, frKobetu->width() - picSplitter4->x() - 5,
        kSplitterPx);
  place(frCntMin, frCntMin->x(), frCntMin->y(), frKobetu->width() - frCntMin->x() - 5,
        picSplitter4->y() - frCntMin->y() - 10);
  place(frFlex, frFlex->x(), picSplitter4->y() + kSplitterPx + 5,
        frKobetu->width() - frFlex->x() - 5, frFlex->height());
  // When the range shrinks the scroll bar pulls its value back into it, and the valueChanged
  // handler slides the content along. A page higher than the content leaves nothing to scroll.
  VS_Kobetu->setRange(0, std::max(0, frKobetu->height() - page5->height()));
  // Comes last, because the pages lay their content out in the frames sized above.
  for (const auto& page : pages)
    if (page) page->layOut();
  // Unlocks only if this call got the lock, so that a lock held by a caller stays in place.
  if (locked) qtui::LockWindow(nullptr);
}

void frm要員設定::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    LastTyped.forget();
    if (CloseBoxPresses(e, m_closing, this, [this] { cmd閉じる_Click(1); })) return;
    // The size shown after a failed read is no size the user chose.
    if (!m_read.readFailed()) commands.saveSize(this);
    e->accept();
  });
}

// The list is searched to its end on a click, so a widget added twice would open both pages.
void frm要員設定::addHelpLink(QWidget* link, const QString& page) {
  m_helpLinks.emplace_back(link, page);
  link->installEventFilter(this);
}

// Handles help links, splitter drags and the grid's keys and mouse presses. Only the keys listed
// below are swallowed by returning true; the rest goes on to the widget.
bool frm要員設定::eventFilter(QObject* o, QEvent* e) {
  const QEvent::Type t = e->type();
  // A release that a control left unhandled comes up to its container: a
  // link opens its page only for a click on itself.
  if (t == QEvent::MouseButtonRelease)
    for (const auto& [link, page] : m_helpLinks)
      if (o == link && !link->childAt(static_cast<QMouseEvent*>(e)->position().toPoint()))
        OpenHelpPage(page);
  // Mouse tracking is off on the bars, so Qt sends moves only while a button is held and each
  // "move" belongs to a drag.
  for (int bar = 0; bar < 2; ++bar) {
    if (o != (bar == 0 ? picSplitter : picSplitter4)) continue;
    if (t == QEvent::MouseButtonPress) picSplitter_Mouse(bar, QStringLiteral("down"));
    if (t == QEvent::MouseMove) picSplitter_Mouse(bar, QStringLiteral("move"));
    if (t == QEvent::MouseButtonRelease) picSplitter_Mouse(bar, QStringLiteral("up"));
  }
  if (o == flx要員設定 && t == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    // The number pad adds a modifier of its own; it is taken out so that keys from there compare
    // like the others.
    flx要員設定_KeyDown(key, k->modifiers() & ~Qt::KeypadModifier);
    // Arrow and page keys go on to the grid's own navigation.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete ||
           key == Qt::Key_Backspace || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
           (k->modifiers() == Qt::ControlModifier &&
            (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V));
  }
  // Runs before the view's own handling and does not swallow the press, so the view still gets it.
  if (o == flx要員設定->viewport() && t == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    flx要員設定_MouseDown(m->button(), m->globalPosition().toPoint());
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace conditions
