#include "db/schema_upgrade.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/log_files.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/database_copy.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_values.h"
#include "db/pauses.h"
#include "db/schema.h"
#include "db/schema_change.h"
#include "db/seed_rows.h"
#include "db/settings_store.h"
#include "db/sqlite_files.h"
#include "db/transaction.h"

namespace db {

namespace {

QString str(const char16_t* s) { return QString::fromUtf16(s); }

// Adds the schema's missing columns of one table, writing their starting
// values into the first row; false when its columns cannot be read or a
// column could not be added.
bool addMissingColumns(const catalog::Map& catalogue, const schema::Table& table) {
  const catalog::Columns* existing = catalogue.columns(table.name);
  if (!existing) return false;
  for (const schema::Column& c : table.columns) {
    if (!c.upgradeAdds || !existing->find(c.name).isEmpty()) continue;
    if (AddField(table.name, c.definition(), c.atAdd.given() ? c.name : QString(),
                 c.atAdd.value()) < 0)
      return false;
  }
  return true;
}

// The notice texts of the web pages are written at every open; false when
// one could not be.
bool writeNotices() {
  for (const SettingKey& k : settingKeysOf(QStringLiteral("T_保守"))) {
    if (k.atAdd.kind != SettingValue::Text) continue;
    const QString key = str(k.key);
    if (GetDt(QStringLiteral("T_保守"), key) != k.atAdd.value() &&
        !SetDt(QStringLiteral("T_保守"), key, k.atAdd.value()).isEmpty())
      return false;
  }
  return true;
}

// The watch of the upgrade's steps that lives (UpgradeStepsWatched).
const std::function<void(const QString& step)>* g_stepsWatched = nullptr;

// A step of the upgrade, in a savepoint of its own: one whose run fails, or
// a write of which fails, is rolled back whole, the file left as it was
// before it, and named in log.txt; every step makes only what the file
// lacks, so the next open tries it again. `failed`, when given, is the
// log's line (else the step's name `what` in the upgrade's own).
bool upgradeStep(const QString& what, const std::function<bool()>& run,
                 const std::function<QString(const QString& why)>& failed = {}) {
  if (g_stepsWatched) (*g_stepsWatched)(what);
  const long failedBefore = failedWrites();
  Transaction savepoint(Cn());
  if (savepoint.active() && run() && failedWrites() == failedBefore && savepoint.commit())
    return true;
  const QString why = Cn().error().ok() ? lastError().text() : Cn().error().text();
  savepoint.rollback();
  common::WriteLogQuiet(
      failed ? failed(why)
             : QStringLiteral("データベースの更新（%1）ができませんでした。次に開くときにもう一度"
                              "行います。(%2)")
                   .arg(what, why));
  return false;
}

// Makes the schema's saved queries that the file lacks, as its missing
// tables are made; each made is named in log.txt once committed. "" when
// none is missing any more, else the queries that could not be made, a
// line each with the database's text.
QString addMissingQueries() {
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  if (!catalogue) return Cn().error().text();
  QStringList failed;
  for (const schema::View& v : schema::views()) {
    if (catalogue->has(v.name)) continue;
    if (const QString e = schema::runOwnSql(Cn(), schema::createViewSql(v)); !e.isEmpty()) {
      failed << v.name + QStringLiteral(" (") + e + u')';
      continue;
    }
    Cn().whenCommitted([name = v.name] {
      common::WriteLogQuiet(QStringLiteral("クエリ %1 がなかったため、作り直しました。").arg(name));
    });
  }
  return failed.join(QStringLiteral("\r\n"));
}

// Makes the schema's indexes that the file lacks, each a step. One that
// cannot be made (its name taken by a table, say) leaves the reads finding
// the same rows by going through the whole table.
void addMissingIndexes() {
  for (const schema::Index& i : schema::indexes())
    upgradeStep(
        i.name, [&i] { return schema::runOwnSql(Cn(), schema::createIndexSql(i)).isEmpty(); },
        [&i](const QString& why) {
          return QStringLiteral("インデックス %1 を作れませんでした。(%2)").arg(i.name, why);
        });
}

// The table of counts of the stored days and its triggers, which earlier
// builds kept beside T_勤務表: a second copy of what its rows say, which
// another program's writes could leave apart from them. The days are read
// through the index of the stored days instead.
bool dropStoredDayCounts() {
  static const char* const triggers[] = {"sys_stored_days_insert", "sys_stored_days_delete",
                                         "sys_stored_days_update"};
  for (const char* t : triggers)
    if (!Cn().runNative(QStringLiteral("DROP TRIGGER IF EXISTS main.") + QString::fromLatin1(t)))
      return false;
  return Cn().runNative(QStringLiteral("DROP TABLE IF EXISTS main.sys_stored_days"));
}

void addFixedRows() {
  for (const seed::WindowRow& w : seed::windowRows())
    AddKeyedRowIfMissing(
        QStringLiteral("T_書式_画面"), QStringLiteral("No"), w.no,
        {QStringLiteral("名前=") + str(w.name), QStringLiteral("Width=%1").arg(w.width),
         QStringLiteral("Height=%1").arg(w.height)});
  for (const seed::Pause& p : seed::upgradePauses())
    AddWaitTimeIfMissing(str(p.name), p.milliseconds, str(p.description));
  for (int no = 1; no <= 8; ++no)
    AddKeyedRowIfMissing(QStringLiteral("T_曜日別条件"), QStringLiteral("No"), no, {});
  // Added once: a second open finds the row by its table name.
  const seed::TableListRow& row = seed::weekdayTableRow();
  AddKeyedRowIfMissing(
      QStringLiteral("T_TableList"), QStringLiteral("テーブル名"), str(row.table),
      {QStringLiteral("No=%1").arg(row.no), QStringLiteral("説明=") + str(row.description),
       QStringLiteral("初期化タイプ=") + str(row.initType)});
  // The extended colours, only onto the sixteen classic ones.
  if (RsOpen(QStringLiteral("select * from T_ColorPalette"), 0) == 0 && Rs().RecordCount() == 16) {
    const auto complements = seed::complementColours();
    Recordset& rs = Rs();
    for (int no = 16; no <= 45; ++no)
      if (!(rs.AddNew() && rs.setValue(QStringLiteral("No"), no) &&
            rs.setValue(QStringLiteral("補色"), complements[no]) && rs.Update()))
        break;
  }
  RsClose();
}

// Widens a column whose declared type differs; false when the catalogue
// cannot be read.
bool widen(const QString& table, const QString& column, const QString& type) {
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  const catalog::Columns* columns = catalogue ? catalogue->columns(table) : nullptr;
  if (!columns) return false;
  const QString now = columns->type(column);
  if (!now.isEmpty() && now.compare(access_sql::declaredType(type), Qt::CaseInsensitive) != 0)
    AlterColumnType(table, column, type);
  return true;
}

QString checkedOrBracketed(const QString& name) { return tableRef(Cn(), name); }

const QStringList& tablesWithoutKey() {
  static const QStringList tables = {QStringLiteral("T_Work_要員"), QStringLiteral("T_Work_不可"),
                                     QStringLiteral("T_Work_予約"),
                                     QStringLiteral("T_Work_組み合せ条件_Sub")};
  return tables;
}

void reportFailure(const QString& text) {
  ui::services().msgBox(text, ui::vbOKOnly, shell::state().AppTitle);
}

// The steps of the upgrade that run once per file mark the file done in
// its header (SQLite's user_version), which a file of an earlier build, or
// of another program, holds at 0.
constexpr long kDaysStoredAlone = 1;

// A day at 00:00:00 as a column of days holds it (isStoredDate).
bool isDayAtMidnight(const char* text, int bytes) {
  return text && bytes == 19 && isStoredDate(text, bytes, DateForm::Days);
}

// day_at_midnight(value): 1 for a text that isDayAtMidnight takes, else 0.
// SQLite's GLOB would cost the rewrite of ten years held at midnight a
// third more.
void dayAtMidnightFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const bool text = sqlite3_value_type(argv[0]) == SQLITE_TEXT;
  const auto* s = text ? reinterpret_cast<const char*>(sqlite3_value_text(argv[0])) : nullptr;
  sqlite3_result_int(ctx, isDayAtMidnight(s, s ? sqlite3_value_bytes(argv[0]) : 0) ? 1 : 0);
}

// A day of the column at 00:00:00; the length first, so that a day alone
// is passed over without the function.
QString atMidnight(const QString& column) {
  return QStringLiteral("length([%1]) = 19 AND day_at_midnight([%1])").arg(column);
}

// The day of a text "yyyy-mm-dd…" as the number yyyymmdd; false for a text
// not written so.
bool dayDigits(const char* day, std::uint32_t* digits) {
  *digits = 0;
  for (int i = 0; i < 10; ++i) {
    if (i == 4 || i == 7) {
      if (day[i] != '-') return false;
    } else if (day[i] < '0' || day[i] > '9') {
      return false;
    } else {
      *digits = *digits * 10 + static_cast<std::uint32_t>(day[i] - '0');
    }
  }
  return true;
}

// The owners of the rows (a member's ID), each a number of its own: a file
// holds a few hundred of them, however many days it stores.
class Owners {
 public:
  // The number of the owners `values`; false for an owner that is no whole
  // number.
  bool number(sqlite3_value** values, int count, std::uint32_t* number) {
    m_key.clear();
    for (int i = 0; i < count; ++i) {
      if (sqlite3_value_type(values[i]) != SQLITE_INTEGER) return false;
      const sqlite3_int64 owner = sqlite3_value_int64(values[i]);
      m_key.append(reinterpret_cast<const char*>(&owner), sizeof owner);
    }
    const auto [at, added] =
        m_numbers.try_emplace(m_key, static_cast<std::uint32_t>(m_values.size()));
    if (added) m_values.push_back(m_key);
    *number = at->second;
    return true;
  }
  // The owners of `number`, as the log names them.
  QStringList values(std::uint32_t number) const {
    QStringList l;
    const std::string& key = m_values[number];
    for (std::size_t at = 0; at < key.size(); at += sizeof(sqlite3_int64)) {
      sqlite3_int64 owner = 0;
      std::memcpy(&owner, key.data() + at, sizeof owner);
      l << QString::number(owner);
    }
    return l;
  }

