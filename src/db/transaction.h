#pragma once
// A transaction that rolls back when it goes out of scope uncommitted. Every
// write of more than one row runs inside one; nested guards are savepoints.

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

}  // namespace db
