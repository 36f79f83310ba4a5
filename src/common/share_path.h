#pragma once
// The data root named in share_path.txt beside the program: a folder that
// several computers share, typically on a network.

#include <QByteArray>
#include <QString>

namespace common {

// The file's text cleaned (CR LF pairs and TABs removed, trimmed, outer
// quotes removed), read as UTF-8, then UTF-16, then Shift-JIS: an empty
// reading or one that names an existing folder (SharedRoot) ends the
// search; otherwise the reading in the code of the file's bytes
// (textfile::decodeFromUser: a byte-order mark's, UTF-8 when they are
// whole UTF-8, else Shift-JIS), and the Shift-JIS reading of bytes that are
// no text.
void ReadTextTryCharsets(const QString& path, QString& text);
// The folder that a path read from share_path.txt names: a relative one
// lies under the program folder, as every relative path of the program.
QString SharedRoot(const QString& read);
// True for a path that begins with two separators or lies on a network file
// system of the mount table.
bool IsNetworkPath(const QString& path);
// The path named in MyPath/share_path.txt ("" for a missing or empty file)
// in `path`; -1 when it is a network path that is not an existing folder,
// -2 when the file is there but cannot be read, or no reading of it is a
// name without control characters (it names no folder, not even the one
// beside the program; `unreadable` receives the file and why, nothing is
// shown), else 0.
int ShareFileRead(QString& path, QString* unreadable = nullptr);
// Asks, and on Ok replaces share_path.txt with the new path (CP932, no line
// end). Returns the answer of the message window, or vbCancel when the write
// failed.
int UpdateSharePath(const QString& newPath);
// share_path.txt beside the program.
QString ShareFileName();
// Replaces share_path.txt with `bytes` in one step, so that a failed write
// leaves the old file; false after showing the error.
bool WriteShareFile(const QByteArray& bytes);

// The database of the data root `root`, spelled as the root spells it: the
// folder "App_Data" and in it "shift_db.mde", else "shift_db.mdb", each found
// without regard to case: the exact spelling when it is there, else the
// first other spelling in name order.
// `folder` is root/App_Data when the root has no such folder; `name` is ""
// when it holds no database.
struct RootDatabase {
  QString folder;
  QString name;
};
RootDatabase FindRootDatabase(const QString& root);

}  // namespace common
