/*
 * Three windows around long work: one shows progress, one a notice that counts down, one a
 * question that counts down. The cancel and stop buttons do not end the work themselves; they set
 * the shared StopFlag, which the work has to look at. The two timed windows start their countdown
 * in the constructor and show the remaining time through showRemaining.
 */
#include "qtui/progress_windows.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "qtui/busy_input.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace qtui {

ProgressWindow::ProgressWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  // Closing deletes the window, so it must be created with new and its pointer not used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(400, twipsToPx(1005));
  ProgB = new QProgressBar(this);
  ProgB->setGeometry(0, 0, width(), twipsToPx(345));
  ProgB2 = new QProgressBar(this);
  ProgB2->setGeometry(0, twipsToPx(300), width(), twipsToPx(345));
  lblName = new QLabel("ページ名", this);
  lblName->move(twipsToPx(150), twipsToPx(750));
  cmdCancel = new QPushButton("キャンセル", this);
  cmdCancel->setGeometry(0, twipsToPx(690), twipsToPx(1275), 22);
  connect(cmdCancel, &QPushButton::clicked, this,
          qtui::reportErrors(this, [] { shell::state().StopFlag = -1; }));
  WorksWhileBusy(cmdCancel);
  setBothBars(false);
  ClearTopMost(this);
  // Placed after setBothBars, because the place is worked out from the current size.
  placeWindow(this, progressPlace(model::period().ProgressPos, ui::services().screenSize(), size(),
                                  pos(), 0.5));
  enableDragMove(this);
}

// No control is hidden or moved; the height cuts them off. 1005 twips give 67 pixels and 330 give
// 22, while the button starts at 46 and the name at 50.
void ProgressWindow::setBothBars(bool both) { resize(width(), twipsToPx(both ? 1005 : 330)); }

void ProgressWindow::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QWidget::resizeEvent(e);
    ProgB->resize(width() - ProgB->x(), ProgB->height());
    ProgB2->resize(width() - ProgB2->x(), ProgB2->height());
    // The button moves first, since the name fills the space up to it: at width 400 the button is
    // at 315 and the name, from 10, gets 305.
    cmdCancel->move(width() - cmdCancel->width(), cmdCancel->y());
    lblName->resize(cmdCancel->x() - lblName->x(), lblName->sizeHint().height());
  });
}

WaitNoticeWindow::WaitNoticeWindow(const QString& message, int waitMs) {
  startCountdown(waitMs, 100);
  resize(420, 120);
  lblMsg = new QLabel(message, this);
  lblMsg->setGeometry(12, 12, 396, 40);
  lblMsg->setFont(gothicFont(12, true));
  // Tenths of a second, the unit of showRemaining: 3000 ms starts at "30".
  lblTime = new QLabel(QString::number(waitMs / 100), this);
  lblTime->setGeometry(12, 70, 80, 24);
  cmdStop = new QPushButton("中止", this);
  WorksWhileBusy(cmdStop);
  cmdStop->setGeometry(320, 70, 88, 28);
  connect(cmdStop, &QPushButton::clicked, this, qtui::reportErrors(this, [this] {
            shell::state().StopFlag = -1;
            stopCountdown();
            reject();
          }));
}

// Rounds down, so the last 99 ms already count as zero and return false.
bool WaitNoticeWindow::showRemaining(qint64 remainingMs) {
  const qint64 tenths = remainingMs / 100;
  lblTime->setText(QString::number(tenths));
  return tenths > 0;
}

// The answer starts as the unanswered value and only a button replaces it, so closing the window
// in another way also returns that value.
AskWindow::AskWindow(const QString& question, int waitMs, int unanswered) : m_answer(unanswered) {
  startCountdown(waitMs, 1000);
  setWindowTitle("確認");
  resize(360, 130);
  // A press anywhere on the window stops the countdown; the labels let the
  // press through to it.
  lblAsk = new QLabel(question, this);
  lblAsk->setGeometry(12, 12, 336, 40);
  lblAsk2 = new QLabel("開始まで ", this);
  lblAsk2->setGeometry(12, 58, 70, 24);
  lblAskTime = new QLabel(this);
  lblAskTime->setGeometry(84, 58, 60, 24);
  const QStringList captions{"やってくれ", "中止"};
  for (int i = 0; i < 2; ++i) {
    cmdEnd[i] = new QPushButton(captions[i], this);
    cmdEnd[i]->setGeometry(150 + 100 * i, 92, 92, 28);
    connect(cmdEnd[i], &QPushButton::clicked, this, qtui::reportErrors(this, [this, i] {
              m_answer = i;
              accept();
            }));
  }
  for (QLabel* l : {lblAsk, lblAsk2, lblAskTime}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTopMost(this, false);
}

bool AskWindow::showRemaining(qint64 remainingMs) {
  if (remainingMs <= 0) return false;
  // Whole seconds, rounded down: 1999 ms shows 1, and the last second shows 0.
  lblAskTime->setText(QString::number(remainingMs / 1000) + "秒");
  return true;
}

void AskWindow::mousePressEvent(QMouseEvent* e) {
  qtui::runReportingErrors(this, [&] {
    // From here the window waits for a button; the cleared label leaves no stale time.
    stopCountdown();
    lblAskTime->clear();
    QDialog::mousePressEvent(e);
  });
}

}  // namespace qtui
