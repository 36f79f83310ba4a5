#include "db/schema_change.h"

#include <QSet>
#include <functional>
#include <optional>

#include "db/catalog.h"
#include "db/transaction.h"

namespace db {

namespace {

using access_sql::quoteIdentifier;

// A table created without columns holds this one until its first column is
// added (SQLite needs at least one).
const QString kPlaceholder = QStringLiteral("__no_columns__");

struct TableColumn {
  QString name;
  QString type;
  bool notNull = false;
  QString defaultSql;  // as SQLite keeps it, or ""
  int keyOrder = 0;    // position in the primary key, 0 = none
};

// The columns of a table; none of a table the file lacks, and nullopt when
// they cannot be read (the error on `cn`).
std::optional<std::vector<TableColumn>> tableColumns(Connection& cn, const QString& table) {
  QueryResult r;
  std::vector<TableColumn> cols;
  if (!cn.runNative(QStringLiteral(
                        "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                    {vb::Variant(table)}, &r))
    return std::nullopt;
  for (const auto& row : r.rows)
    cols.push_back({row[0].toString(), row[1].toString(), row[2].toLong() != 0,
                    row[3].isNull() ? QString() : row[3].toString(), row[4].toLong()});
  return cols;
}

bool alreadyExists(Connection& cn, const QString& what) {
  return cn.fail(kErrErrorsInCommand, what);
}

bool noTable(Connection& cn, const QString& table) {
  return cn.fail(kErrNoTable, describe(kErrNoTable, table));
}

// The rows of the table named by `from` ("main.…" or "temp.…", quoted).
long rowCount(Connection& cn, const QString& from) {
  QueryResult r;
  if (!cn.runNative(QStringLiteral("SELECT count(*) FROM ") + from, {}, &r) || r.rows.empty())
    return -1;
  return r.rows[0][0].toLong();
}

// Rebuilds the table with changed columns or key, all in one transaction:
// its rows copied into a temporary table and counted, then the table
// dropped, made again under its own name and given them back, counted
// again. Other indexes come back as they were. No rename: that has SQLite
// read the whole schema of the file again (every month's snapshot), twice.
bool rebuild(Connection& cn, const QString& table,
             const std::function<bool(std::vector<TableColumn>&)>& change) {
  const std::optional<std::vector<TableColumn>> read = tableColumns(cn, table);
  if (!read) return false;
  std::vector<TableColumn> cols = *read;
  if (cols.empty()) return noTable(cn, table);
  QStringList names;
  for (const auto& c : cols) names << quoteIdentifier(c.name);
  if (!change(cols)) return false;
  QStringList defs, key;
  std::vector<std::pair<int, QString>> keyed;
  for (const auto& c : cols) {
    QString d = quoteIdentifier(c.name);
    if (!c.type.isEmpty()) d += u' ' + c.type;
    if (c.notNull) d += QStringLiteral(" NOT NULL");
    if (!c.defaultSql.isEmpty()) d += QStringLiteral(" DEFAULT ") + c.defaultSql;
    defs << d;
    if (c.keyOrder > 0) keyed.push_back({c.keyOrder, quoteIdentifier(c.name)});
  }
  std::sort(keyed.begin(), keyed.end());
  for (const auto& k : keyed) key << k.second;
  if (!key.isEmpty())
    defs << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));

  // The indexes come back after the rebuild: unread, they would be lost.
  QueryResult indexes;
  if (!cn.runNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                   "tbl_name = ? AND sql IS NOT NULL"),
                    {vb::Variant(table)}, &indexes))
    return false;
  const QString q = QStringLiteral("main.") + quoteIdentifier(table),
                kept =
                    QStringLiteral("temp.") + quoteIdentifier(table + QStringLiteral("__rebuild"));
  const QString list = names.join(QStringLiteral(", "));
  bool ok = false;
  {
    Transaction tx(cn);
    ok = tx.active() && cn.runNative(QStringLiteral("DROP TABLE IF EXISTS ") + kept) &&
         cn.runNative(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3").arg(kept, list, q));
    const long rows = ok ? rowCount(cn, q) : -1;
    if (ok && rowCount(cn, kept) != rows)
      ok = cn.fail(kErrUnspecified,
                   QStringLiteral("テーブル '%1' のコピーが一致しません。").arg(table));
    // Views that name the table stay as they are: SQLite reads them at use.
    ok = ok && cn.runNative(QStringLiteral("DROP TABLE ") + q) &&
         cn.runNative(
             QStringLiteral("CREATE TABLE %1 (%2)").arg(q, defs.join(QStringLiteral(", ")))) &&
         cn.runNative(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(q, list, kept));
    if (ok && rowCount(cn, q) != rows)
      ok = cn.fail(kErrUnspecified,
                   QStringLiteral("テーブル '%1' のコピーが一致しません。").arg(table));
    ok = ok && cn.runNative(QStringLiteral("DROP TABLE ") + kept);
    for (const auto& row : indexes.rows) ok = ok && cn.runNative(row[0].toString());
    if (ok) ok = tx.commit();
  }
  return ok;
}

// The column definitions of a new table that takes the rows of the query
// `sql`, with their declared types from the query itself.
bool copyColumns(Connection& cn, const QString& sql, const Params& params, QStringList& defs) {
  QueryResult shape;
  if (!cn.runNative(QStringLiteral("SELECT * FROM (%1) LIMIT 0").arg(sql), params, &shape))
    return false;
  QSet<QString> seen;
  for (const ColumnInfo& c : shape.columns) {
    QString name = c.name;
    for (int n = 1; seen.contains(name.toLower()); ++n) name = c.name + QString::number(n);
    seen.insert(name.toLower());
    QString type = c.declaredType;
    if (type.isEmpty()) type = catalog::declaredTypeIn(sql, c.name);
    defs << (type.isEmpty() ? quoteIdentifier(name) : quoteIdentifier(name) + u' ' + type);
  }
  return true;
}

QString createTableSql(const QString& table, const QStringList& defs) {
  return QStringLiteral("CREATE TABLE %1 (%2)")
      .arg(quoteIdentifier(table), defs.join(QStringLiteral(", ")));
}

// Whether the table or view exists; nullopt when the catalogue cannot be
// read (the error on `cn`).
std::optional<bool> exists(Connection& cn, const QString& table) {
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(cn);
  if (!catalogue) return std::nullopt;
  return catalogue->has(table);
}

bool selectInto(Connection& cn, const access_sql::Statement& s, const Params& params,
                long* affected) {
  const std::optional<bool> there = exists(cn, s.table);
  if (!there) return false;
  if (*there)
    return alreadyExists(cn, QStringLiteral("テーブル '%1' は既に存在します。").arg(s.table));
  QStringList defs;
  if (!copyColumns(cn, s.sql, params, defs)) return false;
  Transaction tx(cn);
  if (!tx.active()) return false;
  if (!cn.runNative(createTableSql(s.table, defs)) ||
      !cn.runNative(QStringLiteral("INSERT INTO %1 %2").arg(quoteIdentifier(s.table), s.sql),
                    params, nullptr, affected))
    return false;
  return tx.commit();
}

bool createEmpty(Connection& cn, const QString& table) {
  const std::optional<bool> there = exists(cn, table);
  if (!there) return false;
  if (*there)
    return alreadyExists(cn, QStringLiteral("テーブル '%1' は既に存在します。").arg(table));
  return cn.runNative(QStringLiteral("CREATE TABLE %1 (%2 INTEGER)")
                          .arg(quoteIdentifier(table), quoteIdentifier(kPlaceholder)));
}

bool addColumns(Connection& cn, const access_sql::Statement& s) {
  const std::optional<std::vector<TableColumn>> cols = tableColumns(cn, s.table);
  if (!cols) return false;
  if (cols->empty()) return noTable(cn, s.table);
  QSet<QString> have;
  for (const auto& c : *cols) have.insert(c.name.toLower());
  for (const auto& c : s.columns)
    if (have.contains(c.name.toLower()))
      return alreadyExists(cn, QStringLiteral("フィールド '%1' は既にテーブル '%2' に存在します。")
                                   .arg(c.name, s.table));
  Transaction tx(cn);
  if (!tx.active()) return false;
  for (const auto& c : s.columns)
    if (!cn.runNative(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(quoteIdentifier(s.table), quoteIdentifier(c.name), c.type)))
      return false;
  if (have.contains(kPlaceholder.toLower()) &&
      !cn.runNative(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                        .arg(quoteIdentifier(s.table), quoteIdentifier(kPlaceholder))))
    return false;
  return tx.commit();
}

bool alterColumn(Connection& cn, const access_sql::Statement& s) {
  const access_sql::ColumnDef& def = s.columns.front();
  return rebuild(cn, s.table, [&](std::vector<TableColumn>& cols) {
    for (auto& c : cols)
      if (c.name.compare(def.name, Qt::CaseInsensitive) == 0) {
        c.type = def.type;
        return true;
      }
    return cn.fail(
        kErrErrorsInCommand,
        QStringLiteral("フィールド '%1' はテーブル '%2' にありません。").arg(def.name, s.table));
  });
}

bool addPrimaryKey(Connection& cn, const access_sql::Statement& s) {
  return rebuild(cn, s.table, [&](std::vector<TableColumn>& cols) {
    for (const auto& c : cols)
      if (c.keyOrder > 0) return alreadyExists(cn, QStringLiteral("主キーは既に存在します。"));
    int order = 0;
    for (const QString& k : s.keyColumns) {
      auto it = std::find_if(cols.begin(), cols.end(), [&](const TableColumn& c) {
        return c.name.compare(k, Qt::CaseInsensitive) == 0;
      });
      if (it == cols.end())
        return cn.fail(
            kErrErrorsInCommand,
            QStringLiteral("フィールド '%1' はテーブル '%2' にありません。").arg(k, s.table));
      // A key admits no empty value.
      it->keyOrder = ++order;
      it->notNull = true;
    }
    return true;
  });
}

bool dropPrimaryKey(Connection& cn, const access_sql::Statement& s) {
  return rebuild(cn, s.table, [&](std::vector<TableColumn>& cols) {
    bool had = false;
    for (auto& c : cols)
      if (c.keyOrder > 0) {
        had = true;
        c.keyOrder = 0;
        c.notNull = false;
      }
    return had || cn.fail(kErrErrorsInCommand,
                          QStringLiteral("インデックス 'primarykey' はテーブル '%1' にありません。")
                              .arg(s.table));
  });
}

}  // namespace

bool refillCopy(Connection& cn, const access_sql::Statement& s, const Params& params) {
  if (s.kind != access_sql::Kind::SelectInto || !s.error.isEmpty() || !s.attachedFiles.isEmpty())
    return false;
  QStringList defs;
  if (!copyColumns(cn, s.sql, params, defs)) return false;
  // The table alone, as the copy's own CREATE TABLE wrote it: no index or
  // trigger (temporary ones too) that a drop would take along, and no other
  // object of that name. The file's objects as the catalogue read them once:
  // a search of them for every table copied would go through every month's
  // snapshot each time.
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(cn);
  const std::optional<catalog::Map::Made> made =
      catalogue && catalogue->isTable(s.table) ? catalogue->made(s.table) : std::nullopt;
  QueryResult temporary;
  if (!made || made->withOthers || made->sql != createTableSql(s.table, defs) ||
      !cn.runNative(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = ?1 COLLATE "
                                   "NOCASE OR tbl_name = ?1 COLLATE NOCASE"),
                    {vb::Variant(s.table)}, &temporary) ||
      !temporary.rows.empty())
    return false;
  Transaction tx(cn);
  const QString table = quoteIdentifier(s.table);
  return tx.active() && cn.runNative(QStringLiteral("DELETE FROM ") + table) &&
         cn.runNative(QStringLiteral("INSERT INTO %1 %2").arg(table, s.sql), params) && tx.commit();
}

bool runSchemaChange(Connection& cn, const access_sql::Statement& s, const Params& params,
                     long* recordsAffected) {
  switch (s.kind) {
    case access_sql::Kind::SelectInto:
      return selectInto(cn, s, params, recordsAffected);
    case access_sql::Kind::CreateEmpty:
      return createEmpty(cn, s.table);
    case access_sql::Kind::AddColumns:
      return addColumns(cn, s);
    case access_sql::Kind::AlterColumn:
      return alterColumn(cn, s);
    case access_sql::Kind::AddPrimaryKey:
      return addPrimaryKey(cn, s);
    case access_sql::Kind::DropPrimaryKey:
      return dropPrimaryKey(cn, s);
    default:
      return cn.fail(kErrErrorsInCommand, describe(kErrErrorsInCommand));
  }
}

}  // namespace db
