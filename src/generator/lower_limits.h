#pragma once
// Raising members short of a lower limit of a shift count by exchanging
// cells with members who hold the shift more often than their own limit;
// every exchange is judged by the swap judge.

#include <QString>
#include <cstdint>

namespace generator {

// The shift types' own limits, then one optimiser round; returns
// GetMinKinmuShort afterwards. showBox tells the outcome in a message box.
QString AdjMinKinmu(bool repaint, bool showBox);
// 0, or -1 when a shift type could not be raised (later types are left).
int AdjMinKinmuPass(bool repaint);
// Each member's own limit (condition lines, else the type's) in tries, while
// members are short; returns GetMinKinmuGrpShort afterwards.
QString AdjMinKinmuGrp(bool repaint, bool showBox);
// -1 when some member was found short, else 0.
int AdjMinKinmuGrpPass(bool repaint);
// The member row with the largest shortfall of the shift (the first of
// equals), 0 when nobody is short.
int FindShortMember(int32_t shiftNo);

}  // namespace generator
