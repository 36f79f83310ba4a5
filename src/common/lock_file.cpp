#include "common/lock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <list>
#include <vector>

#include "common/shell_state.h"

namespace db::lockfile {

namespace {

// The byte of the database that carries its lock: past the bytes that
// SQLite locks on its lock page (from 1 GiB, 512 of them), so that the two
// never meet. An open-file-description lock on it belongs to the file,
// whatever name reached it, and lasts while the descriptor stays open,
// whatever SQLite opens and closes meanwhile. Closing any descriptor of a
// file drops every POSIX lock of the process on it, SQLite's among them: a
// descriptor opened on a database that connections of this process use is
// kept (putDown) until they are gone.
constexpr off_t kFileLockByte = 0x40000000 + 1024;

struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  bool known = false;
  bool operator==(const Identity& o) const {
    return known && o.known && dev == o.dev && ino == o.ino;
  }
};

Identity identityOf(const struct stat& st) { return {st.st_dev, st.st_ino, true}; }

// A database as it was named: the name made absolute, with its links
// resolved, and the file it names now.
struct Name {
  QString absolute;
  QString canonical;  // "" when the file is missing
  Identity file;
};

Name nameOf(const QString& dbPath) {
  const QFileInfo info(dbPath);
  Name n{info.absoluteFilePath(), info.canonicalFilePath(), {}};
  struct stat st {};
  if (::stat(QFile::encodeName(n.absolute).constData(), &st) == 0) n.file = identityOf(st);
  return n;
}

struct Held {
  QString named;            // the database as first named, absolute
  QString canonical;        // and with its links resolved
  QString lockPath;         // the lock file beside the name first used
  int fileFd = -1;          // the database: its byte locked, or kept
  bool fileLocked = false;  // its byte locked through fileFd
  Identity file;            // of that descriptor's file
  int fd = -1;              // the lock file, flocked
  int users = 0;            // open connections to the database
  bool program = false;     // the program's own database (holdForProgram)
  bool held() const { return fd >= 0 || fileLocked; }
  // Whether the name reaches this database: the same spelling, the same
  // file after links, or the file of the descriptor held (a hard link).
  bool isNamedBy(const Name& n) const {
    return named == n.absolute || (!n.canonical.isEmpty() && canonical == n.canonical) ||
           (fileFd >= 0 && file == n.file);
  }
};

// Never destroyed: a connection that closes during the program's exit still
// finds it, whatever the order of destruction. The owner of the connections
// releases the locks at exit (releaseAll).
std::list<Held>& registry() {
  static auto* r = new std::list<Held>;
  return *r;
}

Held* find(const Name& n) {
  for (Held& h : registry())
    if (h.isNamedBy(n)) return &h;
  return nullptr;
}

Held& entryFor(const QString& dbPath, const Name& n) {
  if (Held* h = find(n)) return *h;
  Held h;
  h.named = n.absolute;
  h.canonical = n.canonical;
  h.lockPath = QFileInfo(lockPathFor(dbPath)).absoluteFilePath();
  return registry().emplace_back(std::move(h));
}

// A lock of `type` on the database's byte.
struct flock byteLock(short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = kFileLockByte;
  l.l_len = 1;
  return l;
}

// The database file opened for its lock: for writing when this account may
// write it (a write lock), else for reading (a read lock, which still keeps
// out a writer). -1 for a file that is missing or that this account may not
// read; `unreadable` tells the latter.
int openForLock(const QString& path, bool* unreadable) {
  const QByteArray native = QFile::encodeName(path);
  *unreadable = false;
  // Never waits on a special file that merely bears the name.
  int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    *unreadable = fd < 0 && errno == EACCES;
  }
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

void closeDatabase(Held& h) {
  if (h.fileFd < 0) return;
  ::close(h.fileFd);
  h.fileFd = -1;
  h.fileLocked = false;
  h.file = {};
}

// `h` holds `fd`, a descriptor of its database file.
void keep(Held& h, int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  h.fileFd = fd;
  h.file = identityOf(st);
}

// A descriptor of the file that `n` names: the one `h` keeps when it is of
// that file, else one opened afresh (openForLock).
int descriptorFor(const Held* h, const Name& n, bool* unreadable) {
  *unreadable = false;
  if (h && h->fileFd >= 0 && h->file == n.file) return h->fileFd;
  return openForLock(n.absolute, unreadable);
}

// Done with an unlocked descriptor of `h`'s database. While connections of
// this process use the file, closing it would drop their locks: `h` keeps
// it for its next look, and it goes with them (drop).
void putDown(Held* h, int fd) {
  if (!h || (h->fileFd >= 0 && h->fileFd != fd)) {
    ::close(fd);
  } else if (h->users == 0) {
    if (h->fileFd == fd)
      closeDatabase(*h);
    else
      ::close(fd);
  } else if (h->fileFd != fd) {
    keep(*h, fd);
  }
}

// Takes the lock of the database file itself, moving it to the file that
// the name reaches now. True also when the file cannot be opened (missing,
// or unreadable: `unreadable`): the lock file alone speaks for it then.
bool lockDatabase(Held& h, const Name& n, bool* unreadable) {
  const int fd = descriptorFor(&h, n, unreadable);
  if (fd < 0) return true;
  const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
  if (struct flock l = byteLock(writable ? F_WRLCK : F_RDLCK); ::fcntl(fd, F_OFD_SETLK, &l) != 0) {
    putDown(&h, fd);
    return false;
  }
  if (h.fileFd != fd) {
    // The file that was there before is no longer reached by the name.
    closeDatabase(h);
    keep(h, fd);
  }
  h.fileLocked = true;
  return true;
}

// Gives up the lock of the database file itself.
void unlockDatabase(Held& h) {
  if (!h.fileLocked) return;
  h.fileLocked = false;
  struct flock l = byteLock(F_UNLCK);
  ::fcntl(h.fileFd, F_OFD_SETLK, &l);
  putDown(&h, h.fileFd);
}

// Takes the lock file. `databaseFree`: no program holds the database (its
// lock is this program's, or it has none), so that an unreadable lock file
// is no running program's.
bool lockMarkFile(Held& h, bool databaseFree, Refused* why) {
  // "x.mde" and "x.mdb" share one lock file: the other's holder here holds
  // it for both.
  for (const Held& other : registry())
    if (other.fd >= 0 && other.lockPath == h.lockPath) return true;
  const QByteArray path = QFile::encodeName(h.lockPath);
  // A holder that releases removes the file: a lock taken on a file that
  // was removed meanwhile is worth nothing, so try again on the new one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    // Another account's lock file, which this one may not write: flock asks
    // only that the file be open, so the lock is taken through a descriptor
    // that reads. Held by its program, it is in use; left by a program that
    // ended, it is free.
    if (fd < 0 && errno == EACCES) {
      fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0 && errno == EACCES) {
        // One this account may not even read: every holder makes its lock
        // file readable, so with the database free it is a lock that a
        // program left when it was killed. It goes, or stays unused where
        // this account may not remove it.
        if (!databaseFree) {
          *why = Refused::CannotTell;
          return false;
        }
        if (::unlink(path.constData()) == 0) continue;
        return true;
      }
    }
    if (fd < 0) {
      // A folder that takes no lock file of ours.
      *why = Refused::FolderTakesNoFile;
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      *why = Refused::InUse;
      return false;
    }
    // Every account that shares the folder can read a lock file of ours, and
    // so tell whether it is held, whatever the creating process's umask.
    ::fchmod(fd, 0644);
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
        identityOf(held) == identityOf(named)) {
      h.fd = fd;
      return true;
    }
    ::close(fd);
  }
  *why = Refused::InUse;
  return false;
}

