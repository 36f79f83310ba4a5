#include "qtui/command_guard.h"

#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "common/data_stamp.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "db/db_recordsets.h"
#include "qtui/busy_input.h"
#include "qtui/error_guard.h"

namespace qtui {

namespace {

Command*& runningCommand() {
  static Command* running = nullptr;
  return running;
}

// What runs for `owner` while it lives.
struct OwnedAction {
  QPointer<QObject> owner;
  std::function<void()> run;
};
// Those of owners gone dropped.
std::vector<OwnedAction>& living(std::vector<OwnedAction>& actions) {
  std::erase_if(actions, [](const OwnedAction& a) { return !a.owner; });
  return actions;
}
std::vector<OwnedAction>& cutShortFollowers() {
  static std::vector<OwnedAction> followers;
  return living(followers);
}
// What the window system's request to close a window runs, if not its own
// close.
std::vector<OwnedAction>& closeRequests() {
  static std::vector<OwnedAction> requests;
  return living(requests);
}

int loopLevel() { return QThread::currentThread()->loopLevel(); }

std::function<void()> closeRequestOf(const QWidget* window) {
  for (const OwnedAction& r : closeRequests())
    if (r.owner == window) return r.run;
  return {};
}
// The request to close `window`, carried out as the window system's is.
void carryOutCloseRequest(QWidget* window) {
  if (const std::function<void()> close = closeRequestOf(window))
    runReportingErrors(window, close);
  else
    window->close();
}

constexpr char kStaysWhileWaiting[] = "tessalyStaysWhileWaiting";

void bringForward(QWidget* window) {
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

Command::Command(const QObject* context)
    : m_read(common::CommandRead::Kind::Given),
      m_outer(runningCommand()),
      m_context(context),
      m_level(loopLevel()) {
  runningCommand() = this;
  m_read.nameBy([this] { return title(); });
  // A failed open of an earlier command stops nothing of this one. (Its box
  // is still shown once in a run: what a command could not read and nobody
  // told is told at its end.)
  m_openErr = db::OpenErr();
  db::OpenErr() = 0;
}

Command::~Command() {
  for (const QPointer<QWidget>& w : m_disabled)
    if (w && !w->isEnabled()) w->setEnabled(true);
  if (m_erred || m_read.failed()) {
    const std::vector<OwnedAction> told = cutShortFollowers();
    for (const OwnedAction& f : told)
      if (f.owner) runReportingErrors(f.owner, f.run);
  }
  tellUntold();
  // The command waiting for this one goes on as it was.
  if (m_outer) db::OpenErr() = m_openErr;
  runningCommand() = m_outer;
  // What the user gave while its change kept the program busy goes now.
  CommandEnds(this);
  if (m_closeAtEnd.empty()) return;
  // The stop asked for ends with the work; the close is a command of its own.
  shell::state().StopFlag = 0;
  for (const QPointer<QWidget>& w : m_closeAtEnd)
    if (w) QTimer::singleShot(0, w, [w = w.data()] { carryOutCloseRequest(w); });
}

QString Command::title() const {
  const QString title = m_title.isEmpty() ? errorTitle(m_context) : m_title;
  return title.isEmpty() ? shell::state().AppTitle : title;
}

void Command::tellUntold() {
  const QString untold = m_read.untoldText();
  if (untold.isEmpty()) return;
  try {
    common::TellFailedReadText(
        untold, title(),
        QStringLiteral("すべてを読み込めなかったため、この操作は完了していません。\r\n") +
            common::FailedReadAdvice(m_read.anotherProgramHeld()));
  } catch (...) {
    reportCurrentError(m_context);
  }
}

Command* Command::running() { return runningCommand(); }

bool Command::beginsNow() {
  const Command* c = runningCommand();
  return !c || loopLevel() > c->m_level;
}

void Command::name(const QString& title) {
  if (m_title.isEmpty()) m_title = title;
}

void Command::disabled(QWidget* window) { m_disabled.emplace_back(window); }

Command::Wait::Wait(QWidget* window) : m_command(runningCommand()) {
  if (!m_command) return;
  m_outer = m_command->m_waitsFor;
  m_command->m_waitsFor = window;
}

Command::Wait::~Wait() {
  if (m_command) m_command->m_waitsFor = m_outer;
}

void Command::staysWhileWaiting(QWidget* window) { window->setProperty(kStaysWhileWaiting, true); }

bool Command::refusesClose(QWidget* window) {
  QWidget* waited = nullptr;
  bool disabled = false;
  for (const Command* c = runningCommand(); c; c = c->m_outer) {
    if (!waited && c->m_waitsFor && c->m_waitsFor->isVisible()) waited = c->m_waitsFor;
    for (const QPointer<QWidget>& w : c->m_disabled) disabled = disabled || w == window;
  }
  disabled = disabled && !window->isEnabled();
  const bool staying = window->property(kStaysWhileWaiting).toBool();
  const bool stays = waited && waited != window && staying;
  if (disabled || stays) {
    if (waited) bringForward(waited);
    return true;
  }
  // Closed now, the window would go (or end the program) under the work of
  // the command that runs.
  if (!staying || beginsNow()) return false;
  runningCommand()->askToStopForClose(window);
  return true;
}

void Command::closeRequestRuns(QWidget* window, std::function<void()> close) {
  closeRequests().push_back({window, std::move(close)});
}

bool Command::takesCloseRequest(QWidget* window) {
  if (refusesClose(window)) return true;
  if (!closeRequestOf(window)) return false;
  // Run once the window's own close has let go of it: what it runs closes
  // the window as the program closes it.
  QTimer::singleShot(0, window, [window] { carryOutCloseRequest(window); });
  return true;
}

void Command::askToStopForClose(QWidget* window) {
  if (std::find(m_closeAtEnd.begin(), m_closeAtEnd.end(), window) != m_closeAtEnd.end()) return;
  const QString work = m_title.isEmpty() ? QStringLiteral("処理") : u'「' + m_title + u'」';
  if (ui::services().msgBox(work + QStringLiteral("を実行中です。\r\n\r\n中止して閉じますか？"),
                            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                            QStringLiteral("実行中")) != ui::vbYes)
    return;
  shell::state().StopFlag = -1;
  m_closeAtEnd.emplace_back(window);
}

void Command::followCutShort(QObject* owner, std::function<void()> putRight) {
  cutShortFollowers().push_back({owner, std::move(putRight)});
}

}  // namespace qtui
