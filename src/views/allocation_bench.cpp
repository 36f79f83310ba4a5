/*
 * Judges whether a roster member, or all members, can take a chosen shift on a chosen day, and
 * shows the verdicts as one text report. The three combo boxes hold the whole question: the user
 * sets them or, while 自動更新 is ticked, the roster's current cell does, and cmd開始_Click reads them
 * back by their text. m_busy is raised while code fills or sets the boxes, so that
 * cmbInConst_Click returns at once. When data changes elsewhere m_follower refills the lists, and
 * cmd開始_Click checks them once more before it judges.
 */
#include "views/allocation_bench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "common/online_help.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/vb_math.h"
#include "generator/cell_rules.h"
#include "generator/creation_load.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/window_routines.h"
#include "views/bench_selectors.h"

namespace views {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAllMembers = QStringLiteral("*：(全員判定)");

model::PeriodState& p() { return model::period(); }

// Right-aligns the ID in four columns: 12 becomes two blanks and "12". Of a longer ID the last
// four digits remain.
QString idColumn(int row) {
  return (QStringLiteral("    ") + QString::number(common::GetMemberIdFromRow(row))).right(4);
}

}  // namespace

// Each character counts as two columns, the width of full-width text. A four-character name padded
// to 24 gets 24 - 8 = 16 blanks; a name of twelve or more gets none.
QString BlankPad(const QString& text, int width) {
  return QString(std::max<qsizetype>(0, width - 2 * text.size()), u' ');
}

frm勤務可能判定::frm勤務可能判定(qtui::GridView* rosterView, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("勤務可能判定"));
  auto* form = new QGridLayout(this);
  auto* Label1 =
      new QLabel(QStringLiteral("ロスター上の勤務について、割り当ての可否を判定します。"), this);
  form->addWidget(Label1, 0, 0, 1, 4);
  const QStringList labels{QStringLiteral("ID"), QStringLiteral("日"), QStringLiteral("勤務")};
  for (int i = 0; i < 3; ++i) {
    // The index is the meaning of the box throughout: 0 member, 1 day, 2 shift. The helpers of
    // bench_selectors take the same array in this order.
    cmbInConst[i] = new QComboBox(this);
    cmbInConst[i]->installEventFilter(this);
    form->addWidget(new QLabel(labels[i], this), 1, i);
    form->addWidget(cmbInConst[i], 2, i);
    connect(cmbInConst[i], &QComboBox::activated, this,
            qtui::reportErrors(this, [this, i] { cmbInConst_Click(i); }));
  }
  cmbInConst[0]->setMinimumWidth(150);
  lbl略称 = new QLabel(this);
  lbl略称->setAlignment(Qt::AlignCenter);
  lbl略称->setMinimumWidth(40);
  form->addWidget(lbl略称, 2, 3);
  chkAuto = new QCheckBox(QStringLiteral("自動更新"), this);
  form->addWidget(chkAuto, 3, 0);
  auto* lblDesc = new QLabel(QStringLiteral("「*」は全員を判定します。"), this);
  form->addWidget(lblDesc, 4, 0, 1, 4);
  cmd開始 = new QPushButton(QStringLiteral("判定"), this);
  cmd閉じる = new QPushButton(QStringLiteral("閉じる"), this);
  hlp関数テスト = new QLabel(QStringLiteral("<a href=\"help\">?</a>"), this);
  form->addWidget(hlp関数テスト, 5, 0);
  form->addWidget(cmd開始, 5, 2);
  form->addWidget(cmd閉じる, 5, 3);
  connect(cmd開始, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd開始_Click(); }));
  connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);
  connect(hlp関数テスト, &QLabel::linkActivated, this,
          qtui::reportErrors(this, [this] { hlp関数テスト_Click(); }));
  // Without a roster view the window still judges, but nothing calls Timer1_Timer, so 自動更新 has no
  // effect.
  if (rosterView)
    connect(rosterView, &qtui::GridView::selectionChanged, this,
            qtui::reportErrors(this, [this] { Timer1_Timer(); }));

  // Load; the lists follow a change of the data made elsewhere.
  m_follower = common::FollowMovedData(this, m_fill.read, [this](unsigned) {
    qtui::runReportingErrors(this, [this] {
      const QScopedValueRollback busy(m_busy, true);
      RefillBenchSelectors(cmbInConst, kAllMembers, m_fill);
      ShowShiftLabel(lbl略称, cmbInConst[2]->currentText());
    });
  });
  const QScopedValueRollback busy(m_busy, true);
  FillBenchSelectors(cmbInConst, kAllMembers, m_fill);
  cmbInConst[0]->setCurrentIndex(0);
  cmbInConst[1]->setCurrentIndex(0);
  // Item 0 is the rest mark, so the choice starts at the first shift row; with no shifts the list
  // holds one item and min gives 0.
  cmbInConst[2]->setCurrentIndex(std::min(1, cmbInConst[2]->count() - 1));
  ShowShiftLabel(lbl略称, cmbInConst[2]->currentText());
}

