#include "db/connection.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "common/command_reads.h"
#include "common/lock_file.h"
#include "common/log_files.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/index_check.h"
#include "db/schema_change.h"
#include "db/sql_functions.h"
#include "db/sqlite_files.h"

namespace db {

namespace {

// Statements are kept prepared for the next run of the same text (a save
// runs the same few statements thousands of times).
constexpr int kCachedStatements = 512;

// Steps of SQLite's machine between two checks of a connection's limits: a
// few microseconds of work, so that a stop is felt at once and the check
// costs nothing that shows.
constexpr int kStepsPerCheck = 1000;

// What a value read takes in memory: the variant, and its text.
qint64 heldBytes(const vb::Variant& v) {
  const qint64 text = v.type() == vb::Variant::Type::String ? v.toString().size() * 2 : 0;
  return static_cast<qint64>(sizeof(vb::Variant)) + text;
}

// A cached statement made ready for its next run when the run ends.
class Reset {
 public:
  explicit Reset(sqlite3_stmt* st) : m_st(st) {}
  ~Reset() {
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
  }
  sqlite3_stmt* get() const { return m_st; }

 private:
  sqlite3_stmt* m_st;
};

QString afterPrefix(const QString& msg, const char* prefix) {
  return msg.mid(static_cast<int>(qstrlen(prefix))).trimmed();
}

// What tells one file from another at a path, and whether it was written
// since: device, inode, size, modification and change times.
std::optional<std::array<qint64, 7>> fileIdentity(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return std::array<qint64, 7>{static_cast<qint64>(st.st_dev),
                               static_cast<qint64>(st.st_ino),
                               static_cast<qint64>(st.st_size),
                               st.st_mtim.tv_sec,
                               st.st_mtim.tv_nsec,
                               st.st_ctim.tv_sec,
                               st.st_ctim.tv_nsec};
}

}  // namespace

Connection::~Connection() {
  m_keptOpen = 0;
  Close();
  dropIdle();
}

bool Connection::Open(const QString& path) { return openFile(path, false); }
bool Connection::OpenReadOnly(const QString& path) { return openFile(path, false, true); }
bool Connection::Create(const QString& path) { return openFile(path, true); }

bool Connection::openFile(const QString& path, bool create, bool readOnly) {
  if (isOpen()) return fail(kErrObjectOpen, describe(kErrObjectOpen));
  clearError();
  // A file written needs room beside it for its journal's name.
  if (const QString tooLong =
          readOnly ? describeIfPathTooLong(path) : describeIfDatabasePathTooLong(path);
      !tooLong.isEmpty())
    return fail(kErrUnspecified, tooLong);
  const QFileInfo file(path);
  if (!create && !file.isFile())
    return fail(kErrUnspecified, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
  const Error notADatabase{kErrUnspecified,
                           QStringLiteral("'%1' は認識できないデータベース形式です。").arg(path)};
  // SQLite would take an empty file for an empty database.
  if (!create && file.size() == 0) return fail(notADatabase);
  // The file's lock is this program's from its first open: a file that
  // another program has open is in use, as the program's own database is at
  // the start. Reading such a file is harmless.
  if (lockfile::heldElsewhere(path) && !readOnly) return fail(openElsewhere(path));
  // Given up again by whatever refuses the file below.
  auto unlock = qScopeGuard([&path] { lockfile::releaseUnused(path); });
  // One thread uses each connection: no lock is taken around every call.
  const int flags =
      SQLITE_OPEN_NOMUTEX |
      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
  std::shared_ptr<const catalog::Map> catalogue;
  m_foundAt.clear();
  sqlite3* db = create || readOnly ? nullptr : takeIdle(path, &catalogue);
  dropIdle();
  if (!db && openSqlite(path, &db, flags) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return fail(kErrUnspecified, QStringLiteral("ファイル '%1' を開けません。").arg(path));
  }
  // Reading the schema proves that the file is a database at all; a file
  // that another program keeps locked while it writes is one, in use.
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (const int rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
      rc != SQLITE_OK || registerSqlFunctions(db) != SQLITE_OK) {
    sqlite3_close_v2(db);
    if (isLockCode(rc)) {
      // A database another program writes: nothing of it could be read.
      fail(kErrFileInUse, describe(kErrFileInUse, path));
      noteFailedRead(file.fileName(), m_error, true, {});
      return false;
    }
    return fail(notADatabase);
  }
  // SQLite opens a file it may not write for reading only, and every save
  // would fail later; the journal needs the folder writable too.
  if (!readOnly && (sqlite3_db_readonly(db, "main") == 1 ||
                    ::access(QFile::encodeName(file.absolutePath()).constData(), W_OK) != 0)) {
    sqlite3_close_v2(db);
    return fail(kErrUnspecified,
                QStringLiteral("データベース '%1' に書き込めません。"
                               "読み取り専用のファイルか、書き込みのできないフォルダにあります。")
                    .arg(path));
  }
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  // A store or a load on a file of many stored years and kept months
  // touches more pages than SQLite's default 2 MB holds; with 16 MB each
  // command finds the pages the one before read, as on a small file.
  sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
  m_db = db;
  m_catalog = std::move(catalogue);
  m_path = path;
  m_level = 0;
  m_readOnly = readOnly;
  static qint64 opens = 0;
  m_openSerial = ++opens;
  unlock.dismiss();
  lockfile::addUser(path);
  return true;
}

void Connection::setLimits(std::optional<RunLimits> limits) {
  if (!isOpen()) return;
  m_limits = std::move(limits);
  const bool checked = m_limits && m_limits->check;
  sqlite3_progress_handler(m_db, checked ? kStepsPerCheck : 0,
                           checked ? &Connection::checkLimits : nullptr, this);
  const int length = m_limits ? m_limits->maxValueBytes : 0;
  if (length > 0) {
    const int own = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, length);
    if (m_lengthLimit < 0) m_lengthLimit = own;
  } else if (m_lengthLimit >= 0) {
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_lengthLimit);
    m_lengthLimit = -1;
  }
}

