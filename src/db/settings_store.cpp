/*
 * Reads and writes single settings values in the open roster file or the base database, resets
 * them to their defaults, and offers small read, update and column helpers for other tables. The
 * free functions for settings build a short-lived Store that picks the connection and recordset;
 * reads try a one-column statement first and fall back to the recordset. The table helpers share
 * Rs and close it before they return, so a caller must not be in the middle of reading Rs when it
 * calls them.
 */
#include "db/settings_store.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/log_files.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/vb_error.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/schema.h"
#include "db/settings_keys.h"
#include "db/transaction.h"

namespace db {

namespace {

// The recordset of GetDt and SetDt: they leave Rs alone, so they may run
// while a caller is still reading a query there.
Recordset& RsSub() {
  static Recordset rs;
  return rs;
}

// Brackets already in the name are dropped first, so "[T_名簿]" and "T_名簿" both give "[T_名簿]", and a
// "]" inside a name cannot end the quoting early.
QString bracketed(QString name) { return u'[' + name.remove(u'[').remove(u']') + u']'; }

QString errorText(long number, const QString& detail = {}) {
  return Error{number, describe(number, detail)}.text();
}

QString basePath() {
  const auto& s = shell::state();
  return paths::join(s.DbBasePath, s.DbNameOrg);
}

// One settings store over a database: the roster file now open or the base.
struct Store {
  bool base;
  // A value the file holds already is not written (nor kept out by another
  // program's hold).
  bool onlyChanges = false;

  Recordset& rs() const { return base ? RsBase() : RsSub(); }

  // The connection is opened before tableRef because the spelling of the name is looked up in that
  // connection's catalog. The result of opening is not tested here; open() reports failure when
  // the statement runs.
  QString select(const QString& table) const {
    if (base) {
      CnOpenBase(basePath());
      return QStringLiteral("select * from ") + tableRef(CnBaseInUse(), table);
    }
    CnOpen();
    return QStringLiteral("select * from ") + tableRef(Cn(), table);
  }
  bool open(const QString& sql, int readOnly) const {
    if (base) return RsOpenBase(sql, readOnly, basePath(), readOnly) == 0;
    return RsOpenObj(RsSub(), sql, readOnly, {}, readOnly) == 0;
  }
  void close() const {
    if (base)
      RsCloseBase();
    else
      RsCloseObj(RsSub());
  }

  // One kept statement per key: reading the whole row of a settings table
  // for each value made every load slow. Nothing when the table or the
  // column is missing; the recordset then reports that as it always has.
  std::optional<vb::Variant> quick(const QString& table, const QString& key) const {
    // No connection is not reported here: nullopt sends get() on to the recordset path.
    if ((base ? CnOpenBase(basePath()) : CnOpen()) != 0) return std::nullopt;
    Connection& cn = base ? CnBaseInUse() : Cn();
    // Kept so that a failed attempt leaves no trace: the error the caller might still want to read
    // is put back before get() falls back to the recordset.
    const Error before = lastError();
    QueryResult r;
    if (!cn.runNative(
            QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(bracketed(key), bracketed(table)), {},
            &r)) {
      setLastError(before);
      return std::nullopt;
    }
    // A read that succeeded clears the mark of a failed open, as an open of
    // the recordset does: what an earlier command left stops no load.
    OpenErr() = 0;
    // A table without rows is a valid answer, Empty, and not nullopt, which would set off the
    // slower second read.
    return r.rows.empty() ? vb::Variant() : r.rows[0][0];
  }

  // Empty stands for three cases alike: the table did not open, it has no row, or it has no such
  // column. A Null field comes back as Null.
  vb::Variant get(const QString& table, const QString& key) const {
    if (std::optional<vb::Variant> v = quick(table, key)) return *std::move(v);
    if (!open(select(table), -1)) return {};
    Recordset& r = rs();
    vb::Variant v;
    if (!r.Eof() && r.fieldIndex(key) >= 0) v = r.value(key);
    close();
    return v;
  }

