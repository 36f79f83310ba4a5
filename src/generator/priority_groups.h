#pragma once
// Shift types meant for the members of a group (優先GRP): wherever a
// non-member holds such a shift while a member does not, their cells of the
// day are exchanged when the swap judge allows it.

namespace generator {

// Tries of AssignPriorityGrp, each followed by a random exchange over the
// period and the work-day equalisation.
void AdjPriorityGrp();
bool HasPriorityGrp();
// One sweep over every priority shift type, day and member pair.
void AssignPriorityGrp();

}  // namespace generator
