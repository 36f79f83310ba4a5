#pragma once
// Lookups of members (by Id or display row), groups (by number or name) and
// of one member's conditions, over the tables of the last load. A missing
// key gives its failure value; nothing raises or reports.

#include <QString>

#include "common/variant.h"

namespace common {

// Row 1 .. Member_Cnt2; -1 when not found or when the Id is 0 or less.
int GetMemberRowFromId(int id);
// -1 for a row outside 1 .. Member_Cnt2.
int GetMemberIdFromRow(int row);
// "" for a row outside 1 .. Member_Cnt2.
QString GetMemberNameFromRow(int row);
// Scans rows 1 .. Member_Cnt; "" when not found.
QString GetMemberNameFromId(int id);
// The member's group number (-1 = no group); 0 when the Id is not found.
int GetGrpNoFromId(int id);
// -1 when the cell cannot be read.
int GetGrpNoFromRow(int row);

// "" for a negative number, "*" for 999, "Err" when not found.
QString GetGrpName(int grpNo);
// Whether a number names a group of the last load, or all of them (999).
bool IsGroupNo(int grpNo);
// "" gives 0, "*" 999; -1 when not found. Null turns into "" first.
int GetGrpNoFromName(vb::Variant& name);
// Row 1 .. n; "" gives 0; -1 when not found. Null turns into "" first.
int GetGrpRowFromName(vb::Variant& name);
// -1 and a group without colour give 15; 0 when not found.
int GetGrpColorNo(int grpNo);
// 包含Grp of the last matching row; "" when not found.
QString GetGrpInclude(int grpNo);

// ReserveTable [row, day]; 200 (undecided) reads as 0 unless kept.
int GetReservedShift(int row, int day, bool keepUndecided);
// -1 without a reservation, else the reserved shift's 区分 as a whole
// number, halves to the even neighbour (a half-day type gives 0).
int GetReservedKubun(int row, int day);
// Planned work days, with the tolerance days added once the creation run
// has made AllowRetryCount - 1 attempts.
double GetPlanWorkDays(int row);

}  // namespace common
