#pragma once
// The member, day and shift selectors that the two test benches share, the
// label of the chosen shift in its colours, and the following of the roster
// grid's current cell.

#include <QString>
#include <array>

#include "common/data_stamp.h"
#include "common/vb_date.h"

class QComboBox;
class QLabel;

namespace views {

// "Id:" TAB name of a member row.
QString MemberItem(int row);
// The data the selectors were filled from, to follow a change made while
// the window is open.
struct BenchFill {
  common::DataRead read{common::kRosterShape};
  vb::Date firstDay;  // the period's first day at the fill
  // A choice the last fill could not offer (its member not loaded yet, its
  // day or type gone), kept for the next fill: an ID (0 none), a date (-1
  // none), a shift number (-1 none).
  int memberId = 0;
  double date = -1;
  int shiftNo = -1;
};
// Fills the selectors (the first item, then one per member; one item per
// period day, its day of the month; "0:" TAB RestMark, then one "No:" TAB
// 略称 per shift row) and records what they were filled from.
void FillBenchSelectors(const std::array<QComboBox*, 3>& boxes, const QString& firstMember,
                        BenchFill& fill);
// The selectors filled again for the data of now, each choice kept by the
// member's ID, the date and the shift type's number (through its moves); a
// choice no longer offered is left empty.
void RefillBenchSelectors(const std::array<QComboBox*, 3>& boxes, const QString& firstMember,
                          BenchFill& fill);
// Before a judgement: true when the selectors were filled from the data of
// now and, with `dayAndShift`, hold a day and a shift. Otherwise false,
// told: lists older than the data are filled again first, and the user
// chooses again.
bool BenchChoicesCurrent(const std::array<QComboBox*, 3>& boxes, const QString& firstMember,
                         BenchFill& fill, bool dayAndShift);

// The shift of the selector's leading number: its 略称 in its colours, or
// RestMark in the day-off colour on white text for 0.
void ShowShiftLabel(QLabel* label, const QString& shiftText);
// The roster grid's current cell into the selectors and the label; false
// (nothing changed) when it lies in the fixed rows or columns. The day is
// the period day's item.
bool FollowRosterCell(const std::array<QComboBox*, 3>& boxes, QLabel* label);

}  // namespace views
