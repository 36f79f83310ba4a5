/*
 * Start-up check for an unpacked folder, plus small text and date helpers. ChkSetupRun looks for a
 * set-up program beside the executable and uses GetMissingOcx to decide whether the user must be
 * asked. GetMissingOcx answers in text, and only whether that text is empty counts for the check.
 * The other routines stand alone.
 */
#include "common/setup_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "common/cp932.h"
#include "common/paths.h"
#include "common/period_state.h"
#include "common/program_end.h"
#include "common/shell_state.h"
#include "common/system_info.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_error.h"
#include "common/vb_format.h"

namespace common {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

bool ChkSetupRun() {
  const shell::ShellState& s = shell::state();
  const QStringList setups =
      QDir(s.MyPath).entryList({QStringLiteral("セットアップ.*")}, QDir::Files, QDir::Name);
  if (setups.isEmpty()) return false;
  // The cheap tests come first, so the system folder is searched only without a log file and
  // outside debug mode.
  if (QFileInfo(paths::join(s.MyPath, QStringLiteral("setup_log.txt"))).isFile() ||
      s.DebugMode != 0 || GetMissingOcx().isEmpty())
    return true;

  const QString& name = setups.first();
  const QString quoted = QStringLiteral("「") + name + QStringLiteral("」");
  const QString text = quoted + QStringLiteral("が、実行されていないようです。") + kCrLf + kCrLf +
                       QStringLiteral("続行しても正常な動作が出来ない可能性があります。") + kCrLf +
                       kCrLf + QStringLiteral("続行しますか？");
  // No is the default button, so a plain Enter ends the program.
  const int answer =
      ui::services().msgBox(text, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbSystemModal,
                            quoted + QStringLiteral("未実行"));
  // Nothing has been opened yet: there is nothing to shut down.
  if (answer == ui::vbNo) EndProgram(0);
  return false;
}

QString GetMissingOcx() {
  const QString system =
      IsWow64() ? GetShellSpecialFolder(0) + QStringLiteral("/SysWOW64") : GetShellSpecialFolder(1);
  const QFileInfo folder(paths::join(shell::state().MyPath, QStringLiteral("parts/ocxs")));
  if (!folder.exists()) return QString();
  // A plain file of this name yields an error text instead of a list. Being non-empty, it makes
  // ChkSetupRun ask as if controls were missing.
  if (!folder.isDir()) return vb::errorText(vb::errPathNotFound);
  QString result;
  const QStringList files =
      QDir(folder.filePath()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& file : files) {
    const QString candidate = paths::join(system, file);
    if (!QFileInfo::exists(candidate)) result += candidate + kCrLf;
  }
  return result;
}

QString AddLineNumbers(const QString& text, const QString& numberFormat) {
  if (text.isEmpty()) return QString();
  // Only CR LF parts lines: a lone LF stays inside its line, and a text ending in CR LF gets one
  // more numbered, empty line.
  const QStringList lines = text.split(kCrLf);
  QStringList out;
  out.reserve(lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i)
    out << vb::Format(vb::Variant(static_cast<int>(i + 1)), numberFormat) + u' ' + lines[i];
  return out.join(kCrLf);
}

long ByteLen(const vb::Variant& value) { return cp932::byteWidth(value.toString()); }

bool IsDigits(const QString& text) {
  if (text.isEmpty()) return false;
  // Signs, blanks and full-width digits fail as well.
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

vb::Date GetBaseStartDate() {
  const model::PeriodState& p = model::period();
  return vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
}

}  // namespace common
