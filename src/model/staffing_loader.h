#pragma once
// The conditions of the staffing window: the daily head counts per shift
// type, the member and group combination conditions (group conditions
// turned into member lists), the weekday classes of the condition letters,
// the relaxing switch and the judging script's settings. The demand figures
// of the period go to log_analyze.txt.

namespace model {

// Needs the members (with their planned work days) and the groups loaded.
void ReadStaffingConditions();

}  // namespace model
