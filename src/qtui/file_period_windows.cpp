#include "qtui/file_period_windows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "qtui/window_routines.h"

namespace qtui {

namespace {

constexpr char kFilePeriod[] = "tessalyReadsFilePeriod";

// The widget `receiver` belongs to: itself, the widget of a window of the
// window system, or the nearest widget among its parents (a timer's, an
// action's).
QWidget* widgetOf(QObject* receiver) {
  if (receiver->isWindowType()) return WidgetOfWindow(receiver);
  for (QObject* o = receiver; o; o = o->parent())
    if (o->isWidgetType()) return static_cast<QWidget*>(o);
  return nullptr;
}

bool readsFilePeriod(const QWidget* w) {
  for (const QWidget* window = w ? w->window() : nullptr; window;
       window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
    if (window->property(kFilePeriod).toBool()) return true;
  return false;
}

}  // namespace

void ReadsFilePeriod(QWidget* window) { window->setProperty(kFilePeriod, true); }

bool FilePeriodWindowsOpen() {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->property(kFilePeriod).toBool()) return true;
  return false;
}

model::PeriodSide SideOf(QObject* receiver, const QEvent* e) {
  if (!model::FilePeriodApart()) return model::PeriodSide::Shown;
  QWidget* w = widgetOf(receiver);
  // Opened by what runs on the file's side: its window joins it.
  if (e->type() == QEvent::Show && w && w->isWindow() &&
      model::ActivePeriodSide() == model::PeriodSide::File)
    ReadsFilePeriod(w);
  return readsFilePeriod(w) ? model::PeriodSide::File : model::PeriodSide::Shown;
}

}  // namespace qtui
