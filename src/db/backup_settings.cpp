#include "db/backup_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/log_files.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "db/database_copy.h"
#include "db/db_error.h"
#include "db/file_change.h"
#include "db/index_check.h"
#include "db/schema_upgrade.h"
#include "db/sqlite_files.h"

namespace common {

namespace {

const QString kSettingsFile = QStringLiteral("設定.txt");
const QString kHoursKey = QStringLiteral("最小更新時間");
const QString kGenerationsKey = QStringLiteral("最大世代数");

// A value as the user wrote it: the number its text begins with (blanks
// skipped), rounded, held as a 16-bit number; nothing when the text begins
// with none (二十, say).
std::optional<int> settingValue(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\.?[0-9]"));
  if (!number.match(text).hasMatch()) return std::nullopt;
  return static_cast<int>(vb::roundHalfEven(std::clamp(vb::Val(text), -1.0, 32767.0)));
}

// Reads the setting `key` from the settings file's `lines` into `value`;
// what keeps it from being read goes to `faults`. False when no line names
// it.
bool readSetting(const QStringList& lines, const QString& key, std::optional<int>& value,
                 QStringList& faults) {
  qsizetype last = -1;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines[i].section(u'=', 0, 0).trimmed() == key) last = i;
  if (last < 0) {
    faults << QStringLiteral("「%1 = 」の行がありません。").arg(key);
    return false;
  }
  const QString where = QStringLiteral("%1 行目「%2」：").arg(last + 1).arg(lines[last].trimmed());
  const std::optional<int> read = settingValue(lines[last].section(u'=', 1, 1));
  if (!read)
    faults << where + QStringLiteral("値が数字で始まっていません。");
  else if (*read < 1)
    faults << where + QStringLiteral("値が 1 より小さい数です。");
  else
    value = read;
  return true;
}

// Counted from the name's start, so that copies made under other names
// ("bk_shift_db_…") are never pruned, up to its end: the journal beside a
// copy that another program writes ("….mde-journal") is no copy.
const QString kCountedCopies = QStringLiteral("^Shift_Db_[0-9]{8}_[0-9]{4}[^-]*\\.mde$");
const QString kAnyCopy = QStringLiteral(".+\\.mde$");

// The copy, or "" when the source is not newer than the newest copy by
// more than `hours`.
QString copyWhenChanged(const QString& source, const QString& folder, const QString& dbFile,
                        int hours, bool checked) {
  if (const QString error = MakeFolder(folder); !error.isEmpty()) return error;
  const QDateTime changed = QFileInfo(paths::toNative(source)).lastModified();
  const QString newest = FindNewestFile(folder, kAnyCopy);
  if (!newest.isEmpty() &&
      QFileInfo(paths::toNative(newest)).lastModified().secsTo(changed) <= hours * 3600LL)
    return QString();
  // A damaged database is not copied: its copy would count as a generation
  // and push a good one out.
  if (!checked) {
    if (const QString damaged = CheckDatabaseInPlace(source); !damaged.isEmpty())
      return QStringLiteral("データベースが正常でないため、コピーしませんでした。") +
             QStringLiteral("\r\n") + damaged;
  }
  const QString name = dbFile + u'_' +
                       ui::services().now().toString(QStringLiteral("yyyyMMdd_HHmm")) +
                       QStringLiteral(".mde");
  db::DatabaseCopy copy(source, folder);
  if (!copy.error().isEmpty()) return copy.error();
  return copy.commit(paths::join(folder, name), true);
}

// The newest file of `folder` that `take` accepts and that is a sound
// database, as a path; "" when there is none.
QString newestSound(const QString& folder, const std::function<bool(const QFileInfo&)>& take) {
  const QFileInfoList files =
      QDir(paths::toNative(folder)).entryInfoList(QDir::Files, QDir::Time);  // newest first
  for (const QFileInfo& f : files)
    if (take(f) && db::CheckDatabaseFile(f.absoluteFilePath()).isEmpty())
      return f.absoluteFilePath();
  return QString();
}

// True when a counted copy other than `except` is a sound database.
bool goodCopyBesides(const QString& folder, const QString& except) {
  const QRegularExpression counted(kCountedCopies, QRegularExpression::CaseInsensitiveOption);
  const QString skipped = QFileInfo(paths::toNative(except)).absoluteFilePath();
  return !newestSound(folder, [&](const QFileInfo& f) {
            return counted.match(f.fileName()).hasMatch() && f.absoluteFilePath() != skipped;
          }).isEmpty();
}

// Deletes the oldest counted copies beyond `generations`, but never the last
// sound one. A copy that this or another program has open (a roster file
// linked to it, say), reads or writes is passed over, and log.txt says so:
// what that program stores would be lost with it. It counts no more among the generations kept, so
// that the newest copies stay.
QString pruneCopies(const QString& folder, int generations) {
  QStringList passedOver;
  while (CountFiles(folder, kCountedCopies).toInt() - passedOver.size() > generations) {
    const QString oldest = FindOldestFile(folder, kCountedCopies, passedOver);
    if (oldest.isEmpty()) break;
    db::HoldForChange hold(oldest);
    if (!hold.refusal().isEmpty()) {
      passedOver << oldest;
      WriteLogQuiet(QStringLiteral("自動バックアップ %1 は%2が開いているため、削除しませんでした。")
                        .arg(oldest, hold.heldHere() ? QStringLiteral("このプログラム")
                                                     : QStringLiteral("ほかのプログラム")));
      continue;
    }
    if (!goodCopyBesides(folder, oldest)) break;
    if (const QString error = hold.remove(); !error.isEmpty()) return error + u' ' + oldest;
  }
  return QString();
}

}  // namespace

