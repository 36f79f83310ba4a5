/*
 * Shows the backup settings beside the list of backup files, and runs manual save, restore, delete
 * and comment editing on them. The constructor builds the two frames first and then calls
 * ShowBackupSettings, which fills the widgets they made and loads the list. Choosing a row copies
 * its name into txtSelect, and restore, delete and comment editing act on that text, not on the
 * list's current row. The file work is done by the functions of backup_files, which look the name
 * up in the folder again and return an error text, empty on success. RefreshBackupList renews both
 * the list and m_stem, the stem that names the next manual backup and the copy kept by a restore.
 */
#include "settings/backup_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/lock_file.h"
#include "common/online_help.h"
#include "common/paths.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "db/backup_settings.h"
#include "db/database_copy.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/schema_upgrade.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"
#include "settings/backup_files.h"
#include "settings/settings_windows.h"
#include "settings/tab_window_layout.h"

namespace settings {

namespace {

const QString kErrorTitle = QStringLiteral("バックアップエラー");
// One-digit items carry a leading space so that they are as long as the two-digit ones.
// cmd保存_Click turns the chosen text back into a number, so an item must hold nothing but the
// number and spaces.
const QStringList kHourItems = {" 1", " 2", " 3", " 4", " 5", " 6", " 8", "10", "12"};
const QStringList kGenerationItems = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"};
// The background of the comment box while it is locked, see SetCommentEditMode.
const QColor kLockedBack(0xE0, 0xE0, 0xE0);

// A "?" that opens a page of the manual.
QLabel* helpLink(QWidget* parent, const QString& page) {
  // The "help" target is only there to make the text a link: the page opened is the one the lambda
  // captured.
  auto* l = new QLabel(QStringLiteral("<a href=\"help\">?</a>"), parent);
  l->setToolTip(QStringLiteral("ヘルプ"));
  QObject::connect(l, &QLabel::linkActivated, parent,
                   qtui::reportErrors(parent, [page] { common::OpenHelpPage(page); }));
  return l;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& tip = {}) {
  auto* b = new QPushButton(caption, parent);
  b->setToolTip(tip);
  return b;
}

}  // namespace

// Builds the window and loads its contents. Both frames must exist before ShowBackupSettings runs,
// since it writes to widgets that makeSettingsFrame and makeRestoreFrame create.
frmバックアップ::frmバックアップ(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("バックアップ"));
  resize(qtui::twipsToPx(11000), qtui::twipsToPx(10000));
  TabStrip1 = new QTabBar(this);
  TabStrip1->addTab(QStringLiteral("バックアップ・復元\u3000"));
  for (auto& b : cmdClose) {
    b = button(this, QStringLiteral("閉じる"));
    connect(b, &QPushButton::clicked, this,
            qtui::reportErrors(this, &frmバックアップ::cmdClose_Click));
  }
  QWidget* page = fraTabStrip[0] = new QWidget(this);
  auto* frames = new QHBoxLayout(page);
  frames->addWidget(makeSettingsFrame(page));
  frames->addWidget(makeRestoreFrame(page), 1);

  layOutTabWindow(this, TabStrip1, page, cmdClose);

  // Closes the window when loading fails. The constructor is still running then, so the close is
  // left to a single-shot timer, which fires from the event loop after the constructor has
  // returned.
  Timer_Unload = new QTimer(this);
  Timer_Unload->setInterval(10);
  Timer_Unload->setSingleShot(true);
  connect(Timer_Unload, &QTimer::timeout, this, &QWidget::close);

  qtui::SetListHScroll(lstBackup, 1);
  lblSetting->setText(QStringLiteral("バックアップは、\n") +
                      QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                      QStringLiteral("\nの起動時に取得されます。"));
  try {
    ShowBackupSettings();
    page->show();
    qtui::HighlightSelectedTab(TabStrip1);
    // The window works on database files as a whole, so no connection is kept from here on.
    // MakeManualBackup and RestoreBackup close it again themselves and do not rely on this call.
    db::CloseDb();
    shell::state().DataChanged = 0;
  } catch (const vb::Error& e) {
    ui::services().msgBox(e.text(), ui::vbOKOnly, QString());
    // Only a vb::Error ends here: it is shown, and the half-filled window then closes itself.
    Timer_Unload->start();
  }
}

