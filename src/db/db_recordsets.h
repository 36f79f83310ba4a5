#pragma once
// The shared recordset Rs, the base database's RsBase, recordsets of the
// caller opened the same way, and the retried update, move and insert.

#include <QString>

#include "common/vb_error.h"
#include "db/recordset.h"

namespace db {

Recordset& Rs();
Recordset& RsBase();
// -1 after an open that failed and was not quiet; cleared by every open.
int& OpenErr();
// -1 after the first failed RsOpen of the run; only that one shows a box.
int& OpenErrShown();

// Which failures of an open show the box of ReportOpenError.
enum class OpenErrorBox {
  Every,       // each one (a recordset of the caller's)
  FirstOfRun,  // this one, the first failure of the run (the shared one)
  None,
};
// How the opens below report a failure that is not quiet: a box titled
// "テーブル／クエリオープンエラー" with the error and the SQL text (as `box`
// says, and while no command tells its failed reads in one box of its own:
// common::OneFailedReadBox), a line in the log, and OpenErr set. Once a
// read of the command running failed because another program held the
// file, the command's own box tells it in words with what to do, and no
// open error box is shown.
void ReportOpenError(const Error& err, const QString& sql, OpenErrorBox box = OpenErrorBox::Every);

// Options are Integer Booleans (-1/0). 0 opened, -1 failed.
int RsOpen(const QString& sql, int readOnly, const QString& dbPath = {}, int forwardOnly = 0,
           int quiet = 0, const Params& params = {});
void RsClose();
// What RsOpenOrRaise raises: a read that failed, counted and reported as
// a failed open; where it is caught it needs no box of its own (the open's
// box, the load's or the command's tells it).
class FailedOpenError : public vb::Error {
 public:
  using vb::Error::Error;
};

// Rs opened as RsOpen does; a failed open (reported by it, unless quiet)
// raises the layer's last error as a FailedOpenError.
Recordset& RsOpenOrRaise(const QString& sql, int readOnly, int forwardOnly = 0,
                         const Params& params = {});
void RsUpdate();
int RsOpenObj(Recordset& rs, const QString& sql, int readOnly, const QString& dbPath = {},
              int forwardOnly = 0, int quiet = 0, const Params& params = {});
// The same on a connection of the caller that is open already.
int RsOpenOn(Recordset& rs, Connection& cn, const QString& sql, int readOnly, int forwardOnly = 0,
             int quiet = 0, const Params& params = {});
void RsCloseObj(Recordset& rs);
void RsUpdateClose(Recordset& rs);
int RsOpenBase(const QString& sql, int readOnly, const QString& dbPath = {}, int forwardOnly = 0,
               int quiet = 0, const Params& params = {});
void RsCloseBase();

// One try each: 0 success, -1 error (TryUpdateBase: -1 success, 0 error).
int TryUpdate(Recordset& rs);
int TryMoveNext();
int TryAddNew(Recordset& rs);
int TryUpdateBase(Recordset& rs);

// Up to 5 tries, sleeping 10, 20, 40, 80, 160 ms after each failure.
void RsUpdateRetry(Recordset& rs);
// One try and up to 10 retries on Rs, waiting 10 ms doubling to 5120 ms.
void RsMoveNextRetry();
// Up to 10 tries with a 10 ms pause: failed tries before success, or -1.
int RsAddNewRetry(Recordset& rs);
// Up to 10 tries, waiting 10 ms doubling; a logged, timed warning when all fail.
void RsUpdateBaseRetry(Recordset& rs);

// Tests: closes every connection and recordset of the module and clears
// its flags and DsnName.
void resetConnections();

}  // namespace db
