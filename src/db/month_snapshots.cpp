#include "db/month_snapshots.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "common/data_stamp.h"
#include "common/log_files.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "db/access_sql.h"
#include "db/catalog.h"
#include "db/database_copy.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "db/db_values.h"
#include "db/schema_upgrade.h"
#include "db/transaction.h"

namespace db {

namespace {

constexpr int kLastPlace = 30;
constexpr int kFirstEntryPlace = 2;

QString tableOf(const QString& entry) { return entry.section(u',', 0, 0); }
QString keyOf(const QString& entry) { return entry.section(u',', 1); }

// Empty, or six digits and "_": the only prefixes a table name is made of.
bool isMonthPrefix(const QString& prefix) {
  static const QRegularExpression month(QStringLiteral("^[0-9]{6}_$"));
  return prefix.isEmpty() || month.match(prefix).hasMatch();
}

// Copies every entry in order on the open connection (unless `refilled`
// took its rows over already) and runs `after` on each destination; the
// first non-zero copy stops the loop and is returned.
template <typename Refilled, typename After>
int copyEach(const QStringList& list, const QString& sourcePrefix, const QString& destPrefix,
             Refilled refilled, After after) {
  for (const QString& entry : list) {
    if (entry.isEmpty()) continue;
    const QString table = tableOf(entry);
    if (!refilled(sourcePrefix + table, destPrefix + table, table, keyOf(entry)))
      if (const int rc = CopyTable(sourcePrefix + table, destPrefix + table); rc != 0) return rc;
    after(destPrefix + table, table, keyOf(entry));
  }
  return 0;
}

// The whole copy as one transaction, committed only when every entry went.
template <typename Refilled, typename After>
int copyAllOrNothing(const QStringList& list, const QString& sourcePrefix,
                     const QString& destPrefix, Refilled refilled, After after) {
  if (!isMonthPrefix(sourcePrefix) || !isMonthPrefix(destPrefix) || CnOpen() != 0) return -1;
  Transaction tx(Cn());
  if (!tx.active()) return -1;
  const int rc = copyEach(list, sourcePrefix, destPrefix, refilled, after);
  if (rc != 0) return rc;
  return tx.commit() ? 0 : -1;
}

bool notRefilled(const QString&, const QString&, const QString&, const QString&) { return false; }

// The key that restoreKey leaves on a live table (its columns in order,
// compared without regard to case), none for a table without one: the
// reservation and unavailability tables take the member and the day as
// their key; the requirement and member-combination tables stay without
// one. Given the upgrade's keys, those it takes off are none.
QStringList restoredKey(const QString& table, const QString& key, RestoredKeys keys) {
  if (key.isEmpty() || table == u"T_Work_要員" || table == u"T_Work_組み合せ条件_Sub") return {};
  if (keys == RestoredKeys::AsUpgradeLeaves && UpgradeDropsKeyOf(table)) return {};
  if (table == u"T_Work_予約" || table == u"T_Work_不可")
    return {QStringLiteral("ID"), QStringLiteral("日付")};
  QStringList columns = key.split(u',');
  for (QString& c : columns) c = c.trimmed();
  return columns;
}

// The key of restoredKey onto the table, any other taken off first. A live
// table taken back from a month kept before the upgrade added a column gets
// the column as the upgrade gives it: every read of the period reads it.
void restoreKey(const QString& target, const QString& table, const QString& key,
                RestoredKeys keys) {
  if (target == table) AddMissingColumns(table);
  if (key.isEmpty()) return;
  const QString keyed = restoredKey(table, key, keys).join(u',');
  if (keyed != key) DropPrimaryKey(target);
  if (!keyed.isEmpty()) AddPrimaryKey(target, keyed);
}

// A table's columns as "name|type|not null|default|key position", in order;
// none when they cannot be read.
std::optional<QStringList> definition(const QString& table) {
  QueryResult r;
  if (!Cn().runNative(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                     "pragma_table_info(?, 'main')"),
                      {vb::Variant(table)}, &r))
    return std::nullopt;
  QStringList columns;
  for (const auto& row : r.rows)
    columns << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(row[0].toString(), row[1].toString(), row[2].toString(),
                        row[3].isNull() ? QStringLiteral("-") : row[3].toString(),
                        row[4].toString());
  return columns;
}

// The month's copy taken over the live table in place, when the live table
// is already what the copy and restoreKey would make of it: the copy's
// columns with their declared types, the key restoreKey gives (its columns
// not null), no default, no other index and no trigger in the file. Its
// rows replace the live ones without a change of the schema, which would
// have SQLite and the catalogue read every table of the file again (every
// month's snapshot) at each of the drops, copies and rebuilds of a copy.
// False, the live table as it was, when that does not apply or the rows do
// not go in (a key they break): the copy is made as ever.
bool refillInPlace(const QString& source, const QString& target, const QString& table,
                   const QString& key, RestoredKeys keys) {
  const std::shared_ptr<const catalog::Map> map = catalog::read(Cn());
  if (!map || !map->isTable(source) || !map->isTable(target)) return false;
  const std::optional<QStringList> copied = definition(source), live = definition(target);
  if (!copied || !live || copied->size() != live->size()) return false;
  const QStringList keyed = restoredKey(table, key, keys);
  QStringList expected, columns;
  for (const QString& c : *copied) {
    const QStringList f = c.split(u'|');
    if (f.size() != 5 || f[1].isEmpty()) return false;
    qsizetype at = -1;
    for (qsizetype k = 0; k < keyed.size(); ++k)
      if (keyed[k].compare(f[0], Qt::CaseInsensitive) == 0) at = k;
    expected << QStringLiteral("%1|%2|%3|-|%4").arg(f[0], f[1]).arg(at >= 0).arg(at + 1);
    columns << access_sql::quoteIdentifier(f[0]);
  }
  QueryResult indexes;
  if (expected != *live ||
      !Cn().runNative(
          QStringLiteral("SELECT 1 FROM pragma_index_list(?, 'main') WHERE origin <> 'pk'"),
          {vb::Variant(target)}, &indexes) ||
      !indexes.rows.empty() || catalog::anyTrigger(Cn()).value_or(true))
    return false;
  const QString list = columns.join(QStringLiteral(", "));
  Transaction tx(Cn());
  return tx.active() &&
         Cn().runNative(QStringLiteral("DELETE FROM main.") +
                        access_sql::quoteIdentifier(target)) &&
         Cn().runNative(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM main.%3")
                            .arg(access_sql::quoteIdentifier(target), list,
                                 access_sql::quoteIdentifier(source))) &&
         tx.commit();
}

QRegularExpression likePattern(const QString& pattern) {
  QString rx;
  for (const QChar c : pattern) {
    if (c == u'#')
      rx += QStringLiteral("[0-9]");
    else if (c == u'*')
      rx += QStringLiteral(".*");
    else
      rx += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                            QRegularExpression::DotMatchesEverythingOption);
}

// A bracket cannot be written inside a bracketed name: such a table could
// only be reached under another name.
bool nameable(const QString& table) { return !table.contains(u'[') && !table.contains(u']'); }

const QString kOrigins = QStringLiteral("sys_snapshot_origins");

// Whether the file records origins; nullopt when that cannot be read.
std::optional<bool> recordsOrigins(Connection& cn) {
  const std::shared_ptr<const catalog::Map> map = catalog::read(cn);
  if (!map) return std::nullopt;
  return map->isTable(kOrigins);
}

// The origins of `prefix` forgotten, or ("") those of every month whose
// copy of T_PrimeData is gone.
bool forgetOrigins(Connection& cn, const QString& prefix) {
  const std::optional<bool> recorded = recordsOrigins(cn);
  if (!recorded) return false;
  if (!*recorded) return true;
  if (!prefix.isEmpty())
    return cn.runNative(QStringLiteral("DELETE FROM %1 WHERE prefix = ?").arg(kOrigins),
                        {vb::Variant(prefix)});
  return cn.runNative(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_master "
                                     "WHERE type = 'table' AND name = prefix || 'T_PrimeData')")
                          .arg(kOrigins));
}

