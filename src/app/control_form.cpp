/*
 * Builds the control window from the button and menu tables and leads its commands through
 * click(). Button clicks, menu items, the release of the stop button, the close event and the
 * _Click shell procedures all end there: it resolves whose command runs, turns away roster work
 * that may not start, and calls the handler. The remaining shell procedures bypass it.
 * Construction has an order: buttons and menus fill the lookup tables, then SetBusyMode() uses
 * them, and last the window installs itself for other code.
 */
#include "app/control_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/commands.h"
#include "app/control_layout.h"
#include "app/control_names.h"
#include "app/creation_command.h"
#include "common/program_end.h"
#include "common/shell_state.h"
#include "generator/creation_run.h"
#include "model/period_load.h"
#include "qtui/busy_input.h"
#include "qtui/command_guard.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace app {

namespace {

// Both halves count: item 2 of an array is stored as name#2, a single control as name#-1, for
// example mnuBackGround#-1.
QString key(QStringView name, int index) { return name.toString() + u'#' + QString::number(index); }

QRect twipsRect(const ButtonRow& r) {
  return QRect(qtui::twipsToPx(r.left), qtui::twipsToPx(r.top), qtui::twipsToPx(r.width),
               qtui::twipsToPx(r.height));
}

QFont faceFont(Face face) {
  QFont f;
  switch (face) {
    case Face::Create:
      f = qtui::gothicFont(14.25, true);
      f.setBold(true);
      break;
    case Face::Editor:
      f = qtui::gothicFont(12, false);
      break;
    case Face::Close:
      f = qtui::gothicFont(15.75, true);
      f.setBold(true);
      break;
    case Face::Standard:
      break;
  }
  return f;
}

// A white question mark on a blue disc.
QIcon helpPicture() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 90, 200));
  p.drawEllipse(pm.rect());
  QFont f;
  f.setBold(true);
  f.setPixelSize(12);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(pm);
}

QIcon pictureOf(const QStyle* style, Picture p) {
  switch (p) {
    case Picture::Stop:
      return style->standardIcon(QStyle::SP_BrowserStop);
    case Picture::Clear:
      return style->standardIcon(QStyle::SP_DialogResetButton);
    case Picture::Help:
      return helpPicture();
    case Picture::None:
      break;
  }
  return QIcon();
}

// Sets both roles because it serves plain widgets and buttons alike: a widget filling its
// background uses Window, a button is drawn with Button.
void paintBack(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, c);
  pal.setColor(QPalette::Button, c);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

frm勤務管理::frm勤務管理(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frm勤務管理"));
  setWindowTitle(shell::state().AppTitle);
  m_client = new QWidget(this);
  paintBack(m_client, windowBackColor());
  setCentralWidget(m_client);
  buildButtons(m_client);
  buildMenus();

  // Both timers tick once a second; nothing starts them at design.
  Timer_Caption = new QTimer(this);
  Timer_Caption->setObjectName(ctl::Timer_Caption.toString());
  Timer1 = new QTimer(this);
  Timer1->setObjectName(ctl::Timer1.toString());
  for (QTimer* t : {Timer_Caption, Timer1}) t->setInterval(1000);
  connect(Timer_Caption, &QTimer::timeout, this,
          qtui::reportErrors(this, [this] { Timer_Caption_Timer(*this); }));
  connect(Timer1, &QTimer::timeout, this,
          qtui::reportErrors(this, [this] { Timer1_Timer(*this); }));
  // Dragged by its client area.
  m_client->installEventFilter(this);

  // The client area fits the button column; the border does not resize.
  int bottom = 0;
  // The stop button is left out because its top counts from the overlay, not from the client area.
  // The lowest edge wins: buttons ending at 900 and 1200 twips give 1200.
  for (const ButtonRow& r : buttonRows())
    if (r.name != ctl::cmd停止) bottom = std::max(bottom, r.top + r.height);
  m_client->setFixedSize(qtui::twipsToPx(kClientWidthTwips), qtui::twipsToPx(bottom));
  // Needs the stop button, the overlay, the menus and the final client size, so it follows all of
  // them.
  SetBusyMode(false);
  // Narrow items, so that the four menus of normal mode fit the column;
  // others wait behind the bar's extension.
  menuBar()->setStyleSheet(
      QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 2px; }"));
  // The bar's height is asked for after its style sheet is set, since the padding changes it.
  setFixedSize(m_client->width(), m_client->height() + menuBar()->sizeHint().height());

  // Its commands wait for the windows they open: the program ends only
  // once those are closed.
  qtui::Command::staysWhileWaiting(this);
  // Installed last: from here on other code can reach the window through ui, and its members must
  // be ready.
  ui::installControlWindow(this);
  ui::installShellProcedures(this);
}

