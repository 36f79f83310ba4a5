#pragma once
// Database files as a failing disk, a killed program or another program may
// leave them: bytes that are no database, damaged pages, and a date column
// of another type.

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/lock_file.h"
#include "db/connection.h"
#include "db/database_copy.h"
#include "db/first_db_fixture.h"
#include "db/schema.h"

namespace testsupport {

// `size` bytes of a fixed series.
inline QByteArray randomBytes(int size, quint32 seed = 63) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random.bounded(256));
  return bytes;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Declares the column 日付 of `table` (the roster or the holidays) as a
// number. "" or the error text.
inline QString mistypeDate(const QString& file, const QString& table) {
  QString error;
  {
    db::Connection cn;
    if (!cn.Open(file)) return cn.error().text();
    db::schema::Table t = *db::schema::findTable(table);
    for (auto& c : t.columns)
      if (c.name == u"日付") c.type = QStringLiteral("int");
    error = db::schema::runOwnSql(cn, QStringLiteral("DROP TABLE ") + t.name);
    if (error.isEmpty()) error = db::schema::runOwnSql(cn, db::schema::createTableSql(t));
  }
  db::lockfile::releaseUnused();
  return error;
}

// Runs `sql` on the database file, as another program writes it. "" or the
// error text.
inline QString writeWithSqlite(const QString& file, const char* sql) {
  sqlite3* db = nullptr;
  char* error = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK)
    sqlite3_exec(db, sql, nullptr, nullptr, &error);
  const QString text =
      error ? QString::fromUtf8(error)
            : (sqlite3_errcode(db) == SQLITE_OK ? QString() : QStringLiteral("cannot open"));
  sqlite3_free(error);
  sqlite3_close_v2(db);
  return text;
}

// `sql` run on the file as another program writes it, the file then left as
// a file of an earlier build: without the mark of the upgrade's steps that
// run once per file (SQLite's user_version). "" or the error text.
inline QString writeAsAnEarlierBuild(const QString& file, const char* sql) {
  return writeWithSqlite(file, (std::string(sql) + "; PRAGMA user_version = 0").c_str());
}

// The roster of `file` given rows whose shift number is a text, in a
// column declared as a number: the engine keeps the text as it is.
inline QString shiftNumbersAsText(const QString& file) {
  return writeWithSqlite(file,
                         "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES "
                         "(101, '2024-04-01', 'abc'), (102, '2024-04-01', 'abc')");
}

// The period field `field` of T_PrimeData (作成年, 作成月, 月日数 …) given a
// text, in a column declared as a number: the engine keeps the text.
inline QString periodFieldAsText(const QString& file, const QString& field) {
  return writeWithSqlite(
      file, QStringLiteral("UPDATE T_PrimeData SET [%1] = 'abc'").arg(field).toUtf8().constData());
}

// Nine stored rows of one member, the fifth dated '2024/13/45': no date,
// in a column declared as a date. "" or the error text.
inline QString rosterDateThatIsNoDate(const QString& file) {
  return writeWithSqlite(file,
                         "INSERT INTO T_勤務表 (ID, 日付, 勤務No) VALUES "
                         "(101, '2024-04-01', 1), (101, '2024-04-02', 1), (101, '2024-04-03', 2), "
                         "(101, '2024-04-04', 0), (101, '2024/13/45', 1), (101, '2024-04-06', 1), "
                         "(101, '2024-04-07', 2), (101, '2024-04-08', 0), (101, '2024-04-09', 1)");
}

// Overwrites the root page of `table`'s b-tree with bytes of a fixed series,
// as a failing disk would: the file still opens and its schema reads, but
// every read of the table fails. "" or why it was not damaged.
inline QString damagePages(const QString& file, const QString& table) {
  sqlite3* db = nullptr;
  qint64 pageSize = 0, root = 0;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      pageSize = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    const QByteArray name = table.toUtf8();
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      root = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  if (pageSize <= 0 || root <= 1) return QStringLiteral("no page of ") + table;
  QFile f(file);
  const QByteArray garbage = randomBytes(static_cast<int>(pageSize), 11);
  if (!f.open(QIODevice::ReadWrite) || !f.seek((root - 1) * pageSize) ||
      f.write(garbage) != garbage.size())
    return QStringLiteral("cannot write ") + file;
  return QString();
}