QString CheckDatabaseLogged(const QString& path, const db::ImportedTables& imported,
                            bool* daysAtMidnight, QStringList* staleIndexes) {
  QString findings;
  const QString error =
      db::CheckDatabaseFile(path, imported, &findings, daysAtMidnight, staleIndexes);
  if (findings.isEmpty()) return error;
  WriteLogQuiet(error + QStringLiteral("\r\n") + findings);
  return error + QStringLiteral("\r\nSQLite の検査結果は log.txt に書きました。");
}

QString CheckDatabaseInPlace(const QString& path) {
  // The program writes the file it opens, each write beside a journal of
  // the file's name.
  if (const QString tooLong = db::describeIfDatabasePathTooLong(path); !tooLong.isEmpty())
    return db::Error{db::kErrUnspecified, tooLong}.text();
  // The check takes the file's lock: another program that has the file open
  // holds it, and none takes it from here on. A refused file's lock is given
  // up again.
  if (db::lockfile::heldElsewhere(path)) return db::openElsewhere(path).text();
  // The program writes the file it opens: one that another program reads
  // or writes is in use, as every write would fail. A journal that a
  // program killed in the middle of a write left is played back as the
  // hold begins, as the open would.
  QString verdict = db::ExclusiveHold(path).inUse();
  bool daysAtMidnight = false;
  QStringList stale;
  if (verdict.isEmpty()) verdict = CheckDatabaseLogged(path, {}, &daysAtMidnight, &stale);
  // Nothing has read the file yet: an index that is not what its rows say
  // is made again before anything reads through it.
  if (!stale.isEmpty()) verdict = CheckWithIndexesRemade(path, path, &daysAtMidnight);
  if (!verdict.isEmpty()) {
    db::lockfile::releaseUnused(path);
    return verdict;
  }
  // Days that another program stored at midnight since the file's days
  // were stored alone: the upgrade at the open that follows stores them
  // alone again, keeping one row a member and day.
  if (daysAtMidnight && !db::ForgetDaysStoredAlone(path))
    WriteLogQuiet(
        QStringLiteral("%1 の時刻 00:00:00 付きの日付を、開くときに書き直せません。").arg(path));
  return verdict;
}

QString CheckWithIndexesRemade(const QString& path, const QString& named, bool* daysAtMidnight) {
  if (const QString why = db::RebuildIndexes(path, named); !why.isEmpty())
    return db::Error{db::kErrUnspecified, db::IndexNotRebuilt(named, why)}.text();
  return CheckDatabaseLogged(path, {}, daysAtMidnight);
}

