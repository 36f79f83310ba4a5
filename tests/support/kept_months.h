#pragma once
// The months kept with their conditions in the file open, as a test
// compares them.

#include <QStringList>
#include <climits>

#include "db/month_snapshots.h"

namespace testsupport {

// "2024/3 2" a month of `from` .. `to` (year * 12 + month - 1): its year and
// month and how its copy was made (db::SnapshotOrigin: 0 unrecorded, 1 a
// store, 2 kept alone).
inline QStringList keptMonthOrigins(int from = 0, int to = INT_MAX) {
  QStringList kept;
  for (const db::KeptMonth& k : db::KeptMonths(from, to))
    kept << QStringLiteral("%1/%2 %3").arg(k.year).arg(k.month).arg(static_cast<int>(k.origin));
  return kept;
}

}  // namespace testsupport
