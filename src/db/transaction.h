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
  bool commit() {
    if (!m_active) return false;
    m_active = false;
    return m_cn.CommitTrans();
  }
  void rollback() {
    if (m_active) m_cn.RollbackTrans();
    m_active = false;
  }

 private:
  Connection& m_cn;
  bool m_active;
};

}  // namespace db
