/*
 * The window lists the roster files of one folder, shows the description stored in the selected
 * one, and deletes or renames one on request. The list widget is the state the handlers share:
 * they ask it for the selected name and build the path from that. The caller gets only a name,
 * left in InputDlgText and empty unless OK ran with a selection. Form_Load makes the first fill
 * and the one after a delete or rename, and starts the timer whose polling picks up names that
 * come and go. A file is changed only under a db::HoldForChange, taken after the user has
 * confirmed.
 */
#include "app/sample_window.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "app/roster_files.h"
#include "common/file_routines.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "db/db_error.h"
#include "db/file_change.h"
#include "db/file_peek.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "db/sqlite_files.h"
#include "model/db_import.h"
#include "qtui/error_guard.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"
#include "views/input_dlg.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMargin = 6;  // mx, my in pixels

// The roster files of the folder, by name.
QStringList listRosterFiles() {
  QStringList names;
  // The fixed order by name matters beyond the display: Timer1_Timer compares two listings with
  // ==, so the same files must come out in the same order.
  for (const QString& name :
       QDir(SampleFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    if (isRosterFileName(name)) names << name;
  return names;
}

}  // namespace

// Form_Load comes last because it needs the controls built and the signals connected: selecting
// the last used file there is what fills in its description.
frm作成例::frm作成例(QWidget* parent) : QDialog(parent) {
  setObjectName(u"frm作成例"_s);

  frTop = new QWidget(this);
  frTop->setObjectName(u"frTop"_s);
  // The x is provisional here and for the other right-hand controls: LayoutControls moves them to
  // the right edge and keeps their widths.
  frTop->setGeometry(0, kMargin, 200, 28);
  cmdReload = new QToolButton(frTop);
  cmdReload->setObjectName(u"cmdReload"_s);
  cmdReload->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  cmdReload->setGeometry(0, 0, 28, 28);
  cmdフォルダを開く = new QPushButton(u"フォルダを開く"_s, frTop);
  cmdフォルダを開く->setObjectName(u"cmdフォルダを開く"_s);
  cmdフォルダを開く->setGeometry(34, 0, 166, 28);

  Label1 = new QLabel(u"データベース名"_s, this);
  Label1->setObjectName(u"Label1"_s);
  lst作成例 = new QListWidget(this);
  lst作成例->setObjectName(u"lst作成例"_s);
  lst作成例->setGeometry(0, 58, 200, 200);
  lst作成例->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lst作成例->setContextMenuPolicy(Qt::CustomContextMenu);

  fr説明 = new QGroupBox(u"データベースの概要"_s, this);
  fr説明->setObjectName(u"fr説明"_s);
  fr説明->move(kMargin, 0);
  txt説明 = new QPlainTextEdit(fr説明);
  txt説明->setObjectName(u"txt説明"_s);
  txt説明->setReadOnly(true);

  chk次回自動起動 = new QCheckBox(u"次回から自動起動"_s, this);
  chk次回自動起動->setObjectName(u"chk次回自動起動"_s);
  chk次回自動起動->setToolTip(u"選択したデータベースを起動時に自動で開きます"_s);
  chk次回自動起動->resize(200, 24);

  frBottom = new QWidget(this);
  frBottom->setObjectName(u"frBottom"_s);
  frBottom->resize(200, 30);
  const QString captions[2] = {u"OK"_s, u"キャンセル"_s};
  for (int i = 0; i < 2; ++i) {
    cmd閉じる[i] = new QPushButton(captions[i], frBottom);
    cmd閉じる[i]->setObjectName(u"cmd閉じる"_s);
    cmd閉じる[i]->setProperty("index", i);
    // The buttons cover 0 to 96 and 104 to 200, which fills the 200 pixels of frBottom with a gap
    // of 8.
    cmd閉じる[i]->setGeometry(i * 104, 0, 96, 30);
    // The index is captured by value, since the loop variable is gone by the time a click arrives.
    connect(cmd閉じる[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd閉じる_Click(i); }));
  }

  mnuShortcut = new QMenu(u"ショートカットメニュー"_s, this);
  mnuShortcut->setObjectName(u"mnuShortcut"_s);
  mnuDelete = mnuShortcut->addAction(u"削除"_s);
  mnuDelete->setObjectName(u"mnuDelete"_s);
  mnuRename = mnuShortcut->addAction(u"名前の変更"_s);
  mnuRename->setObjectName(u"mnuRename"_s);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  // A short real interval: the two seconds are counted on the services'
  // clock, which tests move by hand.
  Timer1->setInterval(50);

  connect(cmdReload, &QToolButton::clicked, this,
          qtui::reportErrors(this, [this] { RefreshFileList(); }));
  connect(cmdフォルダを開く, &QPushButton::clicked, this,
          qtui::reportErrors(this, [] { qtui::OpenExplorer(SampleFolder()); }));
  // A mouse press makes the item current before it selects it: the
  // description follows the selection, which every click and key ends with.
  connect(lst作成例, &QListWidget::itemSelectionChanged, this,
          qtui::reportErrors(this, [this] { showDescription(); }));
  connect(lst作成例, &QListWidget::itemDoubleClicked, this,
          qtui::reportErrors(this, [this] { cmd閉じる_Click(0); }));
  connect(lst作成例, &QListWidget::customContextMenuRequested, this,
          qtui::reportErrors(this, [this](const QPoint& at) {
            // The position comes in viewport coordinates, so the viewport maps it, not the list.
            // The menu also opens with nothing selected; its two handlers then return at once.
            if (lst作成例->count() > 0) mnuShortcut->popup(lst作成例->viewport()->mapToGlobal(at));
          }));
  connect(mnuDelete, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { mnuDelete_Click(); }));
  connect(mnuRename, &QAction::triggered, this,
          qtui::reportErrors(this, [this] { mnuRename_Click(); }));
  connect(Timer1, &QTimer::timeout, this, qtui::reportErrors(this, [this] { pollClock(); }));

  // Sized before Form_Load, whose LayoutControls reads width() and height(); Qt holds back the
  // resize event of a hidden window until it is shown.
  resize(560, 360);
  Form_Load();
}

