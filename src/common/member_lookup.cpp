/*
 * Answers each lookup by scanning MemberList or GroupTable of the shared period state from row 1,
 * with no index kept between calls, so a reloaded table takes effect at once. The private row
 * finders return 0 for no match, since row 0 holds no entry; the public functions turn that 0 into
 * their own failure value or read one cell of the row found. Loops over members are cut to the
 * rows that the array really has.
 */
#include "common/member_lookup.h"

#include <algorithm>

#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/table_match.h"
#include "common/vb_math.h"

namespace common {

namespace {

const vb::VArray2& members() { return model::period().MemberList; }
const vb::VArray2& groups() { return model::period().GroupTable; }

// Member rows 1 .. count that the array holds.
int memberRows(int count) { return std::clamp(count, 0, std::max(members().ubound1(), 0)); }

// The first member row in 1 .. count with the Id; 0 when none.
int memberRowOfId(int id, int count) {
  const int n = memberRows(count);
  for (int r = 1; r <= n; ++r) {
    if (cellIsNumber(members().get(r, model::membercol::Id), id)) return r;
  }
  return 0;
}

int groupCount() {
  const vb::VArray2& t = groups();
  // Cell (0, 0) holds the row count. It is cut to the array's upper bound, and a negative count to
  // 0, so the scans never leave the table.
  return std::clamp(static_cast<int>(t.get(0, 0).toLong()), 0, std::max(t.ubound1(), 0));
}

int groupRowOfNumber(int grpNo) {
  const int n = groupCount();
  for (int r = 1; r <= n; ++r) {
    if (cellIsNumber(groups().get(r, model::groupcol::グループNo), grpNo)) return r;
  }
  return 0;
}

int groupRowOfName(const QString& name) {
  const int n = groupCount();
  for (int r = 1; r <= n; ++r) {
    if (cellIsText(groups().get(r, model::groupcol::グループ名), name)) return r;
  }
  return 0;
}

bool isMemberRow(int row) { return row >= 1 && row <= memberRows(model::period().Member_Cnt2); }

}  // namespace

int GetMemberRowFromId(int id) {
  // No member has an Id of 0 or less; the judging built-ins ask with 0 for
  // every omitted Id.
  if (id <= 0) return -1;
  const int r = memberRowOfId(id, model::period().Member_Cnt2);
  return r > 0 ? r : -1;
}

int GetMemberIdFromRow(int row) {
  return isMemberRow(row) ? members().get(row, model::membercol::Id).toLong() : -1;
}

QString GetMemberNameFromRow(int row) {
  return isMemberRow(row) ? members().get(row, model::membercol::氏名).toString() : QString();
}

QString GetMemberNameFromId(int id) {
  // Searches to Member_Cnt, unlike the other Id lookups, which go to Member_Cnt2: an Id found only
  // in the rows between gives "" here although GetMemberRowFromId finds it.
  const int r = memberRowOfId(id, model::period().Member_Cnt);
  return r > 0 ? members().get(r, model::membercol::氏名).toString() : QString();
}

int GetGrpNoFromId(int id) {
  const int r = memberRowOfId(id, model::period().Member_Cnt2);
  return r > 0 ? members().get(r, model::membercol::グループNo).toLong() : 0;
}

int GetGrpNoFromRow(int row) {
  const vb::VArray2& t = members();
  // The limit is the array itself, not Member_Cnt2, so row 0 and rows behind the loaded members
  // are read too.
  if (!t.inBounds(row, model::membercol::グループNo)) return -1;
  const vb::Variant& cell = t(row, model::membercol::グループNo);
  if (cell.isNull()) return -1;
  bool ok = true;
  const int grpNo = cell.toLong(&ok);
  return ok ? grpNo : -1;
}

QString GetGrpName(int grpNo) {
  if (grpNo < 0) return QString();
  // Answered before the search, so a table row numbered 999 would never give its name.
  if (grpNo == 999) return kAnyAbbr;
  const int r = groupRowOfNumber(grpNo);
  return r > 0 ? groups().get(r, model::groupcol::グループ名).toString() : kErrText;
}

bool IsGroupNo(int grpNo) { return grpNo == 999 || (grpNo >= 0 && groupRowOfNumber(grpNo) > 0); }

int GetGrpNoFromName(vb::Variant& name) {
  nullToEmptyText(name);
  const QString text = name.toString();
  if (text.isEmpty()) return 0;
  if (text == kAnyAbbr) return 999;
  const int r = groupRowOfName(text);
  return r > 0 ? groups().get(r, model::groupcol::グループNo).toLong() : -1;
}

int GetGrpRowFromName(vb::Variant& name) {
  nullToEmptyText(name);
  const QString text = name.toString();
  // There is no case for "*" here as in GetGrpNoFromName: 999 stands for all groups and has no
  // row, so "*" is searched like a name.
  if (text.isEmpty()) return 0;
  const int r = groupRowOfName(text);
  return r > 0 ? r : -1;
}

int GetGrpColorNo(int grpNo) {
  if (grpNo == -1) return 15;
  const int r = groupRowOfNumber(grpNo);
  if (r == 0) return 0;
  const vb::Variant& color = groups().get(r, model::groupcol::色);
  // The blank forms are tested before the conversion, so that a blank cell gives 15 while a stored
  // 0 stays 0.
  return (color.isEmpty() || color.isNull() || color.toString().isEmpty()) ? 15 : color.toLong();
}

QString GetGrpInclude(int grpNo) {
  const vb::VArray2& t = groups();
  QString include;
  // Runs to the array's bound and goes on after a match: with a number in rows 2 and 5, row 5
  // decides, where groupRowOfNumber would stop at row 2.
  for (int r = 1; r <= t.ubound1(); ++r) {
    if (cellIsNumber(t.get(r, model::groupcol::グループNo), grpNo)) {
      include = t.get(r, model::groupcol::包含Grp).toString();
    }
  }
  return include;
}

int GetReservedShift(int row, int day, bool keepUndecided) {
  // get reads 0 outside the bounds, so a row or day beyond the table counts as not reserved.
  const int shiftNo = model::period().ReserveTable.get(row, day);
  return (shiftNo == kUndecidedShift && !keepUndecided) ? 0 : shiftNo;
}

int GetReservedKubun(int row, int day) {
  const int shiftNo = GetReservedShift(row, day, false);
  return shiftNo == 0 ? -1 : vb::CInt(GetShiftKubun(shiftNo));
}

double GetPlanWorkDays(int row) {
  const model::PeriodState& p = model::period();
  if (row < 0 || row > model::kMaxMember) return 0;
  double days = p.PlanWorkDays[row].toDouble();
  // With AllowRetryCount 5 the tolerance counts once RunCount is 4, which is from the fifth
  // attempt on; with 1 or less it counts from the first.
  if (model::period().RunCount >= p.AllowRetryCount - 1) days += p.AllowDays[row].toDouble();
  return days;
}

}  // namespace common
