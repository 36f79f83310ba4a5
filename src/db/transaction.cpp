#include "db/transaction.h"

#include "common/command_reads.h"
#include "db/db_connections.h"
#include "db/db_error.h"

namespace db {

namespace {

struct ChangeState {
  CommandChange* top = nullptr;  // began the main connection's transaction
  long undone = 0;
  long failedCommits = 0;
  Error lastFailedCommit;
};

ChangeState& changes() {
  static ChangeState s;
  return s;
}

// The writes (and rollbacks) run on the connection so far.
qint64 writesOf(const Connection& cn) { return cn.contentStamp()[1]; }

}  // namespace

CommandChange::CommandChange() {
  if (!common::RunningCommand()) m_own.emplace();
  m_command = common::RunningCommand();
  if (CnOpen() != 0) {
    m_notBegun = Cn().error();
    return;
  }
  Connection& cn = Cn();
  ChangeBegins();
  cn.keepOpen();
  m_level = cn.BeginTrans();
  if (m_level <= 0) {
    m_notBegun = cn.error();
    cn.endKeepOpen();
    m_level = 0;
    return;
  }
  m_writesAtBegin = writesOf(cn);
  if (m_level == 1) changes().top = this;
}

CommandChange::~CommandChange() { rollback(); }

bool CommandChange::readFailed() const { return m_command->failed(); }

bool CommandChange::commit() {
  if (m_ended) return m_committed;
  if (m_level == 0) {
    // Nothing of it could be written: why it did not begin is why.
    end();
    if (!readFailed()) failed(m_notBegun);
    return false;
  }
  Connection& cn = Cn();
  if (readFailed() || cn.transactionLevel() != m_level) {
    rollback();
    return false;
  }
  if (!cn.CommitTrans()) {
    const Error e = cn.error();
    rollback();
    failed(e);
    // The connection tells why, as the commit left it.
    cn.fail(e);
    return false;
  }
  m_committed = true;
  end();
  return true;
}

void CommandChange::failed(const Error& why) {
  ++changes().failedCommits;
  changes().lastFailedCommit = why;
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
  m_ended = true;
}

void UndoCommandChange() {
  CommandChange* c = changes().top;
  if (c && c->m_command == common::RunningCommand()) c->rollback();
}

long UndoneChanges() { return changes().undone; }

long FailedCommits() { return changes().failedCommits; }

const Error& LastFailedCommit() { return changes().lastFailedCommit; }

}  // namespace db
