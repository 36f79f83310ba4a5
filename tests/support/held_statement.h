#pragma once
// Another program that meets the program at one statement of its own
// choosing, read or write: just before the n-th statement of the program's
// connection (counted from the arming) it takes the file for a write, or,
// when the program holds the file already (a transaction that has read or
// written), it reads the file and keeps reading, which keeps the program's
// commit out. It lets go as soon as the program has met its hold.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "db/connection.h"
#include "support/held_read.h"

namespace testsupport {

// A statement that reads or writes the file (not a transaction's own
// BEGIN, COMMIT, SAVEPOINT, RELEASE or ROLLBACK).
inline bool readsOrWrites(sqlite3_stmt* st, const char* sql) {
  if (!sql) return false;
  if (isReadStatement(st, sql)) return true;
  const QByteArray first = QByteArray(sql).trimmed().left(9).toUpper();
  for (const char* control : {"BEGIN", "COMMIT", "END", "SAVEPOINT", "RELEASE", "ROLLBACK"})
    if (first.startsWith(control)) return false;
  return !sqlite3_stmt_readonly(st);
}

class HeldAtStatement {
 public:
  // Held at the `nth` statement of `cn` (open) from now on; 0 only counts.
  HeldAtStatement(db::Connection& cn, int nth) : m_cn(cn), m_nth(nth) {
    EXPECT_NE(cn.handle(), nullptr) << "the program's connection is not open";
    arm();
  }
  ~HeldAtStatement() { disarm(); }
  HeldAtStatement(const HeldAtStatement&) = delete;
  HeldAtStatement& operator=(const HeldAtStatement&) = delete;

  // The connection opened anew since: counted on.
  void follow() {
    if (m_cn.handle() && m_cn.handle() != m_db) arm();
  }
  void disarm() {
    letGo();
    if (m_db && m_cn.handle() == m_db) {
      sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
      sqlite3_busy_timeout(m_db, db::kBusyTimeoutMs);
    }
    m_db = nullptr;
  }
  int statements() const { return m_statements; }
  bool met() const { return m_met; }
  // Whether the hold was a read (the program held the file already).
  bool heldByReading() const { return m_reading; }

 private:
  void arm() {
    m_db = m_cn.handle();
    if (!m_db) return;
    m_path = QString::fromUtf8(sqlite3_db_filename(m_db, "main"));
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &HeldAtStatement::traced, this);
    sqlite3_busy_handler(m_db, &HeldAtStatement::busy, this);
  }
  static int traced(unsigned, void* self, void* statement, void* text) {
    auto* h = static_cast<HeldAtStatement*>(self);
    if (!readsOrWrites(static_cast<sqlite3_stmt*>(statement), static_cast<char*>(text))) return 0;
    if (++h->m_statements == h->m_nth) h->take();
    return 0;
  }
  static int busy(void* self, int) {
    auto* h = static_cast<HeldAtStatement*>(self);
    if (h->m_holder && !h->m_met) {
      h->m_met = true;
      h->letGo();
    }
    return 0;  // the statement or commit fails at once, as under a long hold
  }
  void take() {
    if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_holder, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
      letGo();
      return;
    }
    if (sqlite3_exec(m_holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    m_reading = sqlite3_exec(m_holder, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr,
                             nullptr, nullptr) == SQLITE_OK;
    if (!m_reading) letGo();
  }
  void letGo() { letGoOf(m_holder); }

  db::Connection& m_cn;
  sqlite3* m_db = nullptr;
  QString m_path;
  int m_nth;
  int m_statements = 0;
  sqlite3* m_holder = nullptr;
  bool m_met = false;
  bool m_reading = false;
};

}  // namespace testsupport
