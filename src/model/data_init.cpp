#include "model/data_init.h"

#include <QRegularExpression>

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
#include "model/grid_bridge.h"

namespace model {

namespace {

const QString kMaintenanceTitle = QStringLiteral("保守");

void showError(const db::Error& e, const QString& title) {
  ui::services().msgBox(e.text(), ui::vbOKOnly, title);
}

// The value a "クリア" reset writes into a column of this declared type.
vb::Variant clearedValue(const QString& type) {
  const QString t = type.trimmed().toLower();
  if (t.startsWith(u"text") || t.startsWith(u"char") || t.startsWith(u"varchar"))
    return vb::Variant(QString());
  if (t == u"yesno" || t == u"bit" || t == u"boolean") return vb::Variant(false);
  return vb::Variant(0);
}

bool clearRows(const QString& table) {
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  if (!tx.active()) return false;
  db::Recordset rs;
  if (!rs.Open(QStringLiteral("select * from ") + db::tableRef(cn, table), cn, db::adOpenKeyset,
               db::adLockOptimistic)) {
    showError(rs.error(), kMaintenanceTitle);
    return false;
  }
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  const db::catalog::Columns* columns = catalog ? catalog->columns(table) : nullptr;
  if (!columns) {
    showError(cn.error(), kMaintenanceTitle);
    return false;
  }
  std::vector<vb::Variant> values;
  for (int i = 1; i < rs.FieldCount(); ++i)
    values.push_back(clearedValue(columns->type(rs.fieldName(i))));
  for (; !rs.Eof(); rs.MoveNext()) {
    for (int i = 1; i < rs.FieldCount(); ++i) rs.setValue(i, values[i - 1]);
    if (!rs.Update()) {
      showError(rs.error(), kMaintenanceTitle);
      return false;
    }
  }
  rs.Close();
  return tx.commit();
}

}  // namespace

bool ReadTableList(std::vector<TableListEntry>& rows, QStringList& columns) {
  rows.clear();
  if (db::CnOpen() != 0) {
    showError(db::Cn().error(), QString());
    return false;
  }
  db::Recordset rs;
  if (!rs.Open(QStringLiteral("select * from T_TableList"), db::Cn(), db::adOpenKeyset,
               db::adLockReadOnly)) {
    showError(rs.error(), QString());
    return false;
  }
  columns = rs.fieldNames();
  const auto at = [&rs](int i) { return i < rs.FieldCount() ? rs.value(i) : vb::Variant(); };
  for (; !rs.Eof(); rs.MoveNext())
    rows.push_back({at(0), common::NullToSpc(at(1)), common::NullToSpc(at(2)),
                    common::NullToSpc(at(3)), at(4)});
  return true;
}

bool isInitialisable(const TableListEntry& row) { return row.initType != u"不要"; }

namespace {

// "" for a name that is no table of the program; nullopt when the
// catalogue cannot be read (the error on db::Cn()).
std::optional<QString> programTable(const QString& name) {
  if (!db::schema::findTable(name)) return QString();
  if (db::CnOpen() != 0) return std::nullopt;
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(db::Cn());
  if (!catalog) return std::nullopt;
  const QString found = catalog->table(name);
  return catalog->tables(false).contains(found) ? found : QString();
}

}  // namespace

bool programTableOrTold(const QString& name, const QString& title, QString* found) {
  const std::optional<QString> table = programTable(name);
  if (!table)
    showError(db::Cn().error(), title);
  else if (table->isEmpty())
    ui::services().msgBox(QStringLiteral("「") + name +
                              QStringLiteral("」はこのプログラムのテーブルではありません。"),
                          ui::vbOKOnly, title);
  else
    *found = *table;
  return table && !table->isEmpty();
}

int ResetTableData(const QString& table, const QString& type) {
  const bool remove = type == u"レコード削除";
  if (!remove && type != u"クリア") return 0;
  QString name;
  if (!programTableOrTold(table, kMaintenanceTitle, &name)) return -1;
  if (remove) {
    if (db::Cn().Execute(QStringLiteral("delete from ") + db::tableRef(db::Cn(), name))) return 0;
    showError(db::Cn().error(), kMaintenanceTitle);
    return -1;
  }
  return clearRows(name) ? 0 : -1;
}

int DeleteShiftRows(std::optional<int32_t> id) {
  db::CnCloseAll();
  int result = 0;
  if (db::CnOpen() != 0) {
    showError(db::Cn().error(), QString());
    result = -1;
  } else {
    QString sql = QStringLiteral("delete from T_勤務表");
    db::Params params;
    if (id) {
      sql += QStringLiteral(" where ID = ?");
      params.push_back(vb::Variant(*id));
    }
    if (!db::Cn().Execute(sql, params)) {
      showError(db::Cn().error(), QString());
      result = -1;
    }
  }
  db::CnCloseAll();
  return result;
}

QString SplitMemberItem(const QString& item, int position) {
  const QString t = item.trimmed();
  if (!t.contains(u' ')) return t;
  const QStringList words = t.split(u' ');
  return position < words.size() ? words[position].trimmed() : QString();
}

int 全て初期化(bool quiet, const InitProgress& progress) {
  ui::UiServices& ui = ui::services();
  if (!quiet) {
    if (ui.msgBox(QStringLiteral("全て初期化します。よろしいですか？"),
                  ui::vbOKCancel | ui::vbDefaultButton2, QStringLiteral("初期化")) == ui::vbCancel)
      return 1;
    if (ui.msgBox(QStringLiteral("本当に初期化してよろしいですね？"),
                  ui::vbOKCancel | ui::vbDefaultButton2, QStringLiteral("再確認")) == ui::vbCancel)
      return 1;
  }
  std::vector<TableListEntry> rows;
  QStringList columns;
  ReadTableList(rows, columns);
  if (progress.footer) progress.footer(true);
  const int count = static_cast<int>(rows.size()) + 1;  // the list's rows, header included
  bool failed = false;
  for (int i = 1; i < count; ++i) {
    const TableListEntry& row = rows[i - 1];
    if (progress.bar) progress.bar(count - i - 1, count - 1);
    if (!isInitialisable(row)) continue;
    if (progress.status)
      progress.status(QString::number(common::NullToZero(row.no)) + u' ' + row.table);
    if (ResetTableData(row.table, row.initType) != 0) failed = true;
  }
  if (progress.footer) progress.footer(false);
  db::ResetSettingsToDefaults();
  db::ResetMenuChecks();
  common::ClearTimeTable();
  db::DropTablesLike(QStringLiteral("######_T_*"));
  namespace P = db::keys::T_PrimeData;
  db::SetDt(P::作成年, 2008);
  db::SetDt(P::作成月, 1);
  db::SetDt(P::基準開始日, 1);
  db::SetDt(P::作成開始日, 1);
  // The file's data is the first database's now.
  common::TellDataChanged(common::kAllData);
  ui::shellProcedures().初期化();
  ClearRosterGrids(1);
  if (!quiet)
    ui.msgBox(failed ? QStringLiteral("初期化を完了しました。\r\n　（一部ファイルの初期化に失敗）")
                     : QStringLiteral("初期化を完了しました。"),
              ui::vbOKOnly, QStringLiteral("初期化完了"));
  if (progress.status) progress.status(QString());
  return 0;
}

}  // namespace model
