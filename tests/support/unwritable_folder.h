#pragma once
// A folder that exists and that this test may not write, also when the
// tests run as the superuser: its mode takes every write bit away, and the
// superuser's power to write whatever a mode says (CAP_DAC_OVERRIDE) is
// laid down from the calling thread, the one that runs the windows, until
// the object goes.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QFileDevice>
#include <QString>

namespace testsupport {

class UnwritableFolder {
 public:
  explicit UnwritableFolder(const QString& path) : m_path(path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    m_header.version = _LINUX_CAPABILITY_VERSION_3;
    if (::syscall(SYS_capget, &m_header, m_before) != 0) return;
    m_known = true;
    __user_cap_data_struct lowered[2] = {m_before[0], m_before[1]};
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    ::syscall(SYS_capset, &m_header, lowered);
  }
  ~UnwritableFolder() {
    if (m_known) ::syscall(SYS_capset, &m_header, m_before);
    QFile::setPermissions(m_path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  // Whether a file can no longer be made in the folder, found by trying.
  bool refusesWrites() const {
    const QByteArray probe = QFile::encodeName(m_path + QStringLiteral("/.probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.constData());
    return false;
  }

 private:
  QString m_path;
  __user_cap_header_struct m_header{};
  __user_cap_data_struct m_before[2]{};
  bool m_known = false;
};

}  // namespace testsupport
