// A table's rows and an index's entries read straight from the file's pages
// are what SQL reads, value for value; where the pages do not hold them so,
// or the handle does not read the file as committed, the walk gives up.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include "db/btree_pages.h"

namespace {

// A value as text, its type told: "i:-1", "r:0.5", "t:abc", "b:616263", "n".
QString shown(const db::StoredValue& v) {
  switch (v.type) {
    case SQLITE_INTEGER:
      return QStringLiteral("i:%1").arg(v.whole);
    case SQLITE_FLOAT:
      return QStringLiteral("r:%1").arg(v.real, 0, 'g', 17);
    case SQLITE_TEXT:
      return QStringLiteral("t:") +
             QString::fromUtf8(reinterpret_cast<const char*>(v.bytes), v.size);
    case SQLITE_BLOB:
      return QStringLiteral("b:") +
             QString::fromLatin1(
                 QByteArray(reinterpret_cast<const char*>(v.bytes), v.size).toHex());
    default:
      return QStringLiteral("n");
  }
}

class BtreePages : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file()).constData(), &m_db), SQLITE_OK);
    // Values of every kind a record holds, over many pages: whole numbers
    // of each width and sign, the constants 0 and 1, reals, texts, bytes
    // and nulls.
    exec(
        "CREATE TABLE t (a, b, c); CREATE INDEX t_bc ON t (b, c);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
        "INSERT INTO t SELECT CASE i % 12 WHEN 0 THEN 0 WHEN 1 THEN 1 WHEN 2 THEN -1 "
        "WHEN 3 THEN 127 WHEN 4 THEN -300 WHEN 5 THEN 70000 WHEN 6 THEN -8388609 "
        "WHEN 7 THEN 2147483648 WHEN 8 THEN -140737488355329 WHEN 9 THEN 9223372036854775807 "
        "WHEN 10 THEN -9223372036854775807 - 1 ELSE i * 1000003 END, "
        "CASE i % 5 WHEN 0 THEN 0.5 WHEN 1 THEN -1e300 WHEN 2 THEN NULL WHEN 3 THEN "
        "'日' || i ELSE x'00ff10' END, printf('%04d-04-%02d', 2000 + i, i % 28 + 1) FROM n;"
        "DELETE FROM t WHERE rowid % 7 = 3");
  }
  void TearDown() override { sqlite3_close(m_db); }
  QString file() const { return m_dir.path() + QStringLiteral("/pages.db"); }
  void exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(m_db);
  }
  // Each row (or entry) of `sql` as SQL reads it, a line each, sorted.
  QStringList read(const char* sql) {
    QStringList lines;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList values;
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        values << shown(db::StoredValueOf(sqlite3_column_value(st, c)));
      lines << values.join(u'|');
    }
    sqlite3_finalize(st);
    lines.sort();
    return lines;
  }
  unsigned root(const char* name) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    const unsigned page =
        sqlite3_step(st) == SQLITE_ROW ? static_cast<unsigned>(sqlite3_column_int64(st, 0)) : 0;
    sqlite3_finalize(st);
    return page;
  }
  // The cells the walk hands on, as read() shows rows: a table's led by
  // its row's number; nullopt when it gave up.
  std::optional<QStringList> walked(const char* name, bool index, int fields) {
    QStringList lines;
    if (!db::WalkBtreePages(m_db, root(name), index, fields,
                            [&](int64_t rowid, const db::StoredValue* values, int count) {
                              QStringList line;
                              if (!index) line << QStringLiteral("i:%1").arg(rowid);
                              for (int i = 0; i < count; ++i) line << shown(values[i]);
                              lines << line.join(u'|');
                            }))
      return std::nullopt;
    lines.sort();
    return lines;
  }

  QTemporaryDir m_dir;
  sqlite3* m_db = nullptr;
};

TEST_F(BtreePages, HandRowsAndEntriesAsSqlReadsThem) {
  exec("BEGIN; SELECT count(*) FROM sqlite_master");
  const QStringList rows = read("SELECT rowid, a, b, c FROM t NOT INDEXED");
  ASSERT_GT(rows.size(), 2500);
  EXPECT_EQ(walked("t", false, 3), rows);
  // The values asked for, the first of each record.
  EXPECT_EQ(walked("t", false, 1), read("SELECT rowid, a FROM t NOT INDEXED"));
  // An entry: the index's columns, then the row's number.
  EXPECT_EQ(walked("t_bc", true, 3), read("SELECT b, c, rowid FROM t INDEXED BY t_bc"));
}

// What the walk does not read, and a handle that does not read the file as
// committed: SQL reads it.
TEST_F(BtreePages, GiveUpWhereThePagesDoNotHoldTheRowsAsCommitted) {
  struct Case {
    const char* what;
    const char* change;  // run first, outside a transaction
    const char* begin;   // the transaction the walk runs in, if any
  };
  const Case cases[] = {
      {"no transaction", "", ""},
      {"a write pending", "", "BEGIN; INSERT INTO t VALUES (1, 2, 3)"},
      {"a row that spills onto overflow pages", "INSERT INTO t VALUES (1, zeroblob(5000), 3)",
       "BEGIN; SELECT count(*) FROM sqlite_master"},
      {"WAL mode", "PRAGMA journal_mode = WAL", "BEGIN; SELECT count(*) FROM sqlite_master"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    QFile::remove(file());
    SetUp();
    exec(c.change);
    exec(c.begin);
    EXPECT_EQ(walked("t", false, 3), std::nullopt);
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

// A file whose texts are in UTF-16 holds other bytes than SQL hands on.
TEST_F(BtreePages, GiveUpOnAFileOfUtf16Texts) {
  sqlite3* h = nullptr;
  const QString other = m_dir.path() + QStringLiteral("/utf16.db");
  ASSERT_EQ(sqlite3_open(QFile::encodeName(other).constData(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h,
                         "PRAGMA encoding = 'UTF-16le'; CREATE TABLE u (a); INSERT INTO u VALUES "
                         "('日'); BEGIN; SELECT count(*) FROM u",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_FALSE(db::WalkBtreePages(h, 2, false, 1, [](int64_t, const db::StoredValue*, int) {}));
  sqlite3_close(h);
}

}  // namespace
