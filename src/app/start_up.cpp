#include "app/start_up.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "app/commands.h"
#include "app/control_form.h"
#include "app/control_names.h"
#include "app/control_setup.h"
#include "app/creation_modes.h"
#include "app/forced_refresh.h"
#include "app/roster_files.h"
#include "app/settings_dialogs.h"
#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/log_files.h"
#include "common/paths.h"
#include "common/period_state.h"
#include "common/program_end.h"
#include "common/random_series.h"
#include "common/setup_checks.h"
#include "common/share_path.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/system_info.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "db/backup_settings.h"
#include "db/database_copy.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_upkeep.h"
#include "db/password.h"
#include "db/schema_upgrade.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/creation_run.h"
#include "model/period_load.h"
#include "model/period_loader.h"
#include "model/period_store.h"
#include "model/quorvane_import.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "qtui/command_guard.h"
#include "qtui/control_routines.h"
#include "qtui/db_password_window.h"
#include "qtui/error_guard.h"
#include "qtui/window_routines.h"
#include "views/frm_main.h"
#include "views/roster_copies.h"
#include "views/stored_months.h"
#include "views/tally_tabs.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kDateTime = u"yyyy/MM/dd HH:mm:ss"_s;

void bootLog(const QString& text) { common::WriteBootLog(text); }
void stamp(QString label) {
  ui::services().bootSplashProgress(label);
  common::WriteTimeStamp(label);
}

// The end of a start that cannot go on, after its message.
bool endStart() {
  common::DspSplash(QString());
  common::DspBootSplash(QString());
  common::EndProgram(1);
  return false;
}

// A failure exit: its message, then the end.
bool failExit(const QString& text, int style, const QString& title) {
  ui::services().msgBox(text, style, title);
  return endStart();
}

// "Ver" major "." minor revision.
QString versionText(const QString& version) {
  const QStringList parts = version.split(u'.');
  return u"Ver"_s + parts.value(0, u"0"_s) + u'.' + parts.value(1, u"0"_s) + parts.value(2, u"0"_s);
}

bool isFile(const QString& path) { return QFileInfo(paths::toNative(path)).isFile(); }

// F5: the three-way password question, always ending with a restart.
bool wrongPassword() {
  const shell::ShellState& s = shell::state();
  ui::UiServices& u = ui::services();
  const int answer = u.msgBox(u"データベースパスワードが一致しません。"_s + kCrLf + kCrLf +
                                  u"パスワードファイルを変更する場合：「ＯＫ」"_s + kCrLf +
                                  u"アクセスのパスワードのみを変更する場合：「キャンセル」"_s +
                                  kCrLf + kCrLf + u"をクリックして下さい。"_s,
                              ui::vbOKCancel | ui::vbSystemModal, s.AppTitle);
  if (answer == ui::vbOK) ShowDbPassWordWindow();
  // The database's own program is not available here: the Cancel branch
  // has nothing to open.
  return failExit(u"再度、起動して下さい。"_s, ui::vbOKOnly, u"再起動要"_s);
}

// What the user can do about a database that the check refused: replace it
// by hand with the newest backup that passes the same check (the backup
// window is out of reach while the program cannot start).
QString restoreAdvice(const QString& path) {
  const QString backup = common::NewestGoodBackup();
  if (backup.isEmpty()) return u"正常なバックアップはありません。"_s;
  return u"正常な最新のバックアップ"_s + kCrLf + u" "_s + backup + kCrLf + u"を "_s + path +
         u" にコピーしてから起動して下さい。"_s;
}

// F6 of a database that the start cannot use, with why.
bool loginError(const QString& why, const QString& path) {
  return failExit(db::InWords(why) + kCrLf + kCrLf + u"データベース: "_s + kCrLf + kCrLf + u" "_s +
                      path + kCrLf + kCrLf + u"を開けませんでした。"_s + kCrLf +
                      shell::state().AppTitle + u"を一旦終了します。"_s,
                  ui::vbOKOnly, u"ログインエラー"_s);
}

