#pragma once
// The swap judge: whether an exchange of two members' cells on one day may
// stay, asked after the exchange (SwapCell), with the packed reason of a
// refusal; and the shift types the diagnostic lists examine.

#include <QString>
#include <cstdint>
#include <vector>

namespace generator {

// Modes of ChkSwappable; any other text judges with the work-day tests off
// and the rest-run test on.
inline const QString kModeWorkDays = QStringLiteral("勤務日数判定要");
inline const QString kModeNoRestRun = QStringLiteral("連続休み判定不要");

// 0 when the exchange may stay (code 0); -1 with the packed reason
// (PackSwapReason) of the first test that refuses.
int ChkSwappable(const QString& mode, int day, int a, int b, int32_t& code);
// code + 1000 × first member + 1,000,000 × second member.
int32_t PackSwapReason(int code, int first, int second);
// The text of a packed reason; its code and the Ids of its two places (-1
// for an empty place).
QString SwapReasonText(int32_t packed, int32_t& code, int32_t& secondId, int32_t& firstId);
// list[1 .. n]: the work shift types to examine (list[0] unused).
void GetTargetShiftList(std::vector<int32_t>& list);

}  // namespace generator
