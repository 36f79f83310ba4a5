#pragma once
// Writes a recordset's edits back: each edited column goes to its own base
// table, the row found by its key (or by all its values when the table has
// no key); a row that an outer join left empty is added, with the join's key
// taken from the other side. An added row's Yes/No columns without a value
// or default are written false.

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
  void appendRowIds(const std::vector<long long>& ids) { m_rowIds.push_back(ids); }

 private:
  struct Table {
    QString name;
    std::vector<int> columns;  // result columns that come from it
    std::vector<int> key;      // result columns of its primary key (all present), or empty
    QStringList nullRefused;   // key columns that SQLite does not fill in itself
    // Yes/No columns without a default, written false in an added row that
    // brings no value for them; read at the first add.
    std::optional<QStringList> yesNo;
  };

  static constexpr long long kUnknown = 0;
  static constexpr long long kMissing = -1;  // no row on the outer side of a join

  bool tableDirty(const Table& t, const std::vector<bool>& dirty) const;
  int dirtyTables(const std::vector<bool>& dirty) const;
  long long resolve(int row, int table);
  bool failNullKey() const;
  bool insertInto(int table, const std::vector<vb::Variant>& values, const std::vector<bool>& dirty,
                  long long* rowId);
  bool reread(int table, long long rowId, Row* out);

  Connection* m_cn = nullptr;
  const QueryResult* m_data = nullptr;
  std::vector<Table> m_tables;
  std::vector<access_sql::JoinEquality> m_joins;
  std::vector<std::vector<long long>> m_rowIds;  // per row, per table
};

}  // namespace db
