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
// import with the reload that follows, a new period picked with its
// holidays, a store), one transaction of the main connection: committed
// only when no read of the command failed (a change made while no command
// runs is a command of its own), rolled back otherwise and whenever the
// command ends without committing it, so that nothing is put back by a
// later write and the file is never left half changed. It ends before the
// program waits for the user (a box, a question, a window left open, the
// next click): what the command asks, it asks before its change begins or
// after it has ended. From its begin to its end the file is the program's:
// the main connection stays open however the command's routines close it,
// and the base's settings, when the base is that file, are read and
// written inside it. Begun inside another transaction of the same command
// it is a savepoint of it; another command's is refused (the connection
// says why).
class CommandChange {
 public:
  CommandChange();
  // Rolls back what is not committed.
  ~CommandChange();
  CommandChange(const CommandChange&) = delete;
  CommandChange& operator=(const CommandChange&) = delete;

  // It has begun: false when the file could not be opened or the
  // transaction not begun (the connection says why).
  bool active() const { return m_level > 0 && !m_ended; }
  // True when what it changed is the file's now (or it changed nothing);
  // false, all of it rolled back, when a read of the command failed, or
  // when it did not begin or its commit failed (FailedCommits counts it,
  // LastFailedCommit says why: another command's change open, other
  // programs reading the file that keep the commit out).
  bool commit();
  // Rolls back what it changed now, before the command tells why it stops.
  void rollback();

 private:
  friend void UndoCommandChange();
  bool readFailed() const;
  // Counts a commit that failed for `why` (FailedCommits).
  static void failed(const Error& why);
  void end();

  // The command whose reads decide; made here when none runs.
  std::optional<common::CommandRead> m_own;
  const common::CommandRead* m_command;
  long m_level = 0;  // its level on the connection; 0 before it begins
  qint64 m_writesAtBegin = 0;
  Error m_notBegun;  // why it could not begin
  bool m_ended = false;
  bool m_committed = false;
};

// The change of the command running, begun at the top of the connection,
// is rolled back: a load that failed undoes it before it tells the user.
void UndoCommandChange();
// Counts the changes rolled back after they wrote: a load that failed says
// whether the file is as it was.
long UndoneChanges();
// Counts the changes whose commit failed (all of them rolled back): a load
// that read everything tells them as what they are.
long FailedCommits();
// Why the last of them failed.
const Error& LastFailedCommit();

}  // namespace db