// A database that SQLite finds damaged, that lacks a table of the program or
// declares a date column otherwise: refused with one message before the
// backup and the upgrade touch it, so that no later read of it ends the
// program. One that another program is writing is in use, and sound; one
// that is not reached may be sound too: only a refusal of what the file
// holds advises a backup in its place.
bool checkDatabase(const QString& path) {
  const QString refusal = common::CheckDatabaseInPlace(path);
  if (refusal.isEmpty()) return true;
  if (!db::IsContentVerdict(refusal)) return loginError(refusal, path);
  return loginError(refusal + kCrLf + kCrLf + restoreAdvice(path), path);
}

bool openDatabase() {
  shell::ShellState& s = shell::state();
  const QString path = paths::join(s.DbBasePath, s.DbNameOrg);
  stamp(u"データベースチェック"_s);
  bootLog(u"rc = CnOpenCheck(DbBasePath & '\\' & DbNameOrg, Db_Password)"_s);
  QString rc = db::CnOpenCheck(path, s.Db_Password);
  if (rc == db::kWrongPasswordText) return wrongPassword();
  bootLog(u"rc = CnOpenCheck(DbBasePath & '\\' & DbNameOrg, Db_Password)"_s);
  rc = db::CnOpenCheck(path, s.Db_Password);
  if (rc.isEmpty()) {
    stamp(u"不足フィールド追加"_s);
    bootLog(u"Call AddTableField"_s);
    rc = db::UpgradeFileOpened(path);
    if (rc.isEmpty()) return true;
  }
  bootLog(u"If rc <> '' Then"_s);
  return loginError(rc, path);
}

// What a copy or an import broken off by the end of the program left beside
// the database, in the backup folder and among the roster files; no one
// else works on them while the start holds the database's lock.
void clearLeftovers(const QString& dbFile) {
  for (const QString& folder : {shell::state().DbBasePath, common::BackupFolder(), SampleFolder()})
    if (const QString error = db::RemoveStaleCopies(folder); !error.isEmpty())
      common::WriteLogQuiet(error);
  model::ClearUnfinishedImport(dbFile);
}