// How the index of the stored days (T_勤務表_日付) may come to disagree
// with its rows, as a failing disk or another program may leave it: SQLite's
// quick check passes the file, its integrity check names the damage.
enum class IndexDamage {
  EntriesMissing,    // the rows named have no entries
  EntrySaysAnother,  // their entries keep the shift the rows had before
  EntriesLeft,       // their entries stay after the rows are deleted
};
inline constexpr IndexDamage kIndexDamages[] = {
    IndexDamage::EntriesMissing, IndexDamage::EntrySaysAnother, IndexDamage::EntriesLeft};
inline std::string indexDamageName(IndexDamage d) {
  static const char* const names[] = {"EntriesMissing", "EntrySaysAnother", "EntriesLeft"};
  return names[static_cast<int>(d)];
}
inline void PrintTo(IndexDamage d, std::ostream* os) { *os << indexDamageName(d); }

// The index of the stored days of `file` made again by hand over the same
// rows, but for those of T_勤務表 that the condition `rows` names: their
// entries left out, kept while their shift becomes `shift`, or kept while
// they are deleted, as `damage` says. It is done by another program's
// handle while the index is declared as leaving those rows out, its
// declaration put back after. "" or the error text.
inline QString damageRosterIndex(const QString& file, IndexDamage damage, const QString& rows,
                                 int shift = 0) {
  sqlite3* db = nullptr;
  QString declared;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'T_勤務表_日付'", -1,
                           &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  if (declared.isEmpty()) return QStringLiteral("no index T_勤務表_日付 in ") + file;
  const auto declare = [&file](const QString& sql) {
    return writeWithSqlite(
        file, QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '%1' "
                             "WHERE name = 'T_勤務表_日付'; PRAGMA writable_schema = OFF")
                  .arg(QString(sql).replace(u'\'', QStringLiteral("''")))
                  .toUtf8()
                  .constData());
  };
  QString error = declare(declared + QStringLiteral(" WHERE NOT (") + rows + u')');
  if (!error.isEmpty()) return error;
  const QString write =
      damage == IndexDamage::EntriesMissing ? QStringLiteral("REINDEX T_勤務表_日付")
      : damage == IndexDamage::EntrySaysAnother
          ? QStringLiteral("UPDATE T_勤務表 SET 勤務No = %1 WHERE %2").arg(shift).arg(rows)
          : QStringLiteral("DELETE FROM T_勤務表 WHERE ") + rows;
  error = writeWithSqlite(file, write.toUtf8().constData());
  const QString putBack = declare(declared);
  return error.isEmpty() ? putBack : error;
}

// The files that the start refuses to open: a restore refuses them, and the
// automatic backup neither copies them nor counts them as good copies.
struct DamagedDatabase {
  const char* name;
  std::function<QString(const QString& path)> make;  // "" or why it was not made
  const char* names = "";  // the table and column that a refusal names, "" none
};
inline void PrintTo(const DamagedDatabase& d, std::ostream* os) { *os << d.name; }

inline const std::vector<DamagedDatabase>& damagedDatabases() {
  static const auto written = [](const QByteArray& bytes) {
    return [bytes](const QString& path) {
      return writeBytes(path, bytes) ? QString() : QStringLiteral("cannot write ") + path;
    };
  };
  // The first database, then `change`.
  static const auto changed = [](std::function<QString(const QString&)> change) {
    return [change](const QString& path) {
      QFile::remove(path);
      const QString e = db::CopyDatabaseFile(testdb::templateFile(), path);
      return e.isEmpty() ? change(path) : e;
    };
  };
  static const auto mistyped = [](const QString& table) {
    return changed([table](const QString& path) { return mistypeDate(path, table); });
  };
  static const std::vector<DamagedDatabase> files = {
      {"Empty", written({})},
      {"RandomBytes", written(randomBytes(8192))},
      {"RosterDateOfAnotherType", mistyped(QStringLiteral("T_勤務表")), "T_勤務表.日付"},
      {"HolidayDateOfAnotherType", mistyped(QStringLiteral("T_祝日表")), "T_祝日表.日付"},
      {"RosterShiftNumbersAsText", changed(shiftNumbersAsText), "T_勤務表.勤務No"},
      {"RosterDateThatIsNoDate", changed(rosterDateThatIsNoDate), "T_勤務表.日付"},
      {"PeriodDaysAsText", changed([](const QString& path) {
         return periodFieldAsText(path, QStringLiteral("月日数"));
       }),
       "T_PrimeData.月日数"},
      {"RosterPagesDamaged",
       changed([](const QString& path) { return damagePages(path, QStringLiteral("T_勤務表")); })},
  };
  return files;
}

}  // namespace testsupport
