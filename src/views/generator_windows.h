#pragma once
// The generator's windows in the program: the progress windows and the
// feasibility window installed into the generator's seams, and makers of
// the windows that the control window and the roster window open.

class QWidget;

namespace views {

// From here on the optimiser's progress, the creation attempt's progress
// with its time limit, and the feasibility analysis show in their windows.
void InstallGeneratorWindows();

// New windows, not yet shown, that delete themselves when closed: the
// optimiser's launcher and weights window, and the re-adjust tool for the
// roster grid's current cell.
QWidget* make最適化荷重設定();
QWidget* make再調整();

}  // namespace views
