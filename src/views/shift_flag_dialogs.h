#pragma once
// The shift-flag dialog, which edits sets of shift types (masks) in the
// selected cells, and the abbreviation dialog, which puts one abbreviation
// and, in colour mode, its colours into the current cell. Both also write
// every marked cell of the target grid (back colour 0x700000).

#include <QWidget>
#include <vector>

#include "views/input_dlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace conditions {

// The back colour that marks a cell as a further cell to write.
constexpr long kMarkedCellColor = 0x700000;

class frm入力_フラグ : public InputDialog {
 public:
  explicit frm入力_フラグ(QWidget* parent = nullptr);
  QWidget* Pic1;
  QWidget* Pic2;
  // Index 0 is the hidden template; 1 .. the shift types' display rows.
  std::vector<QCheckBox*> ChkList;
  QScrollBar* VS;
  QLabel* lblList;
  QLineEdit* txtFlag;
  QWidget* frBottom;
  QPushButton* 全選択;
  std::array<QPushButton*, 2> Cmd;

 protected:
  void ok() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void boxClicked(int k);
  void paintBox(int k);
  void toggleAll();
  // The texts of the target's selected block as loaded, row by row.
  std::vector<QStringList> m_cells;
  std::vector<int> m_shiftNo;  // by box index
  bool m_loading = true;
};

// The abbreviations of the shift types in display order, TAB-separated:
// the list frm入力_略称 offers (it adds the empty entry itself).
QString AbbreviationList();

class frm入力_略称 : public InputDialog {
 public:
  explicit frm入力_略称(QWidget* parent = nullptr);
  QComboBox* cmb勤務名リスト;
  std::array<QPushButton*, 2> Cmd;
  // TAB-separated: field 0 "色指示" switches colour mode on, field 1 (a
  // Boolean text) two confirmations before writing.
  QString tag;

 protected:
  void ok() override;
  // Enter is Ok while the list shows an entry.
  bool entersOk() const override;
};

}  // namespace conditions