void frm作成例::choose() {
  // The close box answers as Cancel: only OK stores a name.
  conditions::inputDlgParam().InputDlgText = vb::Variant(QString());
  frm作成例 window;
  window.exec();
}

// Since this runs again after a delete or rename, a tick in the auto-start box that OK has not
// stored yet goes back to the stored value.
void frm作成例::Form_Load() {
  qtui::SetTopMost(this, false);
  mnuShortcut->hide();
  RefreshFileList();
  // Drops the selection RefreshFileList has kept, so that the stored last used file is marked, or
  // none if it is not in the folder.
  lst作成例->setCurrentRow(-1);
  const QString last = db::GetDtFromBase(db::keys::T_設定値::前回使用DB).toString();
  const QList<QListWidgetItem*> found = lst作成例->findItems(last, Qt::MatchExactly);
  if (!last.isEmpty() && !found.isEmpty()) lst作成例->setCurrentItem(found.first());
  LayoutControls();
  chk次回自動起動->setChecked(db::GetDtFromBase(db::keys::T_設定値::前回使用DB自動起動).toBool());
  m_lastTick = ui::services().tickMs();
  // Makes the next look count as a change, whatever m_seen still holds from before.
  m_seenOnce = false;
  Timer1->start();
}

void frm作成例::resizeEvent(QResizeEvent* event) {
  qtui::runReportingErrors(this, [&] {
    QDialog::resizeEvent(event);
    LayoutControls();
  });
}

