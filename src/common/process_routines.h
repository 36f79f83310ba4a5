#pragma once
// Waiting for a program that the shell started: whether a process is still
// running, and a wait until it has ended.

#include <QtGlobal>

namespace common {

// True while the process exists and has not ended; one that cannot be found
// or has ended (a zombie awaiting its parent included) counts as ended.
// Lets pending events run.
bool IsProcessRunning(qint64 processId);
// Returns once the process has ended, testing every 10 ms; no time limit
// and no abort.
void WaitProcessEnd(qint64 processId);

}  // namespace common
