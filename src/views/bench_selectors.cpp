/*
 * Fills and reads the member, day and shift boxes of a bench window and keeps their choices
 * meaningful while the data changes. BenchFill remembers when the lists were read, the first day
 * they began with, and any choice that could not be shown. A refill translates the old choices to
 * the present numbers and finds them by rebuilding the same item text, so the item builders must
 * serve both filling and searching. The caller asks BenchChoicesCurrent before it acts on a
 * choice.
 */
#include "views/bench_selectors.h"

#include <QComboBox>
#include <QLabel>

#include "common/color_no.h"
#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "model/sheet_grids.h"
#include "qtui/control_routines.h"
#include "qtui/qt_convert.h"

namespace views {

namespace {

model::PeriodState& p() { return model::period(); }

// The leading number is what the readers parse back, and the text before the colon and tab must
// therefore stay a plain number.
QString shiftItem(int shiftNo, const QString& abbr) {
  return QString::number(shiftNo) + QStringLiteral(":\t") + abbr;
}

void selectItem(QComboBox* box, const QString& text) {
  // A text that is not in the list selects the first item, not nothing.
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

// The first item, then one per member; one item per period day (its day of
// the month); "0:" TAB RestMark, then one "No:" TAB 略称 per shift row.
void fillLists(const std::array<QComboBox*, 3>& boxes, const QString& firstMember) {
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

}  // namespace

QString MemberItem(int row) {
  return QString::number(common::GetMemberIdFromRow(row)) + QStringLiteral(":\t") +
         common::GetMemberNameFromRow(row);
}

void FillBenchSelectors(const std::array<QComboBox*, 3>& boxes, const QString& firstMember,
                        BenchFill& fill) {
  fillLists(boxes, firstMember);
  fill.read.take();
  // Kept so that a later refill can turn a list position back into a date, even after the period
  // has moved.
  fill.firstDay = p().PeriodStartDate;
}

// Works in a fixed order: read the old choices and the number moves, fill the lists anew, then
// select. FillBenchSelectors clears the boxes and overwrites firstDay, so nothing old can be read
// after it. A choice that is not found leaves its box empty and is kept in fill for the next
// refill.
void RefillBenchSelectors(const std::array<QComboBox*, 3>& boxes, const QString& firstMember,
                          BenchFill& fill) {
  const auto leading = [](const QComboBox* box) {
    return static_cast<int>(vb::CLng(common::LeadingNumber(vb::Variant(box->currentText()))));
  };
  // Item 0 stands for all members and has no ID to translate, so it is remembered separately.
  const bool everyone = boxes[0]->currentIndex() == 0;
  const auto members = common::NumberMovesSince(fill.read.stamp(), common::Numbered::Member);
  const auto shifts = common::NumberMovesSince(fill.read.stamp(), common::Numbered::Shift);
  // What was chosen, or what the last fill kept, under the numbers of now;
  // numbers that may name others now (another file) choose nothing.
  const int was = boxes[0]->currentIndex() > 0 ? leading(boxes[0]) : fill.memberId;
  // 0 means no member: nothing was chosen, or the numbers cannot be followed.
  const int id = members && was > 0 ? common::MovedNumber(*members, was) : 0;
  const int day = boxes[1]->currentIndex();
  // Days are followed by date, not by position: position 4 from serial 45000 is 45004, which is
  // position 6 once the period starts at 44998.
  const double date = day >= 0 ? fill.firstDay.serial + day : fill.date;
  const int typed = boxes[2]->currentIndex() >= 0 ? leading(boxes[2]) : fill.shiftNo;
  const int shift = shifts && typed >= 0 ? common::MovedNumber(*shifts, typed) : -1;
  FillBenchSelectors(boxes, firstMember, fill);
  const int row = id > 0 ? common::GetMemberRowFromId(id) : -1;
  boxes[0]->setCurrentIndex(everyone ? 0 : row > 0 ? boxes[0]->findText(MemberItem(row)) : -1);
  // A member chosen but no longer listed stays here, so that a later refill can select it again; 0
  // means nothing is waiting. fill.date and fill.shiftNo do the same with -1, as 0 is the rest
  // shift.
  fill.memberId = !everyone && row <= 0 ? id : 0;
  const int at = date < 0 ? -1 : static_cast<int>(date - p().PeriodStartDate.serial);
  const bool dayShown = at >= 0 && at < boxes[1]->count();
  boxes[1]->setCurrentIndex(dayShown ? at : -1);
  fill.date = dayShown ? -1 : date;
  // Rest is always in the list, whereas a shift number must still have a row; -1 stands for no
  // shift.
  const bool shiftShown = shift == 0 || (shift > 0 && common::GetShiftRowFromNo(shift) > 0);
  boxes[2]->setCurrentIndex(
      shiftShown ? boxes[2]->findText(
                       shiftItem(shift, shift == 0 ? p().RestMark : common::GetShiftAbbr(shift)))
                 : -1);
  fill.shiftNo = shiftShown ? -1 : shift;
}

// Returns true only if no data has moved since the fill and, with dayAndShift, both boxes have a
// choice. After a refill it returns false even when every choice was found again, so that the user
// sees the new lists before running. An empty member box is not reported.
bool BenchChoicesCurrent(const std::array<QComboBox*, 3>& boxes, const QString& firstMember,
                         BenchFill& fill, bool dayAndShift) {
  // Read before the refill, which takes a new reading; the value is still needed for the message.
  const unsigned moved = fill.read.moved();
  if (moved) RefillBenchSelectors(boxes, firstMember, fill);
  QStringList missing;
  const QStringList names{QStringLiteral("日"), QStringLiteral("勤務")};
  for (int i = 1; i < 3 && dayAndShift; ++i)
    if (boxes[i]->currentIndex() < 0) missing << names[i - 1];
  if (moved == 0 && missing.isEmpty()) return true;
  ui::services().msgBox(
      (moved ? QStringLiteral("一覧を作った後に、ほかの画面で次のデータが変わったため、"
                              "一覧を作り直しました。\r\n\r\n") +
                   common::DataPartsText(moved) + QStringLiteral("\r\n")
             : QString()) +
          (missing.isEmpty() ? QStringLiteral("選択を確かめてから、もう一度実行してください。")
                             : QStringLiteral("次の項目を選び直してください：") +
                                   missing.join(QStringLiteral("、"))),
      ui::vbOKOnly | ui::vbExclamation, QStringLiteral("選び直してください"));
  return false;
}

void ShowShiftLabel(QLabel* label, const QString& shiftText) {
  const int v = vb::CLng(common::LeadingNumber(vb::Variant(shiftText)));
  // Rest takes its mark and colour from the period state, with white text; a shift's text has the
  // complement of its own colour.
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
  // On a header cell nothing is changed, and the false return tells the caller so.
  if (g.row() < g.fixedRows() || g.col() < g.fixedCols()) return false;
  // Members and days count from 1 after the fixed cells: with two fixed rows, grid row 5 is member
  // 4.
  const int m = g.row() - g.fixedRows() + 1;
  const int d = g.col() - g.fixedCols() + 1;
  const QString cell = g.text(g.row(), g.col());
  label->setText(cell);
  selectItem(boxes[0], MemberItem(m));
  // A column beyond the listed days leaves the day box as it was.
  if (d >= 1 && d <= boxes[1]->count()) boxes[1]->setCurrentIndex(d - 1);
  const int s = common::GetShiftNoFromAbbr(cell);
  // A cell text that yields shift number 0 selects the rest item.
  selectItem(boxes[2], s != 0 ? shiftItem(s, cell) : shiftItem(0, p().RestMark));
  ShowShiftLabel(label, boxes[2]->currentText());
  return true;
}

}  // namespace views
