#include "db/db_connections.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "common/lock_file.h"
#include "common/msg_box.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "db/db_password.h"

namespace db {

const QString kJetConnectionPrefix =
    QStringLiteral("provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
const QString kOdbcConnectionPrefix =
    QStringLiteral("driver={Microsoft Access Driver (*.mdb)};dbq=");
const QString kWrongPasswordText =
    QStringLiteral("[Microsoft][ODBC Microsoft Access Driver] パスワードが正しくありません。");

namespace {

struct Module {
  Connection cn, cn2, cnBase;
  bool baseOnCn = false;  // the base's settings go through Cn (CnBaseInUse)
  QString dsnName;
  QString mainPath;  // the file Cn opened last
  // At the program's end: the connections close first, then the locks go.
  ~Module() {
    cn.Close();
    cn2.Close();
    cnBase.Close();
    lockfile::releaseAll();
  }
};

Module& module() {
  static Module m;
  return m;
}

QString currentDbPath() {
  const shell::ShellState& s = shell::state();
  return paths::join(s.DbPath, s.DbName);
}

// The database file named by a connection text ("Data Source=" or "dbq=").
// The path runs to the password that follows it or to the end: a folder
// name may hold ";".
QString pathIn(const QString& connectionString) {
  for (const QString& key : {QStringLiteral("data source="), QStringLiteral("dbq=")}) {
    const qsizetype at = connectionString.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) continue;
    const qsizetype from = at + key.size();
    const qsizetype password =
        connectionString.lastIndexOf(QLatin1String(";pwd="), -1, Qt::CaseInsensitive);
    return connectionString.mid(from, password >= from ? password - from : -1).trimmed();
  }
  return {};
}

// A path given opens that file afresh; none means the database now open,
// and the caller learns its path.
QString pathToOpen(Connection& cn, const QString& path, QString* usedPath) {
  if (!path.isEmpty()) {
    cn.Close();
    return path;
  }
  const QString p = currentDbPath();
  if (usedPath) *usedPath = p;
  return p;
}

bool sameFile(const QString& a, const QString& b) {
  std::error_code ec;
  return std::filesystem::equivalent(QFileInfo(a).filesystemAbsoluteFilePath(),
                                     QFileInfo(b).filesystemAbsoluteFilePath(), ec) &&
         !ec;
}

int openObj(Connection& cn, const QString& path, QString* usedPath, bool isMain) {
  const QString p = pathToOpen(cn, path, usedPath);
  // A connection kept open for a command's change stays on its file.
  if (cn.keptOpen() && cn.path() != paths::toNative(p) &&
      !sameFile(cn.path(), paths::toNative(p))) {
    cn.fail(kErrObjectOpen, describe(kErrObjectOpen));
    return -1;
  }
  const int rc = CnOpenByMode(cn, p, shell::state().DbDriver);
  // A main connection on another file: the program has switched files, and
  // the locks of files nothing holds open any more are released.
  if (isMain && rc == 0 && cn.path() != module().mainPath) {
    module().mainPath = cn.path();
    lockfile::releaseUnused();
  }
  return rc;
}

}  // namespace

Connection& Cn() { return module().cn; }
Connection& Cn2() { return module().cn2; }
Connection& CnBase() { return module().cnBase; }
QString& DsnName() { return module().dsnName; }

int CnOpen(const QString& path, QString* usedPath) { return openObj(Cn(), path, usedPath, true); }

int CnOpenObj(Connection& cn, const QString& path, QString* usedPath) {
  return openObj(cn, path, usedPath, &cn == &Cn());
}

int CnOpenByMode(Connection& cn, const QString& path, const QString& mode) {
  const QString m = mode.toLower();
  if (m == QLatin1String("jet")) return CnOpenWithString(cn, kJetConnectionPrefix + path);
  if (m == QLatin1String("auto")) {
    if (cn.isOpen()) return 0;
    if (CnOpenWithString(cn, kOdbcConnectionPrefix + path) == 0) return 0;
    return CnOpenWithString(cn, kJetConnectionPrefix + path);
  }
  return CnOpenWithString(cn, kOdbcConnectionPrefix + path);
}

int CnOpenWithString(Connection& cn, const QString& connectionString) {
  if (cn.isOpen()) return 0;
  return cn.Open(paths::toNative(pathIn(connectionString))) ? 0 : -1;
}

int CnOpenBase(const QString& path, QString* usedPath) {
  Connection& cn = CnBase();
  const QString p = pathToOpen(cn, path, usedPath);
  // The base is the file that Cn changes in a transaction: a connection of
  // its own would find it locked, and would read it as it was before.
  Connection& main = Cn();
  module().baseOnCn =
      main.isOpen() && main.transactionLevel() > 0 && sameFile(main.path(), paths::toNative(p));
  if (module().baseOnCn || cn.isOpen()) return 0;
  return CnOpenWithString(cn, kJetConnectionPrefix + p);
}

Connection& CnBaseInUse() { return module().baseOnCn ? Cn() : CnBase(); }

void CnCloseAll() {
  Cn().Close();
  Cn2().Close();
  CnBase().Close();
}

void CloseDb() { CnCloseAll(); }

QString CnOpenCheck(const QString& path, const QString& password) {
  CnCloseAll();
  ui::services().doEvents();
  DsnName() = QStringLiteral("MS Access Database");
  Connection& cn = Cn();
  // The first attempt carries no password: it opens only a database
  // without one.
  if (CnOpenWithString(cn, kJetConnectionPrefix + path) == 0 && hasDbPassword(cn) == false) {
    CnCloseAll();
    return {};
  }
  cn.Close();
  DsnName() = QStringLiteral("AccessDb32");
  QString result;
  std::optional<bool> matches;
  if (CnOpenWithString(
          cn, GetDsn() + QStringLiteral("DBQ=") + path + QStringLiteral(";PWD=") + password) != 0)
    result = cn.error().description;
  else if (!(matches = dbPasswordMatches(cn, password)))
    result = cn.error().description;
  else if (!*matches)
    result = kWrongPasswordText;
  CnCloseAll();
  return result;
}

QString GetDsn() { return QStringLiteral("DSN=") + DsnName() + QStringLiteral(";DriverId=25;"); }

int ChkUsingDb(const QString& path) {
  // The file itself by whatever name, or the lock file beside this one.
  const QString lock = lockfile::lockPathFor(path);
  const bool inUse =
      lockfile::fileHeldElsewhere(path) || (QFile::exists(lock) && IsFileLocked(lock));
  if (!inUse) return 0;
  if (shell::state().DebugMode != 0) {
    common::MyMsgBox(QFileInfo(lock).fileName() + QStringLiteral(" 使用中"), 0,
                     QStringLiteral("ChkUsingDb"), 300, 100, 3000, {}, -1, {}, -1, {}, -1, 1);
    return 0;
  }
  return -1;
}

bool IsFileLocked(const QString& path) { return lockfile::isLockedByOther(path); }

}  // namespace db
