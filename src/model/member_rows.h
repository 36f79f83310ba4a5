#pragma once
// Grid rows that show members by ID (the roster, 前期勤務) and the writes
// that map them to members through the loaded member list: which members
// the rows show now, and the one check such a write makes first.

#include <QString>
#include <optional>
#include <vector>

#include "common/data_stamp.h"

namespace model {

// The members `ids` (one a row) named at `then`, each as its ID names it
// now: followed through every ID changed since, 0 for a member deleted
// since. None when IDs changed since in ways no record follows (another
// file, a table edited as a table, an import).
std::optional<std::vector<long>> MemberIdsNow(const std::vector<long>& ids,
                                              const common::DataStamp& then);

// The members the roster grid's rows show now, one a row from the first,
// as many as members are loaded: their IDs follow every ID changed in the
// staff roster window (RenameRosterRow).
std::vector<long> RosterRowIds();

// Whether rows that show the members `ids` now (one a row, from the first)
// are the loaded members' rows, in order: only then does a write that maps
// the rows to members through the loaded list put each row's days on the
// member the row shows. IDs changed, or the member list read again, since
// the rows were laid out (名簿設定 left open) fail it.
bool RowsAreLoadedMembers(const std::vector<long>& ids);

// The box of a write refused because the rows `shown` ("シフト表") shows
// are not the loaded members' rows: nothing was written; `whatNow` says
// what the user does next. Titled `title`.
void TellRowsNotMembers(const QString& shown, const QString& whatNow, const QString& title);

}  // namespace model
