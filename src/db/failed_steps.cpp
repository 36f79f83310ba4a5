#include "db/failed_steps.h"

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/failed_reads.h"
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

bool NotedHeldStep(const Error& e) {
  HeldStepsNoted* noted = noting();
  if (!noted || !(heldElsewhere(e) || heldByReaders(e))) return false;
  if (!noted->m_met) noted->m_met = e;
  return true;
}

void TellFailedStep(const Error& e, const QString& notDone, const QString& title, int style) {
  if (NotedHeldStep(e)) {
    common::WriteLogQuiet(title + u' ' + e.text());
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

namespace {

// The write of a setting, told in one box when it fails; `besideWork`: the
// command did more than the setting, and that stands.
bool writeSetting(const QString& setting, const std::function<QString()>& write, bool besideWork) {
  bool heldRead = false;
  const QString error = common::RunOwnWrite(write, &heldRead);
  if (error.isEmpty()) return true;
  common::NoteFailedReadsTold();
  // A write that met another program's hold is told as the others are:
  // the file is sound, and waiting for that program is all it takes.
  const Error e = ErrorOfText(error);
  const bool heldWrite = heldElsewhere(e) || heldByReaders(e);
  ui::services().msgBox(
      QStringLiteral("「%1」の設定を保存できませんでした。設定は前のままです。\r\n\r\n")
              .arg(setting) +
          (heldWrite ? common::HeldWriteText(heldByReaders(e))
                     : error.trimmed() + QStringLiteral("\r\n\r\n") +
                           common::FailedReadAdvice(heldRead)) +
          (besideWork
               ? QStringLiteral("\r\n\r\nこの設定のほかに行った操作は、そのまま済んでいます。")
               : QString()),
      ui::vbOKOnly | ui::vbExclamation, QStringLiteral("設定の保存"));
  return false;
}

}  // namespace

bool WriteOwnSetting(const QString& setting, const std::function<QString()>& write) {
  return writeSetting(setting, write, true);
}

bool WriteSetting(const QString& setting, const std::function<QString()>& write) {
  return writeSetting(setting, write, false);
}

}  // namespace db
