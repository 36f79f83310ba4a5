/*
 * Shows the planned-days grid in a modal dialog, with its totals, the retry count and the save and
 * cancel buttons. The constructor builds and connects the widgets and then calls Form_Load, which
 * reads the data in the order the calculations need. Keys, pasting, the input dialog and the
 * checkbox all change the same grid object, recalculate it and mark the window as typed in. That
 * mark, held by m_read, decides whether cancelling asks first, while DataChanged in the shell
 * state carries the outcome outside. Leaving goes through cmd閉じる_Click, which sets m_closing
 * before it closes the window.
 */
#include "conditions/plan_days_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "common/command_reads.h"
#include "common/grid_clipboard.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "conditions/input_dialogs.h"
#include "conditions/plan_days_grid.h"
#include "conditions/window_widgets.h"
#include "model/period_loader.h"
#include "model/shell_services.h"
#include "model/staffing_loader.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "views/input_dlg.h"

namespace conditions {

namespace {

using qtui::kCopyTip;
// The index is that of the help label in hlp関数テスト, so both must stay in the same order.
const QString kHelpPages[] = {QStringLiteral("joken_settei/dayoff.htm"),
                              QStringLiteral("joken_settei/dayoff.htm#item-1"),
                              QStringLiteral("joken_settei/dayoff.htm#item-5")};
constexpr int kMargin = 10;  // pixels between the grid, the frames and the edges

using widgets::helpLabel;
using widgets::label;

}  // namespace

// Form_Load is also handed to m_read as its callback for changed files, members or conditions. It
// therefore has to be repeatable: it refills existing widgets and creates none.
frm予定休み::frm予定休み(QWidget* parent)
    : QDialog(parent),
      m_read(this, common::kFileChanged | common::kMembersChanged | common::kConditionsChanged,
             [this] { Form_Load(); }) {
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(QStringLiteral("予定休み"));
  commands = {&grid, QStringLiteral("予定休み数"), kNoSizeRow};

  lb日数指定[0] = label(this, QStringLiteral("月間予定休み日数"), kMargin, 8);
  QFont heading = lb日数指定[0]->font();
  heading.setBold(true);
  lb日数指定[0]->setFont(heading);
  lb日数指定[0]->adjustSize();
  hlp関数テスト[0] = helpLabel(this, 130, 8);
  lb日数指定[1] = label(this, QStringLiteral("月内の予定休み日数を入力。空白も可。"), kMargin, 32);
  Chk勤務日数指定 = new QCheckBox(QStringLiteral("勤務日数で指定"), this);
  Chk勤務日数指定->setToolTip(
      QStringLiteral("月間の勤務数で指定します。休み日数は月内日数から勤務日数を引いた値となる。"));
  Chk勤務日数指定->move(160, 6);
  Chk勤務日数指定->adjustSize();
  hlp関数テスト[1] = helpLabel(this, 160 + Chk勤務日数指定->width() + 4, 8);
  lblDate = label(this, QString(), 300, 8);
  lblWorkDays = label(this, QString(), 300, 32);
  cmdCopyflx予定休み数 = new QPushButton(QStringLiteral("コピー"), this);
  cmdCopyflx予定休み数->setToolTip(kCopyTip);
  cmdCopyflx予定休み数->setGeometry(236, 28, 56, 22);

  flx予定休み数 = new qtui::GridView(&grid, this);
  flx予定休み数->move(kMargin, 56);
  frSum = new QWidget(this);
  for (int i = 0; i < 7; ++i) lblSum[i] = new QLabel(frSum);
  lblSum[0]->setText(QStringLiteral("計"));
  for (QLabel* l : lblSum) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->resize(36, 18);
  }

  frDesc = new QWidget(this);
  frDesc->resize(270, 330);
  Label1 = label(frDesc, QStringLiteral("許容適用再試行回数"), 0, 4);
  cmb許容適用再試行回数 = new QComboBox(frDesc);
  cmb許容適用再試行回数->addItems({"1", "2", "3", "5", "7", "10", "15", "20"});
  // The listed counts are only suggestions. Any text can be typed, which is why SavePlanGrid
  // checks it.
  qtui::SetComboEditable(cmb許容適用再試行回数, true);
  cmb許容適用再試行回数->setGeometry(Label1->width() + 8, 0, 60, 24);
  hlp関数テスト[2] = helpLabel(frDesc, Label1->width() + 74, 4);
  lbl上限 = label(frDesc, QString(), 0, 40);
  lbl許容適用再試行回数 = label(frDesc, QString(), 0, 180);

