#pragma once
// What the database holds: tables, saved queries (views), the columns of
// the tables with their declared types and keys. Names that come from data
// are checked here before they go into an SQL text.
//
// A connection's catalogue is read into a map and kept while the file's
// schema stays as read, so that a write that checks the names of hundreds
// of tables (every month's snapshot) reads it once: the names at once, the
// columns of a table at the first ask for them. A read that fails is the
// caller's failure, never a table or column the file lacks.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "db/connection.h"

namespace db::catalog {

// The columns of one table, in their order (none of a view, or of a table
// the file lacks).
class Columns {
 public:
  // The column's name as the table has it (matched as SQLite matches
  // names), or "" when the table has no such column.
  QString find(const QString& column) const;
  QStringList names() const;
  // The declared type ("" when unknown; a view's columns have the types
  // that declareColumnType gave them).
  QString type(const QString& column) const;
  QStringList primaryKey() const;
  // The Yes/No columns without a default of their own. A row added without
  // a value for one of them is given false: readers take only false as
  // "off", and Null would leave the row out of every roster.
  QStringList yesNoWithoutDefault() const;

 private:
  friend class Map;
  struct Column {
    QString name;
    QString type;
    int keyPosition = 0;  // 1 .. within the primary key; 0 none
    bool hasDefault = false;
  };
  const Column* found(const QString& column) const;

  QString m_table;
  std::vector<Column> m_columns;
};

// The tables and views of one file as read at one moment.
class Map {
 public:
  // Reads the columns of a table into a query result (name, type, key
  // position, whether it has a default); false on a failure.
  using ColumnReader = std::function<bool(const QString& table, QueryResult* rows)>;
  // Reads a statement of the file's own tables (sqlite_master), with the
  // texts bound to it in order, into a query result; false on a failure.
  using SchemaReader =
      std::function<bool(const QString& sql, const QStringList& bound, QueryResult* rows)>;

  // The name as the catalogue has it (matched without regard to the case of
  // ASCII letters, as SQLite matches names), or "" when the file has no
  // such table or view: the only way a name from data reaches an SQL text.
  QString table(const QString& name) const;
  bool has(const QString& name) const;
  // Whether the file has a table (not a view) of that name.
  bool isTable(const QString& name) const;
  // Tables and views, in the case they were created with, ordered by name.
  QStringList tables(bool withViews = true) const;
  // The columns of a table, read at the first ask and kept with the map;
  // null when they cannot be read (the connection holds why).
  const Columns* columns(const QString& table) const;
  // The statement that made a table or view as the file keeps it, and
  // whether an index or trigger goes with it (names it, or a trigger of
  // its name): the objects of that name read at the first ask for it and
  // kept with the map. nullopt when the file has no such object or they
  // cannot be read.
  struct Made {
    QString sql;
    bool withOthers = false;
  };
  std::optional<Made> made(const QString& name) const;
  // Reads what made() gives for each of the names in one pass over the
  // file's objects, ahead of asks for them; a read that fails is left to
  // those asks.
  void readMade(const QStringList& names) const;
  // Whether the file holds a trigger, read at the first ask and kept with
  // the map; nullopt when that cannot be read.
  std::optional<bool> anyTrigger() const;

 private:
  friend std::shared_ptr<const Map> read(Connection& cn);
  friend std::shared_ptr<const Map> readFile(sqlite3* db, int* code);
  // The map of the names that a read of the catalogue gives; those of
  // `before` (none: nullptr) when they are the same.
  static std::shared_ptr<Map> fromRows(const QueryResult& objects, ColumnReader reader,
                                       SchemaReader schema, const Map* before);

  struct Object {
    QString name;
    bool view = false;
  };
  QHash<QString, Object> m_objects;  // by the name folded as SQLite folds it
  std::vector<QString> m_order;      // their keys, ordered by name
  ColumnReader m_reader;
  SchemaReader m_schema;
  // By folded name, once read (nullopt: the file has no such object).
  mutable QHash<QString, std::optional<Made>> m_made;
  // Read so far, by folded name; a node map, so that the columns handed
  // out stay where they are while others are read.
  mutable std::unordered_map<QString, Columns> m_columns;
  mutable std::optional<bool> m_anyTrigger;  // once read
  qint64 m_schemaVersion = -1;
};

// The map of the file `cn` has open: read at the first ask, and again once
// the file's schema has changed since (by any connection) or this
// connection has rolled back. Null when the catalogue cannot be read: the
// connection holds the failure, which the caller reports or passes on. The
// map reads the columns it is asked for through `cn`, which must stay open.
std::shared_ptr<const Map> read(Connection& cn);
// The map of a file open through SQLite's own handle (the check of a file
// that no connection of the program has open), read afresh; null when it
// cannot be read, `code` then SQLite's result code.
std::shared_ptr<const Map> readFile(sqlite3* db, int* code);
// Whether the file `cn` has open, or the connection's temporary schema,
// holds a trigger (which a write runs); nullopt when that cannot be read.
std::optional<bool> anyTrigger(Connection& cn);

// Declared types of view columns that are expressions (SQLite knows the type
// of a plain column only). One map for the program.
void declareColumnType(const QString& object, const QString& column, const QString& type);
QString declaredColumnType(const QString& object, const QString& column);
// The declared type of a result column named `column` of any declared
// object that the SQL text names ("" when none).
QString declaredTypeIn(const QString& sql, const QString& column);

}  // namespace db::catalog
