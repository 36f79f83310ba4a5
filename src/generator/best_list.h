#pragma once
// The best-candidate list of a best-candidate run: after every pass the
// roster with its figures as one row, so that the user can compare the
// candidates and restore one; and the restore itself.

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/data_stamp.h"
#include "common/period_state.h"
#include "common/variant.h"

namespace generator {

constexpr int kBestListCols = 151;
using BestListRow = std::array<vb::Variant, kBestListCols>;
using BestTable = model::Array2<int32_t, model::kMaxMember, model::kMaxDay>;

// A roster as an attempt left it, whole: its cells and its reservations
// (the reserved conditions and the required sequences it placed), which
// storing and the reports read beside the cells; and the period, members
// and data it was made with.
struct AttemptCopy {
  BestTable Time_Table{};
  model::MemberDayArray ReserveTable;
  model::PeriodKey madeFor;
  common::DataStamp stamp;
  // The reservations stored when it was made, as the run loaded them.
  model::MemberDayArray storedReservations;
};
// The roster as it stands.
AttemptCopy CopyAttempt();

// The best attempt of a creation run that built every day, kept in every
// mode, so that a run cut short never ends on a cleared roster.
struct KeptAttempt {
  bool held = false;
  BestListRow row;
  AttemptCopy attempt;
  // The length of log_warning.txt when it was kept: the lines after it are
  // of later tries.
  qint64 warningLogLength = 0;
};

struct BestListState {
  // Rows 1 .. BestCnt; row 0 is not used. Empty until the first reset.
  std::vector<BestListRow> BestList;
  std::vector<AttemptCopy> BestTables;
  long BestCnt = 0;
  long BestCleanCnt = 0;
  long BestWarnCnt = 0;
  // The best-candidate list window and how often it was shown headless.
  std::function<void()> ListWindow;
  std::function<void()> ListWindowClose;
  int listWindowShown = 0;
  KeptAttempt Kept;
};
BestListState& bestList();

void BestListReset();
// One row for the roster as it stands.
void BestListAppend();
// The sort key of a row as PriorityItem chooses it: a number, or Empty.
vb::Variant BestListKey(int priorityItem, const BestListRow& row);

// Row a before row b: a row without a warning before one with, else the
// lower key; equal rows keep their order.
bool RanksBefore(const BestListRow& a, const BestListRow& b);
// The row with the lowest key among the rows without a warning, else the
// lowest overall; row 1 when none is lower than 999999.
long GetBestTimeTableNo();
// The roster as it stands kept when it ranks before the attempt kept so far
// in this run (best-candidate rows are offered too). It reloads the period
// as the warning checks do.
void KeepCompleteAttempt();
// A new run keeps nothing yet.
void ForgetKeptAttempts();
// The kept attempt put back into Time_Table, ReserveTable and the roster
// grid, with the logs that describe it: log_warning.txt as it stood when
// the attempt was kept, log_result.txt empty (the attempt staffed every
// day). False when none is kept.
bool RestoreKeptAttempt();
// 0 when row n was put into Time_Table, ReserveTable and the roster grid
// (left frozen), its shift numbers and members moved as they moved since
// its run; 1 when the list holds no such candidate, or when it cannot be
// put back as it was made (told: another file or period, other members, a
// shift type deleted, reservations changed since).
int RestoreTimeTableNo(long n);
// The number candidate n's run gave the type that holds `shiftNo` now; -1
// when that type is newer than the run or cannot be followed.
int32_t RunShiftNumber(long n, int32_t shiftNo);
// Time_Table written into the roster grid (restText for 0 and less), the
// day counts and tallies after it.
void WriteTimeTableToSheet(const QString& restText);
// The best row restored and repainted, and the list window shown.
void RestoreBestTimeTable();
// The window that shows the list (nullptr: only counted), and what closes it.
void SetBestListWindow(std::function<void()> show, std::function<void()> close = {});
// Closes the list window, when there is one: a new run builds a new list.
void UnloadBestListWindow();

}  // namespace generator
