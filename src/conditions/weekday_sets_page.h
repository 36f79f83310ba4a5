#pragma once
// Tab 3 of the staffing conditions window: the weekday sets A .. H behind
// the scope letters of the combination conditions, kept in the existing
// rows of T_曜日別条件.

#include <QObject>
#include <array>

#include "conditions/staffing_pages.h"

class QGroupBox;
class QLabel;
class QListWidget;

namespace conditions {

class WeekdaySetsPage : public QObject, public StaffingPage {
 public:
  explicit WeekdaySetsPage(frm要員設定& window);

  void load() override;
  PageSave save() override;

  // Set k = 1 .. 8: an item the click has just unmarked is no longer current.
  void lstCondition_Click(int k);

  QLabel* Label18;
  std::array<QGroupBox*, 9> frCondition;     // 0: the explanation of 平 and 休
  std::array<QListWidget*, 9> lstCondition;  // 1 .. 8; [0] unused
};

}  // namespace conditions
