/*
 * Runs one window with a member page and a group page, both served by one connection, one
 * recordset and one model, so only one grid is bound at a time. selectTab first has leavePage
 * store the row being typed, then opens the other page's grid with a new model. Edits come back
 * through that model's hooks, which check a cell or row and pass the storing to ownWrite and the
 * table functions. The grid must be closed before the connection, and a page must have been left
 * before its grid closes, or its unfinished row is not stored. Marks set per page gather what was
 * stored and are reported once, when the window unloads.
 */
#include "conditions/staff_roster_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "conditions/editor_commands.h"
#include "conditions/group_pickers.h"
#include "conditions/member_import.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/window_widgets.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/settings_store.h"
#include "model/master_loaders.h"
#include "model/roster_marks.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "views/clipboard_copies.h"
#include "views/input_dlg.h"

namespace conditions {

namespace {

using db::keys::T_設定値::名簿_全て表示;
using qtui::twipsToPx;
using widgets::button;
using widgets::kCopyTip;
using widgets::label;
using widgets::link;

// Widths in twips of the member grid's columns 0 .. 8; the rest keep theirs.
constexpr int kMemberWidths[] = {450, 700, 650, 1800, 1000, 1000, 1000, 1000, 1000};
// Every use goes through tw() first, because the layout itself is calculated in pixels.
constexpr int kMargin = 100;  // twips

// One layout step; a step that would give a negative size is skipped.
void place(QWidget* w, int x, int y, int width, int height) {
  // A grid starting at 90 whose lower edge would lie at 80 gets a height of -10: it keeps its
  // former geometry until the window is large enough again.
  if (width >= 0 && height >= 0) w->setGeometry(x, y, width, height);
}

int tw(int twips) { return twipsToPx(twips); }

}  // namespace

frm名簿設定::frm名簿設定(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_read(
          this, common::kFileChanged | common::kMembersChanged | common::kGroupsChanged,
          [this] { readPageAgain(); }, [this] { return holdsTyping(); }) {
  setWindowTitle(QStringLiteral("名簿設定"));
  TabStrip1 = new QTabBar(this);
  TabStrip1->addTab(QStringLiteral("名簿設定　"));
  TabStrip1->addTab(QStringLiteral("グループ設定"));
  TabStrip1->move(4, 30);
  TabStrip1->setDrawBase(true);
  TabStrip1->setFocusPolicy(Qt::NoFocus);
  TabStrip1->installEventFilter(this);
  for (int i = 0; i < 2; ++i) {
    fraTabStrip[i] = new QWidget(this);
    fraTabStrip[i]->setAutoFillBackground(true);
    fraTabStrip[i]->hide();
    cmdClose[i] = button(this, QStringLiteral("閉じる"), {0, 0, 80, 26});
    connect(cmdClose[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this] { cmdClose_Click(); }));
  }
  Timer_Bigin = new QTimer(this);
  Timer_Unload = new QTimer(this);
  // Both timers fire once, 10 ms after their start, so their work runs from the event loop when
  // the constructor has returned: the first layout with the window's real size, or the closing of
  // a window whose database did not open.
  for (QTimer* t : {Timer_Bigin, Timer_Unload}) {
    t->setSingleShot(true);
    t->setInterval(10);
  }
  connect(Timer_Bigin, &QTimer::timeout, this, qtui::reportErrors(this, [this] {
            Form_Resize();
            qtui::HighlightSelectedTab(TabStrip1);
          }));
  // m_closing is set before close() so that closeEvent does not try to leave a page.
  connect(Timer_Unload, &QTimer::timeout, this, qtui::reportErrors(this, [this] {
            m_closing = true;
            close();
          }));
  buildMemberPage();
  buildGroupPage();
  for (int i = 0; i < 2; ++i)
    connect(cmdCopy[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmdCopy_Click(i); }));

