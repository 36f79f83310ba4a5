#pragma once
// The one place where the SQL texts the program writes (in the desktop
// database's dialect) become SQLite statements. Statements that SQLite has
// no form for (crosstabs, SELECT INTO with declared types, column changes,
// keys added or dropped) come back as a plan that the connection carries out.

#include <QString>
#include <QStringList>
#include <vector>

#include "common/variant.h"

namespace db::access_sql {

enum class Kind {
  Plain,           // `sql` runs as it is
  Crosstab,        // TRANSFORM … PIVOT: see Crosstab
  SelectInto,      // SELECT … INTO target: `sql` is the SELECT, `table` the target
  CreateEmpty,     // CREATE TABLE without columns: `table`
  AddColumns,      // ALTER TABLE … ADD: `table`, `columns` (name, type)
  AlterColumn,     // ALTER TABLE … ALTER COLUMN: `table`, one of `columns`
  AddPrimaryKey,   // ALTER TABLE … ADD [CONSTRAINT n] PRIMARY KEY (…): `table`, `keyColumns`
  DropPrimaryKey,  // DROP INDEX primarykey ON table: `table`
};

struct ColumnDef {
  QString name;
  QString type;  // the declared type as written (TEXT(50), LONG, YESNO …)
};

// TRANSFORM agg SELECT … GROUP BY … PIVOT expr: the pivot values are read
// with `valuesSql` (unless PIVOT … IN (…) lists them); makeCrosstabSql()
// then builds the query with one column per value, named by the value's
// text, in ascending order of the values. A cell without rows is Null.
struct Crosstab {
  QString valuesSql;
  QString selectHead;  // "SELECT <row headings>"
  QString rest;        // "FROM … WHERE … GROUP BY … [HAVING …] [ORDER BY …]"
  QString aggregate;   // the aggregate with kCellCondition where a row counts
  QString pivotExpr;
  std::vector<vb::Variant> fixedValues;
  bool hasFixedValues = false;
};
// Stands in the aggregate for "this row belongs to the column's value".
inline constexpr QChar kCellCondition = QChar(0x1);

struct Statement {
  Kind kind = Kind::Plain;
  QString sql;
  QString table;
  std::vector<ColumnDef> columns;
  QStringList keyColumns;
  Crosstab crosstab;
  // Files named in the statement ([MS Access; DATABASE=path].table): each is
  // attached as "ext<i>" (i from 1) while the statement runs.
  QStringList attachedFiles;
  bool isQuery = false;  // returns rows (SELECT, TRANSFORM, a bare name)
  QString error;         // non-empty when the text cannot be translated
};

// Translates one statement. A bare table or query name becomes SELECT *.
Statement translate(const QString& accessSql);

// The crosstab query for the pivot values, in column order.
QString makeCrosstabSql(const Crosstab& c, const std::vector<vb::Variant>& values);
// The name of a pivot column: the value's text, "<>" for Null.
QString pivotColumnName(const vb::Variant& value);

// "A.x = B.y" conditions of the statement's joins: a row added on the outer
// side of an outer join takes its key from the other side.
struct JoinEquality {
  QString leftTable, leftColumn, rightTable, rightColumn;
};
std::vector<JoinEquality> joinEqualities(const QString& accessSql);

// A declared type in the desktop database's words, written so that SQLite
// keeps it (TEXT(50), LONG, YESNO …); unknown words pass as written.
QString declaredType(const QString& accessType);

// Quotes an identifier for SQLite.
QString quoteIdentifier(const QString& name);

}  // namespace db::access_sql