void drop(Held& h) {
  if (h.fd >= 0) {
    QFile::remove(h.lockPath);
    ::flock(h.fd, LOCK_UN);
    ::close(h.fd);
    h.fd = -1;
  }
  closeDatabase(h);
}

// A held database that another file has replaced under its name (a
// restore, an import), or one made since its lock was taken: the lock goes
// to the file there now. False when another program holds that file.
bool followFile(Held& h, const Name& n) {
  if (!n.file.known || (h.fileLocked && h.file == n.file)) return true;
  bool unreadable = false;
  return lockDatabase(h, n, &unreadable);
}

QString ownerName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd pw {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found)
    return QString::fromLocal8Bit(found->pw_name);
  return QString::number(uid);
}

// Whether the rollback journal beside the database begins with SQLite's
// journal header, as a hot journal does.
bool hotJournalBeside(const QString& dbPath) {
  static constexpr unsigned char kJournalMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  QFile journal(dbPath + QStringLiteral("-journal"));
  if (!journal.open(QIODevice::ReadOnly)) return false;
  return journal.read(sizeof kJournalMagic) ==
         QByteArray::fromRawData(reinterpret_cast<const char*>(kJournalMagic),
                                 sizeof kJournalMagic);
}

}  // namespace

QString lockPathFor(const QString& dbPath) {
  return dbPath.left(dbPath.size() - 4) + QStringLiteral(".ldb");
}

