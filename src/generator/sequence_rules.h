#pragma once
// Forbidden and required shift sequences of one member around one day.

#include <QString>
#include <cstdint>
#include <vector>

namespace generator {

// The number of the first forbidden sequence that the shift on the day
// would complete (within 6 days either side, dayCount the period's last
// day), 0 when none.
int MatchKinsiPtn(int32_t shiftNo, int member, int day, int dayCount);
// Trial placement of the required chain starting with the shift: 0 no
// chain, n > 0 its length in days, -1 not placeable, -2 a conflict with the
// day after it. The roster is as before on return.
int TryHissuChain(int32_t shiftNo, int member, int day);
// The required chain that the shift starts for the member as shift
// numbers: the shift, then each required successor in table order, leaving
// out the sequences whose group column names a group of the member. The
// shift alone when it starts none.
std::vector<int32_t> MemberRequiredChain(int32_t shiftNo, int member);
// "" or the reason why the required chain of the shift cannot follow.
QString ChkHissuRule(int32_t shiftNo, int member, int day, int dayCount, int chainMode);
// Writes the required chain into the roster and the reservations as far as
// the cell rules allow, with the sums. Returns -1.
int PlaceHissuChain(int32_t shiftNo, int member, int day);
// Writes and reserves the required successors of the member's shift on the
// day, with the sums, as far as the cell rules allow (a day already holding
// its successor passes). Returns the last day of the chain so held.
int PlaceChainSuccessors(int member, int day);

}  // namespace generator