 private:
  std::string m_key;
  std::unordered_map<std::string, std::uint32_t> m_numbers;
  std::vector<std::string> m_values;
};

// A row of a day alone or at midnight: its owners' number and day, and
// whether it holds the day alone, as one number that sorts the rows of an
// owner's day together, those at midnight first; and the row.
struct DayRow {
  std::uint64_t key;  // owners' number << 32 | yyyymmdd << 1 | alone
  sqlite3_int64 rowid;
  std::uint64_t ownersDay() const { return key >> 1; }
  std::uint32_t owners() const { return static_cast<std::uint32_t>(key >> 32); }
  std::uint32_t digits() const { return static_cast<std::uint32_t>(key >> 1) & 0x7fffffff; }
  bool alone() const { return key & 1; }
  bool operator<(const DayRow& o) const { return key != o.key ? key < o.key : rowid < o.rowid; }
  bool operator==(const DayRow& o) const { return key == o.key && rowid == o.rowid; }
};

// The rows of a day alone or at midnight of a table of one row per member
// and day, in one flat array made once for them all: ten years held at
// midnight (every row a candidate) cost no allocation of their own.
struct NotedDays {
  Owners owners;
  std::vector<DayRow> rows;
};

// noted_day(rowid, owner…, day): 1 for a day at midnight, which the rewrite
// stores alone, else 0; a row of a day alone or at midnight whose owners
// are whole numbers is noted (NotedDays). Called by the rewrite's own pass
// over the rows, once a row: a pass of its own would cost the first open
// of ten years held at midnight a third more.
void notedDayFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* noted = static_cast<NotedDays*>(sqlite3_user_data(ctx));
  sqlite3_value* value = argv[argc - 1];
  const bool text = sqlite3_value_type(value) == SQLITE_TEXT;
  const auto* day = text ? reinterpret_cast<const char*>(sqlite3_value_text(value)) : nullptr;
  const int bytes = day ? sqlite3_value_bytes(value) : 0;
  const bool midnight = isDayAtMidnight(day, bytes);
  std::uint32_t digits = 0, owner = 0;
  if ((midnight || (day && bytes == 10)) && dayDigits(day, &digits) &&
      noted->owners.number(argv + 1, argc - 2, &owner))
    noted->rows.push_back(
        {std::uint64_t{owner} << 32 | std::uint64_t{digits} << 1 | (midnight ? 0u : 1u),
         sqlite3_value_int64(argv[0])});
  sqlite3_result_int(ctx, midnight ? 1 : 0);
}

