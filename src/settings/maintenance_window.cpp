#include "settings/maintenance_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "common/color_no.h"
#include "common/command_reads.h"
#include "common/data_stamp.h"
#include "common/entered_text.h"
#include "common/grid_routines.h"
#include "common/online_help.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "conditions/color_palette.h"
#include "conditions/raw_key_writes.h"
#include "db/db_connections.h"
#include "db/db_upkeep.h"
#include "db/failed_steps.h"
#include "db/recordset.h"
#include "db/transaction.h"
#include "model/holiday_list.h"
#include "model/roster_marks.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "qtui/table_windows.h"
#include "qtui/window_routines.h"
#include "settings/settings_tab.h"
#include "settings/settings_windows.h"
#include "settings/tab_window_layout.h"

namespace settings {

namespace {

const QStringList kTabCaptions = {
    QStringLiteral("データベース\u3000"), QStringLiteral("カラーパレット"),
    QStringLiteral("初期化・インポート"), QStringLiteral("\u3000その他")};
// Column widths of the table list in twips; the list has two columns more
// than T_TableList, the two action columns.
constexpr std::array<int, 7> kListWidths = {500, 2500, 2200, 1500, 700, 800, 1100};
constexpr int kInitCol = 5;
constexpr int kImportCol = 6;
constexpr long kBlue = 0xFF0000;  // RGB(0, 0, 255) as a colour reference
const QString kShiftTable = QStringLiteral("T_勤務表");
const QString kTitle = QStringLiteral("保守");
const QString kWritesNothing = QStringLiteral("何も書き込んでいません。");
const QString kClosesWritingNothing = QStringLiteral(
    "保守画面を閉じます。何も書き込んでいません。\r\n"
    "ほかのプログラムが書き込みを終えてから、開き直してください。");

// A "ヘルプ" label that opens `open` when clicked.
QLabel* helpLabel(QWidget* parent, std::function<void()> open) {
  auto* l = new QLabel(QStringLiteral("<a href=\"help\">ヘルプ</a>"), parent);
  QObject::connect(l, &QLabel::linkActivated, parent,
                   qtui::reportErrors(parent, [open] { open(); }));
  return l;
}
QLabel* manualLabel(QWidget* parent, const QString& page) {
  return helpLabel(parent, [page] { common::OpenHelpPage(page); });
}

QWidget* makePage(QWidget* parent) {
  auto* p = new QWidget(parent);
  p->hide();
  return p;
}

// A write of the rows of a table that others name by key, in the table
// viewer: one change of the file with what names the keys (a member's new
// ID takes her stored days along, a type renumbered its days and
// conditions), `agreed` what the user agreed to when asked; told when it
// is refused or fails, but for the write's own refusal, which the viewer
// tells.
bool writeKeyRows(conditions::KeyTable table, const std::function<bool()>& write,
                  const conditions::KeysAgreed& agreed) {
  const QString notDone =
      QStringLiteral("次を保存していません：\r\n・") +
      (table == conditions::KeyTable::Members  ? QStringLiteral("名簿の入力")
       : table == conditions::KeyTable::Groups ? QStringLiteral("グループの入力")
                                               : QStringLiteral("勤務種別表の入力"));
  db::Connection& cn = db::Cn();
  conditions::RawKeyWrite written;
  db::Transaction tx(cn);
  if (!tx.active()) {
    db::TellFailedStep(cn.error(), notDone, kTitle, ui::vbOKOnly);
    return false;
  }
  if (!conditions::FollowRawKeyWrite(table, write, agreed, true, &written)) {
    tx.rollback();
    conditions::TellRawKeyNotWritten(written, notDone, kTitle);
    return false;
  }
  if (!tx.commit()) {
    db::TellFailedStep(cn.error(), notDone, kTitle, ui::vbOKOnly);
    return false;
  }
  conditions::TellRawKeyWritten(written);
  return true;
}

// The column of the model whose header is `name`, -1 for none.
int columnOf(const qtui::RecordsetModel& model, const QString& name) {
  for (int c = 0; c < model.columnCount(); ++c)
    if (model.headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
      return c;
  return -1;
}

// The owner a row of the viewer shows, as typed so far.
conditions::OwnerRow ownerOnRow(const qtui::RecordsetModel& model, conditions::KeyTable table,
                                int row) {
  const QStringList columns = conditions::KeyTableColumns(table);
  conditions::OwnerRow owner;
  owner.key = model.text(row, columnOf(model, columns[0])).toInt();
  for (qsizetype c = 1; c < columns.size(); ++c)
    owner.names << model.text(row, columnOf(model, columns[c]));
  return owner;
}

// A row of the viewer as a refusal names it: the owner it holds ("ID
// 101（佐藤　美咲）の行"), or the new row.
QString rowNamed(const qtui::RecordsetModel& model, conditions::KeyTable table, int row) {
  if (row >= model.records()) return QStringLiteral("新しい行");
  const QStringList columns = conditions::KeyTableColumns(table);
  QStringList names;
  for (qsizetype c = 1; c < columns.size(); ++c)
    names << model.text(row, columnOf(model, columns[c]));
  return QStringLiteral("%1 %2（%3）の行")
      .arg(columns[0], model.text(row, columnOf(model, columns[0])), names.join(u' '));
}

// The key of a row of the viewer is refused, before anything is written,
// in words naming the row, where the file would refuse it or take another:
// a blank, what is no whole number (never rounded onto another key, as
// text is not) and a key another row has.
void refuseKeysInWords(qtui::RecordsetModel* model, conditions::KeyTable table,
                       qtui::RecordsetModel::RowHooks& hooks) {
  const QString field = conditions::KeyTableColumns(table)[0];
  const auto refused = [model, table](int row, const QString& why) {
    ui::services().msgBox(rowNamed(*model, table, row) + QStringLiteral("：\r\n") + why,
                          ui::vbOKOnly | ui::vbExclamation, QStringLiteral("入力エラー"));
    return false;
  };
  hooks.checkCell = [model, table, field, refused](int row, int column, QString& text) {
    if (column != columnOf(*model, field)) return true;
    double key = 0;
    if (!common::enteredNumber(text, common::kWholeLongRange, &key))
      return refused(row, common::numberRefusal(field, text, common::kWholeLongRange));
    text = vb::numberText(key);
    for (int other = 0; other < model->records(); ++other)
      if (other != row && model->text(other, column) == text)
        return refused(row, QStringLiteral("「%1」の %2 は、%3にあるため保存できません。\r\n"
                                           "ほかの%1を入力して下さい。")
                                .arg(field, text, rowNamed(*model, table, other)));
    return true;
  };
  // A new row left without a key.
  hooks.checkRow = [model, field, refused](int row) {
    const QString key = model->text(row, columnOf(*model, field));
    return !key.trimmed().isEmpty() ||
           refused(row, common::numberRefusal(field, key, common::kWholeLongRange));
  };
}

// The viewer of a table whose rows others name by key: every write follows
// the keys, a new row is written whole once it is left, and a deletion or
// a key given while others name it asks first, naming them.
void followKeysIn(qtui::TableEditorWindow& viewer, conditions::KeyTable table) {
  qtui::RecordsetModel* model = viewer.model();
  // A key typed over a stored row's is asked about as it is taken, before
  // the write that follows.
  auto typed = std::make_shared<conditions::KeysAgreed>();
  model->setWriteHook([table, typed](const std::function<bool()>& write) {
    return writeKeyRows(table, write, std::exchange(*typed, {}));
  });
  qtui::RecordsetModel::RowHooks hooks;
  hooks.storeRow = [model, table](int row, const QStringList&, const std::function<bool()>& store) {
    conditions::OwnerPlan plan;
    plan.added.push_back(ownerOnRow(*model, table, row));
    conditions::KeysAgreed agreed;
    const std::optional<QString> question =
        conditions::RawWriteQuestionText(table, plan, QString(), &agreed, kTitle);
    if (!question) return false;
    if (!question->isEmpty() &&
        ui::services().msgBox(*question + QStringLiteral("\r\n\r\n作成しますか？"),
                              ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbQuestion,
                              table == conditions::KeyTable::Members
                                  ? QStringLiteral("ID確認")
                                  : QStringLiteral("番号確認")) != ui::vbOK)
      return false;
    return writeKeyRows(table, store, agreed);
  };
  refuseKeysInWords(model, table, hooks);
  // A key typed over a stored row's that was an owner's deleted here under
  // other names takes what stays under it only once the user agrees.
  hooks.checkCell = [model, table, typed, refused = std::move(hooks.checkCell)](int row, int column,
                                                                                QString& text) {
    *typed = {};
    if (!refused(row, column, text)) return false;
    if (row >= model->records() ||
        column != columnOf(*model, conditions::KeyTableColumns(table)[0]))
      return true;
    const conditions::OwnerRow owner = ownerOnRow(*model, table, row);
    const int32_t key = text.toInt();
    return key == owner.key ||
           conditions::AgreeToKey(table, key, owner.names, &typed->takenOver, kTitle);
  };
  viewer.holdAddedRows(std::move(hooks));
  viewer.setDeletionQuestion([model, table](const std::vector<int>& rows) {
    conditions::OwnerPlan plan;
    for (int row : rows) {
      const conditions::OwnerRow owner = ownerOnRow(*model, table, row);
      plan.was[owner.key] = owner.names;
      plan.deleted.insert(owner.key);
    }
    return conditions::RawWriteQuestionText(table, plan, qtui::kDeleteRecordsQuestion, nullptr,
                                            QStringLiteral("削除確認"));
  });
}

}  // namespace

frm保守::frm保守(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("保守"));
  resize(qtui::twipsToPx(11000), qtui::twipsToPx(9000));
  TabStrip1 = new QTabBar(this);
  for (const QString& c : kTabCaptions) TabStrip1->addTab(c);
  auto* pages = new QStackedWidget(this);
  for (int i = 0; i < 2; ++i) {
    cmdClose[i] = new QPushButton(QStringLiteral("閉じる"), this);
    connect(cmdClose[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, &frm保守::cmdClose_Click));
  }
  fraTabStrip = {makeDatabasePage(), makePalettePage(), makeTableListPage(), makePage(this)};
  addOtherTools(fraTabStrip[3]);
  for (QWidget* f : fraTabStrip) pages->addWidget(f);

