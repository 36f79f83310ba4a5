/*
 * Two picker dialogs fill themselves from one read of the group table while they are constructed.
 * In both, the label lblNo is the link between choosing and closing: selecting a group writes its
 * number there, and ok() reads only the label, not the grid or list. The result goes to the shared
 * DlgValue, which also brings in the current choice, so it must be set before a picker is
 * constructed. The single picker looks that choice up after a short timer, the multi picker while
 * it is being constructed.
 */
#include "conditions/group_pickers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "db/settings_store.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"

namespace conditions {

namespace {

constexpr int kTimerMs = 10;

// Every row of T_グループ by group number; Null fields read as "".
vb::VArray2 loadGroups(int* count) {
  vb::VArray2 groups;
  // The count is kept between 0 and the array's upper bound, so callers can loop from 1 to count
  // without leaving the array: a result of 5 with an upper bound of 3 gives 3, a negative one
  // gives 0.
  const long n = db::LoadTableToArray(groups, "T_グループ");
  *count = static_cast<int>(std::clamp<long>(n, 0, std::max(groups.ubound1(), 0)));
  ui::services().doEvents();
  return groups;
}

QString groupNoText(const vb::VArray2& groups, int row) {
  return groups.get(row, model::groupcol::グループNo).toString();
}

QString groupName(const vb::VArray2& groups, int row) {
  return groups.get(row, model::groupcol::グループ名).toString();
}

}  // namespace

frmグループ::frmグループ(QWidget* parent) : InputDialog("グループ一覧", parent), grid(1, 2, 1, 0) {
  leaveInputDlgOk();
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  int n = 0;
  const vb::VArray2 groups = loadGroups(&n);
  // Row 0 holds the headings, so array row i lands in grid row i; with no groups only the headings
  // remain.
  grid.setRows(n + 1);
  grid.setColWidth(0, 500);
  grid.setColWidth(1, 3000);
  grid.setText(0, 0, "No");
  grid.setText(0, 1, "グループ名");
  for (int i = 1; i <= n; ++i) {
    grid.setText(i, 0, groupNoText(groups, i));
    grid.setText(i, 1, groupName(groups, i));
  }
  grid.setCol(0);

  flx_Groupe = new qtui::GridView(&grid, this);
  frBottom = new QWidget(this);
  cmdCLose = makeButtons(frBottom, "Ok", "キャンセル");
  // Holds the chosen number out of sight.
  lblNo = new QLabel(frBottom);
  lblNo->hide();
  // A left press on the heading row empties the label, and Ok then returns an empty value.
  connect(flx_Groupe, &qtui::GridView::cellPressed, this, [this](int, int, Qt::MouseButton b) {
    if (b != Qt::LeftButton) return;
    lblNo->setText(grid.row() >= grid.fixedRows() ? grid.text(grid.row(), 0) : QString());
  });
  connect(flx_Groupe, &qtui::GridView::cellDoubleClicked, this, [this] { press(0); });
  Timer1 = new QTimer(this);
  Timer1->setInterval(kTimerMs);
  connect(Timer1, &QTimer::timeout, this, qtui::reportErrors(this, &frmグループ::findValue));

  resize(qtui::twipsToPx(2490), qtui::twipsToPx(3495));
  placeNextToPoint();
  Timer1->start();
}

// The number is compared as text: a cell holding 03 finds no group 3.
void frmグループ::findValue() {
  // The timer repeats until stopped, so stopping it first makes this search run once, whether or
  // not a group matches.
  Timer1->stop();
  const QString value = shell::state().DlgValue.toString();
  for (int r = 1; r < grid.rows(); ++r) {
    if (grid.text(r, 0) != value) continue;
    grid.setRow(r);
    grid.setCol(0);
    grid.setColSel(1);
    lblNo->setText(grid.text(r, 0));
    return;
  }
}

void frmグループ::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::resizeEvent(e);
    frBottom->setGeometry(0, height() - 34, width(), 34);
    // At a width of 166 each button gets 77: they span 4 to 81 and 85 to 162, leaving 4 at both
    // sides.
    const int half = (width() - 12) / 2;
    cmdCLose[0]->setGeometry(4, 4, half, 26);
    cmdCLose[1]->setGeometry(8 + half, 4, half, 26);
    flx_Groupe->setGeometry(0, 0, width(), frBottom->y());
  });
}

void frmグループ::ok() {
  shell::ShellState& s = shell::state();
  // Cleared first, so Ok without a choice leaves the same empty value as cancel(); only the
  // dialog's result code tells the two apart.
  s.DlgValue = vb::Variant();
  if (!lblNo->text().isEmpty()) s.DlgValue = vb::Val(lblNo->text());
  done(Accepted);
}

