#include "app/program_run.h"

#include <QApplication>
#include <QLabel>

#include "app/control_form.h"
#include "app/forced_refresh.h"
#include "app/start_up.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/qt_translation.h"
#include "qtui/qt_ui_services.h"
#include "views/best_shift_list_window.h"
#include "views/frm_main.h"
#include "views/generator_windows.h"
#include "views/result_list_view.h"
#include "views/swap_list_window.h"

namespace app {

void ShowStatusInRosterWindow(qtui::QtUiServices& services) {
  services.statusLabelHook = [](const QString& text) {
    if (views::frmMain* roster = openRosterWindow()) roster->picSheet->lblStatus->setText(text);
  };
  services.statusBarHook = [](const QString& text) {
    if (views::frmMain* roster = openRosterWindow()) roster->DspStatusBar(text);
  };
}

int RunProgram(const QString& programFolder, const QString& commandLine) {
  qtui::installQtJapanese();
  // Everything the core shows or asks goes to the Qt windows from here on.
  qtui::QtUiServices services;
  ui::install(&services);
  ShowStatusInRosterWindow(services);
  // The headers and tallies reload from the database, and every recounting
  // write to the roster grid recounts its day.
  model::InstallPeriodReloads();
  model::InstallSheetRecount();
  // The swappable-shift check shows its candidates in the exchange window.
  views::InstallSwapListWindow();
  // The generator's progress, time-limit and feasibility windows.
  views::InstallGeneratorWindows();
  // The alert check's list and the best-candidate list.
  views::InstallResultListWindow();
  views::InstallBestShiftListWindow();
  int result = 0;
  {
    // The control window is the first window and the shell for the whole
    // run; it installs itself.
    frm勤務管理 control;
    if (!Form_Initialize(control, programFolder, commandLine)) return 1;
    result = QApplication::exec();
  }
  ui::install(nullptr);
  return result;
}

}  // namespace app
