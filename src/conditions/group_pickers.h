#pragma once
// Pickers of the groups of T_グループ, read afresh at each opening: one group
// (its number) or several (a comma list). Both take the current value in
// DlgValue and leave their result there; the multi picker also tells its
// closing button in DlgButton.

#include <QTimer>

#include "common/grid.h"
#include "common/varray.h"
#include "views/input_dlg.h"

class QLabel;
class QListWidget;

namespace qtui {
class GridView;
}

namespace conditions {

class frmグループ : public InputDialog {
 public:
  explicit frmグループ(QWidget* parent = nullptr);
  grid::Grid grid;
  qtui::GridView* flx_Groupe;
  QWidget* frBottom;
  std::array<QPushButton*, 2> cmdCLose;
  QLabel* lblNo;
  // Finds the handed-in group once the window is up.
  QTimer* Timer1;

 protected:
  void ok() override;
  void cancel() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void findValue();
};

class frmグループ_Multi : public InputDialog {
 public:
  explicit frmグループ_Multi(QWidget* parent = nullptr);
  QLabel* lbl_Groupe;
  QListWidget* lst_Groupe;
  QWidget* frBottom;
  std::array<QPushButton*, 2> 全On;
  QLabel* lblNo;
  std::array<QPushButton*, 2> cmdCLose;

  // The number an item stands for.
  static int64_t ItemGroupNo(const QString& item);
  // The numbers of the selected items in list order, joined by ",".
  QString SelectedGroupList() const;

 protected:
  void ok() override;
  void cancel() override;
  void resizeEvent(QResizeEvent* e) override;
};

}  // namespace conditions
