#pragma once
// One try at staffing one day of the roster: the required sequences carried
// on from the day before, the members of required combinations, then every
// shift type up to its head count, one member at a time, the best scored
// candidate that the cell rules allow. Every assignment keeps the sums. A
// try that cannot staff the day writes its reasons to log_result.txt, keeps
// the partial column in LastDayColumn and puts the roster state back.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace generator {

// What a failed try puts back: roster and reservations of days 1 ..
// Day_Cnt, and the per-member sums.
struct WorkStateCopy {
  int members = -1;  // none saved
  int days = 0;
  std::vector<int32_t> roster;
  std::vector<int32_t> reserved;
  std::vector<float> sums;  // Member_Sum columns 1 .. 32
  std::vector<float> workDays;
  std::vector<float> hours;
  std::vector<int> workCells;
  std::vector<float> dayCount;
  bool sumsStale = false;
};

// Columns of the candidate table.
namespace candcol {
enum : int { Member = 1, WorkRun, RestRun, Balance, Score, Interval, Count };
}  // namespace candcol
using CandidateTable = std::vector<std::array<int32_t, candcol::Count + 1>>;

// 1 when every shift type of the day reached its head count, else 0.
float StaffOneDay(int day, int tryNo);
// Members working a shift on the day before (day 0 only with 初期値使用)
// take its required successor on the day, held as a reservation.
void CarryRequiredSequences(int day);
// The shift numbers in the order in which a try staffs them: at try 1 the
// largest 間隔 first, at tries 2 to 5 the table's rows from the last, from
// try 6 at random; equal keys in a random order.
std::vector<int32_t> ShiftOrder(int tryNo);
// -1 when every shift type of the order was staffed, 0 when one failed or
// the run was stopped.
int StaffShiftsOfDay(const std::vector<int32_t>& order, int day, int tryNo);
// The member row chosen for the shift, 0 when none can take it; then
// `reasons` holds each member's refusal.
int PickMember(int32_t shiftNo, int day, QString& reasons);
// The row of the member who must work the shift together with this one, 0
// when none.
int Pair_Check(int member, int32_t shiftNo);
// Columns WorkRun .. Interval of rows 1 .. n (members in column Member).
void ScoreCandidates(CandidateTable& table, int n, int day, int32_t shiftNo);
void SaveWorkState();
void RestoreWorkState();

}  // namespace generator
