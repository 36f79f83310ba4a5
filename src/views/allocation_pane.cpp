/*
 * Builds the allocation pane with fixed pixel positions: the count grid with its buttons in one
 * frame and the explanations in a frame inside it. The constructor only creates and places the
 * widgets; clicks, folding and the grid's final height are handled elsewhere through the public
 * pointers. Every widget has a Qt parent, so the pane's destruction deletes them all.
 */
#include "views/allocation_pane.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"

namespace views {

// Entry i supplies the caption of lblShiftState[i], so the order here is the order on screen, and
// the count must match the label arrays.
const std::array<LegendEntry, 4> kShiftStateLegend = {{
    {QStringLiteral("要求外割当(予約/自動・手動調整)"), 0x00FFFF},
    {QStringLiteral("要員不足"), 0xFF00FF},
    {QStringLiteral("割当不足"), 0x80FF80},
    {QStringLiteral("割当過剰"), 0x8080FF},
}};

AllocationPane::AllocationPane(QWidget* parent, model::SheetGrids& grids) : QWidget(parent) {
  setObjectName("picAllocate");
  frAllocate = new QWidget(this);
  frAllocate->setObjectName("frAllocate");
  frAllocate->move(0, 0);
  lblAllocate = new QLabel(QStringLiteral("割当数"), frAllocate);
  lblAllocate->setGeometry(5, 0, 50, 16);
  cmdCopy4 = new QPushButton(QStringLiteral("コピー"), frAllocate);
  cmdCopy4->setGeometry(53, 0, 50, 16);
  // Beside the copy button, above the frame.
  cmd縮小 = new QPushButton(this);
  cmd縮小->setGeometry(110, 0, 60, 16);
  flxAllocate = new qtui::GridView(&grids.flxAllocate, frAllocate);
  flxAllocate->setObjectName("flxAllocate");
  flxAllocate->move(5, 17);
  frDesc = new QWidget(frAllocate);
  frDesc->setObjectName("frDesc");
  frDesc->resize(400, 300);
  // The button is a sibling of frAllocate and lies over its area, so it has to stay on top in the
  // stacking order.
  cmd縮小->raise();
  auto* caption = new QLabel(QStringLiteral("項目説明"), frDesc);
  caption->move(5, 0);
  for (size_t i = 0; i < 2; ++i) {
    txtDbDesc[i] = new QPlainTextEdit(frDesc);
    txtDbDesc[i]->setReadOnly(true);
    txtDbDesc[i]->setGeometry(5, 18 + 45 * static_cast<int>(i), 320, 40);
  }
  for (size_t i = 0; i < 4; ++i) {
    // Gives the tops 112, 130, 148 and 166, below the second note box, which ends at 103.
    const int y = 112 + 18 * static_cast<int>(i);
    lblShiftStateColor[i] = new QLabel(frDesc);
    lblShiftStateColor[i]->setGeometry(5, y, 24, 14);
    lblShiftStateColor[i]->setAutoFillBackground(true);
    lblShiftState[i] = new QLabel(kShiftStateLegend[i].caption, frDesc);
    lblShiftState[i]->move(34, y);
  }
  auto* note = new QLabel(QStringLiteral("計：勤務日数\n休：休み日数\n+-：予定勤務日数-勤務日数\n"
                                         "出：休日出勤\n予：予定休み日数"),
                          frDesc);
  note->move(240, 112);
}

}  // namespace views