  layOutTabWindow(this, TabStrip1, pages, cmdClose);

  connect(TabStrip1, &QTabBar::currentChanged, this,
          qtui::reportErrors(this, [this, pages](int index) {
            pages->setCurrentIndex(index);
            showTab(index);
          }));

  // A database that cannot be opened, or a load of which a read failed
  // (another program holds the file, the file lacks a table), is told once,
  // naming what could not be read, and the window goes: its lists would show
  // nothing there is, and its initialising and saving act on them.
  const common::ReadWatch load;
  const bool opened = db::CnOpen() == 0 && db::Cn().checkReadable();
  if (opened) {
    LoadTableList();
    LoadColorTable();
    FillRandomSeriesCombo();
  }
  if (!opened || load.failed()) {
    if (!common::TellFailedRead(load, kTitle, kClosesWritingNothing))
      ui::services().msgBox(db::Cn().error().text(), ui::vbOKOnly, QString());
    QTimer::singleShot(10, this, &QWidget::close);
    return;
  }
  const int tab = std::clamp(static_cast<int>(shell::state().TabNoToOpen), 0, 3);
  selectTab(tab);
  showTab(tab);
  shell::state().DataChanged = 0;
}

QWidget* frm保守::makeDatabasePage() {
  QWidget* p = makePage(this);
  Label4 = manualLabel(p, QStringLiteral("hosyu/index.html#database-share"));
  Label5 = manualLabel(p, QStringLiteral("hosyu/index.html#database-optimize"));
  // The upgrade page belongs to the sibling edition's manual on the same site.
  Label6 = helpLabel(p, [] {
    common::OpenSitePage(QStringLiteral("web_dl/brisoltnet/Help_brisoltnet/upgrade/"));
  });
  addDatabaseTools(p);
  return p;
}

QWidget* frm保守::makePalettePage() {
  QWidget* p = makePage(this);
  flxColorTable = new qtui::GridView(&colorTable, p);
  cmdSaveColor = new QPushButton(QStringLiteral("保存"), p);
  auto* l = new QGridLayout(p);
  l->addWidget(new QLabel(QStringLiteral(" ダブルクリックで[文字色No]を変更可能"), p), 0, 0);
  l->addWidget(manualLabel(p, QStringLiteral("hosyu/index.html#color_pallet")), 0, 1);
  l->addWidget(flxColorTable, 1, 0);
  l->addWidget(cmdSaveColor, 2, 0);
  l->setColumnStretch(2, 1);
  l->setRowStretch(1, 1);
  flxColorTable->setMinimumWidth(qtui::twipsToPx(2 * 1200) + 30);
  connect(flxColorTable, &qtui::GridView::cellDoubleClicked, this,
          &frm保守::flxColorTable_DblClick);
  connect(cmdSaveColor, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmdSaveColor_Click));
  return p;
}