frm勤務管理::~frm勤務管理() {
  // Withdraws this window only where it is still the installed one, so that a window installed in
  // the meantime keeps its place.
  if (&ui::controlWindow() == this) ui::installControlWindow(nullptr);
  if (&ui::shellProcedures() == this) ui::installShellProcedures(nullptr);
}

void frm勤務管理::buildButtons(QWidget* client) {
  picDoing = new QWidget(client);
  picDoing->setObjectName(ctl::picDoing.toString());
  paintBack(picDoing, windowBackColor());
  for (const ButtonRow& r : buttonRows()) {
    const bool inOverlay = r.name == ctl::cmd停止;
    auto* b = new QPushButton(r.caption, inOverlay ? picDoing : client);
    b->setObjectName(r.name.toString());
    b->setGeometry(twipsRect(r));
    b->setToolTip(r.tooltip);
    b->setFont(faceFont(r.face));
    paintBack(b, r.back);
    b->setFocusPolicy(Qt::TabFocus);
    b->setIcon(pictureOf(style(), r.picture));
    b->setIconSize(QSize(16, 16));
    m_buttons.insert(r.name.toString(), b);
    if (!r.runs.isEmpty()) m_runs.insert(r.name.toString(), r.runs);
    // The stop button answers the release of any mouse button over it, and
    // nothing else.
    if (inOverlay)
      b->installEventFilter(this);
    else
      connect(b, &QPushButton::clicked, this, [this, name = r.name] { click(name); });
  }
  cmd停止 = m_buttons.value(ctl::cmd停止.toString());
  if (cmd停止) qtui::WorksWhileBusy(cmd停止);
  // The overlay was created before the buttons beside it, and later siblings stack above earlier
  // ones; raised, it can cover them while busy.
  picDoing->raise();
}

void frm勤務管理::buildMenus() {
  const std::span<const MenuRow> rows = menuRows();
  std::vector<QMenu*> parents;  // the open menu of each level
  for (size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& r = rows[i];
    const bool visible = r.shown == Shown::Always;
    const bool submenu = i + 1 < rows.size() && rows[i + 1].level > r.level;
    // parents[n] is the open menu of level n. For rows of levels 0, 1, 2, 1 the last one cuts the
    // stack from two menus to one and joins the bar's menu again. A row may be at most one level
    // deeper than the row before it; a jump would put null pointers on the stack.
    parents.resize(static_cast<size_t>(r.level));
    if (r.level == 0 || submenu) {
      QMenu* m = r.level == 0 ? menuBar()->addMenu(r.captions.value(0))
                              : parents.back()->addMenu(r.captions.value(0));
      m->setObjectName(r.name.toString());
      m->menuAction()->setObjectName(r.name.toString());
      m->menuAction()->setVisible(visible);
      m->menuAction()->setEnabled(r.enabled);
      m_menus.insert(r.name.toString(), m);
      // The heading's action is stored under -1 like a single item, which lets SetBusyMode()
      // disable a whole menu through setMenuEnabled().
      m_actions.insert(key(r.name, -1), m->menuAction());
      parents.push_back(m);
      continue;
    }
    if (!r.runs.isEmpty()) m_runs.insert(r.name.toString(), r.runs);
    for (qsizetype n = 0; n < r.captions.size(); ++n) {
      // Three captions of an array give the indexes 0, 1 and 2; an array with one caption still
      // gets 0, not -1.
      const int index = r.array ? static_cast<int>(n) : -1;
      QAction* a = parents.back()->addAction(r.captions[n]);
      a->setObjectName(r.name.toString());
      if (r.array) a->setProperty("index", index);
      a->setVisible(visible);
      a->setEnabled(r.enabled);
      m_actions.insert(key(r.name, index), a);
      connect(a, &QAction::triggered, this, [this, a, name = r.name, index] {
        // A mark follows the setting that the command itself writes, never
        // the click.
        if (a->isCheckable()) {
          // Qt has already flipped a checkable action when triggered arrives. Flipping it back
          // lets the command see the mark from before the click, and the blocker keeps toggled
          // from being emitted.
          const QSignalBlocker block(a);
          a->setChecked(!a->isChecked());
        }
        click(name, index);
      });
    }
  }
}

