#pragma once
// The layout of a roster database: every table with its columns, declared
// types and key, and every saved query (a view of ours). The first database,
// the upgrade at open and the typed reading of view columns all read it.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "db/db_values.h"
#include "db/settings_keys.h"

namespace db {
class Connection;
}

namespace db::schema {

struct Column {
  QString name;
  QString type;  // declared type, in the words the upgrade writes
  // The upgrade adds the column when it is missing, writing `atAdd` into the
  // first row when that is given.
  bool upgradeAdds = false;
  SettingValue atAdd;
  // The default that a table made from the schema gives the column (an SQL
  // literal, "" none); the upgrade adds columns to existing files without.
  QString defaultSql;
  // A date column of days alone, found by "yyyy-mm-dd" text.
  DateForm dates = DateForm::Any;

  // "name type", as ALTER TABLE … ADD takes it.
  QString definition() const;
};

struct Table {
  QString name;
  std::vector<Column> columns;
  QStringList primaryKey;       // empty: no key
  bool upgradeCreates = false;  // created by the upgrade when missing
  // The columns of which the table holds one row each (a member's day),
  // though it has no key: the rewrite of its days keeps one row of each.
  QStringList oneRowPer{};
};

struct View {
  QString name;
  QString sql;  // the SELECT (SQLite)
  // Declared types of the columns that the SELECT computes.
  std::vector<std::pair<QString, QString>> computedTypes;
};

// An index of a table: the reads that name its first column by a range
// find their rows through it, however many rows the table holds.
struct Index {
  QString name;
  QString table;
  QStringList columns;
};

// Tables, views and indexes, in creation order.
const std::vector<Table>& tables();
const std::vector<View>& views();
const std::vector<Index>& indexes();
// nullptr when the schema has no such table or view (names without regard
// to case).
const Table* findTable(const QString& name);
const View* findView(const QString& name);
// The first table of the schema that `names` lacks (without regard to case)
// and that the upgrade does not create: every database has it from its
// start. "" when none is missing.
QString missingBaseTable(const QStringList& names);

// The declared type of a column of a table or view of the schema, "" when
// the schema does not declare it.
QString declaredType(const QString& object, const QString& column);
// What the date column of a table of the schema holds (names without
// regard to case); Any for every other column.
DateForm dateFormOf(const QString& table, const QString& column);

// True for a declared type as the program writes one ("int", "text(100)",
// "LONGTEXT"): a word with an optional length. Type texts are spliced into
// data-definition statements, so nothing else passes.
bool isTypeText(const QString& type);

// CREATE TABLE with every column, its default and the key.
QString createTableSql(const Table& table);
// CREATE VIEW.
QString createViewSql(const View& view);
// CREATE INDEX, unless the file has an index of that name.
QString createIndexSql(const Index& index);

// Creates every table, view and index that `cn` lacks, in one transaction.
// Returns "" or the error text.
QString createObjects(Connection& cn);
// Tells the database layer the types of the view columns that are
// expressions, so that they read back typed.
void declareViewTypes();
// Runs statements of our own (fixed texts, never built from data) without
// translation. Returns "" or the error text.
QString runOwnSql(Connection& cn, const QString& sql);

}  // namespace db::schema