// Giving focus to a box ends the following, so that the next move in the roster does not overwrite
// what the user is choosing. The event itself goes on to the base class.
bool frm勤務可能判定::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn)
    for (QComboBox* box : cmbInConst)
      if (o == box) chkAuto->setChecked(false);
  return QWidget::eventFilter(o, e);
}

void frm勤務可能判定::cmbInConst_Click(int) {
  if (m_busy) return;
  chkAuto->setChecked(false);
  ShowShiftLabel(lbl略称, cmbInConst[2]->currentText());
  // List position equals member row because item 0 stands for all members; for that item, or with
  // nothing chosen, no cell is flashed.
  const int m = cmbInConst[0]->currentIndex();
  if (m > 0)
    model::FlashCell(model::sheets().flxSheet, m, cmbInConst[1]->currentIndex() + 1, 4, 100);
}

// Runs on the roster view's selectionChanged signal, not on a timer, and does nothing unless 自動更新
// is ticked.
void frm勤務可能判定::Timer1_Timer() {
  if (!chkAuto->isChecked()) return;
  const QScopedValueRollback busy(m_busy, true);
  FollowRosterCell(cmbInConst, lbl略称);
}

// Reads the question from the boxes, moves the roster's current cell to it, asks ChkAssignable for
// each member concerned and puts the lines into one message. An empty verdict means the shift can
// be assigned; any other text is the reason it cannot.
void frm勤務可能判定::cmd開始_Click() {
  if (!model::PrepareAnalysis()) return;
  // Only what the lists offer of the data now is judged: a member no longer
  // listed is judged as all members, a day or a shift type gone is chosen
  // again.
  if (!BenchChoicesCurrent(cmbInConst, kAllMembers, m_fill, true)) return;
  const QString tab = QStringLiteral(":\t");
  // The number stands before the colon and tab: an item of 12, colon, tab and abbreviation gives
  // 12, and the rest item gives 0.
  const int s = vb::CLng(vb::Val(cmbInConst[2]->currentText().section(tab, 0, 0)));
  // d counts days from the start of the period, while the list shows days of the month: in a
  // period starting on the 21st, the 25th is item 4 and so day 5.
  const int d = cmbInConst[1]->findText(cmbInConst[1]->currentText()) + 1;
  const QString memberText = cmbInConst[0]->currentText();
  const int m = memberText == kAllMembers
                    ? 0
                    : common::GetMemberRowFromId(vb::CLng(vb::Val(memberText.section(tab, 0, 0))));
  grid::Grid& g = model::sheets().flxSheet;
  // Reverses the reckoning of FollowRosterCell: with two fixed rows, member 3 is grid row 4. For
  // all members m is 0, which gives the row just above the first member.
  g.setRow(g.fixedRows() + m - 1);
  g.setCol(g.fixedCols() + d - 1);
  g.touch();

  QString members;
  if (m < 1) {
    for (int c = 1; c <= p().Member_Cnt; ++c) {
      const QString verdict = generator::ChkAssignable(c, s, d, 0, 0);
      const QString name = common::GetMemberNameFromRow(c);
      members += idColumn(c) + u':' + name + BlankPad(name, 24) + QStringLiteral(" - ") +
                 (verdict.isEmpty() ? QStringLiteral("割当可") : verdict) + kCrLf;
    }
  } else {
    const QString verdict = generator::ChkAssignable(m, s, d, 0, 0);
    const QString name = common::GetMemberNameFromRow(m);
    members = idColumn(m) + u':' + name + BlankPad(name, 16) + QStringLiteral(" - ") +
              (verdict.isEmpty() ? QStringLiteral("割り当て可") : verdict);
  }
  // Shift number 0 means rest, which has a mark in the period state instead of an abbreviation and
  // a name.
  const QString shiftPart =
      s != 0 ? u'(' + common::GetShiftAbbr(s) + QStringLiteral("):") + common::GetShiftName(s)
             : u'(' + p().RestMark + u')';
  const QString title =
      cmbInConst[1]->currentText() + u'日' + u' ' + shiftPart + QStringLiteral(" の勤務可否判定");
  const QString report = title + kCrLf + QString(47, u'-') + kCrLf +
                         QStringLiteral("　- (x:y):割り当て済み") + kCrLf + u'　' +
                         QString(45, u'-') + kCrLf + members;
  common::MyMsgBox(report, 0, QStringLiteral("勤務割り当て可否判定"), 500, 600, 0,
                   QStringLiteral("割当可"), 0xFF0000, QStringLiteral("不可:"), 255, QString(), -1,
                   -1);
  qtui::SetTopMost(this, false);
}

void frm勤務可能判定::hlp関数テスト_Click() {
  common::OpenHelpPage(QStringLiteral("option/allocate-test/index.html"));
}

// The window deletes itself on closing, so the caller must not delete it or use the pointer after
// that.
frm勤務可能判定* ShowAllocationBench(qtui::GridView* rosterView, QWidget* parent) {
  auto* window = qtui::makeSelfDeleting<frm勤務可能判定>(rosterView, parent);
  window->show();
  qtui::SetTopMost(window, false);
  return window;
}

}  // namespace views
