#pragma once
// The import from Quorvane: replaces all data of the roster database now
// open with the content of its "集計.mdb", step by step with a progress
// text, and puts the database back as it was when a step fails.

#include <QString>
#include <QStringList>
#include <functional>

namespace model {

struct QuorvaneImportHooks {
  // The folder picker: its prompt and start folder; "" when cancelled.
  std::function<QString(const QString& prompt, const QString& startFolder)> pickFolder;
  // Whether "集計.mdb" can be read on this machine at all.
  std::function<bool()> available;
  // Turns "集計.mdb" into the SQLite file the steps read; "" or what went wrong.
  std::function<QString(const QString& mdbPath, const QString& sqlitePath)> convert;
};
// Reading through the mdbtools programs; no picker (cancels).
QuorvaneImportHooks defaultQuorvaneHooks();

// -1 when all fifteen steps completed; 0 when the user cancelled or the
// source could not be read (nothing changed), or when a step failed and the
// database was put back. The steps write into a copy of the database
// ("<database>_tmp", numbered when taken), which replaces the database in one
// rename after the last table: an import that is broken off leaves the
// database as it was, and a failed one needs no restore.
int ImportData(const QuorvaneImportHooks& hooks);

// Steps 1 to 15 on the converted source, each after its progress text: 0,
// or the code of the first step that failed (its number in `failedStep`).
// An error that a step does not trap is its failure. `beforeRefresh` runs
// before step 15 and fails it with its code.
int RunImportSteps(const QString& sourcePath, int* failedStep = nullptr,
                   const std::function<int()>& beforeRefresh = {});

// At the start, with the database's lock taken: work files (the converted
// source with the staff data, the copy) of an import that was broken off
// before its rename (the database is as before it). Says so once and removes
// them. Returns the files found.
QStringList ClearUnfinishedImport(const QString& dbFile);

}  // namespace model
