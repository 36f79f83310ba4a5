#include "db/row_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "db/catalog.h"
#include "db/transaction.h"

namespace db {

using access_sql::quoteIdentifier;

RowWriter::RowWriter(Connection& cn, const QueryResult& data, const QString& sourceSql)
    : m_cn(&cn), m_data(&data), m_joins(access_sql::joinEqualities(sourceSql)) {
  for (int c = 0; c < static_cast<int>(data.columns.size()); ++c) {
    const QString& name = data.columns[c].table;
    if (name.isEmpty()) continue;
    auto it = std::find_if(m_tables.begin(), m_tables.end(), [&](const Table& t) {
      return t.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_tables.end()) {
      it = m_tables.insert(m_tables.end(), Table{});
      it->name = name;
    }
    it->columns.push_back(c);
  }
  const std::shared_ptr<const catalog::Map> tables = catalog::read(cn);
  for (Table& t : m_tables) {
    const catalog::Columns* columns = tables ? tables->columns(t.name) : nullptr;
    if (!columns && !m_unread) m_unread = cn.error();
    const QStringList key = columns ? columns->primaryKey() : QStringList();
    // A lone INTEGER key is SQLite's row id, numbered when left Null (a counter).
    const bool rowId = key.size() == 1 && columns->type(key[0]).compare(QLatin1String("INTEGER"),
                                                                        Qt::CaseInsensitive) == 0;
    if (!rowId) t.nullRefused = key;
    if (columns) t.yesNo = columns->yesNoWithoutDefault();
    findMatch(t, key);
  }
  m_rowIds.assign(data.rows.size(), std::vector<long long>(m_tables.size(), kUnknown));
  m_removed.assign(data.rows.size(), false);
}

// A join "T.x = U.y" gives T.x the value of U.y in the row: the key of a
// table that the result shows only through the other side (the member's ID
// of the planned days beside a member) is read there, so that a row is never
// found by values that other rows share.
void RowWriter::findMatch(Table& t, const QStringList& key) {
  const std::vector<ColumnInfo>& columns = m_data->columns;
  for (const auto& j : m_joins)
    for (int side = 0; side < 2; ++side) {
      const QString& mine = side == 0 ? j.leftTable : j.rightTable;
      const QString& myCol = side == 0 ? j.leftColumn : j.rightColumn;
      const QString& other = side == 0 ? j.rightTable : j.leftTable;
      const QString& otherCol = side == 0 ? j.rightColumn : j.leftColumn;
      if (mine.compare(t.name, Qt::CaseInsensitive) != 0) continue;
      for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        if (columns[c].table.compare(other, Qt::CaseInsensitive) == 0 &&
            columns[c].origin.compare(otherCol, Qt::CaseInsensitive) == 0)
          t.joined.push_back({myCol, c});
    }
  auto own = [&](const QString& column) {
    for (int c : t.columns)
      if (columns[c].origin.compare(column, Qt::CaseInsensitive) == 0) return c;
    return -1;
  };
  auto joined = [&](const QString& column) {
    for (const MatchColumn& m : t.joined)
      if (m.column.compare(column, Qt::CaseInsensitive) == 0) return m.source;
    return -1;
  };
  t.keyed = !key.isEmpty();
  for (const QString& k : key) {
    const int c = own(k) >= 0 ? own(k) : joined(k);
    if (c < 0) {
      t.keyed = false;
      break;
    }
    t.match.push_back({k, c});
  }
  if (!t.keyed) {
    t.match.clear();
    for (int c : t.columns) t.match.push_back({columns[c].origin, c});
    for (const MatchColumn& m : t.joined)
      if (std::none_of(t.match.begin(), t.match.end(), [&](const MatchColumn& n) {
            return n.column.compare(m.column, Qt::CaseInsensitive) == 0;
          }))
        t.match.push_back(m);
  }
  for (const MatchColumn& m : t.match) t.throughJoin = t.throughJoin || own(m.column) < 0;
}

bool RowWriter::tableDirty(const Table& t, const std::vector<bool>& dirty) const {
  for (int c : t.columns)
    if (dirty[c]) return true;
  return false;
}

int RowWriter::dirtyTables(const std::vector<bool>& dirty) const {
  int n = 0;
  for (const Table& t : m_tables) n += tableDirty(t, dirty) ? 1 : 0;
  return n;
}

bool RowWriter::alike(int table, int a, int b) const {
  for (const MatchColumn& m : m_tables[table].match)
    if (!(m_data->stored[a][m.source] == m_data->stored[b][m.source])) return false;
  return true;
}

long long RowWriter::find(int row, int table) {
  const Table& t = m_tables[table];
  const std::vector<vb::Variant>& values = m_data->stored[row];
  QStringList where;
  Params params;
  for (const MatchColumn& m : t.match) {
    where << quoteIdentifier(m.column) + QStringLiteral(" IS ?");
    params.push_back(values[m.source]);
  }
  QueryResult r;
  if (!m_cn->runNative(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid")
                           .arg(quoteIdentifier(t.name), where.join(QStringLiteral(" AND "))),
                       params, &r))
    return kUnknown;
  if (r.rows.empty()) return kMissing;
  // Rows of a table without a key alike in every value (one member's day
  // stored twice) are told apart by their order: the result read them in
  // the table's order, so the n-th alike row read is the n-th of the table,
  // while the result shows each of them once.
  size_t nth = 0;
  if (!t.keyed && r.rows.size() > 1) {
    size_t shown = 0, before = 0;
    for (int other = 0; other < static_cast<int>(m_data->stored.size()); ++other)
      if (!m_removed[other] && alike(table, other, row)) {
        ++shown;
        if (other < row) ++before;
      }
    if (shown == r.rows.size()) nth = before;
  }
  return static_cast<long long>(r.rows[nth][0].toDouble());
}

bool RowWriter::holds(int table, long long rowId, const std::vector<vb::Variant>& values) {
  const Table& t = m_tables[table];
  QStringList where{QStringLiteral("rowid = ?")};
  Params params{vb::Variant(static_cast<double>(rowId))};
  for (const MatchColumn& m : t.match) {
    where << quoteIdentifier(m.column) + QStringLiteral(" IS ?");
    params.push_back(values[m.source]);
  }
  QueryResult r;
  return m_cn->runNative(QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                             .arg(quoteIdentifier(t.name), where.join(QStringLiteral(" AND "))),
                         params, &r) &&
         !r.rows.empty();
}

// The row id of the table's row behind a result row, found as it was read.
// A row id kept from before is trusted while its row still holds what was
// read there: the table may have been written afresh meanwhile (the roster
// stored again from another window), and the id then names another row.
long long RowWriter::resolve(int row, int table) {
  long long& id = m_rowIds[row][table];
  if (id != kUnknown && id != kMissing && !holds(table, id, m_data->stored[row])) id = kUnknown;
  if (id != kUnknown) return id;
  const Table& t = m_tables[table];
  const std::vector<vb::Variant>& stored = m_data->stored[row];
  bool matchNull = true, ownNull = true;
  for (const MatchColumn& m : t.match) matchNull = matchNull && stored[m.source].isNull();
  for (int c : t.columns) ownNull = ownNull && stored[c].isNull();
  // Only a key cannot be all Null, and only an outer join leaves a row out:
  // a keyless row of Nulls read from its own table is a real row.
  if (matchNull && (t.keyed || !m_joins.empty())) return id = kMissing;
  const long long found = find(row, table);
  // A row that the other side names, read all Null here, was left out by
  // an outer join.
  if (found == kMissing && !(t.throughJoin && ownNull)) {
    m_cn->fail(kErrRowNotFound, describe(kErrRowNotFound));
    return kUnknown;
  }
  return id = found;
}

bool RowWriter::failNullKey() const { return m_cn->fail(kErrUnspecified, describeNullKey()); }

bool RowWriter::catalogueRead() const { return !m_unread || m_cn->fail(*m_unread); }

bool RowWriter::insertInto(int table, const std::vector<vb::Variant>& values,
                           const std::vector<bool>& dirty, long long* rowId) {
  Table& t = m_tables[table];
  QStringList cols, marks;
  Params params;
  auto add = [&](const QString& col, const vb::Variant& v) {
    for (const QString& c : cols)
      if (c.compare(quoteIdentifier(col), Qt::CaseInsensitive) == 0) return;
    cols << quoteIdentifier(col);
    marks << QStringLiteral("?");
    params.push_back(v);
  };
  for (int c : t.columns)
    if (dirty[c]) add(m_data->columns[c].origin, values[c]);
  for (const MatchColumn& m : t.joined)
    if (!values[m.source].isNull()) add(m.column, values[m.source]);
  for (const QString& c : t.yesNo) add(c, vb::Variant(false));
  for (const QString& k : t.nullRefused) {
    auto at = std::find_if(cols.begin(), cols.end(), [&](const QString& c) {
      return c.compare(quoteIdentifier(k), Qt::CaseInsensitive) == 0;
    });
    if (at == cols.end() || params[at - cols.begin()].isNull()) return failNullKey();
  }
  const QString sql =
      cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(t.name))
                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoteIdentifier(t.name), cols.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", ")));
  if (!m_cn->runNative(sql, params)) return false;
  *rowId = sqlite3_last_insert_rowid(m_cn->handle());
  return true;
}

