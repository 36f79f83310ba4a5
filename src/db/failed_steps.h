#pragma once
// The box of a step of a command that failed on the file (a write, a table
// opened on a window's own connection): one box for one failure. A step
// that another program's hold stopped says what it did not do, why and
// what to do; one that follows a read of the command that failed so, or
// that the data layer refused because a read of the command failed, leaves
// it to the command's own box.

#include <QString>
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
// or reads the file) is not told by TellFailedStep, only logged and noted
// here: the one that made it tells that once, or asks about it, itself.
class HeldStepsNoted {
 public:
  HeldStepsNoted();
  ~HeldStepsNoted();
  HeldStepsNoted(const HeldStepsNoted&) = delete;
  HeldStepsNoted& operator=(const HeldStepsNoted&) = delete;
  // The error of the first step stopped so since the making, if any.
  const std::optional<Error>& met() const { return m_met; }

 private:
  friend void TellFailedStep(const Error&, const QString&, const QString&, int);
  HeldStepsNoted* m_outer;
  std::optional<Error> m_met;
};

}  // namespace db
