/*
 * Shows the national holidays of one year, or of all years, in an editable grid and replaces a
 * range of them from a text file. ShowHolidays turns the chosen year into query parameters and
 * openRows opens the rows; a click on a sort arrow calls openRows again with the same parameters
 * and an ORDER BY. The import goes from cmdUpdate_Click through ReadHolidayLines to
 * ReplaceHolidays, which writes everything in one transaction. The grid works on the window's
 * recordset, so a held row must be stored before the rows are opened again or replaced.
 */
#include "settings/holiday_table_tab.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/file_routines.h"
#include "common/shell_paths.h"
#include "common/text_file.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_values.h"
#include "db/schema.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "model/holiday_list.h"
#include "qtui/error_guard.h"
#include "qtui/file_dialogs.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "settings/data_tabs.h"
#include "settings/help_links.h"
#include "settings/operation_settings_window.h"

namespace settings {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kDocumentsFolder = 5;
constexpr int kDateColumn = 0;  // 日付, then 祝日名
const QString kInputError = QStringLiteral("入力エラー");

// The form with a four-digit year, used both for the text put back into a cell and for the range
// shown before an import.
QString ymd(vb::Date d) { return vb::Format(vb::Variant(d), QStringLiteral("yyyy/mm/dd")); }

}  // namespace

// Sorts the rows into holidays and invalid lines and finds the date range on the way. The rows may
// come in any order, and a date that occurs twice is kept twice.
HolidayFile ReadHolidayLines(const QList<QStringList>& rows) {
  HolidayFile f;
  for (const QStringList& fields : rows) {
    // value() gives "" for a field the row lacks, so a row with a single field is skipped like one
    // with an empty name.
    const QString name = fields.value(1);
    if (name.isEmpty()) continue;
    vb::Date d;
    // A bad date does not end the reading: all such rows are collected, so that the message of
    // cmdUpdate_Click can show them together.
    if (!vb::parseDate(fields.value(0), &d)) {
      f.invalidLines += fields.join(u'\t') + kCrLf;
      continue;
    }
    // The first holiday sets both ends, which is why empty() is tested before the row is added.
    // From 2024/5/3, 2024/1/1 and 2024/11/23 the range becomes 2024/1/1 to 2024/11/23.
    if (f.holidays.empty() || d.serial < f.first.serial) f.first = d;
    if (f.holidays.empty() || d.serial > f.last.serial) f.last = d;
    f.holidays.emplace_back(d, name);
  }
  return f;
}

// Tries month and day first, then a full date. `date` is written only when the result is true.
bool ReadTypedHoliday(const QString& text, int thisYear, vb::Date* date) {
  static const QRegularExpression monthDay(QStringLiteral(R"(^\s*([0-9]{1,2})/([0-9]{1,2})\s*$)"));
  if (const QRegularExpressionMatch m = monthDay.match(text); m.hasMatch()) {
    // A text of this shape is settled here: "13/5" is refused instead of being tried as another
    // kind of date, and "2/29" passes only if thisYear is a leap year.
    const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
    if (!QDate::isValid(thisYear, month, day)) return false;
    *date = vb::DateSerial(thisYear, month, day);
    return true;
  }
  // A time of day alone reads as a date of no day; one that ends its day
  // ("24:00") would write the next.
  vb::Date day;
  // The time as a fraction of a day: "2024/5/3 12:00" gives 0.5 and keeps its day, while "12:00"
  // alone leaves the day at 0 and is refused.
  double time = 0;
  if (!vb::parseDateParts(text, &day, &time) || day.serial == 0 || time >= 1) return false;
  *date = day;
  return true;
}

