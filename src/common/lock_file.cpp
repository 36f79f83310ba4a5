#include "common/lock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "common/shell_state.h"

namespace db::lockfile {

namespace {

struct Held {
  int fd = -1;    // -1: another process holds the lock
  int users = 0;  // open connections to the database
};

// Keyed by the lock file's absolute path.
struct Registry {
  QHash<QString, Held> locks;
  QString program;  // the key that holdForProgram keeps used
  static void drop(const QString& lockPath, Held& h) {
    if (h.fd < 0) return;
    QFile::remove(lockPath);
    flock(h.fd, LOCK_UN);
    close(h.fd);
    h.fd = -1;
  }
};

// Never destroyed: a connection that closes during the program's exit still
// finds it, whatever the order of destruction. The owner of the connections
// releases the locks at exit (releaseAll).
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

QString keyFor(const QString& dbPath) { return QFileInfo(lockPathFor(dbPath)).absoluteFilePath(); }

}  // namespace

QString lockPathFor(const QString& dbPath) {
  return dbPath.left(dbPath.size() - 4) + QStringLiteral(".ldb");
}

bool acquire(const QString& dbPath, bool* cannotWrite) {
  if (cannotWrite) *cannotWrite = false;
  const QString key = keyFor(dbPath);
  Held& h = registry().locks[key];
  if (h.fd >= 0) return true;
  const QByteArray path = key.toUtf8();
  // A holder that releases removes the file: a lock taken on a file that
  // was removed meanwhile is worth nothing, so try again on the new one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Another account's lock file, which this one may not write: flock asks
    // only that the file be open, so the lock is taken through a descriptor
    // that reads. Held by its program, it is in use; left by a program that
    // ended, it is free.
    if (fd < 0 && errno == EACCES) {
      fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
      // None there: the folder takes no new file.
      if (fd < 0 && errno == ENOENT) errno = EACCES;
    }
    if (fd < 0) {
      // One that this account may not even read, or a folder that takes no
      // lock file of ours.
      if (cannotWrite) *cannotWrite = errno != ENOENT && !isLockedByOther(key);
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
    // Every account that shares the folder can read a lock file of ours, and
    // so tell whether it is held, whatever the creating process's umask.
    fchmod(fd, 0644);
    struct stat held {
    }, named{};
    if (fstat(fd, &held) == 0 && stat(path.constData(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
      h.fd = fd;
      return true;
    }
    close(fd);
  }
  return false;
}

bool isHeld(const QString& dbPath) {
  auto it = registry().locks.constFind(keyFor(dbPath));
  return it != registry().locks.cend() && it->fd >= 0;
}

bool heldElsewhere(const QString& dbPath) {
  bool cannotWrite = false;
  return !acquire(dbPath, &cannotWrite) && !cannotWrite && shell::state().DebugMode == 0;
}

void addUser(const QString& dbPath) { ++registry().locks[keyFor(dbPath)].users; }

void removeUser(const QString& dbPath) {
  auto it = registry().locks.find(keyFor(dbPath));
  if (it != registry().locks.end() && it->users > 0) --it->users;
}

void holdForProgram(const QString& dbPath) {
  Registry& r = registry();
  const QString key = keyFor(dbPath);
  acquire(key);
  if (r.program == key) return;
  if (!r.program.isEmpty()) removeUser(r.program);
  addUser(key);
  r.program = key;
}

void releaseUnused() {
  auto& locks = registry().locks;
  for (auto it = locks.begin(); it != locks.end();) {
    if (it->users == 0) {
      Registry::drop(it.key(), it.value());
      it = locks.erase(it);
    } else {
      ++it;
    }
  }
}

void releaseUnused(const QString& dbPath) {
  auto& locks = registry().locks;
  const auto it = locks.find(keyFor(dbPath));
  if (it == locks.end() || it->users > 0) return;
  Registry::drop(it.key(), it.value());
  locks.erase(it);
}

void releaseAll() {
  auto& locks = registry().locks;
  for (auto it = locks.begin(); it != locks.end(); ++it) Registry::drop(it.key(), it.value());
  locks.clear();
  registry().program.clear();
}

bool isLockedByOther(const QString& lockPath) {
  const int fd = ::open(lockPath.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A lock of another open file description (another process, or a holder
  // within this one) refuses ours.
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!locked) flock(fd, LOCK_UN);
  close(fd);
  return locked;
}

}  // namespace db::lockfile