QWidget* frm保守::makeTableListPage() {
  QWidget* p = makePage(this);
  cmd全て初期化 = new QPushButton(QStringLiteral("全て初期化"), p);
  cmd全てインポート = new QPushButton(QStringLiteral("全てインポート"), p);
  auto* note = new QLabel(
      QStringLiteral("フィールドをダブルクリックすることで、個別のテーブルを表示できます。"), p);
  lblStatus = new QLabel(p);
  flx_TableList = new qtui::GridView(&tableList, p);
  frmFooter = new QWidget(p);
  Prgb = new QProgressBar(frmFooter);
  auto* path = new QLineEdit(frmFooter);
  path->setReadOnly(true);
  auto* fl = new QHBoxLayout(frmFooter);
  fl->setContentsMargins(0, 0, 0, 0);
  fl->addWidget(Prgb);
  fl->addWidget(new QLabel(QStringLiteral("データベースのパス："), frmFooter));
  fl->addWidget(path, 1);
  frmFooter->hide();

  auto* header = new QHBoxLayout;
  header->addWidget(cmd全て初期化);
  header->addWidget(cmd全てインポート);
  header->addWidget(manualLabel(p, QStringLiteral("hosyu/index.html#init_all")));
  header->addWidget(note, 1);
  auto* l = new QVBoxLayout(p);
  l->addLayout(header);
  l->addWidget(flx_TableList, 1);
  l->addWidget(frmFooter);
  l->addWidget(lblStatus);

  // The shift-data panel floats over the list.
  fr勤務データ = new QWidget(p);
  fr勤務データ->setAttribute(Qt::WA_StyledBackground);
  fr勤務データ->setStyleSheet(
      QStringLiteral("QWidget#fr { border: 1px solid gray; background: palette(window); }"));
  fr勤務データ->setObjectName(QStringLiteral("fr"));
  cmb個人別 = new QComboBox(fr勤務データ);
  txtSrcDbName = new QLineEdit(fr勤務データ);
  txtSrcDbName->setReadOnly(true);
  cmd勤務初期化 = new QPushButton(QStringLiteral("初期化"), fr勤務データ);
  cmd勤務インポート = new QPushButton(QStringLiteral("インポート"), fr勤務データ);
  cmd勤務インポート->hide();
  lblClose = new QLabel(QStringLiteral("<a href=\"close\">閉じる</a>"), fr勤務データ);
  m_srcLabel = new QLabel(QStringLiteral("データベースパス"), fr勤務データ);
  auto* pl = new QGridLayout(fr勤務データ);
  pl->addWidget(new QLabel(QStringLiteral("勤務データ"), fr勤務データ), 0, 0);
  pl->addWidget(lblClose, 0, 2, Qt::AlignRight);
  pl->addWidget(cmb個人別, 1, 0, 1, 2);
  pl->addWidget(cmd勤務初期化, 1, 2);
  pl->addWidget(cmd勤務インポート, 1, 2);
  pl->addWidget(m_srcLabel, 2, 0);
  pl->addWidget(txtSrcDbName, 2, 1, 1, 2);
  fr勤務データ->hide();

  connect(cmd全て初期化, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmd全て初期化_Click));
  connect(cmd勤務初期化, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmd勤務初期化_Click));
  connect(cmd勤務インポート, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmd勤務インポート_Click));
  connect(cmd全てインポート, &QPushButton::clicked, this,
          qtui::reportErrors(this, &frm保守::cmd全てインポート_Click));
  connect(lblClose, &QLabel::linkActivated, this,
          qtui::reportErrors(this, &frm保守::lblClose_Click));
  connect(flx_TableList, &qtui::GridView::cellDoubleClicked, this,
          &frm保守::flx_TableList_DblClick);
  connect(flx_TableList, &qtui::GridView::selectionChanged, this,
          qtui::reportErrors(this, &frm保守::tableListColChange));
  return p;
}

