/*
 * Passes time in fixed steps while pending events run, and keeps ChangeList as a list of names
 * without doubles that differ only in case.
 */
#include "common/waits.h"

#include "common/shell_state.h"
#include "common/ui_services.h"

namespace common {

namespace {
constexpr int kStepMs = 10;
}

void WaitMs(long ms) {
  ui::UiServices& ui = ui::services();
  do {
    ui.doEvents();
    ui.sleepMs(kStepMs);
    // Steps are whole: 25 ms becomes 5 after two of them, so a third runs and the wait lasts 30
    // ms.
    ms -= kStepMs;
  } while (ms > 0 && shell::state().StopFlag == 0);
}

void DelayMs(int& ms) {
  ui::UiServices& ui = ui::services();
  do {
    ui.sleepMs(kStepMs);
    ms -= kStepMs;
    ui.doEvents();
  } while (ms > 0);
}

void ColClear() {
  shell::ShellState& s = shell::state();
  s.ChangeList.clear();
  s.DbReplaced = 0;
}

void ColAdd(const QString& name) {
  QStringList& list = shell::state().ChangeList;
  if (!list.contains(name, Qt::CaseInsensitive)) list << name;
}

QString ColJoin(const QStringList& names) {
  const QStringList& list = shell::state().ChangeList;
  QStringList found;
  for (const QString& name : names) {
    // The result follows the order of names but takes the spelling stored in ChangeList.
    for (const QString& entry : list) {
      if (entry.compare(name, Qt::CaseInsensitive) == 0) {
        found << entry;
        break;
      }
    }
  }
  return found.join(u',');
}

}  // namespace common
