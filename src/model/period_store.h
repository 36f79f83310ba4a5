#pragma once
// Storing the period: the roster as the roster grid shows it replaces the
// period's rows of T_勤務表, and the month's condition tables are copied into
// its snapshot (month_snapshots.h).

#include <functional>
#include <optional>

#include "common/vb_date.h"
#include "db/db_error.h"
#include "model/sheet_grids.h"

namespace model {

// The first and last day of the period on the screen, as a store writes
// them.
struct PeriodDays {
  vb::Date first, last;
};
PeriodDays StoredPeriodDays();

// The stored days of first .. last into the roster grid and Time_Table,
// each on its own date's place in the period loaded (a day outside it is
// passed over), for the member rows that `take` accepts (every row when it
// is empty); the days of a member no longer listed are passed over, and a
// day with no stored row is left as it was. A day of a deleted type keeps
// its number (its cell shows "Err"), and every store keeps it. Returns the
// days read, a row each member on the roster (none read on a row not
// taken).
StoredDays ReadStoredRows(vb::Date first, vb::Date last,
                          const std::function<bool(int row)>& take = {});

// After a load of the period: while the roster grid holds the days of
// another period, or days never read from the file (at the start, after
// another file), it shows the loaded period's own instead, as a load of the
// stored month does: the reserved shifts from the creation's start day, the
// days before it empty, and the month's stored days over both wherever it
// holds them; the holds, the sums and the colours follow. After
// ShowStoredDaysAgain, the stored days read before are shown again without
// reading the file, unless something stored days since. True when it
// showed them instead of another period's days.
bool ShowDaysOfLoadedPeriod();
// The roster grid's days are the loaded period's as the file stores them
// now (`read`, just read whole or stored): a store counts only stored days
// it did not read.
void NoteStoredDaysRead(StoredDays read);
// A reload emptied the days shown: the next ShowDaysOfLoadedPeriod shows
// the period's stored days again.
void ShowStoredDaysAgain();
// Stored days of the period shown that another window wrote (or deleted)
// since the roster read them. Where the roster holds nothing unsaved it
// shows them, each day as a load shows it; the sums and colours follow,
// and so do the copies made from the roster. Otherwise, unless `ask` is
// false (they wait for the next creation or store), it asks which to keep,
// naming each day where they differ from the roster: はい shows them and
// keeps what else was typed, いいえ keeps the roster's days, which a store
// then writes over them. Either way they count as read. After an index of
// the stored days was made again (db::IndexRebuilds), what the roster read
// through it may not have been what the rows say: a day it still shows as
// it read it takes the stored day at once, asked or not, unsaved or not,
// and the previous period and the past tallies are read again; only a day
// the user changed is kept (and asked about as above). Each stored row
// goes on the row of its member by ID; while the roster's rows are not the
// members loaded now (名簿設定 left open) they wait for the roster rebuilt.
// False when cancelled or when they could not be read (told).
bool FollowStoredDaysWritten(bool ask);

// Unless quiet, asks before storing and says when it is done (a cell whose
// text names no shift type is asked about also when quiet); save false
// only refreshes the snapshot. Refused, naming both months, while the
// roster grid holds the days of another period than the one loaded.
// Stored days that another window wrote since the roster read them are
// followed first (FollowStoredDaysWritten). Over stored days that the
// roster never read (its days never read from the file) and would change,
// it says how many, quiet or not, and asks with キャンセル as default; so
// too over the days of another stored month, kept with its conditions or
// not (the first day moved between them), naming that month and those
// days, before anything is written. 「既存データあり」 names the dates it replaces. The
// delete of the period's old rows, the read-back from the grid and the
// append are one transaction, so a failed append leaves the old rows; the
// period's arrays that the read-back empties are loaded again in it.
// Clears ShiftUnsaved once the rows are stored. `alongside`, where given,
// runs inside the store's transaction once the rows and the snapshot are
// written, before the commit; false (it could not, and tells the caller
// why) rolls the store back. 0 done; 2 cancelled at a question, refused
// after a load that failed (nothing written, no snapshot; a store of the
// rows tells the refusal, a snapshot alone logs it) or refused by
// `alongside` (nothing written, nothing told); -1 the rows could not be
// stored (after its messages; no snapshot). A snapshot that another
// program's hold kept out is told in one box, in words, which says too
// what was stored (in place of 「保存完了！」).
int SaveShiftData(bool quiet, bool save, const std::function<bool()>& alongside = {});

// The live condition tables copied over the current period's snapshot, all
// or nothing: 0, or the failure (the previous snapshot kept). The copy of
// T_PrimeData names the period in memory, the roster's own, whatever the
// live table names meanwhile. The snapshot of the period's year and month
// kept for another period (another first day) with stored days in it is
// that month's: it is replaced only by a store that asked (`ofStore`);
// otherwise it stays and the log says so (0). The snapshot records how it
// was made: a store's lists its period as a stored month; conditions kept
// alone list none (the period's own snapshot, made by a store, stays a
// store's). `heldBy`, when given, receives the error of another program's
// hold that kept the snapshot out (a read or a write that met it), for the
// caller to tell in words: no box here shows it.
int SaveConditionSnapshot(bool ofStore = false, std::optional<db::Error>* heldBy = nullptr);

// Marks the roster on the screen changed since it was stored: closing, or
// opening another month or file, then asks to save it first. Tells the
// copies made from it (common::kRosterChanged).
void MarkRosterUnsaved();
// Runs a command on the roster on the screen; one that changed a roster
// cell marks the roster unsaved.
void ChangeRoster(const std::function<void()>& command);
// A hand edit of the roster on the screen (a pick, a key, a cut or a
// paste): as ChangeRoster, and every cell it changed loses the hold of a
// reservation or a required sequence (ReserveTable), so that every check
// judges what was put there and it is stored as no reservation.
void EditRosterByHand(const std::function<void()>& edit);

}  // namespace model
