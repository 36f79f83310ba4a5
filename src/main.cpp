#include "app/program_run.h"
#include "qtui/error_guard.h"

int main(int argc, char* argv[]) {
  // An error that no handler reported is reported here, never by ending the
  // program.
  qtui::Application app(argc, argv);
  return app::RunProgram(QCoreApplication::applicationDirPath(),
                         QCoreApplication::arguments().mid(1).join(u' '));
}
