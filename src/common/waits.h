#pragma once
// Waits that keep the window alive, and the change list through which the
// settings windows tell the control window what they changed. Every wait
// runs on the UI services' clock, so tests never really sleep.

#include <QString>
#include <QStringList>

namespace common {

// Waits `ms` in steps of 10 ms, letting pending events run before each step;
// at least one step, and a set StopFlag ends the wait after the current step.
void WaitMs(long ms);
// Waits `ms` in steps of 10 ms, counting the caller's variable down (it ends
// at 0 or below) and letting pending events run after each step; at least
// one step, and it never ends early.
void DelayMs(int& ms);

// Empties ChangeList and clears DbReplaced.
void ColClear();
// Adds a change name once; a name already there (compared without regard to
// case, as the list's keys are) is ignored.
void ColAdd(const QString& name);
// The entries of ChangeList named in `names`, joined with ","; "" when none.
QString ColJoin(const QStringList& names);

}  // namespace common
