// Lays down the sample ward in the program folder, as an installer would:
//   make_sample_ward <program folder> <statements file>
// writes 拡張シフト表/作成例_一般病棟.mde, a copy of the first database with
// the statements of the file run on it. A line "-- @snapshot" of the file
// stores the condition tables as they stand then as the snapshot of the
// month that T_PrimeData names, as the program does when it stores a
// month. A file already there may hold the user's changes and is kept. The
// file appears only once it is complete.

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <cstdio>

#include "common/lock_file.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/db_upkeep.h"
#include "db/first_database.h"
#include "db/month_snapshots.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "db/transaction.h"

namespace {

constexpr int kYear = 2026, kMonth = 5, kFirstDay = 1;

// Splits a script into whole statements; comments and blanks between them
// are left to SQLite.
QStringList statements(const QString& script) {
  QStringList list;
  QString pending;
  for (const QString& line : script.split(u'\n')) {
    pending += line + u'\n';
    if (sqlite3_complete(pending.toUtf8().constData())) {
      list << pending.trimmed();
      pending.clear();
    }
  }
  if (!pending.trimmed().isEmpty()) list << pending.trimmed();
  return list;
}

// The condition tables as the snapshot of the month that T_PrimeData
// names; "" or the error.
QString storeSnapshot() {
  namespace P = db::keys::T_PrimeData;
  const QString prefix =
      db::MonthPrefix(db::GetDt(P::作成年).toLong(), db::GetDt(P::作成月).toLong());
  return db::SaveCondTables(db::GetCondTableList(), QString(), prefix) == 0
             ? QString()
             : QStringLiteral("cannot store the snapshot ") + prefix + QStringLiteral(": ") +
                   db::Cn().error().text();
}

// Runs the script on the open database in one transaction; "" or the error
// with the statement that failed.
QString runScript(const QString& script) {
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  static const QRegularExpression snapshot(QStringLiteral("^-- @snapshot$"),
                                           QRegularExpression::MultilineOption);
  const QStringList parts = script.split(snapshot);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      const QString e = storeSnapshot();
      if (!e.isEmpty()) return e;
    }
    for (const QString& sql : statements(parts[i]))
      if (!cn.runNative(sql)) return cn.error().text() + QStringLiteral("\n") + sql;
  }
  return tx.commit() ? QString() : cn.error().text();
}

QString makeWard(const QString& file, const QString& script) {
  QString e = db::createFirstDatabase(file);
  if (!e.isEmpty()) return e;
  const QFileInfo info(file);
  shell::state().DbPath = info.absolutePath();
  shell::state().DbName = info.fileName();
  if (db::CnOpen() != 0) return QStringLiteral("cannot open ") + file;
  e = runScript(script);
  if (e.isEmpty()) e = db::RebuildHolidayList(kYear, kMonth, kFirstDay);
  db::CnCloseAll();
  db::lockfile::releaseAll();
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample_ward <program folder> <statements file>\n");
    return 2;
  }
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString target = folder + QStringLiteral("/拡張シフト表/作成例_一般病棟.mde");
  if (QFileInfo::exists(target)) return 0;
  QFile data(QString::fromLocal8Bit(argv[2]));
  if (!data.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make_sample_ward: cannot read %s\n", argv[2]);
    return 1;
  }
  shell::setProgramFolder(folder);
  QDir().mkpath(QFileInfo(target).absolutePath());
  // Written under a name the roster files window does not list, then renamed.
  const QString part = target + QStringLiteral(".part");
  const QString e = makeWard(part, QString::fromUtf8(data.readAll()));
  if (!e.isEmpty() || !QFile::rename(part, target)) {
    QFile::remove(part);
    std::fprintf(
        stderr, "make_sample_ward: %s\n",
        (e.isEmpty() ? QStringLiteral("cannot rename ") + part : e).toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