QString NewestGoodBackup() {
  return newestSound(BackupFolder(), [](const QFileInfo& f) {
    return f.suffix().compare(QStringLiteral("mde"), Qt::CaseInsensitive) == 0;
  });
}

QString BackupFolder() { return paths::join(shell::state().SharePath, QStringLiteral("BackUp")); }

QString BackupSettingsFile() { return paths::join(BackupFolder(), kSettingsFile); }

BackupSetting BackupSettingRead::orDefaults() const {
  const BackupSetting defaults;
  return {hours.value_or(defaults.hours), generations.value_or(defaults.generations)};
}

BackupSettingRead ReadBackupSetting() {
  BackupSettingRead read;
  const std::optional<QStringList> lines = textfile::readSettingLines(
      BackupSettingsFile(), {kHoursKey, kGenerationsKey}, Qt::CaseSensitive, &read.unread);
  if (!lines) return read;
  if (lines->isEmpty()) {
    // No file: the settings were never changed.
    const BackupSetting defaults;
    read.hours = defaults.hours;
    read.generations = defaults.generations;
    return read;
  }
  QStringList faults;
  const bool hoursFound = readSetting(*lines, kHoursKey, read.hours, faults);
  const bool generationsFound = readSetting(*lines, kGenerationsKey, read.generations, faults);
  // A key missing is most often one misspelt: the lines of other keys.
  if (!hoursFound || !generationsFound)
    for (qsizetype i = 0; i < lines->size(); ++i) {
      const QString key = (*lines)[i].section(u'=', 0, 0).trimmed();
      if (!key.isEmpty() && key != kHoursKey && key != kGenerationsKey)
        faults << QStringLiteral("%1 行目「%2」：設定の項目ではありません。")
                      .arg(i + 1)
                      .arg((*lines)[i].trimmed());
    }
  if (!faults.isEmpty())
    read.unread =
        BackupSettingsFile() + QStringLiteral("\r\n") + faults.join(QStringLiteral("\r\n"));
  return read;
}

QString SaveBackupSetting(int hours, int generations) {
  const QString folder = BackupFolder();
  if (const QString error = MakeFolder(folder); !error.isEmpty()) return error;
  return textfile::replace(BackupSettingsFile(), kHoursKey + QStringLiteral(" = ") +
                                                     QString::number(hours) + u'\n' +
                                                     kGenerationsKey + QStringLiteral(" = ") +
                                                     QString::number(generations) + u'\n');
}

QString AutoBackup(const QString& dbFile, bool checked, bool* held) {
  const shell::ShellState& s = shell::state();
  const QString source = paths::join(s.DbPath, s.DbName);
  const QString folder = BackupFolder();
  const BackupSettingRead setting = ReadBackupSetting();
  QString error;
  if (QFileInfo(paths::toNative(source)).isFile())
    error = copyWhenChanged(source, folder, dbFile, setting.orDefaults().hours, checked);
  if (held && db::IsInUseVerdict(error)) {
    *held = true;
    WriteLogQuiet(QStringLiteral("自動バックアップに失敗しました。\r\n\r\n") + error);
    return error;
  }
  if (!setting.unread.isEmpty()) {
    // The number of copies to keep cannot be told: none is deleted.
    if (!error.isEmpty()) error += QStringLiteral("\r\n\r\n");
    error += QStringLiteral(
                 "設定ファイルから設定を読み取れないため、古い自動バックアップを削除"
                 "しませんでした。\r\n") +
             setting.unread +
             QStringLiteral(
                 "\r\n\r\n設定ファイルを直すか、[オプション]→[バックアップと復元] で"
                 "設定を選んで [ 変更 ] を押して下さい。");
  } else if (QFileInfo(paths::toNative(folder)).isDir()) {
    const QString pruneError = pruneCopies(folder, *setting.generations);
    if (error.isEmpty()) error = pruneError;
  }
  if (!error.isEmpty()) {
    const QString text =
        QStringLiteral("自動バックアップに失敗しました。") + QStringLiteral("\r\n\r\n") + error;
    WriteLogQuiet(text);
    ui::services().msgBox(
        QStringLiteral("自動バックアップに失敗しました。\r\n\r\n") + db::InWords(error),
        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("バックアップ"));
  }
  return error;
}

}  // namespace common
