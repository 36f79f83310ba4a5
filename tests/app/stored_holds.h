#pragma once
// The sample ward's May as the file holds it, read back beside the
// reservations of T_Work_予約 and the required sequences of T_HissuPattern:
// which reserved days a store kept, and which marks 予約 it wrote on days
// that hold no reserved shift.

#include <QMap>
#include <QStringList>
#include <algorithm>

#include "db/connection.h"
#include "db/db_connections.h"
#include "db/first_db_fixture.h"

namespace apptest {

// One stored day of May: its shift and its mark 予約.
struct StoredDay {
  int shift = -1;
  int mark = -1;
};
// May's stored days of each member, by ID, days 1 .. 31 at 1 .. 31 (and
// the shift of 30 April at 0).
using StoredMay = QMap<QString, QList<StoredDay>>;

inline QStringList fileRows(const QString& sql) {
  EXPECT_EQ(db::CnOpen(), 0);
  return testdb::dump(db::Cn(), sql);
}

inline StoredMay storedMay() {
  StoredMay may;
  for (const QString& row :
       fileRows(QStringLiteral("SELECT ID, Day(日付), 勤務No, 予約 FROM T_勤務表 WHERE 日付 >= "
                               "#2026/05/01# AND 日付 <= #2026/05/31# ORDER BY ID, 日付"))) {
    const QStringList f = row.split(u'|');
    QList<StoredDay>& days = may[f[0]];
    days.resize(32);
    days[f[1].toInt()] = {f[2].toInt(), f[3].toInt()};
  }
  // Day 0: the last day of April, which a sequence into May begins on.
  for (const QString& row :
       fileRows(QStringLiteral("SELECT ID, 勤務No FROM T_勤務表 WHERE 日付 = #2026/04/30#"))) {
    const QString id = row.section(u'|', 0, 0);
    if (may.contains(id)) may[id][0].shift = row.section(u'|', 1, 1).toInt();
  }
  return may;
}

// The reservations of May: "ID|day" → shift.
inline QMap<QString, int> reservedDays() {
  QMap<QString, int> reserved;
  for (const QString& row :
       fileRows(QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約 WHERE 勤務 > 0")))
    reserved.insert(row.section(u'|', 0, 1), row.section(u'|', 2, 2).toInt());
  return reserved;
}

// Whether shift `a` followed by shift `b` is a required sequence of
// T_HissuPattern (each step a mask, bit n - 1 for shift n).
// A `b` below 0 stands for a day after the period: any shift may follow.
inline bool requiredPair(const QStringList& required, int a, int b) {
  const auto in = [](const QString& mask, int shift) {
    return shift > 0 && shift <= 31 && (mask.toLongLong() >> (shift - 1) & 1) != 0;
  };
  if (b < 0)
    return std::any_of(required.begin(), required.end(),
                       [&](const QString& row) { return in(row.section(u'|', 0, 0), a); });
  return std::any_of(required.begin(), required.end(), [&](const QString& row) {
    return in(row.section(u'|', 0, 0), a) && in(row.section(u'|', 1, 1), b);
  });
}

// What the stored May breaks of the holds, a line each: a reserved day from
// `fromDay` on (but those `released`, "ID|day") that does not hold its
// shift marked 予約 = 1, and a day
// marked 予約 that holds neither its reserved shift nor (without a
// reservation) a step of a required sequence with the day before or after
// (or a first step on the last day).
inline QStringList brokenHolds(const StoredMay& may, int fromDay,
                               const QStringList& released = {}) {
  const QMap<QString, int> reserved = reservedDays();
  const QStringList required = fileRows(QStringLiteral("SELECT d1, d2 FROM T_HissuPattern"));
  QStringList broken;
  for (auto [key, shift] : reserved.asKeyValueRange()) {
    const QString id = key.section(u'|', 0, 0);
    const int day = key.section(u'|', 1, 1).toInt();
    if (day < fromDay || released.contains(key) || !may.contains(id)) continue;
    const StoredDay stored = may[id].value(day);
    if (stored.shift != shift || stored.mark != 1)
      broken << QStringLiteral("%1: reserved %2, stored %3 marked %4")
                    .arg(key)
                    .arg(shift)
                    .arg(stored.shift)
                    .arg(stored.mark);
  }
  for (auto [id, days] : may.asKeyValueRange())
    for (int d = 1; d < days.size(); ++d) {
      if (days[d].mark == 0) continue;
      const QString key = id + u'|' + QString::number(d);
      const int shift = days[d].shift;
      const bool holds =
          reserved.contains(key)
              ? reserved[key] == shift
              : requiredPair(required, days[d - 1].shift, shift) ||
                    requiredPair(required, shift, d + 1 < days.size() ? days[d + 1].shift : -1);
      if (!holds) broken << QStringLiteral("%1: marked on %2").arg(key).arg(days[d].shift);
    }
  return broken;
}

// May's days before `day` of each member, "ID|day|shift".
inline QStringList daysBefore(const StoredMay& may, int day) {
  QStringList days;
  for (auto [id, stored] : may.asKeyValueRange())
    for (int d = 1; d < day && d < stored.size(); ++d)
      days << QStringLiteral("%1|%2|%3").arg(id).arg(d).arg(stored[d].shift);
  return days;
}

}  // namespace apptest
