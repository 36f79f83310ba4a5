#pragma once
// The re-adjust tool frm再調整 ("スケジュール再調整"): for the roster cell
// current when it opens, a plan of exchanges that gives the member that day
// off, shown for confirmation and carried out on OK.

#include <QWidget>

#include "common/variant.h"
#include "generator/readjust.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace views {

class frm再調整 : public QWidget {
 public:
  frm再調整();

  void cmd再調整_Click();
  void cmd閉じる_Click();
  // Searches a plan from the target cell, shows it and, on OK, carries it out.
  void ShowPlan();
  // The cell it opened on, found again by the member's ID and the date:
  // false, told, when the member or the day is gone or the cell holds
  // another shift now.
  bool findCellAgain();

  QPushButton* cmd再調整;
  QPushButton* cmd戻す;
  QPushButton* cmd閉じる;
  QLineEdit* txtTargetDay;
  QLineEdit* txtTarget;
  QLineEdit* txtID;
  QLineEdit* txt氏名;
  QLineEdit* txt勤務名;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label5;
  QLabel* Label4;

 private:
  QString m_cellText;  // empty: the cell is a day off
  QString m_name;
  QString m_shiftName;
  QString m_dateText;
  int m_member = 0;
  int m_day = 0;
  vb::Date m_baseDate;
  long m_memberId = 0;
  int32_t m_shiftNo = 0;
  generator::ReadjustPlan m_plan;
};

}  // namespace views
