#include "views/generator_windows.h"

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

QWidget* make最適化荷重設定() {
  auto* w = new frm最適化荷重設定;
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

QWidget* make再調整() {
  auto* w = new frm再調整;
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

}  // namespace views
