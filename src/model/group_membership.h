#pragma once
// Which members belong to a group: the members whose main group is the
// group or one it includes (through 包含Grp, recursively), plus the members
// whose sub-group list names the group itself.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace model {

// Values each held once under its decimal text, in the order added.
using KeyedCollection = std::vector<int32_t>;

bool IsCollectionKey(const QString& key, const KeyedCollection& collection);
// Adds the group and, depth first, every group it includes; a group already
// held is not followed again, so inclusion cycles end. Returns the count.
int CollectIncludedGroups(int32_t group, KeyedCollection& collection);
// Adds the Ids of the group's members (members 1 .. Member_Cnt2) that the
// collection lacks. Returns the count.
int CollectGroupMembers(int32_t group, KeyedCollection& collection);
// False for an Id that is not on the roster.
bool IsGroupMember(int32_t memberId, int32_t group);

// Whether a comma list of group numbers (補助GrpNo, 包含Grp) names the group.
bool ListNamesGroup(const QString& list, int32_t group);
// A comma list of numbers (補助GrpNo, 包含Grp, 勤務リスト) with each entry
// that names a number, read as the membership reads it, naming `to` of it
// instead, or left out when that is none; every other entry stays as it is
// written.
QString RewrittenNumberList(const QString& list,
                            const std::function<std::optional<int32_t>(int32_t)>& to);

}  // namespace model