void logListingError(const Error& e) {
  const QString stamp =
      vb::Format(vb::fromQDateTime(ui::services().now()), QStringLiteral("yyyy/mm/dd hh:nn:ss"));
  // A log that cannot be written leaves nothing more to do.
  try {
    common::WriteResultLog(stamp + u' ' + QString::number(e.number) + u' ' + e.description);
  } catch (const vb::Error&) {
  }
}

}  // namespace

QStringList GetCondTableList() {
  static const char16_t* const entries[] = {
      u"T_PrimeData,no",
      u"T_Work_不可,ID",
      u"T_Work_予約,ID",
      u"T_HissuPattern,No",
      u"T_KinsiPattern,No",
      u"T_DayBefore_Table,No",
      u"T_Work,Id",
      u"T_Work_組み合せ条件,No",
      u"T_Work_組み合せ条件_Sub,No",
      u"T_Work_組み合せ条件_Group,No",
      u"T_Work_要員,No",
      u"T_Work_予定休み数,Id",
      u"T_グループ,グループNo",
      u"T_基本設定,no",
      u"T_休平日要人数",
      u"T_勤務種別表,No",
      u"T_設定値,no",
      u"T_名簿,ID",
      u"T_曜日別条件,No",
  };
  QStringList list(kLastPlace + 1);
  int place = kFirstEntryPlace;
  for (const char16_t* entry : entries) list[place++] = QString::fromUtf16(entry);
  return list;
}

