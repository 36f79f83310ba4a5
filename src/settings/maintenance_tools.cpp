// The maintenance window's tools: the database page (shared folder, path
// information, compaction, the import from Quorvane), the random series on
// the last page, and the imports of the table list.

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/share_path.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "conditions/raw_key_writes.h"
#include "db/db_connections.h"
#include "db/failed_steps.h"
#include "db/schema_upgrade.h"
#include "db/transaction.h"
#include "model/db_import.h"
#include "model/db_tools.h"
#include "model/holiday_list.h"
#include "model/period_load.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/file_dialogs.h"
#include "settings/maintenance_window.h"
#include "settings/settings_tab.h"

namespace settings {

namespace {

const QString kImportError = QStringLiteral("インポートエラー");
// The one table importOneTable does not copy itself: its rows are chosen by member in a panel.
const QString kShiftTable = QStringLiteral("T_勤務表");
const QString kConfirm = QStringLiteral("\r\n\r\nよろしいですか？");

// Each part gets a NUL after it, the last one included: {"A", "*.a"} becomes "A", NUL, "*.a", NUL.
// This is the filter form the file dialogs are given.
QString nulJoined(std::initializer_list<QString> parts) {
  QString s;
  for (const QString& p : parts) s += p + QChar(0);
  return s;
}

// The path panel lays its text out again whenever its width changes.
class DbInfoPanel : public QWidget {
 public:
  DbInfoPanel(QWidget* parent, std::function<void()> onResize)
      : QWidget(parent), m_onResize(std::move(onResize)) {}

 protected:
  // The base class handles the event first; the callback then measures the panel at its new size.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    m_onResize();
  }

 private:
  std::function<void()> m_onResize;
};

}  // namespace

// Builds the database page. The click handlers reach the dialogs through chooseFile and
// chooseFolder, so both are set before any button is connected. Label4 to Label6 must already
// exist, as they are placed in the layouts here.
void frm保守::addDatabaseTools(QWidget* page) {
  chooseFile = [this](const QString& title, const QString& filter, int filterIndex, int flags) {
    return qtui::ShowOpenDialog(this, shell::state().DbPath, filterIndex, title, filter, flags,
                                QString());
  };
  chooseFolder = [this](const QString& title, const QString& start) {
    return qtui::BrowseFolder(this, title, start,
                              qtui::BIF_RETURNONLYFSDIRS | qtui::BIF_NONEWFOLDERBUTTON);
  };
  // Starts from the default hooks and replaces only the folder choice, which goes through
  // chooseFolder like the one for the shared folder.
  quorvaneHooks = model::defaultQuorvaneHooks();
  quorvaneHooks.pickFolder = [this](const QString& prompt, const QString& start) {
    return chooseFolder(prompt, start);
  };

  cmd共有データベース指定[0] = new QPushButton(QStringLiteral("共有データベース指定"), page);
  cmd共有データベース指定[0]->setToolTip(QStringLiteral("共有デーtベースを設定／変更します。"));
  cmd共有データベース指定[1] = new QPushButton(QStringLiteral("共有解除"), page);
  cmd共有データベース指定[1]->setToolTip(QStringLiteral("共有を解除します。"));
  cmdパス情報表示 = new QPushButton(QStringLiteral("Path Info."), page);
  cmdパス情報表示->setToolTip(QStringLiteral("パス情報を表示します。"));
  cmdパス情報表示->setProperty(kTagProperty, QStringLiteral("0"));
  cmdInportDataFromBrisolt = new QPushButton(QStringLiteral("Quorvaneからインポート"), page);
  cmdInportDataFromBrisolt->setToolTip(QStringLiteral("Quorvaneのデータをインポートします。"));
  cmdDbOptimize = new QPushButton(QStringLiteral("データベースの修復/最適化"), page);

  // The callback can come before the scroll bar is made, and layoutDbInfo needs both the bar and
  // the label, hence the test.
  picDbInfo = new DbInfoPanel(page, [this] {
    if (hsDbInfo) layoutDbInfo();
  });
  // The panel is put into no layout: it starts with no width, and cmdパス情報表示_Click places and
  // widens it by hand.
  picDbInfo->resize(0, 44);
  picDbInfo->hide();
  txtDbInfo = new QLabel(picDbInfo);
  txtDbInfo->setToolTip(QStringLiteral("DB：データベースのパス\nShare：共有データベースのパス"));
  hsDbInfo = new QScrollBar(Qt::Horizontal, picDbInfo);

  auto* share = new QHBoxLayout;
  share->addWidget(cmd共有データベース指定[0]);
  share->addWidget(cmd共有データベース指定[1]);
  share->addWidget(cmdパス情報表示);
  share->addWidget(Label4);
  share->addStretch();
  auto* tools = new QVBoxLayout;
  tools->addLayout(share);
  // Each help label sits beside the tool it explains.
  for (const auto& [button, help] :
       {std::pair{cmdInportDataFromBrisolt, Label6}, std::pair{cmdDbOptimize, Label5}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(help);
    row->addStretch();
    tools->addLayout(row);
  }
  auto* l = new QVBoxLayout(page);
  l->addLayout(tools);
  l->addStretch();

  for (int i = 0; i < 2; ++i)
    connect(cmd共有データベース指定[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd共有データベース指定_Click(i); }));
  connect(cmdパス情報表示, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmdパス情報表示_Click));
  connect(hsDbInfo, &QScrollBar::valueChanged, this,
          qtui::reportErrors(this, &frm保守::hsDbInfo_Change));
  connect(cmdInportDataFromBrisolt, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmdInportDataFromBrisolt_Click));
  connect(cmdDbOptimize, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmdDbOptimize_Click));
  // Comes last because it fills the label and lays out the scroll bar made above.
  ShowPathInfo();
}

