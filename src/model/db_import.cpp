#include "model/db_import.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "common/data_stamp.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "db/backup_settings.h"
#include "db/catalog.h"
#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "db/schema.h"
#include "db/schema_upgrade.h"
#include "db/transaction.h"
#include "model/deleted_owners.h"

namespace model {

namespace {

const QString kShiftTable = QStringLiteral("T_勤務表");

QString openDatabasePath() {
  const shell::ShellState& sh = shell::state();
  return sh.DbPath + u'/' + sh.DbName;
}

// The source attached read-only as "src" to the main connection while it
// lives; the path is bound, never part of an SQL text.
class AttachedSource {
 public:
  explicit AttachedSource(const QString& file) {
    if (db::CnOpen() != 0) return;
    if (!QFileInfo(file).isFile()) {
      db::Cn().fail(db::kErrUnspecified,
                    QStringLiteral("ファイル '%1' が見つかりません。").arg(file));
      return;
    }
    const QString uri =
        QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=ro");
    m_attached = db::Cn().runNative(QStringLiteral("ATTACH DATABASE ? AS src"), {vb::Variant(uri)});
    // An attached file that is no database fails only when first read.
    db::QueryResult r;
    if (m_attached &&
        !db::Cn().runNative(
            QStringLiteral("SELECT name FROM src.sqlite_master WHERE type = 'table'"), {}, &r)) {
      detach();
      return;
    }
    for (const auto& row : r.rows) m_tables << row[0].toString();
  }
  ~AttachedSource() { detach(); }
  AttachedSource(const AttachedSource&) = delete;
  AttachedSource& operator=(const AttachedSource&) = delete;

  bool ok() const { return m_attached; }
  // The table's name as the source has it (without regard to case), "".
  QString table(const QString& name) const {
    for (const QString& t : m_tables)
      if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return {};
  }
  QStringList snapshots() const {
    QStringList l;
    for (const QString& t : m_tables)
      if (db::IsSnapshotTable(t)) l << t;
    return l;
  }
  // The columns of a table of the source; nullopt when they cannot be read
  // (the error on db::Cn()).
  std::optional<QStringList> columns(const QString& table) const {
    db::QueryResult r;
    if (!db::Cn().runNative(QStringLiteral("SELECT name FROM pragma_table_info(?, 'src')"),
                            {vb::Variant(table)}, &r))
      return std::nullopt;
    QStringList l;
    for (const auto& row : r.rows) l << row[0].toString();
    return l;
  }

 private:
  void detach() {
    if (!m_attached) return;
    db::Cn().detachWhenFree(QStringLiteral("src"));
    m_attached = false;
  }
  bool m_attached = false;
  QStringList m_tables;
};

// A source is read only when it is a roster database that a restore would
// take as a backup in the tables imported: a damaged file, a date kept as
// text or a shift number that is no number would come into the open
// database. False, with the reason on db::Cn(), when refused.
bool checkSource(const QString& file, const db::ImportedTables& tables) {
  const QString refused = common::CheckDatabaseLogged(file, tables);
  if (refused.isEmpty()) return true;
  // The check answers as a routine's result: "number description".
  return db::Cn().fail(refused.section(u' ', 0, 0).toLong(), refused.section(u' ', 1));
}

QString quoted(const QString& name) { return u'[' + name + u']'; }

// Replaces one table's rows inside the caller's transaction; false on
// failure (the error on db::Cn()).
bool replaceTable(const AttachedSource& src, const QString& table) {
  db::Connection& cn = db::Cn();
  const db::schema::Table* declared = db::schema::findTable(table);
  const QString from = src.table(table);
  if (!declared || from.isEmpty())
    return cn.fail(db::kErrUnspecified,
                   QStringLiteral("テーブル '%1' が見つかりません。").arg(table));
  std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!catalog) return false;
  QString name = catalog->table(declared->name);
  if (name.isEmpty()) {
    // Told once the import is the file's: no box waits inside it.
    cn.whenCommitted(
        [text = declared->name + QStringLiteral("　の削除エラー\r\n\r\n") +
                db::Error{db::kErrUnspecified, db::describe(db::kErrUnspecified, declared->name)}
                    .text()] {
          ui::services().msgBox(text, ui::vbOKOnly, QStringLiteral("テーブル削除エラー"));
        });
    if (!db::schema::runOwnSql(cn, db::schema::createTableSql(*declared)).isEmpty()) return false;
    name = declared->name;
    if (!(catalog = db::catalog::read(cn))) return false;
  }
  const std::optional<QStringList> sourceColumns = src.columns(from);
  const db::catalog::Columns* columns = catalog->columns(name);
  if (!sourceColumns || !columns) return false;
  QStringList shared;
  for (const QString& c : columns->names())
    if (sourceColumns->contains(c, Qt::CaseInsensitive)) shared << quoted(c);
  if (shared.isEmpty()) return cn.fail(db::kErrUnspecified, QStringLiteral("列がありません。"));
  // Yes/No columns that the source lacks are written false, as in any added row.
  QStringList targets = shared, values = shared;
  for (const QString& c : columns->yesNoWithoutDefault())
    if (!sourceColumns->contains(c, Qt::CaseInsensitive)) {
      targets << quoted(c);
      values << QStringLiteral("0");
    }
  return cn.runNative(QStringLiteral("DELETE FROM main.") + quoted(name)) &&
         cn.runNative(
             QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM src.%4")
                 .arg(quoted(name), targets.join(u", "), values.join(u", "), quoted(from)));
}

// The month snapshots of the source in place of the open database's, inside
// the caller's transaction: a stored month loads the conditions it was
// stored with in the source, and no month of the replaced database brings
// its ward back. False on failure (the error on db::Cn()).
bool replaceSnapshots(const AttachedSource& src) {
  db::Connection& cn = db::Cn();
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  if (!catalog) return false;
  for (const QString& t : catalog->tables(false))
    if (db::IsSnapshotTable(t) && !cn.runNative(QStringLiteral("DROP TABLE main.") + quoted(t)))
      return false;
  for (const QString& t : src.snapshots())
    if (!cn.Execute(QStringLiteral("select * into %1 from src.%1").arg(quoted(t)))) return false;
  // How each was made (stored, or conditions kept alone) comes along, and
  // so do the owners deleted there whose stored data the months keep.
  return db::TakeSnapshotOrigins(cn, QStringLiteral("src"),
                                 !src.table(db::SnapshotOriginsTable()).isEmpty()) &&
         TakeOwnerDeletions(cn, QStringLiteral("src"));
}

}  // namespace

