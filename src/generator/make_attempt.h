#pragma once
// One creation attempt: the roster cleared and the conditions loaded, the
// demand weighed against the member-days, then the period staffed day by
// day, each day tried again after the days already made have been shaken
// and their days off evened out, until every day is staffed, the run is
// stopped or, without automatic retry, a day cannot be staffed. Each day is
// written into the roster grid as soon as it is made.

#include <QString>
#include <cstdint>
#include <vector>

#include "common/period_state.h"

namespace generator {

// An entry of the roster grid that a run with the roster kept
// (シフト表非初期化) found: it stays to the end of the run, held as a
// reserved cell (held: the shift reserved for it at the last load, 0 when
// the cell was reserved already or holds no shift).
struct KeptEntry {
  int member = 0, day = 0;
  QString text;
  int32_t held = 0;
};

// -1 when the attempt ended normally (every day staffed, or stopped between
// tries); 0 when loading failed, the user chose "中止" in the analysis
// window, or a day could not be staffed without automatic retry.
int MakeAttempt();
// restore false keeps members 1 .. Member_Cnt of the day's column of
// Time_Table in the copy; true puts them back.
void KeepDayColumn(int day, std::vector<int32_t>& copy, bool restore);
// The error line of the progress window: shown with the text, hidden when
// it is empty.
void ShowTryError(const QString& text);
// The kept entries' holds taken out of a copy of the reservations, so that
// what a run stores or keeps marks the reservations and chains alone.
void ReleaseKeptEntries(model::MemberDayArray& reserved);
// At the end of a run: the holds taken out of the reservations and the
// entries forgotten; the next run takes the grid's entries afresh.
void EndKeptEntries();
// The series that try `attempt` (1, 2, …) of pass `pass` (1, 2, …) of a
// creation run seeds, given the stored series: the stored one for a series
// of 0 and above and for the first try of the first pass, else another fixed
// series for every pass and every try of a pass.
int32_t DerivedSeries(int32_t stored, long pass, long attempt);

}  // namespace generator