// A row that holds a member's day a second time, and the line of log.txt
// that names it.
struct SecondRow {
  sqlite3_int64 rowid;
  QString line;
};

// The rows noted that hold an owner's day a second time, at midnight beside
// the same day alone (earlier builds left such a pair on a period's last
// day; another program may write one), or twice at midnight: every row of
// the day but the one kept, the day alone, which the later store wrote,
// else the row stored last; in the order they were stored. `owners` names
// the owner columns for the log.
std::vector<SecondRow> secondRowsOfADay(NotedDays& noted, const QString& table,
                                        const QStringList& owners) {
  std::vector<DayRow>& rows = noted.rows;
  std::sort(rows.begin(), rows.end());
  // A row is noted once; should SQLite ever judge one twice, it is still
  // no second row of its own day.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<DayRow> dropped;
  for (auto first = rows.begin(); first != rows.end();) {
    const auto end = std::find_if(first, rows.end(), [day = first->ownersDay()](const DayRow& r) {
      return r.ownersDay() != day;
    });
    // Those at midnight come first: all go beside a day alone, all but the
    // last stored otherwise. Every row of the day alone stays.
    const auto alone = std::find_if(first, end, [](const DayRow& r) { return r.alone(); });
    dropped.insert(dropped.end(), first, alone == end ? end - 1 : alone);
    first = end;
  }
  std::sort(dropped.begin(), dropped.end(),
            [](const DayRow& a, const DayRow& b) { return a.rowid < b.rowid; });
  std::vector<SecondRow> second;
  for (const DayRow& row : dropped) {
    const QStringList values = noted.owners.values(row.owners());
    QStringList of;
    for (int i = 0; i < owners.size(); ++i)
      of << owners[i].mid(1, owners[i].size() - 2) + u' ' + values.value(i);
    const std::uint32_t digits = row.digits();
    const QString day = QStringLiteral("%1/%2/%3")
                            .arg(digits / 10000, 4, 10, QChar(u'0'))
                            .arg(digits / 100 % 100, 2, 10, QChar(u'0'))
                            .arg(digits % 100, 2, 10, QChar(u'0'));
    second.push_back(
        {row.rowid,
         QStringLiteral("%1 の %2、%3 の行が二つありました。日付だけの行（無ければ後の行）を残し、"
                        "時刻 00:00:00 付きの行を削除しました。")
             .arg(table, of.join(QStringLiteral("、")), day)});
  }
  return second;
}

