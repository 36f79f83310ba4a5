#include "db/index_check.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "common/data_changes.h"
#include "common/log_files.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "db/access_sql.h"
#include "db/btree_pages.h"
#include "db/connection.h"
#include "db/failed_steps.h"
#include "db/sqlite_files.h"

namespace db {

namespace {

long& rebuilds() {
  static long count = 0;
  return count;
}

// A 64-bit mix of all the bits of `x` into all the bits of the result.
uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A value's hash, its type told apart: 1 is not 1.0 nor '1'.
inline uint64_t valueHash(const StoredValue& v) {
  switch (v.type) {
    case SQLITE_NULL:
      return 0x5851F42D4C957F2Dull;
    case SQLITE_INTEGER:
      return static_cast<uint64_t>(v.whole) * 0x9E3779B97F4A7C15ull + 1;
    case SQLITE_FLOAT: {
      uint64_t bits = 0;
      std::memcpy(&bits, &v.real, sizeof bits);
      return bits * 0x9E3779B97F4A7C15ull + 2;
    }
    default: {
      // Text and bytes as the bytes stored, eight at a time.
      uint64_t h = (static_cast<uint64_t>(v.size) << 3) + static_cast<uint64_t>(v.type);
      int i = 0;
      for (; i + 8 <= v.size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, v.bytes + i, 8);
        h = ((h ^ word) * 0x100000001B3ull) ^ (h >> 32);
      }
      uint64_t tail = 0;
      for (; i < v.size; ++i) tail = (tail << 8) | v.bytes[i];
      return ((h ^ tail) * 0x100000001B3ull) * 0x9E3779B97F4A7C15ull;
    }
  }
}

StoredValue wholeNumber(int64_t n) {
  StoredValue s;
  s.type = SQLITE_INTEGER;
  s.whole = n;
  return s;
}

// One row's term of entry_sum: its values' hashes taken in their order,
// mixed whole.
class RowHash {
 public:
  void add(const StoredValue& v) { m_hash = (m_hash + valueHash(v)) * 0xD6E8FEB86659FD93ull; }
  uint64_t value() const { return mix(m_hash); }

 private:
  uint64_t m_hash = 0;
};

// entry_sum(rowid, value…): the rows' terms added up, so that the order of
// the rows does not count.
void entrySumStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* sum = static_cast<uint64_t*>(sqlite3_aggregate_context(ctx, sizeof(uint64_t)));
  if (!sum) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  RowHash row;
  for (int i = 0; i < argc; ++i) row.add(StoredValueOf(argv[i]));
  *sum += row.value();
}

void entrySumFinal(sqlite3_context* ctx) {
  const auto* sum = static_cast<const uint64_t*>(sqlite3_aggregate_context(ctx, 0));
  sqlite3_result_int64(ctx, sum ? static_cast<sqlite3_int64>(*sum) : 0);
}

// The count and entry_sum of a pass.
struct Tally {
  int64_t count = 0;
  uint64_t sum = 0;
  bool operator==(const Tally&) const = default;
};

// The pass of the query `sql` (its count and entry_sum); nullopt when it
// could not be read.
std::optional<Tally> tallyOf(sqlite3* db, const QString& sql) {
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  std::optional<Tally> tally;
  if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    tally = Tally{sqlite3_column_int64(st, 0), static_cast<uint64_t>(sqlite3_column_int64(st, 1))};
  sqlite3_finalize(st);
  return tally;
}

const QString kRoster = QStringLiteral("T_勤務表");

// An index of T_勤務表 compared with its rows: its name and root page, and
// its key columns, each as its place in the table's records (-1 for the
// row's number) and as SQL names them.
struct ComparedIndex {
  QString name;
  unsigned root = 0;
  std::vector<int> places;
  QStringList columns;
};
// T_勤務表 where its rows lie, when they are read from the pages, and its
// indexes compared (none without the table).
struct ComparedTable {
  std::optional<TablePages> pages;
  std::vector<ComparedIndex> indexes;
};

