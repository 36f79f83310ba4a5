/*
 * Keeps handling events until at least `ms` milliseconds have passed.
 */
#include "app/qt_test_support.h"

#include <QElapsedTimer>
#include <QThread>

namespace qttest {

void pump(int ms) {
  QElapsedTimer t;
  t.start();
  // Tested last, so an `ms` of 0 still runs one round.
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  } while (t.elapsed() < ms);
}

}  // namespace qttest
