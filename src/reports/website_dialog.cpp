/*
 * Shows a check box for each page group and the output folder, loads both from the open file's
 * settings and starts the site's build with them. The constructor creates the widgets and then
 * fills them through Form_Load, which runs again when another file takes the place of the one
 * read. m_readItem and m_readPath hold what was loaded, so that closing stores only real changes.
 * The handlers that store or build ask readFromOpenFile first: when it answers false, the choices
 * on screen have just been replaced and nothing may be written from them.
 */
#include "reports/website_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/data_stamp.h"
#include "common/shell_state.h"
#include "common/system_info.h"
#include "common/value_conv.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "qtui/error_guard.h"
#include "qtui/file_dialogs.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"
#include "reports/report_windows.h"
#include "reports/website.h"

namespace reports {

namespace {

using db::keys::T_保守::HTML_ITEM;
using db::keys::T_保守::HTML_PATH;

}  // namespace

frm公開用HTML作成::frm公開用HTML作成(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("公開用HTML作成"));
  auto* layout = new QVBoxLayout(this);

  FrShift = new QGroupBox(QStringLiteral("作成する一覧表"), this);
  auto* boxes = new QGridLayout(FrShift);
  for (int i = 0; i < kSiteGroupCount; ++i) {
    ChkShift[i] = new QCheckBox(QString::fromUtf16(siteGroups()[i].caption), FrShift);
    // Fills the grid in columns of six: group 7 goes to row 1, column 1. The index also ties the
    // box to its digit in the stored text, so reordering the groups changes what texts already
    // stored mean.
    boxes->addWidget(ChkShift[i], i % 6, i / 6);
  }
  layout->addWidget(FrShift);

  frAllCheck = new QGroupBox(this);
  auto* all = new QHBoxLayout(frAllCheck);
  const QString allCaptions[] = {QStringLiteral("全てOn"), QStringLiteral("全てOff")};
  for (int k = 0; k < 2; ++k) {
    cmdAllCheck[k] = new QPushButton(allCaptions[k], frAllCheck);
    all->addWidget(cmdAllCheck[k]);
    connect(cmdAllCheck[k], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, k] { cmdAllCheck_Click(k); }));
  }
  all->addStretch();
  layout->addWidget(frAllCheck);

  lblPath = new QLabel(this);
  layout->addWidget(lblPath);
  auto* pathRow = new QHBoxLayout;
  txtPath = new QLineEdit(this);
  txtPath->setReadOnly(true);
  txtPath->setMinimumWidth(320);
  pathRow->addWidget(txtPath, 1);
  cmd変更 = new QPushButton(QStringLiteral("変更"), this);
  pathRow->addWidget(cmd変更);
  layout->addLayout(pathRow);
  auto* nameRow = new QHBoxLayout;
  lblPathName = new QLabel(this);
  nameRow->addWidget(lblPathName, 1);
  cmdOpenFolder = new QPushButton(QStringLiteral("フォルダを開く"), this);
  cmdOpenFolder->setToolTip(QStringLiteral("HTMLを作成するフォルダを開きます"));
  nameRow->addWidget(cmdOpenFolder);
  layout->addLayout(nameRow);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmd開始 = new QPushButton(QStringLiteral("作成開始"), this);
  cmd閉じる = new QPushButton(QStringLiteral("閉じる"), this);
  buttons->addWidget(cmd開始);
  buttons->addWidget(cmd閉じる);
  layout->addLayout(buttons);

  connect(cmd変更, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd変更_Click(); }));
  connect(cmdOpenFolder, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdOpenFolder_Click(); }));
  connect(cmd開始, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd開始_Click(); }));
  connect(cmd閉じる, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd閉じる_Click(); }));
  // Form_Load sets the widgets at once, so all of them must exist by now.
  Form_Load();
  // This call comes from a notice and not from a button, so it needs its own error reporting
  // around it.
  m_follower = common::FollowMovedData(
      this, m_read, [this](unsigned) { qtui::runReportingErrors(this, [this] { Form_Load(); }); });
}