// The combo box stays empty here; FillRandomSeriesCombo gives it its items and the stored choice.
void frm保守::addOtherTools(QWidget* page) {
  cmb乱数系列 = new QComboBox(page);
  txt乱数系列 = new QLabel(
      QStringLiteral(">0:次の乱数系列\r\n=0:直前の乱数系列\r\n<0:常に同じ乱数系列\r\n"), page);
  auto* l = new QGridLayout(page);
  l->addWidget(new QLabel(QStringLiteral("乱数系列"), page), 0, 0);
  l->addWidget(cmb乱数系列, 0, 1);
  l->addWidget(txt乱数系列, 0, 2, Qt::AlignTop);
  l->setColumnStretch(3, 1);
  l->setRowStretch(1, 1);
  connect(cmb乱数系列, &QComboBox::activated, this,
          qtui::reportErrors(this, &frm保守::cmb乱数系列_Click));
}

// Puts the path in use on the first line and the shared one on the second. The label takes its new
// size before layoutDbInfo, which works from its width.
void frm保守::ShowPathInfo() {
  QString shared;
  common::ShareFileRead(shared);
  txtDbInfo->setText(shell::state().SharePath + QStringLiteral(" | DB        \n") + shared +
                     QStringLiteral(" | ShareDB   "));
  txtDbInfo->adjustSize();
  layoutDbInfo();
}

// The text sits at the panel's right edge; scrolling left moves it right.
void frm保守::layoutDbInfo() {
  const int width = picDbInfo->width();
  const int bar = hsDbInfo->sizeHint().height();
  hsDbInfo->setGeometry(0, picDbInfo->height() - bar, width, bar);
  // The bar runs from a negative minimum to 0. A panel 400 wide with a text of 700 gives -200,
  // with steps of 2 and 20. A text narrower than the panel would give a positive number, so the
  // range is cut to 0 and the steps stay at 1.
  const int min = -static_cast<int>(std::lround(2.0 / 3.0 * (txtDbInfo->width() - width)));
  hsDbInfo->setRange(std::min(min, 0), 0);
  hsDbInfo->setSingleStep(std::max(1, -min / 100));
  hsDbInfo->setPageStep(std::max(1, -min / 10));
  hsDbInfo->setValue(0);
  // Called directly because setValue sends no signal when the value is 0 already, and the label
  // must be moved for the new width all the same.
  hsDbInfo_Change();
}

// With a panel of 400 and a text of 700, value 0 puts the label at -300, its right edge on the
// panel's; value -200 puts it at -100.
void frm保守::hsDbInfo_Change() {
  txtDbInfo->move(picDbInfo->width() - txtDbInfo->width() - hsDbInfo->value(), 3);
}