// Follows one step of m_runs, not a chain. The result may be the very view passed in, so it must
// not outlive that name.
QStringView frm勤務管理::commandOf(QStringView name) const {
  return m_runs.value(name.toString(), name);
}

void frm勤務管理::click(QStringView name, int index) {
  // A click given here directly (not through the event loop) is a command
  // of its own too, unless it is part of the one running.
  std::optional<qtui::Command> given;
  // A new command lives to the end of click() and so spans the handler and its error report; in a
  // nested click the optional stays empty and the outer command goes on afterwards.
  if (!qtui::Command::running()) given.emplace(this);
  qtui::Command::running()->name(captionOf(name, index));
  // A command that fails ends there; the window takes the next click.
  qtui::runReportingErrors(this, [&] {
    // Resolved first, because both lookups go by the control whose command runs, while the
    // messages name the control clicked. The && matters: RefuseWhileNotFilePeriod is called just
    // for commands classed as Refused.
    const QStringView run = commandOf(name);
    // Work on a roster that is not the file's period does not start.
    if (whileNotFilePeriod(run) == WhileNotFilePeriod::Refused &&
        model::RefuseWhileNotFilePeriod(captionOf(name, index),
                                        QStringLiteral("この操作は行っていません。")))
      return;
    if (const CommandHandler handler = command(run))
      handler(*this, index);
    else
      commandMissing(captionOf(name, index));
  });
}

// A button without text is named by its tooltip, and a name that is neither button nor item stands
// for itself.
QString frm勤務管理::captionOf(QStringView name, int index) const {
  if (const QPushButton* b = button(name)) {
    const QString text = b->text().trimmed();
    return text.isEmpty() ? b->toolTip() : text;
  }
  const QAction* a = action(name, index);
  return a ? a->text().trimmed() : name.toString();
}

QPushButton* frm勤務管理::button(QStringView name) const {
  return m_buttons.value(name.toString());
}

QAction* frm勤務管理::action(QStringView name, int index) const {
  return m_actions.value(key(name, index));
}

QMenu* frm勤務管理::menu(QStringView name) const { return m_menus.value(name.toString()); }

void frm勤務管理::setMenuChecked(const QString& menu, int index, bool checked) {
  if (QAction* a = action(menu, index)) {
    // Qt ignores setChecked on an action that is not checkable, so this comes first. setChecked
    // does not emit triggered, so marking an item does not run its command.
    a->setCheckable(true);
    a->setChecked(checked);
  }
}

bool frm勤務管理::menuChecked(const QString& menu, int index) const {
  const QAction* a = action(menu, index);
  return a && a->isChecked();
}

void frm勤務管理::setMenuEnabled(const QString& menu, int index, bool enabled) {
  if (QAction* a = action(menu, index)) a->setEnabled(enabled);
}

// An unknown item counts as enabled, whereas menuChecked() answers false for one.
bool frm勤務管理::menuEnabled(const QString& menu, int index) const {
  const QAction* a = action(menu, index);
  return !a || a->isEnabled();
}

QString frm勤務管理::menuCaption(const QString& menu, int index) const {
  const QAction* a = action(menu, index);
  return a ? a->text() : QString();
}

void frm勤務管理::ApplyWindowOrder() {
  // Reads the mark on the menu item, so the mark has to be up to date before this is called.
  qtui::SetTopMost(this, menuChecked(ctl::mnuBackGround.toString(), -1));
}

