// The group page of the staff roster window: the grid over T_グループ with
// its colour and contained-group entries, tooltips and row checks.

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "common/failed_reads.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "conditions/color_palette.h"
#include "conditions/group_pickers.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "conditions/window_widgets.h"
#include "db/db_error.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/recordset_model.h"
#include "views/input_dlg.h"

namespace conditions {

namespace {

using qtui::twipsToPx;
using widgets::label;
using widgets::link;

// One width for each column kGroupGridSql selects, in its order: No, グループ名, 色, 包含Grp, メモ. A column
// added to the query needs a width here and a tip in DataGrid_グループ_MouseDown().
constexpr int kGroupWidths[] = {600, 1800, 1300, 2500, 3000};  // twips
const QString kBadInput = QStringLiteral("入力不正");

// The cell editors of the group grid: a colour takes digits only.
class GroupCellDelegate : public qtui::CellEditDelegate {
 public:
  using CellEditDelegate::CellEditDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = CellEditDelegate::createEditor(parent, option, index);
    if (index.column() == groupcol::色)
      dropKeys(editor, [](const QKeyEvent& k) {
        const QString typed = k.text();
        return !typed.isEmpty() && typed[0].isPrint() && !typed[0].isDigit();
      });
    return editor;
  }
};

}  // namespace

void frm名簿設定::buildGroupPage() {
  QWidget* page = fraTabStrip[kPageGroups];
  DataGrid_グループ = new QTableView(page);
  auto* cells = new GroupCellDelegate(DataGrid_グループ);
  // The same two columns that DataGrid_グループ_DblClick() tells apart; a third picker column has to
  // be added in both places.
  cells->pickOnDoubleClick(
      [](int column) { return column == groupcol::色 || column == groupcol::包含Grp; },
      [this] { DataGrid_グループ_DblClick(); });
  DataGrid_グループ->setItemDelegate(cells);
  DataGrid_グループ->installEventFilter(this);
  // Qt sends a table's mouse events to its viewport and its key events to the view itself, so the
  // filter needs both.
  DataGrid_グループ->viewport()->installEventFilter(this);

  QWidget* bar = Fr_グループ_Bottom = new QWidget(page);
  QFont bold = font();
  bold.setBold(true);
  label(bar, QStringLiteral("入力"), 0, 4)->setFont(bold);
  const std::pair<QString, QString> hints[] = {
      {QStringLiteral("No / グループ名："), QStringLiteral("直接入力　(必須) ")},
      {QStringLiteral("色："),
       QStringLiteral("ダブルクリック or 「カラーパレット」をクリック　(必須) ")},
      {QStringLiteral("包含Grp："),
       QStringLiteral("ダブルクリック or 「グループ一覧」をクリック　(必須) ")},
      {QStringLiteral("入力取り消し"), QStringLiteral("ESCキー")}};
  int y = 24;
  for (const auto& [head, hint] : hints) {
    label(bar, head, 10, y);
    label(bar, hint, 130, y);
    // Four hints start at 24, 44, 64 and 84 and leave y at 104, so the bar becomes 108 high.
    // layoutGroupPage() keeps that height and changes only the width.
    y += 20;
  }
  lblColorPalette = link(bar, QStringLiteral("カラーパレット"), 520, 4,
                         QStringLiteral("カラーパレットから色を選択できます"));
  lblグループ一覧_Grp = link(bar, QStringLiteral("グループ一覧"), 520, 28, QString());
  hlp_グループ = link(bar, QStringLiteral("?"), 40, 4, QStringLiteral("ヘルプ"));
  hlp_包含Grp = link(bar, QStringLiteral("?"), 610, 28, QStringLiteral("ヘルプ"));
  cmdCopy[1] = new QPushButton(QStringLiteral("コピー"), bar);
  cmdCopy[1]->setGeometry(520, 52, 60, 24);
  cmdCopy[1]->setToolTip(widgets::kCopyTip);
  bar->resize(660, y + 4);
  for (QLabel* l : {lblColorPalette, lblグループ一覧_Grp, hlp_グループ, hlp_包含Grp})
    l->installEventFilter(this);
}

