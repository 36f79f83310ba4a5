#include "app/roster_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QWidget>
#include <optional>

#include "app/forced_refresh.h"
#include "app/sample_window.h"
#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/data_stamp.h"
#include "common/failed_reads.h"
#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/log_files.h"
#include "common/paths.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_error.h"
#include "db/backup_settings.h"
#include "db/database_copy.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/file_change.h"
#include "db/file_peek.h"
#include "db/index_check.h"
#include "db/schema_upgrade.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "db/sqlite_files.h"
#include "db/stored_rosters.h"
#include "generator/creation_load.h"
#include "generator/creation_run.h"
#include "model/data_init.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/period_loader.h"
#include "model/period_store.h"
#include "model/quorvane_import.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/work_arrays.h"
#include "qtui/file_dialogs.h"
#include "qtui/window_routines.h"
#include "views/allocation_folding.h"
#include "views/frm_main.h"
#include "views/input_dlg.h"
#include "views/stored_months.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kWait = u"しばらくお待ち下さい・・"_s;

void resizeRoster() {
  if (views::frmMain* roster = openRosterWindow()) roster->Form_Resize();
}

void stamp(const QString& text) {
  QString line = text;
  common::WriteTimeStamp(line);
}

// The work arrays emptied and the period read from the file now current.
void reloadPeriod() {
  generator::InitWorkArrays();
  model::ReadPrimeData();
}

void reloadConditions() {
  model::作成条件読込(true);
  ui::shellProcedures().強制情報更新(false);
  stamp(u"強制情報更新"_s);
}

void reloadPast() {
  model::過去結果読込();
  stamp(u"過去結果読込"_s);
  db::更新履歴消去();
  stamp(u"更新履歴消去"_s);
}

QWidget* controlWidget() { return dynamic_cast<QWidget*>(&ui::controlWindow()); }

// A copy is trusted once it opens as a roster database.
bool copyOpens(const QString& path) {
  return db::PeekText(path, u"select count(*) from T_PrimeData"_s).has_value();
}

// Copies the live database to `target`, which must not exist yet; the error
// text, or "" when the copy is in place and opens.
QString copyOpenDatabase(const QString& target) {
  if (QFileInfo::exists(target)) return vb::errorText(vb::errFileExists);
  if (const QString tooLong = db::describeIfDatabasePathTooLong(target); !tooLong.isEmpty())
    return tooLong;
  if (db::CnOpen() != 0) return db::lastError().text();
  if (!db::Cn().backupTo(target) || !copyOpens(target)) {
    const QString error =
        db::Cn().error().ok() ? u"コピーを開けません。"_s : db::Cn().error().text();
    QFile::remove(target);
    return error;
  }
  // The copy is a backup: an index of the stored days that it took over not
  // as its rows say is made again in it.
  if (const QString error = db::RemakeStaleIndexes(target); !error.isEmpty()) {
    QFile::remove(target);
    return error;
  }
  return {};
}

// The open database as its connection sees it (the change open included)
// in a new file beside `target`, `copy` its path; the error text, or ""
// when the copy is written and opens.
QString writeCopyBeside(const QString& target, QString& copy) {
  // Named as every copy in the making, so that no list of roster files
  // takes it for one and a copy that a crash left is removed as theirs are;
  // short whatever the length of the name it will take.
  QTemporaryFile file(QFileInfo(target).absolutePath() + u"/.copy-XXXXXX"_s);
  file.setAutoRemove(false);
  if (!file.open()) return file.errorString();
  copy = file.fileName();
  file.close();
  // Readable as the file it replaces, or as a file the program makes.
  QFile::setPermissions(copy, QFileInfo::exists(target)
                                  ? QFile::permissions(target)
                                  : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                        QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
  if (db::CnOpen() != 0 || !db::Cn().writeImageTo(copy) || !copyOpens(copy)) {
    const QString error =
        db::Cn().error().ok() ? u"コピーを開けません。"_s : db::Cn().error().text();
    QFile::remove(copy);
    return error;
  }
  return {};
}

}  // namespace