void frm保守::LoadTableList() {
  QStringList columns;
  // A list that cannot be read is told by the window's load.
  if (!model::ReadTableList(m_rows, columns)) return;
  tableList.setRedraw(false);
  tableList.setCols(static_cast<int>(columns.size()) + 2);
  tableList.setRows(static_cast<int>(m_rows.size()) + 1);
  tableList.setFixedCols(0);
  tableList.setLeftCol(0);
  const int first = tableList.cols() - 2;
  for (int c = 0; c < tableList.cols(); ++c)
    tableList.setColWidth(c, c < first ? kListWidths[std::min(c, 4)] : kListWidths[c - first + 5]);
  for (int c = 0; c < first; ++c) tableList.setText(0, c, columns[c]);
  tableList.setText(0, first, QStringLiteral("初期化"));
  tableList.setText(0, first + 1, QStringLiteral("インポート"));
  for (int r = 1; r < tableList.rows(); ++r) {
    const model::TableListEntry& e = m_rows[r - 1];
    const std::array<QString, 5> cells = {common::NullToSpc(e.no), e.table, e.description,
                                          e.initType, common::NullToSpc(e.fifth)};
    for (int c = 0; c < std::min(first, 5); ++c) tableList.setText(r, c, cells[c]);
    if (model::isInitialisable(e)) tableList.setText(r, first, QStringLiteral("初期化"));
    tableList.setText(r, first + 1, QStringLiteral("インポート"));
    for (int c : {first, first + 1}) {
      tableList.setBold(r, c, true);
      tableList.setForeColor(r, c, kBlue);
    }
  }
  tableList.setRedraw(true);
}

