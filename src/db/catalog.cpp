#include "db/catalog.h"

#include <QHash>

#include "db/access_sql.h"
#include "db/db_values.h"

namespace db::catalog {

namespace {

QueryResult rowsOf(Connection& cn, const QString& sql, const Params& params = {}) {
  QueryResult r;
  cn.runNative(sql, params, &r);
  return r;
}

// object (lower case) -> column (lower case) -> declared type
QHash<QString, QHash<QString, QString>>& typeMap() {
  static QHash<QString, QHash<QString, QString>> m;
  return m;
}

}  // namespace

QStringList tableNames(Connection& cn, bool withViews) {
  const QString sql = withViews
                          ? QStringLiteral(
                                "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                "AND name NOT LIKE 'sqlite%' ORDER BY name")
                          : QStringLiteral(
                                "SELECT name FROM sqlite_master WHERE type = 'table' "
                                "AND name NOT LIKE 'sqlite%' ORDER BY name");
  QStringList names;
  for (const auto& row : rowsOf(cn, sql).rows) names << row[0].toString();
  return names;
}

QString checkedTable(Connection& cn, const QString& name) {
  const QueryResult r = rowsOf(cn,
                               QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                                              "('table', 'view') AND name = ? COLLATE NOCASE"),
                               {vb::Variant(name)});
  return r.rows.empty() ? QString() : r.rows[0][0].toString();
}

bool tableExists(Connection& cn, const QString& name) { return !checkedTable(cn, name).isEmpty(); }

QStringList columnNames(Connection& cn, const QString& table) {
  QStringList names;
  for (const auto& row :
       rowsOf(cn, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {vb::Variant(table)})
           .rows)
    names << row[0].toString();
  return names;
}

QString columnType(Connection& cn, const QString& table, const QString& column) {
  const QueryResult r = rowsOf(
      cn, QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
      {vb::Variant(table), vb::Variant(column)});
  QString type = r.rows.empty() ? QString() : r.rows[0][0].toString();
  return type.isEmpty() ? declaredColumnType(table, column) : type;
}

QStringList primaryKey(Connection& cn, const QString& table) {
  QStringList key;
  for (const auto& row :
       rowsOf(cn, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
              {vb::Variant(table)})
           .rows)
    key << row[0].toString();
  return key;
}

QStringList yesNoWithoutDefault(Connection& cn, const QString& table) {
  QStringList names;
  for (const auto& row : rowsOf(cn,
                                QStringLiteral("SELECT name, type FROM pragma_table_info(?) "
                                               "WHERE dflt_value IS NULL"),
                                {vb::Variant(table)})
                             .rows)
    if (kindOf(row[1].toString()) == ColumnKind::Boolean) names << row[0].toString();
  return names;
}

QString checkedColumn(Connection& cn, const QString& table, const QString& column) {
  const QString t = checkedTable(cn, table);
  if (t.isEmpty()) return {};
  for (const QString& c : columnNames(cn, t))
    if (c.compare(column, Qt::CaseInsensitive) == 0) return c;
  return {};
}

void declareColumnType(const QString& object, const QString& column, const QString& type) {
  typeMap()[object.toLower()][column.toLower()] = type;
}

QString declaredColumnType(const QString& object, const QString& column) {
  return typeMap().value(object.toLower()).value(column.toLower());
}

QString declaredTypeIn(const QString& sql, const QString& column) {
  const QString lowerSql = sql.toLower();
  const QString lowerColumn = column.toLower();
  for (auto it = typeMap().cbegin(); it != typeMap().cend(); ++it) {
    auto c = it->constFind(lowerColumn);
    if (c != it->cend() && lowerSql.contains(it.key())) return *c;
  }
  return {};
}

}  // namespace db::catalog
