#pragma once
// While a command changes a file the program is busy: from the change's
// beginning (a command's change, or its first write) until the command
// ends, or the program waits for the user before (a box, a window waited
// for, the event loop with nothing left to do) or runs the pending events
// with no change open.
// Meanwhile the wait cursor shows over its windows, and what the user
// clicks or types is not taken, neither then nor afterwards: given to what
// the screen showed, it would run against what the change made of it
// (another month, a window that has closed, a button that means another
// thing by then). The running command's own stop button still takes its
// clicks, and a window or box that opens meanwhile takes its own input.

class QEvent;
class QObject;
class QWidget;

namespace qtui {

class Command;

// From now on (`on`), the program is busy from each change of a file on;
// off, it is busy no more and input is taken as it comes.
void WatchChangesForBusy(bool on);
// Whether the program is busy now.
bool Busy();
// `ended` has ended: when its change made the program busy, it is busy no
// more (what was given meanwhile goes).
void CommandEnds(const Command* ended);
// Whether the user's input `e`, given to `receiver`, is not taken, the
// program being busy (asked first of every event the program receives,
// within its Delivery).
bool DropsInput(QObject* receiver, QEvent* e);
// An event being delivered, while it lives: a close request that the
// program's own run of the queue delivers straight from the window system
// is the user's (the close box), one made while another event is handled
// is the program's.
class Delivery {
 public:
  Delivery();
  ~Delivery();
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
};
// Runs the pending events, as DoEvents does: while `changeOpen` the program
// is (or becomes) busy and takes no input; otherwise it stops being busy
// first.
void ProcessEventsWhileBusy(bool changeOpen);
// A box or window is about to wait for the user: what was given before it
// is not its own, and is not taken; the program is busy no more.
void DropInputBeforeBox();
// `button` stops the work that runs: it takes its clicks while the program
// is busy.
void WorksWhileBusy(QWidget* button);
// `window` is shown in front and painted now, before the work that follows
// keeps the program from its events (the user's input stays queued).
void ShowNow(QWidget* window);

}  // namespace qtui
