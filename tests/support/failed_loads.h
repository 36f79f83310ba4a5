#pragma once
// A load made to fail as a user meets it: another program holds the file
// with a begun write transaction while the load runs, or the file lacks a
// saved query that the load reads. And the rows of tables read back whole,
// to tell "unchanged" after every way out of a window.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "db/connection.h"
#include "db/db_connections.h"
#include "support/other_writer.h"

namespace testsupport {

enum class LoadFailure {
  HeldDuringLoad,  // another connection holds a write lock during the load only
  QueryMissing,    // the file lacks the saved query the load reads, for good
  // Another connection has begun its write during the load only: the
  // program's reads go through, its writes meet the lock.
  WriteBegunDuringLoad,
};
inline const char* loadFailureName(LoadFailure how) {
  switch (how) {
    case LoadFailure::HeldDuringLoad:
      return "HeldDuringLoad";
    case LoadFailure::QueryMissing:
      return "QueryMissing";
    case LoadFailure::WriteBegunDuringLoad:
      return "WriteBegunDuringLoad";
  }
  return "";
}
inline void PrintTo(LoadFailure how, std::ostream* os) { *os << loadFailureName(how); }

// A load failing from its making until loadDone(): the file at `path`
// held by another connection with a begun write transaction (locked
// against reads too, or only against writes), or lacking
// the saved query `query` (dropped at the making; it stays dropped). While
// held, the program's connections wait only a moment for the lock, so that
// a load of many reads fails at each without waiting the program's time
// for every one.
class FailingLoad {
 public:
  FailingLoad(LoadFailure how, const QString& path, const QString& query) {
    if (how != LoadFailure::QueryMissing) {
      m_holder = std::make_unique<OtherWriter>(
          path, how == LoadFailure::HeldDuringLoad ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
      wait(1);
      return;
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const QByteArray drop = QStringLiteral("DROP VIEW [%1]").arg(query).toUtf8();
    EXPECT_EQ(sqlite3_exec(db, drop.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << query.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  ~FailingLoad() { loadDone(); }
  FailingLoad(const FailingLoad&) = delete;
  FailingLoad& operator=(const FailingLoad&) = delete;

  // The load is over: another program holding the file lets it go.
  void loadDone() {
    if (!m_holder) return;
    m_holder.reset();
    wait(db::kBusyTimeoutMs);
  }

 private:
  static void wait(int ms) {
    for (db::Connection* cn : {&db::Cn(), &db::CnBase()})
      if (cn->isOpen()) sqlite3_busy_timeout(cn->handle(), ms);
  }
  std::unique_ptr<OtherWriter> m_holder;
};

// Every row of each table of an open file in stored order, "table:
// field|field|…", and a line for a table the file lacks.
inline QStringList tableRows(sqlite3* db, const QStringList& tables) {
  QStringList rows;
  for (const QString& table : tables) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
      rows << table + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
      continue;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList fields;
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      rows << table + QStringLiteral(": ") + fields.join(u'|');
    }
    sqlite3_finalize(st);
  }
  return rows;
}

// The same of the file at `path`.
inline QStringList tableRows(const QString& path, const QStringList& tables) {
  sqlite3* db = nullptr;
  EXPECT_EQ(
      sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  const QStringList rows = tableRows(db, tables);
  sqlite3_close(db);
  return rows;
}

}  // namespace testsupport
