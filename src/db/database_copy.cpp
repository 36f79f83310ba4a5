#include "db/database_copy.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "common/paths.h"
#include "common/vb_error.h"
#include "db/btree_pages.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/db_values.h"
#include "db/index_check.h"
#include "db/month_snapshots.h"
#include "db/schema.h"
#include "db/sqlite_files.h"

namespace db {

namespace {

// Small steps, so that a long copy can be broken off between them.
constexpr int kPagesPerStep = 16;

std::function<bool(int)>& stepHook() {
  static std::function<bool(int)> hook;
  return hook;
}

QString failure(const QString& description) { return Error{kErrUnspecified, description}.text(); }

std::filesystem::path fsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(paths::toNative(path)).toStdString());
}

// Opened for reading only: no lock file, no journal of ours, no change. A
// writer's lock is waited for as the program's connections wait.
sqlite3* openReadOnly(const QString& path) {
  sqlite3* db = nullptr;
  if (openSqlite(paths::toNative(path), &db, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return db;
}

// The mode a file made in its folder would get: the replaced file's, so that
// the accounts sharing the data folder keep their access, else the usual
// one (the temporary file starts private).
void giveModeOf(const QString& path, const QString& dst) {
  const QByteArray native = QFile::encodeName(paths::toNative(path));
  struct stat replaced {};
  if (::stat(QFile::encodeName(paths::toNative(dst)).constData(), &replaced) == 0) {
    ::chmod(native.constData(), replaced.st_mode & 07777);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(native.constData(), 0666 & ~mask);
}

QString cannotOpen(const QString& path) {
  return failure(QStringLiteral("ファイル '%1' を開けません。").arg(path));
}

QString inUse(const QString& path);

QString cannotCopy(const QString& src, const QString& dst, const QString& why) {
  return failure(QStringLiteral("'%1' を '%2' へコピーできません。 (%3)").arg(src, dst, why));
}

// As a file copy does, so that the automatic backup measures from the state
// that was copied.
void keepModifiedTime(const QString& src, const QString& dst) {
  std::error_code ec;
  const auto modified = std::filesystem::last_write_time(fsPath(src), ec);
  if (!ec) std::filesystem::last_write_time(fsPath(dst), modified, ec);
}

// Copies the database `src` page by page into the empty file `dst`.
QString copyPages(const QString& src, const QString& dst) {
  if (!QFileInfo(paths::toNative(src)).isFile()) return vb::errorText(vb::errFileNotFound);
  sqlite3* from = openReadOnly(src);
  if (!from) return cannotOpen(src);
  sqlite3* to = nullptr;
  int rc = openSqlite(paths::toNative(dst), &to, SQLITE_OPEN_READWRITE);
  bool brokenOff = false;
  if (rc == SQLITE_OK) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
      rc = sqlite3_errcode(to);
    } else {
      do {
        rc = sqlite3_backup_step(b, kPagesPerStep);
        const int copied = sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b);
        if ((rc == SQLITE_OK || rc == SQLITE_DONE) && stepHook() && !stepHook()(copied)) {
          brokenOff = true;
          rc = SQLITE_IOERR;
        }
      } while (rc == SQLITE_OK);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
      const int finished = sqlite3_backup_finish(b);
      if (rc == SQLITE_OK) rc = finished;
    }
  }
  const QString message =
      brokenOff ? QString::fromUtf8(sqlite3_errstr(rc)) : QString::fromUtf8(sqlite3_errmsg(to));
  sqlite3_close_v2(to);
  sqlite3_close_v2(from);
  // Another program writing the source longer than the copy waits: in use.
  if (!brokenOff && isLockCode(rc)) return inUse(src);
  if (rc != SQLITE_OK) return cannotCopy(src, dst, message);
  keepModifiedTime(src, dst);
  return QString();
}

