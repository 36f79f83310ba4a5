/*
 * Puts hand-written rows straight into the shared model::period(), without a database. Each setter
 * writes one table together with the counter that goes with it, so that readers find the two in
 * agreement. The setters don't clear one another's data: what a test doesn't set keeps its earlier
 * content. Table rows count from 1 while the vectors count from 0.
 */
#include "support/period_fixture.h"

#include <cstring>

#include "common/period_state.h"

namespace testsupport {

// Cell (0, 0) repeats the row count beside Shift_Cnt, so both have to change together. An empty
// list gives a count of 0 in each.
void setShiftTypes(const std::vector<ShiftType>& rows) {
  model::PeriodState& p = model::period();
  const int n = static_cast<int>(rows.size());
  p.ShiftTable.redim(n, 25);
  p.ShiftTable(0, 0) = n;
  for (int r = 1; r <= n; ++r) {
    const ShiftType& s = rows[r - 1];
    p.ShiftTable(r, model::shiftcol::No) = s.no;
    p.ShiftTable(r, model::shiftcol::勤務名) = s.name;
    p.ShiftTable(r, model::shiftcol::略称) = s.abbr;
    p.ShiftTable(r, model::shiftcol::区分) = s.kubun;
    p.ShiftTable(r, model::shiftcol::勤務時間) = s.hours;
    p.ShiftTable(r, model::shiftcol::間隔) = s.interval;
    p.ShiftTable(r, model::shiftcol::色) = s.color;
    // The display position is the row itself, independent of the shift number.
    p.ShiftTable(r, model::shiftcol::並び順) = r;
  }
  p.Shift_Cnt = n;
}

// The list is sized for kMaxMember rows however few are given, so `rows` must not hold more than
// that.
void setMembers(const std::vector<Member>& rows) {
  model::PeriodState& p = model::period();
  p.MemberList.redim(model::kMaxMember, 8);
  const int n = static_cast<int>(rows.size());
  for (int r = 1; r <= n; ++r) {
    const Member& m = rows[r - 1];
    p.MemberList(r, model::membercol::Id) = static_cast<double>(m.id);
    p.MemberList(r, model::membercol::氏名) = m.name;
    p.MemberList(r, model::membercol::グループ名) = QString();
    p.MemberList(r, model::membercol::予定休み数) = m.restDays;
    p.MemberList(r, model::membercol::グループNo) = m.grpNo;
  }
  p.Member_Cnt = p.Member_Cnt2 = n;
}

void setGroups(const std::vector<Group>& rows) {
  model::PeriodState& p = model::period();
  const int n = static_cast<int>(rows.size());
  p.GroupTable.redim(n, 5);
  p.GroupTable(0, 0) = n;
  for (int r = 1; r <= n; ++r) {
    const Group& g = rows[r - 1];
    p.GroupTable(r, model::groupcol::グループNo) = g.no;
    p.GroupTable(r, model::groupcol::グループ名) = g.name;
    p.GroupTable(r, model::groupcol::色) = g.color;
    p.GroupTable(r, model::groupcol::包含Grp) = g.include;
  }
  p.Group_Cnt = n;
}

void setRoster(const std::vector<const char*>& rows) {
  model::PeriodState& p = model::period();
  // The first text sets the period's length: its first character is day 0, so "0312" gives a
  // Day_Cnt of 3. The other texts must be at least as long, as they are read up to the same day.
  p.Day_Cnt = rows.empty() ? 0 : static_cast<int>(std::strlen(rows[0])) - 1;
  for (size_t i = 0; i < rows.size(); ++i)
    for (int d = 0; d <= p.Day_Cnt; ++d) {
      const char c = rows[i][d];
      // One character makes one cell, so shift numbers above 9 can't be written here; '7' becomes
      // 7.
      p.Time_Table[i + 1][d] = c == '?' ? 200 : c - '0';
    }
}

void setSampleShiftTypes() {
  setShiftTypes({
      {3, QStringLiteral("日勤"), QStringLiteral("日"), 1, 8, 0, 2},
      {5, QStringLiteral("半日"), QStringLiteral("半"), 0.5, 4, 1, 36},
      {1, QStringLiteral("夜勤"), QStringLiteral("夜"), 1, 7.5, 2, 9},
      {7, QStringLiteral("公休"), QStringLiteral("公"), 0, {}, {}, {}},
  });
  model::period().RestMark = QStringLiteral("休");
  model::period().RestColor = 7;
}

}  // namespace testsupport
