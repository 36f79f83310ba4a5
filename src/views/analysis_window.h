#pragma once
// The feasibility window frm分析結果 ("分析結果"): the figures of the last
// analysis with their verdict, the countdown to the default answer on the
// services' clock, and the details of log_analyze.txt. Shown modally while
// the creation attempt waits for the answer; it has no close box.

#include <QDialog>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace views {

class frm分析結果 : public QDialog {
 public:
  frm分析結果();
  // Every 100 ms: the countdown moves on by the time the services' clock
  // has moved, and the window closes once the analysis has unloaded it.
  void Timer1_Timer();
  void cmdEnd_Click(int index);
  void cmd一時停止_Click();

  std::array<QLabel*, 10> lbl;
  std::array<QLabel*, 10> lblDt;
  QLabel* lblResult;
  QLabel* lblAsk;
  QLabel* lblAsk2;
  QLabel* lblAskTime;
  std::array<QPushButton*, 2> cmdEnd;
  QPushButton* cmd一時停止;
  QLabel* Label1;
  QPlainTextEdit* txt詳細分析;
  QTimer* Timer1;

  // Neither Esc nor the window manager closes it: only an answer does.
  void reject() override;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The window from the analysis' record.
  void refresh();
  qint64 m_lastTick;
};

// Makes the feasibility analysis ask through this window.
void InstallAnalysisWindow();

}  // namespace views