// Builds the two setting lists with their 変更 button, and the texts beside them. Index 0 is the
// hours and index 1 the generations, in cmbData as in the captions, units and tips;
// ShowBackupSettings and cmd保存_Click count on the same order.
QGroupBox* frmバックアップ::makeSettingsFrame(QWidget* page) {
  QGroupBox* fr = Fr[0] = new QGroupBox(QStringLiteral("バックアップの設定"), page);
  auto* frame1 = new QFrame(fr);
  frame1->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(frame1);
  const std::array<QString, 2> captions = {QStringLiteral("最小時間間隔"),
                                           QStringLiteral("最大世代数")};
  const std::array<QString, 2> units = {QStringLiteral("時間"), QStringLiteral("世代")};
  const std::array<QString, 2> tips = {QStringLiteral("バックアップファイル間の最小時間間隔"),
                                       QStringLiteral("バックアップファイルの最大保存数")};
  for (int i = 0; i < 2; ++i) {
    cmbData[i] = new QComboBox(frame1);
    // Editable, so that setEditText can show a stored value that the list lacks, such as 7 hours;
    // the read-only line edit then keeps the user from typing one.
    qtui::SetComboEditable(cmbData[i], true);
    cmbData[i]->lineEdit()->setReadOnly(true);
    cmbData[i]->addItems(i == 0 ? kHourItems : kGenerationItems);
    cmbData[i]->setToolTip(tips[i]);
    // Only the list chooses: typed keys are dropped.
    cmbData[i]->installEventFilter(this);
    // The combo box and its line edit are separate objects, and a filter sees only the events of
    // the object it is installed on, so both need it.
    cmbData[i]->lineEdit()->installEventFilter(this);
    g->addWidget(new QLabel(captions[i], frame1), i, 0);
    g->addWidget(cmbData[i], i, 1);
    g->addWidget(new QLabel(units[i], frame1), i, 2);
  }
  cmd保存 = button(frame1, QStringLiteral("変更"));
  g->addWidget(cmd保存, 2, 1);
  connect(cmd保存, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::cmd保存_Click));

  lblSetting = new QLabel(fr);
  lblDescription = new QLabel(fr);
  Label26 = helpLink(fr, QStringLiteral("hosyu/backup/index.html#backup-setting"));
  auto* l = new QVBoxLayout(fr);
  auto* head = new QHBoxLayout;
  head->addWidget(frame1);
  head->addWidget(Label26, 0, Qt::AlignTop);
  l->addLayout(head);
  l->addWidget(lblSetting);
  l->addWidget(lblDescription);
  l->addStretch();
  return fr;
}

