#pragma once
// What the cell rules and the swap judge read of the loaded conditions,
// prepared once per load: the judge runs about a million times per creation
// run, so no rule scans the shift table, collects a group or parses a
// condition text while it judges. The tables hold no roster values; the
// roster, the reservations, the unavailable masks and the sums are read in
// place.
//
// Prepared from the period state by PrepareRuleTables (the creation load
// calls it last); a change of the master tables or the condition arrays
// needs another call.

#include <QString>
#include <array>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/period_state.h"

namespace generator {

// Member rows 0 .. kMaxMember.
using MemberSet = std::bitset<model::kMaxMember + 1>;

// No group: the index of an empty member set.
constexpr int kNoGroup = 0;

// What the rules read of one shift number (0 .. kMaxShift); numbers
// without a shift type (0, 200, 999, -1) read as row 0: a rest cell of no
// bit, no hours, no interval and no limits.
struct ShiftFacts {
  int row = 0;
  bool rest = true;
  float hours = 0;
  int interval = 0;
  int maxCount = 0;              // 回数上限; 0 = none
  int minCount = 0;              // 回数下限; 0 = none
  int priorityGroup = kNoGroup;  // 優先GRP as a group index
  bool hasPriorityGroup = false;
};

// One forbidden sequence in use (activity count above 0).
struct KinsiRow {
  int length = 0;
  std::vector<int32_t> steps;  // steps[i - 1] = element i
  int32_t number = 0;
  int excludedGroup = kNoGroup;
};

struct HissuRow {
  int32_t d1 = 0, d2 = 0;
  bool hasGroup = false;
  int group = kNoGroup;
};

// One member-combination record with its member Ids resolved to rows.
struct CombRecord {
  int index = 0;  // position in its list
  int32_t shift = 0;
  int32_t head = 0;
  int32_t effort = 0;
  int listed = 0;               // entries of the member list
  std::vector<int> rows;        // in list order; -1 for an Id not on the roster
  std::vector<int> memberRows;  // each listed member row once, ascending
  MemberSet members;
  uint64_t days = 0;  // bit d: the weekday-set letter applies to day d
};

// One day of a flex staffing condition.
struct FlexDay {
  bool hasGroup = false;
  int group = kNoGroup;
  int shiftCount = 0;  // the non-blank shift fields
  std::array<int32_t, 5> shifts{};
  // What the staffing report and fill read: fields 1 .. 5 in their order
  // (0 = blank), the required count and the group cell's text.
  std::array<int32_t, 5> fields{};
  int required = 0;
  QString groupText;
  // The fields sum above 0: the day has the condition.
  bool listed = false;
};

struct MinCountLine {
  QString abbr;  // as the line names the shift
  int32_t shift = 0;
  int group = kNoGroup;
  int minimum = 0;
};

struct RuleTables {
  bool ready = false;
  std::array<ShiftFacts, model::kMaxShift + 1> shifts{};
  std::array<int32_t, model::kMaxDay + 1> nextDayNG{};  // by shift number
  int32_t allShiftMask = 0;
  std::vector<MemberSet> groupSets;  // [0] = the empty set
  // The member rows of each set in the order the group collects them.
  std::vector<std::vector<int>> groupRows;
  std::vector<int32_t> groupNos;  // the group number of each set
  std::unordered_map<int32_t, int> rowOfId;
  std::array<double, model::kMaxMember + 1> planHours{};  // 予定総勤務時間
  std::vector<KinsiRow> kinsi;
  std::vector<HissuRow> hissu;
  std::bitset<model::kMaxShift + 1> hissuShifts;  // numbers in a required sequence
  bool hissuInvalid = false;                      // an element that is not one shift bit
  std::vector<CombRecord> combNg;
  std::vector<CombRecord> combMust;
  std::array<std::array<FlexDay, model::kMaxDay>, 3> flex{};
  bool flexDefined = false;  // some condition has a leading number other than 0
  std::vector<MinCountLine> minCountLines;
};

// Builds the tables from the loaded period; the lower-limit lines come from
// the text of 個人条件_勤務回数下限.
void PrepareRuleTables(const QString& minCountText);
// The prepared tables; prepared first (without lower-limit lines) when no
// load prepared them since the last reset.
const RuleTables& ruleTables();

// Facts of any shift number.
inline const ShiftFacts& shiftFacts(const RuleTables& t, int32_t shiftNo) {
  static const ShiftFacts noType{};
  return shiftNo >= 0 && shiftNo <= model::kMaxShift ? t.shifts[shiftNo] : noType;
}
// The next-day mask of a cell value; 0 for a value without a row.
inline int32_t nextDayMask(const RuleTables& t, int32_t shiftNo) {
  return shiftNo >= 0 && shiftNo <= model::kMaxDay ? t.nextDayNG[shiftNo] : 0;
}
// Bit n - 1; none for n outside 1 .. 31.
inline int32_t bitOf(int32_t n) { return n >= 1 && n <= 31 ? int32_t{1} << (n - 1) : 0; }
// The member row of an Id; -1 when no loaded member has it.
inline int rowOfMemberId(const RuleTables& t, int32_t id) {
  const auto it = t.rowOfId.find(id);
  return it == t.rowOfId.end() ? -1 : it->second;
}
// A roster cell; the day after the array's last reads as a day off.
inline int32_t rosterCell(const model::PeriodState& p, int member, int day) {
  assert(member >= 0 && member <= model::kMaxMember && day >= 0);
  return day <= model::kMaxDay ? p.Time_Table[member][day] : 0;
}
// The member may not take the shift on the day (masks by display row).
inline bool isUnavailable(const RuleTables& t, int member, int day, int32_t shiftNo) {
  return (model::period().UnavailTable.get(member, day) & bitOf(shiftFacts(t, shiftNo).row)) != 0;
}
inline bool inGroup(const RuleTables& t, int group, int row) {
  return row >= 0 && row <= model::kMaxMember && t.groupSets[group].test(row);
}

}  // namespace generator
