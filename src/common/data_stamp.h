#pragma once
// One stamp of the roster's data, beside the change notice: a counter for
// each part that a copy kept beyond one command may depend on (the file,
// the period, the members, the shift types, the groups, the reservations,
// the other conditions and the stored days). Every write of a part and
// every reload that finds it changed moves its counter (TellDataChanged);
// a copy records the stamp it read at and checks it before it writes,
// restores or judges. Reading it is a copy of a few numbers; it lives in
// memory only, never in the file.
//
// Beside the counters, a journal of the numbers that moved: a member's new
// ID, a shift type's new number or its deletion, a group's new number. A
// copy that keeps such numbers follows them through the moves made since
// its stamp, as the roster grid follows a shift type's new number.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/data_changes.h"
#include "common/failed_reads.h"

namespace common {

// The parts kAllData counts, in bit order.
inline constexpr int kCountedParts = 9;

struct DataStamp {
  std::array<uint32_t, kCountedParts> counts{};
  uint32_t moves = 0;  // the journal's length when read
  // The writes of the data told: the moves of the counters less those told
  // under a NoDataWritten.
  uint32_t written = 0;
};

// The stamp now.
DataStamp ReadDataStamp();
// The parts of `parts` whose counter moved since `then`.
unsigned MovedSince(const DataStamp& then, unsigned parts = kAllData);
// Whether the program wrote a part of the data since `then`.
bool WrittenSince(const DataStamp& then);
// While it lives, the parts told move the stamp and are told to the copies,
// but are no write of the data (WrittenSince): what a reload found changed,
// the program's own bookkeeping (a table written again in its own keying).
class NoDataWritten {
 public:
  NoDataWritten();
  ~NoDataWritten();
  NoDataWritten(const NoDataWritten&) = delete;
  NoDataWritten& operator=(const NoDataWritten&) = delete;