void frm保守::cmdパス情報表示_Click() {
  // The button's tag holds the state of the panel, "1" for open and "0" for closed, and is
  // switched at the end of each click.
  const bool open = cmdパス情報表示->property(kTagProperty).toString() == u"1";
  // The panel floats to the right of the button's row, over the page.
  const QRect row = cmdパス情報表示->geometry().united(Label4->geometry());
  picDbInfo->move(row.right() + 6, std::max(0, row.top() - 6));
  picDbInfo->raise();
  // The room left on the page to the right of the panel, less a margin and at least 0. It depends
  // on the panel's x, so the panel is moved first.
  const int full = std::max(0, fraTabStrip[0]->width() - picDbInfo->x() - 40);
  qtui::AnimateCtrlWidth(picDbInfo, open ? full : 0, open ? 0 : full, 700, false);
  picDbInfo->setVisible(!open);
  cmdパス情報表示->setProperty(kTagProperty, open ? QStringLiteral("0") : QStringLiteral("1"));
  // Fits the text and the scroll bar to the width the panel has in the end.
  layoutDbInfo();
}

// Index 0 asks for a folder to share, index 1 ends the sharing. Both answer whether anything
// changed, and the path text is read again only then.
void frm保守::cmd共有データベース指定_Click(int index) {
  const bool changed = index == 0 ? model::SetShareFolder([this](const QString& start) {
    return chooseFolder(QStringLiteral("共有データベースのフォルダを選択して下さい。"), start);
  })
                                  : model::ReleaseShareFolder();
  if (changed) ShowPathInfo();
}

// The page's tag is taken before the import and put back after it, so a change made to it
// meanwhile does not last. A result of -1 closes the window.
void frm保守::cmdInportDataFromBrisolt_Click() {
  const QVariant tag = fraTabStrip[0]->property(kTagProperty);
  const int result = model::ImportData(quorvaneHooks);
  fraTabStrip[0]->setProperty(kTagProperty, tag);
  if (result == -1) close();
}

// Several files can be chosen at once; splitSelection makes a list of the dialog's answer, and an
// empty list ends the command. The question has Cancel as its default button.
void frm保守::cmdDbOptimize_Click() {
  ui::UiServices& ui = ui::services();
  const QStringList files = model::splitSelection(
      chooseFile(QStringLiteral("ファイル名の読込み"),
                 nulJoined({QStringLiteral("データベースファイル(*.md?)"), QStringLiteral("*.md?"),
                            QStringLiteral("すべてのファイル(*.*)"), QStringLiteral("*.*")}),
                 1, qtui::OFN_ALLOWMULTISELECT));
  if (files.isEmpty()) return;
  if (ui.msgBox(QStringLiteral("修復/最適化を開始します。") + kConfirm,
                ui::vbOKCancel | ui::vbDefaultButton2, QStringLiteral("開始確認")) != ui::vbOK)
    return;
  // The splash stays up during the work and the message that follows; the call with an empty text
  // at the end takes it down after success and failure alike.
  common::DspSplash(QStringLiteral("修復／最適化中・・・・・"));
  const QString error = model::CompactFiles(files);
  if (error.isEmpty()) {
    common::TellDone(QStringLiteral("修復/最適化完了！"), ui::vbOKOnly, QString());
  } else {
    // The box names the file and why it could not be read.
    common::NoteFailedReadsTold();
    ui.msgBox(error, ui::vbOKOnly, QStringLiteral("エラー発生"));
  }
  common::DspSplash(QString());
}

// m_loading is true while the items are filled in and gets its former value back on leaving, so
// cmb乱数系列_Click stores nothing in the meantime.
void frm保守::FillRandomSeriesCombo() {
  const QScopedValueRollback loading(m_loading, true);
  cmb乱数系列->clear();
  cmb乱数系列->addItems(model::RandomSeriesItems());
  cmb乱数系列->setCurrentText(model::RandomSeriesText());
}

void frm保守::cmb乱数系列_Click() {
  if (!m_loading) model::StoreRandomSeries(cmb乱数系列->currentText());
}

