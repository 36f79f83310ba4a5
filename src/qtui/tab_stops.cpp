#include "qtui/tab_stops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <cmath>

namespace qtui {

void SetTabStops(QPlainTextEdit* textBox, int n) {
  const double baseWidth = QFontMetrics(QApplication::font()).averageCharWidth();
  const double a = std::nearbyint(baseWidth / 4);  // halves to the even number
  // n × a dialog units, a dialog unit being a quarter of the base width.
  textBox->setTabStopDistance(n * a * baseWidth / 4);
  textBox->viewport()->update();
}

}  // namespace qtui