  // Form_Load
  resize(tw(11000), tw(10000));
  shell::ShellState& sh = shell::state();
  // Has to exist before the open below, since it is asked afterwards whether a read failed in the
  // meantime.
  const common::ReadWatch opening;
  // A result other than 0 is a failure. The throw ends the construction, so the destructor and
  // Form_Unload do not run; the other way leaves a finished object, which the timer then closes.
  if (db::CnOpenObj(m_cn, sh.DbPath + u'/' + sh.DbName) != 0) {
    // A file that could not be read now (another program writes it): the
    // window does not open, and its maker tells what could not be read.
    if (opening.failed())
      throw vb::Error(static_cast<int>(m_cn.error().number), m_cn.error().description);
    // Told by the command's box after a read of it that another program's
    // hold made fail.
    if (!common::CommandReadHeld())
      ui::services().msgBox(m_cn.error().text(), ui::vbOKOnly, QString());
    m_unloaded = true;  // nothing to report
    Timer_Unload->start();
    return;
  }
  // Tabs count from 1; a number outside the two goes to the nearest, so 0 opens the first tab and
  // 5 the second.
  selectTab(std::clamp(static_cast<int>(sh.TabNoToOpen), 1, 2));
  Timer_Bigin->start();
}

// Covers a window destroyed without having been closed. After a normal close m_unloaded is set and
// the call does nothing, so the changes are not reported twice.
frm名簿設定::~frm名簿設定() { Form_Unload(); }

// Positions given here are fixed within the three panels; layoutMemberPage later moves and widens
// only the panels and the grid. No recordset is open yet, so the grid stays without a model until
// OpenMemberGrid.
void frm名簿設定::buildMemberPage() {
  QWidget* page = fraTabStrip[kPageMembers];
  Fr_名簿_top = new QWidget(page);
  cmdCopy[0] = button(Fr_名簿_top, QStringLiteral("コピー"), {0, 4, 60, 24}, kCopyTip);
  cmdRequery = button(Fr_名簿_top, QStringLiteral("更新"), {66, 4, 60, 24},
                      QStringLiteral("入力結果を再表示します（並び順 変更時など）"));
  cmdPaste = button(Fr_名簿_top, QStringLiteral("エクセル からの貼り付け"), {140, 4, 170, 24},
                    QStringLiteral("エクセルの表をコピー後に、このボタンをクリックします。"));
  hlp_エクセルからの貼り付け =
      link(Fr_名簿_top, QStringLiteral("?"), 314, 8, QStringLiteral("ヘルプ"));
  chk全て表示 = new QCheckBox(QStringLiteral("全て表示"), Fr_名簿_top);
  chk全て表示->setToolTip(QStringLiteral(
      "未チェック：シフト対象要員のみ（除外=空白）表示　　チェック時：名簿全員を表示"));
  chk全て表示->move(336, 7);
  chk全て表示->adjustSize();
  lblグループ一覧 = link(Fr_名簿_top, QStringLiteral("グループ一覧"), 430, 8);
  hlp_名簿 = link(Fr_名簿_top, QStringLiteral("?"), 520, 8, QStringLiteral("ヘルプ"));
  Label1 = label(Fr_名簿_top, QStringLiteral("許容適用再試行回数"), 0, 36);
  lbl許容適用再試行回数 = label(Fr_名簿_top, QString(), Label1->width() + 8, 36);
  lbl許容適用再試行回数->setToolTip(QStringLiteral("「予定休み日数」にて変更できます"));
  lbl上限 = label(Fr_名簿_top, QStringLiteral("許容日数は、31以下、もしくは空白（以外は無視）"),
                  Label1->width() + 40, 36);
  Fr_名簿_top->resize(620, 56);

  DataGrid_名簿 = new QTableView(page);
  // A double-click in a group column picks from the groups instead of
  // editing the cell's text.
  auto* cells = new qtui::CellEditDelegate(DataGrid_名簿);
  cells->pickOnDoubleClick(
      [](int column) { return column == membercol::グループNo || column == membercol::補助GrpNo; },
      [this] { EnterMemberGroup(false); });
  DataGrid_名簿->setItemDelegate(cells);
  DataGrid_名簿->installEventFilter(this);
  DataGrid_名簿->viewport()->installEventFilter(this);
  DataGrid_名簿->setSelectionMode(QAbstractItemView::ExtendedSelection);
  frMiddle = new QGroupBox(page);
  frMiddle->setFlat(true);

  frBottom = new QWidget(page);
  txtMsg_名簿 =
      label(frBottom,
            QStringLiteral("入力取り消し：ESC キー\n削除：Delete キー\n移動：矢印/タブキー"), 0, 4);
  txtDescript = label(
      frBottom,
      QStringLiteral("ID,氏名 は必須（以外は任意）\n[ 除外 ]スイッチ\n　0：シフト対象メンバー\n"
                     "　1 or -1：シフト対象外"),
      200, 4);
  auto* orderHint = label(
      frBottom,
      QStringLiteral("除外 ：0 シフト対象　-1 対象外\n並び順：数値の昇順(-999999～999999,空白)"),
      400, 4);
  orderHint->setObjectName(QStringLiteral("txtDescript2"));
  cmd名簿初期化 = button(frBottom, QStringLiteral("名簿初期化"), {0, 76, 100, 24},
                         QStringLiteral("名簿データを初期化します。下には戻せません！"));
  txtSplash = new QLineEdit(frBottom);
  txtSplash->setReadOnly(true);
  txtSplash->setGeometry(110, 76, 300, 24);
  txtSplash->hide();
  frBottom->resize(620, 104);

  connect(cmdRequery, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdRequery_Click(); }));
  connect(cmdPaste, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdPaste_Click(); }));
  connect(chk全て表示, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { chk全て表示_Click(); }));
  connect(cmd名簿初期化, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd名簿初期化_Click(); }));
  // A QLabel has no clicked signal, so eventFilter acts on the mouse releases of these labels.
  for (QLabel* l : {lblグループ一覧, hlp_名簿, hlp_エクセルからの貼り付け})
    l->installEventFilter(this);
}