std::optional<ComparedTable> comparedTable(sqlite3* db) {
  ComparedTable compared;
  compared.pages = TablePagesOf(db, kRoster);
  // Part of the table or of expressions (column -2): not compared.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(
          db,
          "SELECT l.name, m.rootpage, x.cid, x.name FROM pragma_index_list(?1) AS l JOIN "
          "sqlite_master AS m ON m.name = l.name, pragma_index_xinfo(l.name) AS x WHERE l.partial "
          "= 0 AND x.key = 1 ORDER BY l.seq, x.seqno",
          -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return std::nullopt;
  }
  const QByteArray table = kRoster.toUtf8();
  sqlite3_bind_text(st, 1, table.constData(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  QStringList ofExpressions;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto text = [st](int c) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    };
    const QString name = text(0);
    const int place = sqlite3_column_int(st, 2);
    if (place == -2) ofExpressions << name;
    std::vector<ComparedIndex>& indexes = compared.indexes;
    if (indexes.empty() || indexes.back().name != name)
      indexes.push_back({name, static_cast<unsigned>(sqlite3_column_int64(st, 1)), {}, {}});
    indexes.back().places.push_back(place);
    indexes.back().columns << (place == -1 ? QStringLiteral("rowid")
                                           : access_sql::quoteIdentifier(text(3)));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return std::nullopt;
  std::erase_if(compared.indexes,
                [&](const ComparedIndex& index) { return ofExpressions.contains(index.name); });
  return compared;
}

// A pass read from the pages of the b-tree at `root` (WalkBtreePages), each
// cell's term of entry_sum given by `term` (nullopt: a cell that SQL reads
// otherwise); where the pages are not read so, the pass of the query `sql`.
using CellTerm =
    std::function<std::optional<uint64_t>(int64_t rowid, const StoredValue* values, int count)>;
std::optional<Tally> passOf(sqlite3* db, unsigned root, bool index, int fields,
                            const CellTerm& term, const QString& sql) {
  Tally tally;
  bool whole = root != 0;
  if (whole &&
      WalkBtreePages(db, root, index, fields,
                     [&](int64_t rowid, const StoredValue* values, int count) {
                       const std::optional<uint64_t> t =
                           whole ? term(rowid, values, count) : std::nullopt;
                       whole = t.has_value();
                       if (!whole) return;
                       ++tally.count;
                       tally.sum += *t;
                     }) &&
      whole)
    return tally;
  return tallyOf(db, sql);
}

// The pass over the table's rows, of the values `index` holds: each row's
// number, then its key columns.
std::optional<Tally> rowsTally(sqlite3* db, const ComparedTable& table,
                               const ComparedIndex& index) {
  const int fields = *std::max_element(index.places.begin(), index.places.end()) + 1;
  return passOf(
      db, table.pages ? table.pages->root : 0, false, fields,
      [&index](int64_t rowid, const StoredValue* values, int count) -> std::optional<uint64_t> {
        RowHash row;
        row.add(wholeNumber(rowid));
        for (int place : index.places) {
          // A column added since the row was written: SQL reads its default.
          if (place >= count) return std::nullopt;
          row.add(place < 0 ? wholeNumber(rowid) : values[place]);
        }
        return row.value();
      },
      QStringLiteral("SELECT count(*), entry_sum(rowid, %1) FROM %2 NOT INDEXED")
          .arg(index.columns.join(QStringLiteral(", ")), access_sql::quoteIdentifier(kRoster)));
}

// The pass over the index's entries, each its key values and the row's
// number that ends it, taken as rowsTally takes a row.
std::optional<Tally> entriesTally(sqlite3* db, const ComparedIndex& index) {
  const int keys = static_cast<int>(index.places.size());
  return passOf(
      db, index.root, true, keys + 1,
      [keys](int64_t, const StoredValue* values, int count) -> std::optional<uint64_t> {
        if (count != keys + 1 || values[keys].type != SQLITE_INTEGER) return std::nullopt;
        RowHash row;
        row.add(values[keys]);
        for (int i = 0; i < keys; ++i) row.add(values[i]);
        return row.value();
      },
      QStringLiteral("SELECT count(*), entry_sum(rowid, %1) FROM %2 INDEXED BY %3")
          .arg(index.columns.join(QStringLiteral(", ")), access_sql::quoteIdentifier(kRoster),
               access_sql::quoteIdentifier(index.name)));
}