// Steps 17 to 24: the data root, the database, its lock and the backup.
bool findDatabase() {
  shell::ShellState& s = shell::state();
  stamp(u"共有フォルダチェック"_s);
  s.SharePath = paths::join(s.MyPath, u"Shift"_s);
  bootLog(u"SharePath = MyPath & '\\Shift'"_s);
  if (isFile(paths::join(s.MyPath, u"share_path.txt"_s))) {
    bootLog(u"ngRc = ShareFileRead(strRc)"_s);
    QString shared, unreadable;
    const int read = common::ShareFileRead(shared, &unreadable);
    // The folder beside the program is not the one the file names.
    if (read == -2)
      return failExit(u"共有パスの設定ファイルを読み込めません。"_s + kCrLf + kCrLf + unreadable +
                          kCrLf + kCrLf + u"プログラムを停止します。"_s,
                      ui::vbOKOnly | ui::vbSystemModal, u"無効な共有パス"_s);
    if (read != 0)
      return failExit(u"share_path.txt に設定されている共有パス"_s + kCrLf + kCrLf + u"　"_s +
                          shared + kCrLf + kCrLf + u"をお確かめ下さい。"_s + kCrLf + kCrLf +
                          u"プログラムを停止します。"_s,
                      ui::vbOKOnly | ui::vbSystemModal, u"無効な共有パス"_s);
    if (!shared.isEmpty()) s.SharePath = paths::normalize(common::SharedRoot(shared));
  }

  stamp(u"データベースファイルチェック"_s);
  QString unread;
  const std::optional<QString> password =
      db::GetDbPassword(paths::join(s.SharePath, u"DbPass"_s), &unread);
  // No password stands for a file that cannot be read: the database's own
  // check decides, and the user knows why a password may not match.
  if (!password)
    ui::services().msgBox(u"パスワードファイルを読み込めません。"_s + kCrLf + kCrLf + unread +
                              kCrLf + kCrLf + u"パスワードなしでデータベースを開きます。"_s,
                          ui::vbOKOnly | ui::vbExclamation, u"パスワードファイル"_s);
  s.Db_Password = password.value_or(QString());
  // Found as the switch of the data root finds it, and kept as the root
  // spells it.
  const common::RootDatabase found = common::FindRootDatabase(s.SharePath);
  s.DbBasePath = found.folder;
  s.DbPath = s.DbBasePath;
  s.SamplePath = paths::join(s.MyPath, u"作成例"_s);
  bootLog(u"SamplePath = MyPath & '\\作成例'"_s);
  s.Db_File = u"shift_db"_s;
  bootLog(u"If Dir(DbBasePath & '\\' & Db_File & '.mde') <> '' Then"_s);
  if (found.name.isEmpty())
    return failExit(
        paths::join(s.DbBasePath, s.Db_File + u".mde"_s) + kCrLf + kCrLf + u"が見つかりません！"_s,
        ui::vbOKOnly, u"データベース無し"_s);
  s.DbNameOrg = found.name;
  s.DbName = s.DbNameOrg;
  bootLog(u"DbName = DbNameOrg"_s);
  s.PcName = common::ComputerName();
  bootLog(u"PcName = ComputerName"_s);

  // Checking and taking the lock is one step, so two programs started
  // together cannot both pass.
  const QString dbFile = paths::join(s.DbBasePath, s.DbName);
  using db::lockfile::Refused;
  Refused why = Refused::No;
  if (s.DebugMode == 0 && !db::lockfile::acquire(dbFile, &why)) {
    if (why == Refused::FolderTakesNoFile)
      return failExit(u"データベースのフォルダに書き込めません。"_s + kCrLf + kCrLf + s.DbBasePath +
                          kCrLf + kCrLf + u"フォルダに書き込みができるかお確かめ下さい。"_s +
                          kCrLf + kCrLf + u"プログラムを停止します。"_s,
                      ui::vbOKOnly, u"書き込み不可"_s);
    if (why == Refused::CannotTell)
      return failExit(u"データベース"_s + kCrLf + kCrLf + dbFile + kCrLf + kCrLf +
                          u"がほかのプログラムで使用中かどうか確かめられません。"_s + kCrLf +
                          u"このアカウントでは、データベースもロックファイル"_s + kCrLf + kCrLf +
                          db::lockfile::describeLockFile(dbFile) + kCrLf + kCrLf +
                          u"も読めません。そのプログラムが動いていなければ、"_s +
                          u"所有者にロックファイルを削除してもらってから起動して下さい。"_s +
                          kCrLf + kCrLf + u"プログラムを停止します。"_s,
                      ui::vbOKOnly, u"使用状況不明"_s);
    return failExit(u"データベースは使用中です。"_s + kCrLf + kCrLf + dbFile, ui::vbOKOnly,
                    u"使用中"_s);
  }
  // Kept to the end, also while a roster file opened at the start waits on
  // a question with no connection to this one.
  db::lockfile::holdForProgram(dbFile);
  clearLeftovers(dbFile);
  if (!checkDatabase(dbFile)) return false;

  stamp(u"バックアップ"_s);
  bootLog(u"ExcelName = SetExcelName(MyPath)"_s);
  // Another program that writes the file meanwhile keeps the start from it
  // too: one box says so, as when it held the file at the start's check.
  bool held = false;
  const QString backup = common::AutoBackup(s.Db_File, true, &held);
  if (held) return loginError(backup, dbFile);
  return openDatabase();
}

void disableMissingLog(frm勤務管理& window, QStringView menu, const QString& file) {
  if (!isFile(paths::join(common::logFolder(), file)))
    window.setMenuEnabled(menu.toString(), -1, false);
}

// What the start leaves to its end: the notices of a start that read all,
// and what it did instead of what another program kept it from reading.
struct StartEnd {
  bool noMonth = false;  // the roster file's newest month asked for and none loaded (told)
  bool hint = false;     // the roster file opened: its hint
  bool notice = false;   // the random series' notice
  long series = 0;
  QString instead;  // the database the start went on with, and why
};

