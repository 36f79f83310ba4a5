#pragma once
// Who holds a byte of a file locked for writing, as a look from another
// open of the file sees it: what shows that a database's own locks are
// still in place.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace testsupport {

// The process whose record lock holds `byte` of `path` for writing; 0 when
// none does, -1 when the file cannot be asked. Closing the look's own
// descriptor drops this process's record locks on the file: ask last.
inline pid_t writeLockHolder(const QString& path, off_t byte) {
  const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (probe < 0) return -1;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = byte;
  l.l_len = 1;
  const bool asked = ::fcntl(probe, F_OFD_GETLK, &l) == 0;
  ::close(probe);
  if (!asked) return -1;
  return l.l_type == F_WRLCK ? l.l_pid : 0;
}

}  // namespace testsupport