void frm公開用HTML作成::Form_Load() {
  qtui::SetTopMost(this, false);
  const common::ReadWatch read;
  const std::optional<SiteSettings> stored = ReadSiteSettings();
  lblPath->setText(QStringLiteral("HTMLの保存先は下記のパスになっています。"));
  // Neither the defaults nor an empty choice stand for what could not be
  // read: only 閉じる is left, and it writes nothing. A later read (another
  // file opened) that succeeds gives the choices back.
  m_readFailed = !stored;
  for (QWidget* w : std::initializer_list<QWidget*>{FrShift, frAllCheck, cmd変更, cmdOpenFolder})
    w->setEnabled(stored.has_value());
  if (!stored) {
    // Switched apart from the widgets above because a successful read alone does not turn it on:
    // showPathName also wants an existing folder.
    cmd開始->setEnabled(false);
    common::TellFailedRead(read, windowTitle(),
                           QStringLiteral("この画面からは何も保存せず、HTMLも作成しません。\r\n"
                                          "ほかのプログラムが書き込みを終えてから、開き直して"
                                          "ください。"));
    return;
  }
  QString item = stored->item;
  if (item.isEmpty()) item = QString::fromUtf16(kDefaultHtmlItem);
  // mid() past the end gives "", so a stored text shorter than the group count leaves the
  // remaining boxes clear: "101" ticks groups 0 and 2 only.
  for (int i = 0; i < kSiteGroupCount; ++i) ChkShift[i]->setChecked(item.mid(i, 1) == u"1");

  QString folder = stored->folder;
  // A folder that cannot be resolved is replaced on screen only; nothing is stored here.
  if (resolveHtmlFolder(folder).isEmpty())
    folder = common::GetSpecialFolderPath(common::CSIDL_COMMON_DOCUMENTS);
  txtPath->setText(folder);
  showPathName();
  // Taken from the boxes and not from the stored text: defaults filled in for an empty text, or
  // digits lacking at its end, then do not count as a change when the dialog closes. The
  // replacement folder is likewise kept as the path read.
  m_readItem = GetHtmlItem();
  m_readPath = folder;
  m_read.take();
}

// True lets the caller go on. After a reload it must stop, since the values now shown are not the
// ones the user acted on.
bool frm公開用HTML作成::readFromOpenFile() {
  if (!common::RefuseMovedData(
          m_read.moved(), windowTitle(),
          QStringLiteral("開いているファイルの選択を読み直しました。確かめてから、"
                         "もう一度操作してください。")))
    return true;
  Form_Load();
  return false;
}

void frm公開用HTML作成::showPathName() {
  QString folder = txtPath->text();
  lblPathName->setText(common::SpecialFolderName(folder));
  // The site is written only into a folder that exists: the one shown now.
  cmd開始->setEnabled(!m_readFailed && !resolveHtmlFolder(folder).isEmpty());
}

QString frm公開用HTML作成::GetHtmlItem() const {
  QString item;
  for (const QCheckBox* box : ChkShift) item += box->isChecked() ? u'1' : u'0';
  return item;
}

void frm公開用HTML作成::cmdAllCheck_Click(int index) {
  for (QCheckBox* box : ChkShift) box->setChecked(index == 0);
}

void frm公開用HTML作成::cmd変更_Click() {
  const QString chosen = qtui::BrowseFolder(this, QStringLiteral("HTML作成先"), txtPath->text(), 0);
  // Another file opened while the folder was being chosen: the choice was
  // made for the file before.
  if (!readFromOpenFile()) return;
  if (!chosen.isEmpty()) txtPath->setText(chosen);
  showPathName();
  // Stored at once, also when the choice was cancelled and the shown path stayed. m_readPath
  // follows, so that closing does not store the same path again.
  db::SetDt(HTML_PATH, txtPath->text());
  m_readPath = txtPath->text();
}

void frm公開用HTML作成::cmdOpenFolder_Click() { qtui::OpenExplorer(txtPath->text()); }

void frm公開用HTML作成::saveChangedChoices() {
  // Compares with the state at loading: a box ticked and cleared again writes nothing.
  if (GetHtmlItem() != m_readItem) db::SetDt(HTML_ITEM, GetHtmlItem());
  if (txtPath->text() != m_readPath) db::SetDt(HTML_PATH, txtPath->text());
}

void frm公開用HTML作成::cmd閉じる_Click() {
  // After a failed read the first test already prevents any store. If the file has changed, the
  // choices are read again and not saved, but the window closes all the same.
  if (!m_readFailed && readFromOpenFile()) saveChangedChoices();
  close();
}

void frm公開用HTML作成::cmd開始_Click() {
  if (!readFromOpenFile()) return;
  // Keeps the user from changing choices or starting a second run while the build is going on; the
  // window closes afterwards, so it is not enabled again.
  setEnabled(false);
  CreateWebsite(this, SiteSettings{GetHtmlItem(), txtPath->text()});
  db::CnCloseAll();
  shell::state().StopFlag = 0;
  close();
}

QWidget* make公開用HTML作成(QWidget* parent) {
  return qtui::makeSelfDeleting<frm公開用HTML作成>(parent);
}

}  // namespace reports
