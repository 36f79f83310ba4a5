/*
 * Shows the result of the feasibility analysis in a modal dialog and passes the user's answer back
 * to the generator. The generator's record is the single source of state: the constructor copies
 * the fixed figures from it once, and refresh() copies the changing parts after each tick, button
 * or mouse press. The handlers never close the dialog themselves; they call the generator, and
 * refresh() closes it when the record is no longer loaded.
 */
#include "views/analysis_window.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "common/ui_services.h"
#include "generator/feasibility.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/tab_stops.h"
#include "qtui/window_routines.h"

namespace views {

namespace {

// Milliseconds of one countdown step, used both as the timer's interval and as the unit in which
// Timer1_Timer reckons elapsed time.
constexpr int kTick = 100;

void colour(QLabel* label, long colorRef) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colorRef ? qtui::fromColorRef(colorRef) : Qt::black);
  label->setPalette(pal);
}

}  // namespace

// The clock is read at construction, so the countdown's first step is measured from the building
// of the window.
frm分析結果::frm分析結果() : m_lastTick(ui::services().tickMs()) {
  setWindowTitle(QStringLiteral("分析結果"));
  resize(560, 470);
  for (int k = 0; k < 10; ++k) {
    lbl[k] = new QLabel(this);
    lbl[k]->setFont(qtui::gothicFont(10, true));
    lbl[k]->setGeometry(16, 14 + 26 * k, 300, 22);
    lblDt[k] = new QLabel(this);
    lblDt[k]->setFont(qtui::gothicFont(10, true));
    lblDt[k]->setGeometry(320, 14 + 26 * k, 224, 22);
  }
  lblResult = new QLabel(this);
  lblResult->setWordWrap(true);
  lblResult->setGeometry(16, 276, 528, 22);
  lblAsk = new QLabel(QStringLiteral("開始しますか？"), this);
  lblAsk->setGeometry(16, 306, 120, 24);
  lblAsk2 = new QLabel(this);
  lblAsk2->setGeometry(140, 306, 80, 24);
  lblAskTime = new QLabel(this);
  lblAskTime->setGeometry(220, 306, 60, 24);
  const QStringList captions{QStringLiteral("やってくれ"), QStringLiteral("中止")};
  for (int i = 0; i < 2; ++i) {
    cmdEnd[i] = new QPushButton(captions[i], this);
    cmdEnd[i]->setGeometry(290 + 90 * i, 304, 84, 28);
    connect(cmdEnd[i], &QPushButton::clicked, this,
            qtui::reportErrors(this, [this, i] { cmdEnd_Click(i); }));
  }
  cmd一時停止 = new QPushButton(QStringLiteral("一時停止"), this);
  cmd一時停止->setGeometry(470, 304, 76, 28);
  connect(cmd一時停止, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd一時停止_Click(); }));
  Label1 = new QLabel(QStringLiteral("詳細"), this);
  Label1->setGeometry(16, 338, 60, 20);
  txt詳細分析 = new QPlainTextEdit(this);
  txt詳細分析->setReadOnly(true);
  txt詳細分析->setLineWrapMode(QPlainTextEdit::NoWrap);
  txt詳細分析->setGeometry(16, 360, 528, 96);
  qtui::SetTabStops(txt詳細分析, 35);
  // A press on the surfaces stops the countdown.
  for (QWidget* w : findChildren<QWidget*>())
    if (!qobject_cast<QPushButton*>(w)) w->installEventFilter(this);
  // A text edit receives mouse presses on its viewport, so a filter on the edit alone would miss
  // them.
  txt詳細分析->viewport()->installEventFilter(this);

  // The generator has a function of the same name as this class, which returns the record; the
  // namespace must be written out.
  const generator::AnalysisWindowState& s = generator::frm分析結果();
  for (int k = 0; k < 10; ++k) {
    lbl[k]->setText(s.lbl[k]);
    lblDt[k]->setText(s.lblDt[k]);
    colour(lblDt[k], s.lblDtColor[k]);
  }
  lblDt[4]->setFont(qtui::gothicFont(14, true));
  // Row 4 stands out in larger type: its figure moves from y 118 to 138 and grows from 22 to 30
  // high, and its caption moves to 143.
  lblDt[4]->setGeometry(lblDt[4]->geometry().translated(0, 20).adjusted(0, 0, 0, 8));
  lbl[4]->move(lbl[4]->x(), lbl[4]->y() + 25);
  lblResult->setText(s.lblResult);
  colour(lblResult, s.lblResultColor);
  txt詳細分析->setPlainText(s.txt詳細分析);
  qtui::DisableCloseButton(this);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kTick);
  connect(Timer1, &QTimer::timeout, this, qtui::reportErrors(this, [this] { Timer1_Timer(); }));
  // Needs Timer1 to exist already, as refresh() starts or stops it.
  refresh();
  if (s.foreground) {
    raise();
    activateWindow();
  }
}

void frm分析結果::refresh() {
  const generator::AnalysisWindowState& s = generator::frm分析結果();
  lblAsk2->setText(s.lblAsk2);
  colour(lblAsk2, s.lblAsk2Color);
  lblAskTime->setText(s.lblAskTime);
  cmd一時停止->setEnabled(s.pauseEnabled);
  if (!s.loaded) {
    Timer1->stop();
    // The base version is named on purpose: this class's own reject() is empty and would leave the
    // dialog open.
    QDialog::reject();
  } else if (s.timerOn) {
    if (!Timer1->isActive()) Timer1->start();
  } else {
    Timer1->stop();
  }
}

void frm分析結果::Timer1_Timer() {
  const qint64 now = ui::services().tickMs();
  // Runs one step for every full 100 ms passed, so a late timer event loses no time: from 1000 to
  // 1350 it ticks three times and leaves m_lastTick at 1300, and the other 50 ms count towards the
  // next step.
  for (; m_lastTick + kTick <= now; m_lastTick += kTick) generator::AnalysisTimerTick();
  refresh();
}

void frm分析結果::cmdEnd_Click(int index) {
  // Index 0 is やってくれ, 1 is 中止, in the order of the captions in the constructor.
  generator::PressAnalysisAnswer(index);
  refresh();
}

void frm分析結果::cmd一時停止_Click() {
  generator::PauseAnalysisCountdown();
  refresh();
}

// Takes presses on the bare dialog surface; those on child widgets come through eventFilter.
void frm分析結果::mousePressEvent(QMouseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    generator::StopCountdown();
    refresh();
    QDialog::mousePressEvent(e);
  });
}

bool frm分析結果::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    generator::StopCountdown();
    refresh();
  }
  // The press is only observed and still reaches its widget, so text in the details can be
  // selected.
  return QDialog::eventFilter(o, e);
}

void frm分析結果::reject() {}

// exec() holds the generator's call until refresh() closes the dialog; the window lives on the
// stack for just that one question.
void InstallAnalysisWindow() {
  generator::SetAnalysisWindowView([](const generator::AnalysisWindowState& s) {
    if (!s.loaded) return;
    frm分析結果 window;
    window.exec();
  });
}

}  // namespace views