int Connection::checkLimits(void* connection) {
  auto* c = static_cast<Connection*>(connection);
  // Nothing may unwind through SQLite.
  try {
    c->m_stopped = c->m_limits->check();
  } catch (...) {
    c->m_stopped = describe(kErrCancelled);
  }
  return c->m_stopped.isEmpty() ? 0 : 1;
}

bool Connection::withinLimits(size_t rows, qint64 bytes) {
  const RunLimits& l = *m_limits;
  if ((l.maxRows <= 0 || rows <= static_cast<size_t>(l.maxRows)) &&
      (l.maxBytes <= 0 || bytes <= l.maxBytes))
    return true;
  return fail(kErrCancelled,
              QStringLiteral("結果が大きすぎるため中止しました（%1 行、%2 MB まで）。")
                  .arg(l.maxRows)
                  .arg(l.maxBytes >> 20));
}

bool Connection::checkReadable() {
  if (!isOpen()) return fail(kErrObjectClosed, describe(kErrObjectClosed));
  clearError();
  const int rc = sqlite3_exec(m_db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  if (isLockCode(rc))
    fail(kErrFileInUse, describe(kErrFileInUse, m_path));
  else
    failFromSqlite();
  // Nothing of the file could be read: a failed read of the file itself.
  noteFailedRead(QFileInfo(m_path).fileName(), m_error, isLockCode(rc), {});
  return false;
}

void Connection::clearCache() {
  for (sqlite3_stmt* st : std::as_const(m_cache)) sqlite3_finalize(st);
  m_cache.clear();
}

namespace {
void (*&changeBegins())() {
  static void (*began)() = nullptr;
  return began;
}
}  // namespace

void OnChangeBegins(void (*began)()) { changeBegins() = began; }

void ChangeBegins() {
  if (void (*began)() = changeBegins()) began();
}

namespace {
int& newHandlesOnly() {
  static int asked = 0;
  return asked;
}
}  // namespace

NewHandlesOnly::NewHandlesOnly() { ++newHandlesOnly(); }
NewHandlesOnly::~NewHandlesOnly() { --newHandlesOnly(); }

bool Connection::keepIdle() {
  // Only a handle as a new one would be: nothing open or attached on it,
  // nothing of its own in the temporary schema, no limits, no hooks.
  if (newHandlesOnly() > 0 || m_readOnly || m_level > 0 || !sqlite3_get_autocommit(m_db) ||
      sqlite3_next_stmt(m_db, nullptr) || sqlite3_db_name(m_db, 2))
    return false;
  setLimits(std::nullopt);
  sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  sqlite3_commit_hook(m_db, nullptr, nullptr);
  sqlite3_rollback_hook(m_db, nullptr, nullptr);
  sqlite3_update_hook(m_db, nullptr, nullptr);
  sqlite3_set_authorizer(m_db, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  const bool tempEmpty =
      sqlite3_prepare_v2(m_db, "SELECT 1 FROM temp.sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  const std::optional<std::array<qint64, 7>> file = fileIdentity(m_path);
  if (!tempEmpty || !file) return false;
  dropIdle();
  m_idle = m_db;
  m_idleFile = *file;
  m_idleFoundAt = std::exchange(m_foundAt, {});
  return true;
}

sqlite3* Connection::takeIdle(const QString& path, std::shared_ptr<const catalog::Map>* catalogue) {
  if (!m_idle || newHandlesOnly() > 0 || fileIdentity(path) != m_idleFile) return nullptr;
  *catalogue = std::exchange(m_idleCatalog, nullptr);
  m_foundAt = std::exchange(m_idleFoundAt, {});
  return std::exchange(m_idle, nullptr);
}

void Connection::dropIdle() {
  m_idleCatalog.reset();
  m_idleFoundAt.clear();
  if (m_idle) sqlite3_close_v2(std::exchange(m_idle, nullptr));
}

void Connection::Close() {
  if (!m_db || keptOpen()) return;
  clearCache();
  const bool rolledBack = m_level > 0;
  if (rolledBack) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  // The catalogue stays with an idle handle: the file it was read from
  // is the one the handle is taken back for, untouched.
  std::shared_ptr<const catalog::Map> catalogue = std::exchange(m_catalog, nullptr);
  if (keepIdle())
    m_idleCatalog = std::move(catalogue);
  else
    sqlite3_close_v2(m_db);
  m_db = nullptr;
  m_level = 0;
  m_whenCommitted.clear();
  m_toDetach.clear();
  m_lost = false;
  m_limits.reset();
  m_lengthLimit = -1;
  ++m_generation;
  lockfile::removeUser(m_path);
  runWhenEnded(!rolledBack);
}

void Connection::whenEnded(std::function<void()> action, Ending ending) {
  if (m_level == 0)
    action();
  else
    m_whenEnded.emplace_back(ending, std::move(action));
}

void Connection::runWhenEnded(bool committed) {
  const std::vector<std::pair<Ending, std::function<void()>>> due = std::exchange(m_whenEnded, {});
  for (const auto& [ending, action] : due)
    if (committed || ending == Ending::Either) action();
}

bool Connection::refuseOutsideText(sqlite3_stmt* st, const char* tail) {
  // Whatever follows the first statement, but blanks and comments, is
  // another one (also when it does not parse).
  sqlite3_stmt* next = nullptr;
  const bool second =
      tail && *tail && (sqlite3_prepare_v2(m_db, tail, -1, &next, nullptr) != SQLITE_OK || next);
  sqlite3_finalize(next);
  if (second)
    return fail(kErrErrorsInCommand, QStringLiteral("実行できるステートメントは一つだけです。"));
  if (!sqlite3_stmt_readonly(st))
    return fail(
        kErrUnspecified,
        QStringLiteral("読み取り専用のため、データを変更するステートメントは実行できません。"));
  return true;
}

bool Connection::fail(const Error& e) {
  m_error = e;
  setLastError(e);
  return false;
}

void Connection::clearError() { m_error = Error{}; }

bool Connection::failLostTransaction() {
  return fail(kErrUnspecified,
              QStringLiteral("トランザクションはデータベースのエラーで取り消されました。"
                             "変更は保存されていません。"));
}

bool Connection::refusesAnotherCommand() {
  if (m_level == 0 || common::GivenCommand() == m_owner) return false;
  fail(kErrUnspecified, describeChangeOfAnother(common::GivenCommandName(m_owner)));
  return true;
}

bool Connection::failFromSqlite(const QString& context) {
  // After an I/O error or a full disk SQLite may have rolled the whole
  // transaction back: later writes would otherwise commit one by one.
  if (m_level > 0 && sqlite3_get_autocommit(m_db)) m_lost = true;
  const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
  const int rc = sqlite3_errcode(m_db);
  // A row without its index entry, or an entry whose row is gone or says
  // otherwise (damage since the file's check): the index is made again.
  if (sqlite3_extended_errcode(m_db) == SQLITE_CORRUPT_INDEX ||
      (rc == SQLITE_CORRUPT && !StaleRosterIndexes(m_path).value_or(QStringList()).isEmpty()))
    return failDamagedIndex();
  if (Error raised; functionError(msg, &raised)) return fail(raised.number, raised.description);
  if (msg.startsWith(QLatin1String("no such table:")))
    return fail(kErrNoTable,
                describe(kErrNoTable, afterPrefix(msg, "no such table:").section(u'.', -1)));
  if (msg.startsWith(QLatin1String("no such column:")) ||
      msg.startsWith(QLatin1String("no such function:")))
    return fail(kErrParamNotOptional, describe(kErrParamNotOptional));
  if (msg.contains(QLatin1String("already exists")) ||
      msg.startsWith(QLatin1String("duplicate column name")))
    return fail(kErrErrorsInCommand, msg);
  if (rc == SQLITE_CONSTRAINT)
    return fail(kErrIntegrityViolation, describe(kErrIntegrityViolation));
  if (rc == SQLITE_INTERRUPT)
    return fail(kErrCancelled, m_stopped.isEmpty() ? describe(kErrCancelled) : m_stopped);
  if (rc == SQLITE_TOOBIG)
    return fail(kErrUnspecified, QStringLiteral("値が大きすぎるため中止しました。"));
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return fail(kErrUnspecified, describeBusy());
  if (rc == SQLITE_ERROR)
    return fail(kErrErrorsInCommand, QStringLiteral("SQL ステートメントの構文エラーです。 (%1)%2")
                                         .arg(msg, context.isEmpty() ? QString() : u' ' + context));
  return fail(kErrUnspecified, msg);
}

bool Connection::failDamagedIndex() {
  // Made again from the table once the transaction has ended: its writes
  // and reads go with it, and the rebuild holds the file alone.
  if (!m_rebuildDue) {
    m_rebuildDue = true;
    whenEnded([this, path = m_path] {
      m_rebuildDue = false;
      RebuildIndexes(path);
    });
  }
  return fail(kErrUnspecified,
              QStringLiteral("データベースのインデックスが壊れていたため、中止しました。"
                             "インデックスを作り直しますので、もう一度実行して下さい。"));
}

bool Connection::remadeIndexesFor(sqlite3_stmt* failed) {
  // The failed read's lock goes before the rebuild takes the file.
  sqlite3_reset(failed);
  const Error before = lastError();
  const long rebuilt = IndexRebuilds();
  // Outside a transaction, made again at once.
  failFromSqlite();
  if (m_level > 0 || IndexRebuilds() == rebuilt) return false;
  clearError();
  setLastError(before);
  return true;
}

bool Connection::keptOutByReaders() const {
  // This connection's own write lock (a transaction that has written) is
  // no other program's; else SQLite looks at the locks of its own
  // connections and of other programs on the file.
  if (sqlite3_txn_state(m_db, nullptr) == SQLITE_TXN_WRITE) return true;
  sqlite3_file* file = nullptr;
  int writeLocked = 0;
  return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
         file && file->pMethods &&
         file->pMethods->xCheckReservedLock(file, &writeLocked) == SQLITE_OK && !writeLocked;
}

bool Connection::failedRead(const QString& sql) {
  const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_OK;
  const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
  const QString missing =
      m_error.number == kErrNoTable && msg.startsWith(QLatin1String("no such table:"))
          ? afterPrefix(msg, "no such table:").section(u'.', -1)
          : QString();
  noteFailedRead(sql, m_error, isLockCode(code), missing);
  return false;
}

bool Connection::Execute(const QString& sql, const Params& params, long* recordsAffected) {
  return run(sql, params, nullptr, recordsAffected);
}

bool Connection::run(const QString& sql, const Params& params, QueryResult* result,
                     long* recordsAffected) {
  if (!isOpen()) {
    fail(kErrObjectClosed, describe(kErrObjectClosed));
    return isReadText(sql) ? failedRead(sql) : false;
  }
  clearError();
  if (recordsAffected) *recordsAffected = 0;
  const access_sql::Statement s = access_sql::translate(sql);
  if (!s.error.isEmpty()) {
    fail(kErrErrorsInCommand, s.error);
    return isReadText(sql) ? failedRead(sql) : false;
  }
  if (result) {
    const bool keep = result->keepStored;
    *result = QueryResult{};
    result->isQuery = s.isQuery;
    result->keepStored = keep;
  }
  // Files of other databases named in the text are attached while it runs.
  for (int i = 0; i < s.attachedFiles.size(); ++i) {
    if (!QFileInfo(s.attachedFiles[i]).isFile()) {
      fail(kErrUnspecified,
           QStringLiteral("ファイル '%1' が見つかりません。").arg(s.attachedFiles[i]));
      return s.isQuery ? failedRead(sql) : false;
    }
    if (!runNative(QStringLiteral("ATTACH DATABASE ? AS ext%1").arg(i + 1),
                   {vb::Variant(s.attachedFiles[i])}))
      return false;
  }
  bool ok = false;
  switch (s.kind) {
    case access_sql::Kind::Plain:
      ok = runNative(s.sql, params, result, recordsAffected);
      break;
    case access_sql::Kind::Crosstab: {
      std::vector<vb::Variant> values = s.crosstab.fixedValues;
      QueryResult pivot;
      ok = s.crosstab.hasFixedValues || runNative(s.crosstab.valuesSql, params, &pivot, nullptr);
      if (ok && !s.crosstab.hasFixedValues)
        for (const auto& row : pivot.rows) values.push_back(row[0]);
      if (ok)
        ok = runNative(access_sql::makeCrosstabSql(s.crosstab, values), params, result, nullptr);
      break;
    }
    default:
      ok = runSchemaChange(*this, s, params, recordsAffected);
      break;
  }
  const Error err = m_error;
  for (int i = s.attachedFiles.size(); i > 0; --i) detachWhenFree(QStringLiteral("ext%1").arg(i));
  if (!ok) return fail(err);
  return true;
}

bool Connection::runNative(const QString& sql, const Params& params, QueryResult* result,
                           long* recordsAffected) {
  return runStatement(sql, params, result, recordsAffected, nullptr);
}

bool Connection::eachRow(const QString& sql, const Params& params, const RowVisitor& row) {
  return runStatement(sql, params, nullptr, nullptr, &row);
}

bool Connection::runStatement(const QString& sql, const Params& params, QueryResult* result,
                              long* recordsAffected, const RowVisitor* visit) {
  if (!isOpen()) {
    fail(kErrObjectClosed, describe(kErrObjectClosed));
    return isReadText(sql) ? failedRead(sql) : false;
  }
  sqlite3_stmt* prepared = m_cache.value(sql);
  if (!prepared) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(m_db, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT,
                           &prepared, &tail) != SQLITE_OK) {
      failFromSqlite();
      if (isReadText(sql)) return failedRead(sql);
      // A write that cannot even be prepared is a write that failed.
      countFailedWrite();
      return false;
    }
    if (!prepared) return true;  // only blanks or a comment
    if (m_readOnly && !refuseOutsideText(prepared, tail)) {
      sqlite3_finalize(prepared);
      return false;
    }
    if (m_cache.size() >= kCachedStatements) clearCache();
    m_cache.insert(sql, prepared);
  }
  const Reset st(prepared);
  if (m_lost && !sqlite3_stmt_readonly(st.get())) {
    countFailedWrite();
    return failLostTransaction();
  }
  if (!sqlite3_stmt_readonly(st.get())) {
    if (refusesAnotherCommand()) {
      countFailedWrite();
      return false;
    }
    ChangeBegins();
  }
  // A command that could not read something writes nothing after it: what
  // it would write may come from what it could not read.
  if (common::CommandReadFailed() && !sqlite3_stmt_readonly(st.get())) {
    countFailedWrite();
    return fail(kErrUnspecified, describeRefusedAfterFailedRead());
  }
  const int wanted = sqlite3_bind_parameter_count(st.get());
  if (wanted > static_cast<int>(params.size()))
    return fail(kErrParamNotOptional, describe(kErrParamNotOptional));
  for (int i = 0; i < wanted; ++i)
    if (bindValue(st.get(), i + 1, params[i]) != SQLITE_OK) return failFromSqlite();
  // The first step prepares a kept statement again when the schema changed
  // since, so the columns are read after it.
  m_stopped.clear();
  int rc = sqlite3_step(st.get());
  const int cols = sqlite3_column_count(st.get());
  const bool reading = result && cols > 0;
  if (reading) {
    result->isQuery = true;
    result->columns.resize(cols);
    for (int c = 0; c < cols; ++c) {
      ColumnInfo& info = result->columns[c];
      info.name = QString::fromUtf8(sqlite3_column_name(st.get(), c));
      const char* decl = sqlite3_column_decltype(st.get(), c);
      info.table = QString::fromUtf8(sqlite3_column_table_name(st.get(), c));
      info.origin = QString::fromUtf8(sqlite3_column_origin_name(st.get(), c));
      info.declaredType = decl ? QString::fromUtf8(decl) : catalog::declaredTypeIn(sql, info.name);
      info.kind = kindOf(info.declaredType);
    }
  }
  qint64 held = 0;  // what the rows read take, under limits
  size_t visited = 0;
  bool overLimits = false;
  const auto readRows = [&](int step) {
    for (; step == SQLITE_ROW; step = sqlite3_step(st.get())) {
      if (visit) {
        ++visited;
        if (m_limits && !withinLimits(visited, 0)) {
          overLimits = true;
          return step;
        }
        if (!(*visit)(st.get())) return SQLITE_DONE;
        continue;
      }
      if (!reading) continue;
      std::vector<vb::Variant> row(cols);
      for (int c = 0; c < cols; ++c) row[c] = columnValue(st.get(), c, result->columns[c].kind);
      if (m_limits) {
        for (const vb::Variant& v : row) held += heldBytes(v);
        if (!withinLimits(result->rows.size() + 1, held)) {
          overLimits = true;
          return step;
        }
      }
      result->rows.push_back(std::move(row));
      if (result->keepStored) {
        std::vector<vb::Variant> stored(cols);
        for (int c = 0; c < cols; ++c) stored[c] = columnValue(st.get(), c, ColumnKind::Stored);
        result->stored.push_back(std::move(stored));
      }
    }
    return step;
  };
  rc = readRows(rc);
  if (overLimits) return failedRead(sql);
  // A read that met an index of the stored days that is not what its rows
  // say runs again once the index is made again from them, unless it
  // handed rows on already. Within a transaction SQLite takes no write after
  // such damage: the index is made again once it has ended.
  bool told = false;  // the failure is recorded
  if ((rc & 0xff) == SQLITE_CORRUPT && sqlite3_stmt_readonly(st.get()) && visited == 0) {
    told = !remadeIndexesFor(st.get());
    if (!told) {
      if (result) {
        result->rows.clear();
        result->stored.clear();
      }
      held = 0;
      rc = readRows(sqlite3_step(st.get()));
      if (overLimits) return failedRead(sql);
    }
  }
  if (!sqlite3_stmt_readonly(st.get())) {
    ++m_writes;
    if (rc != SQLITE_DONE) countFailedWrite();
  }
  if (rc != SQLITE_DONE) {
    if (!told) {
      if ((rc & 0xff) == SQLITE_BUSY && !sqlite3_stmt_readonly(st.get()) && keptOutByReaders())
        fail(kErrUnspecified, describeReadersHold());
      else
        failFromSqlite();
    }
    return cols > 0 && sqlite3_stmt_readonly(st.get()) ? failedRead(sql) : false;
  }
  if (recordsAffected && cols == 0) *recordsAffected = sqlite3_changes(m_db);
  return true;
}

long Connection::BeginTrans() {
  if (!isOpen()) return fail(kErrObjectClosed, describe(kErrObjectClosed)) ? 0 : -1;
  if (m_lost) return failLostTransaction() ? 0 : -1;
  if (refusesAnotherCommand()) return -1;
  const QString sql =
      m_level == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT sp%1").arg(m_level);
  if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    failFromSqlite();
    return -1;
  }
  if (m_level == 0) m_owner = common::GivenCommand();
  return ++m_level;
}