QString SampleFolder() { return paths::join(shell::state().MyPath, FOLDER_SAMPLE); }

bool isRosterFileName(const QString& name) {
  static const QRegularExpression pattern(u"^[^/\\\\*?:]*\\.md[^/\\\\*?:]$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
  return !name.startsWith(u'.') && pattern.match(name).hasMatch();
}

bool ChangeDb(const QString& folder, const QString& fileName) {
  const model::PeriodLoad load(u"データベースの読み込み"_s, model::LoadScope::Whole);
  shell::ShellState& s = shell::state();
  const QString oldPath = s.DbPath, oldName = s.DbName;
  s.DbPath = folder;
  s.DbName = fileName;
  db::CnCloseAll();
  if (db::CnOpen() != 0) {
    s.DbPath = oldPath;
    s.DbName = oldName;
    db::CnCloseAll();
    return false;
  }
  // Also for a data root switched to, which no upgrade has opened.
  db::StoreDaysAloneOnce(db::Cn());
  // Another file, or the same one opened again after its tables were
  // replaced: nothing kept of the one before holds.
  common::TellDataChanged(common::kAllData);
  reloadPeriod();
  // A load that failed goes no further; its end puts back what it had.
  if (load.failed()) return false;
  model::ClearRosterGrids(1);
  reloadConditions();
  common::DspSplash({});
  if (load.failed()) return false;
  reloadPast();
  ui::shellProcedures().InitMenu(false);
  ui::shellProcedures().SetCustomMenu();
  if (views::frmMain* roster = openRosterWindow()) views::SetAllocateHeight(*roster, true);
  model::予約勤務強調表示();
  return true;
}

namespace {

// One switch of the database the program works on to folder/name. The file
// is judged as the start judges a database (open in another program, being
// written, damaged, no roster database) before an unsaved roster is offered
// for storing, and only then opened; the program stays on the file it had
// until then, and keeps that file's lock while the switch may still go back.
// Every refusal is told once, names the file and why, and leaves the program
// on the file it had, with a roster given up at the question unsaved again.
class DatabaseSwitch {
 public:
  DatabaseSwitch(const QString& folder, const QString& name, const QString& whenRefused)
      : m_file(paths::join(folder, name)),
        m_name(name),
        m_whenRefused(whenRefused),
        m_oldPath(shell::state().DbPath),
        m_oldName(shell::state().DbName) {
    m_keep.emplace(paths::join(m_oldPath, m_oldName));
    // Only a file that SQLite finds damaged or that is no roster database
    // is helped by a copy in its place, never one in use or not reached.
    if (const QString refusal = common::CheckDatabaseInPlace(m_file); !refusal.isEmpty()) {
      tell(!db::IsContentVerdict(refusal)
               ? refusal
               : refusal + kCrLf + kCrLf +
                     u"正常なコピーがあれば、このファイルと置き換えて下さい。"_s);
      return;
    }
    if (m_replacing.emplace().cancelled()) {
      db::lockfile::releaseUnused(m_file);
      return;
    }
    common::DspSplash(kWait);
    shell::ShellState& s = shell::state();
    db::CnCloseAll();
    s.DbPath = folder;
    s.DbName = name;
    // A file that cannot be written, or that another program took meanwhile.
    m_open = db::CnOpen() == 0;
    if (!m_open) back(db::Cn().error().text());
  }
  // The file the program had gives up its lock once the switch went through.
  ~DatabaseSwitch() {
    m_keep.reset();
    if (m_open) db::lockfile::releaseUnused(paths::join(m_oldPath, m_oldName));
  }
  DatabaseSwitch(const DatabaseSwitch&) = delete;
  DatabaseSwitch& operator=(const DatabaseSwitch&) = delete;

  // The new file is open.
  bool open() const { return m_open; }
  // A later step refused the file: the program goes back to the file it
  // had, and `why` is told (a step that told it gives none).
  void back(const QString& why) {
    shell::ShellState& s = shell::state();
    s.DbPath = m_oldPath;
    s.DbName = m_oldName;
    db::CnCloseAll();
    db::lockfile::releaseUnused(m_file);
    common::DspSplash({});
    if (m_replacing) m_replacing->stayed();
    m_open = false;
    QString text = why;
    // Should the file it had not open again either, the program is on none
    // until it does, and says so.
    if (db::CnOpen() != 0)
      text += (text.isEmpty() ? QString() : kCrLf + kCrLf) + m_oldName + u" も開けません。"_s +
              kCrLf + kCrLf + db::Cn().error().text();
    if (!text.isEmpty()) tell(text);
  }

 private:
  void tell(const QString& why) const {
    // It names the file and why: what its checks could not read is told.
    common::NoteFailedReadsTold();
    QString text = m_name + u" を開けませんでした。"_s + kCrLf + kCrLf + db::InWords(why);
    if (!m_whenRefused.isEmpty()) text += kCrLf + kCrLf + m_whenRefused;
    ui::services().msgBox(text, ui::vbOKOnly | ui::vbExclamation, shell::state().AppTitle);
  }

  QString m_file, m_name, m_whenRefused, m_oldPath, m_oldName;
  std::optional<db::lockfile::KeepLock> m_keep;
  std::optional<ui::RosterReplacing> m_replacing;
  bool m_open = false;
};

}  // namespace

void TellSampleOpened() {
  common::TellDone(u"作成済みシフト表は[ファイル]メニューの、[シフト表読込]から表示できます。"_s,
                   ui::vbOKOnly | ui::vbSystemModal, u"作成例読込完了"_s);
}

bool LoadSampleDb(QString& fileName, const QString& whenRefused, bool* noMonth, bool* hintLeft) {
  shell::ShellState& s = shell::state();
  if (fileName.isEmpty()) {
    frm作成例::choose();
    fileName = conditions::inputDlgParam().InputDlgText.toString();
    if (fileName.isEmpty()) return false;
  }
  s.SamplePath = SampleFolder();
  const QString file = paths::join(s.SamplePath, fileName);
  if (!isRosterFileName(fileName) || !QFileInfo(file).isFile()) {
    ui::services().msgBox(fileName + u"は「拡張シフト」フォルダには存在しません！"_s +
                              (whenRefused.isEmpty() ? QString() : kCrLf + kCrLf + whenRefused),
                          ui::vbOKOnly, u"ファイル無し"_s);
    return false;
  }
  // A write that fails on the way has said so: no success is reported then.
  const long failedWrites = db::failedWrites();
  // A read that fails while the file is loaded leaves the program on the
  // file it had, with what it showed.
  const model::PeriodLoad load(FOLDER_SAMPLE + u"の読込"_s, model::LoadScope::Whole);
  DatabaseSwitch to(s.SamplePath, fileName, whenRefused);
  if (!to.open()) return false;
  // With the lock held, no other program works on the file's imports.
  if (db::lockfile::isHeld(file)) model::ClearUnfinishedImport(file);
  if (const QString failure = db::UpgradeFileOpened(file); !failure.isEmpty()) {
    to.back(failure);
    return false;
  }
  if (!ChangeDb(s.DbPath, s.DbName)) {
    // A load that failed has told what it could not read.
    to.back(load.failed() ? QString() : db::lastError().text());
    return false;
  }
  resizeRoster();
  // With the newest month asked for, a file without stored rows says so
  // instead of the hint.
  if (db::GetDt(db::keys::T_設定値::最新シフト自動読込).toBool()) {
    const bool loaded = views::LoadLatestStoredMonth(rosterWindow());
    if (noMonth) *noMonth = !loaded;
  } else if (db::failedWrites() == failedWrites && !load.failed()) {
    if (hintLeft)
      *hintLeft = true;
    else
      TellSampleOpened();
  }
  if (load.failed()) {
    to.back({});
    return false;
  }
  db::SetDtToBase(db::keys::T_設定値::前回使用DB, vb::Variant(fileName));
  ui::controlWindow().ApplyWindowOrder();
  return true;
}

void DefaultDb() {
  shell::ShellState& s = shell::state();
  if (ui::services().msgBox(u"既定のデータベースに戻します。"_s + kCrLf + u"よろしいですか？"_s,
                            ui::vbOKCancel | ui::vbSystemModal,
                            u"既定のデータベース"_s) != ui::vbOK)
    return;
  // A base that cannot be opened leaves the program, and every store, on
  // the file the roster window names; so does a read of it that fails, with
  // what the program showed.
  const model::PeriodLoad load(u"既定のデータベース"_s, model::LoadScope::Whole);
  DatabaseSwitch to(s.DbBasePath, s.DbNameOrg, {});
  if (!to.open()) return;
  // Emptied for the base's period, as at start: nothing of the file before
  // stays on the roster.
  reloadPeriod();
  model::ClearRosterGrids(0);
  if (!load.failed()) reloadConditions();
  if (load.failed()) {
    to.back({});
    return;
  }
  reloadPast();
  model::予約勤務強調表示();
  views::frmMain* roster = openRosterWindow();
  if (roster) views::SetAllocateHeight(*roster, true);
  ui::shellProcedures().InitMenu(false);
  ui::controlWindow().setCaption(s.AppTitle);
  db::SetDtToBase(db::keys::T_設定値::前回使用DB, vb::Variant(QString()));
  if (roster) roster->Form_Resize();
  if (QWidget* control = controlWidget()) qtui::SetTopMost(control, false);
  common::DspSplash({});
}

void NewDb() {
  shell::ShellState& s = shell::state();
  // A roster file is kept beside itself, where the file menu opens the copy
  // and the backup window, which restores only the base database, never
  // sees it.
  const bool rosterFile = paths::sameFileName(s.DbPath, SampleFolder());
  const QString folder = rosterFile ? s.DbPath : paths::join(s.SharePath, u"BackUp"_s);
  const QString name =
      QFileInfo(common::GetFreeFileName(
                    paths::join(folder, newDbBackupName(s.DbName, ui::services().now()).chopped(4)),
                    u".mde"_s))
          .fileName();
  const QStringList ask = {u"現在のデータベースを初期化して新規作成状態にします。"_s,
                           {},
                           u"現在のデータベースは、"_s,
                           {},
                           name + u"　の名前で、"_s,
                           {},
                           paths::toNative(folder) + u"　フォルダに保存されます。"_s,
                           {},
                           u"実行してよろしいですか？"_s,
                           {},
                           u"補足：このメッセージボックスの文言は、Ctrl+C でコピー出来ます。"_s,
                           u"　　　メモ帳などへ貼り付け可。"_s};
  if (ui::services().msgBox(ask.join(kCrLf), ui::vbOKCancel | ui::vbDefaultButton2, s.AppTitle) !=
      ui::vbOK)
    return;
  if (ui::services().msgBox(u"本当に、宜しいですね？"_s, ui::vbOKCancel | ui::vbDefaultButton2,
                            u"再確認"_s) != ui::vbOK)
    return;
  // The roster shown goes with the data: an unsaved one is offered for
  // storing first, so that the backup holds it.
  const ui::RosterReplacing replacing;
  if (replacing.cancelled()) return;
  common::MakeFolder(folder);
  if (const QString error = copyOpenDatabase(paths::join(folder, name)); !error.isEmpty()) {
    replacing.stayed();
    ui::services().msgBox(
        u"バックアップを作成できなかったため、初期化を中止しました。"_s + kCrLf + kCrLf + error,
        ui::vbOKOnly | ui::vbExclamation, s.AppTitle);
    return;
  }
  if (model::全て初期化(true) != 0) return;
  ui::shellProcedures().mnu強制情報更新_Click();
  resizeRoster();
  common::TellDone(u"初期化を完了しました。"_s, ui::vbOKOnly | ui::vbSystemModal, s.AppTitle);
  const QStringList undo =
      rosterFile ? QStringList{u"初期化前のデータを使いたい場合は、"_s,
                               u"[ファイル]メニュー → ["_s + FOLDER_SAMPLE + u"の読込]から、"_s,
                               {},
                               name,
                               {},
                               u"を選択して開いてください。"_s}
                 : QStringList{u"初期化前のデータベースに戻したい場合は、"_s,
                               u"[オプション]メニュー → [バックアップと復元]から、"_s,
                               {},
                               name,
                               {},
                               u"を選択して[復元]を行ってください。"_s};
  ui::services().msgBox((undo + QStringList{{},
                                            u"補足：このメッセージボックスの文言は、Ctrl+C "
                                            u"でコピー出来ます。"_s,
                                            u"　　　メモ帳などへ貼り付け可。"_s})
                            .join(kCrLf),
                        ui::vbOKOnly | ui::vbSystemModal, u"元に戻す方法"_s);
}

void SaveSampleDb() {
  // The dialog asks before it offers a name that exists: the copy replaces
  // that file.
  const QString path = qtui::ShowSaveDialog(
      paths::join(SampleFolder(), sampleDefaultName(ui::services().now())), controlWidget(), 0,
      u"作成例の保存(名前を付けて)"_s, QStringLiteral("MDEファイル(*.mde)\0*.mde\0"));
  if (path.isEmpty()) return;
  const auto notSaved = [](const QString& why) {
    ui::services().msgBox(u"保存できませんでした。"_s + kCrLf + kCrLf + why,
                          ui::vbOKOnly | ui::vbExclamation, shell::state().AppTitle);
  };
  // Refused before the roster is stored: a copy under that name could be
  // opened but never written; a file in use (the one open among them) is
  // never replaced.
  if (const QString tooLong = db::describeIfDatabasePathTooLong(path); !tooLong.isEmpty())
    return notSaved(tooLong);
  // Used by any program: this one (its lock), another of ours (its lock
  // file), or any other that reads or writes it through SQLite now (its
  // lock or journal).
  const QString inUse = QDir::toNativeSeparators(path) +
                        u" は使用中のため、置き換えられません。別の名前を指定してください。"_s;
  const auto used = [&path] {
    return QFileInfo::exists(path) &&
           (db::lockfile::isHeld(path) || db::lockfile::fileHeldElsewhere(path) ||
            db::lockfile::sqliteUseElsewhere(path));
  };
  if (used()) return notSaved(inUse);
  // The copy is written beside the name inside the store's change, so that
  // the roster is stored only with a copy made; it takes the name once the
  // store is the file's. A roster that could not be stored has said so.
  QString copyError, copy;
  // The file there is held from the last look at it until the copy has
  // its name: a program that would write it meanwhile waits, and finds its
  // write refused once the name is the copy's.
  std::optional<db::HoldForChange> hold;
  const int stored = model::SaveShiftData(true, true, [&] {
    // Looked at again inside the store's change: a program that took the
    // file meanwhile keeps it, and the store is undone.
    copyError = hold.emplace(path).refusal().isEmpty() ? writeCopyBeside(path, copy) : inUse;
    return copyError.isEmpty();
  });
  if (stored != 0) {
    // A copy made for a store that did not stand is no file of the user's.
    if (!copy.isEmpty()) QFile::remove(copy);
    if (!copyError.isEmpty()) notSaved(copyError);
    return;
  }
  const QString error = hold->replaceBy(copy);
  hold.reset();
  if (!error.isEmpty()) {
    QFile::remove(copy);
    ui::services().msgBox(
        u"シフト表は保存しましたが、コピーは作成できませんでした。"_s + kCrLf + kCrLf + error,
        ui::vbOKOnly | ui::vbExclamation, shell::state().AppTitle);
    return;
  }
  common::TellDone(u"保存完了"_s, ui::vbOKOnly, shell::state().AppTitle);
}

void 作成例背景図更新() {}

QString newDbBackupName(const QString& fileName, const QDateTime& at) {
  return u"bk_"_s + QFileInfo(fileName).completeBaseName() + u'_' +
         at.toString(u"yyyyMMdd_HHmm"_s) + u"-初期化前.mde"_s;
}

QString sampleDefaultName(const QDateTime& at) {
  return u"無題_"_s + at.toString(u"yyyyMMddHHmm"_s) + u".mde"_s;
}

}  // namespace app
