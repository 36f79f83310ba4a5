#include "common/process_routines.h"

#include <QFile>

#include "common/ui_services.h"

namespace common {

namespace {

// The state letter of /proc/<pid>/stat ("R", "S", "Z" …), 0 when there is
// no such process.
char processState(qint64 processId) {
  if (processId <= 0) return 0;
  QFile f(QStringLiteral("/proc/%1/stat").arg(processId));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // "pid (name) S …": the name may hold blanks and parentheses.
  const QByteArray stat = f.readAll();
  const qsizetype close = stat.lastIndexOf(')');
  return close >= 0 && close + 2 < stat.size() ? stat[close + 2] : 0;
}

}  // namespace

bool IsProcessRunning(qint64 processId) {
  const char state = processState(processId);
  ui::services().doEvents();
  return state != 0 && state != 'Z' && state != 'X';
}

void WaitProcessEnd(qint64 processId) {
  while (IsProcessRunning(processId)) ui::services().sleepMs(10);
}

}  // namespace common