  fr閉じる = new QWidget(this);
  cmd閉じる[0] = new QPushButton(QStringLiteral("保存"), fr閉じる);
  cmd閉じる[1] = new QPushButton(QStringLiteral("キャンセル"), fr閉じる);
  cmd閉じる[0]->setGeometry(0, 0, 80, 28);
  cmd閉じる[1]->setGeometry(88, 0, 80, 28);
  fr閉じる->resize(168, 28);

  mnuShortcut = new QMenu(QStringLiteral("ショートカットメニュー種別"), this);
  mnuShortcut->addAction(QStringLiteral("入力"), this,
                         qtui::reportErrors(this, [this] { InputPlanDays(); }));
  mnuShortcut->addSeparator();
  commands.addCopyItem(mnuShortcut);
  mnuShortcut->addAction(QStringLiteral("貼り付け"), this,
                         qtui::reportErrors(this, [this] { mnuPaste_Click(); }));
  mnuShortcut->addSeparator();
  commands.addWholeGridItems(mnuShortcut, QStringLiteral("既定ブラウザに表示"));

  // Connected before Form_Load runs, so setChecked there also switches the captions when the
  // stored choice differs from the box.
  connect(Chk勤務日数指定, &QCheckBox::toggled, this,
          qtui::reportErrors(this, [this] { Chk勤務日数指定_Click(); }));
  connect(cmdCopyflx予定休み数, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { commands.copyButton(); }));
  for (int i = 0; i < 2; ++i)
    connect(cmd閉じる[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmd閉じる_Click(i); }));
  connect(flx予定休み数, &qtui::GridView::cellDoubleClicked, this, [this] { InputPlanDays(); });
  // Keys arrive at the view itself but mouse events at its viewport, so eventFilter has to watch
  // both objects.
  flx予定休み数->installEventFilter(this);
  flx予定休み数->viewport()->installEventFilter(this);
  for (QLabel* l : hlp関数テスト) l->installEventFilter(this);
  resize(760, 560);
  // Comes last because it fills the widgets created above.
  Form_Load();
}

frm予定休み::~frm予定休み() = default;

void frm予定休み::Form_Load() {
  model::PeriodState& p = model::period();
  lbl上限->setText(QStringList{
      QStringLiteral("日数：予定日数"), QString(), QStringLiteral("許容：勤務超過許容日数"),
      QStringLiteral("　確保困難な場合に"), QStringLiteral("　予定日数を超過できる"),
      QStringLiteral("　最大日数"), QStringLiteral("　空白/０は許容無し")}
                       .join(QStringLiteral("\r\n")));
  lbl許容適用再試行回数->setText(QStringList{
      QStringLiteral("許容適用再試行回数"), QStringLiteral("　許容日数が適用される再試行の回数"),
      QStringLiteral("　例：２の場合、１回目は予定日数で作成し、\r\n"
                     "　確保できなければ２回目から許容日数を適用")}
                                     .join(QStringLiteral("\r\n")));
  lbl上限->adjustSize();
  lbl許容適用再試行回数->adjustSize();
  // Precedes everything taken from the period state: the number of grid rows, the checkbox and the
  // retry count.
  model::ReadPrimeData();
  qtui::DisableCloseButton(this);
  qtui::SetTopMost(this, false);
  SetUpPlanGrid(grid);
  // A read that failed is told by m_read.took() below; 保存 then refuses.
  conditions::LoadPlanGrid(grid);
  Chk勤務日数指定->setChecked(p.PlanRestKubun == 1);
  cmb許容適用再試行回数->setCurrentText(QString::number(p.AllowRetryCount));
  lblDate->setText(PeriodMonthText());
  lblDate->adjustSize();
  // RequirementTotal sums NeedTable, so the staffing conditions are read before the label is
  // written.
  model::ReadStaffingConditions();
  lblWorkDays->setText(QStringLiteral("必要人員数 ") + QString::number(RequirementTotal()));
  lblWorkDays->adjustSize();
  // Has to come before RecalcPlanGrid, which adds the past sums to the planned figures.
  model::過去結果読込();
  AlignSumLabels();
  RecalcPlanGrid();
  // setChecked above may have fired Chk勤務日数指定_Click, which sets the flag to 1; clearing it here
  // makes a fresh load count as unchanged.
  shell::state().DataChanged = 0;
  m_read.took();
}