bool isOpenDatabase(const QString& file) {
  std::error_code ec;
  return std::filesystem::equivalent(QFileInfo(file).filesystemAbsoluteFilePath(),
                                     QFileInfo(openDatabasePath()).filesystemAbsoluteFilePath(),
                                     ec) &&
         !ec;
}

std::optional<bool> TableExistsInDb(const QString& file, const QString& table) {
  AttachedSource src(file);
  if (!src.ok()) return std::nullopt;
  return !src.table(table).isEmpty();
}

std::optional<std::vector<std::vector<vb::Variant>>> ReadSourceRows(const QString& source,
                                                                    const QString& table,
                                                                    const QStringList& columns) {
  AttachedSource src(source);
  if (!src.ok()) return std::nullopt;
  const QString from = src.table(table);
  if (from.isEmpty()) {
    db::Cn().fail(db::kErrUnspecified,
                  QStringLiteral("テーブル '%1' が見つかりません。").arg(table));
    return std::nullopt;
  }
  const std::optional<QStringList> have = src.columns(from);
  if (!have) return std::nullopt;
  QStringList read{QStringLiteral("rowid")};
  for (const QString& c : columns) {
    const auto at = std::find_if(have->cbegin(), have->cend(), [&c](const QString& h) {
      return h.compare(c, Qt::CaseInsensitive) == 0;
    });
    read << (at == have->cend() ? QStringLiteral("NULL") : quoted(*at));
  }
  db::QueryResult r;
  if (!db::Cn().runNative(
          QStringLiteral("SELECT %1 FROM src.%2").arg(read.join(u", "), quoted(from)), {}, &r))
    return std::nullopt;
  return std::move(r.rows);
}

