/*
 * Replaces the database password in two stages. The constructor reads the stored password once;
 * checkOld compares the typed one with it and uncovers the frame that holds the new-password
 * boxes. From there change writes the new password to the file, then to the shared state, then
 * into the base database. A refusal up to the file write keeps the window open, while a database
 * error after it is told in a box and the window closes all the same.
 */
#include "qtui/db_password_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/command_reads.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "db/db_connections.h"
#include "db/db_password.h"
#include "db/password.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"

namespace qtui {

namespace {

constexpr int kModal = ui::vbOKOnly | ui::vbSystemModal;

QLineEdit* passwordBox(QWidget* parent, double points) {
  auto* box = new QLineEdit(parent);
  box->setEchoMode(QLineEdit::Password);
  box->setFont(gothicFont(points, true));
  return box;
}

}  // namespace

DbPasswordWindow::DbPasswordWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("データベースパスワード");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(twipsToPx(4620), twipsToPx(2820));
  (new QLabel("旧パスワードを入力", this))->setGeometry(12, 8, 200, 20);
  txtOldPasswd = passwordBox(this, 12);
  txtOldPasswd->setGeometry(12, 30, 200, 26);
  cmdOk = new QPushButton("OK", this);
  cmdOk->setGeometry(224, 30, 60, 26);
  fraPassWd = new QWidget(this);
  // Covers the window below the old-password row. The size must be fixed before this, as width()
  // and height() are read here.
  fraPassWd->setGeometry(0, 64, width(), height() - 64);
  (new QLabel("新パスワード", fraPassWd))->setGeometry(12, 4, 120, 20);
  txtNewPassWd = passwordBox(fraPassWd, 14.25);
  txtNewPassWd->setGeometry(12, 24, 200, 28);
  (new QLabel("確認", fraPassWd))->setGeometry(12, 56, 120, 20);
  txtConPassWd = passwordBox(fraPassWd, 14.25);
  txtConPassWd->setGeometry(12, 76, 200, 28);
  cmdChange = new QPushButton("変更", fraPassWd);
  cmdChange->setGeometry(224, 24, 70, 28);
  cmdCancel = new QPushButton("キャンセル", fraPassWd);
  cmdCancel->setGeometry(224, 76, 70, 28);
  fraPassWd->hide();
  // Enter in a box presses no button: in the old-password box it checks
  // once through its own handler, in the others it does nothing.
  for (QPushButton* b : {cmdOk, cmdChange, cmdCancel}) b->setAutoDefault(false);

  connect(cmdOk, &QPushButton::clicked, this,
          qtui::reportErrors(this, &DbPasswordWindow::checkOld));
  connect(txtOldPasswd, &QLineEdit::returnPressed, this,
          qtui::reportErrors(this, &DbPasswordWindow::checkOld));
  connect(cmdChange, &QPushButton::clicked, this,
          qtui::reportErrors(this, &DbPasswordWindow::change));
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Only this box is filtered; eventFilter tells it apart by its pointer.
  txtNewPassWd->installEventFilter(this);

  SetTopMost(this, false);
  const shell::ShellState& s = shell::state();
  m_stored = db::GetDbPassword(paths::join(s.SharePath, "DbPass"), &m_unread);
}

void DbPasswordWindow::showEvent(QShowEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QDialog::showEvent(e);
    txtOldPasswd->setFocus();
  });
}

// Shared by both refusals, the wrong password in checkOld and the early key in eventFilter. The
// focus moves first because SendSelectLine is given no box to act on.
void DbPasswordWindow::backToOld() {
  txtOldPasswd->setFocus();
  SendSelectLine();
}

void DbPasswordWindow::checkOld() {
  ui::UiServices& ui = ui::services();
  // An unreadable file is not an empty password: without a value there is nothing to compare, and
  // the dereference below needs one. A stored empty password would match an empty box.
  if (!m_stored) {
    ui.msgBox("パスワードファイルを読み込めないため、旧パスワードを確かめられません。\r\n\r\n" +
                  m_unread + "\r\n\r\nパスワードは変更できません。",
              kModal | ui::vbExclamation, QString());
    return;
  }
  // Set anew at each check, so a wrong entry after a right one takes the acceptance back, though
  // the frame stays shown.
  m_accepted = txtOldPasswd->text() == *m_stored;
  if (!m_accepted) {
    ui.msgBox("旧パスワードが違います。\r\n\r\n注意：大/小文字も区別されます", kModal, QString());
    backToOld();
    return;
  }
  ui.msgBox("パスワードOK", kModal, QString());
  fraPassWd->show();
  txtNewPassWd->setFocus();
}

bool DbPasswordWindow::eventFilter(QObject* o, QEvent* e) {
  // Reached when the old password was checked again and found wrong with the frame already open.
  // Returning true keeps the key from the box, which is cleared along with its confirmation.
  if (o == txtNewPassWd && e->type() == QEvent::KeyPress && !m_accepted) {
    ui::services().msgBox("旧パスワードを入力して下さい。", kModal, QString());
    txtNewPassWd->clear();
    txtConPassWd->clear();
    backToOld();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

// The database gets the new password's hash itself; no other program is
// asked to set it.
void DbPasswordWindow::change() {
  ui::UiServices& ui = ui::services();
  if (txtNewPassWd->text().isEmpty()) {
    ui.msgBox("新しいパスワードを入力して下さい。", kModal, QString());
    txtNewPassWd->setFocus();
    return;
  }
  if (txtConPassWd->text() != txtNewPassWd->text()) {
    ui.msgBox("確認用パスワードが違います。", kModal, QString());
    txtConPassWd->setFocus();
    txtConPassWd->selectAll();
    return;
  }
  shell::ShellState& s = shell::state();
  const QString password = txtNewPassWd->text();
  // An empty text means success. The file goes first: if it cannot be written, the shared state
  // and the database are left as they were.
  const QString fileError = db::SetDbPassword(password);
  if (!fileError.isEmpty()) {
    ui.msgBox(fileError, kModal | ui::vbCritical, "変更未完了");
    return;
  }
  s.Db_Password = password;
  common::TellDone("変更完了！", kModal, QString());

  const QString base = paths::join(s.DbBasePath, s.DbNameOrg);
  // The program's own connection is closed before the base database is opened through cn.
  db::CloseDb();
  db::Connection cn;
  QString error;
  if (db::CnOpenObj(cn, base) != 0)
    error = cn.error().text();
  else if (!db::setDbPassword(cn, password))
    error = cn.error().text();
  cn.Close();
  // The trial opening with the new password runs only when no step before it failed, so the first
  // error is the one told.
  if (error.isEmpty()) error = db::CnOpenCheck(base, s.Db_Password);
  if (!error.isEmpty())
    ui.msgBox(error + "\r\n\r\n後で、「" + s.DbNameOrg +
                  "」のデータベースパスワードも同時に変更して下さい。",
              kModal | ui::vbExclamation, "変更未完了");
  // Also reached after a database error, since the file and the shared state already hold the new
  // password.
  accept();
}

}  // namespace qtui