void frmグループ::cancel() {
  shell::state().DlgValue = vb::Variant();
  done(Rejected);
}

frmグループ_Multi::frmグループ_Multi(QWidget* parent) : InputDialog("グループ一覧", parent) {
  leaveInputDlgOk();
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  int n = 0;
  const vb::VArray2 groups = loadGroups(&n);
  const QString value = shell::state().DlgValue.toString();

  lbl_Groupe = new QLabel("複数選択可", this);
  lst_Groupe = new QListWidget(this);
  lst_Groupe->setSelectionMode(QAbstractItemView::MultiSelection);
  frBottom = new QWidget(this);
  全On = {new QPushButton("全てOn", frBottom), new QPushButton("全てOff", frBottom)};
  for (QPushButton* b : 全On) b->setAutoDefault(false);
  // Starts with the handed-in text and keeps it until the selection first changes, so Ok returns
  // that text if no item matched.
  lblNo = new QLabel(value, frBottom);
  cmdCLose = makeButtons(frBottom, "Ok", "キャンセル");
  for (int i = 1; i <= n; ++i)
    lst_Groupe->addItem(groupNoText(groups, i).rightJustified(3, u' ') + "  " +
                        groupName(groups, i));
  // Connected before the preselection below, so each item selected there already rewrites the
  // label: "5,3" ends as "3,5" when the list has 3 before 5.
  connect(lst_Groupe, &QListWidget::itemSelectionChanged, this,
          qtui::reportErrors(this, [this] { lblNo->setText(SelectedGroupList()); }));
  connect(lst_Groupe, &QListWidget::itemDoubleClicked, this,
          qtui::reportErrors(this, [this] { press(0); }));
  connect(全On[0], &QPushButton::clicked, lst_Groupe, &QListWidget::selectAll);
  connect(全On[1], &QPushButton::clicked, lst_Groupe, &QListWidget::clearSelection);

  // Parts are matched as numbers, not as text, and the inner loop goes on after a match, so items
  // sharing a number are all selected.
  for (const QString& part : value.split(u',')) {
    const int64_t no = wholeValue(part);
    for (int i = 0; i < lst_Groupe->count(); ++i)
      if (ItemGroupNo(lst_Groupe->item(i)->text()) == no) lst_Groupe->item(i)->setSelected(true);
  }

  resize(qtui::twipsToPx(2505), qtui::twipsToPx(5205));
  placeNextToPoint();
}

int64_t frmグループ_Multi::ItemGroupNo(const QString& item) {
  // Undoes the padding given when the list was filled: "  7  A" is trimmed to "7  A", and the part
  // before the first space is 7.
  return wholeValue(item.trimmed().section(u' ', 0, 0));
}

QString frmグループ_Multi::SelectedGroupList() const {
  QStringList numbers;
  for (int i = 0; i < lst_Groupe->count(); ++i)
    if (lst_Groupe->item(i)->isSelected())
      numbers << QString::number(ItemGroupNo(lst_Groupe->item(i)->text()));
  return numbers.join(u',');
}

void frmグループ_Multi::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::resizeEvent(e);
    constexpr int kFrameHeight = 92;
    const int w = width();
    frBottom->setGeometry(0, height() - kFrameHeight, w, kFrameHeight);
    // Within the frame's 92 pixels the selection buttons take 4 to 30, the label 34 to 56 and the
    // closing buttons 60 to 86.
    for (const auto& pair : {全On, cmdCLose}) {
      const int left = 4, half = (w - 2 * left) / 2;
      pair[0]->setGeometry(left, pair == 全On ? 4 : 60, half, 26);
      pair[1]->setGeometry(left + half, pair[0]->y(), half, 26);
    }
    lblNo->setGeometry(5, 34, w - 12, 22);
    lbl_Groupe->setGeometry(5, 0, w - 10, 20);
    lst_Groupe->setGeometry(-1, lbl_Groupe->height(), w + 2, frBottom->y() - lbl_Groupe->height());
  });
}

void frmグループ_Multi::ok() {
  shell::ShellState& s = shell::state();
  s.DlgValue = vb::Variant();
  inputDlgParam().DlgButton = 0;
  // Stored as text, since it may be a comma list; with nothing chosen the value stays empty, and
  // DlgButton 0 tells this from a cancel, which sets 1.
  if (!lblNo->text().isEmpty()) s.DlgValue = lblNo->text();
  done(Accepted);
}

void frmグループ_Multi::cancel() {
  shell::state().DlgValue = vb::Variant();
  inputDlgParam().DlgButton = 1;
  done(Rejected);
}

}  // namespace conditions
