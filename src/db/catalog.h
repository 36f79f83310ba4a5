#pragma once
// What the database holds: tables, saved queries (views), columns with
// their declared types and keys. Names that come from data are checked here
// before they go into an SQL text.

#include <QString>
#include <QStringList>

#include "db/connection.h"

namespace db::catalog {

// Tables and views, in the case they were created with.
QStringList tableNames(Connection& cn, bool withViews = true);
bool tableExists(Connection& cn, const QString& name);
QStringList columnNames(Connection& cn, const QString& table);
// The declared type of a column ("" when unknown).
QString columnType(Connection& cn, const QString& table, const QString& column);
QStringList primaryKey(Connection& cn, const QString& table);
// The Yes/No columns of a table that have no default of their own. A row
// added without a value for one of them is given false: readers take only
// false as "off", and Null would leave the row out of every roster.
QStringList yesNoWithoutDefault(Connection& cn, const QString& table);

// The name as the catalog has it (matched without regard to case), or ""
// when there is no such table/view or column: the only way a name from
// data reaches an SQL text.
QString checkedTable(Connection& cn, const QString& name);
QString checkedColumn(Connection& cn, const QString& table, const QString& column);

// Declared types of view columns that are expressions (SQLite knows the type
// of a plain column only). One map for the program.
void declareColumnType(const QString& object, const QString& column, const QString& type);
QString declaredColumnType(const QString& object, const QString& column);
// The declared type of a result column named `column` of any declared
// object that the SQL text names ("" when none).
QString declaredTypeIn(const QString& sql, const QString& column);

}  // namespace db::catalog