// Counts from 1, as selectTab does, while m_shownPage counts from 0: the second tab is 2 here and
// page 1 there.
int frm名簿設定::selectedTab() const { return TabStrip1->currentIndex() + 1; }

// Returns false with the strip and the page unchanged when the page shown cannot be left, so a
// refused row stays in front of the user.
bool frm名簿設定::selectTab(int tab) {
  if (m_shownPage >= 0) {
    if (!leavePage()) return false;
    fraTabStrip[m_shownPage]->hide();
    closeGrid();
  }
  {
    // The strip moves without a signal and the direct call below opens the page. That call is also
    // needed when the strip already stands on the tab, as it can at the window's opening.
    const QSignalBlocker quiet(TabStrip1);
    TabStrip1->setCurrentIndex(tab - 1);
  }
  TabStrip1_Click();
  return true;
}

void frm名簿設定::TabStrip1_Click() {
  m_shownPage = selectedTab() - 1;
  if (m_shownPage == kPageMembers) {
    const QSignalBlocker quiet(chk全て表示);
    // Must come before OpenMemberGrid, which takes its query from the box and not from the
    // setting. A Null setting counts as unticked.
    chk全て表示->setChecked(common::NullToZero(db::GetDt(名簿_全て表示)) != 0);
    OpenMemberGrid();
  } else {
    OpenGroupGrid();
  }
  // A page's mark stays until the window closes: rows it stored before the
  // user came back to it still move the roster's rows (the member list was
  // read again as the page was left), and the closing reports them.
  QWidget* page = fraTabStrip[m_shownPage];
  page->show();
  page->setEnabled(true);
  page->raise();
  cmdClose[0]->raise();
  // Form_Resize lays out only the page in m_shownPage, so a page that was hidden while the window
  // changed size gets its new layout here.
  Form_Resize();
  qtui::HighlightSelectedTab(TabStrip1);
}

