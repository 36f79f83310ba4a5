#pragma once
// The colour palette: one row per colour number of ColorTable, with a
// preview of the chosen colour and its text colour. It takes and returns
// the colour number in DlgValue.

#include "common/grid.h"
#include "views/input_dlg.h"

class QLabel;

namespace qtui {
class GridView;
}

namespace conditions {

class frmColorPalette : public InputDialog {
  Q_OBJECT
 public:
  explicit frmColorPalette(QWidget* parent = nullptr);
  grid::Grid grid;
  qtui::GridView* flx_ColorPalette;
  QLabel* lblNo;
  QWidget* frBottom;
  std::array<QPushButton*, 2> cmdCLose;

 protected:
  void ok() override;
  void cancel() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void rowChange();
  bool m_loading = true;
};

}  // namespace conditions