// The file's bytes into the open, empty file `to`, in steps of as many bytes
// as a step of the page copy takes (pages of 4096 bytes for the hook). They
// are read through SQLite's own file layer: closing a descriptor of the
// file drops every lock this process holds on it (a hold of the file,
// ExclusiveHold), where SQLite's layer keeps the descriptor until they end.
QString copyBytes(const QString& src, QFile& to) {
  constexpr qint64 kPageBytes = 4096;
  const QString native = paths::toNative(src);
  if (!QFileInfo::exists(native)) return vb::errorText(vb::errFileNotFound);
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const std::unique_ptr<char[]> handle(new char[vfs->szOsFile]());
  auto* from = reinterpret_cast<sqlite3_file*>(handle.get());
  // The name as SQLite hands it to its layer, with room for parameters.
  const std::unique_ptr<const char, decltype(&sqlite3_free_filename)> name(
      sqlite3_create_filename(QFile::encodeName(native).constData(), "", "", 0, nullptr),
      &sqlite3_free_filename);
  if (vfs->xOpen(vfs, name.get(), from, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK)
    return cannotOpen(src);
  const auto closeFrom = qScopeGuard([from] { from->pMethods->xClose(from); });
  sqlite3_int64 size = 0;
  if (from->pMethods->xFileSize(from, &size) != SQLITE_OK) return cannotOpen(src);
  QByteArray block;
  for (sqlite3_int64 at = 0; at < size; at += block.size()) {
    block.resize(
        static_cast<qsizetype>(std::min<sqlite3_int64>(kPagesPerStep * kPageBytes, size - at)));
    if (from->pMethods->xRead(from, block.data(), static_cast<int>(block.size()), at) != SQLITE_OK)
      return cannotCopy(src, to.fileName(), QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR)));
    if (to.write(block) != block.size()) break;
    const int copied = static_cast<int>((to.pos() + kPageBytes - 1) / kPageBytes);
    if (stepHook() && !stepHook()(copied))
      return cannotCopy(src, to.fileName(), QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR)));
  }
  if (to.pos() != size || !to.flush() || to.error() != QFileDevice::NoError)
    return cannotCopy(src, to.fileName(), to.errorString());
  keepModifiedTime(src, to.fileName());
  return QString();
}

}  // namespace

DatabaseCopy::DatabaseCopy(const QString& src, const QString& folder, bool asIs) {
  for (const QString& path : {src, folder})
    if (const QString tooLong = describeIfPathTooLong(path); !tooLong.isEmpty()) {
      m_error = failure(tooLong);
      return;
    }
  QTemporaryFile file(QDir(paths::toNative(folder)).filePath(QStringLiteral(".copy-XXXXXX")));
  file.setAutoRemove(false);
  if (!file.open()) {
    m_error = QFileInfo(paths::toNative(folder)).isDir()
                  ? failure(QStringLiteral("フォルダ '%1' に書き込めません。 (%2)")
                                .arg(folder, file.errorString()))
                  : vb::errorText(vb::errPathNotFound);
    return;
  }
  m_path = file.fileName();
  if (asIs) {
    m_error = copyBytes(src, file);
    file.close();
  } else {
    file.close();
    m_error = copyPages(src, m_path);
  }
  if (!m_error.isEmpty()) {
    QFile::remove(m_path + QStringLiteral("-journal"));
    QFile::remove(m_path);
    m_path.clear();
  }
}

DatabaseCopy::~DatabaseCopy() {
  if (!m_path.isEmpty()) QFile::remove(m_path);
}

QString DatabaseCopy::commit(const QString& dst, bool replace) {
  if (m_path.isEmpty()) return m_error;
  if (!replace && QFileInfo::exists(paths::toNative(dst))) return vb::errorText(vb::errFileExists);
  giveModeOf(m_path, dst);
  std::error_code ec;
  std::filesystem::rename(fsPath(m_path), fsPath(dst), ec);
  if (ec) return vb::errorText(vb::errPermissionDenied);
  m_path.clear();
  return QString();
}

QString CopyDatabaseFile(const QString& src, const QString& dst, bool asIs) {
  if (QFileInfo::exists(paths::toNative(dst))) return vb::errorText(vb::errFileExists);
  DatabaseCopy copy(src, QFileInfo(paths::toNative(dst)).absolutePath(), asIs);
  return copy.commit(dst, false);
}

namespace {

// SQLite's own check of every page and row, one finding a line; "ok" for a
// sound file. With `entries`, each entry of every index is sought against
// its row too: the check of a source an import reads through its indexes.
// The program's own database is checked without: that would cost more than
// the rest of the check together on a file of many stored years, at every
// start; its indexes of the stored days are compared with their rows whole
// instead (StaleRosterIndexes), two passes in order.
QStringList integrityFindings(sqlite3* db, bool entries, int* code) {
  QStringList findings;
  sqlite3_stmt* st = nullptr;
  *code = sqlite3_prepare_v2(db, entries ? "PRAGMA integrity_check" : "PRAGMA quick_check", -1, &st,
                             nullptr);
  while (*code == SQLITE_OK) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE) *code = rc;
      break;
    }
    findings << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                    .split(u'\n', Qt::SkipEmptyParts);
  }
  if (*code != SQLITE_OK) findings << QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  return findings;
}

