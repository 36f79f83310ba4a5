#pragma once
// Another program in the middle of its work on a database file: a SQLite
// connection of its own that keeps a transaction open until it is gone.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>

namespace testsupport {

class OtherWriter {
 public:
  // `sql` begins the transaction that holds the file, for example
  // "BEGIN EXCLUSIVE; UPDATE …" (a writer) or "BEGIN; SELECT …" (a reader).
  OtherWriter(const QString& path, const char* sql) {
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &m_db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(m_db);
  }
  ~OtherWriter() {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
  }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;

 private:
  sqlite3* m_db = nullptr;
};

}  // namespace testsupport