// Only builds the controls and connects them; the rows are read when LoadTab runs.
HolidayTableTab::HolidayTableTab(frm動作設定& window) : m_w(window), m_page(new QWidget) {
  m_page->setObjectName(QStringLiteral("fraTabStrip4"));
  QWidget* p = m_page;
  cmb年_祝日 = new QComboBox(p);
  cmb年_祝日->setObjectName(QStringLiteral("cmb年_祝日"));
  DataGrid_祝日表 = makeDataGrid(QStringLiteral("DataGrid_祝日表"), p);
  // The arrows are plain labels without a click signal, so the event filter turns a mouse release
  // on them into a sort. Both start as ascending.
  for (int i = 0; i < 2; ++i) {
    lblSort[i] = new QLabel(QStringLiteral("△"), p);
    lblSort[i]->setToolTip(QStringLiteral("並べ替え"));
    lblSort[i]->installEventFilter(this);
  }
  cmdUpdate = new QPushButton(QStringLiteral("祝日表アップデート"), p);
  auto* text2 = new QPlainTextEdit(
      QStringLiteral(
          "自由に追加・変更・削除ができます。（削除はDelキー）\r\n（本年以外は年から入力 - "
          "yyyy/mm/dd）"),
      p);
  text2->setReadOnly(true);
  text2->setMaximumHeight(60);
  cmdCopy勤務種別表 =
      makeCopyButton(QStringLiteral("cmdCopy勤務種別表"), p, DataGrid_祝日表, m_w.Rs);

  auto* g = new QGridLayout(p);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("年"), p));
  top->addWidget(cmb年_祝日);
  top->addWidget(new HelpLabel(QStringLiteral("Label62"), QStringLiteral("?"), p));
  top->addStretch(1);
  g->addLayout(top, 0, 0);
  auto* arrows = new QHBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->addSpacing(qtui::twipsToPx(500));
  arrows->addWidget(lblSort[0]);
  arrows->addSpacing(120);
  arrows->addWidget(lblSort[1]);
  arrows->addStretch(1);
  g->addLayout(arrows, 1, 0);
  g->addWidget(DataGrid_祝日表, 2, 0, 3, 1);
  auto* side = new QVBoxLayout;
  auto* update = new QHBoxLayout;
  update->addWidget(cmdUpdate);
  update->addWidget(new HelpLabel(QStringLiteral("Label73"), QStringLiteral("?"), p));
  side->addLayout(update);
  side->addWidget(text2);
  side->addWidget(cmdCopy勤務種別表);
  side->addStretch(1);
  g->addLayout(side, 2, 1);
  g->setColumnStretch(0, 1);
  g->setRowStretch(4, 1);

  // activated comes only from a choice by the user, so setting the year in LoadTab does not open
  // the rows a second time.
  connect(cmb年_祝日, &QComboBox::activated, this,
          qtui::reportErrors(this, &HolidayTableTab::ShowHolidays));
  connect(cmdUpdate, &QPushButton::clicked, this,
          qtui::reportErrors(this, &HolidayTableTab::cmdUpdate_Click));
  // Keys arrive at the table and mouse presses at its viewport, so the filter has to watch both.
  DataGrid_祝日表->installEventFilter(this);
  DataGrid_祝日表->viewport()->installEventFilter(this);
}

bool HolidayTableTab::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < 2; ++i)
      if (o == lblSort[i]) lblSort_Click(i);
  }
  if (o == DataGrid_祝日表->viewport() && e->type() == QEvent::MouseButtonPress) markDirty(m_page);
  if (o == DataGrid_祝日表 && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    // The Delete key is consumed whatever the outcome, so the table does not handle it as well;
    // the page is marked only when a row was really deleted.
    if (DeleteCurrentRow(DataGrid_祝日表, qtui::kDeleteRecordsQuestion)) markDirty(m_page);
    return true;
  }
  return QObject::eventFilter(o, e);
}

// The first item, "*", stands for all years and becomes current as soon as it is added. A stored
// year outside 2006 to 2059, or none, matches no item and leaves it selected.
void HolidayTableTab::LoadTab() {
  cmb年_祝日->clear();
  cmb年_祝日->addItem(QStringLiteral("*"));
  for (int y = 2006; y <= 2059; ++y) cmb年_祝日->addItem(QString::number(y));
  cmb年_祝日->setCurrentText(common::NullToSpc(db::GetDt(db::keys::T_PrimeData::作成年)).trimmed());
  ShowHolidays();
}

// The holiday list is made again only if the page was marked, which a press in the grid or a
// deletion does.
void HolidayTableTab::LeaveTab() {
  qtui::unbindModel(DataGrid_祝日表);
  if (isDirty(m_page)) m_w.休日リスト作成();
}

// Empty parameters mean all rows; otherwise they hold both ends of the year, for 2024 the dates
// 2024/1/1 and 2024/12/31. They are kept in a member so that sorting stays within the year shown.
void HolidayTableTab::ShowHolidays() {
  const QString year = cmb年_祝日->currentText();
  m_params.clear();
  if (year != u"*") {
    bool ok = false;
    const int y = year.toInt(&ok);
    if (!ok) {
      ui::services().msgBox(QStringLiteral("13 型が一致しません。"), ui::vbOKOnly, QString());
      return;
    }
    m_params = {vb::DateSerial(y, 1, 1), vb::DateSerial(y, 12, 31)};
  }
  openRows(QString());
}

