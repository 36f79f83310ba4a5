#pragma once
// The lock file beside a database: the path with its last four characters
// replaced by ".ldb", held with a non-blocking flock from the first open of
// that database until the program switches files or ends, and removed when
// released. A file that no one holds (left by a crash) means "free".

#include <QString>

namespace db::lockfile {

QString lockPathFor(const QString& dbPath);
// Takes the lock of the database (at most once per process); false when
// another process holds it, whichever account it runs under, or when the
// lock file cannot be made: then `cannotWrite` is set, as the folder takes
// no new file (read-only, no rights, full). A lock file that another
// account left and no process holds is taken as it is.
bool acquire(const QString& dbPath, bool* cannotWrite = nullptr);
bool isHeld(const QString& dbPath);
// Takes the lock of the database for this program as acquire does; true
// when another program has the file open (holds the lock), so that this
// one may not work on it. A folder that takes no lock file is no other
// program's use, and in debug mode (shell state DebugMode) a file in use
// counts as free, as at the start.
bool heldElsewhere(const QString& dbPath);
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