// Stores the days of the column alone, each rewritten row keeping its
// place. A table of one row per member and day keeps one row of each day
// (secondRowsOfADay), noted in the same pass; every row dropped is named in
// log.txt once the transaction it was dropped in has committed.
bool storeColumnAlone(Connection& cn, const schema::Table& t, const QString& table,
                      const catalog::Columns& columns, const QString& column) {
  const QString rewrite =
      QStringLiteral("UPDATE main.[%1] SET [%2] = substr([%2], 1, 10) WHERE %3");
  QStringList owners;
  for (const QString& name : t.oneRowPer) {
    if (name.compare(column, Qt::CaseInsensitive) == 0) continue;
    const QString owner = columns.find(name);
    if (owner.isEmpty()) return cn.runNative(rewrite.arg(table, column, atMidnight(column)));
    owners << u'[' + owner + u']';
  }
  if (owners.isEmpty()) return cn.runNative(rewrite.arg(table, column, atMidnight(column)));
  NotedDays noted;
  QueryResult count;
  if (!cn.runNative(QStringLiteral("SELECT count(*) FROM main.[%1]").arg(table), {}, &count))
    return false;
  noted.rows.reserve(count.rows.empty() ? 0
                                        : static_cast<std::size_t>(count.rows[0][0].toDouble()));
  const auto noting = [&](NotedDays* to) {
    return sqlite3_create_function_v2(cn.handle(), "noted_day", -1, SQLITE_UTF8, to,
                                      to ? notedDayFn : nullptr, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
  };
  if (!noting(&noted)) return cn.failFromSqlite();
  const bool rewritten = cn.runNative(rewrite.arg(
      table, column,
      QStringLiteral("noted_day(rowid, %1, [%2])").arg(owners.join(QStringLiteral(", ")), column)));
  noting(nullptr);
  if (!rewritten) return false;
  for (const SecondRow& row : secondRowsOfADay(noted, table, owners)) {
    if (!cn.runNative(QStringLiteral("DELETE FROM main.[%1] WHERE rowid = ?").arg(table),
                      {vb::Variant(static_cast<qint64>(row.rowid))}))
      return false;
    cn.whenCommitted([line = row.line] { common::WriteLogQuiet(line); });
  }
  return true;
}

}  // namespace