void frm保守::LoadColorTable() {
  db::CnOpen();
  db::Recordset rs;
  // A palette that cannot be read is told by the window's load.
  if (!rs.Open(QStringLiteral("Select [No],[補色] from T_ColorPalette;"), db::Cn(),
               db::adOpenKeyset, db::adLockReadOnly))
    return;
  colorTable.setRedraw(false);
  colorTable.setCols(2);
  colorTable.setRows(static_cast<int>(rs.RecordCount()) + 1);
  colorTable.setFixedCols(0);
  colorTable.setLeftCol(0);
  for (int c = 0; c < 2; ++c) colorTable.setColWidth(c, 1200);
  colorTable.setText(0, 0, QStringLiteral("背景色No"));
  colorTable.setText(0, 1, QStringLiteral("文字色No"));
  for (int r = 1; !rs.Eof() && r < colorTable.rows(); rs.MoveNext(), ++r) {
    const int no = common::NullToZero(rs.value(0));
    const int text = common::NullToZero(rs.value(1));
    for (int c = 0; c < 2; ++c) {
      colorTable.setText(r, c, QString::number(c == 0 ? no : text));
      colorTable.setAlign(r, c, grid::CenterCenter);
      colorTable.setBackColor(r, c, common::ColorNoToRGB(no));
      colorTable.setForeColor(r, c, common::ColorNoToRGB(text));
    }
  }
  colorTable.setRedraw(true);
  m_colorTag = common::GridArrayToText({&colorTable});
}

void frm保守::selectTab(int index) { TabStrip1->setCurrentIndex(index); }

int frm保守::currentTab() const { return TabStrip1->currentIndex(); }

void frm保守::showTab(int index) {
  for (int i = 0; i < 4; ++i) fraTabStrip[i]->setVisible(i == index);
  qtui::HighlightSelectedTab(TabStrip1);
  cmdClose[0]->raise();
}

