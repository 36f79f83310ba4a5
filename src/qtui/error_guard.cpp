#include "qtui/error_guard.h"

#include <QPointer>
#include <QThread>
#include <QWidget>
#include <optional>

#include "common/command_reads.h"
#include "common/error_report.h"
#include "common/log_files.h"
#include "common/splash.h"
#include "db/db_recordsets.h"
#include "qtui/busy_input.h"
#include "qtui/command_guard.h"
#include "qtui/file_period_windows.h"
#include "qtui/recordset_model.h"

namespace qtui {

QString errorTitle(const QObject* context) {
  for (const QObject* o = context; o; o = o->parent())
    if (const auto* w = qobject_cast<const QWidget*>(o)) {
      if (const QString title = w->window()->windowTitle(); !title.isEmpty()) return title;
      break;
    }
  if (const QWidget* active = QApplication::activeWindow()) return active->windowTitle();
  return QString();
}

void reportCurrentError(const QObject* context) noexcept {
  if (Command* running = Command::running()) running->erred();
  // A failed open is told as a read that failed (by the open's box, the
  // load's or the command's): a box of the error too would tell it twice.
  // So is an error that follows a read another program's hold made fail:
  // the command's box tells that, with what to do.
  bool toldAsRead = common::CommandReadHeld();
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const db::FailedOpenError&) {
    toldAsRead = true;
  } catch (...) {
  }
  if (toldAsRead) {
    try {
      common::WriteLogQuiet(QStringLiteral("読み込み失敗 ") +
                            common::ErrorText(std::current_exception()));
      common::DspSplash(QString());
    } catch (...) {
    }
    return;
  }
  QString title;
  try {
    title = errorTitle(context);
    // A progress text that the failed routine put up goes with it.
    common::DspSplash(QString());
  } catch (...) {
  }
  common::ReportCurrentError(title);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  // What the user gives while the program is busy is not taken.
  const Delivery delivery;
  if (DropsInput(receiver, event)) return true;
  // A window that reads the file's period, while the roster shows another,
  // runs with the file's side in.
  const model::OnPeriodSide side(SideOf(receiver, event));
  // The handler may have deleted the receiver before it raised.
  const QPointer<QObject> alive(receiver);
  // The window system's request to close a window (its close box) is taken
  // as its widget gets it, before a command begins for it.
  const bool close = event->type() == QEvent::Close;
  if (close && event->spontaneous() && receiver->isWidgetType() &&
      static_cast<QWidget*>(receiver)->isWindow() &&
      Command::takesCloseRequest(static_cast<QWidget*>(receiver))) {
    event->ignore();
    return true;
  }
  std::optional<Command> command;
  if (QThread::currentThread() != thread()) {
    // Qt's own helpers in other threads run no command of the user.
  } else if (event->type() == QEvent::EnabledChange) {
    // A window disabled while a command runs is the command's to enable
    // again.
    auto* w = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    if (Command* running = Command::running(); running && w && w->isWindow() && !w->isEnabled())
      running->disabled(w);
  } else if (close && receiver->isWindowType()) {
    // The window of the window system hands a close on to its widget, whose
    // delivery begins the command: one begun here would be a command that
    // the close comes under.
  } else if (Command::beginsNow()) {
    command.emplace(receiver);
  }
  try {
    // A window's close leaves the cell being typed in first: its value is
    // taken before the window's handler closes what it is written through,
    // and a refused one keeps the window open on it.
    if (close && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow() &&
        !commitOpenEditors(static_cast<QWidget*>(receiver))) {
      event->ignore();
      return true;
    }
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportCurrentError(alive.data());
    return true;
  }
}

}  // namespace qtui
