#pragma once
// A transaction that rolls back when it goes out of scope uncommitted. Every
// write of more than one row runs inside one; nested guards are savepoints.

#include <optional>

#include "common/command_reads.h"
#include "db/connection.h"

namespace db {

class Transaction {
 public:
  explicit Transaction(Connection& cn) : m_cn(cn), m_active(cn.BeginTrans() > 0) {}
  ~Transaction() {
    if (m_active) m_cn.RollbackTrans();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // False when the transaction could not begin (the connection says why).
  bool active() const { return m_active; }
  // A commit that fails (another connection still reading) leaves the
  // transaction open in SQLite; it is rolled back here, so that later writes
  // do not nest inside it and vanish with it.
  bool commit() {
    if (!m_active) return false;
    if (m_cn.CommitTrans()) {
      m_active = false;
      return true;
    }
    rollback();
    return false;
  }
  void rollback() {
    if (m_active) m_cn.RollbackTrans();
    m_active = false;
  }

 private:
  Connection& m_cn;
  bool m_active;
};

// Reads that belong together run in one transaction, committed when the
// scope ends however it ends: a write made among them is kept, as it would
// be without the guard.
class ReadTogether {
 public:
  explicit ReadTogether(Connection& cn) : m_tx(cn) {}
  ~ReadTogether() { m_tx.commit(); }
  ReadTogether(const ReadTogether&) = delete;
  ReadTogether& operator=(const ReadTogether&) = delete;

 private:
  Transaction m_tx;
};

// What one command changes in the file it works on (a month loaded, an
// import with the reload that follows, a new period with its reload, a
// store), one transaction of the main connection: committed only when no
// read of the command failed (a change made while no command runs is a
// command of its own), rolled back otherwise and whenever the
// command ends without committing it, so that nothing is put back by a
// later write and the file is never left half changed. From its begin to
// its end the file is the program's: the main connection stays open
// however the command's routines close it, and the base's settings, when
// the base is that file, are read and written inside it. Begun inside
// another transaction of the connection it is a savepoint of it.
class CommandChange {
 public:
  enum class Begins {
    Now,
    // When BeginWaitingChange asks (a window of the command takes the step
    // that begins the change); until then the command's writes are each
    // their own.
    WhenAsked,
  };
  explicit CommandChange(Begins begins = Begins::Now);
  // Rolls back what is not committed.
  ~CommandChange();
  CommandChange(const CommandChange&) = delete;
  CommandChange& operator=(const CommandChange&) = delete;

  // Begins it now (nothing when it has begun).
  void begin();
  // It has begun: false when the file could not be opened or the
  // transaction not begun (the connection says why).
  bool active() const { return m_level > 0 && !m_ended; }
  // True when what it changed is the file's now (or it changed nothing);
  // false, all of it rolled back, when a read of the command failed, or
  // when the commit failed (a failed read of the file, told as such).
  bool commit();

 private:
  friend bool CommitCommandChange();
  friend void UndoCommandChange();
  bool readFailed() const;
  void rollback();
  void end();

  // The command whose reads decide; made here when none runs.
  std::optional<common::CommandRead> m_own;
  const common::CommandRead* m_command;
  long m_level = 0;  // its level on the connection; 0 before it begins
  qint64 m_writesAtBegin = 0;
  bool m_ended = false;
  bool m_committed = false;
};

// The change of a command waiting to be asked begins now (nothing when none
// waits).
void BeginWaitingChange();
// The change of the command running, begun at the top of the connection,
// is committed (CommandChange::commit; true when there is none), or rolled
// back: a load that failed undoes it before it tells the user.
bool CommitCommandChange();
void UndoCommandChange();
// Counts the changes rolled back after they wrote: a load that failed says
// whether the file is as it was.
long UndoneChanges();

}  // namespace db
