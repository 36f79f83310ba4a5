#pragma once
// Writes a recordset's edits back: each edited column goes to its own base
// table, the row found by its key (or by all its values when the table has
// no key), a key column that the result lacks read from the column the join
// equates it with; a row that an outer join left empty is added, with the
// join's key taken from the other side. An added row's Yes/No columns
// without a value or default are written false. Every write tells the
// part of the roster's data its tables hold.

#include <QString>
#include <optional>
#include <vector>

#include "db/access_sql.h"
#include "db/connection.h"

namespace db {

class RowWriter {
 public:
  struct Row {
    std::vector<vb::Variant> values;
    std::vector<vb::Variant> stored;
    std::vector<long long> rowIds;
  };

  RowWriter() = default;
  RowWriter(Connection& cn, const QueryResult& data, const QString& sourceSql);

  bool insert(const std::vector<vb::Variant>& values, const std::vector<bool>& dirty, Row* out);
  bool update(int row, const std::vector<vb::Variant>& values, const std::vector<bool>& dirty,
              Row* out);
  bool remove(int row);
  // Keeps the row ids of a row that insert() added to the data.
  void appendRowIds(const std::vector<long long>& ids) {
    m_rowIds.push_back(ids);
    m_removed.push_back(false);
  }

 private:
  // A column of a table and the result column that holds its value: its
  // own, or the one a join equates it with.
  struct MatchColumn {
    QString column;
    int source;
  };
  struct Table {
    QString name;
    std::vector<int> columns;  // result columns that come from it
    // What finds its row: its primary key when the result holds every key
    // column or one that a join equates it with, else all its values and
    // those that the joins equate its columns with.
    std::vector<MatchColumn> match;
    bool keyed = false;
    bool throughJoin = false;  // some of `match` comes from the other side of a join
    // Its columns that a join equates with a result column of another table.
    std::vector<MatchColumn> joined;
    QStringList nullRefused;  // key columns that SQLite does not fill in itself
    // Yes/No columns without a default, written false in an added row that
    // brings no value for them.
    QStringList yesNo;
  };

  static constexpr long long kUnknown = 0;
  static constexpr long long kMissing = -1;  // no row on the outer side of a join

  void findMatch(Table& t, const QStringList& key);
  bool tableDirty(const Table& t, const std::vector<bool>& dirty) const;
  int dirtyTables(const std::vector<bool>& dirty) const;
  // The row id of the table's row that the match columns of the result's
  // row `row` name as read, kMissing when there is none, kUnknown after a
  // failure.
  long long find(int row, int table);
  // Whether the result's rows a and b hold the same match values of the
  // table, as read.
  bool alike(int table, int a, int b) const;
  // Whether the table's row `rowId` holds the match columns of `values`.
  bool holds(int table, long long rowId, const std::vector<vb::Variant>& values);
  long long resolve(int row, int table);
  bool failNullKey() const;
  bool insertInto(int table, const std::vector<vb::Variant>& values, const std::vector<bool>& dirty,
                  long long* rowId);
  bool reread(int table, long long rowId, Row* out);
  // False, failed with the read's error, when the catalogue that tells the
  // tables' keys could not be read: no row is found or written without it.
  bool catalogueRead() const;
  // The copies of what the written tables hold hear of it (data_stamp.h).
  void tellWritten(const std::vector<bool>& dirty) const;

  Connection* m_cn = nullptr;
  std::optional<Error> m_unread;
  const QueryResult* m_data = nullptr;
  std::vector<Table> m_tables;
  std::vector<access_sql::JoinEquality> m_joins;
  std::vector<std::vector<long long>> m_rowIds;  // per row, per table
  std::vector<bool> m_removed;                   // per row: deleted by remove()
};

}  // namespace db
