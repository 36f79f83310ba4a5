#pragma once
// A load of the period's data (the settings, the members, the shift types,
// the conditions, a stored month, another file) watched as one read: a read
// of the data layer that fails during it fails the whole load. The load
// then keeps what it had before: the period state and the roster grids come
// back as they were at its start, the user is told once what could not be
// read, and (unless it read the settings on their own) the roster's store
// is refused, naming the load, until a load of the whole period succeeds.
// Loads nest (the forced refresh loads the
// settings, which load the members…): the outermost one keeps the state and
// puts it back. A load that fails within a command that changes the file
// (db::CommandChange) undoes that change before it tells, and says so.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "db/connection.h"

namespace model {

enum class LoadScope {
  Own,    // a read of the settings on its own (a window's own read): the
          // roster shown is no part of it, so its failure refuses no store
  Part,   // part of the period's data (settings, conditions); the roster stays
  Whole,  // the whole period with the roster shown: its success lets the
          // roster be stored again
};

class PeriodLoad {
 public:
  // `name` names the load for the user ("シフト表読込").
  explicit PeriodLoad(const QString& name, LoadScope scope = LoadScope::Part);
  // The outermost load ends: after a failed read, what it kept is put back
  // and the user is told.
  ~PeriodLoad();
  PeriodLoad(const PeriodLoad&) = delete;
  PeriodLoad& operator=(const PeriodLoad&) = delete;

  // A read failed since the outermost load began: the load stops where it
  // can and writes nothing more.
  bool failed() const;
  // The work of the outermost load is done and stands (a creation has made
  // its roster): a read that fails from here on, in what follows
  // (`whatFollows`, the bookkeeping: the random series, a log, a result
  // shown), stops and skips that, keeps the work and the roster it left,
  // refuses no store, and is told in one box. Nothing once a read failed.
  void workDone(const QString& whatFollows);
  // What the command stored before this load and committed, which stands
  // whatever the load meets (what a window saved, read in again after it
  // closed): a failure of the load says so.
  void follows(const QString& stored);

 private:
  bool m_outer;
};

// A load is under way and a read failed in it.
bool PeriodLoadFailed();
// A load of the whole period is under way: the roster shown is being
// replaced.
bool WholeLoadRuns();
// The box of a step of the load running that failed without a read of it
// failing (a write, the holiday list's rebuild): `tell` runs when the
// outermost load ends having read all; when a read of it failed, the load's
// own box tells that all is as before, and `tell` does not run. Outside a
// load it runs at once. Either way it waits for the change of the file
// around it to end; given db::Ending::Committed (a notice of what the load
// did, such as an entry it dropped), only for one that committed.
void TellAfterLoad(std::function<void()> tell, db::Ending ending = db::Ending::Either);
// The entries typed into 前期勤務 and not written were given up at the
// question before a load: the load that drops them neither tells of them
// nor puts them back. Until the next load ends (one that fails shows them
// again, as it shows the roster).
void GiveUpPrevEntries();
bool PrevEntriesGivenUp();
// The name of the load that failed last, "" once a load of the whole period
// succeeded (or none failed).
QString FailedPeriodLoad();
// The name of a period for the user: "2026年6月", with its first day when
// that is not the 1st ("2026年6月16日～").
QString PeriodName(int year, int month, int startDay);
// The file holds the period `period` (PeriodName), written and committed
// by the program (日付設定's pick): until a load of the whole period
// succeeds, the roster shown is not the file's period. It takes no work
// meanwhile (RefuseWhileNotFilePeriod), and its captions say so. A load of
// the whole period that succeeds notes the period it read; one that fails
// while the file holds another period than the one shown says so, and so
// do the roster's captions until a load of the whole period succeeds.
void NoteFilePeriod(const QString& period);
// The file's period while the roster shows another: a period picked and
// not yet loaded, or one that a load of the whole period failed to load;
// "" while the roster shown is the file's period.
QString FilePeriodNotShown();
// While the roster shown is not the file's period, work on it (an entry, a
// creation, an adjustment, a check, a store) is refused: one box titled
// `title` says that `notDone`, why, and the way on (the settings window
// closed, 強制更新, シフト表読込); true then. False, nothing shown, while
// the roster shown is the file's period.
bool RefuseWhileNotFilePeriod(const QString& title, const QString& notDone);
// The refusal of the roster's store after a failed load: a box titled
// `title` naming the load and what it could not read, that nothing was
// stored, and what to do; the same while the roster shown is not the
// file's period. False (nothing shown) when neither holds.
bool RefuseStoreAfterFailedLoad(const QString& title);

// Runs `shown` while `owner` lives, each time a failed load has put the
// period back or the file took a period that the roster does not show: a
// window shows what the grids and the period state do not (the period's
// captions).
void FollowPeriodPutBack(QObject* owner, std::function<void()> shown);

// Forgets a failed load (tests).
void resetPeriodLoads();

}  // namespace model
