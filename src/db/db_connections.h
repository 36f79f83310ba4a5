#pragma once
// The program's connections and the two start-up tests: whether the
// database is in use (its lock file) and whether it opens (with its
// password). Every other access goes through CnOpen.

#include <QString>

#include "db/connection.h"

namespace db {

// The connections of the database module, created on first use. CnCloseAll
// releases them, so the next use gets new ones.
Connection& Cn();      // main connection to the roster database now open
Connection& Cn2();     // second connection (import from another file)
Connection& CnBase();  // base database, reopened at every use
// Name of the data source put into GetDsn's text.
QString& DsnName();

// The connection texts: the Jet form and the ODBC driver form, each
// followed by the file's path.
extern const QString kJetConnectionPrefix;
extern const QString kOdbcConnectionPrefix;
// The text a wrong password gives.
extern const QString kWrongPasswordText;

// 0 open, -1 failed. An empty path reuses an open Cn, else opens
// DbPath/DbName; `usedPath` receives the path used. A path given reopens Cn,
// unless Cn is kept open (Connection::keepOpen): then only its own file
// opens.
int CnOpen(const QString& path = {}, QString* usedPath = nullptr);
// The same for a connection of the caller.
int CnOpenObj(Connection& cn, const QString& path = {}, QString* usedPath = nullptr);
// Opens by the connection mode ("access", "jet", "auto"; any other text as
// "access"), compared in lower case.
int CnOpenByMode(Connection& cn, const QString& path, const QString& mode);
// Opens with a connection text unless the connection is open already.
int CnOpenWithString(Connection& cn, const QString& connectionString);
// Opens CnBase on the path (DbPath/DbName when empty); a path given reopens.
// While Cn changes that same file in a transaction, CnBase stays as it is
// and the base is read and written through Cn.
int CnOpenBase(const QString& path = {}, QString* usedPath = nullptr);
// The connection of the base that the last CnOpenBase chose: CnBase, or Cn.
Connection& CnBaseInUse();
// Closes Cn, Cn2 and CnBase, ignoring every error, and releases them.
void CnCloseAll();
void CloseDb();
// "" when the database opens with that password, else the error's text.
// Leaves every connection closed.
QString CnOpenCheck(const QString& path, const QString& password);
QString GetDsn();

// -1 when the database at `path` is in use by another program, else 0.
int ChkUsingDb(const QString& path);
// True when another holder keeps the file locked.
bool IsFileLocked(const QString& path);

}  // namespace db
