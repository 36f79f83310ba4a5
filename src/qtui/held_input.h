#pragma once
// What the user clicks or types while a command changes the file is held,
// neither run inside the change nor lost: it is delivered, in the order it
// was given, once the command that was running has ended (as when the
// program was busy and took it up afterwards). A box that the command
// shows once its change has ended would otherwise take the input still
// queued from the window system and drop what is meant for the windows it
// blocks: before a box waits, that input is held too.

namespace qtui {

// Runs the pending events, as DoEvents does. While `changeOpen` (a
// transaction of the file is open), and at the first run after one ended,
// the user's input (keys, clicks, the wheel, the window system's close
// request) is held instead.
void ProcessEventsHoldingInput(bool changeOpen);

// A box is about to wait for the user: the input given before it is held.
void HoldInputBeforeBox();

// The command at `ended` has ended: the input held while it ran is
// delivered now (posted, so that the event loop takes it up as it takes up
// the user's).
void DeliverInputHeldBy(const void* ended);

}  // namespace qtui