namespace {

// Copies the tables in one transaction. An import of all tables (`skipped`
// given) lists there a table the source lacks and takes the source's month
// snapshots along, judged as the tables they copy: a stored month would
// bring them into the live tables; a one-table import fails on a missing
// table.
long copyTables(const QStringList& tables, const QString& source, QStringList* skipped,
                const std::function<void()>& step, bool numbersFollowed = false) {
  // Every table of the list is replaced or reported missing from the
  // source: a list that names none (the window could not read it) would
  // replace only the month snapshots and still report success.
  if (tables.isEmpty() ||
      std::any_of(tables.cbegin(), tables.cend(), [](const QString& t) { return t.isEmpty(); })) {
    db::Cn().fail(db::kErrUnspecified,
                  QStringLiteral("テーブルの一覧を読めないため、インポートできません。"));
    return -1;
  }
  if (!checkSource(source, {.tables = tables, .snapshots = skipped != nullptr})) return -1;
  AttachedSource src(source);
  if (!src.ok()) return -1;
  db::Transaction tx(db::Cn());
  if (!tx.active()) return -1;
  long copied = 0;
  for (const QString& t : tables) {
    if (skipped && src.table(t).isEmpty())
      *skipped << t;
    else if (!replaceTable(src, t))
      return -1;
    else
      ++copied;
    if (step) step();
  }
  if (skipped && !replaceSnapshots(src)) return -1;
  // Days are taken in the one form that the reads of a period find.
  if (!db::StoreDaysAlone(db::Cn())) return -1;
  if (!tx.commit()) return -1;
  // What the tables held is another ward's now, their IDs and numbers too.
  unsigned replaced = common::kStoredRowsChanged;
  if (skipped) replaced |= common::kFileChanged;
  for (const QString& t : tables) replaced |= common::DataPartOfTable(t);
  if (!numbersFollowed) common::NoteNumbersUnknown(replaced);
  common::TellDataChanged(replaced);
  return copied;
}

}  // namespace

int CopyTableFromDb(const QString& table, const QString& source, bool numbersFollowed) {
  return copyTables({table}, source, nullptr, {}, numbersFollowed) == 1 ? 0 : -1;
}

long CopyTablesFromDb(const QStringList& tables, const QString& source, QStringList& skipped,
                      const std::function<void()>& step) {
  skipped.clear();
  return copyTables(tables, source, &skipped, step);
}

bool ReadSourceShiftRows(const QString& source, std::optional<int32_t> id, SourceShiftRows& out) {
  out = {};
  if (!checkSource(source, {.tables = {kShiftTable}})) return false;
  AttachedSource src(source);
  const QString table = src.ok() ? src.table(kShiftTable) : QString();
  if (!src.ok()) return false;
  if (table.isEmpty())
    return db::Cn().fail(db::kErrUnspecified,
                         QStringLiteral("テーブル '%1' が見つかりません。").arg(kShiftTable));
  const QString where = id ? QStringLiteral(" WHERE [ID] = ?") : QString();
  const db::Params params = id ? db::Params{vb::Variant(*id)} : db::Params{};
  db::QueryResult r;
  if (!db::Cn().runNative(QStringLiteral("SELECT DISTINCT [勤務No] FROM src.") + quoted(table) +
                              where + QStringLiteral(" ORDER BY 1"),
                          params, &r))
    return false;
  for (const auto& row : r.rows) out.shiftNumbers << row[0].toString();
  db::QueryResult n;
  if (!db::Cn().runNative(QStringLiteral("SELECT count(*) FROM src.") + quoted(table) + where,
                          params, &n))
    return false;
  out.count = n.rows[0][0].toLong();
  return true;
}

QString UnknownShiftNumbers(const QStringList& shiftNumbers) {
  QString list;
  for (const QString& n : shiftNumbers)
    if (common::GetShiftAbbr(n.toInt()) == u"Err") list += n + u',';
  return list;
}

int64_t ImportShiftRows(const QString& source, std::optional<int32_t> id) {
  if (!checkSource(source, {.tables = {kShiftTable}})) return -1;
  AttachedSource src(source);
  const QString table = src.ok() ? src.table(kShiftTable) : QString();
  if (table.isEmpty()) return -1;
  db::Connection& cn = db::Cn();
  QStringList cols = {QStringLiteral("[ID]"), QStringLiteral("[日付]"), QStringLiteral("[勤務No]")};
  const std::optional<QStringList> have = src.columns(table);
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  const db::catalog::Columns* days = catalog ? catalog->columns(kShiftTable) : nullptr;
  if (!have || !days) return -1;
  for (const QString& c : {QStringLiteral("休平日"), QStringLiteral("予約")})
    if (have->contains(c, Qt::CaseInsensitive) && !days->find(c).isEmpty()) cols << quoted(c);
  const QString where = id ? QStringLiteral(" WHERE [ID] = ?") : QString();
  const db::Params params = id ? db::Params{vb::Variant(*id)} : db::Params{};
  long added = 0;
  db::Transaction tx(cn);
  if (!tx.active() ||
      !cn.runNative(QStringLiteral("DELETE FROM main.") + quoted(kShiftTable) + where, params) ||
      !cn.runNative(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%3")
                            .arg(quoted(kShiftTable), cols.join(u", "), quoted(table)) +
                        where,
                    params, nullptr, &added) ||
      !db::StoreDaysAlone(cn) || !tx.commit())
    return -1;
  common::TellDataChanged(common::kStoredRowsChanged);
  return added;
}

}  // namespace model
