#pragma once
// What a finished roster still breaks: days short of their required head
// count, members short of a lower limit of a shift type or of a condition
// line, reserved days showing another shift, and the alert check that runs
// the checks of a finished run.
// Each report returns its text, "" when everything is met.

#include <QString>
#include <cstdint>

namespace generator {

// Days on which a work shift type has fewer members than required.
QString GetYoinShort();
// Members below 回数下限 of a shift type. logIt appends a shortage to
// log_warning.txt; showBox shows the text, "不足勤務無し！" when there is none
// (the text shown is the text returned).
QString GetMinKinmuShort(bool logIt, bool showBox);
// The lower-limit condition lines whose shift type was deleted, then the
// members below the minimum of a line of their group.
QString GetMinKinmuGrpShort();
// The members below the minimum of a lower-limit line of their group: what
// an adjustment can make up.
QString GetMinKinmuGrpMembersShort();
// The member's shortage block for the shift, "" when not short.
QString GetMinKinmuGrpLine(int32_t memberId, int32_t shiftNo, int minimum, bool logIt,
                           bool showBox);
// The reserved days (as loaded) whose roster cell holds another shift, one
// line each: a reservation that the settings did not let the roster keep,
// or one released by hand.
QString GetUnheldReservations();
// Reloads the roster from the roster grid and runs the ten checks, then,
// while work days are adjusted, lists each member off the planned days off;
// returns how many kinds found something (the members off plan count as
// one). show fills and shows the result list.
int ChkAllAlert(bool show);

template <typename T, typename U, typename R>
R IIfEqual(const T& value, const U& compareWith, const R& ifEqual, const R& ifNot) {
  return value == compareWith ? ifEqual : ifNot;
}

}  // namespace generator
