#pragma once
// The cells of a table or an index read straight from the pages of a
// database file, without SQLite's machine: a pass over every row that costs
// what parsing its pages costs, a fraction of a query's. Only for a handle
// in a read transaction of the file as committed (no write of its own
// pending), in UTF-8 and not in WAL mode; on anything else, and on any
// page or cell of a kind it does not read (a payload that spills onto
// overflow pages), the walk gives up and the caller reads through SQL.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_value;

namespace db {

// One value of a record as the file stores it.
struct StoredValue {
  int type = 0;  // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
  int64_t whole = 0;
  double real = 0;
  const unsigned char* bytes = nullptr;  // a text's or blob's, valid during the call
  int size = 0;
};

// The value as SQLite hands it to a function (for the same judgement or
// sum of values read either way); a text or blob valid while `v` is.
StoredValue StoredValueOf(sqlite3_value* v);

// Where the rows of a table lie in the file open on `db`: its root page,
// and its columns in the order its records hold them. nullopt where they do
// not lie so (no such table, one without row numbers or whose primary key
// may be the row's number, hidden or generated columns) or the schema could
// not be read: the caller reads through SQL.
struct TablePages {
  unsigned root = 0;
  QStringList columns;
};
std::optional<TablePages> TablePagesOf(sqlite3* db, const QString& table);

// The most values of a record a walk hands on.
constexpr int kMostFields = 16;

// Hands every cell of the b-tree whose root is page `root` (of a table, or
// of an index when `index`) to `cell`: the row's number (0 for an index's
// entry, whose record ends with it) and its record's first `fields` values
// (fewer when it holds fewer; at most kMostFields), in their order. False
// when the walk gave up; the cells handed so far are then no pass over the
// b-tree.
using CellVisitor = std::function<void(int64_t rowid, const StoredValue* values, int count)>;
bool WalkBtreePages(sqlite3* db, unsigned root, bool index, int fields, const CellVisitor& cell);

}  // namespace db
