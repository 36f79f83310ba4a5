#pragma once
// What the database holds: tables, saved queries (views), the columns of
// the tables with their declared types and keys. Names that come from data
// are checked here before they go into an SQL text.
//
// A connection's catalogue is read whole into a map and kept while the
// file's schema stays as read, so that a write that checks the names of
// hundreds of tables (every month's snapshot) reads it once. A read that
// fails is the caller's failure, never a table or column the file lacks.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "db/connection.h"

namespace db::catalog {

// The tables and views of one file as read at one moment.
class Map {
 public:
  // The name as the catalogue has it (matched without regard to case, as
  // SQLite matches names), or "" when the file has no such table or view,
  // or no such column of a table: the only way a name from data reaches an
  // SQL text.
  QString table(const QString& name) const;
  QString column(const QString& table, const QString& column) const;
  bool has(const QString& name) const { return found(name) != nullptr; }
  // Tables and views, in the case they were created with, ordered by name.
  QStringList tables(bool withViews = true) const;
  // The columns of a table in their order (none of a view or of a table the
  // file lacks).
  QStringList columns(const QString& table) const;
  // The declared type of a column ("" when unknown; a view's columns have
  // the types that declareColumnType gave them).
  QString columnType(const QString& table, const QString& column) const;
  QStringList primaryKey(const QString& table) const;
  // The Yes/No columns of a table that have no default of their own. A row
  // added without a value for one of them is given false: readers take only
  // false as "off", and Null would leave the row out of every roster.
  QStringList yesNoWithoutDefault(const QString& table) const;

 private:
  friend std::shared_ptr<const Map> read(Connection& cn);
  friend std::shared_ptr<const Map> readFile(sqlite3* db, int* code);
  // A map of the rows that the two reads of the catalogue give.
  static std::shared_ptr<Map> fromRows(const QueryResult& objects, const QueryResult& columns);
  struct Column {
    QString name;
    QString type;
    int keyPosition = 0;  // 1 .. within the primary key; 0 none
    bool hasDefault = false;
  };
  struct Object {
    QString name;
    bool view = false;
    std::vector<Column> columns;
  };
  const Object* found(const QString& name) const;
  const Column* foundColumn(const QString& table, const QString& column) const;

  QHash<QString, Object> m_objects;  // by the name folded as SQLite folds it
  std::vector<QString> m_order;      // their keys, ordered by name
  qint64 m_schemaVersion = -1;
};

// The map of the file `cn` has open: read at the first ask, and again once
// the file's schema has changed since (by any connection) or this
// connection has rolled back. Null when the catalogue cannot be read: the
// connection holds the failure, which the caller reports or passes on.
std::shared_ptr<const Map> read(Connection& cn);
// The map of a file open through SQLite's own handle (the check of a file
// that no connection of the program has open), read afresh; null when it
// cannot be read, `code` then SQLite's result code.
std::shared_ptr<const Map> readFile(sqlite3* db, int* code);

// Declared types of view columns that are expressions (SQLite knows the type
// of a plain column only). One map for the program.
void declareColumnType(const QString& object, const QString& column, const QString& type);
QString declaredColumnType(const QString& object, const QString& column);
// The declared type of a result column named `column` of any declared
// object that the SQL text names ("" when none).
QString declaredTypeIn(const QString& sql, const QString& column);

}  // namespace db::catalog