// Works from the bottom right corner upwards, so the order counts: the check box needs the y of
// frBottom, the list that of the check box, and the description the x of the list. At 560 by 360,
// frBottom lands at 354, 324, the check box at y 294, the list gets a height of 294 - 58 = 236,
// and the description frame is 342 wide and 301 high.
void frm作成例::LayoutControls() {
  setWindowTitle(FOLDER_SAMPLE + u"の読込"_s);
  cmdフォルダを開く->setToolTip(FOLDER_SAMPLE + u"のフォルダを開きます。"_s);
  const int w = width(), h = height();
  frTop->move(w - frTop->width() - kMargin, frTop->y());
  frBottom->move(w - frBottom->width() - kMargin, h - frBottom->height() - kMargin);
  chk次回自動起動->move(w - chk次回自動起動->width() - kMargin,
                        frBottom->y() - chk次回自動起動->height() - kMargin);
  // In a very low window the check box rises above the top of the list; the height then stops at 0
  // instead of going negative.
  lst作成例->setGeometry(w - lst作成例->width() - kMargin, lst作成例->y(), lst作成例->width(),
                         std::max(0, chk次回自動起動->y() - lst作成例->y()));
  Label1->setGeometry(lst作成例->x(), lst作成例->y() - 20, lst作成例->width(), 18);
  const int top = lst作成例->y() - 5;
  fr説明->setGeometry(fr説明->x(), top, std::max(0, lst作成例->x() - fr説明->x() - kMargin),
                      std::max(0, h - top - kMargin));
  // Below the frame's title, which Qt draws inside the frame.
  txt説明->setGeometry(4, 20, std::max(0, fr説明->width() - 8), std::max(0, fr説明->height() - 24));
}

void frm作成例::RefreshFileList() {
  shell::state().SamplePath = SampleFolder();
  const QString selected = selectedName();
  // Blocked so that emptying and refilling the list does not run showDescription, which opens a
  // file, for passing selections.
  lst作成例->blockSignals(true);
  lst作成例->clear();
  lst作成例->addItems(listRosterFiles());
  lst作成例->setCurrentRow(-1);
  lst作成例->blockSignals(false);
  const QList<QListWidgetItem*> found = lst作成例->findItems(selected, Qt::MatchExactly);
  // Done with signals on again, so the description of the file kept is read afresh.
  if (!selected.isEmpty() && !found.isEmpty()) lst作成例->setCurrentItem(found.first());
}

