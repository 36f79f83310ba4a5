#pragma once
// Member and sequence conditions from the database into the condition
// arrays: next-day-forbidden sets, run limits and shift sequences, the
// shifts each member may not take, and the reserved shifts. Each loader
// re-creates its arrays and appends a summary line to log_analyze.txt.
// They index by member row, so they follow a load of the members. A read
// that fails keeps the arrays as they were (the conditions' own raise).

#include "common/period_state.h"

namespace model {

// NextDayNG, MaxWorkRun, FazyWorkRun, MaxRestRun, KinsiPtn, HissuPtnTable.
void ReadSequenceRules();
// UnavailTable as row masks (bit r - 1 for the shift type in row r).
void ReadUnavailableShifts();
// ReserveTable and its copy ReserveTableOrg; from fromDay on the reserved
// shifts also go into Time_Table and are added to the sums (what the cell
// held before is not taken off: the sums are then marked stale).
void ReadReservedShifts(int fromDay);
// The reserved shifts alone, into a table of the caller's: nothing else
// changes and nothing is logged.
void ReadReservations(MemberDayArray& table);
// ReserveTable and ReserveTableOrg are the stored reservations of the
// members and the period loaded now, as a load of the month takes them: no
// hold released by hand, none that a creation added.
void TakeStoredReservations();
// ReserveTable and ReserveTableOrg for the members and the period loaded
// now, as ReadPrimeData calls it after the members: a member the arrays held keeps its row
// (the holds of required sequences and their releases by hand included),
// found by Id; a member new to them takes the reservations stored for it;
// another period reads the stored reservations afresh. Nothing is done
// before the reservations were first loaded.
void KeepReservationsWithMembers();

}  // namespace model
