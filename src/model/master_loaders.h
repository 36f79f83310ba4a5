#pragma once
// The master tables of the period from the database: the shift types in
// display order, the active members with their planned days off, and the
// class of every period day.

#include <optional>

#include "common/grid_routines.h"
#include "common/variant.h"

namespace model {

// ShiftTable rebuilt in ascending order of 並び順 × 100 + No; returns the
// number of shift types. The cells of the roster and of the previous period
// keep the shift numbers they stood for and show their abbreviations now,
// and the reservations held and framed keep theirs; `known` gives the
// numbers that a store of the types changed, which they follow: a type gone
// whose number nothing keeps to kInvalidShift, one whose stored days keep
// it to itself (its cells keep the number). Where nothing says how the
// numbers moved (another program's change, a reload), a type loaded under
// its abbreviation at another number moved there, and a type whose number
// another took went. A cell of a type that went otherwise reads as no type.
long ReadShiftTypes(const std::optional<common::ShiftMoves>& known = std::nullopt);
// MemberList, PlanWorkDays and AllowDays of the active members in display
// order; returns the member count, or Empty after an error (reported).
// Members beyond the capacity are left out: written to log.txt at every
// load, and told to the user once until ResetMemberOverflowNotice.
vb::Variant ReadMembers();
// Called by each command and creation run before it loads, so that the
// user hears of left-out members once per run.
void ResetMemberOverflowNotice();
// DayClass(1 .. 31) from T_休日リスト; days beyond a shorter list stay. A
// list whose days are not the loaded period's (the file holds another
// period) gives way to the classes of the period's days worked out from
// the rules stored (db::HolidayListDays): the file is never written. A read
// that fails is told and leaves DayClass as it was.
int ReadHolidayList();

}  // namespace model