bool Connection::CommitTrans() {
  if (!isOpen()) return fail(kErrObjectClosed, describe(kErrObjectClosed));
  if (m_level == 0)
    return fail(kErrUnspecified, QStringLiteral("トランザクションが開始されていません。"));
  if (m_lost) return failLostTransaction();
  const QString sql =
      m_level == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(m_level - 1);
  if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    countFailedWrite();
    // The transaction has written, so no other program writes the file:
    // those that read it keep the commit out.
    if (m_level == 1 && (sqlite3_errcode(m_db) & 0xff) == SQLITE_BUSY)
      return fail(kErrUnspecified, describeReadersHold());
    return failFromSqlite();
  }
  endLevel(true);
  return true;
}

void Connection::whenCommitted(std::function<void()> action) {
  if (m_level == 0)
    action();
  else
    m_whenCommitted.emplace_back(m_level, std::move(action));
}

void Connection::endLevel(bool committed) {
  const int ended = m_level--;
  std::vector<std::function<void()>> due;
  std::erase_if(m_whenCommitted, [&](auto& waiting) {
    if (waiting.first < ended) return false;
    if (committed && m_level == 0) due.push_back(std::move(waiting.second));
    waiting.first = m_level;
    return !committed || m_level == 0;
  });
  if (m_level == 0) {
    for (const QString& schema : std::as_const(m_toDetach))
      sqlite3_exec(m_db, QStringLiteral("DETACH DATABASE %1").arg(schema).toUtf8().constData(),
                   nullptr, nullptr, nullptr);
    m_toDetach.clear();
  }
  for (const auto& action : due) action();
  if (m_level > 0) return;
  runWhenEnded(committed);
}

