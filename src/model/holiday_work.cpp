#include "model/holiday_work.h"

#include <algorithm>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "common/vb_format.h"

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

QString GetLeastHolidayWorkMembers() { return holidayWorkList(99, std::less<int>()); }

QString GetPrvDataDiff(const grid::Grid& past) {
  const PeriodState& p = period();
  const int m = std::min(past.rows() - past.fixedRows(), kMaxMember);
  const int n = past.cols() - past.fixedCols();
  const vb::Date start = vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  QString text;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) {
      const int back = n - j + 1;
      if (back > 31) continue;  // before the stored previous period
      const QString stored = common::GetDspAbbr(p.PrevTimeTable[i][back]);
      const QString shown = past.text(past.fixedRows() + i - 1, past.fixedCols() + j - 1);
      if (shown == stored) continue;
      text += QString::number(common::GetMemberIdFromRow(i)) + QStringLiteral("：") +
              vb::Format(vb::Date{start.serial - back}, QStringLiteral("yyyy/mm/dd")) +
              QStringLiteral(" : ") + stored + QStringLiteral(" > ") + shown +
              QStringLiteral("\r\n");
    }
  }
  return text;
}

}  // namespace model