// The row being edited is held by the grid, not by the recordset, so a request to store it has to
// go through the grid.
bool HolidayTableTab::StoreHeldRow(qtui::HeldRow held) {
  return qtui::storeHeldRow(DataGrid_祝日表, held);
}

// `orderBy` is put straight after the query and must be empty or begin with a space. The held row
// is stored while the model is still bound, since unbinding takes away the place where it is held.
void HolidayTableTab::openRows(const QString& orderBy) {
  // The window stores the grid's held row before the recordset.
  m_w.storeRow();
  qtui::unbindModel(DataGrid_祝日表);
  m_w.Rs.Close();
  QString sql = QStringLiteral("select * from T_祝日表");
  // The two placeholders belong to the two dates in m_params, so the condition and the parameters
  // are present or absent together.
  if (!m_params.empty()) sql += QStringLiteral(" where ( 日付>=? And 日付<=?)");
  if (!m_w.Rs.Open(sql + orderBy, db::Cn(), db::adOpenStatic, db::adLockOptimistic, m_params))
    common::TellReadError(m_w.Rs.error().text(), ui::vbOKOnly, QString());
  qtui::RecordsetModel* model = bindGrid(DataGrid_祝日表, m_w.Rs);
  if (model) {
    // A row is stored when it is left, and only with a date: a date typed
    // without its year is this year's, a text that is no date is refused.
    qtui::RecordsetModel::RowHooks hooks;
    // An empty date passes here and is caught by checkRow, so a cell can be cleared and filled
    // again before the row is left. The accepted text is rewritten in full: in 2024, "5/15"
    // becomes "2024/05/15".
    hooks.checkCell = [](int, int column, QString& text) {
      if (column != kDateColumn || text.trimmed().isEmpty()) return true;
      vb::Date date;
      if (!ReadTypedHoliday(text, ui::services().now().date().year(), &date)) {
        ui::services().msgBox(QStringLiteral("「") + text +
                                  QStringLiteral("」は日付ではありません。\r\n"
                                                 "本年は 月/日、本年以外は年から（yyyy/mm/dd）"
                                                 "入力して下さい。"),
                              ui::vbOKOnly | ui::vbExclamation, kInputError);
        return false;
      }
      text = ymd(date);
      return true;
    };
    // Refuses to store a row whose date is blank, also when the date cell was never edited and
    // checkCell therefore never saw it.
    hooks.checkRow = [model](int row) {
      if (!model->text(row, kDateColumn).trimmed().isEmpty()) return true;
      ui::services().msgBox(QStringLiteral("日付 は必須です。"), ui::vbOKOnly | ui::vbExclamation,
                            kInputError);
      return false;
    };
    model->setRowEdits(hooks);
    qtui::bindRowEdits(DataGrid_祝日表, model);
  }
  DataGrid_祝日表->setColumnWidth(0, 120);
  DataGrid_祝日表->setColumnWidth(1, 200);
}

// Moving the focus off the grid ends an open cell edit before the rows are read again.
void HolidayTableTab::lblSort_Click(int index) {
  cmb年_祝日->setFocus();
  QLabel* clicked = lblSort[index];
  // Only the clicked arrow turns; the other keeps its direction and becomes the second sort key.
  clicked->setText(clicked->text() == u"▽" ? QStringLiteral("△") : QStringLiteral("▽"));
  auto direction = [this](int i) {
    return lblSort[i]->text() == u"▽" ? QStringLiteral(" desc") : QStringLiteral(" asc");
  };
  // Column positions and directions only: nothing typed reaches the clause.
  QString order = QStringLiteral(" ORDER BY %1").arg(index + 1) + direction(index);
  // Clicking the first arrow from its initial state gives " ORDER BY 1 desc,2 asc"; clicking the
  // second one after that gives " ORDER BY 2 desc,1 desc".
  for (int j = 0; j < 2; ++j)
    if (j != index) order += QStringLiteral(",%1").arg(j + 1) + direction(j);
  for (int j = 0; j < 2; ++j)
    lblSort[j]->setStyleSheet(j == index ? QStringLiteral("color: black")
                                         : QStringLiteral("color: #b0b0b0"));
  openRows(order);
}

