#include "model/db_tools.h"

#include <QFile>
#include <QFileInfo>

#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/lock_file.h"
#include "common/paths.h"
#include "common/share_path.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/text_array.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/backup_settings.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"

namespace model {

namespace {

const QString kShareFile = QStringLiteral("share_path.txt");
const QString kShiftDb = QStringLiteral("App_Data\\Shift_Db.mde");
constexpr int kSeriesFirst = 1;
constexpr int kSeriesLast = -9;

QString defaultRoot() { return shell::state().MyPath + QStringLiteral("/Shift"); }

// share_path.txt as it is now, to be put back byte for byte.
QByteArray shareFileBytes() {
  QFile f(paths::toNative(common::ShareFileName()));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Switches to the database of `root`; puts share_path.txt back to `oldFile`
// and stays on the open database when the new one does not open.
bool switchRoot(const QString& root, const QByteArray& oldFile) {
  shell::ShellState& sh = shell::state();
  const common::RootDatabase found = common::FindRootDatabase(root);
  const QString folder = found.folder;
  const QString name = found.name.isEmpty() ? QStringLiteral("Shift_db.mde") : found.name;
  const QString file = folder + u'/' + name;
  const auto cannotOpen = [&](const QString& why) {
    ui::services().msgBox(file + QStringLiteral(" を開けませんでした。\r\n\r\n") + db::InWords(why),
                          ui::vbOKOnly | ui::vbExclamation, sh.AppTitle);
  };
  // As when a roster file is opened: a database that the start would refuse
  // is refused before anything reads it, and an unsaved roster is offered
  // for storing before the switch gives it up.
  if (const QString refusal = common::CheckDatabaseInPlace(file); !refusal.isEmpty()) {
    cannotOpen(refusal);
    common::WriteShareFile(oldFile);
    return false;
  }
  const ui::RosterReplacing replacing;
  if (replacing.cancelled()) {
    db::lockfile::releaseUnused(file);
    common::WriteShareFile(oldFile);
    return false;
  }
  common::DspSplash(QStringLiteral("データベース変更中・・・"));
  const QString oldRoot = sh.SharePath, oldBase = sh.DbBasePath, oldName = sh.DbNameOrg;
  // The base database as the root spells it: the next start, the backups
  // and the base settings find this same file.
  sh.SharePath = root;
  sh.DbBasePath = folder;
  sh.DbNameOrg = name;
  const bool opened = ui::shellProcedures().ChangeDb(folder, name);
  if (opened) {
    // The new root's database is the program's own from now on; the old
    // one is given up.
    db::lockfile::holdForProgram(paths::join(folder, name));
    db::lockfile::releaseUnused();
  } else {
    // Taken meanwhile by another program, say: told as a refusal is.
    const QString why = db::lastError().text();
    sh.SharePath = oldRoot;
    sh.DbBasePath = oldBase;
    sh.DbNameOrg = oldName;
    common::WriteShareFile(oldFile);
    replacing.stayed();
    common::DspSplash(QString());
    cannotOpen(why);
    return false;
  }
  common::DspSplash(QString());
  return opened;
}

}  // namespace

QStringList splitSelection(const QString& result) {
  const QStringList parts = result.split(QChar(0), Qt::SkipEmptyParts);
  if (parts.size() <= 1) return parts;
  QStringList files;
  for (qsizetype i = 1; i < parts.size(); ++i) files << parts[0] + u'/' + parts[i];
  return files;
}

QString CompactFiles(const QStringList& files) {
  // The program keeps the lock of every file it opened until it switches
  // files or ends: a lock of our own is no other user. The compaction closes
  // every connection; the one to the file now open opens again afterwards.
  const QString open = db::Cn().isOpen() ? db::Cn().path() : QString();
  QString error;
  for (const QString& f : files) {
    error = !db::lockfile::isHeld(f) && db::ChkUsingDb(f) != 0
                ? QStringLiteral("-2147467259 データベースは使用中です。")
                : db::CompactDb(f);
    // Several files are chosen at once: the one that failed is named.
    if (!error.isEmpty()) {
      error = QStringLiteral("'%1' を修復/最適化できませんでした。\r\n\r\n").arg(f) + error;
      break;
    }
  }
  if (!open.isEmpty()) db::CnOpen(open);
  return error;
}

bool SetShareFolder(const std::function<QString(const QString& startFolder)>& pickFolder) {
  ui::UiServices& ui = ui::services();
  QString read;
  QString start =
      common::ShareFileRead(read) != 0 || read.isEmpty() ? defaultRoot() : common::SharedRoot(read);
  QString folder;
  common::RootDatabase found;
  for (;;) {
    folder = pickFolder(start);
    if (folder.isEmpty()) return false;
    // As the start finds its database: "shift_db.mdb" serves too.
    found = common::FindRootDatabase(folder);
    if (found.name.isEmpty()) {
      ui.msgBox(QStringLiteral("「 ") + kShiftDb + QStringLiteral(" 」が存在しません！"),
                ui::vbOKOnly, QStringLiteral("参照フォルダ不正"));
    } else if (QFileInfo(folder).canonicalFilePath() ==
               QFileInfo(shell::state().SharePath).canonicalFilePath()) {
      ui.msgBox(QStringLiteral("同じパスを選択しています。\r\n\r\n") + folder, ui::vbOKOnly,
                QStringLiteral("変更無し"));
    } else {
      break;
    }
    start = folder;
  }
  // The file named as the folder spells it.
  if (const QString file = paths::join(found.folder, found.name); db::ChkUsingDb(file) != 0) {
    ui.msgBox(
        QStringLiteral("データベースは使用中です。\r\n\r\n") + file +
            QStringLiteral("\r\n\r\n使用中のデータベースを閉じてから、再度、実行して下さい！"),
        ui::vbOKOnly, QStringLiteral("使用中"));
    return false;
  }
  const QByteArray oldFile = shareFileBytes();
  if (common::UpdateSharePath(folder) != ui::vbOK) return false;
  return switchRoot(folder, oldFile);
}

bool ReleaseShareFolder() {
  ui::UiServices& ui = ui::services();
  QString read, unreadable;
  if (common::ShareFileRead(read, &unreadable) == -2) {
    ui.msgBox(
        QStringLiteral("共有設定ファイルを読み込めないため、解除できません。\r\n\r\n") + unreadable,
        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("共有解除"));
    return false;
  }
  if (read.isEmpty()) {
    ui.msgBox(QStringLiteral("すでに解除されています。"), ui::vbOKOnly, QStringLiteral("解除不要"));
    return false;
  }
  if (ui.msgBox(QStringLiteral("共有設定ファイル(") + kShareFile +
                    QStringLiteral(")をクリアします。\r\n\r\nよろしいですか？"),
                ui::vbOKCancel, QStringLiteral("共有解除")) != ui::vbOK)
    return false;
  const QByteArray oldFile = shareFileBytes();
  if (common::UpdateSharePath(QString()) != ui::vbOK || !switchRoot(defaultRoot(), oldFile))
    return false;
  common::TellDone(QStringLiteral("解除完了"), ui::vbOKOnly, QString());
  return true;
}

QStringList RandomSeriesItems() {
  QStringList items;
  for (int n = kSeriesFirst; n >= kSeriesLast; --n) items << common::PadLeftB(vb::Variant(n), 3);
  return items;
}

QString RandomSeriesText() {
  const int stored = common::NullToZero(db::GetDt(db::keys::T_プログラム設定値::乱数系列));
  return common::PadLeftB(vb::Variant(std::min(std::max(stored, kSeriesLast), kSeriesFirst)), 3);
}

void StoreRandomSeries(const QString& text) {
  db::SetDt(db::keys::T_プログラム設定値::乱数系列, vb::Variant(text.trimmed().toInt()));
  const bool fixed = text.trimmed().toInt() < 0;
  ui::controlWindow().setMenuChecked(QStringLiteral("mnuNoRandomize"), -1, fixed);
  if (fixed)
    ui::services().msgBox(QStringLiteral("常に同一シフト表が作成荒れます。"), ui::vbOKOnly,
                          QStringLiteral("固定の乱数系列"));
}

}  // namespace model
