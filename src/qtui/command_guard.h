#pragma once
// The places where the program runs what the user gives it (a click, a key,
// a menu item, the close box: Application::notify, and the control
// window's dispatch) run it as one command. A command starts clean of what
// an earlier one's failed open left, is watched as one read
// (common::CommandRead), and however it ends (done, stopped at a failed
// read, refused, an error thrown) the windows it disabled are enabled
// again, the work it left for its end is done, and what it could not read
// and nobody told is told once. While a command waits for a window in an
// event loop of its own, the windows that wait with it (those it disabled,
// the control window and the roster window) close only through that
// window: the window system's request to close one brings it to the front.
// While a command runs its work (a creation, pumping events as it goes),
// the request to close the control or the roster window asks whether to
// stop the work: the request is carried out once the command has ended.
// The request is judged before a command begins for it: the command that
// the delivery of that same request begins is no command it comes under.

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "common/command_reads.h"

class QObject;
class QWidget;

namespace qtui {

class Command {
 public:
  // A command begins for `context`, whose window titles what is told.
  explicit Command(const QObject* context);
  ~Command();
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // The command running now, innermost; null outside every command.
  static Command* running();
  // Whether what Qt delivers now begins a command of its own: none runs, or
  // the one running waits in an event loop of a window it opened (a click
  // in that window is the user's next command).
  static bool beginsNow();

  // Names the command for the user (the caption of its control), unless it
  // has a name.
  void name(const QString& title);
  // `window` was disabled while the command ran.
  void disabled(QWidget* window);
  // An error ended a step of the command (reported where it was caught).
  void erred() { m_erred = true; }
  // Tells what the command could not read and nobody told, in one box: at
  // its end, and before it waits for a window it opened.
  void tellUntold();

  // While it lives, the running command waits for `window` in an event
  // loop of its own (ShowAndWait); outside every command it does nothing.
  class Wait {
   public:
    explicit Wait(QWidget* window);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

   private:
    Command* m_command;
    QPointer<QWidget> m_outer;  // what the command waited for before
  };

  // `window` stays open while a command waits for another window: the
  // control window, whose commands wait, and the roster window they hold.
  static void staysWhileWaiting(QWidget* window);
  // The window system's request to close `window` (its close box) runs
  // `close` in place of the window's own close: the roster window's is the
  // program's close, as the control window's close is.
  static void closeRequestRuns(QWidget* window, std::function<void()> close);
  // Takes the window system's request to close `window` before any command
  // begins for it: refused (refusesClose), or, where closeRequestRuns gave
  // what it runs, run as a command of its own once the window's close has
  // ended. False: the window closes as its own close does.
  static bool takesCloseRequest(QWidget* window);

  // Runs `putRight` while `owner` lives, at the end of every command that
  // a read that failed or an error cut short: a window lays itself out
  // again from what it holds (the roster window its grids).
  static void followCutShort(QObject* owner, std::function<void()> putRight);

 private:
  // Whether the window system's request to close `window` is refused: a
  // running command disabled it, or it stays while a command waits for
  // another window (the window the innermost command waits for then comes
  // to the front), or it stays while a command runs its work: the user is
  // asked whether to stop it, and Yes sets StopFlag and carries the
  // request out once the command has ended.
  static bool refusesClose(QWidget* window);

  // Its name for the user: its own, else its window's title.
  QString title() const;

  common::CommandRead m_read;
  Command* m_outer;
  QPointer<const QObject> m_context;
  QString m_title;
  int m_level;    // the event loop it runs in
  int m_openErr;  // the flag of the command around it, given back at the end
  bool m_erred = false;
  std::vector<QPointer<QWidget>> m_disabled;
  QPointer<QWidget> m_waitsFor;
  // Windows asked to close while it ran, the stop agreed: closed at its end.
  std::vector<QPointer<QWidget>> m_closeAtEnd;

  // The close of `window` asked for while the command runs its work.
  void askToStopForClose(QWidget* window);
};

}  // namespace qtui