void frm保守::tableListColChange() {
  const int c = tableList.col();
  flx_TableList->setToolTip(c == kInitCol ? QStringLiteral("ダブルクリックで初期化を実行します。")
                            : c == kImportCol
                                ? QStringLiteral("ダブルクリックでインポートを実行します。")
                                : QStringLiteral("ダブルクリックでテーブルを開きます。"));
}

void frm保守::flx_TableList_DblClick(int row, int col) {
  if (row < 1 || row >= tableList.rows() || !flx_TableList->isEnabled()) return;
  const model::TableListEntry& e = m_rows[row - 1];
  if (col <= 4) {
    // The table looked up and read is one load: a table that could not be
    // read is not offered for editing, its rows would read as none.
    const common::ReadWatch load;
    const QString notOpened = QStringLiteral("テーブルは開かず、何も書き込んでいません。");
    const QString importError = QStringLiteral("インポートエラー");
    const std::optional<QString> name = model::programTable(e.table);
    if (!name) {
      if (!common::TellFailedRead(load, kTitle, notOpened))
        ui::services().msgBox(db::Cn().error().text(), ui::vbOKOnly, importError);
      return;
    }
    if (name->isEmpty()) {
      ui::services().msgBox(model::notAProgramTable(e.table), ui::vbOKOnly, importError);
      return;
    }
    shell::ShellState& sh = shell::state();
    sh.DlgValue = QStringLiteral("select * from [") + *name + u']';
    {
      qtui::TableEditorWindow viewer(this);
      if (common::TellFailedRead(load, kTitle, notOpened)) return;
      if (*name == QStringLiteral("T_勤務表")) viewer.takeRosterRowsOnly();
      if (const std::optional<conditions::KeyTable> keys = conditions::KeyTableOf(*name))
        followKeysIn(viewer, *keys);
      viewer.exec();
    }
    if (!common::NullToSpc(sh.DlgValue).isEmpty()) tableChanged(*name);
  } else if (col == kInitCol && tableList.text(row, col) == u"初期化") {
    initOneTable(row);
  } else if (col == kImportCol) {
    importOneTable(row);
  }
}

void frm保守::tableChanged(const QString& table) {
  markDirty(fraTabStrip[0]);
  // A table edited, imported or emptied as a table: the copies of what it
  // holds hear of it, and no copy follows the IDs or numbers it may have
  // given to others, but for the tables others name by key (their writes
  // tell how their keys moved themselves).
  const unsigned part = common::DataPartOfTable(table);
  if (!conditions::KeyTableOf(table)) common::NoteNumbersUnknown(part);
  common::TellDataChanged(part);
  // Members added, deleted or reordered move the roster grid's rows: the
  // refresh then puts each member's cells back by ID, as after the staff
  // roster window.
  if (table == u"T_名簿") common::ColAdd(QStringLiteral("名簿データ"));
  reservationsChanged(table);
  holidaysChanged(table);
}

void frm保守::holidaysChanged(const QString& table) {
  // The holiday list goes with the holidays, rules and period it is made
  // from: the reload after the window only reads it.
  if (table == u"T_祝日表" || table == u"T_休日" || table == u"T_PrimeData")
    model::RebuildHolidayListInLoad();
}

void frm保守::reservationsChanged(const QString& table) {
  if (table != u"T_Work_予約") return;
  // Taken as a save of the reserved-shifts window is: the roster shows the
  // reservations as they are stored now, and their frames follow.
  model::ShowStoredReservations();
  common::ColAdd(QStringLiteral("予約設定"));
}