// Steps 35 to 38: the roster file to open, and the name stored for the
// next start.
void openStartFile(frm勤務管理& window, const QString& commandLine, StartEnd& end) {
  shell::ShellState& s = shell::state();
  stamp(u"コマンドパラメータ処理"_s);
  s.CommandLine = commandLine;
  QString name = commandLine;
  QString whenRefused;
  const common::ReadWatch choice;
  if (name.isEmpty() && db::GetDtFromBase(db::keys::T_設定値::前回使用DB自動起動).toBool()) {
    whenRefused = u"次回から自動起動に設定されたファイルを開けないため、"_s + s.AppTitle +
                  u"のデータベースで起動します。"_s;
    stamp(u"拡張シフト自動読込中"_s);
    bootLog(u"GetDtFromBase('T_設定値', '前回使用DB')"_s);
    ui::DspStatus(u"拡張シフト表 読込中・・・"_s);
    name = common::NullToSpc(db::GetDtFromBase(db::keys::T_設定値::前回使用DB));
    ui::DspStatus(QString());
  }
  const QString ownDatabase = s.AppTitle + u"のデータベースで起動しました。"_s;
  // Which file to open is not known: the name stored stays for the next
  // start.
  const bool chosen = !choice.failed();
  if (!chosen)
    end.instead = u"前回使用したファイルを開くかどうかを読み込めなかったため、"_s + ownDatabase;
  name = common::StripQuotes(name);
  bool opened = false;
  // A file another program kept the start from reading stays the one to
  // open next time: the box at the end asks to start again.
  bool unread = false;
  if (!name.isEmpty()) {
    s.SamplePath = paths::join(s.MyPath, FOLDER_SAMPLE);
    const common::ReadWatch reading;
    // A file that raises while it opens is reported, and the start goes on
    // with the program's own database, which the next start opens too.
    if (!qtui::runReportingErrors(
            &window, [&] { opened = LoadSampleDb(name, whenRefused, &end.noMonth, &end.hint); })) {
      db::CnCloseAll();
      s.DbPath = s.DbBasePath;
      s.DbName = s.DbNameOrg;
    }
    unread = !opened && reading.failed();
    if (unread) end.instead = name + u" を読み込めなかったため、"_s + ownDatabase;
    bootLog(u"ub_mnu作成例の読込 FileName"_s);
  }
  stamp(u"強制情報更新"_s);
  {
    const model::PeriodLoad load(u"起動時の読み込み"_s, model::LoadScope::Whole);
    window.初期化();
    // The refresh empties the days from the start day for the reservations:
    // the roster shows the period's stored days again, those that a roster
    // file opened above has read without reading them twice.
    model::ShowStoredDaysAgain();
    window.強制情報更新(true);
  }
  if (chosen && !unread) db::SetDtToBase(db::keys::T_設定値::前回使用DB, opened ? name : QString());
  end.noMonth = opened && end.noMonth;
}

// Step 39, after the forced refresh of step 37, which shows the period
// anew. A month that the roster file opened at the start could not load
// is not tried again: it would be told twice.
void loadLatestMonth(bool noMonth) {
  if (!db::GetDt(db::keys::T_設定値::最新シフト自動読込).toBool()) return;
  common::DspBootSplash(QString());
  stamp(u"最新シフト読込中・・・"_s);
  bootLog(u"If GetDt(\"T_設定値\", \"最新シフト自動読込\") Then"_s);
  if (!noMonth) views::LoadLatestStoredMonth(rosterWindow());
}

void showRosterWindow() {
  views::frmMain& roster = rosterWindow();
  model::予約勤務強調表示();
  common::DspBootSplash(QString());
  // The tab that is current already shows its grid only when clicked.
  views::ShowStoredTab(roster);
  bootLog(u"frmMain.TabStrip1.Tabs(Rc).Selected = True"_s);
  roster.show();
  qtui::HighlightSelectedTab(roster.picMain->TabStrip1);
  bootLog(u"frmMain.Show"_s);
}

// Steps 1 to 24: the logs, the splash, the data folder, the database
// checked, backed up and upgraded. False when the start ended.
bool openBase(const QString& programFolder) {
  shell::ShellState& s = shell::state();
  ui::UiServices& u = ui::services();
  s.ShowDetail = true;
  shell::setProgramFolder(programFolder);
  s.DebugMode = isFile(paths::join(s.MyPath, u"debug"_s)) ? -1 : 0;
  common::ChkSetupRun();
  if (common::ProgramEnded()) return false;
  {
    // Another copy started from this folder meanwhile writes its first
    // lines after these.
    const common::LogStart logStart;
    common::WriteLog(u"起動"_s, true);
    common::WriteBootLog(u"Start Init "_s + u.now().toString(kDateTime), true);
    bootLog(u"ログ初期化"_s);
    s.MyVersion = versionText(QStringLiteral(TESSALY_VERSION));
    bootLog(u"MyVersion = 'Ver' & App.Major & '.' & App.Minor & App.Revision"_s);
    s.InitMsg = s.AppTitle + u"　"_s + s.MyVersion;
    bootLog(u"InitMsg = TiTle & '　' & MyVersion"_s);
    common::DspBootSplash(s.InitMsg + u" 起動中"_s);
    QString start = u"起動開始"_s;
    common::WriteTimeStamp(start, true);
    bootLog(u"起動開始"_s);
  }
  s.DbDriver = u"auto"_s;
  ConfFileRead();
  stamp(u"Priority設定"_s);
  bootLog(u"Call SetProcessPriority(HIGH_PRIORITY_CLASS)"_s);
  common::SetProcessPriority(128);
  stamp(u"OS判定"_s);
  // Only Windows 3.1 and 9x were refused; this system names Linux.
  if (common::IsWow64()) bootLog(u"Call SetRegistry"_s);
  return findDatabase();
}