void frm勤務管理::bringToFront() {
  show();
  raise();
  activateWindow();
}

void frm勤務管理::SetBusyMode(bool busy) {
  m_busy = busy;
  cmd停止->setEnabled(busy);
  for (const MenuRow& r : menuRows())
    if (r.offWhileBusy) setMenuEnabled(r.name.toString(), -1, !busy);
  // Idle, the overlay waits out of the client area.
  const QSize client = m_client->size();
  // Busy, the overlay covers the client area and takes the mouse from the buttons beneath. Idle,
  // it starts at 10000 twips, well beyond the client's width of 2955.
  picDoing->setGeometry(busy ? 0 : qtui::twipsToPx(10000), 0, client.width(), client.height());
  picDoing->setVisible(busy);
}

void frm勤務管理::setCaption(const QString& text) { setWindowTitle(text); }
QString frm勤務管理::caption() const { return windowTitle(); }

void frm勤務管理::setRosterStopVisible(bool visible) {
  // Stored before the call, so rosterStopVisible() answers even while showRosterStop is unset.
  m_rosterStop = visible;
  if (showRosterStop) showRosterStop(visible);
}

bool frm勤務管理::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmd停止 && event->type() == QEvent::MouseButtonRelease) click(ctl::cmd停止);
  // The move is handed to the window system; windowHandle() is null until the native window
  // exists.
  if (watched == m_client && event->type() == QEvent::MouseMove &&
      (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) && windowHandle())
    windowHandle()->startSystemMove();
  return QMainWindow::eventFilter(watched, event);
}

bool frm勤務管理::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return QMainWindow::event(event);
}

void frm勤務管理::closeEvent(QCloseEvent* event) {
  // However the window is asked to close (its close box, a stop agreed
  // while a creation ran, the session's end), it runs 閉じる: it goes only
  // with the program, once the user let what is unsaved be stored or go.
  cmd閉じる_Click();
  // A close event arrives accepted, so without ignore() the window would close although the
  // program goes on.
  if (!common::ProgramEnded()) event->ignore();
}

// Called from code, these take the same path as a user's click, with its refusal, error report and
// missing-command notice.
void frm勤務管理::cmd勤務表クリア_Click() { click(ctl::cmd勤務表クリア); }
void frm勤務管理::mnu強制情報更新_Click() { click(ctl::mnu強制情報更新); }
void frm勤務管理::mnu前期データ更新_Click() { click(ctl::mnu前期データ更新); }
void frm勤務管理::mnuRestoreBestTimeTable_Click() { click(ctl::mnuRestoreBestTimeTable); }
void frm勤務管理::cmd閉じる_Click() { click(ctl::cmd閉じる); }

// Shell entries are called directly, not through click(): no refusal is checked here, and an
// exception travels on to the caller.
void frm勤務管理::初期化() {
  if (const auto& f = shellEntries().初期化) f(*this);
}
void frm勤務管理::強制情報更新(bool logFlag) {
  if (const auto& f = shellEntries().強制情報更新) f(*this, logFlag);
}
void frm勤務管理::強制情報更新_後処理() {
  if (const auto& f = shellEntries().強制情報更新_後処理) f(*this);
}
void frm勤務管理::InitMenu(bool flag) {
  if (const auto& f = shellEntries().InitMenu) f(*this, flag);
}
void frm勤務管理::SetCustomMenu() {
  if (const auto& f = shellEntries().SetCustomMenu) f(*this);
}
bool frm勤務管理::ChangeDb(const QString& folder, const QString& fileName) {
  const auto& f = shellEntries().ChangeDb;
  return f && f(*this, folder, fileName);
}
// Has no shell entry and asks the generator directly; without the qualifier the member would call
// itself.
int frm勤務管理::シフト保存確認() { return generator::シフト保存確認(); }
void frm勤務管理::Sub_mnuOptimize_Click() {
  if (const auto& f = shellEntries().Sub_mnuOptimize_Click) f(*this);
}

}  // namespace app
