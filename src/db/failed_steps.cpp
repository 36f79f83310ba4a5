#include "db/failed_steps.h"

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/log_files.h"
#include "common/ui_services.h"

namespace db {

void TellFailedStep(const Error& e, const QString& notDone, const QString& title, int style) {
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
    return;
  }
  ui::services().msgBox(e.text(), style, title);
}

}  // namespace db
