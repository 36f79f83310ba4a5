#pragma once
// The windows that read the file's period while the roster shows another
// (model/period_sides.h): what they take runs with the file's side in, as
// does every window they open.

#include "model/period_sides.h"

class QEvent;
class QObject;
class QWidget;

namespace qtui {

// `window` reads the file's period: its events run on the file's side.
void ReadsFilePeriod(QWidget* window);
// Whether a window that reads the file's period is open.
bool FilePeriodWindowsOpen();
// The side on which `e`, given to `receiver`, runs (Application::notify);
// a window that shows while the file's side is in joins it.
model::PeriodSide SideOf(QObject* receiver, const QEvent* e);

}  // namespace qtui