// The one row of a query of the stored days, run on `cn` with `params`,
// its columns as whole numbers; nullopt when it could not be read (failed
// with the read's error).
std::optional<std::vector<sqlite3_int64>> numbersOf(Connection& cn, const QString& sql,
                                                    const Params& params) {
  std::vector<sqlite3_int64> row;
  if (!cn.eachRow(sql, params, [&row](sqlite3_stmt* st) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
          row.push_back(sqlite3_column_int64(st, c));
        return false;
      }))
    return std::nullopt;
  return row;
}

// The line of log.txt of a rebuild of the file `named`: done when `why`
// is empty, else not, and why.
void logRebuild(const QString& named, const QString& why) {
  common::WriteLogQuiet(
      why.isEmpty()
          ? QStringLiteral("'%1' のインデックスが壊れていたため、作り直しました。").arg(named)
          : IndexNotRebuilt(named, why));
}

QString entriesFact(vb::Date first, vb::Date last) {
  return QStringLiteral("entries %1 %2").arg(first.serial).arg(last.serial);
}

// SQLite's data_version of the file on `cn`, which moves with every commit
// of another connection, never with its own; nullopt when not read.
std::optional<qint64> versionOf(Connection& cn) {
  const std::optional<std::vector<sqlite3_int64>> version =
      numbersOf(cn, QStringLiteral("PRAGMA data_version"), {});
  if (!version || version->size() != 1) return std::nullopt;
  return version->front();
}

// `fact` holds on `cn` at `version`: what was found before another
// connection wrote the file no longer counts.
void noteFound(Connection& cn, const QString& fact, qint64 version) {
  std::map<QString, qint64>& found = cn.foundAt();
  std::erase_if(found, [version](const auto& f) { return f.second != version; });
  found[fact] = version;
}

// Whether what `check` finds of the index of the stored days (nullopt: it
// could not be read, the connection failed with the read's error) holds:
// asked unless it held on this handle already while no other connection
// has written the file since, as the handle's own writes keep an index
// with its rows. False, failed by StopAtDamagedIndex, when it does not hold.
bool holdsSinceFound(Connection& cn, const QString& fact, const QString& notDone,
                     const std::function<std::optional<bool>()>& check) {
  const std::optional<qint64> version = versionOf(cn);
  if (!version) return false;
  const std::map<QString, qint64>& found = cn.foundAt();
  if (const auto it = found.find(fact); it != found.end() && it->second == *version) return true;
  const std::optional<bool> holds = check();
  if (!holds) return false;
  if (!*holds) return StopAtDamagedIndex(cn, notDone);
  noteFound(cn, fact, *version);
  return true;
}

}  // namespace

int registerEntrySum(sqlite3* db) {
  return sqlite3_create_function_v2(db, "entry_sum", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                    nullptr, nullptr, entrySumStep, entrySumFinal, nullptr);
}

std::optional<QStringList> StaleRosterIndexes(sqlite3* db) {
  const std::optional<ComparedTable> table = comparedTable(db);
  if (!table) return std::nullopt;
  QStringList stale;
  // The rows' pass is the same for every index of the same columns.
  std::map<std::vector<int>, Tally> rows;
  for (const ComparedIndex& index : table->indexes) {
    if (!rows.contains(index.places)) {
      const std::optional<Tally> read = rowsTally(db, *table, index);
      if (!read) return std::nullopt;
      rows.emplace(index.places, *read);
    }
    const std::optional<Tally> entries = entriesTally(db, index);
    if (!entries) return std::nullopt;
    if (*entries != rows.at(index.places)) stale << index.name;
  }
  return stale;
}

std::optional<QStringList> StaleRosterIndexes(const QString& path) {
  sqlite3* db = nullptr;
  std::optional<QStringList> stale;
  if (openSqlite(path, &db, SQLITE_OPEN_READONLY) == SQLITE_OK &&
      sqlite3_busy_timeout(db, kBusyTimeoutMs) == SQLITE_OK && registerEntrySum(db) == SQLITE_OK &&
      sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
          SQLITE_OK)
    stale = StaleRosterIndexes(db);
  sqlite3_close_v2(db);
  return stale;
}