// On success the grid is closed, and the caller has to open another page or close the window; on
// false the grid and its row stay as they were. Closing the window passes AskToLetGo, a change of
// tab does not.
bool frm名簿設定::leavePage(qtui::HeldRow held) {
  // A "Cancel" kept from an earlier refusal would hold the user on the page although the row may
  // be in order by now.
  tabTag.clear();
  // The cell being typed in and its row are stored first; a refused value
  // or row keeps the user on it, with everything typed in the row (a row
  // let go at the close leaves no refusal behind).
  if (m_model &&
      (!qtui::storeHeldRow(m_shownPage == kPageMembers ? DataGrid_名簿 : DataGrid_グループ, held) ||
       (tabTag == QLatin1String("Cancel") && m_model->pendingRow() >= 0)))
    return false;
  closeGrid();
  // Comes after the held row was stored, so that the program's member list includes the last edit.
  if (m_shownPage == kPageMembers) model::ReadMembers();
  return true;
}

// The model works on m_rs through a pointer, so the views let go of it before the recordset
// closes. Either grid may be the bound one, hence both are released; calling this with nothing
// open is allowed, as selectTab does after leavePage.
void frm名簿設定::closeGrid() {
  for (QTableView* v : {DataGrid_名簿, DataGrid_グループ}) qtui::unbindModel(v);
  m_model = nullptr;
  m_rs.Close();
}

// Qt asks the filter installed last first, and installing one again moves it to the front. The
// filter must therefore be installed after bindRowEdits, even though the window may already be
// filtering this view.
void frm名簿設定::bindGrid(QTableView* view) {
  m_model = new qtui::RecordsetModel(&m_rs, this);
  m_model->setEditable(true);
  view->setModel(m_model);
  qtui::bindRowEdits(view, m_model);
  // The page's own keys come before the grid's row keys.
  view->installEventFilter(this);
}

// Makes a new model at each call, so the hooks and connections are set anew each time. A row still
// being typed is offered for storing first, because the model holding it is replaced.
void frm名簿設定::OpenMemberGrid() {
  if (m_model && qtui::commitOpenEditor(DataGrid_名簿)) m_model->commitRow();
  closeGrid();
  // A grid that could not be read is told once, by tookPage() below.
  m_rs.Open(MemberGridSql(chk全て表示->isChecked()), m_cn, db::adOpenKeyset, db::adLockOptimistic);
  bindGrid(DataGrid_名簿);
  qtui::RecordsetModel::RowHooks hooks;
  hooks.checkCell = [](int, int column, QString& text) { return CheckMemberCell(column, text); };
  hooks.checkRow = [this](int row) { return CheckMemberRow(m_model->text(row, membercol::氏名)); };
  // An empty `stored` means a new row, which gives ID 0. Stored 12 and typed 12 is a plain store;
  // nothing stored and typed 30 goes to AddMember; stored 12 and typed 30 goes to ChangeMemberId,
  // which moves what is kept under 12 as well.
  hooks.storeRow = [this](int row, const QStringList& stored, const std::function<bool()>& store) {
    return ownWrite([&] {
      const long id = stored.isEmpty() ? 0 : vb::FixLong(vb::Val(stored[membercol::ID]));
      const long newId = vb::FixLong(vb::Val(m_model->text(row, membercol::ID)));
      if (newId == id) return store();
      if (id == 0) return AddMember(m_cn, newId, m_model->text(row, membercol::氏名), store);
      if (!ChangeMemberId(m_cn, id, newId, m_model->text(row, membercol::氏名), store))
        return false;
      // Only after the change was stored: the roster in memory must keep the old ID when the
      // tables do.
      model::RenameRosterRow(id, newId);
      return true;
    });
  };
  m_model->setRowEdits(hooks);
  connect(m_model, &qtui::RecordsetModel::edited, this,
          qtui::reportErrors(this, [this] { pageTag[kPageMembers] = QStringLiteral("dirty"); }));
  connect(m_model, &qtui::RecordsetModel::changed, this, qtui::reportErrors(this, [this] {
            ShowMemberCount();
            pageTag[kPageMembers] = QStringLiteral("dirty");
          }));
  SetupMemberColumns();
  ShowMemberCount();
  lbl許容適用再試行回数->setText(QString::number(model::period().AllowRetryCount));
  lbl許容適用再試行回数->adjustSize();
  tookPage();
}