// Gives "" both when the dialog is cancelled and when the chosen database is the one in use. The
// second case has been told by then, so callers simply stop.
QString frm保守::chooseSource() {
  const QString file = chooseFile(
      QStringLiteral("データベース選択"),
      nulJoined({QStringLiteral("全てのファイル(*.*)"), QStringLiteral("*.*"),
                 QStringLiteral("MS DB ファイル(*.mdb;*.mde)"), QStringLiteral("*.mdb;*.mde")}),
      2, 0);
  if (file.isEmpty()) return {};
  if (model::isOpenDatabase(file)) {
    ui::services().msgBox(QStringLiteral("使用中のデータベースからはインポートできません！"),
                          ui::vbOKOnly, kImportError);
    return {};
  }
  return file;
}

// `row` counts from 1 as in the table list, whose row 0 is the heading, while m_rows counts from
// 0: row 1 is m_rows[0]. The import asks first, then copies and reloads as one change.
void frm保守::importOneTable(int row) {
  const QString file = chooseSource();
  if (file.isEmpty()) return;
  const QString table = m_rows[row - 1].table;
  // The shift table only opens its panel here; cmd勤務インポート_Click does the import after a member or
  // everyone has been chosen.
  if (table == kShiftTable) {
    openShiftPanel(file);
    return;
  }
  ui::UiServices& ui = ui::services();
  // Takes its reason from the connection's last error, so it has to be called before another
  // database call replaces that error.
  const auto unreadable = [&] {
    common::NoteFailedReadsTold();
    ui.msgBox(file + QStringLiteral(" を読み込めませんでした。\r\n\r\n") + db::Cn().error().text(),
              ui::vbOKOnly, kImportError);
  };
  // True only if the file has the table. A file that cannot be read and a table that is missing
  // each get their own message, so the caller just returns.
  const auto present = [&] {
    const std::optional<bool> found = model::TableExistsInDb(file, table);
    if (!found) {
      unreadable();
      return false;
    }
    if (!*found)
      ui.msgBox(QStringLiteral("指定のデータベースには、「 ") + table +
                    QStringLiteral(" 」が存在しません！"),
                ui::vbOKOnly, kImportError);
    return *found;
  };
  // A table others name by key is read first: the question names the
  // owners the import deletes and the keys it gives while others name them.
  const QString lead =
      file + QStringLiteral(" の \r\n") + table + QStringLiteral(" をインポートします。");
  // Stays equal to `lead` unless the table has keys with something to ask about; the comparison
  // further down relies on this.
  QString question = lead;
  conditions::KeysAgreed agreed;
  long rowsNow = 0;
  const std::optional<conditions::KeyTable> keys = conditions::KeyTableOf(table);
  if (keys) {
    if (!present()) return;
    // The rows of the current database and those of the file, compared below to find which owners
    // would go and which keys would pass to another.
    const std::optional<std::vector<conditions::OwnerRow>> now = conditions::ReadOwnerRows(*keys),
                                                           then = conditions::ReadOwnerRows(*keys,
                                                                                            file);
    if (!now || !then) return unreadable();
    // No text means the import must not go on. `agreed` takes up what the question covers and is
    // handed to FollowRawKeyWrite, so the write is held to what the user accepted.
    const std::optional<QString> asked = conditions::RawWriteQuestionText(
        *keys, conditions::PlanOwnerRows(*now, *then, false), lead, &agreed, kImportError);
    if (!asked) return;
    question = *asked;
    rowsNow = static_cast<long>(now->size());
  }
  // When the question says more than the plain lead, Cancel is the default button, so that Enter
  // alone does not accept the consequences.
  if (ui.msgBox(question + kConfirm, ui::vbOKCancel | (question != lead ? ui::vbDefaultButton2 : 0),
                QStringLiteral("インポート確認")) != ui::vbOK) {
    // Rows whose names differ from those of owners deleted here were asked
    // about: the table stays as it is, perhaps as 初期化 left it empty.
    if (!agreed.takenOver.empty())
      ui.msgBox(
          QStringLiteral("%1 をインポートしていません。何も書き込んでいないため、%1 は今のまま"
                         "（%2 行）です。")
              .arg(table)
              .arg(rowsNow),
          ui::vbOKOnly | ui::vbInformation, QStringLiteral("インポート中止"));
    return;
  }
  // A table with keys was looked up before its question; the others are looked up only now, after
  // the answer.
  if (!keys && !present()) return;
  // The table imported, what names the keys it moves, and the roster that
  // shows it (the reservations) are one change of the file.
  const QString notDone = QStringLiteral("次をインポートしていません：\r\n・") + table;
  // Opened after the last question, so no dialog waits for an answer while the change is pending.
  db::CommandChange change;
  conditions::RawKeyWrite written;
  // CopyTableFromDb reports success as 0, which is turned into true here.
  const auto copy = [&] { return model::CopyTableFromDb(table, file, keys.has_value()) == 0; };
  // A table with keys is copied inside FollowRawKeyWrite, which also takes care of what names
  // those keys; any other table is copied directly.
  if (!(keys ? conditions::FollowRawKeyWrite(*keys, copy, agreed, false, &written) : copy())) {
    // The error is saved before the rollback, since that is database work too and could replace
    // it.
    const db::Error error = db::Cn().error();
    change.rollback();
    // A refusal or failure noted in `written` is explained in terms of the keys; otherwise the
    // saved error is told as a failed step.
    if (!written.refusal.isEmpty() || !written.failure.ok())
      conditions::TellRawKeyNotWritten(written, notDone, kImportError);
    else
      db::TellFailedStep(error, notDone, kImportError, ui::vbOKOnly);
    return;
  }
  {
    // The display is brought up to date inside the load, and the change is committed there only if
    // no read failed.
    const model::PeriodLoad load(QStringLiteral("インポート"));
    tableChanged(table);
    if (!load.failed()) change.commit();
  }
  // The messages about moved keys and completion come only after a successful commit.
  if (!change.commit()) return;
  if (keys) conditions::TellRawKeyWritten(written);
  common::TellDone(table + QStringLiteral(" インポート完了"), ui::vbOKOnly,
                   QStringLiteral("正常終了"));
}