// Steps 25 to 34: the settings read, the menus, the run facts stored.
void readSettings(frm勤務管理& window, qint64 t0) {
  shell::ShellState& s = shell::state();
  ui::UiServices& u = ui::services();
  stamp(u"基本設定値読込"_s);
  window.初期化();
  bootLog(u"Call ReadPrimeData"_s);
  {
    const model::PeriodLoad load(u"起動時の読み込み"_s);
    model::ReadPrimeData();
  }
  common::KillFile(paths::join(s.MyPath, u"Shift/sample.EXE"_s), false);
  bootLog(u"Call KillFile(MyPath & '\\Shift\\sample.EXE', False)"_s);
  common::DspSplash(QString());
  bootLog(u"Unload frmSplash"_s);
  window.Timer1->stop();
  bootLog(u"Timer1.Enabled = False"_s);
  window.setCaption(s.InitMsg);
  if (QAction* sample = window.action(ctl::mnu作成例の読込))
    sample->setText(FOLDER_SAMPLE + u"の読込"_s);
  bootLog(u"mnu作成例の読込.Caption = FOLDER_SAMPLE & 'の読込'"_s);
  stamp(u"初期化"_s);
  disableMissingLog(window, ctl::mnu実行結果ログ表示, u"log_result.txt"_s);
  disableMissingLog(window, ctl::mnu実行結果注意ログ表示, u"log_warning.txt"_s);
  disableMissingLog(window, ctl::mnu設定条件値ログ表示, u"log_analyze.txt"_s);
  bootLog(u"If Dir(MyPath & '\\' & LOG_ANLYZ) = '' Then mnu設定条件値ログ表示.Enabled = False"_s);
  window.InitMenu(true);
  bootLog(u"Call InitMenu"_s);

  u.doEvents();
  const qint64 bootMs = u.tickMs() - t0;
  db::SetDt(db::keys::T_PrimeData::CurDate, vb::Variant(vb::fromQDateTime(u.now())));
  db::SetDt(db::keys::T_PrimeData::AppPath, s.MyPath);
  db::SetDt(db::keys::T_PrimeData::MyVer, s.MyVersion);
  db::SetDt(db::keys::T_PrimeData::WinVer, common::GetWinVersion());
  db::SetDt(db::keys::T_PrimeData::Win64, vb::Variant(common::IsWow64()));
  common::WriteBootHeader(static_cast<long>(bootMs));
  u.doEvents();
  bootLog(u"Call フラグNo基準設定"_s);
  // Not from shift types that could not be read.
  if (model::FailedPeriodLoad().isEmpty()) db::フラグNo基準設定();
}

// Steps 40 to 48: the roster window shown, the control window laid out.
void arrangeWindows(frm勤務管理& window, StartEnd& end) {
  window.button(ctl::cmd勤務表作成)->setEnabled(true);
  qtui::SetCtrlFocus(&window);
  bootLog(u"SetCtrlFocus Me"_s);
  showRosterWindow();

  // Not from settings that could not be read: the series stored stays.
  if (model::FailedPeriodLoad().isEmpty()) {
    const bool fixedSeries = model::period().RND_SEED < 0;
    window.setMenuChecked(ctl::mnuNoRandomize.toString(), -1, fixedSeries);
    end.series = SetRandomSeriesMenu(window, model::period().RND_SEED, false, &end.notice);
  }
  // The window as tall as its column of buttons.
  const QPushButton* close = window.button(ctl::cmd閉じる);
  const QWidget* client = window.centralWidget();
  window.resize(window.width(),
                window.height() - client->height() + close->geometry().bottom() + 1);
  ui::services().doEvents();
  common::MyRnd();
  SetForm(window);
  bootLog(u"SetForm"_s);
}

