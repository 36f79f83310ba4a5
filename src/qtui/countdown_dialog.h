#pragma once
// A dialog with a countdown whose ticks read the services' clock, so that
// the scripted clock of tests drives it as real time drives the program.

#include <QDialog>

class QTimer;

namespace qtui {

class CountdownDialog : public QDialog {
  Q_OBJECT
 public:
  // One tick: shows the remaining time, closes the window (no answer) when
  // the time is up.
  void countdownTick();
  void stopCountdown();
  bool countdownRunning() const;

 protected:
  explicit CountdownDialog(QWidget* parent = nullptr);
  void startCountdown(qint64 totalMs, int tickMs);
  // Shows the remaining time; false when the window is to close.
  virtual bool showRemaining(qint64 remainingMs) = 0;

 private:
  QTimer* m_timer;
  qint64 m_deadline = 0;
};

}  // namespace qtui