void frm名簿設定::OpenGroupGrid() {
  closeGrid();
  // A grid that could not be read is told once, by tookPage() below.
  m_rs.Open(kGroupGridSql, m_cn, db::adOpenKeyset, db::adLockOptimistic);
  bindGrid(DataGrid_グループ);
  qtui::RecordsetModel::RowHooks hooks;
  // An empty text passes here, since GroupCellFault() judges only what was typed; a missing number
  // or name is caught by the row check, when the whole row is there to see.
  hooks.checkCell = [this](int row, int column, QString& typed) {
    const QString fault = GroupCellFault(column, typed);
    if (fault.isEmpty()) return true;
    reportGroupFault(fault, row, column);
    return false;
  };
  hooks.checkRow = [this](int row) { return !groupRowRefused(row); };
  hooks.storeRow = [this](int row, const QStringList& stored, const std::function<bool()>& store) {
    return ownWrite([&] {
      const QString no = stored.value(groupcol::No), newNo = m_model->text(row, groupcol::No);
      // The numbers are compared by value: "5" against "05" is no change, and the row is stored
      // directly. From 5 to 7 goes through ChangeGroupNo(), which takes the references along, and
      // an empty stored No marks a new row for AddGroup().
      if (!no.isEmpty() && vb::Val(newNo) == vb::Val(no)) return store();
      const long number = vb::FixLong(vb::Val(newNo));
      const QString name = m_model->text(row, groupcol::グループ名);
      // Both run `store` inside their own transaction, after their questions, so the row and what
      // goes with it are committed together. They show their refusals themselves; no second box is
      // needed here.
      if (no.isEmpty() ? !AddGroup(m_cn, number, name, store)
                       : !ChangeGroupNo(m_cn, vb::FixLong(vb::Val(no)), number, name, store)) {
        // A refused number keeps the user on the row to mend it.
        tabTag = QStringLiteral("Cancel");
        return false;
      }
      // Other groups' 包含Grp may name the group.
      if (!no.isEmpty()) m_model->readAllAfterStore();
      return true;
    });
  };
  hooks.confirmDelete = [this](int row) {
    // No value means that the members and conditions naming the group could not be read. The
    // deletion is then refused with the error shown, not asked about as if nothing referred to the
    // group.
    const std::optional<QString> question =
        GroupDeletionQuestion(m_cn, vb::FixLong(vb::Val(m_model->text(row, groupcol::No))));
    if (question) return qtui::confirmRecordDelete(*question);
    common::NoteFailedReadsTold();  // the box names what could not be read
    ui::services().msgBox(m_cn.error().text(), ui::vbOKOnly | ui::vbExclamation, QString());
    return false;
  };
  // A database error belongs to no single column: -1 leaves the current cell where it is.
  hooks.dataError = [this](int row, const db::Error& error) {
    reportGroupFault(error.description, row, -1);
    return true;
  };
  m_model->setRowEdits(hooks);
  const auto mark = [this] { pageTag[kPageGroups] = QStringLiteral("dirty"); };
  connect(m_model, &qtui::RecordsetModel::edited, this, mark);
  connect(m_model, &qtui::RecordsetModel::changed, this, mark);
  // Made anew at each opening, after bindGrid(): a Qt view gets a new selection model with every
  // model set on it, and connections to the former one do not carry over.
  connect(
      DataGrid_グループ->selectionModel(), &QItemSelectionModel::currentChanged, this,
      qtui::reportErrors(this, [this](const QModelIndex& now) {
        DataGrid_グループ->setToolTip(now.column() == groupcol::色
                                          ? QStringLiteral("ダブルクリックでカラーパレットを表示")
                                          : QString());
      }));
  for (int c = 0; c < static_cast<int>(std::size(kGroupWidths)); ++c)
    DataGrid_グループ->setColumnWidth(c, twipsToPx(kGroupWidths[c]));
  tookPage();
}

// The report of a row that cannot be stored: the user stays on the row.
void frm名簿設定::reportGroupFault(const QString& message, int row, int column) {
  ui::services().msgBox(message, ui::vbOKOnly, kBadInput);
  if (column >= 0) DataGrid_グループ->setCurrentIndex(m_model->index(row, column));
  tabTag = QStringLiteral("Cancel");
  DataGrid_グループ->setFocus();
}

