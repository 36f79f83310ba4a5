#pragma once
// File and folder routines. Paths accept "\" and "/"; relative ones are
// taken relative to the program folder. Routines with a text result return
// "" on success or the error text (number, one blank, description); those
// documented as throwing raise vb::Error to the caller.

#include <QString>
#include <QStringList>

#include "common/variant.h"

namespace common {

// The path as the file system takes it: "/" separators, relative paths
// under the program folder.
QString localPath(const QString& path);

// Creates an empty file with a random name ending ".tmp" in the temporary
// folder and returns its path. Throws when it cannot.
QString MakeTempFile();
// Creates the folder and every missing parent; a bare name or a root
// creates nothing.
QString MakeFolder(const QString& path);
// Deletes the folder with all its contents, read-only items included.
QString DelFolder(const QString& path);
// Copies src into dst, overwriting; the copies are new files, with the
// permissions the umask gives them. False when copied, true when src does
// not exist (nothing copied). Throws when a copy fails.
bool CopyFolder(const QString& src, const QString& dst);
// Last-modified time. Throws when the folder (file) is missing.
vb::Date GetFolderDate(const QString& path);
// Cut to whole seconds.
vb::Date GetFileDate(const QString& path);
// Deletes the file, or every listed file matching "*" and "?" in the name
// part (read-only files refuse). False when deleted, true on any error; with
// showError the error text is shown first.
bool KillFile(const QString& path, bool showError);
// Deletes each path in order (read-only files refuse) and stops at the first
// failure, whose error text it returns.
QString DelFiles(const QStringList& paths);
// The first of stem+suffix, stem+"1"+suffix … stem+"999"+suffix that no
// file has; the last one when all exist.
QString GetFreeFileName(const QString& stem, const QString& suffix);
// Listed files (plain files, not hidden, not in subfolders) whose name the
// regular expression matches, case ignored; the count as decimal text.
// Throws for an invalid pattern.
QString CountFiles(const QString& folder, const QString& pattern);
// The matching listed file with the latest (earliest) last-modified time, as
// folder/name; ties keep the one listed first; "" when none matches. Throws
// for an invalid pattern. The files of `passedOver` (as folder/name) are
// not looked at.
QString FindNewestFile(const QString& folder, const QString& pattern);
QString FindOldestFile(const QString& folder, const QString& pattern,
                       const QStringList& passedOver = {});
// 0 when missing or unreadable.
qint64 GetFileLen(const QString& path);
// All files of the folder and its subfolders, in 64 bits so that trees of
// 2 GB and more add up. Throws when the folder is missing.
qint64 GetFolderSize(const QString& path);
// The whole file decoded in the character set ("shift-jis", "utf-8",
// "utf-16"); a byte-order mark of that set is dropped. "" for a missing or
// empty file; on a read error a message box, then "".
QString MyFileRead(const QString& path, const QString& charset = QStringLiteral("shift-jis"));
// Replaces the file with the text's CP932 bytes as they are (no byte-order
// mark, no line end added). A relative path lands in the program folder. On
// an error a message box.
void MyFileWrite(const QString& path, const QString& text);
// Copies one file. Refuses an existing dst without overwrite, and a
// read-only one.
QString CopyFileFso(const QString& src, const QString& dst, bool overwrite);
// The same copy under the name the backup windows use.
inline QString CopyFileTo(const QString& src, const QString& dst, bool overwrite) {
  return CopyFileFso(src, dst, overwrite);
}
// Moves (renames) a file; refuses when dst exists.
QString MoveFileFso(const QString& src, const QString& dst);

}  // namespace common
