#pragma once
// The roster database files: besides the base database the user keeps
// further roster databases in the folder "拡張シフト表" beside the program.
// These routines switch between them, return to the base database, copy the
// open one to a new file and wipe the open one after a backup.

#include <QDateTime>
#include <QString>

namespace app {

class frm勤務管理;

// The folder's name; the file menu's item that opens a file of it reads
// "<name>の読込".
inline const QString FOLDER_SAMPLE = QStringLiteral("拡張シフト表");

// MyPath + "/拡張シフト表".
QString SampleFolder();
// A bare file name (no separator, no wildcard, not hidden) that matches
// "*.md?" without regard to case: the only names taken for that folder.
bool isRosterFileName(const QString& name);

// Makes folder/fileName the database now open and reloads everything. False
// when the file does not open: the previous one stays open, and the caller,
// which knows what was asked, tells the user; false too when a read of the
// reload failed (the load, its own when it is the outermost, has told it
// and puts back what the program had).
bool ChangeDb(const QString& folder, const QString& fileName);
// Opens fileName of "拡張シフト表"; an empty name asks through the roster
// files window and receives the choice. True when that file is open now. A
// file that the start's checks of a database refuse (open in another
// program, being written, damaged, no roster database, not writable) is not
// opened: one message names it and why, with `whenRefused` added, and the
// database open before stays open. Such a file is refused before an unsaved
// roster is offered for storing. Opening the file clears what a broken-off
// import left beside it. With the file's 最新シフト自動読込 on its newest
// stored month is loaded; `noMonth` is set when none was (none stored, or
// refused: told once), so that the start does not try again. A read that
// fails while the file is loaded leaves the program on the file it had,
// showing what it showed (told once). Given `hintLeft`, the hint that the
// file opened is not shown but left to the caller (set true), which shows
// it by TellSampleOpened once it has read all.
bool LoadSampleDb(QString& fileName, const QString& whenRefused = {}, bool* noMonth = nullptr,
                  bool* hintLeft = nullptr);
// The hint that a roster file opened: where its stored rosters are.
void TellSampleOpened();
// Returns to the base database after asking; refused as a roster file is
// (one message), or its load failing (told), it leaves the program on the
// file it had.
void DefaultDb();
// Offers an unsaved roster for storing, backs up the open database (the
// base into the backup folder, a roster file beside itself), then
// initialises it.
void NewDb();
// Stores the roster and copies the open database to a new file.
void SaveSampleDb();
void 作成例背景図更新();

// "bk_<file name without extension>_yyyymmdd_hhnn-初期化前.mde": the hyphen
// keeps the automatic backup from counting and pruning it.
QString newDbBackupName(const QString& fileName, const QDateTime& at);
// "無題_yyyymmddhhnn.mde".
QString sampleDefaultName(const QDateTime& at);

}  // namespace app