// Imports the shifts of one member or of everyone from the file named in the panel. The source is
// read and its shift numbers checked before the question, so a file that does not fit is turned
// away before any current row is deleted.
void frm保守::cmd勤務インポート_Click() {
  ui::UiServices& ui = ui::services();
  const QString item = cmb個人別->currentText();
  const QString source = txtSrcDbName->text();
  const QString id = model::SplitMemberItem(item, 0);
  // "*" stands for everyone and becomes an empty optional. For a single member the number comes
  // from the item's data, not from its text.
  const std::optional<int32_t> member =
      id == u"*" ? std::nullopt : std::optional<int32_t>(cmb個人別->currentData().toInt());
  model::SourceShiftRows rows;
  if (!model::ReadSourceShiftRows(source, member, rows)) {
    ui.msgBox(db::Cn().error().text(), ui::vbOKOnly, QString());
    return;
  }
  // Each shift number in the source must exist in the current shift types; a single unknown one
  // stops the whole import and is listed in the message.
  const QString unknown = model::UnknownShiftNumbers(rows.shiftNumbers);
  if (!unknown.isEmpty()) {
    ui.msgBox(QStringLiteral("現在の種別表に、以下の勤務番号が存在しません！\r\n\r\n") + unknown +
                  QStringLiteral("\r\n\r\n処理を中止します。"),
              ui::vbOKOnly, QStringLiteral("異常終了"));
    return;
  }
  const QString text = member ? QStringLiteral("ID=") + id + QStringLiteral(":「") +
                                    model::SplitMemberItem(item, 1) +
                                    QStringLiteral("」さんの勤務データをインポートし、入替えます。")
                              : QStringLiteral("全員の勤務データをインポートし、入替えます。");
  if (ui.msgBox(text + QStringLiteral("\r\n（現在のデータは消去されます。）") + kConfirm,
                ui::vbOKCancel, QStringLiteral("インポート確認")) != ui::vbOK)
    return;
  const int64_t added = model::ImportShiftRows(source, member);
  // Only a negative number is a failure; 0 means that the source had no rows to add.
  if (added < 0) {
    ui.msgBox(QStringLiteral("初期化に失敗しました！\r\n\r\n") + db::Cn().error().text(),
              ui::vbOKOnly, QStringLiteral("異常終了"));
    return;
  }
  common::TellDone(
      QStringLiteral("正常終了 ") + QString::number(added) + QStringLiteral(" 個のデータ"),
      ui::vbOKOnly, QString());
  // Reached only after a successful import, so a cancelled or failed one leaves the page unmarked.
  markDirty(fraTabStrip[0]);
}