// Builds the list, the comment editor and the action buttons. The editor starts hidden and 削除 and
// 復元 start disabled; lstBackup_Click turns them on once a backup is chosen, and clearSelection
// turns them off again.
QGroupBox* frmバックアップ::makeRestoreFrame(QWidget* page) {
  QGroupBox* fr = Fr[1] = new QGroupBox(QStringLiteral("復元"), page);
  cmdSave = button(fr, QStringLiteral("保存"),
                   QStringLiteral("手動バックアップ（現在のデータベースをバックアップ保存）"));
  cmdRefresh = button(fr, QString(), QStringLiteral("再読込"));
  cmdRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  lstBackup = new QListWidget(fr);
  lstBackup->setFont(qtui::gothicFont(10, false));
  // Lets eventFilter take the Delete key as a press of 削除.
  lstBackup->installEventFilter(this);
  txtSelect = new QLineEdit(fr);
  txtSelect->setReadOnly(true);

  frEdit = new QWidget(fr);
  lblDate = new QLabel(frEdit);
  txtComment = new QLineEdit(frEdit);
  txtComment->installEventFilter(this);
  cmdEdit = button(frEdit, QStringLiteral("編集"), QStringLiteral("コメントを編集します"));
  cmdCancel = button(frEdit, QStringLiteral("Cancel"), QStringLiteral("編集キャンセル"));
  auto* e = new QGridLayout(frEdit);
  e->setContentsMargins(0, 0, 0, 0);
  e->addWidget(new QLabel(QStringLiteral("更新日付"), frEdit), 0, 0);
  e->addWidget(lblDate, 0, 1, 1, 3);
  e->addWidget(new QLabel(QStringLiteral("コメント"), frEdit), 1, 0);
  e->addWidget(txtComment, 1, 1);
  e->addWidget(cmdEdit, 1, 2);
  e->addWidget(cmdCancel, 1, 3);
  e->addWidget(new QLabel(QStringLiteral("コメント入力されたファイルは永久保存されます。"), frEdit),
               2, 1, 1, 3);
  e->setColumnStretch(1, 1);
  frEdit->hide();

  cmdOpenFolder = button(fr, QStringLiteral("フォルダを開く"),
                         QStringLiteral("バックアップフォルダを開きます。"));
  cmd削除 = button(fr, QStringLiteral("削除"),
                   QStringLiteral("選択したバックアップファイルを削除します。"));
  cmd復元 = button(fr, QStringLiteral("復元"),
                   QStringLiteral("バックアップファイルを規定のデータベースとして復元します。"));
  cmd削除->setEnabled(false);
  cmd復元->setEnabled(false);
  Label2 = helpLink(fr, QStringLiteral("hosyu/backup/index.html#restore"));
  lblBackup = new QLabel(fr);
  lblBackup->setWordWrap(true);

  auto* head = new QHBoxLayout;
  head->addWidget(cmdSave);
  head->addWidget(cmdRefresh);
  head->addStretch();
  auto* actions = new QHBoxLayout;
  actions->addWidget(cmdOpenFolder);
  actions->addStretch();
  actions->addWidget(cmd削除);
  actions->addWidget(cmd復元);
  actions->addWidget(Label2);
  auto* l = new QVBoxLayout(fr);
  l->addLayout(head);
  l->addWidget(lstBackup, 1);
  l->addWidget(txtSelect);
  l->addWidget(frEdit);
  l->addLayout(actions);
  l->addWidget(lblBackup);

  connect(cmdSave, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::cmdSave_Click));
  connect(cmdRefresh, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::RefreshBackupList));
  // This signal also comes when code changes the row, not just on a click. selectName relies on
  // that to fill the fields, and lstBackup_Click must therefore cope with there being no current
  // item.
  connect(lstBackup, &QListWidget::currentRowChanged, this,
          qtui::reportErrors(this, &frmバックアップ::lstBackup_Click));
  connect(cmdEdit, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::cmdEdit_Click));
  connect(cmdCancel, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::cmdCancel_Click));
  connect(cmdOpenFolder, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::cmdOpenFolder_Click));
  connect(cmd削除, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::cmd削除_Click));
  connect(cmd復元, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frmバックアップ::cmd復元_Click));
  return fr;
}

void frmバックアップ::ShowBackupSettings() {
  const common::BackupSettingRead read = common::ReadBackupSetting();
  // Settings that could not be read are told, and the defaults offered in
  // their place: 変更 writes the file anew, which the start then reads.
  const common::BackupSetting setting = read.orDefaults();
  // Written as edit text rather than chosen by index, so a value outside the list is shown as it
  // is.
  cmbData[0]->setEditText(u' ' + QString::number(setting.hours));
  cmbData[1]->setEditText(u' ' + QString::number(setting.generations));
  if (!read.unread.isEmpty()) {
    // Sorts the two settings for the message. If the hours were read as 4 and the generations were
    // not, got holds "最小時間間隔 4 時間" and missed holds the generations with their default, which is
    // also what the lists now show.
    QStringList got, missed;
    for (const auto& [value, shown, what] :
         {std::tuple{read.hours, setting.hours, QStringLiteral("最小時間間隔 %1 時間")},
          std::tuple{read.generations, setting.generations, QStringLiteral("最大世代数 %1 世代")}})
      (value ? got : missed) << what.arg(shown);
    const auto listed = [](const QStringList& l) {
      return l.isEmpty() ? QStringLiteral("なし") : l.join(QStringLiteral("、"));
    };
    ui::services().msgBox(
        QStringLiteral("バックアップの設定を読み込めませんでした。\r\n\r\n") + read.unread +
            QStringLiteral("\r\n\r\n読み込めた設定：") + listed(got) +
            QStringLiteral("\r\n読み込めなかった設定 (既定値を表示)：") + listed(missed) +
            QStringLiteral("\r\n\r\n[ 変更 ] を押すと、表示している設定で設定ファイルを"
                           "書き直します。それまで、起動時には古い自動バックアップを削除"
                           "しません。"),
        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("バックアップ"));
  }
  lblDescription->setText(
      QStringLiteral("取得：\n\u3000起動時\n\n対象：\n\u3000前回の取得から\n"
                     "\u3000最小時間間隔以上経過\n\n世代：\n\u3000最古ファイルから削除\n\n"));
  // Puts the comment box in its locked state: grey, read-only and without the Cancel button.
  SetCommentEditMode(false);
  lblDate->setFrameShape(QFrame::NoFrame);
  RefreshBackupList();
}