QString MonthPrefix(int year, int month) {
  if (year < 0 || year > 9999 || month < 0 || month > 99)
    return QStringLiteral("%1%2_").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
  // Written digit by digit: the list of the stored months names every
  // month of the years it looks at.
  const char16_t text[] = {char16_t(u'0' + year / 1000),
                           char16_t(u'0' + year / 100 % 10),
                           char16_t(u'0' + year / 10 % 10),
                           char16_t(u'0' + year % 10),
                           char16_t(u'0' + month / 10),
                           char16_t(u'0' + month % 10),
                           u'_'};
  return QString::fromUtf16(text, 7);
}

int SaveCondTables(const QStringList& list, const QString& sourcePrefix,
                   const QString& destPrefix) {
  if (!isMonthPrefix(destPrefix) || CnOpen() != 0) return -1;
  Transaction tx(Cn());
  if (!tx.active()) return -1;
  // Each copy replaces the rows of the month's copy made before, when the
  // copy is the table alone: what goes with each is read in one pass.
  if (const std::shared_ptr<const catalog::Map> map = catalog::read(Cn())) {
    QStringList copies;
    for (const QString& entry : list)
      if (!entry.isEmpty()) copies << destPrefix + tableOf(entry);
    map->readMade(copies);
  }
  if (const int rc = copyAllOrNothing(list, sourcePrefix, destPrefix, notRefilled,
                                      [](const QString&, const QString&, const QString&) {});
      rc != 0)
    return rc;
  if (!destPrefix.isEmpty() && !forgetOrigins(Cn(), destPrefix)) return -1;
  return tx.commit() ? 0 : -1;
}

int RestoreCondTables(const QStringList& list, const QString& sourcePrefix,
                      const QString& destPrefix, RestoredKeys keys) {
  // Onto the live tables, each taken over in place where that leaves it as
  // the copy would.
  const auto refilled = [&destPrefix, keys](const QString& source, const QString& target,
                                            const QString& table, const QString& key) {
    return destPrefix.isEmpty() && refillInPlace(source, target, table, key, keys);
  };
  const auto keyed = [keys](const QString& target, const QString& table, const QString& key) {
    restoreKey(target, table, key, keys);
  };
  const int rc = copyAllOrNothing(list, sourcePrefix, destPrefix, refilled, keyed);
  if (rc == 0 && destPrefix.isEmpty()) {
    // The live tables hold the month's copy now: what was kept of them moved.
    unsigned restored = 0;
    for (const QString& entry : list) restored |= common::DataPartOfTable(tableOf(entry));
    common::TellDataChanged(restored);
  }
  return rc;
}

int DropCondTables(const QStringList& list, const QString& prefix) {
  if (!isMonthPrefix(prefix)) return -1;
  for (const QString& entry : list) {
    if (entry.isEmpty()) continue;
    if (const int rc = DropTableIfExists(prefix + tableOf(entry)); rc != 0) return rc;
  }
  return prefix.isEmpty() || forgetOrigins(Cn(), prefix) ? 0 : -1;
}

bool DropTablesLike(const QString& pattern) {
  if (CnOpen() != 0) {
    logListingError(lastError());
    return false;
  }
  QueryResult tables;
  if (!Cn().runNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                      {}, &tables)) {
    setLastError(Cn().error());
    logListingError(Cn().error());
    return false;
  }
  const QRegularExpression match = likePattern(pattern);
  for (const auto& row : tables.rows) {
    const QString name = row[0].toString();
    if (nameable(name) && match.match(name).hasMatch() && DropTableIfExists(name) != 0)
      return false;
  }
  if (!forgetOrigins(Cn(), QString())) {
    setLastError(Cn().error());
    return false;
  }
  return true;
}

