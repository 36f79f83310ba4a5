#pragma once
// What one window changes under the windows that stay open beside it: the
// tally, the report sheets and the stored-months window keep rows, lists
// and a file from when they read them. Whatever stores the roster, or reads
// the members, the conditions, the period or another file again, tells
// them, and each reads again what it shows (or closes).

#include <QObject>
#include <functional>

namespace common {

enum DataChange : unsigned {
  // Rows of T_勤務表 were written or deleted.
  kStoredRowsChanged = 1,
  // The members, conditions and period were read again and the roster
  // window rebuilt: after a settings window, a month load, a switch of
  // file, an import or a forced refresh.
  kConditionsReloaded = 2,
};

// Tells every follower once the command that made the change has ended
// (the event loop's next turn), all changes told meanwhile as one set: a
// reload's caller may still put the roster's texts back after it, and the
// followers read the program's data whole.
void TellDataChanged(unsigned changes);
// `react` runs with each told set while `owner` lives.
void FollowDataChanges(QObject* owner, std::function<void(unsigned changes)> react);

// Held while a command runs pending events midway (a splash, a progress
// step): the command has not ended, so the followers are told after the
// hold, at the next turn of the event loop.
class DataChangesHeld {
 public:
  DataChangesHeld();
  ~DataChangesHeld();
  DataChangesHeld(const DataChangesHeld&) = delete;
  DataChangesHeld& operator=(const DataChangesHeld&) = delete;
};

}  // namespace common
