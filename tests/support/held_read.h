#pragma once
// Another program that holds a database file for one read of the program
// only: armed on the program's connection, it takes the file's write lock
// just before the n-th statement that reads the file (counted from the
// arming) and lets it go as soon as that read has met the lock, so that the
// reads before and after it go through (or, asked to, holds it on from
// there, as a program that begins its write in the middle of a command).
// What the file held at that moment is kept, to tell what was written
// after the read that failed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "support/failed_loads.h"

namespace testsupport {

// Every row of every table of an open file, "table: field|field|…", tables
// by name, rows in stored order.
inline QStringList everyRow(sqlite3* db) {
  QStringList tables;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                         -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return tableRows(db, tables);
}

// The same of the file at `path`, read as another program reads it.
inline QStringList everyRow(const QString& path) {
  sqlite3* db = nullptr;
  QStringList rows;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK)
    rows = everyRow(db);
  sqlite3_close(db);
  return rows;
}

// How long the other program holds the file once a read met its hold.
enum class HeldUntil {
  ThatReadFailed,  // it lets go at once: the reads after it go through
  Disarmed,        // it writes on: every read and write after it fails too
};

// Whether `cn` is still open as it was when `db` was its handle and it had
// been closed `generation` times: a connection opened anew may get the
// handle's address again.
inline bool sameOpening(const db::Connection& cn, sqlite3* db, long generation) {
  return cn.handle() == db && cn.generation() == generation;
}

// Another program's hold of the file ends: what it began is rolled back
// and its connection closed (nothing when it holds none).
inline void letGoOf(sqlite3*& holder) {
  if (!holder) return;
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  holder = nullptr;
}

// A statement that reads the file, as the program's reads are counted: a
// SELECT, WITH or PRAGMA that changes nothing.
inline bool isReadStatement(sqlite3_stmt* st, const char* sql) {
  if (!sql || !sqlite3_stmt_readonly(st)) return false;
  const QByteArray first = QByteArray(sql).trimmed().left(6).toUpper();
  return first.startsWith("SELECT") || first.startsWith("WITH") || first.startsWith("PRAGMA");
}

// The statements run on an open connection from now on: each read numbered
// as HeldForOneRead numbers them, each write, with its text and what `mark`
// answered when it ran.
class StatementLog {
 public:
  struct Statement {
    int read;  // its number among the reads; 0 for a write
    QByteArray sql;
    bool marked;
  };
  explicit StatementLog(db::Connection& cn, std::function<bool()> mark = {})
      : m_cn(cn), m_db(cn.handle()), m_generation(cn.generation()), m_mark(std::move(mark)) {
    EXPECT_NE(m_db, nullptr) << "the program's connection is not open";
    if (m_db) sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::traced, this);
  }
  ~StatementLog() {
    if (m_db && sameOpening(m_cn, m_db, m_generation)) sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
  }
  StatementLog(const StatementLog&) = delete;
  StatementLog& operator=(const StatementLog&) = delete;

  // The connection opened anew since: its statements are logged on, the
  // reads numbered on from those before.
  void follow() {
    if (!m_cn.handle() || sameOpening(m_cn, m_db, m_generation)) return;
    m_db = m_cn.handle();
    m_generation = m_cn.generation();
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::traced, this);
  }
  int reads() const { return m_reads; }
  const std::vector<Statement>& statements() const { return m_statements; }
  // The number of the first read from the first statement that `from`
  // takes on (that statement itself when it reads); 0 when there is none.
  int firstReadFrom(const std::function<bool(const Statement&)>& from) const {
    bool seen = false;
    for (const Statement& s : m_statements) {
      seen = seen || from(s);
      if (seen && s.read > 0) return s.read;
    }
    return 0;
  }

 private:
  static int traced(unsigned, void* self, void* statement, void* text) {
    auto* log = static_cast<StatementLog*>(self);
    auto* st = static_cast<sqlite3_stmt*>(statement);
    const char* sql = static_cast<char*>(text);
    const bool marked = log->m_mark && log->m_mark();
    if (isReadStatement(st, sql))
      log->m_statements.push_back({++log->m_reads, sql, marked});
    else if (sql && !sqlite3_stmt_readonly(st))
      log->m_statements.push_back({0, sql, marked});
    return 0;
  }

  db::Connection& m_cn;
  sqlite3* m_db;
  long m_generation;
  std::function<bool()> m_mark;
  int m_reads = 0;
  std::vector<Statement> m_statements;
};