// Reloads the list and takes a new stem. Clearing the list leaves no current row, but txtSelect
// and the buttons stay as they were, so a caller that changed the files follows with selectName or
// clearSelection.
void frmバックアップ::RefreshBackupList() {
  lstBackup->clear();
  lstBackup->addItems(ListBackups());
  // The time is taken here, not when a button is pressed, so that the name announced in the label
  // is the one a restore starts from. A refresh at 09:07 gives a stem ending in 0907: the next
  // save is named …0907.mde, or …09071.mde if that exists, and a restore keeps the old base as
  // …0907_x.mde.
  m_stem = settings::NewBackupStem(ui::services().now());
  if (lstBackup->count() == 0)
    lblBackup->setText(QStringLiteral("バックアップファイルは存在しません！"));
  else
    lblBackup->setText(
        QStringLiteral(
            "復元するバックアップファイルを選択して、[ 復元 ] ボタンをクリックして下さい。"
            "\n現在のデータベースは\n[ ") +
        m_stem + QStringLiteral("_x.mde ] として保存されます。"));
}

// Makes the row with exactly this name current, which runs lstBackup_Click through the list's
// signal. Call it after RefreshBackupList: the refresh drops the current row, so setting it counts
// as a change and the fields are filled. Returns false, with nothing selected, when the name is
// not listed.
bool frmバックアップ::selectName(const QString& name) {
  const auto found = lstBackup->findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  lstBackup->setCurrentItem(found.first());
  return true;
}

void frmバックアップ::lstBackup_Click() {
  const QListWidgetItem* item = lstBackup->currentItem();
  // Without a current item, as when the list is cleared, the fields keep what they show.
  if (!item) return;
  const QString name = item->text();
  txtSelect->setText(name);
  frEdit->show();
  lblDate->setText(BackupDateLabel(name));
  // The comment as the file name holds it, which cmdCancel_Click puts back.
  m_listTag = BackupComment(name);
  txtComment->setText(m_listTag);
  cmd復元->setEnabled(true);
  cmd削除->setEnabled(true);
}

// Copies the base database under the current stem. The list is reloaded before the new file is
// selected, since its row does not exist until then.
void frmバックアップ::cmdSave_Click() {
  QString made;
  if (const QString error = MakeManualBackup(m_stem, &made); !error.isEmpty()) {
    ui::services().msgBox(error, ui::vbOKOnly, kErrorTitle);
    return;
  }
  RefreshBackupList();
  // The file just made, so that its comment (a number in the same minute)
  // shows.
  selectName(made);
  // Named, since with a roster file open the file backed up is not the one
  // shown.
  common::TellDone(QStringLiteral("手動バックアップ完了！\r\n\r\n既定のデータベース\r\n　") +
                       BaseDatabaseFile() + QStringLiteral("\r\nを [ ") + made +
                       QStringLiteral(" ] として保存しました。"),
                   ui::vbOKOnly, QString());
}