// What a file holds, refused: a sound copy in its place would help, as
// IsContentVerdict tells.
const QString kNotADatabase = QStringLiteral("' は認識できないデータベース形式です。");
const QString kDamaged = QStringLiteral("' は壊れています。");
const QString kNoRosterDatabase = QStringLiteral("' はシフト表のデータベースではありません。");
QString refusedContent(const QString& path, const QString& refusal, const QString& detail = {}) {
  return failure(u'\'' + path + refusal +
                 (detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)));
}

QString notADatabase(const QString& path) { return refusedContent(path, kNotADatabase); }

QString inUse(const QString& path) {
  return Error{kErrFileInUse, describe(kErrFileInUse, path)}.text();
}

// A column whose values the check reads, and what they are.
enum class Holds { Date, Number };
struct CheckedColumn {
  QString table;  // of the schema
  QString column;
  Holds holds;
  bool typeChecked;  // its declared type is read too
  DateForm dates;    // what a date column holds, as the schema declares
};

// The roster is stored and found again by date, its members and shifts by
// number; the period is counted from its year, month and days: these are
// also declared so. Every other column that the schema declares a date
// holds dates too.
const std::vector<CheckedColumn>& checkedColumns() {
  static const std::vector<CheckedColumn> columns = [] {
    const struct {
      const char16_t* table;
      const char16_t* column;
      Holds holds;
    } typed[] = {{u"T_勤務表", u"日付", Holds::Date},
                 {u"T_祝日表", u"日付", Holds::Date},
                 {u"T_勤務表", u"ID", Holds::Number},
                 {u"T_勤務表", u"勤務No", Holds::Number},
                 {u"T_名簿", u"ID", Holds::Number},
                 {u"T_PrimeData", u"作成年", Holds::Number},
                 {u"T_PrimeData", u"作成月", Holds::Number},
                 {u"T_PrimeData", u"基準開始日", Holds::Number},
                 {u"T_PrimeData", u"作成開始日", Holds::Number},
                 {u"T_PrimeData", u"月日数", Holds::Number}};
    std::vector<CheckedColumn> c;
    for (const auto& t : typed) {
      const QString table = QString::fromUtf16(t.table), column = QString::fromUtf16(t.column);
      c.push_back({table, column, t.holds, true, schema::dateFormOf(table, column)});
    }
    for (const schema::Table& t : schema::tables())
      for (const schema::Column& col : t.columns)
        if (kindOf(col.type) == ColumnKind::Date &&
            std::none_of(c.begin(), c.end(), [&](const CheckedColumn& k) {
              return k.table == t.name && k.column == col.name;
            }))
          c.push_back({t.name, col.name, Holds::Date, false, col.dates});
    return c;
  }();
  return columns;
}

// A table of the file judged, and the table of the schema whose rows it
// holds: the same, or the one that a month's snapshot copies.
struct JudgedTable {
  QString name;
  QString schemaTable;
};

// `tables` as named; empty: the schema's tables that hold checked columns.
std::vector<JudgedTable> judgedTables(const QStringList& tables) {
  std::vector<JudgedTable> judged;
  if (tables.isEmpty()) {
    for (const CheckedColumn& c : checkedColumns())
      if (std::none_of(judged.begin(), judged.end(),
                       [&](const JudgedTable& j) { return j.name == c.table; }))
        judged.push_back({c.table, c.table});
    return judged;
  }
  for (const QString& t : tables) {
    const QString copied = SnapshotSourceTable(t);
    judged.push_back({t, copied.isEmpty() ? t : copied});
  }
  return judged;
}

// "table.column" of the first checked column of the judged tables that
// `wrong(checked column, table)` finds, in the order of the checked
// columns; "". `wrong` answering nullopt ends the search without a finding.
template <typename Wrong>
QString firstWrong(const std::vector<JudgedTable>& judged, Wrong wrong) {
  for (const CheckedColumn& c : checkedColumns())
    for (const JudgedTable& t : judged) {
      if (t.schemaTable.compare(c.table, Qt::CaseInsensitive) != 0) continue;
      const std::optional<bool> found = wrong(c, t.name);
      if (!found) return QString();
      if (*found) return t.name + u'.' + c.column;
    }
  return QString();
}

bool isNumber(ColumnKind k) {
  return k == ColumnKind::Long || k == ColumnKind::Integer || k == ColumnKind::Single ||
         k == ColumnKind::Double;
}

// The declared type of the column, "" for a missing table or column or one
// without a type; nullopt when the schema cannot be read.
std::optional<QString> declaredType(sqlite3* db, const QString& table, const QString& column) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT type FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE",
                         -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return std::nullopt;
  }
  const QByteArray t = table.toUtf8(), c = column.toUtf8();
  sqlite3_bind_text(st, 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, c.constData(), static_cast<int>(c.size()), SQLITE_TRANSIENT);
  QString type;
  if (sqlite3_step(st) == SQLITE_ROW)
    type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return type;
}

