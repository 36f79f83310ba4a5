#include "db/transaction.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "common/command_reads.h"
#include "db/db_connections.h"
#include "db/db_error.h"

namespace db {

namespace {

struct ChangeState {
  CommandChange* top = nullptr;      // began the main connection's transaction
  CommandChange* waiting = nullptr;  // waits to be asked to begin
  long undone = 0;
};

ChangeState& changes() {
  static ChangeState s;
  return s;
}

// The writes (and rollbacks) run on the connection so far.
qint64 writesOf(const Connection& cn) { return cn.contentStamp()[1]; }

}  // namespace

CommandChange::CommandChange(Begins begins) {
  if (!common::RunningCommand()) m_own.emplace();
  m_command = common::RunningCommand();
  if (begins == Begins::Now)
    begin();
  else if (!changes().waiting)
    changes().waiting = this;
}

CommandChange::~CommandChange() { rollback(); }

void CommandChange::begin() {
  if (m_level != 0 || m_ended) return;
  if (changes().waiting == this) changes().waiting = nullptr;
  if (CnOpen() != 0) return;
  Connection& cn = Cn();
  cn.keepOpen();
  m_level = cn.BeginTrans();
  if (m_level <= 0) {
    cn.endKeepOpen();
    m_level = 0;
    return;
  }
  m_writesAtBegin = writesOf(cn);
  if (m_level == 1) changes().top = this;
}

bool CommandChange::readFailed() const { return m_command->failed(); }

bool CommandChange::commit() {
  if (m_ended) return m_committed;
  if (m_level == 0) {
    m_committed = !readFailed();
    end();
    return m_committed;
  }
  Connection& cn = Cn();
  if (readFailed() || cn.transactionLevel() != m_level) {
    rollback();
    return false;
  }
  if (!cn.CommitTrans()) {
    const Error e = cn.error();
    const bool inUse = isLockCode(sqlite3_errcode(cn.handle()));
    rollback();
    // What the command read is not the file's: as a read that failed, the
    // load around it keeps what it showed before.
    noteFailedRead(QFileInfo(cn.path()).fileName(), e, inUse, {});
    return false;
  }
  m_committed = true;
  end();
  return true;
}

void CommandChange::rollback() {
  if (m_ended) return;
  if (m_level > 0) {
    Connection& cn = Cn();
    const bool wrote = writesOf(cn) != m_writesAtBegin;
    // Levels begun inside it and left open go with it.
    while (cn.isOpen() && cn.transactionLevel() >= m_level) cn.RollbackTrans();
    if (wrote && m_level == 1) ++changes().undone;
  }
  end();
}

void CommandChange::end() {
  if (m_level > 0) Cn().endKeepOpen();
  if (changes().top == this) changes().top = nullptr;
  if (changes().waiting == this) changes().waiting = nullptr;
  m_ended = true;
}

void BeginWaitingChange() {
  if (CommandChange* waiting = changes().waiting) waiting->begin();
}

bool CommitCommandChange() {
  CommandChange* c = changes().top;
  return !c || c->m_command != common::RunningCommand() || c->commit();
}

void UndoCommandChange() {
  CommandChange* c = changes().top;
  if (c && c->m_command == common::RunningCommand()) c->rollback();
}

long UndoneChanges() { return changes().undone; }

}  // namespace db