// After a failed read the grid is shown but takes no edits. The next opening makes a new model,
// which bindGrid sets editable, and the result of that read decides again.
void frm名簿設定::tookPage() {
  m_read.took();
  // Nothing typed beside rows that could not be read is stored, nor is a
  // row deleted from them.
  m_model->setEditable(!m_read.readFailed());
}

// A pending row counts even with no editor open: the user may have typed one cell and moved to the
// next, and reading again would lose the row.
bool frm名簿設定::holdsTyping() const {
  QTableView* view = m_shownPage == kPageMembers ? DataGrid_名簿 : DataGrid_グループ;
  return m_model && (m_model->pendingRow() >= 0 || qtui::isEditing(view));
}

// Runs from m_read or later from the event loop, when the window may have unloaded, its page may
// have closed or typing may have begun, so each of these is asked here again.
void frm名簿設定::readPageAgain() {
  if (m_unloaded || m_shownPage < 0 || holdsTyping()) return;
  if (m_shownPage == kPageMembers)
    OpenMemberGrid();
  else
    OpenGroupGrid();
}

// Wraps a write so that m_read can tell this window's own change from others. The result is that
// of `write`, and wrote() is called even when the write was refused.
bool frm名簿設定::ownWrite(const std::function<bool()>& write) {
  // Asked before the write, so that only changes made elsewhere count.
  const bool elsewhere = m_read.moved() != 0;
  const bool written = write();
  m_read.wrote();
  // Put off to the event loop because a store runs inside a hook of the model, and reading again
  // now would replace that model while it is in use. With `this` as context the call is dropped if
  // the window is destroyed first.
  if (elsewhere) QTimer::singleShot(0, this, [this] { readPageAgain(); });
  return written;
}

void frm名簿設定::SetupMemberColumns() {
  for (int c = 0; c < static_cast<int>(std::size(kMemberWidths)); ++c)
    DataGrid_名簿->setColumnWidth(c, tw(kMemberWidths[c]));
}

// Counts the rows of the query, so without 全て表示 members left out of the rosters are not included.
// A recordset that is not open shows 0.
void frm名簿設定::ShowMemberCount() {
  frMiddle->setTitle(QStringLiteral("全") +
                     QString::number(m_rs.isOpen() ? m_rs.RecordCount() : 0) +
                     QStringLiteral("件"));
}

void frm名簿設定::chk全て表示_Click() {
  // Kept in the settings so that TabStrip1_Click shows the page the same way next time.
  db::SetDt(名簿_全て表示, chk全て表示->isChecked() ? 1 : 0);
  OpenMemberGrid();
}

void frm名簿設定::cmdRequery_Click() { OpenMemberGrid(); }

void frm名簿設定::cmd名簿初期化_Click() {
  auto& ui = ui::services();
  // The second button, キャンセル, is the default in both boxes, so pressing Enter through them deletes
  // nothing.
  const int style = ui::vbOKCancel | ui::vbDefaultButton2;
  if (ui.msgBox(QStringLiteral("名簿データ および 勤務データ を全て初期化します。\r\n\r\n"
                               "元には戻せません。\r\nよろしいですか？"),
                style, QStringLiteral("初期化")) != ui::vbOK ||
      ui.msgBox(QStringLiteral("本当に初期化してよろしいですね！"), style,
                QStringLiteral("再確認")) != ui::vbOK)
    return;
  cmd名簿初期化->setEnabled(false);
  // The grid gives up its recordset on the member table before that table is emptied.
  closeGrid();
  // The roster rows in memory are forgotten only when both tables were emptied; after a rollback
  // they still match the file. The grid is opened again in either case.
  if (InitialiseRoster(m_cn)) model::ForgetRosterRows();
  OpenMemberGrid();
  pageTag[kPageMembers] = QStringLiteral("dirty");
  cmd名簿初期化->setEnabled(true);
}

