#pragma once
// The nine reports of the control window's check menu, and that of the
// reserved days of a run's alert list: each brings the state up to the
// roster on the screen, finds one kind of fault and shows it in the message
// window, or says briefly that there is none. The two
// run reports' texts are built apart so that their line forms can be read.

#include <QString>
#include <vector>

#include "generator/check_lists.h"

namespace model {

void ChkYoin();
void ChkHissuMember();
void ChkWorkLowLimit();
void ChkWorkLowLimitGrp();
void ChkDayOnCnt();
void ChkDayOffCnt();
void ChkKinsiPattern();
void ChkHissuPattern();
void ChkFlexYoin();
void ChkReserved();

// The limits of the settings, then one line per run of the list.
QString DayOnCntText(const std::vector<WorkRunEntry>& list);
QString DayOffCntText(const std::vector<RestRunEntry>& list);

}  // namespace model