bool frm名簿設定::groupRowRefused(int row) {
  QStringList texts;
  // Gathered in column order, because CheckGroupRow() finds its texts by groupcol index. It
  // reports one fault, the last it meets: with both No and グループ名 empty, the user is sent to グループ名.
  for (int c = 0; c < m_model->columnCount(); ++c) texts << m_model->text(row, c);
  const GroupRowFault fault = CheckGroupRow(texts);
  if (fault.message.isEmpty()) return false;
  reportGroupFault(fault.message, row, fault.column);
  return true;
}

void frm名簿設定::layoutGroupPage() {
  QWidget* page = fraTabStrip[kPageGroups];
  const int left = twipsToPx(100);
  const int width = page->width() - left - twipsToPx(100);
  // The bar sits at the bottom and the grid takes the rest, with margins of 100 twips. With a
  // margin of m pixels, a page 400 high and a bar of 108 put the bar at 292 - m and leave the grid
  // 292 - 3m.
  const int barTop = page->height() - twipsToPx(100) - Fr_グループ_Bottom->height();
  // A page too small for the bar keeps its former layout, as a negative size is no use to
  // setGeometry().
  if (width < 0 || barTop < 0) return;
  Fr_グループ_Bottom->setGeometry(left, barTop, width, Fr_グループ_Bottom->height());
  const int gridTop = twipsToPx(100);
  if (barTop - twipsToPx(100) - gridTop >= 0)
    DataGrid_グループ->setGeometry(left, gridTop, width, barTop - twipsToPx(100) - gridTop);
}

void frm名簿設定::lblColorPalette_Click() {
  const QModelIndex at = DataGrid_グループ->currentIndex();
  if (!m_model || !at.isValid() || at.column() != groupcol::色) {
    ui::services().msgBox(QStringLiteral("「色」を入力するセルにカーソルを置いて下さい。"),
                          ui::vbOKOnly, QString());
    return;
  }
  shell::ShellState& sh = shell::state();
  // DlgValue carries the value both ways: the cell's text goes in, and the choice is read from it
  // after the dialog closes.
  sh.DlgValue = GridCellText(DataGrid_グループ);
  {
    frmColorPalette palette(this);
    palette.exec();
  }
  const QString chosen = sh.DlgValue.toString();
  // An empty result leaves the cell alone, so a colour is cleared by editing the cell, not through
  // the palette.
  if (!chosen.isEmpty()) m_model->setData(at, chosen);
}

void frm名簿設定::lblグループ一覧_Grp_Click() {
  const QModelIndex at = DataGrid_グループ->currentIndex();
  if (!m_model || !at.isValid() || at.column() != groupcol::包含Grp) {
    ui::services().msgBox(
        QStringLiteral("「包含Grp」を入力するセルを選択後に再度クリックして下さい！"), ui::vbOKOnly,
        QStringLiteral("セル未選択"));
    return;
  }
  shell::ShellState& sh = shell::state();
  sh.DlgValue = GridCellText(DataGrid_グループ);
  {
    frmグループ_Multi picker(this);
    picker.execIfRead();
  }
  // Here the button decides, not the text: with DlgButton 0 an empty list is stored too and clears
  // the cell.
  if (inputDlgParam().DlgButton == 0) m_model->setData(at, sh.DlgValue.toString());
}

void frm名簿設定::DataGrid_グループ_DblClick() {
  // With no current cell the column is -1 and neither picker opens.
  const int column = DataGrid_グループ->currentIndex().column();
  if (column == groupcol::色) lblColorPalette_Click();
  if (column == groupcol::包含Grp) lblグループ一覧_Grp_Click();
}

void frm名簿設定::DataGrid_グループ_MouseDown(int x) {
  static const QString tips[] = {
      QString(), QString(), QStringLiteral("色：(任意)氏名リストにグループ単位で色分けされる"),
      QStringLiteral("包含Grp：(任意)複数指定可　指定したグループ内の全メンバーを新メンバーとする"),
      QStringLiteral("メモ：(任意)覚え書き")};
  // columnAt() gives -1 to the right of the last column, which clears the tip. The tip belongs to
  // the whole grid and shares its place with the one set when the current cell changes: the later
  // call wins.
  const int column = DataGrid_グループ->columnAt(x);
  DataGrid_グループ->setToolTip(column >= 0 && column < 5 ? tips[column] : QString());
}

}  // namespace conditions
