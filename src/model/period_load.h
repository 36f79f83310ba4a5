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
// The box of a step of the load running that failed without a read of it
// failing (a write, the holiday list's rebuild): `tell` runs when the
// outermost load ends having read all; when a read of it failed, the load's
// own box tells that all is as before, and `tell` does not run. Outside a
// load it runs at once.
void TellAfterLoad(std::function<void()> tell);
// The name of the load that failed last, "" once a load of the whole period
// succeeded (or none failed).
QString FailedPeriodLoad();
// The file holds the period `period` ("2026年6月"), written and committed
// by the program (日付設定's pick). A load of the whole period that
// succeeds notes the period it read; one that fails while the file holds
// another period than the one shown says so, and so do the roster's
// captions until a load of the whole period succeeds.
void NoteFilePeriod(const QString& period);
// That period, while a load failed and the roster shows another; "" once a
// load of the whole period succeeded.
QString FilePeriodNotShown();
// The refusal of the roster's store after a failed load: a box titled
// `title` naming the load and what it could not read, that nothing was
// stored, and what to do. False (nothing shown) when no load failed.
bool RefuseStoreAfterFailedLoad(const QString& title);

// Runs `shown` while `owner` lives, each time a failed load has put the
// period back: a window shows what the grids and the period state do not
// (the period's captions).
void FollowPeriodPutBack(QObject* owner, std::function<void()> shown);

// Forgets a failed load (tests).
void resetPeriodLoads();

}  // namespace model