bool frm予定休み::workDays() const { return Chk勤務日数指定->isChecked(); }

void frm予定休み::RecalcPlanGrid() {
  // The namespace is needed: inside the class the plain name finds this method, which takes no
  // arguments.
  const auto totals = conditions::RecalcPlanGrid(grid, workDays());
  // Starts at 1 because label 0 holds the fixed text 計. Totals of zero or less show as blank.
  for (int c = 1; c < plancol::Count; ++c)
    lblSum[c]->setText(totals[c] > 0 ? QString::number(totals[c]) : QString());
  flx予定休み数->refresh();
}

// The entered figures are not converted, only read differently: in a month of 30 days an 8 that
// meant 8 days off now means 8 work days, and 累計 drops from past + 22 to past + 8.
void frm予定休み::Chk勤務日数指定_Click() {
  const bool work = workDays();
  lb日数指定[0]->setText(work ? QStringLiteral("月間予定勤務日数")
                              : QStringLiteral("月間予定休み日数"));
  lb日数指定[1]->setText(work ? QStringLiteral("月内の予定勤務日数を入力。空白も可。")
                              : QStringLiteral("月内の予定休み日数を入力。空白も可。"));
  setWindowTitle(work ? QStringLiteral("予定勤務日数") : QStringLiteral("予定休み日数"));
  RecalcPlanGrid();
  markTyped(1);
}

void frm予定休み::flx予定休み数_KeyDown(int key) {
  bool edited = false;
  // An ignored key ends here. Enter gets past this line without setting edited, so moving about
  // does not mark the window as typed in.
  if (!PlanKeyDown(grid, LastTyped, key, &edited)) return;
  if (edited) markTyped(-1);
  RecalcPlanGrid();
}

void frm予定休み::flx予定休み数_MouseDown(Qt::MouseButton button, QPoint globalPos) {
  if (button == Qt::RightButton) mnuShortcut->popup(globalPos);
}

void frm予定休み::InputPlanDays() {
  if (grid.col() >= plancol::補数) return;
  QString days;
  // For a period of three days the text is tab 1 tab 2 tab 3, so an empty piece stands before the
  // first tab.
  for (int d = 1; d <= model::period().Day_Cnt; ++d) days += u'\t' + QString::number(d);
  InputDlgParam& p = inputDlgParam();
  p.InputDlgText = days;
  p.InputDlgValue = vb::Val(grid.cellText());
  // Nothing is copied back after the dialog: it receives the grid and its view as the target, and
  // only the totals are renewed here.
  p.InputDlgTarget = DlgTarget(&grid, flx予定休み数);
  // The parameter block is shared between calls, so the result is cleared first; otherwise an OK
  // from an earlier use could pass for this one.
  p.InputDlgOk = 0;
  {
    frm入力_リスト dialog(this);
    dialog.exec();
  }
  if (p.InputDlgOk) markTyped(-1);
  RecalcPlanGrid();
}

// Marks the window as typed in whatever the clipboard held, so cancelling after a paste asks
// first.
void frm予定休み::mnuPaste_Click() {
  common::GridPaste(grid, QString(), 2);
  RecalcPlanGrid();
  markTyped(-1);
}

void frm予定休み::markTyped(long changed) {
  // The program-wide flag tells the window that opened this one; what this
  // window decides goes by its own mark.
  shell::state().DataChanged = changed;
  m_read.markTyped();
}

// Index 0 saves, any other index cancels. A refused or failed save leaves the window open with the
// entries intact and DataChanged at -1. Cancelling without typed changes closes at once and leaves
// DataChanged as it is.
void frm予定休み::cmd閉じる_Click(int index) {
  shell::ShellState& sh = shell::state();
  if (index == 0) {
    // Every listed member's row is rewritten: never from a grid whose read
    // failed.
    if (m_read.refuseSave()) return;
    if (SavePlanGrid(grid, workDays(), cmb許容適用再試行回数->currentText()) != 0) {
      sh.DataChanged = -1;
      return;
    }
    common::TellDone(QStringLiteral("保存完了"), ui::vbOKOnly | ui::vbSystemModal, sh.AppTitle);
    sh.DataChanged = 1;
  } else if (m_read.typed()) {
    // The second button is the default, so pressing Enter without reading keeps the window and its
    // entries.
    const int answer = ui::services().msgBox(
        QStringLiteral("変更を保存せずに終了しますか？"),
        ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal, QStringLiteral("確認"));
    if (answer != ui::vbOK) return;
    sh.DataChanged = 0;
  }
  // Must be set before close(), which runs closeEvent at once; that handler passes the mark on to
  // tell this close from one by the title bar.
  m_closing = true;
  close();
}

