#pragma once
// What one window changes under the windows that stay open beside it: the
// tally, the report sheets and the stored-months window keep rows, lists
// and a file from when they read them. Whatever stores the roster, or reads
// the members, the conditions, the period or another file again, tells
// them, and each reads again what it shows (or closes). Each part told is
// counted in the stamp of the roster's data at once (data_stamp.h), which a
// copy checks before it writes, restores or judges.

#include <QObject>
#include <functional>
#include <memory>

namespace common {

enum DataChange : unsigned {
  // Rows of T_勤務表 were written or deleted.
  kStoredRowsChanged = 1,
  // The members, conditions and period were read again and the roster
  // window rebuilt: after a settings window, a month load, a switch of
  // file, an import or a forced refresh.
  kConditionsReloaded = 2,
  // The parts of the roster's data that a copy may depend on, each told by
  // every write of it and by every reload that finds it changed.
  kFileChanged = 1u << 2,          // another file, or its tables replaced wholesale
  kPeriodChanged = 1u << 3,        // the year, month, first day or days of the period
  kMembersChanged = 1u << 4,       // the members listed, their IDs or their order
  kShiftTypesChanged = 1u << 5,    // the shift types' numbers or abbreviations
  kGroupsChanged = 1u << 6,        // the groups' numbers
  kReservationsChanged = 1u << 7,  // the stored reservations
  kConditionsChanged = 1u << 8,    // every other condition and setting of a creation
  // The roster on the screen: a cell changed by a creation, a hand edit, a
  // paste, an exchange, a restore, an adjustment or a reload of its days.
  // Told once at the end of the command, never counted: nothing stored
  // moved, only the copies made from the roster shown follow it.
  kRosterChanged = 1u << 9,
};
// Every part that the stamp counts (kConditionsReloaded and kRosterChanged
// only tell).
inline constexpr unsigned kAllData = kStoredRowsChanged | kFileChanged | kPeriodChanged |
                                     kMembersChanged | kShiftTypesChanged | kGroupsChanged |
                                     kReservationsChanged | kConditionsChanged;
// What names a member's row, a day or a shift type: a grid of a row per
// member and a column per day, or a list of members, days and types,
// depends on these.
inline constexpr unsigned kRosterShape =
    kFileChanged | kPeriodChanged | kMembersChanged | kShiftTypesChanged;

// Counts the parts told in the stamp at once, and tells every follower once
// the command that made the change has ended (the event loop's next turn),
// all changes told meanwhile as one set: a reload's caller may still put the
// roster's texts back after it, and the followers read the program's data
// whole.
void TellDataChanged(unsigned changes);
// A follower of the change notice, told for as long as the handle lives,
// `owner` lives and the window of `owner` is open: a window closed (or being
// closed) is told nothing, so that a reaction never runs on a window on its
// way out. A window keeps the handle as its last member: it goes first when
// the window is destroyed, before anything its reaction uses.
class DataFollower {
 public:
  DataFollower() = default;
  DataFollower(QObject* owner, std::function<void(unsigned changes)> react);
  ~DataFollower();
  DataFollower(DataFollower&& other) noexcept = default;
  DataFollower& operator=(DataFollower&& other) noexcept;
  DataFollower(const DataFollower&) = delete;
  DataFollower& operator=(const DataFollower&) = delete;
  struct Entry;

 private:
  std::shared_ptr<Entry> m_entry;
};
// `react` runs with each told set while the follower is told.
[[nodiscard]] DataFollower FollowDataChanges(QObject* owner,
                                             std::function<void(unsigned changes)> react);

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