void Connection::detachWhenFree(const QString& schema) {
  if (isOpen() &&
      sqlite3_exec(m_db, QStringLiteral("DETACH DATABASE %1").arg(schema).toUtf8().constData(),
                   nullptr, nullptr, nullptr) != SQLITE_OK &&
      m_level > 0)
    m_toDetach << schema;
}

bool Connection::RollbackTrans() {
  if (!isOpen()) return fail(kErrObjectClosed, describe(kErrObjectClosed));
  if (m_level == 0)
    return fail(kErrUnspecified, QStringLiteral("トランザクションが開始されていません。"));
  // A schema changed and rolled back may meet the same version again.
  m_catalog.reset();
  // SQLite has rolled back already what a lost transaction held.
  if (m_lost) {
    endLevel(false);
    m_lost = m_level > 0;
    return true;
  }
  const QString sql = m_level == 1
                          ? QStringLiteral("ROLLBACK")
                          : QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(m_level - 1);
  ++m_writes;
  const bool ok =
      sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) failFromSqlite();
  endLevel(false);
  if (m_level == 0) m_lost = false;
  return ok;
}

std::array<qint64, 4> Connection::contentStamp() const {
  if (!isOpen()) return {};
  // Changes with every commit of another connection to the file.
  qint64 others = 0;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    others = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return {m_openSerial, m_writes, sqlite3_total_changes64(m_db), others};
}

