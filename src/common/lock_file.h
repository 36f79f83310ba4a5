#pragma once
// The lock of a database file. It belongs to the file itself: one byte of
// the database, past the bytes that SQLite locks, is locked through a
// descriptor of the program's own, so that every name of the file (a
// symbolic link, a hard link, another spelling of its folder) meets the
// same lock. Beside the database, as the user sees it, lies the lock file:
// the name used with its last four characters replaced by ".ldb", held with
// a non-blocking flock. Both are held from the first open of that database
// until the program switches files or ends, and the lock file is removed
// when released. Either held by another program means "in use"; a lock file
// that no one holds (left by a crash) means "free".

#include <QString>

namespace db::lockfile {

QString lockPathFor(const QString& dbPath);
// Why acquire took no lock.
enum class Refused {
  No,
  InUse,              // another program holds the file or its lock file
  FolderTakesNoFile,  // no lock file can be made there (read-only, no rights, full)
  // A lock file that this account may neither read nor remove, beside a
  // database it may not read either: whether a program holds it is unknown.
  CannotTell,
};
// Takes the lock of the database (at most once per process, by whatever
// name); false, with the reason in `why`, when it took none. A lock file
// that another account left and no process holds is taken as it is; one
// that this account may not even read is no lock of a running program once
// the database itself is free (every holder makes its lock file readable),
// and is put aside.
bool acquire(const QString& dbPath, Refused* why = nullptr);
bool isHeld(const QString& dbPath);
// Takes the lock of the database for this program as acquire does; true
// when another program has the file open (holds the lock), so that this
// one may not work on it. A folder that takes no lock file is no other
// program's use, and in debug mode (shell state DebugMode) a file in use
// counts as free, as at the start.
bool heldElsewhere(const QString& dbPath);
// Whether another program holds the lock of the database file itself,
// without taking anything. A file this program holds is not looked at; one
// that its connections use without holding it is looked at through a
// descriptor kept while they use it: closing one would drop their locks.
bool fileHeldElsewhere(const QString& dbPath);
// Whether another program uses the database through SQLite now, without
// opening it so: it holds a lock of SQLite on the file (a read or a write
// under way), or beside it lies a rollback journal that SQLite would play
// back (it begins with SQLite's journal header: a write under way, or one a
// crash left, which stays as it is) or a write-ahead log that is not empty.
// A journal whose header is zeroed (a persistent journal mode's between
// writes) is no use. A file this account may not read counts as used. A
// program that merely has the file open, with no transaction at the moment,
// holds nothing that shows.
bool sqliteUseElsewhere(const QString& dbPath);
// The lock file beside the database and the account that owns it, for a
// message: "path（所有者: name）".
QString describeLockFile(const QString& dbPath);
// An open connection counts as a user of its database's lock.
void addUser(const QString& dbPath);
void removeUser(const QString& dbPath);
// Counts as a user of the database's lock while it lives, so that the lock
// stays while the program's connections are on another file for a while.
class KeepLock {
 public:
  explicit KeepLock(const QString& dbPath) : m_path(dbPath) { addUser(m_path); }
  ~KeepLock() { removeUser(m_path); }
  KeepLock(const KeepLock&) = delete;
  KeepLock& operator=(const KeepLock&) = delete;

 private:
  QString m_path;
};
// The program's own database: its lock, taken when it is free, counts as
// used from the start's first look at the file until the program ends or
// takes another file as its own (the data root moved), whatever its
// connections do meanwhile; a roster file opened at the start has no
// connection to it open while it asks the user something.
void holdForProgram(const QString& dbPath);
// Releases and removes the lock files of databases no connection has open
// (the program switched files).
void releaseUnused();
// The same for one database (a file the program opened only for a while).
void releaseUnused(const QString& dbPath);
// Releases every lock and removes the lock files (end of the program, tests).
void releaseAll();
// True when some holder keeps the file locked (another process, or another
// holder within this one).
bool isLockedByOther(const QString& lockPath);

}  // namespace db::lockfile