UpgradeStepsWatched::UpgradeStepsWatched(std::function<void(const QString& step)> watch)
    : m_watch(std::move(watch)), m_outer(std::exchange(g_stepsWatched, &m_watch)) {}

UpgradeStepsWatched::~UpgradeStepsWatched() { g_stepsWatched = m_outer; }

int AddTableField() {
  const QString failure = UpgradeOpenDatabase();
  if (failure.isEmpty()) return 0;
  reportFailure(failure);
  return -1;
}

QString UpgradeFileOpened(const QString& path) {
  const QString failure = UpgradeOpenDatabase();
  if (failure.isEmpty() || !heldElsewhere(Cn().error())) return failure;
  return Error{kErrFileInUse, describe(kErrFileInUse, path)}.text();
}

QString UpgradeOpenDatabase() {
  const auto& s = shell::state();
  if (CnOpen() != 0)
    // The file that failed (the open one, a roster file too) and why.
    return QStringLiteral(
               "データベースのオープンに失敗しました！\r\nデータベース %1 "
               "を開けません。\r\n%2")
        .arg(paths::join(s.DbPath, s.DbName), Cn().error().text());
  if (const QString column = MistypedColumn(Cn().handle()); !column.isEmpty())
    return QStringLiteral(
               "データベース %1 は壊れています。\r\n%2 の型が正しくありません。"
               "\r\nバックアップから復元して下さい。")
        .arg(Cn().path(), column);
  schema::declareViewTypes();
  Transaction tx(Cn());
  // A catalogue that cannot be read stops the upgrade: no table of it is
  // taken for one the file lacks.
  const auto unread = [] {
    return QStringLiteral("データベースの更新に失敗しました！\r\n") + Cn().error().text();
  };
  if (!tx.active()) return unread();
  for (const schema::Table& t : schema::tables()) {
    const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
    if (!catalogue) return unread();
    const bool has = catalogue->has(t.name);
    if (!has && !t.upgradeCreates) continue;
    if (has && !catalogue->columns(t.name)) return unread();
    upgradeStep(t.name, [&t] {
      if (t.upgradeCreates && CreateTable(t.name) < 0) return false;
      const std::shared_ptr<const catalog::Map> made = catalog::read(Cn());
      return made && addMissingColumns(*made, t) && (t.name != u"T_保守" || writeNotices());
    });
  }
  // Every read of a query the file lacked would fail: such a file is
  // refused, naming them, when they cannot be made.
  if (const QString missing = addMissingQueries(); !missing.isEmpty())
    return QStringLiteral(
               "データベース %1 には次のクエリがなく、作り直せませんでした。"
               "\r\n%2\r\nバックアップから復元して下さい。")
        .arg(Cn().path(), missing);
  const auto keyed = [](const QString& table, const QString& key) {
    upgradeStep(table + QStringLiteral(" の主キー"),
                [&] { return AddPrimaryKey(table, key) == 0; });
  };
  for (const char16_t* name : {u"T_曜日別条件", u"T_翌日不可勤務"})
    if (const schema::Table* t = schema::findTable(str(name)))
      keyed(t->name, t->primaryKey.join(u','));
  upgradeStep(QStringLiteral("既定の行"), [] {
    addFixedRows();
    return true;
  });
  keyed(QStringLiteral("T_勤務種別表"), QStringLiteral("No"));
  keyed(QStringLiteral("T_名簿"), QStringLiteral("Id"));
  keyed(QStringLiteral("T_グループ"), QStringLiteral("グループNo"));
  keyed(QStringLiteral("T_Work_予定休み数"), QStringLiteral("Id"));
  for (const QString& name : tablesWithoutKey())
    upgradeStep(name + QStringLiteral(" の主キー"), [&name] { return DropPrimaryKey(name) == 0; });
  // Paths that the program writes itself are kept whole, whatever their
  // length: files laid down earlier held them to a size meant for typing.
  const std::pair<SettingName, QString> widened[] = {
      {SettingName{u"T_グループ", u"メモ"}, QStringLiteral("text(100)")},
      {SettingName{u"T_名簿", u"メモ"}, QStringLiteral("text(200)")},
      {keys::T_設定値::前回使用DB, QString()},
      {keys::T_PrimeData::AppPath, QString()},
      {keys::T_保守::HTML_PATH, QString()}};
  for (const auto& [column, type] : widened) {
    const QString table = column.tableName(), name = column.keyName();
    bool read = true;
    upgradeStep(table + u'.' + name, [&] {
      read = widen(table, name, type.isEmpty() ? schema::declaredType(table, name) : type);
      return read;
    });
    if (!read) return unread();
  }
  upgradeStep(QStringLiteral("勤務種別ごとの行"), [] {
    NormalizeShiftKeyedTables();
    return true;
  });
  upgradeStep(QStringLiteral("列幅_シフト"), [] {
    ResetShiftColumnWidth();
    return true;
  });
  upgradeStep(QStringLiteral("日付だけの日"), [] { return StoreDaysAloneOnce(Cn()); });
  // After the days are stored alone: their rewrite moves no entry of an
  // index made after it.
  addMissingIndexes();
  upgradeStep(QStringLiteral("sys_stored_days"), dropStoredDayCounts);
  if (!tx.commit()) return unread();
  return QString();
}

