#include "db/catalog.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <utility>

#include "db/access_sql.h"
#include "db/db_values.h"

namespace db::catalog {

namespace {

// Names are matched as SQLite matches them: ASCII letters without regard
// to case, every other character as it is.
QString folded(const QString& name) {
  QString f = name;
  for (QChar& c : f)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return f;
}

// object (lower case) -> column (lower case) -> declared type
QHash<QString, QHash<QString, QString>>& typeMap() {
  static QHash<QString, QHash<QString, QString>> m;
  return m;
}

// SQLite's own tables ("sqlite…", without regard to case) are passed over
// as the rows are taken: a LIKE would call the program's own, which reads
// every name as a value of its own, on every read of hundreds of tables.
const QString kObjectsSql = QStringLiteral(
    "SELECT name, type = 'view' FROM main.sqlite_master WHERE type IN ('table', 'view') "
    "ORDER BY name");

bool isSqlitesOwn(const QString& name) {
  return name.startsWith(QLatin1String("sqlite"), Qt::CaseInsensitive);
}
const QString kColumnsSql = QStringLiteral(
    "SELECT name, type, pk, dflt_value IS NOT NULL FROM pragma_table_info(?, 'main')");

// The rows of a statement on SQLite's own handle, as texts and numbers;
// false with SQLite's result code.
bool rowsOf(sqlite3* db, const QString& sql, const QStringList& bound, QueryResult* out,
            int* code) {
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  *code = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr);
  for (int at = 0; *code == SQLITE_OK && at < bound.size(); ++at) {
    const QByteArray value = bound[at].toUtf8();
    *code = sqlite3_bind_text(st, at + 1, value.constData(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
  }
  while (*code == SQLITE_OK && (*code = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<vb::Variant> row;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      row.emplace_back(sqlite3_column_type(st, c) == SQLITE_INTEGER
                           ? vb::Variant(sqlite3_column_int(st, c))
                           : vb::Variant(QString::fromUtf8(
                                 reinterpret_cast<const char*>(sqlite3_column_text(st, c)))));
    out->rows.push_back(std::move(row));
    *code = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (*code != SQLITE_DONE) return false;
  *code = SQLITE_OK;
  return true;
}

}  // namespace

const Columns::Column* Columns::found(const QString& column) const {
  const QString wanted = folded(column);
  for (const Column& c : m_columns)
    if (folded(c.name) == wanted) return &c;
  return nullptr;
}

QString Columns::find(const QString& column) const {
  const Column* c = found(column);
  return c ? c->name : QString();
}

QStringList Columns::names() const {
  QStringList names;
  for (const Column& c : m_columns) names << c.name;
  return names;
}

QString Columns::type(const QString& column) const {
  const Column* c = found(column);
  return c && !c->type.isEmpty() ? c->type : declaredColumnType(m_table, column);
}

QStringList Columns::primaryKey() const {
  std::vector<const Column*> key;
  for (const Column& c : m_columns)
    if (c.keyPosition > 0) key.push_back(&c);
  std::sort(key.begin(), key.end(),
            [](const Column* a, const Column* b) { return a->keyPosition < b->keyPosition; });
  QStringList names;
  for (const Column* c : key) names << c->name;
  return names;
}

QStringList Columns::yesNoWithoutDefault() const {
  QStringList names;
  for (const Column& c : m_columns)
    if (!c.hasDefault && kindOf(c.type) == ColumnKind::Boolean) names << c.name;
  return names;
}

bool Map::has(const QString& name) const { return m_objects.contains(folded(name)); }

bool Map::isTable(const QString& name) const {
  const auto it = m_objects.constFind(folded(name));
  return it != m_objects.cend() && !it->view;
}

QString Map::table(const QString& name) const {
  const auto it = m_objects.constFind(folded(name));
  return it == m_objects.cend() ? QString() : it->name;
}

QStringList Map::tables(bool withViews) const {
  QStringList names;
  for (const QString& key : m_order) {
    const Object& o = m_objects[key];
    if (withViews || !o.view) names << o.name;
  }
  return names;
}

const Columns* Map::columns(const QString& table) const {
  const QString key = folded(table);
  if (const auto kept = m_columns.find(key); kept != m_columns.end()) return &kept->second;
  Columns read;
  const auto object = m_objects.constFind(key);
  read.m_table = object == m_objects.cend() ? table : object->name;
  // A view's columns are worked out by compiling it: one that names a table
  // the file lacks would fail, and no check asks for them.
  if (object != m_objects.cend() && !object->view) {
    QueryResult rows;
    if (!m_reader(object->name, &rows)) return nullptr;
    for (const auto& row : rows.rows)
      read.m_columns.push_back({row[0].toString(), row[1].toString(),
                                static_cast<int>(row[2].toLong()), row[3].toLong() != 0});
  }
  return &m_columns.emplace(key, std::move(read)).first->second;
}

std::optional<Map::Made> Map::made(const QString& name) const {
  if (!has(name)) return std::nullopt;
  readMade({name});
  const auto kept = m_made.constFind(folded(name));
  return kept == m_made.cend() ? std::nullopt : *kept;
}

void Map::readMade(const QStringList& names) const {
  QStringList wanted, marks;
  for (const QString& name : names)
    if (has(name) && !m_made.contains(folded(name))) {
      wanted << name;
      marks << QStringLiteral("?%1").arg(wanted.size());
    }
  if (wanted.isEmpty()) return;
  // The objects of these names alone: the statements of every month's
  // snapshot would be read again for each table asked about once the
  // schema changed. NOCASE folds ASCII letters only, as folded() does.
  const QString list = marks.join(QStringLiteral(", "));
  QueryResult rows;
  if (!m_schema(QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master WHERE "
                               "tbl_name COLLATE NOCASE IN (%1) OR name COLLATE NOCASE IN (%1)")
                    .arg(list),
                wanted, &rows))
    return;
  QHash<QString, std::optional<Made>> made;
  for (const QString& name : wanted) made.insert(folded(name), std::nullopt);
  const auto entry = [&made](const QString& name) -> std::optional<Made>* {
    const auto it = made.find(folded(name));
    if (it == made.end()) return nullptr;
    if (!*it) it->emplace();
    return &*it;
  };
  for (const auto& row : rows.rows) {
    const QString type = row[0].toString();
    if (type == u"table" || type == u"view") {
      if (std::optional<Made>* m = entry(row[1].toString())) (*m)->sql = row[3].toString();
    } else {
      for (const int at : {1, 2})
        if (std::optional<Made>* m = entry(row[at].toString())) (*m)->withOthers = true;
    }
  }
  m_made.insert(made);
}

std::optional<bool> Map::anyTrigger() const {
  if (!m_anyTrigger) {
    QueryResult r;
    if (!m_schema(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'trigger' LIMIT 1"),
                  {}, &r))
      return std::nullopt;
    m_anyTrigger = !r.rows.empty();
  }
  return m_anyTrigger;
}

std::shared_ptr<Map> Map::fromRows(const QueryResult& objects, ColumnReader reader,
                                   SchemaReader schema, const Map* before) {
  auto map = std::make_shared<Map>();
  map->m_reader = std::move(reader);
  map->m_schema = std::move(schema);
  // The same tables and views as the map before (a table dropped and made
  // again, a column added): its names are taken as they are, its columns
  // read again at the next ask.
  if (before) {
    size_t at = 0;
    bool same = true;
    for (const auto& row : objects.rows) {
      const QString name = row[0].toString();
      if (isSqlitesOwn(name)) continue;
      if (at >= before->m_order.size()) {
        same = false;
        break;
      }
      const Object& o = before->m_objects[before->m_order[at++]];
      if (o.name != name || o.view != (row[1].toLong() != 0)) {
        same = false;
        break;
      }
    }
    if (same && at == before->m_order.size()) {
      map->m_objects = before->m_objects;
      map->m_order = before->m_order;
      return map;
    }
  }
  for (const auto& row : objects.rows) {
    const QString name = row[0].toString();
    if (isSqlitesOwn(name)) continue;
    const QString key = folded(name);
    map->m_order.push_back(key);
    map->m_objects.insert(key, {name, row[1].toLong() != 0});
  }
  return map;
}

std::shared_ptr<const Map> read(Connection& cn) {
  // The version first: a change made between the two reads is read again
  // at the next ask, never kept under the version before it.
  QueryResult version;
  if (!cn.runNative(QStringLiteral("PRAGMA main.schema_version"), {}, &version)) return nullptr;
  const qint64 now = version.rows.empty() ? 0 : static_cast<qint64>(version.rows[0][0].toDouble());
  std::shared_ptr<const Map>& kept = cn.keptCatalog();
  if (kept && kept->m_schemaVersion == now) return kept;
  QueryResult objects;
  if (!cn.runNative(kObjectsSql, {}, &objects)) return nullptr;
  const std::shared_ptr<Map> map = Map::fromRows(
      objects,
      [&cn](const QString& table, QueryResult* rows) {
        return cn.runNative(kColumnsSql, {vb::Variant(table)}, rows);
      },
      [&cn](const QString& sql, const QStringList& bound, QueryResult* rows) {
        std::vector<vb::Variant> params;
        for (const QString& text : bound) params.emplace_back(text);
        return cn.runNative(sql, params, rows);
      },
      kept.get());
  map->m_schemaVersion = now;
  kept = map;
  return kept;
}

std::shared_ptr<const Map> readFile(sqlite3* db, int* code) {
  QueryResult objects;
  if (!rowsOf(db, kObjectsSql, {}, &objects, code)) return nullptr;
  return Map::fromRows(
      objects,
      [db](const QString& table, QueryResult* rows) {
        int code = SQLITE_OK;
        return rowsOf(db, kColumnsSql, {table}, rows, &code);
      },
      [db](const QString& sql, const QStringList& bound, QueryResult* rows) {
        int code = SQLITE_OK;
        return rowsOf(db, sql, bound, rows, &code);
      },
      nullptr);
}

void declareColumnType(const QString& object, const QString& column, const QString& type) {
  typeMap()[object.toLower()][column.toLower()] = type;
}

QString declaredColumnType(const QString& object, const QString& column) {
  return typeMap().value(object.toLower()).value(column.toLower());
}

QString declaredTypeIn(const QString& sql, const QString& column) {
  const QString lowerColumn = column.toLower();
  // The statement is brought to lower case only for a column some object
  // declares: a long statement of expressions takes longer than its run.
  QString lowerSql;
  for (auto it = typeMap().cbegin(); it != typeMap().cend(); ++it) {
    auto c = it->constFind(lowerColumn);
    if (c == it->cend()) continue;
    if (lowerSql.isEmpty()) lowerSql = sql.toLower();
    if (lowerSql.contains(it.key())) return *c;
  }
  return {};
}

std::optional<bool> anyTrigger(Connection& cn) {
  // The file's triggers from the catalogue, read once while its schema
  // stays as read (a scan of every table's entry otherwise); the
  // connection's own temporary schema, which no version tells, each time.
  const std::shared_ptr<const Map> map = read(cn);
  const std::optional<bool> inFile = map ? map->anyTrigger() : std::nullopt;
  if (!inFile) return std::nullopt;
  if (*inFile) return true;
  QueryResult r;
  if (!cn.runNative(
          QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'trigger' LIMIT 1"), {},
          &r))
    return std::nullopt;
  return !r.rows.empty();
}

}  // namespace db::catalog
