#pragma once
// Who holds a byte of a file locked for writing, as a look from another
// open of the file sees it: what shows that a database's own locks are
// still in place.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <optional>

namespace testsupport {

// A lock that holds a byte of a file for writing, as a look from another
// open of the file sees it: the process whose record lock it is, or -1 for
// the lock of an open file description (the program's own lock of a
// database), which names no process.
struct WriteLock {
  pid_t holder;
};

// The write lock on `byte` of `path`; nullopt when none holds it or the
// file cannot be asked (`asked` says which). Closing the look's own
// descriptor drops this process's record locks on the file: ask last.
inline std::optional<WriteLock> writeLockOn(const QString& path, off_t byte,
                                            bool* asked = nullptr) {
  const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = byte;
  l.l_len = 1;
  const bool answered = probe >= 0 && ::fcntl(probe, F_OFD_GETLK, &l) == 0;
  if (probe >= 0) ::close(probe);
  if (asked) *asked = answered;
  if (!answered || l.l_type != F_WRLCK) return std::nullopt;
  return WriteLock{l.l_pid};
}

// The process whose record lock holds `byte` of `path` for writing; 0 when
// none does, -1 when the file cannot be asked.
inline pid_t writeLockHolder(const QString& path, off_t byte) {
  bool asked = false;
  const std::optional<WriteLock> lock = writeLockOn(path, byte, &asked);
  return !asked ? -1 : lock ? lock->holder : 0;
}

}  // namespace testsupport