void frm保守::initOneTable(int row) {
  const model::TableListEntry& e = m_rows[row - 1];
  if (e.table == kShiftTable) {
    openShiftPanel();
    return;
  }
  const QString title = QStringLiteral("初期化");
  const std::optional<conditions::KeyTable> keys = conditions::KeyTableOf(e.table);
  QString question = e.table + QStringLiteral("初期化します。よろしいですか？");
  if (keys) {
    // Every owner of the table goes: the question names what names them.
    const common::ReadWatch read;
    const std::optional<std::vector<conditions::OwnerRow>> owners =
        conditions::ReadOwnerRows(*keys);
    if (!owners) {
      if (!common::TellFailedRead(read, title, kWritesNothing))
        ui::services().msgBox(db::Cn().error().text(), ui::vbOKOnly | ui::vbExclamation, title);
      return;
    }
    const std::optional<QString> asked = conditions::RawWriteQuestionText(
        *keys, conditions::PlanOwnerRows(*owners, {}, true), question, nullptr, title);
    if (!asked) return;
    question = *asked;
    if (*keys == conditions::KeyTable::Members)
      question +=
          QStringLiteral("\r\n\r\nただし予定休み数（T_Work_予定休み数）は一緒に初期化します。");
  }
  if (ui::services().msgBox(question, ui::vbOKCancel | ui::vbDefaultButton2, title) == ui::vbCancel)
    return;
  QString why;
  const auto init = [&] { return (why = model::InitListedTable(e)).isEmpty(); };
  if (keys) {
    // The owners go as rows: what names them stays, named by key, and the
    // copies hear that they went.
    db::Connection& cn = db::Cn();
    conditions::RawKeyWrite written;
    db::Transaction tx(cn);
    if (tx.active() && conditions::FollowRawKeyWrite(*keys, init, {}, true, &written) &&
        tx.commit()) {
      conditions::TellRawKeyWritten(written);
    } else {
      const db::Error error = written.failure.ok() ? cn.error() : written.failure;
      tx.rollback();
      // A refusal says why; a read that failed was told as it failed.
      if (!written.refusal.isEmpty() ||
          (db::refusedAfterFailedRead(error) && common::CommandReadFailed())) {
        conditions::TellRawKeyNotWritten(written, QString(), title);
        return;
      }
      // Any other failure is told as the table's own failure is, below.
      if (why.isEmpty())
        why =
            QStringLiteral("「%1」を初期化できませんでした。\r\n\r\n").arg(e.table) + error.text();
    }
  } else {
    init();
  }
  if (!why.isEmpty()) {
    common::TellNotDone(why, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("初期化エラー"));
    return;
  }
  markDirty(fraTabStrip[0]);
  reservationsChanged(e.table);
  holidaysChanged(e.table);
  common::TellDone(QStringLiteral("初期化を完了しました。"), ui::vbOKOnly,
                   QStringLiteral("初期化完了"));
}

void frm保守::openShiftPanel(const QString& source) {
  const bool importing = !source.isEmpty();
  cmd勤務初期化->setVisible(!importing);
  cmd勤務インポート->setVisible(importing);
  m_srcLabel->setVisible(importing);
  txtSrcDbName->setVisible(importing);
  txtSrcDbName->setText(source);
  // A member list that could not be read would offer only "*", all
  // members: the panel is not opened.
  const common::ReadWatch load;
  const std::vector<db::MemberComboItem> members = db::MemberComboItems(QStringLiteral("*"));
  if (common::TellFailedRead(load, kTitle,
                             QStringLiteral("勤務データの画面は開かず、何も書き込んでいません。")))
    return;
  cmb個人別->clear();
  for (const db::MemberComboItem& item : members) cmb個人別->addItem(item.text, item.id);
  cmb個人別->setCurrentIndex(0);
  fr勤務データ->adjustSize();
  QWidget* page = fraTabStrip[2];
  fr勤務データ->move((page->width() - fr勤務データ->width()) / 2, 100);
  fr勤務データ->show();
  fr勤務データ->raise();
  flx_TableList->setEnabled(false);
}

void frm保守::lblClose_Click() {
  fr勤務データ->hide();
  flx_TableList->setEnabled(true);
}

void frm保守::cmd勤務初期化_Click() {
  const QString item = cmb個人別->currentText();
  const QString id = model::SplitMemberItem(item, 0);
  const bool all = id == u"*";
  const QString text = all ? QStringLiteral("全員の勤務データを初期化します。")
                           : QStringLiteral("ID=") + id + QStringLiteral(":「") +
                                 model::SplitMemberItem(item, 1) +
                                 QStringLiteral("」さんの勤務データを初期化します。");
  ui::UiServices& ui = ui::services();
  if (ui.msgBox(text + QStringLiteral("\r\n\r\nよろしいですか？"), ui::vbOKCancel,
                QStringLiteral("初期化確認")) == ui::vbCancel)
    return;
  const std::optional<int32_t> member =
      all ? std::nullopt : std::optional<int32_t>(cmb個人別->currentData().toInt());
  if (model::DeleteShiftRows(member) != 0)
    common::TellNotDone(QStringLiteral("初期化に失敗しました！"), ui::vbOKOnly, QString());
  else
    common::TellDone(QStringLiteral("正常終了"), ui::vbOKOnly, QString());
  markDirty(fraTabStrip[0]);
}