bool Connection::backupTo(const QString& targetPath) {
  if (!isOpen()) return fail(kErrObjectClosed, describe(kErrObjectClosed));
  sqlite3* target = nullptr;
  int rc = openSqlite(targetPath, &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc == SQLITE_OK) {
    sqlite3_backup* b = sqlite3_backup_init(target, "main", m_db, "main");
    if (b) {
      sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
    }
    rc = sqlite3_errcode(target);
  }
  const QString msg = QString::fromUtf8(sqlite3_errmsg(target));
  sqlite3_close_v2(target);
  if (rc != SQLITE_OK)
    return fail(kErrUnspecified,
                QStringLiteral("'%1' へコピーできません。 (%2)").arg(targetPath, msg));
  return true;
}

bool Connection::writeImageTo(const QString& targetPath) {
  if (!isOpen()) return fail(kErrObjectClosed, describe(kErrObjectClosed));
  const auto cannot = [&](const QString& why) {
    return fail(kErrUnspecified,
                QStringLiteral("'%1' へコピーできません。 (%2)").arg(targetPath, why));
  };
  // The pages as the connection reads them, those its transaction changed
  // too (the online backup waits for the transaction's end).
  sqlite3_int64 size = 0;
  unsigned char* image = sqlite3_serialize(m_db, "main", &size, 0);
  if (!image) return cannot(QString::fromUtf8(sqlite3_errmsg(m_db)));
  const auto release = qScopeGuard([image] { sqlite3_free(image); });
  QFile out(targetPath);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(reinterpret_cast<const char*>(image), size) != size || !out.flush())
    return cannot(out.errorString());
  out.close();
  if (out.error() != QFileDevice::NoError) return cannot(out.errorString());
  return true;
}

}  // namespace db
