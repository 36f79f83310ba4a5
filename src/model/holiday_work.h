#pragma once
// Holiday-class days worked (a day whose DayClass is not 0), the members
// who work the most or the fewest of them, and the entries of the
// previous-period grid not yet written.

#include <QString>
#include <cstdint>

#include "common/grid.h"

namespace model {

// Holiday-class days on which the member works that shift (every work
// shift when shift <= 0); the given day is judged as though it held the
// shift, and day 0 (no period day) reads every day as it stands.
int CountHolidayShiftDays(int member, int day, int32_t shift);
// Member rows with the highest (lowest) count of holiday-class work days,
// each followed by ",".
QString GetMostHolidayWorkMembers();
QString GetLeastHolidayWorkMembers();
// One line per entry of the previous-period grid not yet written
// (PrevPeriodEdits): "Id：yyyy/mm/dd : stored > shown" and CR LF, the ID
// the member has now and the shift stored when the grid was filled; ""
// when none.
QString GetPrvDataDiff(const grid::Grid& past);

}  // namespace model