void frm名簿設定::cmdPaste_Click() {
  // The qualified name reaches the free function; the bare name would find this method itself. The
  // callback shows progress in txtSplash, hides it on an empty text, and runs doEvents so that the
  // text is painted while the paste goes on.
  const bool stored = conditions::cmdPaste_Click(m_cn, [this](const QString& text) {
    txtSplash->setText(text);
    txtSplash->setVisible(!text.isEmpty());
    ui::services().doEvents();
  });
  if (!stored) return;
  OpenMemberGrid();
  pageTag[kPageMembers] = QStringLiteral("dirty");
}

void frm名簿設定::DeleteSelectedRows() {
  if (!m_model || !m_model->editable() || DataGrid_名簿->selectionModel()->selectedRows().isEmpty())
    return;
  const QString question = QStringLiteral("選択しているレコードを削除します。よろしいですか？");
  const int style = ui::vbOKCancel | ui::vbDefaultButton2;
  const QString title = QStringLiteral("レコード削除");
  // The key's question, then the grid's own before its rows go, which names
  // the stored roster days that go with the members.
  if (ui::services().msgBox(question, style, title) != ui::vbOK) return;
  std::vector<int> rows;
  for (const QModelIndex& at : DataGrid_名簿->selectionModel()->selectedRows())
    if (at.row() < m_model->records()) rows.push_back(at.row());  // the adding row holds none
  // Typing in a row about to be deleted is dropped. Typing in another row is stored first, and if
  // that row is refused the deletion stops here.
  const int pending = m_model->pendingRow();
  if (std::find(rows.begin(), rows.end(), pending) != rows.end())
    m_model->cancelRow();
  else if (!m_model->commitRow())
    return;
  if (rows.empty()) return;
  QList<long> ids;
  // Read after cancelRow, so the text is the stored ID again: when 12 was typed over with 15 and
  // not stored, member 12 must go, not member 15.
  for (int row : rows) ids << vb::FixLong(vb::Val(m_model->text(row, membercol::ID)));
  const std::optional<QString> asked = MemberDeletionQuestion(m_cn, ids);
  if (!asked) {
    common::NoteFailedReadsTold();  // the box names what could not be read
    ui::services().msgBox(m_cn.error().text(), ui::vbOKOnly | ui::vbExclamation, title);
    return;
  }
  if (ui::services().msgBox(*asked, style, title) != ui::vbOK) return;
  // A deletion that fails has said why: the grid and the roster keep the
  // members, as the file does.
  if (!DeleteMembers(m_cn, ids)) return;
  pageTag[kPageMembers] = QStringLiteral("dirty");
  // The new ID 0 stands for no member. This runs only once the deletion has succeeded.
  for (long id : ids) model::RenameRosterRow(id, 0);
  OpenMemberGrid();
}

QString frm名簿設定::GridCellText(const QTableView* view) {
  const QModelIndex at = view->currentIndex();
  return at.isValid() ? at.data(Qt::EditRole).toString() : QString();
}

