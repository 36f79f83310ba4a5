/*
 * Counts down to a fixed deadline on the services' clock, so late timer ticks do not lengthen the
 * wait; a subclass shows the remainder and ends the countdown by returning false.
 */
#include "qtui/countdown_dialog.h"

#include <QTimer>

#include "common/ui_services.h"
#include "qtui/error_guard.h"

namespace qtui {

CountdownDialog::CountdownDialog(QWidget* parent) : QDialog(parent), m_timer(new QTimer(this)) {
  connect(m_timer, &QTimer::timeout, this,
          qtui::reportErrors(this, &CountdownDialog::countdownTick));
}

void CountdownDialog::startCountdown(qint64 totalMs, int tickMs) {
  m_deadline = ui::services().tickMs() + totalMs;
  m_timer->setInterval(tickMs);
  m_timer->start();
}

void CountdownDialog::countdownTick() {
  // The tick is public: called after a stop, it must neither show nor reject.
  if (!m_timer->isActive()) return;
  if (!showRemaining(m_deadline - ui::services().tickMs())) {
    m_timer->stop();
    reject();
  }
}

void CountdownDialog::stopCountdown() { m_timer->stop(); }
bool CountdownDialog::countdownRunning() const { return m_timer->isActive(); }

}  // namespace qtui
