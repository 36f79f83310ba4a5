#include "views/bench_selectors.h"

#include <QComboBox>
#include <QLabel>

#include "common/color_no.h"
#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "model/sheet_grids.h"
#include "qtui/control_routines.h"
#include "qtui/qt_convert.h"

namespace views {

namespace {

model::PeriodState& p() { return model::period(); }

QString shiftItem(int shiftNo, const QString& abbr) {
  return QString::number(shiftNo) + QStringLiteral(":\t") + abbr;
}

void selectItem(QComboBox* box, const QString& text) {
  box->setCurrentIndex(std::max(0, qtui::FindListItem(box, text)));
}

void paint(QLabel* label, const QString& caption, int32_t back, int32_t fore) {
  label->setText(caption);
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, qtui::fromColorRef(back));
  pal.setColor(QPalette::WindowText, qtui::fromColorRef(fore));
  label->setPalette(pal);
}

}  // namespace

QString MemberItem(int row) {
  return QString::number(common::GetMemberIdFromRow(row)) + QStringLiteral(":\t") +
         common::GetMemberNameFromRow(row);
}

void FillBenchSelectors(const std::array<QComboBox*, 3>& boxes, const QString& firstMember) {
  for (QComboBox* box : boxes) box->clear();
  boxes[0]->addItem(firstMember);
  for (int r = 1; r <= p().Member_Cnt; ++r) boxes[0]->addItem(MemberItem(r));
  for (int d = 1; d <= p().Day_Cnt; ++d) boxes[1]->addItem(QString::number(common::GetMonthDay(d)));
  boxes[2]->addItem(shiftItem(0, p().RestMark));
  for (int r = 1; r <= p().Shift_Cnt; ++r) {
    const int s = common::GetShiftNoFromRow(r);
    boxes[2]->addItem(shiftItem(s, common::GetShiftAbbr(s)));
  }
}

void ShowShiftLabel(QLabel* label, const QString& shiftText) {
  const int v = vb::CLng(common::LeadingNumber(vb::Variant(shiftText)));
  if (v == 0) {
    paint(label, p().RestMark, common::ColorNoToRGB(p().RestColor), 0xFFFFFF);
    return;
  }
  const int colorNo = common::GetShiftColorNo(v);
  paint(label, common::GetShiftAbbr(v), common::ColorNoToRGB(colorNo),
        common::ColorNoToRGB(common::GetComplementColorNo(colorNo)));
}

bool FollowRosterCell(const std::array<QComboBox*, 3>& boxes, QLabel* label) {
  const grid::Grid& g = model::sheets().flxSheet;
  if (g.row() < g.fixedRows() || g.col() < g.fixedCols()) return false;
  const int m = g.row() - g.fixedRows() + 1;
  const int d = g.col() - g.fixedCols() + 1;
  const QString cell = g.text(g.row(), g.col());
  label->setText(cell);
  selectItem(boxes[0], MemberItem(m));
  if (d >= 1 && d <= boxes[1]->count()) boxes[1]->setCurrentIndex(d - 1);
  const int s = common::GetShiftNoFromAbbr(cell);
  selectItem(boxes[2], s != 0 ? shiftItem(s, cell) : shiftItem(0, p().RestMark));
  ShowShiftLabel(label, boxes[2]->currentText());
  return true;
}

}  // namespace views