class HeldForOneRead {
 public:
  // Held at the `nth` read of `cn` (which must be open) from now on, of
  // those whose SQL text holds `readOf` when it is given; a hold that the
  // read passes by (it touched no page of the file) or that could not be
  // taken (the program was in the middle of a write) is taken again at the
  // next read. `met` runs when the read meets the hold. Given `countFrom`,
  // the reads are counted from the first at which it answers true.
  HeldForOneRead(db::Connection& cn, int nth, std::function<void()> met = {},
                 const QString& readOf = {}, std::function<bool()> countFrom = {},
                 HeldUntil until = HeldUntil::ThatReadFailed)
      : m_cn(cn),
        m_db(cn.handle()),
        m_generation(cn.generation()),
        m_nth(nth),
        m_onMet(std::move(met)),
        m_readOf(readOf.toUtf8()),
        m_countFrom(std::move(countFrom)),
        m_until(until) {
    EXPECT_NE(m_db, nullptr) << "the program's connection is not open";
    if (!m_db) return;
    m_path = QString::fromUtf8(sqlite3_db_filename(m_db, "main"));
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &HeldForOneRead::traced, this);
    sqlite3_busy_handler(m_db, &HeldForOneRead::busy, this);
  }
  ~HeldForOneRead() { disarm(); }
  HeldForOneRead(const HeldForOneRead&) = delete;
  HeldForOneRead& operator=(const HeldForOneRead&) = delete;

  // The program goes on as it did: the hold gone, the lock waited for again.
  void disarm() {
    letGo();
    // The connection may have been closed or opened again meanwhile.
    if (m_db && sameOpening(m_cn, m_db, m_generation)) {
      sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
      sqlite3_busy_timeout(m_db, db::kBusyTimeoutMs);
    }
    m_db = nullptr;
  }
  // The connection opened anew since: its reads are counted on from those
  // before, and the hold is taken at them.
  void follow() {
    if (m_met || !m_cn.handle() || sameOpening(m_cn, m_db, m_generation)) return;
    letGo();
    m_db = m_cn.handle();
    m_generation = m_cn.generation();
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &HeldForOneRead::traced, this);
    sqlite3_busy_handler(m_db, &HeldForOneRead::busy, this);
  }
  // The hold is taken at a write too, the first whose SQL text holds
  // `readOf` (another program that begins its write just before the
  // program writes); the reads are counted as before.
  void alsoAtWrites() { m_atWrites = true; }
  // A read met the hold.
  bool met() const { return m_met; }
  // The reads counted so far.
  int reads() const { return m_reads; }
  // What the file held when the read met the hold (everyRow).
  const QStringList& rowsWhenMet() const { return m_rowsWhenMet; }

 private:
  bool isRead(sqlite3_stmt* st, const char* sql) const {
    const bool write = m_atWrites && sql && !sqlite3_stmt_readonly(st);
    return (isReadStatement(st, sql) || write) &&
           (m_readOf.isEmpty() || QByteArray(sql).contains(m_readOf));
  }
  static int traced(unsigned, void* self, void* statement, void* text) {
    auto* h = static_cast<HeldForOneRead*>(self);
    // A hold that the last statement passed by is no hold of one read.
    if (!h->m_met) h->letGo();
    if (h->m_met || !h->isRead(static_cast<sqlite3_stmt*>(statement), static_cast<char*>(text)) ||
        !(h->m_counting = h->m_counting || !h->m_countFrom || h->m_countFrom()))
      return 0;
    if (qEnvironmentVariableIsSet("TESSALY_SHOW_HELD_READS"))
      std::fprintf(stderr, "read %d: %s\n", h->m_reads + 1, static_cast<char*>(text));
    if (++h->m_reads >= h->m_nth) h->take();
    return 0;
  }
  static int busy(void* self, int) {
    auto* h = static_cast<HeldForOneRead*>(self);
    if (h->m_holder && !h->m_met) {
      h->m_met = true;
      h->m_rowsWhenMet = everyRow(h->m_holder);
      if (h->m_until == HeldUntil::ThatReadFailed) h->letGo();
      if (h->m_onMet) h->m_onMet();
    }
    return 0;  // the read fails at once, as under a long write
  }
  void take() {
    if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_holder, SQLITE_OPEN_READWRITE,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(m_holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
      return;
    letGo();
  }
  void letGo() { letGoOf(m_holder); }

  db::Connection& m_cn;
  sqlite3* m_db;
  long m_generation;
  QString m_path;
  int m_nth;
  std::function<void()> m_onMet;
  QByteArray m_readOf;
  std::function<bool()> m_countFrom;
  bool m_counting = false;
  HeldUntil m_until;
  bool m_atWrites = false;
  int m_reads = 0;
  sqlite3* m_holder = nullptr;
  bool m_met = false;
  QStringList m_rowsWhenMet;
};

}  // namespace testsupport