QString mistypedColumn(sqlite3* db, const std::vector<JudgedTable>& judged) {
  return firstWrong(judged, [db](const CheckedColumn& c, const QString& table) {
    if (!c.typeChecked) return std::optional<bool>(false);
    const std::optional<QString> type = declaredType(db, table, c.column);
    // A schema that cannot be read says nothing of a type: the damage is
    // the integrity check's to report.
    if (!type) return std::optional<bool>();
    // A missing table or column, or one without a type, reads as the
    // schema declares it.
    if (type->isEmpty()) return std::optional<bool>(false);
    const ColumnKind kind = kindOf(*type);
    return std::optional<bool>(c.holds == Holds::Date ? kind != ColumnKind::Date : !isNumber(kind));
  });
}

// How wrong_value judges a value: a whole number, or a date of a column of
// that DateForm.
enum class Form : char { WholeNumber, AnyDate, Day };
Form formOf(const CheckedColumn& c) {
  if (c.holds == Holds::Number) return Form::WholeNumber;
  return c.dates == DateForm::Days ? Form::Day : Form::AnyDate;
}

// What wrong_value judges the values of a walk's rows by, and what it
// learns: whether a column of days holds a day at 00:00:00 (the check
// learns of such days in the walk that judges the dates).
struct ValueJudge {
  std::vector<Form> forms;  // one a value, in the order of the arguments
  bool atMidnight = false;
};

// A real that is a whole number, as SQLite compares it with its cast to an
// integer.
bool isWholeNumber(double d) {
  return d >= -9223372036854775808.0 && d < 9223372036854775808.0 &&
         d == static_cast<double>(static_cast<sqlite3_int64>(d));
}

// Whether `v` is what a column of `form` holds: a whole number (not a text,
// bytes or a fraction), or a date as isStoredDate takes it. Nulls are no
// values.
bool isRightValue(const StoredValue& v, Form form, ValueJudge& judge) {
  if (v.type == SQLITE_NULL) return true;
  if (form == Form::WholeNumber)
    return v.type == SQLITE_INTEGER || (v.type == SQLITE_FLOAT && isWholeNumber(v.real));
  if (v.type != SQLITE_TEXT) return false;
  const auto* s = reinterpret_cast<const char*>(v.bytes);
  const bool days = form == Form::Day;
  if (!s || !isStoredDate(s, v.size, days ? DateForm::Days : DateForm::Any)) return false;
  if (days && v.size != 10) judge.atMidnight = true;
  return true;
}

// wrong_value(value…): 1 when a value of the row is not what its column
// holds, as the form of its place in the ValueJudge says. One call judges
// every checked column of a row: it runs on every row of the roster at
// every start.
void wrongValueFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto& judge = *static_cast<ValueJudge*>(sqlite3_user_data(ctx));
  if (static_cast<size_t>(argc) != judge.forms.size()) {
    sqlite3_result_error(ctx, "wrong_value: a form for each value", -1);
    return;
  }
  for (int i = 0; i < argc; ++i)
    if (!isRightValue(StoredValueOf(argv[i]), judge.forms[i], judge)) {
      sqlite3_result_int(ctx, 1);
      return;
    }
  sqlite3_result_int(ctx, 0);
}

// holdsWrongValue's walk over the table's pages (WalkBtreePages), each row
// read as it is stored: a fraction of what SQL's walk costs on many stored
// years. nullopt where the rows are not read so (the table or a column
// missing, a column added since some rows were written, whose default SQL
// reads).
std::optional<bool> wrongValueInPages(sqlite3* db, ValueJudge& judge, const QString& table,
                                      const std::vector<const CheckedColumn*>& columns) {
  const std::optional<TablePages> pages = TablePagesOf(db, table);
  if (!pages) return std::nullopt;
  std::vector<std::pair<int, Form>> places;
  for (const CheckedColumn* c : columns) {
    const auto named = std::find_if(
        pages->columns.begin(), pages->columns.end(),
        [c](const QString& n) { return n.compare(c->column, Qt::CaseInsensitive) == 0; });
    if (named == pages->columns.end()) return std::nullopt;
    const int place = static_cast<int>(named - pages->columns.begin());
    places.emplace_back(place, formOf(*c));
  }
  int fields = 0;
  for (const auto& [place, form] : places) fields = std::max(fields, place + 1);
  bool found = false, whole = true;
  if (!WalkBtreePages(db, pages->root, false, fields,
                      [&](int64_t, const StoredValue* values, int count) {
                        for (const auto& [place, form] : places) {
                          whole = whole && place < count;
                          if (place < count && !isRightValue(values[place], form, judge))
                            found = true;
                        }
                      }) ||
      !whole)
    return std::nullopt;
  return found;
}

