#pragma once
// The member, day and shift selectors that the two test benches share, the
// label of the chosen shift in its colours, and the following of the roster
// grid's current cell.

#include <QString>
#include <array>

class QComboBox;
class QLabel;

namespace views {

// "Id:" TAB name of a member row.
QString MemberItem(int row);
// The first item, then one per member; one item per period day (its day of
// the month); "0:" TAB RestMark, then one "No:" TAB 略称 per shift row.
void FillBenchSelectors(const std::array<QComboBox*, 3>& boxes, const QString& firstMember);
// The shift of the selector's leading number: its 略称 in its colours, or
// RestMark in the day-off colour on white text for 0.
void ShowShiftLabel(QLabel* label, const QString& shiftText);
// The roster grid's current cell into the selectors and the label; false
// (nothing changed) when it lies in the fixed rows or columns. The day is
// the period day's item.
bool FollowRosterCell(const std::array<QComboBox*, 3>& boxes, QLabel* label);

}  // namespace views