  // The result is "" on success, else the error text. The column is tested before the row, so a
  // missing column is reported as such even when the table is also empty. Once the recordset is
  // open, every path runs down to close().
  QString set(const QString& table, const QString& key, const vb::Variant& value) const {
    if (!open(select(table), 0)) return lastError().text();
    Recordset& r = rs();
    QString e;
    if (r.fieldIndex(key) < 0)
      e = errorText(kErrItemNotFound, key);
    else if (r.Eof())
      e = errorText(kErrNoCurrentRecord);
    else if (!r.setValue(key, value))
      e = r.error().text();
    // Cancelling ends the edit, so the EditMode test below finds nothing pending and no update is
    // tried.
    if (e.isEmpty() && onlyChanges && r.PendingChangesNothing()) r.CancelUpdate();
    if (e.isEmpty() && r.EditMode() != adEditNone) {
      if (base)
        RsUpdateBaseRetry(r);
      else
        RsUpdateRetry(r);
      // Every try failed: the change would be lost with the close.
      if (r.EditMode() != adEditNone) {
        // An edit still pending after the retries is itself the sign of failure. The general error
        // text stands in when the recordset holds no error of its own, so that e is never left
        // empty and taken for success.
        e = r.error().ok() ? errorText(kErrErrorsOccurred) : r.error().text();
        common::WriteLogQuiet(QStringLiteral("DB更新失敗 %1.%2 %3").arg(table, key, e));
      }
    }
    close();
    return e;
  }
};

// Moves to the first row (in stored order) whose key column equals the key
// value; false when none does.
bool seekKey(Recordset& rs, const QString& keyColumn, const vb::Variant& keyValue) {
  if (rs.fieldIndex(keyColumn) < 0) return false;
  // Bof and Eof both true mean a recordset without rows, where there is no first row to move to.
  if (!rs.Bof() || !rs.Eof()) rs.MoveFirst();
  for (; !rs.Eof(); rs.MoveNext())
    if (vb::looseEquals(rs.value(keyColumn), keyValue)) return true;
  return false;
}

}  // namespace

// If the catalog cannot be read or does not know the name, the given name is used, and the failure
// shows up when the statement runs.
QString tableRef(Connection& cn, const QString& table) {
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(cn);
  const QString checked = catalogue ? catalogue->table(table) : QString();
  return bracketed(checked.isEmpty() ? table : checked);
}

QString columnRef(Connection& cn, const QString& table, const QString& column) {
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(cn);
  const catalog::Columns* columns = catalogue ? catalogue->columns(table) : nullptr;
  const QString checked = columns ? columns->find(column) : QString();
  return bracketed(checked.isEmpty() ? column : checked);
}

// The check only reports an undeclared key; the read goes ahead whatever it returns. The overload
// taking a SettingName needs no check, since its constants come from the declarations.
vb::Variant GetDt(const QString& table, const QString& key, int) {
  checkDeclaredKey(table, key);
  return Store{false}.get(table, key);
}

vb::Variant GetDt(const SettingName& key, int) {
  return Store{false}.get(key.tableName(), key.keyName());
}

QString SetDt(const QString& table, const QString& key, const vb::Variant& value) {
  checkDeclaredKey(table, key);
  return Store{false}.set(table, key, value);
}

QString SetDt(const SettingName& key, const vb::Variant& value) {
  return Store{false}.set(key.tableName(), key.keyName(), value);
}

// The second initialiser sets onlyChanges, the one difference from SetDt.
QString SetDtIfChanged(const SettingName& key, const vb::Variant& value) {
  return Store{false, true}.set(key.tableName(), key.keyName(), value);
}

vb::Variant GetDtFromBase(const QString& table, const QString& key, int) {
  checkDeclaredKey(table, key);
  return Store{true}.get(table, key);
}

vb::Variant GetDtFromBase(const SettingName& key, int) {
  return Store{true}.get(key.tableName(), key.keyName());
}

QString SetDtToBase(const QString& table, const QString& key, const vb::Variant& value) {
  checkDeclaredKey(table, key);
  return Store{true}.set(table, key, value);
}

QString SetDtToBase(const SettingName& key, const vb::Variant& value) {
  return Store{true}.set(key.tableName(), key.keyName(), value);
}

QString ResetSettingsToDefaults(std::span<const SettingName> keep) {
  const auto kept = [keep](const SettingKey& k) {
    return std::any_of(keep.begin(), keep.end(), [&k](const SettingName& n) {
      // Compared as string views because == on the bare pointers would compare addresses, and
      // equal names may lie at different ones. Unlike the lookups by text, this comparison heeds
      // case.
      return std::u16string_view(n.table) == k.table && std::u16string_view(n.key) == k.key;
    });
  };
  // One transaction: a hundred writes of one row, synced once, and all or
  // none of them kept.
  if (CnOpen() != 0) return Cn().error().text();
  // Every return before commit() leaves the transaction uncommitted, which is how a failure half
  // way undoes the keys already written.
  Transaction tx(Cn());
  if (!tx.active()) return Cn().error().text();
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  if (!catalogue) return Cn().error().text();
  for (const SettingKey& k : settingKeys()) {
    // A reset value declared as Null counts as given and is written; only keys without a reset
    // value are skipped.
    if (!k.atReset.given() || kept(k)) continue;
    const QString table = QString::fromUtf16(k.table), key = QString::fromUtf16(k.key);
    // A key whose column the file lacks (an older file) is passed over.
    const catalog::Columns* columns = catalogue->columns(table);
    if (!columns || columns->find(key).isEmpty()) continue;
    if (const QString e = SetDt(table, key, k.atReset.value()); !e.isEmpty())
      return table + u'.' + key + QStringLiteral(": ") + e;
  }
  return tx.commit() ? QString() : Cn().error().text();
}

long LoadTableToArray(vb::VArray2& arr, const QString& source) {
  CnOpen();
  // The source counts as a statement only if its first seven characters are "select " in any case.
  // Text with a leading blank or a line break after the word would be taken for a table name.
  const QString sql =
      source.left(7).compare(QLatin1String("select "), Qt::CaseInsensitive) == 0
          ? source
          : QStringLiteral("SELECT * From %1 order by 1;").arg(tableRef(Cn(), source));
  if (RsOpen(sql, -1) != 0) return -1;
  Recordset& rs = Rs();
  const int fields = rs.FieldCount();
  // The bounds are the highest indexes: 3 rows of 5 fields give rows 0..3 and columns 0..5. Row 0
  // is left free for the count, column 5 stays unused.
  arr.redim(rs.RecordCount(), fields);
  long n = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    ++n;
    for (int j = 0; j < fields; ++j) {
      vb::Variant v = rs.value(j);
      if (!v.isNull()) arr(n, j) = std::move(v);
    }
  }
  RsClose();
  arr(0, 0) = static_cast<int>(n);
  return n;
}