// True when `table` holds a row with a wrong value in one of `columns`, as
// wrong_value judges it; nullopt when the walk cannot run (a missing table
// or column). Names go in brackets, never quotes: a quoted name that is no
// column would be read as a text.
std::optional<bool> holdsWrongValue(sqlite3* db, ValueJudge& judge, const QString& table,
                                    const std::vector<const CheckedColumn*>& columns) {
  if (const std::optional<bool> found = wrongValueInPages(db, judge, table, columns)) return found;
  judge.forms.clear();
  QStringList values;
  for (const CheckedColumn* c : columns) {
    judge.forms.push_back(formOf(*c));
    values << u'[' + c->column + u']';
  }
  const QByteArray sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM [%1] WHERE wrong_value(%2))")
                             .arg(table, values.join(QStringLiteral(", ")))
                             .toUtf8();
  sqlite3_stmt* st = nullptr;
  std::optional<bool> found;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    found = sqlite3_column_int(st, 0) != 0;
  sqlite3_finalize(st);
  return found;
}

// The judged tables that may hold a wrong value in a checked column: one
// walk of each judges all its columns at once. A table that no walk
// cleared (a column missing, say) is among them.
std::vector<JudgedTable> tablesWithWrongValues(sqlite3* db, ValueJudge& judge,
                                               const std::vector<JudgedTable>& judged) {
  std::vector<JudgedTable> suspect;
  for (const JudgedTable& t : judged) {
    std::vector<const CheckedColumn*> columns;
    for (const CheckedColumn& c : checkedColumns())
      if (t.schemaTable.compare(c.table, Qt::CaseInsensitive) == 0) columns.push_back(&c);
    if (!columns.empty() && holdsWrongValue(db, judge, t.name, columns).value_or(true))
      suspect.push_back(t);
  }
  return suspect;
}

// The first checked column that holds `holds` and a wrong value, as
// firstWrong names it; a missing table or column holds none.
QString columnHolding(sqlite3* db, ValueJudge& judge, const std::vector<JudgedTable>& judged,
                      Holds holds) {
  return firstWrong(judged, [&](const CheckedColumn& c, const QString& table) {
    return std::optional<bool>(c.holds == holds &&
                               holdsWrongValue(db, judge, table, {&c}).value_or(false));
  });
}

// too_long(value, type): 1 for a value that a save into a column declared
// `type` refuses as too long (describeIfTooLong), which counts UTF-16 units,
// not SQLite's characters.
void tooLongFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto text = [](sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
  };
  sqlite3_result_int(
      ctx, !describeIfTooLong(vb::Variant(text(argv[0])), text(argv[1]), {}).isEmpty() ? 1 : 0);
}

// The first row of the judged table whose text in `column` is longer than
// the column `type` takes, as its key ("ID = 3: ") and that text in quotes;
// "" when none (also for a missing table or column).
QString rowLongerThan(sqlite3* db, const JudgedTable& t, const schema::Table& declared,
                      const QString& column, const QString& type, int size) {
  // A text of more UTF-16 units than `size` has more than half as many
  // characters: most rows are passed over without the function.
  const QByteArray sql =
      QStringLiteral("SELECT * FROM [%1] WHERE length([%2]) > %3 AND too_long([%2], ?) LIMIT 1")
          .arg(t.name, column)
          .arg(size / 2)
          .toUtf8();
  const QByteArray declaredType = type.toUtf8();
  sqlite3_stmt* st = nullptr;
  QString row;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_bind_text(st, 1, declaredType.constData(), static_cast<int>(declaredType.size()),
                        SQLITE_TRANSIENT) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    QStringList key;
    QString text;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
      const QString value =
          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
      if (name.compare(column, Qt::CaseInsensitive) == 0)
        text = value;
      else if (declared.primaryKey.contains(name, Qt::CaseInsensitive))
        key << name + QStringLiteral(" = ") + value;
    }
    row = (key.isEmpty() ? QString() : key.join(QStringLiteral(", ")) + QStringLiteral(": ")) +
          u'\'' + text + u'\'';
  }
  sqlite3_finalize(st);
  return row;
}