bool RecordSnapshotOrigin(const QString& prefix, SnapshotOrigin origin) {
  if (!isMonthPrefix(prefix) || prefix.isEmpty()) return Cn().fail(kErrUnspecified, prefix);
  if (origin == SnapshotOrigin::Unrecorded) return forgetOrigins(Cn(), prefix);
  return Cn().runNative(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (prefix TEXT PRIMARY KEY, "
                                       "origin INTEGER)")
                            .arg(kOrigins)) &&
         Cn().runNative(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2) ON CONFLICT (prefix) DO "
                                       "UPDATE SET origin = ?2 WHERE origin IS NOT ?2")
                            .arg(kOrigins),
                        {vb::Variant(prefix), vb::Variant(static_cast<int>(origin))});
}

QString SnapshotOriginsTable() { return kOrigins; }

bool TakeSnapshotOrigins(Connection& cn, const QString& schema, bool recorded) {
  if (!cn.runNative(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (prefix TEXT PRIMARY KEY, "
                                   "origin INTEGER)")
                        .arg(kOrigins)) ||
      !cn.runNative(QStringLiteral("DELETE FROM main.%1").arg(kOrigins)))
    return false;
  if (!recorded) return true;
  // Only what names a month's prefix and an origin of ours comes along.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!name.match(schema).hasMatch()) return cn.fail(kErrUnspecified, schema);
  return cn.runNative(
      QStringLiteral("INSERT OR REPLACE INTO main.%1 (prefix, origin) SELECT prefix, origin FROM "
                     "%2.%1 WHERE prefix GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]_' AND origin IN "
                     "(%3, %4)")
          .arg(kOrigins, schema)
          .arg(static_cast<int>(SnapshotOrigin::Store))
          .arg(static_cast<int>(SnapshotOrigin::KeptAlone)));
}

bool IsSnapshotTable(const QString& name) {
  static const QRegularExpression snapshot = likePattern(QStringLiteral("######_T_*"));
  return nameable(name) && snapshot.match(name).hasMatch();
}

QString SnapshotSourceTable(const QString& name) {
  return IsSnapshotTable(name) ? name.mid(MonthPrefix(0, 0).size()) : QString();
}