// Restores the backup in txtSelect as the base database, after asking with Cancel as the default
// button. RestoreBackup closes the connection, so after a success this method has to open the
// database again.
void frmバックアップ::cmd復元_Click() {
  const QString name = txtSelect->text();
  if (name.isEmpty()) return;
  ui::UiServices& ui = ui::services();
  if (ui.msgBox(QStringLiteral("バックアップデータベース [ ") + name +
                    QStringLiteral(" ] を「既定のデータベース」として復元します。\r\n\r\n"
                                   "現在のデータベースは [ ") +
                    m_stem +
                    QStringLiteral("_x.mde ] として [ BackUp ] フォルダに保存されます。"
                                   "\r\n\r\nよろしいですか？"),
                ui::vbOKCancel | ui::vbDefaultButton2,
                QStringLiteral("バックアップファイルの復元")) != ui::vbOK)
    return;
  // Only a restore of the database open replaces what the roster shows: an
  // unsaved roster is offered for storing first. With a roster file open
  // the roster and the conditions shown stay as they are.
  const bool replacesOpen = RestoreReplacesOpenDatabase();
  // Stays empty when a database other than the base is open; the roster is then neither offered
  // for storing nor cleared at the end.
  std::optional<ui::RosterReplacing> replacing;
  if (replacesOpen && replacing.emplace().cancelled()) return;
  if (const QString error = RestoreBackup(name, m_stem, nullptr); !error.isEmpty()) {
    // The restore failed and left the base as it was, so the object that prepared the roster's
    // replacement is told that the data stayed.
    if (replacing) replacing->stayed();
    ui.msgBox(error, ui::vbOKOnly, kErrorTitle);
    return;
  }
  // Brings the kept copy of the old base into the list. The restored backup is still there too, as
  // a restore copies it, and is selected again below.
  RefreshBackupList();
  const shell::ShellState& sh = shell::state();
  {
    // The roster file now open stays the program's file (and keeps its lock)
    // while the upgrade runs on the restored base.
    const QString open = paths::join(sh.DbPath, sh.DbName);
    // The order matters: the path of the open database is put together first, the connection then
    // goes to the restored base for the upgrade, and last it returns to that path. When the base
    // itself is the open database, both paths name the same file.
    const db::lockfile::KeepLock keep(open);
    db::CnOpen(BaseDatabaseFile());
    db::AddTableField();
    db::CnOpen(open);
  }
  selectName(name);
  if (replacesOpen) {
    // The open database has other contents now, so whatever shows its data is told, and the roster
    // on screen is cleared and its information refreshed.
    common::TellDataChanged(common::kAllData);
    ui::shellProcedures().cmd勤務表クリア_Click();
    ui::shellProcedures().強制情報更新(false);
  }
  common::TellDone(QStringLiteral("復元完了！"), ui::vbOKOnly, QString());
}

// Deletes the backup in txtSelect after asking. The Delete key gets here even while the 削除 button
// is disabled, so the check for an empty name is needed.
void frmバックアップ::cmd削除_Click() {
  const QString name = txtSelect->text();
  if (name.isEmpty()) return;
  if (ui::services().msgBox(name + QStringLiteral(" を削除します。\r\n\r\nよろしいですか？"),
                            ui::vbOKCancel | ui::vbDefaultButton2,
                            QStringLiteral("バックファイル削除")) != ui::vbOK)
    return;
  // A failure is not reported: the refreshed list still shows the file.
  // One that another program has open is said so, as the roster files
  // window says it.
  if (const QString refusal = DeleteBackup(name); db::IsInUseVerdict(refusal))
    ui::services().msgBox(db::InWords(refusal), ui::vbOKOnly | ui::vbExclamation,
                          QStringLiteral("使用中"));
  RefreshBackupList();
  // Done after a refusal as well, so the file has to be chosen again before another try.
  clearSelection();
}

void frmバックアップ::clearSelection() {
  frEdit->hide();
  txtSelect->clear();
  lblDate->clear();
  // lstBackup_Click runs on this change too, but returns at once without a current item, so it
  // does not undo the clearing.
  lstBackup->setCurrentRow(-1);
  cmd削除->setEnabled(false);
  cmd復元->setEnabled(false);
}

