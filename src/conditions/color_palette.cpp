/*
 * Shows the colours of ColorTable in a grid and hands the picked colour number back through
 * DlgValue. The constructor fills the grid and selects the row of the incoming number; from then
 * on rowChange copies the selected row into lblNo, and ok reads the number from that label, so the
 * label's text is the dialog's result. Grid row r stands for colour number r - 1, with row 0 as
 * the heading.
 */
#include "conditions/color_palette.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "common/color_no.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/vb_math.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"

namespace conditions {

namespace {

constexpr long kWhite = 0xFFFFFF;

void paintLabel(QLabel* label, long back, long fore) {
  QPalette p = label->palette();
  p.setColor(QPalette::Window, qtui::fromColorRef(back));
  p.setColor(QPalette::WindowText, qtui::fromColorRef(fore));
  label->setPalette(p);
}

}  // namespace

frmColorPalette::frmColorPalette(QWidget* parent)
    : InputDialog("カラーパレット", parent), grid(1, 2, 1, 1) {
  const vb::VArray2& colors = model::period().ColorTable;
  // The count is kept in cell (0, 0) and held to the rows the table has. The inner max keeps
  // clamp's upper bound from falling below 0 for an empty table.
  const int n = std::clamp(colors.get(0, 0).toLong(), 0, std::max(colors.ubound1(), 0));
  grid.setRows(n + 1);
  grid.setText(0, 0, "番号");
  grid.setText(0, 1, "色");
  grid.setColWidth(0, 500);
  grid.setColWidth(1, 1400);
  grid.setAlign(0, 1, grid::CenterCenter);
  for (int r = 1; r <= n; ++r) {
    grid.setBackColor(r, 1, common::ColorNoToRGB(r - 1));
    grid.setText(r, 0, QString::number(r - 1));
  }
  // A value outside the palette selects no row, and Ok then returns empty.
  const double wanted = vb::roundHalfEven(vb::Val(shell::state().DlgValue.toString()) + 1);
  // With 16 colours, DlgValue 3 selects row 4, while DlgValue 16 gives 17, past the last row, and
  // so row 0.
  const int row = wanted >= 1 && wanted <= n ? static_cast<int>(wanted) : 0;
  grid.setRow(row);
  grid.setCol(1);
  grid.setTopRow(std::max(row, 1));

  flx_ColorPalette = new qtui::GridView(&grid, this);
  lblNo = new QLabel(this);
  lblNo->setAutoFillBackground(true);
  lblNo->setAlignment(Qt::AlignCenter);
  frBottom = new QWidget(this);
  cmdCLose = makeButtons(frBottom, "Ok", "キャンセル");
  cmdCLose[0]->setGeometry(4, 4, 76, 26);
  cmdCLose[1]->setGeometry(84, 4, 76, 26);
  connect(flx_ColorPalette, &qtui::GridView::selectionChanged, this,
          qtui::reportErrors(this, &frmColorPalette::rowChange));
  connect(flx_ColorPalette, &qtui::GridView::cellDoubleClicked, this, [this] { press(0); });
  // rowChange returns at once until this flag drops, so the first preview needs the explicit call
  // below.
  m_loading = false;
  rowChange();

  resize(170, 320);
  placeNextToPoint();
}

void frmColorPalette::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    InputDialog::resizeEvent(e);
    // Placed from the bottom up, as the label's place depends on frBottom and the grid's height on
    // the label.
    frBottom->setGeometry(0, height() - 34, width(), 34);
    lblNo->setGeometry(4, frBottom->y() - 26, width() - 8, 24);
    flx_ColorPalette->setGeometry(0, 0, width(), lblNo->y() - 2);
  });
}

void frmColorPalette::rowChange() {
  if (m_loading) return;
  const int current = grid.row();
  if (current == 0) {
    lblNo->clear();
    paintLabel(lblNo, kWhite, 0);
  } else {
    const int n = current - 1;
    lblNo->setText(QString::number(n));
    paintLabel(lblNo, common::ColorNoToRGB(n),
               common::ColorNoToRGB(common::GetComplementColorNo(n)));
  }
  for (int r = 1; r < grid.rows(); ++r)
    grid.setText(r, 0, (r == current ? "★" : "") + QString::number(r - 1));
}

void frmColorPalette::ok() {
  shell::ShellState& s = shell::state();
  s.DlgValue = vb::Variant();
  // An empty label means no row is selected: DlgValue stays empty and InputDlgOk is not set,
  // though the dialog still ends as accepted.
  if (!lblNo->text().isEmpty()) {
    s.DlgValue = vb::Val(lblNo->text());
    inputDlgParam().InputDlgOk = -1;
  }
  done(Accepted);
}

void frmColorPalette::cancel() {
  shell::state().DlgValue = vb::Variant();
  done(Rejected);
}

}  // namespace conditions