// A text longer than its column of the schema takes, which every save of
// the program refuses: "table.column に n 文字を超える値があります (row)",
// or "".
QString overlongText(sqlite3* db, const std::vector<JudgedTable>& judged) {
  for (const JudgedTable& t : judged) {
    const schema::Table* declared = schema::findTable(t.schemaTable);
    if (!declared) continue;
    for (const schema::Column& c : declared->columns) {
      const ColumnRule rule = columnRule(c.type);
      if (rule.kind != ColumnKind::Text || rule.textSize <= 0) continue;
      if (const QString row = rowLongerThan(db, t, *declared, c.name, c.type, rule.textSize);
          !row.isEmpty())
        return QStringLiteral("%1.%2 に %3 文字を超える値があります (%4)")
            .arg(t.name, c.name)
            .arg(rule.textSize)
            .arg(row);
    }
  }
  return QString();
}

// What a table holds as a judge of rows sees it; `why` is SQLite's text
// of a table that cannot be read.
enum class Rows { Some, None, Missing, Unread };
Rows rowsOf(sqlite3* db, const QString& table, QString* why) {
  const QByteArray sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM [%1])").arg(table).toUtf8();
  sqlite3_stmt* st = nullptr;
  Rows rows = Rows::Unread;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
    if (sqlite3_step(st) == SQLITE_ROW)
      rows = sqlite3_column_int(st, 0) != 0 ? Rows::Some : Rows::None;
  } else {
    // This table missing; a view of it that names a missing one is unread.
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    for (const QString& missing : {QStringLiteral("no such table: ") + table,
                                   QStringLiteral("no such table: main.") + table})
      if (text.compare(missing, Qt::CaseInsensitive) == 0) rows = Rows::Missing;
  }
  if (rows == Rows::Unread) *why = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  return rows;
}

