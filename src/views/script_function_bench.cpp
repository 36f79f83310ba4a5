/*
 * Lets the user call one script function for a chosen member, day and shift and see what it
 * returns. The three boxes supply the context, txtInFunc the call and txtOut the result;
 * cmdGo_Click brings them together. While chkAuto is ticked, the boxes are locked and follow the
 * roster's selection. m_fill is shared by the filling of the boxes, their refilling when the data
 * moves and the check before a run. ScriptFuncList holds the reference texts in the order of the
 * rows of lstReference.
 */
#include "views/script_function_bench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/file_routines.h"
#include "common/member_lookup.h"
#include "common/online_help.h"
#include "common/regexp_routines.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/creation_load.h"
#include "qtui/control_routines.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/window_routines.h"
#include "script/script_builtin.h"
#include "script/script_page_text.h"
#include "views/bench_selectors.h"

namespace views {

frmスクリプト関数デバッグ::frmスクリプト関数デバッグ(qtui::GridView* rosterView, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("スクリプト関数デバッグ"));
  // Has no parent yet: all->addLayout takes it over further down, so the widgets are given this
  // window as their parent directly.
  auto* form = new QGridLayout;
  const QStringList labels{QStringLiteral("ID"), QStringLiteral("日"), QStringLiteral("勤務番号")};
  for (int i = 0; i < 3; ++i) {
    cmbInConst[i] = new QComboBox(this);
    form->addWidget(new QLabel(labels[i], this), 0, i);
    form->addWidget(cmbInConst[i], 1, i);
    // activated comes only from the user's choice, not from a change made in code. Code that moves
    // the boxes has to renew the label itself, as the follower below does.
    connect(cmbInConst[i], &QComboBox::activated, this,
            qtui::reportErrors(this, [this, i] { cmbInConst_Click(i); }));
  }
  cmbInConst[0]->setMinimumWidth(140);
  form->addWidget(new QLabel(QStringLiteral("割り当て予定"), this), 0, 3);
  lbl略称 = new QLabel(this);
  lbl略称->setAlignment(Qt::AlignCenter);
  lbl略称->setMinimumWidth(40);
  form->addWidget(lbl略称, 1, 3);
  chkAuto = new QCheckBox(QStringLiteral("自動更新"), this);
  chkAuto->setToolTip(
      QStringLiteral("シートのセルをクリックすると、勤務、日付、ID:氏名が自動で設定"));
  form->addWidget(chkAuto, 2, 0, 1, 2);
  form->addWidget(new QLabel(QStringLiteral("関数入力"), this), 3, 0);
  form->addWidget(new QLabel(QStringLiteral("関数（パラメータ含）入力　右リファレンス参照"), this),
                  3, 1, 1, 3);
  txtInFunc = new QLineEdit(QStringLiteral("翌日勤務(1)"), this);
  form->addWidget(txtInFunc, 4, 0, 1, 3);
  cmdGo = new QPushButton(QStringLiteral("実行"), this);
  form->addWidget(cmdGo, 4, 3);
  form->addWidget(new QLabel(QStringLiteral("戻り値"), this), 5, 0);
  txtOut = new QLineEdit(this);
  form->addWidget(txtOut, 6, 0, 1, 4);
  hlp関数テスト = new QLabel(QStringLiteral("<a href=\"help\">?</a>"), this);
  hlp関数テスト->setToolTip(QStringLiteral("スクリプト関数テストのヘルプ"));
  form->addWidget(hlp関数テスト, 7, 3, Qt::AlignRight);
  form->setRowStretch(8, 1);

  auto* reference = new QVBoxLayout;
  reference->addWidget(new QLabel(QStringLiteral("ダブルクリックで関数詳細表示"), this));
  lstReference = new QListWidget(this);
  lstReference->setToolTip(
      QStringLiteral("クリックで関数名転記、ダブルクリックで呼び出し書式を表示"));
  reference->addWidget(lstReference);
  frReferenceInfo = new QGroupBox(QStringLiteral("関数呼出し形式"), this);
  auto* info = new QVBoxLayout(frReferenceInfo);
  cmdReferenceInfo = new QPushButton(QStringLiteral("×"), frReferenceInfo);
  txtReferenceInfo = new QPlainTextEdit(frReferenceInfo);
  txtReferenceInfo->setReadOnly(true);
  info->addWidget(cmdReferenceInfo, 0, Qt::AlignRight);
  info->addWidget(txtReferenceInfo);
  frReferenceInfo->hide();
  reference->addWidget(frReferenceInfo);

  auto* all = new QHBoxLayout(this);
  all->addLayout(form, 3);
  all->addLayout(reference, 2);

  connect(cmdGo, &QPushButton::clicked, this, qtui::reportErrors(this, [this] { cmdGo_Click(); }));
  connect(chkAuto, &QCheckBox::clicked, this,
          qtui::reportErrors(this, [this] { chkAuto_Click(); }));
  connect(lstReference, &QListWidget::itemClicked, this,
          qtui::reportErrors(this, [this] { lstReference_Click(); }));
  connect(lstReference, &QListWidget::itemDoubleClicked, this,
          qtui::reportErrors(this, [this] { lstReference_DblClick(); }));
  connect(cmdReferenceInfo, &QPushButton::clicked, frReferenceInfo, &QWidget::hide);
  connect(hlp関数テスト, &QLabel::linkActivated, this, qtui::reportErrors(this, [] {
            common::OpenHelpPage(QStringLiteral("option/script-function-test/index.html"));
          }));
  // Without a view nothing reports a new selection, and Timer1_Timer runs only once, at the end of
  // the constructor.
  if (rosterView)
    connect(rosterView, &qtui::GridView::selectionChanged, this,
            qtui::reportErrors(this, [this] { Timer1_Timer(); }));

