#pragma once
// The reads of the data layer that failed, counted beside the stamp of the
// roster's data. The data layer notes each failure here; a load compares
// the counter at its start and end. Its own file so that the data layer's
// lowest routines need nothing else of the core.

#include <QString>
#include <cstdint>

namespace common {

// Beside the stamp, the reads of the data layer that failed: every read
// that fails (a query or table opened, a row walked, the catalogue read, a
// connection opened to read) moves one counter, whether or not a box was
// shown, so that a load tells a failed read from "nothing there" without
// asking each of its reads.
enum class ReadFailure {
  InUse,    // another program holds the file while it writes
  Missing,  // the file lacks the table or query read
  Other,    // any other failure (I/O, a damaged file, a closed connection)
};
// The data layer counts a failed read of `what` (a table, query or file)
// with the database's text `why`.
void NoteFailedRead(const QString& what, const QString& why, ReadFailure kind);
// The reads failed since the program started.
uint32_t FailedReads();
// The user has been told of every read failed so far (a box named what
// could not be read): what a command failed to read is told once.
void NoteFailedReadsTold();
// The reads failed that were told: the counter at the last
// NoteFailedReadsTold.
uint32_t FailedReadsTold();
// What failed after the counter stood at `since` and nobody has told, as
// ReadWatch::failedText: a thing named by a box since then is not named
// again, nor a read that failed because another program held the file once
// a box since then told such a one, or when `holdTold` (a box told the hold
// otherwise). "" when nothing is left to tell.
QString UntoldFailedText(uint32_t since, bool holdTold = false);
// Whether a read failed after the counter stood at `since` because another
// program held the file (as ReadWatch::anotherProgramHeld).
bool FailedWhileHeldSince(uint32_t since);

// A load watched as one read: it failed when any read failed since the
// watch began.
class ReadWatch {
 public:
  ReadWatch() : m_at(FailedReads()) {}
  void restart() { m_at = FailedReads(); }
  bool failed() const { return FailedReads() != m_at; }
  // What could not be read and why, a line each, for the user: "" when
  // nothing failed.
  QString failedText() const;
  // Whether waiting may help: a read failed because another program held
  // the file. A file that lacks what was read, or that cannot be read for
  // another cause, fails again however long one waits.
  bool anotherProgramHeld() const;

 private:
  uint32_t m_at;
};

// Which failed reads a OneFailedReadBox tells.
enum class ToldInOneBox {
  EveryFailure,
  // Only reads that failed because another program held the file: the
  // loads within leave them to it, and tell what else failed themselves.
  HeldFile,
};
// Held while a command that runs through loads and windows tells what it
// could not read itself, in one box at its end (the web site's build; a
// window's opening, for a file another program holds): the boxes of a
// failed read that those loads and windows show are not shown meanwhile.
// The failures still count.
class OneFailedReadBox {
 public:
  explicit OneFailedReadBox(ToldInOneBox which = ToldInOneBox::EveryFailure);
  ~OneFailedReadBox();
  OneFailedReadBox(const OneFailedReadBox&) = delete;
  OneFailedReadBox& operator=(const OneFailedReadBox&) = delete;

 private:
  ToldInOneBox m_which;
};
// True while a command tells its failed reads in one box of its own; with
// `held` (the failure is another program's hold: a read, or a write that
// met it), also while one tells those alone.
bool OneFailedReadBoxHeld(bool held = false);

}  // namespace common