bool StoreDaysAlone(Connection& cn) {
  if (sqlite3_create_function_v2(cn.handle(), "day_at_midnight", 1,
                                 SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, dayAtMidnightFn,
                                 nullptr, nullptr, nullptr) != SQLITE_OK)
    return cn.failFromSqlite();
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(cn);
  if (!catalogue) return false;
  for (const schema::Table& t : schema::tables())
    for (const schema::Column& c : t.columns) {
      if (c.dates != DateForm::Days) continue;
      const QString table = catalogue->table(t.name);
      if (table.isEmpty()) continue;
      const catalog::Columns* columns = catalogue->columns(table);
      if (!columns) return false;
      const QString column = columns->find(c.name);
      if (column.isEmpty()) continue;
      // Most files hold no day at midnight: one pass finds that out.
      QueryResult found;
      if (!cn.runNative(QStringLiteral("SELECT 1 FROM main.[%1] WHERE %2 LIMIT 1")
                            .arg(table, atMidnight(column)),
                        {}, &found))
        return false;
      if (found.rows.empty()) continue;
      // The schema's indexes of the table made again after the rewrite, not
      // moved entry by entry: ten years held at midnight would cost eight
      // times as much.
      std::vector<const schema::Index*> dropped;
      for (const schema::Index& i : schema::indexes()) {
        if (i.table.compare(t.name, Qt::CaseInsensitive) != 0) continue;
        QueryResult there;
        if (!cn.runNative(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'index' "
                                         "AND name = ?1"),
                          {vb::Variant(i.name)}, &there))
          return false;
        if (there.rows.empty()) continue;
        if (!cn.runNative(QStringLiteral("DROP INDEX main.") + access_sql::quoteIdentifier(i.name)))
          return false;
        dropped.push_back(&i);
      }
      if (!storeColumnAlone(cn, t, table, *columns, column)) return false;
      for (const schema::Index* i : dropped)
        if (!schema::runOwnSql(cn, schema::createIndexSql(*i)).isEmpty()) return false;
    }
  return true;
}

