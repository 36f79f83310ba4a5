#pragma once
// The time a thread had to itself since a moment: the time elapsed less the
// time it was ready to run but waited for a processor, as the kernel counts
// it (schedstat). A busy machine makes work slower without bringing it
// nearer a limit of this time; a program that waits for something that
// never comes, or loops for good, reaches it all the same.

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <utility>

namespace testsupport {

class OwnTime {
 public:
  // Of the thread whose schedstat file is `statFile`: this thread by
  // default, "/proc/<pid>/schedstat" for the main thread of a process.
  explicit OwnTime(QString statFile = QStringLiteral("/proc/thread-self/schedstat"))
      : m_statFile(std::move(statFile)) {}

  void restart() {
    m_elapsed.start();
    m_waitedMs = waitedMs();
  }
  bool isValid() const { return m_elapsed.isValid(); }
  qint64 elapsedMs() const { return m_elapsed.elapsed() - (waitedMs() - m_waitedMs); }
  qint64 wallMs() const { return m_elapsed.elapsed(); }

 private:
  // The milliseconds the thread has waited for a processor in all; 0 where
  // the kernel does not count them (or the thread has ended).
  qint64 waitedMs() const {
    QFile f(m_statFile);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().split(' ').value(1).toLongLong() / 1'000'000;
  }

  QString m_statFile;
  QElapsedTimer m_elapsed;
  qint64 m_waitedMs = 0;
};

}  // namespace testsupport