void frm予定休み::hlp関数テスト_Click(int index) {
  if (index >= 0 && index < 3) OpenHelpPage(kHelpPages[index]);
}

// Puts each label's right edge 5 pixels before the right edge of its column. With columns of 100
// and 50 pixels and a frame of 1, the second label (36 wide) goes to 150 - 36 - 5 + 1 = 110 and
// ends at 146, the column at 151.
void frm予定休み::AlignSumLabels() {
  int sum = 0;
  for (int i = 0; i < static_cast<int>(lblSum.size()); ++i) {
    sum += flx予定休み数->colWidthPx(i);
    const int left = sum - lblSum[i]->width() - 5 + flx予定休み数->frameWidth();
    // This also runs on mouse moves over the header, so labels already in place are left alone.
    if (lblSum[i]->x() != left) lblSum[i]->move(left, 0);
  }
}

void frm予定休み::resizeEvent(QResizeEvent*) {
  qtui::runReportingErrors(this, [&] { Form_Resize(); });
}

// The side frame is placed first because the grid takes the width left of it. At 760 x 560 the
// frame starts at 760 - 10 - 270 = 480, the totals at 520, and the grid starting at (10, 56)
// becomes 460 x 464.
void frm予定休み::Form_Resize() {
  const int w = width(), h = height();
  fr閉じる->move(w - kMargin - fr閉じる->width(), h - kMargin - fr閉じる->height());
  frDesc->move(w - kMargin - frDesc->width(), flx予定休み数->y());
  const int sumTop = h - 20 - 20;
  frSum->move(flx予定休み数->x(), sumTop);
  const int gridW = frDesc->x() - kMargin - flx予定休み数->x();
  const int gridH = sumTop - flx予定休み数->y();
  // A window made too small keeps the last layout.
  if (gridW <= 0 || gridH <= 0) return;
  flx予定休み数->resize(gridW, gridH);
  frSum->resize(gridW, 20);
}

void frm予定休み::closeEvent(QCloseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    LastTyped.forget();
    // Hands over the cancel button's action, so that a close not begun by a button can take the
    // same path, question included.
    if (CloseBoxPresses(e, m_closing, this, [this] { cmd閉じる_Click(1); })) return;
    e->accept();
  });
}

void frm予定休み::keyPressEvent(QKeyEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // Esc would end the dialog: it closes only through its buttons.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
  });
}

// Returning true keeps an event from its widget. Mouse events of the grid are only observed and go
// on to the view, so selecting cells and dragging column widths still work.
bool frm予定休み::eventFilter(QObject* o, QEvent* e) {
  for (int i = 0; i < 3; ++i)
    if (o == hlp関数テスト[i] && e->type() == QEvent::MouseButtonRelease) {
      hlp関数テスト_Click(i);
      return true;
    }
  if (o == flx予定休み数 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    // Any Ctrl combination ends in this branch, so Ctrl+Delete or Ctrl+digit never edits a cell
    // here; those other than C and V pass on to the view.
    if (k->modifiers() & Qt::ControlModifier) {
      if (key == Qt::Key_C) commands.copySelection();
      if (key == Qt::Key_V) mnuPaste_Click();
      return key == Qt::Key_C || key == Qt::Key_V;
    }
    flx予定休み数_KeyDown(key);
    flx予定休み数->refresh();
    // These are the keys PlanKeyDown knows, and the two lists must match. They are swallowed so
    // that the view does not act on them as well, while arrow keys and the like still reach it.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete ||
           key == Qt::Key_Backspace || (key >= Qt::Key_0 && key <= Qt::Key_9);
  }
  // Totals follow a column width changed in the header.
  if (o == flx予定休み数->viewport() && e->type() == QEvent::MouseMove &&
      static_cast<QMouseEvent*>(e)->position().y() <= flx予定休み数->rowHeightPx(0) + 10)
    AlignSumLabels();
  if (o == flx予定休み数->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    flx予定休み数_MouseDown(m->button(), m->globalPosition().toPoint());
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace conditions