QString RebuildIndexes(sqlite3* db, const QString& named) {
  const bool rebuilt = sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr) == SQLITE_OK;
  const QString why = rebuilt ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
  logRebuild(named, why);
  if (rebuilt) {
    ++rebuilds();
    common::TellDataChanged(common::kStoredRowsChanged);
  }
  return why;
}

QString RebuildIndexes(const QString& path, const QString& named) {
  sqlite3* db = nullptr;
  QString why;
  if (openSqlite(path, &db, SQLITE_OPEN_READWRITE) == SQLITE_OK &&
      sqlite3_busy_timeout(db, kBusyTimeoutMs) == SQLITE_OK) {
    why = RebuildIndexes(db, named.isEmpty() ? path : named);
  } else {
    why = QString::fromUtf8(sqlite3_errmsg(db));
    logRebuild(named.isEmpty() ? path : named, why);
  }
  sqlite3_close_v2(db);
  return why;
}

QString IndexNotRebuilt(const QString& named, const QString& why) {
  return QStringLiteral("'%1' のインデックスが壊れていますが、作り直せませんでした。(%2)")
      .arg(named, why);
}

QString RemakeStaleIndexes(const QString& path, const QString& named) {
  const QString name = named.isEmpty() ? path : named;
  const std::optional<QStringList> stale = StaleRosterIndexes(path);
  if (!stale) return QStringLiteral("'%1' のインデックスを検査できませんでした。").arg(name);
  if (stale->isEmpty()) return QString();
  if (const QString why = RebuildIndexes(path, name); !why.isEmpty())
    return IndexNotRebuilt(name, why);
  return QString();
}

long IndexRebuilds() { return rebuilds(); }

bool StopAtDamagedIndex(Connection& cn, const QString& notDone) {
  cn.failDamagedIndex();
  cn.whenEnded([e = cn.error(), notDone] {
    TellFailedStep(e, notDone, shell::state().AppTitle, ui::vbSystemModal);
  });
  return false;
}

bool StoredDaysEntriesAgree(Connection& cn, vb::Date first, vb::Date last, const QString& notDone) {
  return holdsSinceFound(cn, entriesFact(first, last), notDone, [&] {
    // Each entry of the period as the index holds it beside the row it
    // points to, found by its number: as many rows, the same numbers
    // and values.
    const std::optional<std::vector<sqlite3_int64>> read = numbersOf(
        cn,
        QStringLiteral(
            "SELECT count(*), count(t.rowid), entry_sum(i.rowid, i.日付, i.ID, i.勤務No), "
            "entry_sum(t.rowid, t.日付, t.ID, t.勤務No) FROM T_勤務表 AS i LEFT JOIN "
            "T_勤務表 AS t NOT INDEXED ON t.rowid = i.rowid WHERE i.日付 >= ? AND "
            "i.日付 <= ?"),
        {first, last});
    if (!read) return std::optional<bool>();
    return std::optional<bool>(read->size() == 4 && (*read)[0] == (*read)[1] &&
                               (*read)[2] == (*read)[3]);
  });
}

void NoteStoredDaysWritten(Connection& cn, vb::Date first, vb::Date last) {
  // Read within the store's transaction, which no other connection commits
  // beside.
  const std::optional<qint64> version = versionOf(cn);
  if (!version) return;
  cn.whenCommitted(
      [&cn, fact = entriesFact(first, last), v = *version] { noteFound(cn, fact, v); });
}

bool StoredDaysCountsAgree(Connection& cn, const QString& notDone) {
  return holdsSinceFound(cn, QStringLiteral("counts"), notDone, [&] {
    const std::optional<std::vector<sqlite3_int64>> read = numbersOf(
        cn,
        QStringLiteral("SELECT (SELECT count(*) FROM T_勤務表 NOT INDEXED), (SELECT count(*) "
                       "FROM T_勤務表)"),
        {});
    if (!read) return std::optional<bool>();
    return std::optional<bool>(read->size() == 2 && (*read)[0] == (*read)[1]);
  });
}

}  // namespace db