// Reads the table's columns of the row back as the file now has them.
bool RowWriter::reread(int table, long long rowId, Row* out) {
  const Table& t = m_tables[table];
  QStringList cols;
  for (int c : t.columns) cols << quoteIdentifier(m_data->columns[c].origin);
  QueryResult r;
  r.keepStored = true;
  if (!m_cn->runNative(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                           .arg(cols.join(QStringLiteral(", ")), quoteIdentifier(t.name)),
                       {vb::Variant(static_cast<double>(rowId))}, &r))
    return false;
  if (r.rows.empty()) return m_cn->fail(kErrRowNotFound, describe(kErrRowNotFound));
  for (size_t k = 0; k < t.columns.size(); ++k) {
    const int c = t.columns[k];
    out->values[c] = toColumn(r.rows[0][k], m_data->columns[c].kind);
    out->stored[c] = r.stored[0][k];
  }
  out->rowIds[table] = rowId;
  return true;
}

bool RowWriter::insert(const std::vector<vb::Variant>& values, const std::vector<bool>& dirty,
                       Row* out) {
  const ReadsOfAWrite own;
  if (m_tables.empty()) return m_cn->fail(kErrNotUpdatable, describe(kErrNotUpdatable));
  if (!catalogueRead()) return false;
  out->values = values;
  out->stored.assign(values.size(), vb::Variant::null());
  out->rowIds.assign(m_tables.size(), kMissing);
  const int written = dirtyTables(dirty);
  const bool any = written > 0;
  // One statement needs no transaction of its own.
  std::optional<Transaction> tx;
  if (written > 1 && !tx.emplace(*m_cn).active()) return false;
  for (int t = 0; t < static_cast<int>(m_tables.size()); ++t) {
    // A row with nothing set still adds an empty row to the first table.
    if (!tableDirty(m_tables[t], dirty) && (any || t > 0)) continue;
    long long id = kUnknown;
    if (!insertInto(t, values, dirty, &id) || !reread(t, id, out)) return false;
  }
  if (tx && !tx->commit()) return false;
  tellWritten(dirty);
  if (!any) common::TellDataChanged(common::DataPartOfRowWrite(m_tables[0].name));
  return true;
}

