#pragma once
// The folder of the database backups under the data root and the two
// settings of the automatic backup kept there in 設定.txt.

#include <QString>
#include <QStringList>
#include <optional>

#include "db/database_copy.h"

namespace common {

// SharePath/BackUp.
QString BackupFolder();
// The file of the automatic backup's settings there, 設定.txt.
QString BackupSettingsFile();

// db::CheckDatabaseFile (judging what `imported` says, listing the stale
// indexes of the stored days in `staleIndexes` where given) for a verdict
// that the user reads: SQLite's findings on a damaged file are written to
// log.txt, and the text says so.
QString CheckDatabaseLogged(const QString& path, const db::ImportedTables& imported = {},
                            bool* daysAtMidnight = nullptr, QStringList* staleIndexes = nullptr);
// The file's indexes made again from their rows (db::RebuildIndexes, the
// log naming the file `named`), then CheckDatabaseLogged of the file: for
// one whose check listed an index of the stored days that disagrees with
// its rows. A rebuild that fails is the verdict.
QString CheckWithIndexesRemade(const QString& path, const QString& named,
                               bool* daysAtMidnight = nullptr);
// CheckDatabaseLogged of a database that is opened where it lies (the
// program's own, a roster file). A write broken off by the end of a program
// is no damage: its journal is played back first, as the open would. An
// index of the stored days that disagrees with its rows is made again, and
// the file judged then (CheckWithIndexesRemade). One
// that another program has open (its lock), reads or writes is in use
// (db::openElsewhere, db::ExclusiveHold). The check takes the file's lock,
// and gives it up again when it refuses the file. A file whose name leaves
// no room for its journal is refused first. A file passed whose days
// another program stored at midnight loses the mark of its days stored
// alone (db::ForgetDaysStoredAlone), so that the open stores them alone.
QString CheckDatabaseInPlace(const QString& path);
// The newest backup of BackupFolder() that passes db::CheckDatabaseFile
// (its indexes of the stored days agreeing with their rows), as a path; ""
// when there is none.
QString NewestGoodBackup();

// The two settings of the automatic backup.
struct BackupSetting {
  int hours = 1;        // between automatic backups
  int generations = 5;  // the automatic backups kept
};
// What the settings file tells of them.
struct BackupSettingRead {
  // Each setting as read; nothing for one that could not be read: no
  // default stands for what the user meant to write.
  std::optional<int> hours, generations;
  // "" when both were read; else the file and what could not be read, a
  // line each.
  QString unread;
  // The settings read, the defaults in place of those that were not.
  BackupSetting orDefaults() const;
};
// The settings from the settings file: the defaults 1 and 5 for a missing
// file. Each value is the number the text after "=" begins with, rounded
// halves to even; a later line of the same key wins; other keys are passed
// over. The file is read in CP932 as the program writes it, or in UTF-8 as
// an editor on Linux saves it. A setting is not read when the file is there
// but tells no setting (textfile::readSettingLines: it cannot be read,
// holds bytes that are no text, nothing but blanks, or neither key), when
// its key is missing (misspelt, say: the lines of other keys are named
// too), or when its value begins with no number or with one below 1 (a
// slip: 0 copies kept is no choice the program offers).
BackupSettingRead ReadBackupSetting();
// The automatic backup of the start-up: copies DbPath/DbName to
// BackupFolder()/<dbFile>_yyyymmdd_hhnn.mde (keeping the source's modified
// time) when the source is newer than the newest ".mde" there by more than
// the hours setting and passes the check that a restore makes, then deletes
// the oldest counted copies beyond the generations setting while another
// counted copy passes that check (settings that could not both be read
// delete none: the copy is made by the hours read or the default, and the
// user is told which lines were not read); a copy that this or another
// program has open, reads or writes (db::HoldForChange) is passed over,
// named in log.txt and not counted. Counted copies are names that begin
// with "shift_db_", eight digits, "_", four digits and carry no "-" before
// ".mde". A failure (a damaged database among them) is written to log.txt
// and shown once; pruning stops at the first deletion that fails. Returns ""
// or that error text. `checked`: the caller has just played back the
// database's journal and found it sound with that check (the start does),
// so it is not checked twice. With `held` given, a copy that another
// program's write kept from being made is only logged, and `held` set: the
// caller tells it.
QString AutoBackup(const QString& dbFile, bool checked = false, bool* held = nullptr);
// Writes the settings file anew as its two lines in one step (a save broken
// off leaves the file as it was), making the folder when it is missing.
// Returns "" or the error text.
QString SaveBackupSetting(int hours, int generations);

}  // namespace common
