#pragma once
// Member and sequence conditions from the database into the condition
// arrays: next-day-forbidden sets, run limits and shift sequences, the
// shifts each member may not take, and the reserved shifts. Each loader
// re-creates its arrays and appends a summary line to log_analyze.txt.
// They index by member row, so they follow a load of the members.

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

}  // namespace model
