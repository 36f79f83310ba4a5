#pragma once
// The box of a step of a command that failed on the file (a write, a table
// opened on a window's own connection): one box for one failure. A step
// that another program's hold stopped says what it did not do, why and
// what to do; one that follows a read of the command that failed so, or
// that the data layer refused because a read of the command failed, leaves
// it to the command's own box.

#include <QString>
#include <functional>
#include <optional>

#include "db/db_error.h"

namespace db {

// Tells that the step failed with `e`: `notDone` (what was not done, a
// line a thing) in the box of a write that met another program's hold
// (common::TellHeldWrite) or its read (common::TellHeldByReaders; the
// command tells no more of that hold), the error itself otherwise, titled
// `title`.
// Nothing is shown (only logged) where the command's box tells the
// failure: a read of the command failed because another program held the
// file, or a box of it told the hold; or `e` is the refusal of a write
// after a read of the command failed.
void TellFailedStep(const Error& e, const QString& notDone, const QString& title, int style);

// While one lives, a step that another program's hold stopped (it writes
// or reads the file) is not told by TellFailedStep nor by the open error
// box of a statement (ReportOpenError), only logged and noted here: the
// one that made it tells that once, or asks about it, itself.
class HeldStepsNoted {
 public:
  HeldStepsNoted();
  ~HeldStepsNoted();
  HeldStepsNoted(const HeldStepsNoted&) = delete;
  HeldStepsNoted& operator=(const HeldStepsNoted&) = delete;
  // The error of the first step stopped so since the making, if any.
  const std::optional<Error>& met() const { return m_met; }

 private:
  friend bool NotedHeldStep(const Error& e);
  HeldStepsNoted* m_outer;
  std::optional<Error> m_met;
};
// True when `e` is another program's hold and a HeldStepsNoted lives: the
// step is noted there, and not told.
bool NotedHeldStep(const Error& e);

// Runs `write`, a write of a window's own setting that follows the
// command's work (a check box stored as the window closes), with reads of
// its own (common::RunOwnWrite): a failure is told in one box as what it
// is, the setting named, and not as the command left undone; another
// program's hold, as a wait for that program. True when it was written.
bool WriteOwnSetting(const QString& setting, const std::function<QString()>& write);
// The same for a setting that is the whole command (a menu's switch, a
// choice of the roster's layout): what shows the setting (its mark, the
// choice) follows only a write that stood. True when it was written.
bool WriteSetting(const QString& setting, const std::function<QString()>& write);

}  // namespace db