// The end of the start: the notices of a start that read all; else one box
// of what another program kept it from reading, what it did instead and
// what to do. Failures of another kind were told where they happened.
void tellStartEnd(const StartEnd& end, uint32_t since) {
  const QString untold = common::UntoldFailedText(since);
  common::NoteFailedReadsTold();
  if (common::FailedReads() == since) {
    if (end.hint) TellSampleOpened();
    if (end.notice) ShowRandomSeriesNotice(end.series);
    return;
  }
  if (untold.isEmpty() || !common::FailedWhileHeldSince(since)) return;
  // What was shown of the file: the database the start went on with, the
  // roster not read whole, or settings left as they were.
  QString instead = end.instead.isEmpty() ? QString() : end.instead + kCrLf;
  if (!model::FailedPeriodLoad().isEmpty())
    instead +=
        u"シフト表と条件をすべては読み込めていないため、読み込みが成功するまで、"
        u"シフト表は保存できません。"_s +
        kCrLf;
  else if (end.instead.isEmpty())
    instead += u"読み込めなかった設定は既定の値のままです。"_s + kCrLf;
  ui::services().msgBox(
      u"起動時に、データを読み込めませんでした。"_s + kCrLf + kCrLf + untold + kCrLf + instead +
          u"ほかのプログラムの書き込みが終わってから、プログラムを終了してもう一度起動して"
          u"下さい。"_s,
      ui::vbOKOnly | ui::vbExclamation, u"起動時の読み込み"_s);
}

// The control window's last step as it goes: the connections and the lock go.
void Form_QueryUnload() {
  common::DspSplash(u"終了処理中"_s);
  db::CnCloseAll();
  db::lockfile::releaseAll();
  common::DspSplash(QString());
}

}  // namespace

bool Form_Initialize(frm勤務管理& window, const QString& programFolder,
                     const QString& commandLine) {
  const qint64 t0 = ui::services().tickMs();
  // The start's steps report an error as the handlers do (the event loop,
  // which would catch it, has not begun): one raised before the database is
  // open ends the start after its report, a later one lets it go on.
  bool opened = false;
  if (!qtui::runReportingErrors(&window, [&] { opened = openBase(programFolder); }))
    return endStart();
  if (!opened) return false;
  // From the settings on, the start is one command: what another program
  // kept it from reading is told once, at its end.
  const qtui::Command start(&window);
  const uint32_t since = common::FailedReads();
  StartEnd end;
  {
    const common::OneFailedReadBox toldAtTheEnd(common::ToldInOneBox::HeldFile);
    const auto step = [&window](const auto& f) { qtui::runReportingErrors(&window, f); };
    step([&] { readSettings(window, t0); });
    step([&] { openStartFile(window, commandLine, end); });
    step([&] { loadLatestMonth(end.noMonth); });
    step([&] { arrangeWindows(window, end); });
    window.show();
    bootLog(u"Me.Visible = True"_s);
    step([&] {
      bootLog(u"End Init "_s + ui::services().now().toString(kDateTime));
      ui::DspStatus(QString());
      qtui::SetTopMost(&window, window.menuChecked(ctl::mnuBackGround.toString(), -1));
      qtui::SetFocusAndCursor(&window, false);
    });
  }
  qtui::runReportingErrors(&window, [&] { tellStartEnd(end, since); });
  return true;
}

void ShowDbPassWordWindow() {
  qtui::DbPasswordWindow window;
  window.exec();
}

void cmd閉じる_Click(frm勤務管理& window, int) {
  if (generator::シフト保存確認() == 2) return;
  model::SaveShiftData(true, false);
  BeforeDialog(window);
  common::DspSplash(u"終了処理中"_s);
  // Every window but the control window closes; the roster window stores
  // its settings as it goes.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &window && w->isVisible()) w->close();
  const shell::ShellState& s = shell::state();
  db::CompactDb(paths::join(s.DbPath, s.DbName));
  Form_QueryUnload();
  common::EndProgram(0);
}

}  // namespace app
