#pragma once
// The conditions of the staffing window: the daily head counts per shift
// type, the member and group combination conditions (group conditions
// turned into member lists), the weekday classes of the condition letters,
// the relaxing switch and the judging script's settings. The demand figures
// of the period go to log_analyze.txt.

#include <cstdint>

namespace model {

// Where the staffing window writes group combination condition `no`: in
// the forbidding or the requiring conditions, at place 1 .. 20; place 0
// for a No that it does not write.
struct GroupConditionPlace {
  bool requiring = false;
  int place = 0;
};
GroupConditionPlace GroupConditionOf(int32_t no);

// Needs the members (with their planned work days) and the groups loaded.
void ReadStaffingConditions();

}  // namespace model