// No safety copy of the database is made: the import and the reload that
// follows it are one change of the file, and a failure leaves every table
// as it was. Done is said once the reload has read the tables imported.
void frm保守::cmd全てインポート_Click() {
  ui::UiServices& ui = ui::services();
  const QString source = chooseSource();
  if (source.isEmpty()) return;
  if (ui.msgBox(source + QStringLiteral(" から全てのテーブルをインポートします。") + kConfirm,
                ui::vbOKCancel, QStringLiteral("テーブルのインポート")) != ui::vbOK)
    return;
  // The import replaces the stored roster and the period is read again from
  // it: an unsaved roster is offered for storing first.
  const ui::RosterReplacing replacing;
  // Cancelling the offer to store the roster ends the command before any table is touched.
  if (replacing.cancelled()) return;
  QStringList tables;
  // Row 0 is the heading; column 1 holds the table names.
  for (int r = 1; r < tableList.rows(); ++r) tables << tableList.text(r, 1);
  // The bar counts down: with 31 rows it starts full at 30 and loses one at each call from the
  // copying. The lower limit of 0 covers an empty list.
  Prgb->setRange(0, std::max(0, tableList.rows() - 1));
  Prgb->setValue(Prgb->maximum());
  frmFooter->show();
  Prgb->show();
  // Lets the footer and the bar be painted before the long copying starts.
  ui.doEvents();
  db::CommandChange change;
  // Collects the tables the source lacks. They are no failure: they keep their rows and are named
  // in the closing message.
  QStringList skipped;
  const long copied = model::CopyTablesFromDb(
      tables, source, skipped, [this] { Prgb->setValue(std::max(0, Prgb->value() - 1)); });
  frmFooter->hide();
  if (copied < 0) {
    // Saved before the rollback for the same reason as in importOneTable. stayed() then records
    // that the roster was not replaced after all.
    const db::Error error = db::Cn().error();
    change.rollback();
    replacing.stayed();
    db::TellFailedStep(error,
                       QStringLiteral("次をインポートしていません（ファイルは操作の前のままです）："
                                      "\r\n・") +
                           source + QStringLiteral(" の全てのテーブル"),
                       kImportError, ui::vbOKOnly);
    return;
  }
  {
    // A read that fails from here on rolls the import back, puts back the
    // roster shown and says so.
    const model::PeriodLoad load(QStringLiteral("全てインポート"), model::LoadScope::Whole);
    const shell::ShellState& sh = shell::state();
    // The connection is opened again and the added fields are put in before the holiday list and
    // ChangeDb read the imported tables.
    db::CnOpen(sh.DbPath + u'/' + sh.DbName);
    db::AddTableField();
    // The holiday list of the period imported, from the holidays and rules
    // imported, before the period is read again.
    model::RebuildHolidayListInLoad();
    // The members and the stored roster are the source's now: the period is
    // read again as when the file is opened, so that no cell of the roster
    // shown stays on another member's row.
    ui::shellProcedures().ChangeDb(sh.DbPath, sh.DbName);
    // Committed while the load is still open, and only if everything was read again without a
    // failure.
    if (!load.failed()) change.commit();
  }
  // Without a successful commit the old roster stays, so neither the mark nor the closing message
  // follows.
  if (!change.commit()) {
    replacing.stayed();
    return;
  }
  markDirty(fraTabStrip[0]);
  common::TellDone(skipped.isEmpty()
                       ? QStringLiteral("インポート完了")
                       : QStringLiteral("インポート完了\r\n\r\n"
                                        "次のテーブルはインポート元にないため、現在のまま残しまし"
                                        "た。\r\n\r\n") +
                             skipped.join(QStringLiteral("\r\n")),
                   ui::vbOKOnly, QString());
}

}  // namespace settings
