/*
 * Builds the SQL text of a per-day count table and its three triggers, and uses that text both to
 * make them and to recognise them. Kept compares the catalogue's stored SQL with the generated
 * text; Keep drops and remakes everything on a mismatch, then fills the table through Recount.
 * Recount replaces the counts of a date range, or of every day, from the roster rows. Read hands
 * out counts only after Kept has said yes and while the connection has no counts pending. Failure
 * and "not kept" stay apart throughout: an unreadable catalogue gives nullopt, a mismatch false.
 */
#include "db/stored_day_counts.h"

#include <sqlite3.h>

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_values.h"
#include "db/schema.h"

namespace db::stored_day_counts {

const QString kTable = QStringLiteral("sys_stored_days");

namespace {

const QString kRosterTable = QStringLiteral("T_勤務表");
const QString kDay = QStringLiteral("日付");
const QString kShift = QStringLiteral("勤務No");

struct Trigger {
  QString name;
  QString sql;
};

QString q(const QString& name) { return access_sql::quoteIdentifier(name); }

// The counts of a row taken away (OLD) and of one added (NEW), as the
// triggers keep them. A value Null counts nowhere; no conflict clause, which
// an outer INSERT OR REPLACE would turn into a replace of the day's counts.
QString removeOld() {
  // The IS NOT NULL test yields 1 or 0, so a row without a shift lowers the row count alone. A day
  // at 1 row and 1 shift drops to 0 and 0, and the second statement then removes it, leaving no
  // empty days.
  return QStringLiteral(
             "UPDATE %1 SET \"行数\" = \"行数\" - 1, \"勤務数\" = \"勤務数\" - (OLD.%2 IS NOT "
             "NULL) WHERE %3 = OLD.%3; DELETE FROM %1 WHERE %3 = OLD.%3 AND \"行数\" <= 0; ")
      .arg(q(kTable), q(kShift), q(kDay));
}
QString addNew() {
  // A day not counted yet first gets a row of zeros, so the one UPDATE serves new and known days
  // alike. A Null date inserts nothing and matches nothing in the UPDATE.
  return QStringLiteral(
             "INSERT INTO %1 (%3, \"行数\", \"勤務数\") SELECT NEW.%3, 0, 0 WHERE NEW.%3 IS NOT "
             "NULL AND NOT EXISTS (SELECT 1 FROM %1 WHERE %3 = NEW.%3); UPDATE %1 SET \"行数\" = "
             "\"行数\" + 1, \"勤務数\" = \"勤務数\" + (NEW.%2 IS NOT NULL) WHERE %3 = NEW.%3; ")
      .arg(q(kTable), q(kShift), q(kDay));
}

// Built once and compared character by character in Kept: any change to these texts, even in
// spacing, makes Keep rebuild the table and triggers of existing files.
const std::vector<Trigger>& triggers() {
  static const std::vector<Trigger> list = [] {
    const QString on = q(kRosterTable);
    const auto made = [&](const QString& suffix, const QString& event, const QString& body) {
      const QString name = kTable + suffix;
      return Trigger{name, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4END")
                               .arg(q(name), event, on, body)};
    };
    // An update takes the old values away and then adds the new ones, so a row moved to another
    // date leaves one day and enters the other. It fires only for the two columns that the counts
    // depend on.
    return std::vector<Trigger>{
        made(QStringLiteral("_insert"), QStringLiteral("INSERT"), addNew()),
        made(QStringLiteral("_delete"), QStringLiteral("DELETE"), removeOld()),
        made(QStringLiteral("_update"), QStringLiteral("UPDATE OF %1, %2").arg(q(kDay), q(kShift)),
             removeOld() + addNew())};
  }();
  return list;
}

// The table as made for a date column of `type`: its keys sort and compare
// as the stored days do.
QString tableSql(const QString& type) {
  // Where the declared type is no usable type text, the key column is declared without one.
  const QString declared = schema::isTypeText(type) ? u' ' + type.trimmed() : QString();
  return QStringLiteral(
             "CREATE TABLE %1 (%2%3 NOT NULL, \"行数\" INTEGER NOT NULL, \"勤務数\" INTEGER NOT "
             "NULL, PRIMARY KEY (%2)) WITHOUT ROWID")
      .arg(q(kTable), q(kDay), declared);
}

// The date column's declared type, nullopt when the file has no T_勤務表
// with the columns counted (or its columns cannot be read: `failed`).
std::optional<QString> dayType(const catalog::Map& map, bool* failed) {
  *failed = false;
  if (!map.isTable(kRosterTable)) return std::nullopt;
  const catalog::Columns* columns = map.columns(kRosterTable);
  // Unreadable columns set `failed`, so that callers don't take them for a file with nothing to
  // count.
  if (!columns) {
    *failed = true;
    return std::nullopt;
  }
  if (columns->find(kDay).isEmpty() || columns->find(kShift).isEmpty()) return std::nullopt;
  return columns->type(kDay);
}

QString countSql(const QString& schema, const QString& range) {
  // count(*) takes every row and count(%4) only those whose shift is not Null: three rows of a
  // day, one without a shift, give 3 and 2. `range` goes in as raw SQL and may use bound
  // parameters.
  return QStringLiteral(
             "INSERT INTO %1.%2 (%3, \"行数\", \"勤務数\") SELECT %3, count(*), count(%4) FROM "
             "%1.%5 WHERE %6 GROUP BY %3")
      .arg(q(schema), q(kTable), q(kDay), q(kShift), q(kRosterTable), range);
}

}  // namespace

bool IsOwnTrigger(const QString& name) {
  // Case is ignored, as SQLite ignores it in the names of its objects.
  for (const Trigger& t : triggers())
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

std::optional<bool> Kept(const catalog::Map& map) {
  bool failed = false;
  const std::optional<QString> type = dayType(map, &failed);
  if (failed) return std::nullopt;
  if (!type || !map.isTable(kTable)) return false;
  const std::optional<catalog::Map::Made> table = map.made(kTable);
  if (!table) return std::nullopt;
  // The expected text includes the date column's present type, so a change of that type also
  // counts as not kept.
  if (table->sql != tableSql(*type)) return false;
  // Checked before the single lookups, so that an unreadable trigger list is not mistaken for
  // missing triggers.
  if (!map.triggers()) return std::nullopt;
  for (const Trigger& t : triggers())
    if (map.trigger(t.name) != t.sql) return false;
  return true;
}

bool Keep(Connection& cn) {
  const std::shared_ptr<const catalog::Map> map = catalog::read(cn);
  if (!map) return false;
  const std::optional<bool> kept = Kept(*map);
  if (!kept) return false;
  if (*kept) return true;
  bool failed = false;
  const std::optional<QString> type = dayType(*map, &failed);
  if (failed) return false;
  // Nothing to count is a success, and nothing is made.
  if (!type) return true;
  // Made again from nothing: what stands of them is not known to be true.
  for (const Trigger& t : triggers())
    if (!cn.runNative(QStringLiteral("DROP TRIGGER IF EXISTS main.") + q(t.name))) return false;
  // The triggers belong to T_勤務表, so dropping the count table would not take them along; they are
  // dropped by name above.
  if (!cn.runNative(QStringLiteral("DROP TABLE IF EXISTS main.") + q(kTable)) ||
      !cn.runNative(tableSql(*type)))
    return false;
  for (const Trigger& t : triggers())
    if (!cn.runNative(t.sql)) return false;
  // Filling comes last, once table and triggers stand. A false from any step leaves the earlier
  // ones done in the caller's transaction, which has to undo them.
  return Recount(cn, QStringLiteral("main"), nullptr, nullptr);
}

bool Recount(Connection& cn, const QString& schema, sqlite3_value* low, sqlite3_value* high) {
  // One missing bound is enough to count every day again. The NOT NULL filter is needed because
  // the key column refuses Null.
  if (!low || !high)
    return cn.runNative(QStringLiteral("DELETE FROM %1.%2").arg(q(schema), q(kTable))) &&
           cn.runNative(countSql(schema, q(kDay) + QStringLiteral(" IS NOT NULL")));
  const QString range = QStringLiteral("%1 >= ?1 AND %1 <= ?2").arg(q(kDay));
  // Bound back as stored: a day's text read as a date would be bound in
  // another form, and compare otherwise.
  const Params bounds{argValue(low, ColumnKind::Stored), argValue(high, ColumnKind::Stored)};
  // Deleting first also clears days that no longer have rows, since the grouped insert gives no
  // row for them. Both statements use the same ?1 and ?2, so they cover the same range.
  return cn.runNative(QStringLiteral("DELETE FROM %1.%2 WHERE %3").arg(q(schema), q(kTable), range),
                      bounds) &&
         cn.runNative(countSql(schema, range), bounds);
}

std::optional<std::vector<DayCount>> Read(Connection& cn, double from, double before) {
  if (!cn.isOpen() || cn.dayCountsPending()) return std::nullopt;
  const std::shared_ptr<const catalog::Map> map = catalog::read(cn);
  // Both false and nullopt differ from true, so an unreadable catalogue is refused like a
  // mismatch.
  if (!map || Kept(*map) != true) return std::nullopt;
  std::vector<DayCount> days;
  bool otherForm = false;
  const bool read = cn.eachRow(
      QStringLiteral("SELECT %1, \"行数\", \"勤務数\" FROM main.%2 WHERE %1 >= ?1 AND %1 < ?2")
          .arg(q(kDay), q(kTable)),
      {vb::Variant(isoText(vb::Date{from})), vb::Variant(isoText(vb::Date{before}))},
      [&](sqlite3_stmt* row) {
        // Only a text that storedDay can read counts as a day; the first value of another kind
        // ends the scan.
        const std::optional<vb::Date> day =
            sqlite3_column_type(row, 0) == SQLITE_TEXT
                ? storedDay(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                            sqlite3_column_bytes(row, 0))
                : std::nullopt;
        otherForm = !day;
        if (!otherForm)
          days.push_back({std::floor(day->serial), static_cast<long>(sqlite3_column_int64(row, 1)),
                          static_cast<long>(sqlite3_column_int64(row, 2))});
        return !otherForm;
      });
  // One unreadable date discards the whole result, as a partial list would look complete to the
  // caller.
  if (!read || otherForm) return std::nullopt;
  // A day stored in two forms of its text counts once, both summed.
  const auto earlier = [](const DayCount& a, const DayCount& b) { return a.day < b.day; };
  // The merge below joins only neighbours, so equal days must stand together.
  if (!std::is_sorted(days.begin(), days.end(), earlier))
    std::stable_sort(days.begin(), days.end(), earlier);
  std::vector<DayCount> merged;
  for (const DayCount& d : days) {
    // Two forms of one day, with 3 rows and 2 shifts and with 1 and 1, become a single entry of 4
    // and 3.
    if (!merged.empty() && merged.back().day == d.day) {
      merged.back().rows += d.rows;
      merged.back().shifts += d.shifts;
    } else {
      merged.push_back(d);
    }
  }
  return merged;
}

}  // namespace db::stored_day_counts