std::vector<KeptMonth> KeptMonths(int from, int to) {
  const auto raise = [] {
    const Error& e = lastError();
    throw vb::Error(static_cast<int>(e.number), e.description);
  };
  if (CnOpen() != 0) raise();
  Connection& cn = Cn();
  // The last month a prefix of four digits names.
  constexpr int kLastMonth = 9999 * 12 + 11;
  from = std::max(from, 0);
  to = std::min(to, kLastMonth);
  if (from > to) return {};
  const QString primeData = QStringLiteral("T_PrimeData");
  // The copies of T_PrimeData of the months asked for, sought by name in
  // the catalogue of the connection (kept while the schema stays as read):
  // hundreds of snapshot tables, none of them read to find one.
  const std::shared_ptr<const catalog::Map> map = catalog::read(cn);
  if (!map) raise();
  const bool recorded = map->isTable(kOrigins);
  std::vector<KeptMonth> kept;
  QStringList keptTables;
  const auto add = [&](int at, const QString& table) {
    kept.push_back(KeptMonth{at / 12, at % 12 + 1, 0});
    keptTables << table;
  };
  // A month sought at a time over up to a hundred years; over a longer
  // span (every month a name can tell) each table's name is looked at.
  constexpr int kMonthsSought = 1200;
  if (to - from < kMonthsSought) {
    for (int at = from; at <= to; ++at) {
      const QString name = MonthPrefix(at / 12, at % 12 + 1) + primeData;
      if (map->isTable(name)) add(at, map->table(name));
    }
  } else {
    const qsizetype prefixSize = MonthPrefix(0, 0).size();
    for (const QString& table : map->tables(false)) {
      // Matched as SQLite matches names, as a month sought is.
      if (table.size() <= prefixSize || !isMonthPrefix(table.left(prefixSize)) ||
          table.mid(prefixSize).compare(primeData, Qt::CaseInsensitive) != 0)
        continue;
      const int year = table.left(4).toInt(), month = table.mid(4, 2).toInt();
      const int at = year * 12 + month - 1;
      // In the order of the names, which is the months' order.
      if (month >= 1 && month <= 12 && at >= from && at <= to) add(at, table);
    }
  }
  if (kept.empty()) return kept;
  // Both reads walk their rows as SQLite hands them over, no result table
  // built: the list reads a dozen kept months every time it is filled.
  if (recorded) {
    // The origins by their prefix's month, in its order.
    std::vector<std::pair<int, SnapshotOrigin>> origins;
    if (!cn.eachRow(QStringLiteral("SELECT prefix, origin FROM %1 WHERE prefix BETWEEN ? AND ?")
                        .arg(kOrigins),
                    {vb::Variant(MonthPrefix(from / 12, from % 12 + 1)),
                     vb::Variant(MonthPrefix(to / 12, to % 12 + 1))},
                    [&origins](sqlite3_stmt* row) {
                      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                      const long origin = static_cast<long>(sqlite3_column_int64(row, 1));
                      const bool known = origin == static_cast<long>(SnapshotOrigin::Store) ||
                                         origin == static_cast<long>(SnapshotOrigin::KeptAlone);
                      if (!known || !p || sqlite3_column_bytes(row, 0) != 7 || p[6] != '_')
                        return true;
                      int digits = 0;  // yyyymm
                      for (int i = 0; i < 6; ++i) {
                        if (p[i] < '0' || p[i] > '9') return true;
                        digits = digits * 10 + (p[i] - '0');
                      }
                      const int month = digits % 100;
                      if (month >= 1 && month <= 12)
                        origins.emplace_back(digits / 100 * 12 + month - 1,
                                             static_cast<SnapshotOrigin>(origin));
                      return true;
                    }))
      raise();
    std::sort(origins.begin(), origins.end());
    for (KeptMonth& month : kept) {
      const int at = month.year * 12 + month.month - 1;
      const auto origin = std::lower_bound(origins.begin(), origins.end(),
                                           std::pair{at, SnapshotOrigin::Unrecorded});
      if (origin != origins.end() && origin->first == at) month.origin = origin->second;
    }
  }
  // The months' first days a hundred months a statement, in SQLite's own
  // text, kept prepared while the months asked for stay the same: the list
  // reads a dozen each time it is filled. A table's name is a prefix of
  // digits and T_PrimeData, which needs no quote of its own.
  constexpr qsizetype kMonthsAStatement = 100;
  for (qsizetype from = 0; from < keptTables.size(); from += kMonthsAStatement) {
    const qsizetype count = std::min(kMonthsAStatement, keptTables.size() - from);
    QString sql;
    sql.reserve(count * 64);
    for (qsizetype i = 0; i < count; ++i) {
      if (i > 0) sql += QLatin1String(" UNION ALL ");
      sql += QLatin1String("SELECT ") + QString::number(i) +
             QStringLiteral(", (SELECT 基準開始日 FROM main.\"") + keptTables[from + i] +
             QLatin1String("\" LIMIT 1)");
    }
    sql += QLatin1String(" ORDER BY 1");
    qsizetype read = 0;
    if (!cn.eachRow(sql, {},
                    [&](sqlite3_stmt* row) {
                      if (read == count) {
                        ++read;  // a row more than the months: told below
                        return false;
                      }
                      const char* declared = sqlite3_column_decltype(row, 1);
                      const vb::Variant day = columnValue(
                          row, 1,
                          declared ? kindOf(QString::fromUtf8(declared)) : ColumnKind::Untyped);
                      KeptMonth& month = kept[static_cast<size_t>(from + read++)];
                      if (day.isNumeric() && day.toDouble() >= 1 && day.toDouble() <= 31)
                        month.firstDay = common::NullToZero(day);
                      return true;
                    }) ||
        read != count)
      raise();
  }
  return kept;
}

std::optional<QString> SnapshotDamage(const QString& prefix) {
  if (!isMonthPrefix(prefix) || prefix.isEmpty()) return QString();
  if (CnOpen() != 0) {
    noteFailedRead(prefix + QStringLiteral("T_PrimeData"), lastError(), false, {});
    return std::nullopt;
  }
  // One read: a program that writes the file is met at its start, and
  // nothing changes under the judge once it has begun.
  const ReadTogether read(Cn());
  if (!Cn().checkReadable()) return std::nullopt;
  QStringList tables;
  for (const QString& entry : GetCondTableList())
    if (!entry.isEmpty()) tables << prefix + tableOf(entry);
  return DamagedColumn(Cn().handle(), tables);
}

}  // namespace db
