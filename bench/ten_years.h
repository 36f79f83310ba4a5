#pragma once
// A first database that has stored ten years of a 151-member roster
// (551 150 rows), for what runs over the whole roster at every open.

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "common/lock_file.h"
#include "db/first_database.h"

namespace bench {

// How the days are stored: as the program stores them, or at 00:00:00 as
// another program (or an earlier build) may have written them, in a file
// that no open of the program has marked yet.
enum class Days { Alone, AtMidnight };

// Writes the database as `file`; false when it could not be written.
inline bool storeTenYears(const QString& file, Days days = Days::Alone) {
  if (!db::createFirstDatabase(file).isEmpty()) return false;
  db::lockfile::releaseAll();
  const bool atMidnight = days == Days::AtMidnight;
  const QByteArray sql =
      QByteArray(
          "WITH RECURSIVE m(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM m WHERE i < 151), "
          "d(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM d WHERE j < 3649) "
          "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT 100 + i, "
          "date('2015-01-01', '+' || j || ' days')") +
      (atMidnight ? " || ' 00:00:00'" : "") + ", j % 5, 0 FROM m, d" +
      (atMidnight ? "; PRAGMA user_version = 0" : "");
  sqlite3* h = nullptr;
  const bool filled = sqlite3_open(QFile::encodeName(file).constData(), &h) == SQLITE_OK &&
                      sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(h);
  return filled;
}

}  // namespace bench