// DlgValue carries the cell's text to the picker and the choice back. `fromLabel` is true for a
// click on the label, where the user may have no group cell selected and is told so; a
// double-click gets here only from the two group columns.
void frm名簿設定::EnterMemberGroup(bool fromLabel) {
  const QModelIndex at = DataGrid_名簿->currentIndex();
  const int column = at.isValid() ? at.column() : -1;
  shell::ShellState& sh = shell::state();
  if (column == membercol::グループNo) {
    sh.DlgValue = GridCellText(DataGrid_名簿);
    frmグループ picker(this);
    picker.execIfRead();
    const QString chosen = sh.DlgValue.toString();
    // An empty answer leaves the cell as it was, so this picker cannot clear it.
    if (!chosen.isEmpty()) m_model->setData(at, QString::number(wholeValue(chosen)));
  } else if (column == membercol::補助GrpNo) {
    sh.DlgValue = GridCellText(DataGrid_名簿);
    frmグループ_Multi picker(this);
    picker.execIfRead();
    // Here the button decides and not the text, so an empty choice can clear the cell.
    if (inputDlgParam().DlgButton == 0) m_model->setData(at, sh.DlgValue.toString());
  } else if (fromLabel) {
    ui::services().msgBox(
        QStringLiteral("グループNoを入力するセルを選択後に再度クリックして下さい！"), ui::vbOKOnly,
        QStringLiteral("セル未選択"));
  }
}

void frm名簿設定::cmdCopy_Click(int index) {
  reports::CopyRsToClipboard(index == 0 ? DataGrid_名簿 : DataGrid_グループ, m_rs);
}

void frm名簿設定::cmdClose_Click() {
  if (m_shownPage >= 0) {
    if (!leavePage(qtui::HeldRow::AskToLetGo)) return;
    fraTabStrip[m_shownPage]->hide();
    // With no page shown, Form_Resize and readPageAgain have nothing to work on while the window
    // closes.
    m_shownPage = -1;
  }
  m_closing = true;
  close();
}

// The close buttons and Timer_Unload have set m_closing already, so the page is left here only for
// the window's own close box, and the user is not asked twice. Errors are reported inside, because
// an exception must not pass through Qt's event handling.
void frm名簿設定::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // The window's own close box leaves the page as the buttons do.
    if (!m_closing && m_shownPage >= 0 && !leavePage(qtui::HeldRow::AskToLetGo)) {
      e->ignore();
      return;
    }
    Form_Unload();
    e->accept();
  });
}

void frm名簿設定::Form_Unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  // The recordset has to close before the connection it was opened on.
  closeGrid();
  m_cn.Close();
  // What this window stored, by its own marks: the program-wide flag is
  // also set by other windows meanwhile.
  bool stored = false;
  for (const QString& tag : pageTag)
    if (tag.compare(QLatin1String("dirty"), Qt::CaseInsensitive) == 0) stored = true;
  // With nothing stored the program's flag is left alone, not cleared, since another window may
  // have set it.
  if (!stored) return;
  shell::state().DataChanged = 1;
  common::ColAdd(QStringLiteral("名簿データ"));
}

void frm名簿設定::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

// The order matters: the page height is measured from the lower button and the page top from the
// strip, and the page's contents need its final size. With a height of 600, a margin of 7 and a
// button of 26 the button stands at 567; a page starting at 60 is then 567 - 7 - 60 = 500 high.
void frm名簿設定::Form_Resize() {
  const int w = width(), h = height();
  QPushButton* top = cmdClose[0];
  QPushButton* bottom = cmdClose[1];
  top->move(w - 10 - top->width(), 2);
  bottom->move(top->x(), h - tw(kMargin) - bottom->height());
  bottom->raise();
  const QPoint strip = TabStrip1->pos();
  place(TabStrip1, strip.x(), strip.y(), w - strip.x() - tw(kMargin),
        TabStrip1->sizeHint().height());
  const int pageTop = strip.y() + TabStrip1->height() + tw(50);
  for (QWidget* f : fraTabStrip)
    place(f, strip.x(), pageTop, w - strip.x() - tw(kMargin), bottom->y() - tw(kMargin) - pageTop);
  if (m_shownPage == kPageMembers) layoutMemberPage();
  if (m_shownPage == kPageGroups) layoutGroupPage();
}

