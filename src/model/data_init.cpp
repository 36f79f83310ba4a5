/*
 * Returns database contents to their initial state, from a single table up to the whole file. Both
 * InitListedTable and 全て初期化 work through ResetTableData, which accepts a name only after
 * programTable has matched it to the schema and the catalogue. The helpers report by text, empty
 * for success, and show nothing; the first text that is not empty stops the work before the outer
 * transaction commits. Menu marks, the roster in memory and the grids lie outside that
 * transaction, so 全て初期化 resets them only after the commit.
 */
#include "model/data_init.h"

#include <QRegularExpression>
#include <utility>

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/period_days.h"
#include "common/shell_procedures.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/alloc_method.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "model/deleted_owners.h"
#include "model/grid_bridge.h"
#include "model/holiday_list.h"

namespace model {

namespace {

const QString kInitTitle = QStringLiteral("初期化");

void showError(const db::Error& e, const QString& title) {
  common::TellNotDone(e.text(), ui::vbOKOnly, title);
}

// The value a "クリア" reset writes into a column of this declared type.
vb::Variant clearedValue(const QString& type) {
  // Text types are matched by their beginning, so "varchar(50)" gets an empty text; the yes/no
  // types must match exactly. Everything else, dates or an empty type included, gets 0.
  const QString t = type.trimmed().toLower();
  if (t.startsWith(u"text") || t.startsWith(u"char") || t.startsWith(u"varchar"))
    return vb::Variant(QString());
  if (t == u"yesno" || t == u"bit" || t == u"boolean") return vb::Variant(false);
  return vb::Variant(0);
}

// "" when every row was reset, else the error; the table as it was then.
QString clearRows(const QString& table) {
  // Every early return below leaves the transaction without its commit, so rows already updated do
  // not stay changed.
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  if (!tx.active()) return cn.error().text();
  db::Recordset rs;
  if (!rs.Open(QStringLiteral("select * from ") + db::tableRef(cn, table), cn, db::adOpenKeyset,
               db::adLockOptimistic))
    return rs.error().text();
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  const db::catalog::Columns* columns = catalog ? catalog->columns(table) : nullptr;
  if (!columns) return cn.error().text();
  std::vector<vb::Variant> values;
  // Field 0 is skipped so that each row keeps its first column. The values are therefore one
  // position behind the fields: field 3 takes values[2].
  for (int i = 1; i < rs.FieldCount(); ++i)
    values.push_back(clearedValue(columns->type(rs.fieldName(i))));
  for (; !rs.Eof(); rs.MoveNext()) {
    for (int i = 1; i < rs.FieldCount(); ++i) rs.setValue(i, values[i - 1]);
    if (!rs.Update()) return rs.error().text();
  }
  rs.Close();
  return tx.commit() ? QString() : cn.error().text();
}

QString notInitialised(const QString& table, const QString& why) {
  return QStringLiteral("「%1」を初期化できませんでした。\r\n\r\n").arg(table) + why;
}

}  // namespace

bool ReadTableList(std::vector<TableListEntry>& rows, QStringList& columns, QString* why) {
  // Emptied before the first possible failure, so a caller never finds rows of an earlier read
  // after false.
  rows.clear();
  const auto failed = [why](const db::Error& e) {
    if (why) *why = e.text();
    return false;
  };
  if (db::CnOpen() != 0) return failed(db::Cn().error());
  db::Recordset rs;
  if (!rs.Open(QStringLiteral("select * from T_TableList"), db::Cn(), db::adOpenKeyset,
               db::adLockReadOnly))
    return failed(rs.error());
  columns = rs.fieldNames();
  // A table with fewer than five columns yields empty values for the rest instead of a read beyond
  // the last field.
  const auto at = [&rs](int i) { return i < rs.FieldCount() ? rs.value(i) : vb::Variant(); };
  for (; !rs.Eof(); rs.MoveNext())
    rows.push_back({at(0), common::NullToSpc(at(1)), common::NullToSpc(at(2)),
                    common::NullToSpc(at(3)), at(4)});
  return true;
}

bool isInitialisable(const TableListEntry& row) { return row.initType != u"不要"; }

std::optional<QString> programTable(const QString& name) {
  // The schema is asked first, so a foreign name is turned away without opening the database.
  // Callers must keep the two refusals apart: an empty text is a definite no, nullopt means that
  // the catalogue could not be consulted.
  if (!db::schema::findTable(name)) return QString();
  if (db::CnOpen() != 0) return std::nullopt;
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(db::Cn());
  if (!catalog) return std::nullopt;
  const QString found = catalog->table(name);
  return catalog->tables(false).contains(found) ? found : QString();
}

QString notAProgramTable(const QString& name) {
  return QStringLiteral("「") + name +
         QStringLiteral("」はこのプログラムのテーブルではありません。");
}

namespace {

// "" (and `found`) for a table of the program, else why not.
QString programTableOrWhy(const QString& name, QString* found) {
  // Turns the three outcomes of programTable into one text; `found` is written only on success.
  const std::optional<QString> table = programTable(name);
  if (!table) return db::Cn().error().text();
  if (table->isEmpty()) return notAProgramTable(name);
  *found = *table;
  return QString();
}

}  // namespace

QString ResetTableData(const QString& table, const QString& type) {
  const bool remove = type == u"レコード削除";
  // An unknown type returns the success text before the name is looked at, so such a row does not
  // stop a run over the whole list.
  if (!remove && type != u"クリア") return QString();
  QString name;
  // SQL cannot bind a table name as a parameter, so the statements below use the catalogue's
  // spelling in `name`, not the text that was passed in. A refused name is reported as it was
  // given.
  if (const QString why = programTableOrWhy(table, &name); !why.isEmpty())
    return notInitialised(table, why);
  QString why;
  if (!remove)
    why = clearRows(name);
  else if (!db::Cn().Execute(QStringLiteral("delete from ") + db::tableRef(db::Cn(), name)))
    why = db::Cn().error().text();
  return why.isEmpty() ? QString() : notInitialised(name, why);
}

QString InitListedTable(const TableListEntry& row) {
  if (db::CnOpen() != 0) return notInitialised(row.table, db::Cn().error().text());
  db::Connection& cn = db::Cn();
  // Spans both tables: if the planned days off cannot be deleted, the member table is not left
  // emptied alone. clearRows opens its own transaction inside this one.
  db::Transaction tx(cn);
  if (!tx.active()) return notInitialised(row.table, cn.error().text());
  QString why = ResetTableData(row.table, row.initType);
  if (why.isEmpty() && row.table == u"T_名簿")
    why = ResetTableData(QStringLiteral("T_Work_予定休み数"), QStringLiteral("レコード削除"));
  if (why.isEmpty() && !tx.commit()) why = notInitialised(row.table, cn.error().text());
  return why;
}

int DeleteShiftRows(std::optional<int32_t> id) {
  db::CnCloseAll();
  int result = 0;
  if (db::CnOpen() != 0) {
    showError(db::Cn().error(), QString());
    result = -1;
  } else {
    db::Connection& cn = db::Cn();
    QString sql = QStringLiteral("delete from T_勤務表");
    db::Params params;
    // Without an id the statement has no condition and removes the rows of all members.
    if (id) {
      sql += QStringLiteral(" where ID = ?");
      params.push_back(vb::Variant(*id));
    }
    // Every member's days gone, no member deleted here is left to take
    // them back.
    db::Transaction tx(cn);
    // The order matters: each step runs only if the one before succeeded, the record of deleted
    // members is touched only when all rows go, and the commit comes last.
    if (!tx.active() || !cn.Execute(sql, params) ||
        (!id && !ForgetOwnerDeletions(cn, Owner::Member)) || !tx.commit()) {
      // The error is copied before the rollback, which works on the same connection and could
      // replace it. The box appears after the rollback, so no transaction stays open while it
      // waits for the user.
      const db::Error error = cn.error();
      tx.rollback();
      showError(error, QString());
      result = -1;
    }
  }
  db::CnCloseAll();
  return result;
}

QString SplitMemberItem(const QString& item, int position) {
  const QString t = item.trimmed();
  if (!t.contains(u' ')) return t;
  // Every single space separates: "12 A" gives "12" at 0, "A" at 1 and an empty text at 2, and two
  // spaces in a row leave an empty word between them. The position must not be negative.
  const QStringList words = t.split(u' ');
  return position < words.size() ? words[position].trimmed() : QString();
}

namespace {

// Everything of 全て初期化 that the file holds, inside the caller's
// transaction: "" done, else what failed and why.
QString initialiseFile(const std::vector<TableListEntry>& rows, const InitProgress& progress) {
  const int count = static_cast<int>(rows.size()) + 1;  // the list's rows, header included
  for (int i = 1; i < count; ++i) {
    const TableListEntry& row = rows[i - 1];
    // Shows the rows still to come, counting down: with 3 rows the calls are (2, 3), (1, 3) and
    // (0, 3). It stands before the skip so that rows needing no reset move the bar too.
    if (progress.bar) progress.bar(count - i - 1, count - 1);
    if (!isInitialisable(row)) continue;
    if (progress.status)
      progress.status(QString::number(common::NullToZero(row.no)) + u' ' + row.table);
    // Returning here is enough to give up the whole run, because the caller does not commit once
    // it receives a text.
    if (const QString why = ResetTableData(row.table, row.initType); !why.isEmpty()) return why;
  }
  // The allocation method the menu shows afterwards (ResetMenuChecks) goes
  // with the reset: written after it, a failure would leave the reset's
  // value under the menu's mark.
  QString reset = db::ResetSettingsToDefaults();
  if (reset.isEmpty()) reset = db::SetDt(db::keys::T_基本設定::確保優先, db::kAllocMethodAfterInit);
  if (!reset.isEmpty()) return QStringLiteral("設定値を初期化できませんでした。\r\n\r\n") + reset;
  if (!db::DropTablesLike(QStringLiteral("######_T_*")))
    return QStringLiteral("月ごとに保存した条件を削除できませんでした。\r\n\r\n") +
           db::lastError().text();
  // No owner deleted before is left to put back.
  if (!ForgetOwnerDeletions(db::Cn()))
    return QStringLiteral(
               "削除したメンバー・グループ・勤務種別の記録を削除できませんでした。"
               "\r\n\r\n") +
           db::Cn().error().text();
  namespace P = db::keys::T_PrimeData;
  const std::pair<db::SettingName, int> firstPeriod[] = {
      {P::作成年, 2008}, {P::作成月, 1}, {P::基準開始日, 1}, {P::作成開始日, 1}};
  // The period must be in place before the holiday list is rebuilt below, and a failed write ends
  // the run like any other.
  for (const auto& [key, value] : firstPeriod)
    if (const QString why = db::SetDt(key, value); !why.isEmpty())
      return QStringLiteral("作成日を初期化できませんでした。\r\n\r\n") + why;
  // The holiday list goes with the period and holidays it is made from.
  if (const QString why = 休日リスト作成(); !why.isEmpty())
    return kHolidayListNotRebuilt + QStringLiteral("\r\n\r\n") + why;
  return QString();
}

}  // namespace

int 全て初期化(bool quiet, const InitProgress& progress) {
  ui::UiServices& ui = ui::services();
  if (!quiet) {
    // The second button, Cancel, is the default in both questions, so pressing Enter without
    // reading does not start the reset.
    if (ui.msgBox(QStringLiteral("全て初期化します。よろしいですか？"),
                  ui::vbOKCancel | ui::vbDefaultButton2, kInitTitle) == ui::vbCancel)
      return 1;
    if (ui.msgBox(QStringLiteral("本当に初期化してよろしいですね？"),
                  ui::vbOKCancel | ui::vbDefaultButton2, QStringLiteral("再確認")) == ui::vbCancel)
      return 1;
  }
  // A list that cannot be read initialises nothing: the tables it names
  // would stay as they are while the rest was reset.
  std::vector<TableListEntry> rows;
  QStringList columns;
  QString failure;
  if (!ReadTableList(rows, columns, &failure)) {
    failure =
        QStringLiteral("テーブルの一覧（T_TableList）を読み込めませんでした。\r\n\r\n") + failure;
  } else {
    if (progress.footer) progress.footer(true);
    db::Connection& cn = db::Cn();
    // Lives only inside this branch, so an uncommitted transaction has ended before the error box
    // below tells the user that nothing was initialised.
    db::Transaction tx(cn);
    failure = tx.active() ? initialiseFile(rows, progress) : cn.error().text();
    // A failed commit is treated like a failed step, so the state outside the file stays untouched
    // then as well.
    if (failure.isEmpty() && !tx.commit()) failure = cn.error().text();
    if (progress.footer) progress.footer(false);
    if (progress.status) progress.status(QString());
  }
  if (!failure.isEmpty()) {
    common::TellNotDone(
        failure + QStringLiteral("\r\n\r\n初期化を取りやめました。何も初期化していません。"),
        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("初期化エラー"));
    return -1;
  }
  // From here on the file is already reset for good. These steps bring the menu, the roster in
  // memory and the grids into line with it; run earlier, they would show a reset that a later
  // failure had undone.
  db::ResetMenuChecks();
  common::ClearTimeTable();
  // The file's data is the first database's now.
  common::TellDataChanged(common::kAllData);
  ui::shellProcedures().初期化();
  ClearRosterGrids(1);
  if (!quiet)
    common::TellDone(QStringLiteral("初期化を完了しました。"), ui::vbOKOnly,
                     QStringLiteral("初期化完了"));
  return 0;
}

}  // namespace model
