#include <QApplication>

#include "app/program_run.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  return app::RunProgram(QCoreApplication::applicationDirPath(),
                         QCoreApplication::arguments().mid(1).join(u' '));
}