// The tables a month's copy cannot be without while the live table holds
// rows: its stored days name the members and the shift types, and every
// open adds the weekday rows. A copy of another table may be empty (a month
// without reservations).
bool monthNeedsRows(const QString& table) {
  for (const char16_t* needed : {u"T_名簿", u"T_勤務種別表", u"T_曜日別条件"})
    if (table.compare(QStringView(needed), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The first judged table that would take what the live table holds away:
// one that cannot be read ("… を読み込めません (why)"), a copy of a
// settings table (T_PrimeData, one row whose columns are the keys) without
// its row, or a month's copy of a table the month cannot be without that
// holds no row while the live table does ("… に行がありません"). "" when
// none (a missing table is none).
QString tableTakingRowsAway(sqlite3* db, const std::vector<JudgedTable>& judged) {
  const auto unread = [](const QString& table, const QString& why) {
    return QStringLiteral("%1 を読み込めません (%2)").arg(table, why);
  };
  for (const JudgedTable& t : judged) {
    QString why;
    const Rows rows = rowsOf(db, t.name, &why);
    if (rows == Rows::Unread) return unread(t.name, why);
    if (rows != Rows::None) continue;
    bool wanted = isSettingsTable(t.schemaTable);
    const bool copy = t.name.compare(t.schemaTable, Qt::CaseInsensitive) != 0;
    if (!wanted && copy && monthNeedsRows(t.schemaTable)) {
      const Rows live = rowsOf(db, t.schemaTable, &why);
      if (live == Rows::Unread) return unread(t.schemaTable, why);
      wanted = live == Rows::Some;
    }
    if (wanted) return t.name + QStringLiteral(" に行がありません");
  }
  return QString();
}

// `texts`: the tables are named ones that come into the live tables (an
// import, a stored month): their texts are judged too, and a settings table
// among them must hold its row. A file judged as a whole is the program's
// own, whose texts its windows show and mend.
// `daysAtMidnight`, when given, learns whether a column of days judged
// holds a day at midnight.
QString damagedColumn(sqlite3* db, const std::vector<JudgedTable>& judged, bool texts,
                      bool* daysAtMidnight = nullptr) {
  ValueJudge judge;
  sqlite3_create_function_v2(db, "wrong_value", -1, SQLITE_UTF8, &judge, wrongValueFn, nullptr,
                             nullptr, nullptr);
  // The handle may be the program's own: no later call meets the judge gone.
  const auto forget = qScopeGuard([db] {
    sqlite3_create_function_v2(db, "wrong_value", -1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
  });
  sqlite3_create_function_v2(db, "too_long", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             tooLongFn, nullptr, nullptr, nullptr);
  if (const QString c = mistypedColumn(db, judged); !c.isEmpty())
    return c + QStringLiteral(" の型が正しくありません");
  // A sound file is walked once a table; a table that may hold a wrong
  // value is searched column by column for the one to name.
  const std::vector<JudgedTable> suspect = tablesWithWrongValues(db, judge, judged);
  if (const QString c = columnHolding(db, judge, suspect, Holds::Number); !c.isEmpty())
    return c + QStringLiteral(" に数値でない値があります");
  const QString undated = columnHolding(db, judge, suspect, Holds::Date);
  if (daysAtMidnight) *daysAtMidnight = judge.atMidnight;
  if (!undated.isEmpty()) return undated + QStringLiteral(" に日付でない値があります");
  if (!texts) return QString();
  if (const QString t = tableTakingRowsAway(db, judged); !t.isEmpty()) return t;
  return overlongText(db, judged);
}

// Whether SQLite reads the file open on `db` in WAL mode: its header says
// so (bytes 18 and 19 are 2), or a WAL lies beside it, which SQLite opens
// whatever the header says. The header is read through SQLite's own
// descriptor: closing one of ours would drop every lock this process holds
// on the file.
bool readInWalMode(sqlite3* db, const QString& path) {
  if (QFileInfo::exists(paths::toNative(path + QStringLiteral("-wal")))) return true;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return false;
  unsigned char header[20] = {};
  return file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK && header[18] == 2 &&
         header[19] == 2;
}

// Within a transaction that took a file in WAL mode in exclusive locking
// mode: ends it (the lock stays) and writes every committed frame of the
// WAL into the file, emptying the WAL. SQLite's result.
int writeWalIntoFile(sqlite3* db) {
  if (const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return rc;
  return sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace

bool IsContentVerdict(const QString& verdict) {
  return verdict.contains(kNotADatabase) || verdict.contains(kDamaged) ||
         verdict.contains(kNoRosterDatabase);
}

bool IsInUseVerdict(const QString& verdict) {
  return verdict.startsWith(QString::number(kErrFileInUse) + u' ');
}

namespace {

// CheckDatabaseFile on the file as a reader finds it; `code` receives
// SQLite's result of its reads.
QString checkAsRead(const QString& path, const ImportedTables& imported, QString* findings,
                    bool* daysAtMidnight, QStringList* staleIndexes, int* code) {
  if (findings) findings->clear();
  if (daysAtMidnight) *daysAtMidnight = false;
  if (staleIndexes) staleIndexes->clear();
  *code = SQLITE_OK;
  sqlite3* db = openReadOnly(path);
  if (!db) return cannotOpen(path);
  // One read of the whole file: a writer cannot change it between the checks.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const bool ownFile = imported.tables.isEmpty();
  const QStringList found = integrityFindings(db, !ownFile, code);
  const bool sound = *code == SQLITE_OK && found == QStringList{QStringLiteral("ok")};
  QString damaged;
  QStringList tables;
  // A catalogue that cannot be read is no file without tables.
  const std::shared_ptr<const catalog::Map> catalogue =
      sound ? catalog::readFile(db, code) : nullptr;
  QString unread = catalogue || !sound ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
  if (catalogue) {
    tables = catalogue->tables(false);
    // The program's own file: its indexes of the stored days against their
    // rows (an import's source has had every entry sought).
    std::optional<QStringList> stale = QStringList();
    if (ownFile) {
      registerEntrySum(db);
      stale = StaleRosterIndexes(db);
    }
    if (!stale) {
      // Damage that the pages' check let pass, or a read that failed.
      *code = sqlite3_extended_errcode(db);
      ((*code & 0xff) == SQLITE_CORRUPT ? damaged : unread) = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (!stale->isEmpty()) {
      sqlite3_close_v2(db);
      if (staleIndexes) {
        // The caller makes them again and judges the file then.
        *staleIndexes = *stale;
        return QString();
      }
      return refusedContent(path, kDamaged,
                            QStringLiteral("T_勤務表 のインデックス %1 が行と一致しません")
                                .arg(stale->join(QStringLiteral("、"))));
    } else {
      QStringList judged = imported.tables;
      if (imported.snapshots)
        for (const QString& t : tables)
          if (!SnapshotSourceTable(t).isEmpty()) judged << t;
      damaged = damagedColumn(db, judgedTables(judged), !judged.isEmpty(), daysAtMidnight);
    }
  }
  sqlite3_close_v2(db);
  if (isLockCode(*code)) return inUse(path);
  if ((*code & 0xff) == SQLITE_NOTADB) return notADatabase(path);
  if (!unread.isEmpty()) return cannotOpen(path) + QStringLiteral(" (%1)").arg(unread);
  if (!sound) {
    // The listing runs to many lines: the user reads one, the log the rest.
    if (findings) *findings = found.join(QStringLiteral("\r\n"));
    return refusedContent(path, kDamaged, QStringLiteral("SQLite の検査で異常が見つかりました"));
  }
  // Tables that the upgrade creates may be missing from an older file; an
  // import keeps the open database's table where the source has none.
  QString missing;
  if (imported.tables.isEmpty())
    missing = schema::missingBaseTable(tables);
  else
    for (const QString& t : {QStringLiteral("T_PrimeData"), QStringLiteral("T_勤務表")})
      if (missing.isEmpty() && !tables.contains(t, Qt::CaseInsensitive)) missing = t;
  if (!missing.isEmpty())
    return refusedContent(path, kNoRosterDatabase, missing + QStringLiteral(" がありません"));
  if (!damaged.isEmpty()) return refusedContent(path, kDamaged, damaged);
  return QString();
}

// A reader refused the file for the journal beside it: one that a program
// killed in the middle of a write left, which only a connection that may
// write plays back.
bool refusedForItsJournal(const QString& path, int code) {
  return (code & 0xff) == SQLITE_READONLY &&
         QFileInfo::exists(paths::toNative(path + QStringLiteral("-journal")));
}

}  // namespace

QString CheckDatabaseFile(const QString& path, const ImportedTables& imported, QString* findings,
                          bool* daysAtMidnight, QStringList* staleIndexes) {
  if (findings) findings->clear();
  if (daysAtMidnight) *daysAtMidnight = false;
  if (const QString tooLong = describeIfPathTooLong(path); !tooLong.isEmpty())
    return failure(tooLong);
  const QFileInfo file(paths::toNative(path));
  if (!file.isFile()) return vb::errorText(vb::errFileNotFound);
  // SQLite would take an empty file for an empty database.
  if (file.size() == 0) return notADatabase(path);
  int code = SQLITE_OK;
  const QString verdict =
      checkAsRead(path, imported, findings, daysAtMidnight, staleIndexes, &code);
  if (!refusedForItsJournal(path, code)) return verdict;
  // The file is judged as SQLite opens it: its journal played back, as the
  // program's next open of it would, under the program's hold.
  if (const QString inUse = ExclusiveHold(path).inUse(); !inUse.isEmpty()) return inUse;
  const QString played = checkAsRead(path, imported, findings, daysAtMidnight, staleIndexes, &code);
  if (!refusedForItsJournal(path, code)) return played;
  return failure(
      QStringLiteral("'%1' には、書き込みの途中で終わったプログラムの変更の記録 (%2) が"
                     "残っていますが、このファイルかフォルダに書き込めないため、戻せません。"
                     "書き込みができるようにしてから、もう一度実行して下さい。")
          .arg(path, path + QStringLiteral("-journal")));
}

ExclusiveHold::ExclusiveHold(const QString& path) {
  sqlite3* db = nullptr;
  if (openSqlite(paths::toNative(path), &db, SQLITE_OPEN_READWRITE) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // In WAL mode BEGIN EXCLUSIVE takes the WAL's write lock alone, and
    // readers go on beside it. In exclusive locking mode the connection
    // takes the file's exclusive lock as it opens the WAL, and keeps it
    // after the transaction.
    m_wal = readInWalMode(db, path);
    if (m_wal) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && m_wal) rc = writeWalIntoFile(db);
    if (rc == SQLITE_OK) {
      m_db = db;
      return;
    }
    if (isLockCode(rc)) m_inUse = db::inUse(path);
  }
  sqlite3_close_v2(db);
}

ExclusiveHold::~ExclusiveHold() {
  if (!m_db) return;
  sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(m_db);
}

QString ExclusiveHold::leaveWalMode() {
  if (!m_db || !m_wal) return QString();
  // Outside a transaction since the WAL was written into the file; the
  // exclusive lock stays, and SQLite removes the WAL as the mode changes.
  sqlite3_stmt* st = nullptr;
  QString mode;
  if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  if (mode.compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0) {
    m_wal = false;
    return QString();
  }
  return QString::fromUtf8(sqlite3_errmsg(m_db));
}

const QStringList& SideFileSuffixes() {
  static const QStringList suffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                       QStringLiteral("-shm")};
  return suffixes;
}

QString MistypedColumn(sqlite3* db, const QStringList& tables) {
  return mistypedColumn(db, judgedTables(tables));
}

QString DamagedColumn(sqlite3* db, const QStringList& tables) {
  return damagedColumn(db, judgedTables(tables), !tables.isEmpty());
}

QString RemoveStaleCopies(const QString& folder) {
  QDir dir(paths::toNative(folder));
  // The name that DatabaseCopy gives, six characters after the dash.
  const QString copy = QStringLiteral(".copy-") + QString(6, u'?');
  const QStringList stale = dir.entryList({copy, copy + QStringLiteral("-journal")},
                                          QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : stale)
    if (!dir.remove(name))
      return vb::errorText(vb::errPermissionDenied) + u' ' + dir.filePath(name);
  return QString();
}

void setCopyStepHook(std::function<bool(int)> hook) { stepHook() = std::move(hook); }

}  // namespace db
