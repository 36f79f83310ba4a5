#include "db/db_recordsets.h"

#include <utility>

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/log_files.h"
#include "common/msg_box.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "common/waits.h"
#include "db/db_connections.h"
#include "db/failed_steps.h"

namespace db {

namespace {

struct Module {
  Recordset rs, rsBase;
  int openErr = 0;
  int openErrShown = 0;
};

Module& module() {
  static Module m;
  return m;
}

// Opens a recordset on the connection that `openConnection` makes sure of.
// A failure that is not quiet sets OpenErr and is logged; the box is shown
// as `box` says.
int openOn(Recordset& rs, Connection& cn, int connected, const QString& sql, int readOnly,
           int forwardOnly, int quiet, const Params& params, OpenErrorBox box) {
  OpenErr() = 0;
  Error err;
  if (connected != 0) {
    // The file could not be opened: nothing of it was read.
    err = cn.error().ok() ? lastError() : cn.error();
    if (isReadText(sql)) noteFailedRead(sql, err, false, {});
  } else {
    rs.Close();
    if (rs.Open(sql, cn, forwardOnly ? adOpenForwardOnly : adOpenKeyset,
                readOnly ? adLockReadOnly : adLockOptimistic, params))
      return 0;
    err = rs.error();
  }
  if (quiet == 0) ReportOpenError(err, sql, box);
  return -1;
}

}  // namespace

void ReportOpenError(const Error& err, const QString& sql, OpenErrorBox box) {
  const QString text =
      QString::number(err.number) + QStringLiteral("  ") + err.description +
      QStringLiteral("\r\n\r\nテーブル／クエリのオープンに失敗しました。\r\n\r\nSQL = ") + sql;
  // A command that another program's hold made fail tells that itself, in
  // words, with what to do; so does a command that tells its failed reads
  // in one box of its own (one that tells those another program's hold made
  // fail, when that is why: a read or a write that met the hold), and one
  // that tells the steps such a hold stopped (HeldStepsNoted).
  const bool noted = NotedHeldStep(err);
  if (box != OpenErrorBox::None && !noted && !common::CommandReadHeld() &&
      !common::OneFailedReadBoxHeld(heldElsewhere(err) || heldByReaders(err))) {
    common::NoteFailedReadsTold();
    // Within a transaction the box waits for its end: no box waits for the
    // user while the file is held.
    Cn().whenEnded([text] {
      ui::services().msgBox(text, ui::vbOKOnly | ui::vbSystemModal,
                            QStringLiteral("テーブル／クエリオープンエラー"));
    });
  }
  common::WriteLogQuiet(QStringLiteral("テーブル／クエリオープンエラー ") +
                        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
  OpenErr() = -1;
}

Recordset& Rs() { return module().rs; }
Recordset& RsBase() { return module().rsBase; }
int& OpenErr() { return module().openErr; }
int& OpenErrShown() { return module().openErrShown; }

int RsOpen(const QString& sql, int readOnly, const QString& dbPath, int forwardOnly, int quiet,
           const Params& params) {
  const int connected = CnOpen(dbPath);
  // Marked before the box is up: an open that fails while it is (a timer's)
  // shows none.
  const int shown = std::exchange(OpenErrShown(), -1);
  const int rc = openOn(Rs(), Cn(), connected, sql, readOnly, forwardOnly, quiet, params,
                        shown == 0 ? OpenErrorBox::FirstOfRun : OpenErrorBox::None);
  if (rc == 0) OpenErrShown() = shown;
  return rc;
}

void RsClose() { Rs().Close(); }

Recordset& RsOpenOrRaise(const QString& sql, int readOnly, int forwardOnly, const Params& params) {
  if (RsOpen(sql, readOnly, {}, forwardOnly, 0, params) != 0) {
    const Error& e = lastError();
    throw FailedOpenError(static_cast<int>(e.number), e.description);
  }
  return Rs();
}

void RsUpdate() { Rs().Update(); }

int RsOpenObj(Recordset& rs, const QString& sql, int readOnly, const QString& dbPath,
              int forwardOnly, int quiet, const Params& params) {
  return openOn(rs, Cn(), CnOpen(dbPath), sql, readOnly, forwardOnly, quiet, params,
                OpenErrorBox::Every);
}

int RsOpenOn(Recordset& rs, Connection& cn, const QString& sql, int readOnly, int forwardOnly,
             int quiet, const Params& params) {
  return openOn(rs, cn, 0, sql, readOnly, forwardOnly, quiet, params, OpenErrorBox::Every);
}

void RsCloseObj(Recordset& rs) { rs.Close(); }

void RsUpdateClose(Recordset& rs) {
  rs.Update();
  rs.Close();
}

int RsOpenBase(const QString& sql, int readOnly, const QString& dbPath, int forwardOnly, int quiet,
               const Params& params) {
  const int connected = CnOpenBase(dbPath);
  return openOn(RsBase(), CnBaseInUse(), connected, sql, readOnly, forwardOnly, quiet, params,
                OpenErrorBox::Every);
}

void RsCloseBase() { RsBase().Close(); }

int TryUpdate(Recordset& rs) { return rs.Update() ? 0 : -1; }
int TryMoveNext() { return Rs().MoveNext() ? 0 : -1; }
int TryAddNew(Recordset& rs) { return rs.AddNew() ? 0 : -1; }
int TryUpdateBase(Recordset& rs) { return rs.Update() ? -1 : 0; }

void RsUpdateRetry(Recordset& rs) {
  for (int k = 1; k <= 5; ++k) {
    if (TryUpdate(rs) == 0) return;
    ui::services().sleepMs(10 << (k - 1));
    ui::services().doEvents();
  }
}

void RsMoveNextRetry() {
  if (TryMoveNext() == 0) return;
  for (int k = 1; k <= 10; ++k) {
    common::WaitMs(10L << (k - 1));
    if (TryMoveNext() == 0) return;
  }
}

int RsAddNewRetry(Recordset& rs) {
  for (int k = 0; k < 10; ++k) {
    if (TryAddNew(rs) == 0) return k;
    ui::services().doEvents();
    ui::services().sleepMs(10);
  }
  return -1;
}

void RsUpdateBaseRetry(Recordset& rs) {
  for (int k = 1; k <= 10; ++k) {
    if (TryUpdateBase(rs) != 0) return;
    common::WaitMs(10L << (k - 1));
  }
  const QString text = QStringLiteral("DB更新失敗 Rs.Update");
  common::WriteLogQuiet(text);
  // A command that another program's hold made fail tells that itself, as
  // does one that tells such failures in one box.
  if (!common::CommandReadHeld() &&
      !common::OneFailedReadBoxHeld(heldElsewhere(rs.error()) || heldByReaders(rs.error())))
    common::MyMsgBox(text, 0, QStringLiteral("Warning!"), 400, 100, 5000, {}, -1, {}, -1, {}, -1,
                     1);
}

void resetConnections() {
  Rs().Close();
  RsBase().Close();
  CnCloseAll();
  DsnName().clear();
  OpenErr() = 0;
  OpenErrShown() = 0;
}

}  // namespace db
