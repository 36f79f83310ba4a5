/*
 * Joins the generator to the program's windows: one call installs the three views, and two makers
 * build windows on request, whose behaviour lives in their own classes.
 */
#include "views/generator_windows.h"

#include "qtui/window_routines.h"
#include "views/analysis_window.h"
#include "views/creation_progress_window.h"
#include "views/optimize_progress_window.h"
#include "views/optimize_weights_window.h"
#include "views/readjust_window.h"

namespace views {

void InstallGeneratorWindows() {
  InstallOptimizeWindow();
  InstallCreationProgressWindow();
  InstallAnalysisWindow();
}

QWidget* make最適化荷重設定() { return qtui::makeSelfDeleting<frm最適化荷重設定>(); }

QWidget* make再調整() { return qtui::makeSelfDeleting<frm再調整>(); }

}  // namespace views
