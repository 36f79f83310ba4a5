#pragma once
// Reports on the roster of the period as plain texts for the message
// window (CR LF line ends, laid out for a fixed-pitch font): the rest runs
// of every member, the interactive weekly work-day survey, the days off
// against the plan, and the days on which a required member combination is
// not met. None of them changes the roster.

#include <QString>
#include <optional>

namespace model {

// The rest-run table of all members, from the roster on the screen; "" when
// the analysis could not be read (told by its load).
QString GetConsHolidaysReport();
// Asks for a shift, a week start and an NG length, shows the work days of
// every member's week per day, and asks again while the user goes on.
void WeekWorkDaysSurvey();
// Days off against the plan: 0 without planned days off or when short
// within the tolerance days, -1 when short beyond it, else the extra days.
float GetDayOffDiff(int member);
// Appends a line per member whose days off miss the plan (a heading goes in
// front of a text that is not empty). Minus the number of members short
// beyond their tolerance when there is one, else the number of members with
// extra days off.
float GetDayOffDeviation(QString& text);
// One entry per day whose required member combinations are not all met, ""
// when none; unless noReload, the conditions without reservations, the past
// results and the roster of the screen are read first, as one load:
// nullopt when a read of it failed (the load told it and put back what it
// had), so that nothing is judged of what was not read.
std::optional<QString> UnmetConditionReport(bool noReload);

}  // namespace model