bool RowWriter::update(int row, const std::vector<vb::Variant>& values,
                       const std::vector<bool>& dirty, Row* out) {
  const ReadsOfAWrite own;
  if (m_tables.empty()) return m_cn->fail(kErrNotUpdatable, describe(kErrNotUpdatable));
  if (!catalogueRead()) return false;
  out->values = m_data->rows[row];
  out->stored = m_data->stored[row];
  out->rowIds = m_rowIds[row];
  const int written = dirtyTables(dirty);
  std::optional<Transaction> tx;
  if (written > 1 && !tx.emplace(*m_cn).active()) return false;
  for (int t = 0; t < static_cast<int>(m_tables.size()); ++t) {
    const Table& table = m_tables[t];
    if (!tableDirty(table, dirty)) continue;
    long long id = resolve(row, t);
    if (id == kUnknown) return false;
    if (id == kMissing) {
      if (!insertInto(t, values, dirty, &id)) return false;
    } else {
      QStringList sets;
      Params params;
      for (int c : table.columns)
        if (dirty[c]) {
          if (values[c].isNull() &&
              table.nullRefused.contains(m_data->columns[c].origin, Qt::CaseInsensitive))
            return failNullKey();
          sets << quoteIdentifier(m_data->columns[c].origin) + QStringLiteral(" = ?");
          params.push_back(values[c]);
        }
      params.push_back(vb::Variant(static_cast<double>(id)));
      if (!m_cn->runNative(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                               .arg(quoteIdentifier(table.name), sets.join(QStringLiteral(", "))),
                           params))
        return false;
    }
    if (!reread(t, id, out)) return false;
  }
  if (tx && !tx->commit()) return false;
  m_rowIds[row] = out->rowIds;
  tellWritten(dirty);
  return true;
}

bool RowWriter::remove(int row) {
  const ReadsOfAWrite own;
  if (m_tables.empty()) return m_cn->fail(kErrNotUpdatable, describe(kErrNotUpdatable));
  if (!catalogueRead()) return false;
  const long long id = resolve(row, 0);
  if (id == kUnknown) return false;
  if (id == kMissing) return true;
  if (!m_cn->runNative(
          QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(m_tables[0].name)),
          {vb::Variant(static_cast<double>(id))}))
    return false;
  m_removed[row] = true;
  common::TellDataChanged(common::DataPartOfRowWrite(m_tables[0].name));
  return true;
}

void RowWriter::tellWritten(const std::vector<bool>& dirty) const {
  unsigned parts = 0;
  for (const Table& t : m_tables)
    if (tableDirty(t, dirty)) parts |= common::DataPartOfRowWrite(t.name);
  common::TellDataChanged(parts);
}

}  // namespace db
