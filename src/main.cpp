#include <QApplication>

#include "common/qt/qt_ui_services.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Everything the core shows or asks goes to the Qt windows from here on.
  qtui::QtUiServices services;
  ui::install(&services);
  ui::install(nullptr);
  return 0;
}