bool acquire(const QString& dbPath, Refused* why) {
  Refused ignored = Refused::No;
  Refused& w = why ? *why : ignored;
  w = Refused::No;
  const Name n = nameOf(dbPath);
  Held& h = entryFor(dbPath, n);
  if (h.held()) {
    if (followFile(h, n)) return true;
    w = Refused::InUse;
    return false;
  }
  bool unreadable = false;
  if (!lockDatabase(h, n, &unreadable)) {
    w = Refused::InUse;
    return false;
  }
  if (!lockMarkFile(h, h.fileLocked || !unreadable, &w)) {
    unlockDatabase(h);
    return false;
  }
  return true;
}

bool isHeld(const QString& dbPath) {
  const Held* h = find(nameOf(dbPath));
  return h && h->held();
}

bool heldElsewhere(const QString& dbPath) {
  Refused why = Refused::No;
  return !acquire(dbPath, &why) && why == Refused::InUse && shell::state().DebugMode == 0;
}

bool fileHeldElsewhere(const QString& dbPath) {
  const Name n = nameOf(dbPath);
  Held* h = find(n);
  if (h && h->held()) return false;
  bool unreadable = false;
  const int fd = descriptorFor(h, n, &unreadable);
  if (fd < 0) return false;
  struct flock l = byteLock(F_WRLCK);
  const bool held = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
  putDown(h, fd);
  return held;
}

bool sqliteUseElsewhere(const QString& dbPath) {
  // A journal that begins with SQLite's header is a write under way, or one
  // that a crash ended, which SQLite rolls back (writing) as it opens the
  // file; one whose header is zeroed (kept by a persistent journal mode
  // between writes) SQLite passes by. A WAL that is not empty holds changes
  // not yet in the file.
  if (hotJournalBeside(dbPath) || QFileInfo(dbPath + QStringLiteral("-wal")).size() > 0)
    return true;
  const Name n = nameOf(dbPath);
  Held* h = find(n);
  bool unreadable = false;
  const int fd = descriptorFor(h, n, &unreadable);
  if (fd < 0) return unreadable;
  // SQLite's lock page: the pending and reserved bytes and the range of
  // the shared locks; any lock there is a reader or a writer under way.
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = 0x40000000;
  l.l_len = 512;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
  putDown(h, fd);
  return held;
}

QString describeLockFile(const QString& dbPath) {
  const QString lock = QFileInfo(lockPathFor(dbPath)).absoluteFilePath();
  struct stat st {};
  const QString owner = ::stat(QFile::encodeName(lock).constData(), &st) == 0
                            ? ownerName(st.st_uid)
                            : QStringLiteral("不明");
  return lock + QStringLiteral("（所有者: ") + owner + QStringLiteral("）");
}

void addUser(const QString& dbPath) { ++entryFor(dbPath, nameOf(dbPath)).users; }

void removeUser(const QString& dbPath) {
  Held* h = find(nameOf(dbPath));
  if (h && h->users > 0) --h->users;
}

void holdForProgram(const QString& dbPath) {
  acquire(dbPath);
  Held& h = entryFor(dbPath, nameOf(dbPath));
  if (h.program) return;
  for (Held& other : registry())
    if (other.program) {
      other.program = false;
      if (other.users > 0) --other.users;
    }
  h.program = true;
  ++h.users;
}

void releaseUnused() {
  auto& locks = registry();
  for (auto it = locks.begin(); it != locks.end();) {
    if (it->users == 0) {
      drop(*it);
      it = locks.erase(it);
    } else {
      ++it;
    }
  }
}

void releaseUnused(const QString& dbPath) {
  auto& locks = registry();
  const Name n = nameOf(dbPath);
  for (auto it = locks.begin(); it != locks.end(); ++it)
    if (it->isNamedBy(n)) {
      if (it->users > 0) return;
      drop(*it);
      locks.erase(it);
      return;
    }
}

void releaseAll() {
  for (Held& h : registry()) drop(h);
  registry().clear();
}

bool isLockedByOther(const QString& lockPath) {
  const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A lock of another open file description (another process, or a holder
  // within this one) refuses ours.
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!locked) flock(fd, LOCK_UN);
  close(fd);
  return locked;
}

}  // namespace db::lockfile
