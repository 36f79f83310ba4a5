#pragma once
// Whether a file's counts of its stored days are those its rows give, read
// through SQLite alone: what a test compares after every writer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>

namespace testsupport {

// The days whose counts differ from the rows, one "日付|行数|勤務数" a day
// on either side; "" when they agree.
inline QString CountedDaysApart(const QString& path) {
  sqlite3* db = nullptr;
  QString apart;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return QStringLiteral("cannot open ") + path;
  }
  const char* sql =
      "WITH r AS (SELECT 日付, count(*) AS n, count(勤務No) AS s FROM T_勤務表 WHERE 日付 IS NOT "
      "NULL GROUP BY 日付), k AS (SELECT 日付, 行数 AS n, 勤務数 AS s FROM sys_stored_days) "
      "SELECT 'rows ' || 日付 || '|' || n || '|' || s FROM (SELECT * FROM r EXCEPT SELECT * FROM "
      "k) UNION ALL SELECT 'kept ' || 日付 || '|' || n || '|' || s FROM (SELECT * FROM k EXCEPT "
      "SELECT * FROM r)";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    apart = QString::fromUtf8(sqlite3_errmsg(db));
  } else {
    while (sqlite3_step(st) == SQLITE_ROW)
      apart += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + u'\n';
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return apart;
}

}  // namespace testsupport
