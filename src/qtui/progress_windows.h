#pragma once
// Windows that report on long work or ask one timed question: the two-bar
// progress window, the timed notice with its stop button and the
// confirmation that starts by itself after a countdown.

#include <QWidget>
#include <array>

#include "qtui/countdown_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qtui {

// Progress window: the caller sets the bars, the step name and the height
// (setBothBars) and closes the window; "キャンセル" only sets StopFlag.
class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  ProgressWindow();
  // false: only the first bar (330 twips high); true: both bars, the step
  // name and the cancel button (1005 twips).
  void setBothBars(bool both);

  QProgressBar* ProgB;
  QProgressBar* ProgB2;
  QLabel* lblName;
  QPushButton* cmdCancel;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

// Timed notice: the remaining time in tenths of a second; "中止" sets
// StopFlag and closes the notice.
class WaitNoticeWindow : public CountdownDialog {
  Q_OBJECT
 public:
  WaitNoticeWindow(const QString& message, int waitMs);
  QLabel* lblMsg;
  QLabel* lblTime;
  QPushButton* cmdStop;

 protected:
  bool showRemaining(qint64 remainingMs) override;
};

// Confirmation before an automatic start: answer() is the index of the
// pressed button (0 "やってくれ", 1 "中止"), or `unanswered` when the
// countdown ran out.
class AskWindow : public CountdownDialog {
  Q_OBJECT
 public:
  AskWindow(const QString& question, int waitMs, int unanswered);
  int answer() const { return m_answer; }
  QLabel* lblAsk;
  QLabel* lblAsk2;
  QLabel* lblAskTime;
  std::array<QPushButton*, 2> cmdEnd;

 protected:
  bool showRemaining(qint64 remainingMs) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int m_answer;
};

}  // namespace qtui
