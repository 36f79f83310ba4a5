/*
 * Keeps the two numbers of the automatic backup as "key = value" lines in a text file inside the
 * backup folder, which lies under the shared path. Reading never fails: it falls back to defaults.
 * Saving creates the folder first and returns an error text, empty on success.
 */
#include "common/backup_settings.h"

#include <QFileInfo>
#include <algorithm>

#include "common/file_routines.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "common/vb_math.h"

namespace common {

namespace {

const QString kSettingsFile = QStringLiteral("設定.txt");
const QString kHoursKey = QStringLiteral("最小更新時間");
const QString kGenerationsKey = QStringLiteral("最大世代数");

// The values are held as 16-bit numbers.
int settingValue(const QString& text) {
  // Clamped before the cast so the result fits: 0 gives 1, 40000 gives 32767, and 2.5 rounds to
  // the even 2.
  return static_cast<int>(vb::roundHalfEven(std::clamp(vb::Val(text), 1.0, 32767.0)));
}

}  // namespace

QString BackupFolder() { return paths::join(shell::state().SharePath, QStringLiteral("BackUp")); }

void ReadBackupSetting(int& hours, int& generations) {
  // Set before the file is looked at, so a missing file or key leaves 1 and 5.
  hours = 1;
  generations = 5;
  const QString file = paths::join(BackupFolder(), kSettingsFile);
  if (!QFileInfo(paths::toNative(file)).isFile()) return;
  for (const QString& line : textfile::readLines(file)) {
    const QStringList parts = line.split(u'=');
    // Trimmed because saving puts a space before the "=". If a key occurs twice, the later line
    // wins.
    const QString key = parts[0].trimmed();
    const QString value = parts.value(1);
    if (key == kHoursKey)
      hours = settingValue(value);
    else if (key == kGenerationsKey)
      generations = settingValue(value);
  }
}

QString SaveBackupSetting(int hours, int generations) {
  const QString folder = BackupFolder();
  if (const QString error = MakeFolder(folder); !error.isEmpty()) return error;
  return textfile::write(paths::join(folder, kSettingsFile),
                         kHoursKey + QStringLiteral(" = ") + QString::number(hours) + u'\n' +
                             kGenerationsKey + QStringLiteral(" = ") +
                             QString::number(generations) + u'\n');
}

}  // namespace common