// The upper and lower panels keep their heights, the count line takes 22 pixels above the lower
// one, and the grid gets the rest. For a page 500 high and a margin of 7, the lower panel (104)
// starts at 389, the count at 367 and the grid at 63, which leaves 367 - 7 - 63 = 297 for the
// grid.
void frm名簿設定::layoutMemberPage() {
  QWidget* page = fraTabStrip[kPageMembers];
  const int left = tw(kMargin);
  const int width = page->width() - left - tw(kMargin);
  place(Fr_名簿_top, left, 0, width, Fr_名簿_top->height());
  place(frBottom, left, page->height() - tw(kMargin) - frBottom->height(), width,
        frBottom->height());
  place(frMiddle, left, frBottom->y() - 22, width, 22);
  const int gridTop = Fr_名簿_top->y() + Fr_名簿_top->height() + tw(kMargin);
  place(DataGrid_名簿, left, gridTop, width, frMiddle->y() - tw(kMargin) - gridTop);
}

bool frm名簿設定::eventFilter(QObject* o, QEvent* e) {
  // The press is taken in every case, so the strip never changes tab by itself: only selectTab
  // moves it, after the page has agreed to be left. tabAt gives -1 beside the tabs.
  if (o == TabStrip1 && e->type() == QEvent::MouseButtonPress) {
    const int tab = TabStrip1->tabAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    if (tab >= 0 && tab + 1 != selectedTab()) selectTab(tab + 1);
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    if (o == lblグループ一覧) EnterMemberGroup(true);
    if (o == hlp_名簿) OpenHelpPage(QStringLiteral("input/data.htm#meibo"));
    if (o == hlp_エクセルからの貼り付け) OpenHelpPage(QStringLiteral("input/data.htm#from_excel"));
    if (o == lblColorPalette) lblColorPalette_Click();
    if (o == lblグループ一覧_Grp) lblグループ一覧_Grp_Click();
    if (o == hlp_グループ) OpenHelpPage(QStringLiteral("input/data.htm#group"));
    if (o == hlp_包含Grp) OpenHelpPage(QStringLiteral("input/data.htm#grp-grps"));
  }
  // Acts only on whole selected rows with no editor open, so Delete still edits text within a
  // cell. The key is taken, so the grid's own row keys do not handle it a second time.
  if (o == DataGrid_名簿 && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && !qtui::isEditing(DataGrid_名簿) &&
      !DataGrid_名簿->selectionModel()->selectedRows().isEmpty()) {
    DeleteSelectedRows();
    return true;
  }
  if (o == DataGrid_グループ) {
    if (e->type() == QEvent::KeyPress) {
      tabTag.clear();
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Delete && !qtui::isEditing(DataGrid_グループ) &&
          !DataGrid_グループ->selectionModel()->selectedRows().isEmpty()) {
        // One row goes, that of the first selected index. The adding row has a number not below
        // records() and holds nothing to remove; the key is taken all the same.
        const QModelIndexList rows = DataGrid_グループ->selectionModel()->selectedRows();
        if (ui::services().msgBox(
                QStringLiteral("選択しているレコードを削除します。よろしいですか？"),
                ui::vbOKCancel | ui::vbDefaultButton2,
                QStringLiteral("レコード削除")) == ui::vbOK &&
            rows.front().row() < m_model->records())
          m_model->removeRows(rows.front().row(), 1);
        return true;
      }
      // Only digits start or go into a colour.
      const QString typed = k->text();
      // Keys such as the arrows give no text, and Backspace gives an unprintable character, so
      // they pass; "5" passes too, while "a" or "-" is swallowed.
      if (DataGrid_グループ->currentIndex().column() == groupcol::色 && !typed.isEmpty() &&
          typed[0].isPrint() && !typed[0].isDigit())
        return true;
    }
  }
  // Mouse presses in an item view arrive at its viewport, so the x passed on is in viewport
  // coordinates. The event is not taken, and the grid still handles the press afterwards.
  if (o == DataGrid_グループ->viewport() && e->type() == QEvent::MouseButtonPress)
    DataGrid_グループ_MouseDown(static_cast<QMouseEvent*>(e)->position().toPoint().x());
  return QWidget::eventFilter(o, e);
}

}  // namespace conditions