// `file` must hold at least one holiday, because its first and last dates mean nothing otherwise;
// cmdUpdate_Click makes sure of it. Each early return leaves before the commit, and the
// transaction then undoes what was written.
db::Error HolidayTableTab::ReplaceHolidays(const HolidayFile& file) {
  db::Connection& cn = db::Cn();
  db::Transaction tx(cn);
  if (!tx.active()) return cn.error();
  // Both ends are included, and holidays within the range that the file does not list go too. With
  // a range of 2024/1/1 to 2024/11/23, a stored 2024/12/31 stays.
  if (!cn.Execute(QStringLiteral("DELETE FROM T_祝日表 WHERE (日付 >= ? And 日付 <= ?)"),
                  {file.first, file.last}))
    return cn.error();
  // Names from a file are held to their column as a typed one is.
  const QString column = QStringLiteral("祝日名");
  const QString declared = db::schema::declaredType(QStringLiteral("T_祝日表"), column);
  for (const auto& [date, name] : file.holidays) {
    // A non-empty text says why the name does not fit. It is returned as an error, so one name
    // that is too long stops the whole import.
    if (const QString why = db::describeIfTooLong(vb::Variant(name), declared, column);
        !why.isEmpty())
      return db::Error{db::kErrErrorsOccurred, why};
    if (!cn.Execute(QStringLiteral("INSERT INTO T_祝日表 (日付, 祝日名) VALUES (?, ?)"),
                    {date, name}))
      return cn.error();
  }
  // The period's holiday list goes with the holidays it is made from.
  if (!model::休日リスト作成().isEmpty()) return db::lastError();
  if (!tx.commit()) return cn.error();
  // Sent only after the commit, when the new holidays are really stored.
  common::TellDataChanged(common::kConditionsChanged);
  return {};
}

// Choosing, reading, checking and confirming all come before the first write, so leaving at any of
// these steps keeps the table as it is.
void HolidayTableTab::cmdUpdate_Click() {
  QString folder = common::GetDownloadsFolder();
  if (folder.isEmpty()) folder = common::GetShellFolderPath(kDocumentsFolder);
  const QChar nul(0);
  // Pairs of a caption and its pattern, separated by NUL characters.
  const QString filter = QStringLiteral("全てのファイル(*.*)") + nul + QStringLiteral("*.*") + nul +
                         QStringLiteral("テキスト ファイル(*.txt)") + nul + QStringLiteral("*.txt");
  const QString path =
      qtui::ShowOpenDialog(m_page, folder, 2, QStringLiteral("ファイル選択"), filter, 0, QString());
  if (path.isEmpty()) return;
  // A sheet saves the list in CP932 or, on a Linux desktop, in UTF-8 or
  // UTF-16, its lines ended as its system ends them.
  QList<QStringList> rows;
  if (const QString error = textfile::readRowsFromUser(path, &rows); !error.isEmpty()) {
    ui::services().msgBox(error, ui::vbOKOnly, QStringLiteral("エラー発生"));
    return;
  }
  const HolidayFile file = ReadHolidayLines(rows);
  // One invalid row refuses the whole file, and so does a file without a single holiday; in that
  // case the message has no lines to list.
  if (!file.invalidLines.isEmpty() || file.holidays.empty()) {
    ui::services().msgBox(QStringLiteral("不正データ") + kCrLf + kCrLf + file.invalidLines,
                          ui::vbOKOnly, QStringLiteral("エラー発生"));
    return;
  }
  // The range is shown because every stored holiday inside it will be replaced.
  if (ui::services().msgBox(QStringLiteral("最小日:") + ymd(file.first) + kCrLf +
                                QStringLiteral("最大日:") + ymd(file.last) + kCrLf + kCrLf +
                                QStringLiteral("更新しますか？"),
                            ui::vbOKCancel, QStringLiteral("祝日表更新")) != ui::vbOK)
    return;
  // The window stores the grid's held row before the recordset.
  m_w.storeRow();
  // A replacement that failed changed nothing: the grid goes on showing
  // what the file holds.
  if (const db::Error error = ReplaceHolidays(file); !error.ok()) {
    const QString notDone =
        QStringLiteral("祝日表（T_祝日表）を更新できませんでした。何も書き込んでいません。");
    // A database held by others gets a message of its own with the assurance that nothing was
    // written; other failures show the error's own text.
    if (db::heldElsewhere(error))
      common::TellHeldWrite(notDone, QStringLiteral("祝日表更新"));
    else if (db::heldByReaders(error))
      common::TellHeldByReaders(notDone, QStringLiteral("祝日表更新"));
    else
      common::TellNotDone(error.text(), ui::vbOKOnly, QString());
    return;
  }
  // Reads the rows of the chosen year again. Holidays imported for another year do not appear
  // until that year or "*" is chosen.
  ShowHolidays();
  common::TellDone(QStringLiteral("更新完了！"), ui::vbOKOnly, QString());
}

}  // namespace settings
