#pragma once
// The window "勤務可能判定": whether one member, or every member, may take a
// chosen shift on a chosen day of the roster on screen, and why not, by the
// generator's own cell rules. It can follow the roster grid's current cell.

#include <QWidget>
#include <array>

#include "common/data_changes.h"
#include "views/bench_selectors.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qtui {
class GridView;
}

namespace views {

class frm勤務可能判定 : public QWidget {
 public:
  explicit frm勤務可能判定(qtui::GridView* rosterView, QWidget* parent = nullptr);

  void cmbInConst_Click(int index);
  void Timer1_Timer();
  void cmd開始_Click();
  void hlp関数テスト_Click();

  std::array<QComboBox*, 3> cmbInConst;
  QLabel* lbl略称;
  QCheckBox* chkAuto;
  QPushButton* cmd開始;
  QPushButton* cmd閉じる;
  QLabel* hlp関数テスト;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool m_busy = false;
  BenchFill m_fill;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

// max(0, width - 2 × the characters of the text) blanks.
QString BlankPad(const QString& text, int width);

// Opens the window modeless on top, deleted when closed.
frm勤務可能判定* ShowAllocationBench(qtui::GridView* rosterView, QWidget* parent = nullptr);

}  // namespace views
