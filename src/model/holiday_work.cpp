/*
 * Tallies worked days of holiday class from the loaded period's DayClass and Time_Table, and lists
 * the members by that tally. Both member lists share one scan, which counts each row afresh. The
 * text of unwritten edits is separate and comes from the grid passed in.
 */
#include "model/holiday_work.h"

#include <algorithm>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "model/sheet_headers.h"

namespace model {

namespace {

// The members whose count equals the best one, the best moving whenever
// `better` says a count beats it.
template <typename Better>
QString holidayWorkList(int start, Better better) {
  int best = start;
  QString list;
  for (int r = 1; r <= period().Member_Cnt; ++r) {
    const int c = CountHolidayShiftDays(r, 0, 0);
    if (c == best) {
      list += QString::number(r) + u',';
    } else if (better(c, best)) {
      list = QString::number(r) + u',';
      best = c;
    }
  }
  return list;
}

}  // namespace

int CountHolidayShiftDays(int member, int day, int32_t shift) {
  const PeriodState& p = period();
  int n = 0;
  for (int i = 1; i <= p.Day_Cnt && i <= kMaxDay; ++i) {
    if (p.DayClass[i] == 0) continue;
    // The proposed shift replaces the cell here, so a day already holding it is not counted twice.
    if (i == day) {
      if (!common::IsRestShift(shift)) ++n;
      continue;
    }
    const int32_t cell = p.Time_Table[member][i];
    if (!common::IsRestShift(cell) && (shift <= 0 || cell == shift)) ++n;
  }
  return n;
}

QString GetMostHolidayWorkMembers() { return holidayWorkList(0, std::greater<int>()); }

// The start must exceed any possible count: 99 does, as counts stop at kMaxDay, so the first
// member always replaces it.
QString GetLeastHolidayWorkMembers() { return holidayWorkList(99, std::less<int>()); }

QString GetPrvDataDiff(const grid::Grid& past) {
  QString text;
  for (const PrevEdit& e : PrevPeriodEdits(past))
    text += PrevDayLead(e.memberId != 0 ? e.memberId : e.filledId, e.date) +
            common::GetDspAbbr(e.filledShift) + QStringLiteral(" > ") + e.text +
            QStringLiteral("\r\n");
  return text;
}

}  // namespace model