// Qt keeps the current item apart from the selected one, so both are asked. An empty result means
// no file, and callers must test for it before building a path.
QString frm作成例::selectedName() const {
  const QListWidgetItem* item = lst作成例->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

QString frm作成例::pathOf(const QString& name) const { return paths::join(SampleFolder(), name); }

bool frm作成例::isOpenFile(const QString& name) const {
  return model::isOpenDatabase(pathOf(name));
}

bool frm作成例::refused(const db::HoldForChange& hold) const {
  if (hold.refusal().isEmpty()) return false;
  ui::services().msgBox(db::InWords(hold.refusal()), ui::vbOKOnly | ui::vbExclamation, u"使用中"_s);
  return true;
}

void frm作成例::showDescription() {
  const QString name = selectedName();
  // A file that cannot be read leaves the box empty; the window stays usable.
  const std::optional<QString> text =
      name.isEmpty() ? std::nullopt : db::PeekText(pathOf(name), u"select 説明 from T_PrimeData"_s);
  txt説明->setPlainText(text.value_or(QString()));
}

void frm作成例::cmd閉じる_Click(int index) {
  if (index == 0) {
    // With nothing selected this gives the same empty answer as Cancel, yet the auto-start choice
    // below is still stored.
    conditions::inputDlgParam().InputDlgText = vb::Variant(selectedName());
    db::SetDtToBase(db::keys::T_設定値::前回使用DB自動起動,
                    vb::Variant(chk次回自動起動->isChecked()));
  } else {
    conditions::inputDlgParam().InputDlgText = vb::Variant(QString());
  }
  Timer1->stop();
  close();
}

void frm作成例::mnuDelete_Click() {
  const QString name = selectedName();
  if (name.isEmpty()) return;
  ui::UiServices& ui = ui::services();
  // Cancel is the default button, so a stray Enter deletes nothing.
  if (ui.msgBox(name + u" を削除します。よろしいですか？"_s, ui::vbOKCancel | ui::vbDefaultButton2,
                u"削除確認"_s) != ui::vbOK)
    return;
  // The file the program works on stays; other names are removed exactly,
  // never as a pattern.
  if (isOpenFile(name) || !isRosterFileName(name)) {
    ui.msgBox(vb::errorText(vb::errPermissionDenied), ui::vbOKOnly, shell::state().AppTitle);
  } else if (db::HoldForChange hold(pathOf(name)); !refused(hold)) {
    if (const QString error = hold.remove(); !error.isEmpty())
      ui.msgBox(error, ui::vbOKOnly, shell::state().AppTitle);
  }
  Form_Load();
  // The refill runs with signals blocked, so an emptied list does not clear the deleted file's
  // text by itself.
  if (lst作成例->count() == 0) txt説明->clear();
}

void frm作成例::mnuRename_Click() {
  const int position = lst作成例->currentRow();
  const QString name = selectedName();
  if (name.isEmpty()) return;
  ui::UiServices& ui = ui::services();
  QString proposal = name;
  // Asks until the rename succeeds or the user gives up; an empty name, a declined confirmation or
  // a file in use also ends it. After a name that is too long or a failed move, the typed text
  // becomes the next proposal, so it can be corrected.
  for (;;) {
    bool cancelled = false;
    const QString typed = ui.inputBox(u"変更後のファイル名を入力して下さい。"_s,
                                      u"ファイル名変更"_s, proposal, &cancelled);
    if (cancelled || typed.isEmpty()) return;
    // A name the file could be opened under but never written.
    if (const QString tooLong = db::describeIfDatabasePathTooLong(pathOf(typed));
        isRosterFileName(typed) && !tooLong.isEmpty()) {
      ui.msgBox(tooLong, ui::vbOKOnly | ui::vbExclamation, shell::state().AppTitle);
      proposal = typed;
      continue;
    }
    if (ui.msgBox(
            name + u" を"_s + u"\r\n"_s + typed + u"\r\n"_s + u"に変更します。よろしいですか？"_s,
            ui::vbOKCancel | ui::vbDefaultButton2, u"リネーム確認"_s) != ui::vbOK)
      return;
    // When either test fails the move is skipped, and control falls to the failure box below and
    // then back to the question.
    if (!isOpenFile(name) && isRosterFileName(typed)) {
      bool moved = false;
      {
        // Given up before the list is read again from the files.
        db::HoldForChange hold(pathOf(name));
        if (refused(hold)) return;
        // moveTo answers with an error text, empty on success; only whether it is empty is used
        // here.
        moved = hold.moveTo(pathOf(typed)).isEmpty();
      }
      if (moved) {
        Form_Load();
        lst作成例->setCurrentRow(position);
        return;
      }
    }
    ui.msgBox(u"リネームに失敗しました。入力したファイル名の文字を確認して下さい。"_s, ui::vbOKOnly,
              shell::state().AppTitle);
    proposal = typed;
  }
}

// The timer fires every 50 ms, but the folder is looked at only once 2000 ms have passed on the
// services' clock. With the last look at 10000, a call at 11999 returns and one at 12040 looks;
// the next is then due at 14040, so delays are not made up.
void frm作成例::pollClock() {
  const qint64 now = ui::services().tickMs();
  if (now - m_lastTick < kTimerMs) return;
  // Set before the look, so that one that raises an error is tried again after two seconds, not at
  // the next 50 ms tick.
  m_lastTick = now;
  Timer1_Timer();
}

void frm作成例::Timer1_Timer() {
  // The folder's listing, not its time stamp: a copy within the same second
  // as the last look would leave the time unchanged.
  const QStringList names = listRosterFiles();
  // The flag is needed for an empty folder: its listing equals the initial m_seen, and the first
  // look would otherwise pass as unchanged.
  if (m_seenOnce && names == m_seen) return;
  m_seenOnce = true;
  m_seen = names;
  RefreshFileList();
}

}  // namespace app