// One button with two roles, told apart by its caption: 編集 unlocks the comment, and otherwise the
// press saves it. SetCommentEditMode writes the caption, so the text compared here must match the
// one set there.
void frmバックアップ::cmdEdit_Click() {
  if (cmdEdit->text() == u"編集") {
    SetCommentEditMode(true);
    return;
  }
  const QString name = txtSelect->text();
  const QString comment = txtComment->text();
  ui::UiServices& ui = ui::services();
  // A paste passes the key filter: the whole comment is checked here.
  if (const QString refusal = CommentRefusal(name, comment); !refusal.isEmpty()) {
    ui.msgBox(refusal, ui::vbOKOnly, QStringLiteral("使用不可"));
    return;
  }
  // The comment replaces all that follows the stamp, and a "-" joins it. A name ending in
  // 0907_x.mde whose comment "x" is saved unchanged becomes 0907-x.mde, and an emptied comment
  // gives 0907.mde, which RenameBackup refuses if another backup has that name.
  const QString newName = CommentedName(name, comment);
  // A backup meant to be kept for good must not silently keep a name that
  // the automatic backup prunes.
  if (const QString error = RenameBackup(name, newName); !error.isEmpty()) {
    // Edit mode stays on after a failure, so the typed comment is kept and can be changed and
    // saved again.
    ui.msgBox(QStringLiteral("コメントを保存できません。\r\n[ ") + newName +
                  QStringLiteral(" ]\r\n\r\n") + error,
              ui::vbOKOnly, kErrorTitle);
    return;
  }
  RefreshBackupList();
  selectName(newName);
  SetCommentEditMode(false);
}

void frmバックアップ::cmdCancel_Click() {
  SetCommentEditMode(false);
  txtComment->setText(m_listTag);
}

// Switches the comment box between locked and editable. The button's caption is the only record of
// the mode, so caption, colour, read-only state and Cancel button are changed here together.
void frmバックアップ::SetCommentEditMode(bool on) {
  cmdEdit->setText(on ? QStringLiteral("保存") : QStringLiteral("編集"));
  QPalette p = txtComment->palette();
  p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : kLockedBack);
  txtComment->setPalette(p);
  txtComment->setToolTip(on ? QString()
                            : QStringLiteral("編集する場合には [ 編集 ] ボタンをクリック"));
  txtComment->setReadOnly(!on);
  cmdCancel->setVisible(on);
}

void frmバックアップ::cmd保存_Click() {
  // The text, such as " 6", is turned into a number, which drops the padding space.
  const int hours = vb::FixLong(vb::Val(cmbData[0]->currentText()));
  const int generations = vb::FixLong(vb::Val(cmbData[1]->currentText()));
  ui::UiServices& ui = ui::services();
  if (const QString error = common::SaveBackupSetting(hours, generations); !error.isEmpty()) {
    ui.msgBox(QStringLiteral("設定ファイル '%1' を書き込めませんでした。\r\n\r\n")
                      .arg(common::BackupSettingsFile()) +
                  error +
                  QStringLiteral("\r\n\r\n同じ名前のフォルダなどがあれば、削除するか名前を"
                                 "変えてから、もう一度 [ 変更 ] を押して下さい。"),
              ui::vbOKOnly, kErrorTitle);
    return;
  }
  common::WaitMs(500);
  common::TellDone(QStringLiteral("変更完了！"), ui::vbOKOnly, QString());
}

void frmバックアップ::cmdOpenFolder_Click() { qtui::OpenExplorer(common::BackupFolder()); }

void frmバックアップ::cmdClose_Click() { close(); }

// Handles key presses for the list, the comment box and the two setting lists; other events pass
// on. Returning true swallows the key. In the comment box ":" is answered with the message and
// dropped, while "a" goes through. Text from a paste or an input method does not come as such
// single keys, which is why cmdEdit_Click checks the whole comment.
bool frmバックアップ::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  const auto* key = static_cast<QKeyEvent*>(e);
  if (watched == lstBackup) {
    if (key->key() != Qt::Key_Delete) return false;
    cmd削除_Click();
    return true;
  }
  if (watched == txtComment) {
    const QString typed = key->text();
    if (typed.size() != 1 || !isRefusedNameChar(typed[0])) return false;
    ui::services().msgBox(refusedCharsText(), ui::vbOKOnly, QStringLiteral("使用不可"));
    return true;
  }
  // The settings lists: focus still moves on.
  return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

void frmバックアップ::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    if (!m_unloaded) {
      // Set before the connection is closed, so that a later close event does not close it a
      // second time, even if this attempt fails.
      m_unloaded = true;
      db::Cn().Close();
    }
    QWidget::closeEvent(e);
  });
}

QWidget* makeバックアップ(QWidget* parent) {
  return qtui::makeSelfDeleting<frmバックアップ>(parent);
}

}  // namespace settings