bool StoreDaysAloneOnce(Connection& cn) {
  QueryResult version;
  if (!cn.runNative(QStringLiteral("PRAGMA main.user_version"), {}, &version)) return false;
  if (!version.rows.empty() && version.rows[0][0].toLong() >= kDaysStoredAlone) return true;
  Transaction tx(cn);
  return tx.active() && StoreDaysAlone(cn) &&
         cn.runNative(QStringLiteral("PRAGMA main.user_version = %1").arg(kDaysStoredAlone)) &&
         tx.commit();
}

bool ForgetDaysStoredAlone(const QString& path) {
  sqlite3* h = nullptr;
  bool forgotten = false;
  if (openSqlite(paths::toNative(path), &h, SQLITE_OPEN_READWRITE) == SQLITE_OK) {
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    forgotten = sqlite3_exec(h,
                             QStringLiteral("PRAGMA main.user_version = %1")
                                 .arg(kDaysStoredAlone - 1)
                                 .toUtf8()
                                 .constData(),
                             nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close_v2(h);
  return forgotten;
}

bool AddMissingColumns(const QString& table) {
  const schema::Table* t = schema::findTable(table);
  if (!t) return true;
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  return catalogue && addMissingColumns(*catalogue, *t);
}

int CreateTable(const QString& table) {
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  if (!catalogue) return -1;
  if (catalogue->has(table)) return 1;
  const schema::Table* t = schema::findTable(table);
  if (!t) return -1;
  return schema::runOwnSql(Cn(), schema::createTableSql(*t)).isEmpty() ? 0 : -1;
}

int AddField(const QString& table, const QString& columnDefinition, const QString& key,
             const vb::Variant& value) {
  CnOpen();
  const QString column = columnDefinition.section(u' ', 0, 0, QString::SectionSkipEmpty);
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  const QString checked = catalogue ? catalogue->table(table) : QString();
  const catalog::Columns* columns = checked.isEmpty() ? nullptr : catalogue->columns(checked);
  if (!columns) return -1;
  if (columns->find(column).size()) return 1;
  const QString type = columnDefinition.section(u' ', 1, -1, QString::SectionSkipEmpty);
  if (!schema::isTypeText(type)) return -1;
  RsClose();
  if (!Cn().Execute(QStringLiteral("ALTER TABLE [%1] ADD [%2] %3;")
                        .arg(checked, QString(column).remove(u'[').remove(u']'), type)))
    return Cn().error().number == kErrErrorsInCommand ? 1 : -1;
  if (!key.isEmpty()) SetDt(checked, key, value);
  return 0;
}

int AddPrimaryKey(const QString& table, const QString& columns) {
  CnOpen();
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  const QString checked = catalogue ? catalogue->table(table) : QString();
  const catalog::Columns* existing = checked.isEmpty() ? nullptr : catalogue->columns(checked);
  if (!existing) return 0;
  QStringList wanted = columns.split(u',');
  for (QString& c : wanted) c = c.trimmed();
  const QStringList key = existing->primaryKey();
  bool same = key.size() == wanted.size();
  for (int i = 0; same && i < key.size(); ++i)
    same = key[i].compare(wanted[i], Qt::CaseInsensitive) == 0;
  if (same) return 0;
  QStringList refs;
  for (const QString& c : wanted) refs << columnRef(Cn(), checked, c);
  RsClose();
  RsOpen(QStringLiteral("ALTER TABLE [%1] add primary key (%2)").arg(checked, refs.join(u',')), 0,
         {}, 0, -1);
  RsClose();
  return 0;
}

long DropPrimaryKey(const QString& table) {
  CnOpen();
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  if (!catalogue) return Cn().error().number;
  const QString checked = catalogue->table(table);
  if (checked.isEmpty()) return 0;
  const catalog::Columns* columns = catalogue->columns(checked);
  if (!columns) return Cn().error().number;
  if (columns->primaryKey().isEmpty()) return 0;
  RsClose();
  if (RsOpen(QStringLiteral("drop index primarykey on [%1]").arg(checked), 0, {}, 0, -1) == 0) {
    RsClose();
    return 0;
  }
  const long number = lastError().number;
  return RebuildTable(checked) == 0 ? 0 : number;
}

bool UpgradeDropsKeyOf(const QString& table) {
  return tablesWithoutKey().contains(table, Qt::CaseInsensitive);
}

int RebuildTable(const QString& table) {
  CnOpen();
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(Cn());
  const QString checked = catalogue ? catalogue->table(table) : QString();
  if (checked.isEmpty()) return -1;
  const QString temp = checked + QStringLiteral("_tmp000");
  Transaction tx(Cn());
  const vb::Variant before = GetRecordCount(checked);
  if (before.isEmpty()) return -1;
  if (CopyTable(checked, temp) != 0 || CopyTable(temp, checked) != 0) return -1;  // rolled back
  const vb::Variant after = GetRecordCount(checked);
  if (after.isEmpty() || after.toDouble() != before.toDouble()) return -1;
  if (DropTableIfExists(temp) != 0) return -1;
  return tx.commit() ? 0 : -1;
}

std::optional<bool> TableExists(const QString& table) {
  // The columns are all it asks for: no row is read.
  const MissingTableIsAnAnswer probe;
  const bool opened = RsOpen(QStringLiteral("select * from ") + checkedOrBracketed(table) +
                                 QStringLiteral(" where 1 = 0"),
                             -1, {}, 0, -1) == 0;
  const bool exists = opened && Rs().FieldCount() > 0;
  RsClose();
  if (opened || lastError().number == kErrNoTable) return exists;
  return std::nullopt;
}

int CopyTable(const QString& source, const QString& target) {
  auto& sql = shell::state().SqlText;
  const auto copySql = [&] {
    return QStringLiteral("select * into [%1] From %2")
        .arg(QString(target).remove(u'[').remove(u']'), checkedOrBracketed(source));
  };
  // A copy made before, taken again: its rows are replaced (a copy that
  // reads them proves the source there).
  if (CnOpen() == 0) {
    const QString copy = copySql();
    if (refillCopy(Cn(), access_sql::translate(copy), {})) {
      sql = copy;
      return 0;
    }
  }
  if (TableExists(source) != true) return -1;
  const std::optional<bool> targetExists = TableExists(target);
  if (!targetExists) return -1;
  if (*targetExists && DropTableIfExists(target) != 0) return -1;
  sql = copySql();
  const bool copied = RsOpen(sql, 0) == 0;
  RsClose();
  return copied ? 0 : -1;
}

int DropTableIfExists(const QString& table) {
  const std::optional<bool> exists = TableExists(table);
  if (!exists) return -1;
  if (!*exists) return 0;
  auto& sql = shell::state().SqlText;
  sql = QStringLiteral("drop table ") + checkedOrBracketed(table);
  const bool dropped = RsOpen(sql, 0) == 0;
  RsClose();
  return dropped ? 0 : -1;
}

}  // namespace db