void frm保守::cmd全て初期化_Click() {
  model::InitProgress progress;
  progress.footer = [this](bool shown) { frmFooter->setVisible(shown); };
  progress.bar = [this](int value, int max) {
    Prgb->setRange(0, max);
    Prgb->setValue(value);
  };
  progress.status = [this](const QString& t) { lblStatus->setText(t); };
  if (model::全て初期化(false, progress) == 0) markDirty(fraTabStrip[0]);
}

void frm保守::flxColorTable_DblClick(int row, int col) {
  if (row < 1 || row >= colorTable.rows()) return;
  if (col == 0) {
    ui::services().msgBox(QStringLiteral("文字色の変更は、右側の「文字色No」のフィールドを"
                                         "ダブルクリックして下さい！"),
                          ui::vbOKOnly, QString());
    return;
  }
  const QString before = colorTable.text(row, 1);
  shell::ShellState& sh = shell::state();
  sh.DlgValue = before;
  {
    conditions::frmColorPalette palette(this);
    palette.exec();
  }
  if (common::NullToSpc(sh.DlgValue).isEmpty()) return;
  const int n = common::NullToZero(sh.DlgValue);
  colorTable.setText(row, 1, QString::number(n));
  for (int c = 0; c < 2; ++c) colorTable.setForeColor(row, c, common::ColorNoToRGB(n));
  if (QString::number(n) != before) markDirty(fraTabStrip[1]);
}

void frm保守::cmdSaveColor_Click() {
  if (common::GridArrayToText({&colorTable}) == m_colorTag) return;
  // Every row or none: a failed write is told, and the palette stays unsaved.
  db::Connection& cn = db::Cn();
  bool stored = db::CnOpen() == 0;
  if (stored) {
    db::Transaction tx(cn);
    stored = tx.active();
    for (int r = 1; stored && r < colorTable.rows(); ++r)
      stored = cn.Execute(
          QStringLiteral("update T_ColorPalette set [補色] = ? where [No] = ?"),
          {vb::Variant(colorTable.text(r, 1).toInt()), vb::Variant(colorTable.text(r, 0).toInt())});
    stored = stored && tx.commit();
  }
  if (!stored) {
    ui::services().msgBox(
        QStringLiteral("カラーパレットを保存できませんでした。\r\n\r\n") + cn.error().text(),
        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("保存エラー"));
    return;
  }
  common::ColAdd(QStringLiteral("文字色"));
  if (isDirty(fraTabStrip[1])) shell::state().DataChanged = 1;
  fraTabStrip[1]->setProperty(kTagProperty, QString());
  common::TellDone(QStringLiteral("保存完了！"), ui::vbOKOnly, QString());
}

bool frm保守::unsavedPaletteCheck() {
  if (!isDirty(fraTabStrip[1])) return true;
  if (ui::services().msgBox(QStringLiteral("データが変更されていますが、保存されていません。\r\n"
                                           "このまま保存せずに閉じますか？"),
                            ui::vbOKCancel | ui::vbDefaultButton2,
                            QStringLiteral("データ未保存")) == ui::vbCancel) {
    selectTab(1);
    return false;
  }
  fraTabStrip[1]->setProperty(kTagProperty, QString());
  return true;
}

void frm保守::cmdClose_Click() { close(); }

void frm保守::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    if (!m_unloaded && !unsavedPaletteCheck()) {
      e->ignore();
      return;
    }
    if (!m_unloaded) {
      m_unloaded = true;
      db::Cn().Close();
      for (QWidget* f : fraTabStrip)
        if (isDirty(f)) shell::state().DataChanged = 1;
    }
    QWidget::closeEvent(e);
  });
}

QWidget* make保守(QWidget* parent) { return qtui::makeSelfDeleting<frm保守>(parent); }

}  // namespace settings
