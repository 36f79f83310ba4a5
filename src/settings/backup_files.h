#pragma once
// The files of the backup folder: the names the backup window lists, reads
// and writes, and the manual backup, restore, delete and rename it runs.
// A name is acted on only when the folder's current listing has it, and
// every path is the backup folder joined to a bare name. Copies go through
// SQLite's online backup. Operations return "" or the error text.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace settings {

// "shift_db_" and the time as "yyyymmdd_hhnn": the name of the next manual
// backup and of the copy kept by the next restore.
QString NewBackupStem(const QDateTime& now);

// The names in the backup folder that match "*.mde" (case ignored), sorted
// descending as texts without regard to case: the newest stamp first.
QStringList ListBackups();

// What the window reads from a listed name: the stamp of characters 10 to
// 22 as "yyyy/mm/dd hh:nn" ("" when they are no stamp), and the comment
// after it up to the extension, without its first "-" or "_" ("" for a name
// too short to hold one).
QString BackupDateLabel(const QString& name);
QString BackupComment(const QString& name);
// The name given that comment: its first 22 characters (the whole name
// before its extension when it is shorter), "-" and the comment unless it
// is empty, ".mde".
QString CommentedName(const QString& name, const QString& comment);

// The nine characters a file name cannot hold, refused as they are typed.
bool isRefusedNameChar(QChar c);
// The text shown for them (titled "使用不可").
QString refusedCharsText();
// "" when the comment may become part of `name`'s new name, else the text
// that says why not: a refused character, a control character, a leading
// ".", "..", or a name past the file system's length.
QString CommentRefusal(const QString& name, const QString& comment);

// The base database that the backups copy and a restore replaces.
QString BaseDatabaseFile();
// Copies the base database to the first free name of stem + n + ".mde"
// (n empty, then 1, 2 …); `made` receives the name.
QString MakeManualBackup(const QString& stem, QString* made);
// Makes the listed backup the base database. The backup is copied beside
// the base and checked as the start checks a database, its copy brought up
// to date as the start's upgrade does (one that the upgrade refuses is not
// restored); the base, which
// another program that reads or writes it leaves in use, is kept byte for
// byte as the first free name of stem + "_x" + n + ".mde" and then replaced
// in one rename that keeps its mode, with every connection closed. A base
// that another tool switched to WAL mode goes back to the rollback journal
// within that hold; beside a base SQLite cannot take, a journal or WAL
// refuses the restore, saying how to go on. On any failure the base is
// left as it was.
// `kept` receives the kept copy's name.
QString RestoreBackup(const QString& name, const QString& stem, QString* kept);
// Whether the base database that a restore replaces is the database open
// (not a roster file, not another file beside a shared one).
bool RestoreReplacesOpenDatabase();
// Deletes the listed backup. One that this or another program has open (as
// a roster file through a link, say), reads or writes stays: the refusal of
// db::HoldForChange.
QString DeleteBackup(const QString& name);
// Renames the listed backup to `newName`; a name the listing has already
// (case ignored) is refused, and so is a backup another program has open,
// as DeleteBackup refuses it.
QString RenameBackup(const QString& name, const QString& newName);

}  // namespace settings
