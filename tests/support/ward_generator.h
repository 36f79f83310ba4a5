#pragma once
// Seeded test wards that a roster is known to staff fully: a roster is
// planted first, and the head counts, limits and rules are derived from it,
// keeping only rules that the planted roster obeys. A ward has 3 to 12
// shift types (the last one the day off 公), groups and members without a
// group, next-day pairs, required sequences (入 → 明, 夜 → 明, 明 → 公,
// the last one with a group column now and then), forbidden sequences with
// and without a group column, unavailable and reserved cells, planned days
// off with their tolerance, run limits, a weekly limit and count limits.

#include <QString>
#include <vector>

#include "support/ward_builder.h"

namespace testsupport {

struct SequenceRule {
  std::vector<int> masks;  // one mask a day: shift bits, 0 a day off
  int exemptGroup = -1;    // -1: the group column is empty
};

struct MemberCells {
  int member = 0;  // 1, 2, ...
  int day = 0;
  int value = 0;  // a shift mask (unavailable) or a shift number (reserved)
};

struct PlantedWard {
  unsigned seed = 0;
  Ward base;  // types, members, next-day pairs and the run settings
  // planted[m][d], members and days from 1: a shift number, 0 a day off.
  std::vector<std::vector<int>> planted;
  std::vector<std::vector<int>> need;  // need[s][d], shift types from 1
  int groups = 0;
  std::vector<int> mainGroup;  // per member, -1 none
  std::vector<int> subGroup;   // per member, -1 none
  bool groupOneTakesInTwo = false;
  std::vector<SequenceRule> required;   // two masks each
  std::vector<SequenceRule> forbidden;  // one to four masks each
  std::vector<MemberCells> unavailable, reserved;
  std::vector<int> plannedOff, allowDays;   // per member
  int maxWorkRun = 0, maxRestRun = 0;       // 0: no limit
  int weekLimit = 0, baseWeekday = 0;       // 基点曜日: 0 Sunday .. 6 Saturday
  std::vector<int> countUpper, countLower;  // per shift type, 0 none
  bool adjustDays = false;
};

// A ward of `members` members (8 .. 151) drawn from the seed.
PlantedWard GeneratePlantedWard(unsigned seed, int members);
// Writes the ward into the open database, as buildWard does, with a time
// limit of one minute.
void WritePlantedWard(const PlantedWard& w);
// Stores the planted roster as the period's roster (T_勤務表).
void StorePlantedRoster(const PlantedWard& w);

}  // namespace testsupport
