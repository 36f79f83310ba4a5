#pragma once
// Every place of a roster file that names a group by its number: the
// members' main and further groups, the groups a group contains, a shift
// type's priority group, the exempt group of the sequence rules, the group
// combination conditions, the group of each lower-limit line and the group
// days of the flex conditions. Each is read as the program's loaders read
// it, and written back in the form they take.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace db {
class Connection;
}

namespace model {

// Every place that names group `from` names `to` instead, the group's own
// row too, in the live tables (prefix "") or in a month's snapshot of them
// ("yyyymm_"); a table or column that an older snapshot lacks is passed
// over. Inside the caller's transaction; false on a database error.
bool RenumberGroup(db::Connection& cn, const QString& prefix, int32_t from, int32_t to);

// The places of the live tables, besides the group's own row, that name a
// group: a line each, for the question before the group goes.
struct GroupReferenceNames {
  QStringList members;     // whose main or further group it is
  QStringList conditions;  // groups, shift types and conditions
};
GroupReferenceNames GroupReferences(db::Connection& cn, int32_t no);

}  // namespace model
