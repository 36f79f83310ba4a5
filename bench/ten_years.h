#pragma once
// A first database that has stored ten years of a 151-member roster
// (551 150 rows), for what runs over the whole roster at every open; and
// the ten years before a benchmark's period, stored in its open file.

#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <utility>

#include "common/lock_file.h"
#include "db/db_connections.h"
#include "db/first_database.h"
#include "db/month_snapshots.h"
#include "db/transaction.h"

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

// What the open file holds before the period of 2024/03 (first day 1):
// nothing, the members' days of the ten years before it (the 120 months
// 2014/03 .. 2024/02, every day of them), or those with each of the 120
// months' conditions kept, as a store of each month kept them; or the
// eleven months before it, without or with their conditions kept so: the
// ward's first year, for a list of the same months as the ten years'.
enum class Past { None, TenYears, TenYearsKept, ElevenMonths, ElevenMonthsKept };

// Stores the past into the open database, whose members and conditions
// are set; false when it could not be written.
inline bool storePast(Past past) {
  if (past == Past::None) return true;
  // The months stored, the last 2024/02: from 2014/03 or from 2023/04.
  const int months = past == Past::ElevenMonths || past == Past::ElevenMonthsKept ? 11 : 120;
  const int firstIndex = 2024 * 12 + 2 - months;  // 2024/03 less `months`, from year 0
  const auto monthAt = [firstIndex](int at) {
    return std::pair{(firstIndex + at) / 12, (firstIndex + at) % 12 + 1};
  };
  const auto [firstYear, firstMonth] = monthAt(0);
  const QString firstDay = QDate(firstYear, firstMonth, 1).toString(Qt::ISODate);
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  if (!tx.active() ||
      !cn.runNative(QStringLiteral("WITH RECURSIVE d(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM d "
                                   "WHERE j < julianday('2024-02-29') - julianday(?1)) "
                                   "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT ID, "
                                   "date(?1, '+' || j || ' days'), (ID + j) % 9, j % 7 = 0 "
                                   "FROM T_名簿, d"),
                    {firstDay}))
    return false;
  if (past == Past::TenYearsKept || past == Past::ElevenMonthsKept) {
    // The first month kept as a store keeps it; the others copied from it
    // table by table as the same declarations, which costs a fraction.
    const QString first = db::MonthPrefix(firstYear, firstMonth);
    if (db::SaveCondTables(db::GetCondTableList(), QString(), first) != 0) return false;
    for (int at = 1; at < months; ++at) {
      const auto [year, month] = monthAt(at);
      const QString prefix = db::MonthPrefix(year, month);
      for (const QString& entry : db::GetCondTableList()) {
        if (entry.isEmpty()) continue;
        const QString table = entry.section(u',', 0, 0);
        db::QueryResult made;
        if (!cn.runNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                          {first + table}, &made) ||
            made.rows.size() != 1 ||
            !cn.runNative(made.rows[0][0].toString().replace(first + table, prefix + table)) ||
            !cn.runNative(QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"%2\"")
                              .arg(prefix + table, first + table)))
          return false;
      }
    }
    // Each month's conditions as its store kept them, recorded so.
    for (int at = 0; at < months; ++at) {
      const auto [year, month] = monthAt(at);
      if (!cn.runNative(QStringLiteral("UPDATE \"%1T_PrimeData\" SET 作成年 = ?, 作成月 = ?, "
                                       "基準開始日 = 1, 作成開始日 = 1, 月日数 = ?")
                            .arg(db::MonthPrefix(year, month)),
                        {year, month, QDate(year, month, 1).daysInMonth()}) ||
          !db::RecordSnapshotOrigin(db::MonthPrefix(year, month), db::SnapshotOrigin::Store))
        return false;
    }
  }
  return tx.commit();
}

}  // namespace bench
