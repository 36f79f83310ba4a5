#pragma once
// Days fixed as rest by the stored conditions: every shift type unavailable,
// or a rest type (or undecided) reserved. Both counts reload the members,
// the unavailable shifts and the reserved shifts first, with every effect
// those loaders have on the period state.

#include <vector>

#include "common/variant.h"

namespace model {

// counts[0 .. Member_Cnt2 + 1]: element i the fixed rest days of member i,
// raised to the member's planned days off; element 0 (and the result) their
// total; the last element stays Empty.
double CountFixedRestByMember(std::vector<vb::Variant>& counts);
// counts[0 .. Day_Cnt + 1]: element j the members fixed at rest on day j;
// element 0 (and the result) their total; the last element stays Empty.
double CountFixedRestByDay(std::vector<vb::Variant>& counts);

}  // namespace model
