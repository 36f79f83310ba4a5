#include "model/group_membership.h"

#include <QStringList>
#include <algorithm>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/vb_math.h"

namespace model {

namespace {

// The number an entry of a comma list names; false for an entry that is no
// number (an empty one between two commas among them).
bool entryNumber(QStringView entry, int32_t& number) {
  // Plain group numbers need no full number parse.
  bool plain = false;
  const int n = entry.toInt(&plain);
  double v = 0;
  if (!plain && !vb::parseNumber(entry.toString(), &v)) return false;
  number = plain ? n : static_cast<int32_t>(v);
  return true;
}

// The numbers of a comma list.
std::vector<int32_t> numberList(const QString& text) {
  std::vector<int32_t> out;
  if (text.isEmpty()) return out;
  int32_t n = 0;
  for (const QStringView entry : QStringView(text).tokenize(u','))
    if (entryNumber(entry, n)) out.push_back(n);
  return out;
}

bool holds(const KeyedCollection& collection, int32_t value) {
  return std::find(collection.begin(), collection.end(), value) != collection.end();
}

}  // namespace

bool IsCollectionKey(const QString& key, const KeyedCollection& collection) {
  return std::any_of(collection.begin(), collection.end(),
                     [&](int32_t v) { return QString::number(v) == key; });
}

int CollectIncludedGroups(int32_t group, KeyedCollection& collection) {
  if (!IsCollectionKey(QString::number(group), collection)) {
    collection.push_back(group);
    for (int32_t included : numberList(common::GetGrpInclude(group)))
      CollectIncludedGroups(included, collection);
  }
  return static_cast<int>(collection.size());
}

int CollectGroupMembers(int32_t group, KeyedCollection& collection) {
  const PeriodState& p = period();
  KeyedCollection groups;
  CollectIncludedGroups(group, groups);
  // A member's further groups are matched against the group asked for, not
  // the included ones: read once, not once per included group.
  std::vector<bool> byFurtherGroup(static_cast<size_t>(std::max(p.Member_Cnt2, 0)) + 1);
  for (int i = 1; i <= p.Member_Cnt2; ++i)
    byFurtherGroup[i] = ListNamesGroup(p.MemberList.get(i, membercol::補助GrpNo).toString(), group);
  for (int32_t g : groups) {
    for (int i = 1; i <= p.Member_Cnt2; ++i) {
      const bool member =
          p.MemberList.get(i, membercol::グループNo).toLong() == g || byFurtherGroup[i];
      const int32_t id = p.MemberList.get(i, membercol::Id).toLong();
      if (member && !holds(collection, id)) collection.push_back(id);
    }
  }
  return static_cast<int>(collection.size());
}

bool IsGroupMember(int32_t memberId, int32_t group) {
  KeyedCollection members;
  CollectGroupMembers(group, members);
  return holds(members, memberId);
}

// Read in place: a load asks this of every member for every group
// condition.
bool ListNamesGroup(const QString& list, int32_t group) {
  if (list.isEmpty()) return false;
  int32_t n = 0;
  for (const QStringView entry : QStringView(list).tokenize(u','))
    if (entryNumber(entry, n) && n == group) return true;
  return false;
}

QString RewrittenNumberList(const QString& list,
                            const std::function<std::optional<int32_t>(int32_t)>& to) {
  QStringList entries;
  int32_t n = 0;
  for (const QString& entry : list.split(u',')) {
    if (!entryNumber(entry, n)) {
      entries << entry;
    } else if (const std::optional<int32_t> now = to(n); !now) {
      continue;
    } else {
      entries << (*now == n ? entry : QString::number(*now));
    }
  }
  return entries.join(u',');
}

}  // namespace model
