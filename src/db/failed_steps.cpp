#include "db/failed_steps.h"

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/log_files.h"
#include "common/ui_services.h"

namespace db {

namespace {

HeldStepsNoted*& noting() {
  static HeldStepsNoted* innermost = nullptr;
  return innermost;
}

}  // namespace

HeldStepsNoted::HeldStepsNoted() : m_outer(noting()) { noting() = this; }

HeldStepsNoted::~HeldStepsNoted() { noting() = m_outer; }

void TellFailedStep(const Error& e, const QString& notDone, const QString& title, int style) {
  if (HeldStepsNoted* noted = noting(); noted && (heldElsewhere(e) || heldByReaders(e))) {
    common::WriteLogQuiet(title + u' ' + e.text());
    if (!noted->m_met) noted->m_met = e;
    return;
  }
  if (common::CommandReadHeld() || (refusedAfterFailedRead(e) && common::CommandReadFailed())) {
    common::WriteLogQuiet(title + u' ' + e.text());
    return;
  }
  if (heldElsewhere(e)) {
    common::TellHeldWrite(notDone, title);
    return;
  }
  if (heldByReaders(e)) {
    common::TellHeldByReaders(notDone, title);
    common::NoteHoldTold();
    return;
  }
  ui::services().msgBox(e.text(), style, title);
}

}  // namespace db