namespace testsupport {

// Another program that takes the file at `path` for a write just before
// the `nth` read of it (counted over every connection that this process
// opens to it from now on: the start of the program opens its files anew)
// and holds it until the object goes. Made with `nth` 0, it only logs the
// reads, each with what `mark` answered when it ran (the step the program
// was at), so that a test can choose the reads to hold the file from.
class FileHeldFromARead {
 public:
  struct Read {
    QByteArray sql;
    QString mark;
  };

  FileHeldFromARead(const QString& path, int nth, std::function<QString()> mark = {})
      : m_path(QFileInfo(path).canonicalFilePath()), m_nth(nth), m_mark(std::move(mark)) {
    EXPECT_FALSE(m_path.isEmpty()) << path.toStdString() << " does not exist";
    EXPECT_EQ(armed(), nullptr) << "one such program at a time";
    armed() = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&FileHeldFromARead::opened));
  }
  ~FileHeldFromARead() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&FileHeldFromARead::opened));
    letGoOf(m_holder);
    // The connections still open wait for a lock as the program has them.
    for (sqlite3* db : m_followed) {
      sqlite3_trace_v2(db, 0, nullptr, nullptr);
      sqlite3_busy_timeout(db, db::kBusyTimeoutMs);
    }
    armed() = nullptr;
  }
  FileHeldFromARead(const FileHeldFromARead&) = delete;
  FileHeldFromARead& operator=(const FileHeldFromARead&) = delete;

  // The reads of the file so far.
  const std::vector<Read>& reads() const { return m_reads; }
  // A read met the hold.
  bool met() const { return m_met; }

 private:
  static FileHeldFromARead*& armed() {
    static FileHeldFromARead* held = nullptr;
    return held;
  }
  static int opened(sqlite3* db, const char**, const void*) {
    FileHeldFromARead* h = armed();
    if (!h || h->m_taking) return SQLITE_OK;
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || QFileInfo(QString::fromUtf8(file)).canonicalFilePath() != h->m_path)
      return SQLITE_OK;
    h->m_followed.push_back(db);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &FileHeldFromARead::traced, h);
    return SQLITE_OK;
  }
  static int traced(unsigned event, void* self, void* p, void* x) {
    auto* h = static_cast<FileHeldFromARead*>(self);
    if (event == SQLITE_TRACE_CLOSE) {
      std::erase(h->m_followed, static_cast<sqlite3*>(p));
      return 0;
    }
    auto* st = static_cast<sqlite3_stmt*>(p);
    const char* sql = static_cast<const char*>(x);
    // A hold that the last read passed by (it touched no page) is taken
    // again at the next.
    if (!h->m_met) letGoOf(h->m_holder);
    if (!h->m_met && isReadStatement(st, sql)) {
      h->m_reads.push_back({QByteArray(sql), h->m_mark ? h->m_mark() : QString()});
      if (h->m_nth > 0 && static_cast<int>(h->m_reads.size()) >= h->m_nth) h->take();
    }
    // Set at each statement: the program sets its own wait for a lock once
    // it opened a connection.
    if (h->m_holder) sqlite3_busy_handler(sqlite3_db_handle(st), &FileHeldFromARead::busy, h);
    return 0;
  }
  static int busy(void* self, int count) {
    auto* h = static_cast<FileHeldFromARead*>(self);
    if (h->m_holder) {
      h->m_met = true;
      return 0;  // the read fails at once, as under a long write
    }
    // The program's own connections wait for each other as they do.
    sqlite3_sleep(5);
    return count * 5 < db::kBusyTimeoutMs;
  }
  void take() {
    m_taking = true;
    if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_holder, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(m_holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      letGoOf(m_holder);
    m_taking = false;
  }

  QString m_path;
  int m_nth;
  std::function<QString()> m_mark;
  std::vector<sqlite3*> m_followed;
  std::vector<Read> m_reads;
  sqlite3* m_holder = nullptr;
  bool m_taking = false;
  bool m_met = false;
  // Every open of the file is seen: none takes an idle handle back.
  db::NewHandlesOnly m_newHandles;
};

}  // namespace testsupport