  // Load; the lists follow a change of the data made elsewhere.
  FillBenchSelectors(cmbInConst, QStringLiteral("*"), m_fill);
  m_follower = common::FollowMovedData(this, m_fill.read, [this](unsigned) {
    qtui::runReportingErrors(this, [this] {
      RefillBenchSelectors(cmbInConst, QStringLiteral("*"), m_fill);
      ShowShiftLabel(lbl略称, cmbInConst[2]->currentText());
    });
  });
  script::SetScriptFuncList(ScriptFuncList, common::MyFileRead(script::ScriptFunctionsPath(),
                                                               QStringLiteral("shift-jis")));
  // The list shows an entry's first line, the double click the whole entry. Rows are added in list
  // order, so a row number is also the index into ScriptFuncList; sorting the widget would break
  // that.
  for (const QString& entry : ScriptFuncList)
    lstReference->addItem(entry.section(QStringLiteral("\r\n"), 0, 0));
  qtui::SetListHScroll(lstReference, 1);
  // setChecked does not raise clicked, so chkAuto_Click is called directly to lock the boxes. The
  // tick must come before Timer1_Timer, which does nothing without it.
  chkAuto->setChecked(true);
  chkAuto_Click();
  Timer1_Timer();
  resize(720, 400);
}

void frmスクリプト関数デバッグ::chkAuto_Click() {
  for (QComboBox* box : cmbInConst) box->setEnabled(!chkAuto->isChecked());
}

// Run by the roster's selectionChanged and once while loading, not by a timer.
void frmスクリプト関数デバッグ::Timer1_Timer() {
  if (chkAuto->isChecked()) FollowRosterCell(cmbInConst, lbl略称);
}

void frmスクリプト関数デバッグ::cmbInConst_Click(int index) {
  if (index == 2) ShowShiftLabel(lbl略称, cmbInConst[2]->currentText());
}

void frmスクリプト関数デバッグ::cmdGo_Click() {
  // A store leaves the previous period, the head counts and the sums wiped:
  // the state is brought up to the roster shown, as the checks bring it,
  // before the function answers.
  if (!model::PrepareAnalysis()) return;
  // A refusal here, like the other early returns of this method, leaves the previous result in
  // txtOut.
  if (!BenchChoicesCurrent(cmbInConst, QStringLiteral("*"), m_fill, false)) return;
  const QString call = txtInFunc->text().trimmed();
  // Looks for what stands before the opening bracket: 翌日勤務 in 翌日勤務(1). An empty name ends the run
  // with the message.
  const QString name = common::RegExpMatch(call, QStringLiteral("^(.+)?\\("));
  if (name.isEmpty()) {
    ui::services().msgBox(QStringLiteral("関数名が特定できません。\r\n"
                                         "右の関数リファレンスを参考に、再度、入力して下さい！"),
                          ui::vbOKOnly, QStringLiteral("書式不正"));
    return;
  }
  // The closing bracket must be the last character, which is why the text was trimmed above. The
  // arguments are not checked for being empty, so a function without parameters can be called.
  const QString args = common::RegExpMatch(call, QStringLiteral("\\((.+)?\\)$"));
  // Val reads the leading number and stops at the first character that does not belong to it, so
  // an entry such as 12:氏名 gives the ID 12, which is then turned into a member row.
  const int member = common::GetMemberRowFromId(vb::CLng(vb::Val(cmbInConst[0]->currentText())));
  // Days go by position: the first entry is day 1, and no choice, index -1, gives 0.
  const int day = cmbInConst[1]->currentIndex() + 1;
  const int shift = vb::CLng(vb::Val(cmbInConst[2]->currentText()));
  txtOut->setText(script::ScriptBuiltin(name, args, QString::number(member), QString::number(day),
                                        QString::number(shift)));
}

// Replaces whatever was typed with the row's whole text. A double click passes through here too,
// since its first click already raises itemClicked.
void frmスクリプト関数デバッグ::lstReference_Click() {
  if (lstReference->currentItem()) txtInFunc->setText(lstReference->currentItem()->text());
}

void frmスクリプト関数デバッグ::lstReference_DblClick() {
  const int i = lstReference->currentRow();
  // currentRow is -1 when no row is current.
  if (i < 0 || i >= ScriptFuncList.size()) return;
  txtReferenceInfo->setPlainText(ScriptFuncList[i]);
  frReferenceInfo->show();
}

frmスクリプト関数デバッグ* ShowScriptFunctionBench(qtui::GridView* rosterView, QWidget* parent) {
  auto* window = qtui::makeSelfDeleting<frmスクリプト関数デバッグ>(rosterView, parent);
  window->show();
  qtui::SetTopMost(window, false);
  return window;
}

}  // namespace views