 private:
  bool m_outer;
};
// Moves the counter of each counted part of `changes` (TellDataChanged
// does, with the notice); another file leaves every number unknown.
void MoveDataStamp(unsigned changes);

// The parts named for a user, one a line with a leading "・".
QString DataPartsText(unsigned parts);
// The part that a write to the live table `table` changes; 0 for a table
// no copy depends on (a month's snapshot, the update history, the holiday
// list every reload makes again from the holidays).
unsigned DataPartOfTable(QStringView table);
// The part a row that a recordset writes into `table` tells: none for the
// one-row settings tables, whose keys are written one by one for the
// windows' own state too (sizes, tabs, marks); what stores a condition
// among them tells it itself.
unsigned DataPartOfRowWrite(QStringView table);

// What kind of number a journal entry moves.
enum class Numbered { Member, Shift, Group };
// A number to the number that names the same thing after the move; a
// number mapped to 0 or less names nothing any more (deleted).
using NumberMoves = std::map<int32_t, int32_t>;
// The numbers of `kind` moved (possibly none: only other things of the
// part changed) by a write that told its part.
void NoteNumberMoves(Numbered kind, const NumberMoves& moves);
// The numbers of the kinds of `parts` (members, shift types, groups) may
// name other things now, in ways no journal records: another file, an
// import, a table edited as a table.
void NoteNumbersUnknown(unsigned parts);
// The moves of `kind` since `then`, composed: what each number then names
// now. None when a change since then left the numbers unknown.
std::optional<NumberMoves> NumberMovesSince(const DataStamp& then, Numbered kind);
// The recorded moves of `kind` since `then`, composed, passing over the
// changes that left the numbers unknown: how the numbers written then in a
// table that every recorded move rewrites read now, where no unknown change
// rewrote that table (the stored days, which only a recorded renumbering of
// the shift types rewrites).
NumberMoves RecordedMovesSince(const DataStamp& then, Numbered kind);
// `n` through `moves`: itself when it did not move.
int32_t MovedNumber(const NumberMoves& moves, int32_t n);

// The period, members, shift types, groups and file loaded now compared
// with what was loaded at the last call: the parts found changed are told.
// The loaders call it after every reload.
void NoteLoadedData();

// The box of a load that failed: what could not be read and why (another
// program writing the file; the file lacking a table or query), that
// nothing was written, and `whatNow`; titled `title`. False (nothing shown)
// when the watch saw no failure. Not shown while a command tells its failed
// reads in one box of its own (OneFailedReadBox).
bool TellFailedRead(const ReadWatch& watch, const QString& title, const QString& whatNow);
// The same box from a watch's failedText taken earlier.
void TellFailedReadText(const QString& failedText, const QString& title, const QString& whatNow);
// What to do after a read failed: wait for the other program's write and
// try again when another program held the file (`held`); otherwise mend
// the file, since waiting does not help.
QString FailedReadAdvice(bool held);
// Why a write failed because another program held the file (writes it;
// reads it, when `readers`), and what to do: wait for that program, then
// try again. The file is sound.
QString HeldWriteText(bool readers);
// The box of a write that failed because another program held the file:
// `notDone` (what was not written), why and what to do; titled `title`.
// Not shown when a read of the command running failed so before, or a box
// of it told the hold: the command's box tells that. Once shown, the
// command tells no more of the hold (NoteHoldTold).
void TellHeldWrite(const QString& notDone, const QString& title);
// The box of a change that other programs reading the file kept from being
// written (their reads held the file at its commit; nothing failed to be
// read): `notDone` (what was not written and what stays as it was), why
// and what to do; titled `title`.
void TellHeldByReaders(const QString& notDone, const QString& title);
// The question of a window closed while what was typed in it (`notDone`)
// could not be stored because another program writes the file (reads it,
// when `readers`): true when the user lets it go (はい); else the window
// stays, with what was typed. The command running tells no more of that
// hold, nor of the reads it made fail.
bool AskToLetHeldEntryGo(const QString& notDone, bool readers);
// The box of a read that failed as a load or window words it itself (the
// error of a table it could not open); it tells the command's failed reads
// so far. Not shown while a command tells its failed reads in one box of
// its own (OneFailedReadBox), nor once a read of the command running
// failed because another program held the file (the command's box tells
// it, with what to do).
void TellReadError(const QString& text, int style, const QString& title);

// What a copy read at: the stamp of its read, the parts it depends on, and
// whether the read failed. A read begins when the copy is made and again
// at begin() (or after take()); take() ends it: a read during which a read
// of the data layer failed is not current, whatever the stamp says, until a
// later read succeeds.
class DataRead {
 public:
  explicit DataRead(unsigned dependsOn = kAllData) : m_dependsOn(dependsOn) {}
  // A read of the copy begins now.
  void begin() { m_watch.restart(); }
  // The copy was read now: current unless a read failed since it began.
  void take();
  // A part of the copy read later (a page read at its first display)
  // while `part` watched: a failure there fails the copy's whole read.
  void tookPart(const ReadWatch& part);
  // The owner wrote what the copy holds: current as written (a read that
  // failed before stays failed; nothing is written from it).
  void wrote() {
    m_at = ReadDataStamp();
    m_watch.restart();
  }
  // The parts it depends on that moved since.
  unsigned moved() const { return MovedSince(m_at, m_dependsOn); }
  // The last read failed: nothing may be written, restored or judged from it.
  bool failed() const { return m_failed; }
  // What the failed read could not read, as ReadWatch::failedText.
  const QString& failedText() const { return m_failedText; }
  const DataStamp& stamp() const { return m_at; }
  // `write` is the owner's own write: what it tells is no change made
  // elsewhere, so a read current before it is current after it and the
  // owner does not read its own write again. A read that something else
  // moved before stays moved. Returns what `write` returns.
  template <class Write>
  std::invoke_result_t<Write> ownWrite(Write&& write) {
    struct Written {
      DataRead& read;
      bool current;
      ~Written() {
        if (current) read.wrote();
      }
    } written{*this, moved() == 0};
    return std::forward<Write>(write)();
  }

 private:
  unsigned m_dependsOn;
  DataStamp m_at = ReadDataStamp();
  ReadWatch m_watch;
  bool m_failed = false;
  QString m_failedText;
};

// Follows the change notice for the copy read at `read`, which lives as
// long as the follower: `react` runs with the parts moved whenever any that
// it depends on moved since the read.
[[nodiscard]] DataFollower FollowMovedData(QObject* owner, const DataRead& read,
                                           std::function<void(unsigned)> react);

// The refusal of a copy whose data moved: a box naming what changed, that
// nothing was written, and `whatToDo`; titled `title`. False (nothing
// shown) when `moved` is 0.
bool RefuseMovedData(unsigned moved, const QString& title, const QString& whatToDo);
// The usual advice of a window that holds the user's typing.
QString ReopenAdvice();
// The refusal of a write from a read that failed: a box titled `title`
// naming what could not be read, that nothing was written, and `whatToDo`.
// False (nothing shown) when the read did not fail.
bool RefuseFailedRead(const DataRead& read, const QString& title, const QString& whatToDo);
// The refusal of an action on the rows a grid shows (a deletion, a copy)
// after the grid's read failed: a box titled `title` naming what could not
// be read, that nothing was done, and `whatToDo`. False (nothing shown)
// when the read did not fail.
bool RefuseUnreadRows(const DataRead& read, const QString& title, const QString& whatToDo);

// Forgets what was loaded and the journal (tests); counters keep counting.
void resetDataStamp();

}  // namespace common