std::optional<bool> FieldExists(const QString& table, const QString& column) {
  CnOpen();
  if (RsOpen(QStringLiteral("select * from ") + tableRef(Cn(), table), -1) != 0)
    return std::nullopt;
  const bool found = Rs().fieldIndex(column) >= 0;
  RsClose();
  return found;
}

vb::Variant GetRecordCount(const QString& table, int) {
  CnOpen();
  if (RsOpen(QStringLiteral("select * from ") + tableRef(Cn(), table), -1) != 0) return {};
  const long n = Rs().RecordCount();
  RsClose();
  return static_cast<int>(n);
}

int AlterColumnType(const QString& table, const QString& column, const QString& type) {
  // The type becomes part of the statement's text, as it cannot be bound like a value, so anything
  // that is not a type is turned away before a statement is built.
  if (!schema::isTypeText(type)) return 0;
  CnOpen();
  RsOpen(QStringLiteral("alter table %1 ALTER COLUMN %2 %3")
             .arg(tableRef(Cn(), table), columnRef(Cn(), table, column), type),
         0);
  RsClose();
  return 0;
}

// Here the database compares the key in the WHERE clause, while FindByKey walks the rows and
// compares with looseEquals; the two may judge mixed types differently. A missing result column
// gives Empty, just like no match.
std::optional<vb::Variant> LookupByKey(const QString& table, const QString& keyColumn,
                                       const vb::Variant& keyValue, const QString& column) {
  CnOpen();
  const QString sql = QStringLiteral("select * from %1 Where(%2=?)")
                          .arg(tableRef(Cn(), table), columnRef(Cn(), table, keyColumn));
  if (RsOpen(sql, -1, {}, 0, 0, {keyValue}) != 0) return std::nullopt;
  vb::Variant v;
  if (!Rs().Eof() && Rs().fieldIndex(column) >= 0) v = Rs().value(column);
  RsClose();
  return v;
}

// When no row matches, or the key column is missing, nothing is written and the result is still
// "", so "" does not prove that a row changed. The error text is taken before the recordset is
// closed.
QString UpdateByKey(const QString& table, const QString& keyColumn, const vb::Variant& keyValue,
                    const QString& column, const vb::Variant& newValue) {
  CnOpen();
  if (RsOpen(QStringLiteral("select * from ") + tableRef(Cn(), table), 0) != 0)
    return lastError().text();
  Recordset& rs = Rs();
  QString e;
  if (seekKey(rs, keyColumn, keyValue) && !(rs.setValue(column, newValue) && rs.Update()))
    e = rs.error().text();
  RsClose();
  return e;
}

std::optional<vb::Variant> FindByKey(const QString& table, const QString& keyColumn,
                                     const vb::Variant& keyValue, const QString& column) {
  CnOpen();
  if (RsOpen(QStringLiteral("select * from ") + tableRef(Cn(), table), -1) != 0)
    return std::nullopt;
  vb::Variant v;
  if (seekKey(Rs(), keyColumn, keyValue) && Rs().fieldIndex(column) >= 0) v = Rs().value(column);
  RsClose();
  return v;
}

}  // namespace db
