#pragma once
// frmDispDt, the availability matrix: the unavailable shifts being entered
// in the unavailable-shift window's grid, with the period's reservations,
// as counts of available members or as "×" marks by member, shift type or
// day. In the mode "個人別不可勤務" it edits the chosen member's marks and
// writes every change straight back into that grid.

#include <QDialog>
#include <QString>

#include "common/grid.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace qtui {
class GridView;
}

namespace views {

// The mode texts, as the opener's selector lists them.
inline const QString kMode可能人数 = QStringLiteral("勤務可能人数");
inline const QString kMode個人別 = QStringLiteral("個人別不可勤務");
inline const QString kMode勤務別 = QStringLiteral("勤務不可要員");
inline const QString kMode日別 = QStringLiteral("日別不可要員");

class frmDispDt : public QDialog {
 public:
  // `source` is laid out as the unavailable-shift window's grid: member m
  // in row m, period day d in column d + 1, each cell the day's mask of
  // unavailable shifts as a decimal number, empty for none.
  frmDispDt(const QString& mode, grid::Grid& source, QWidget* parent = nullptr);

  QWidget* frTop;
  QLabel* lblTitle;
  QLabel* lblMsg;
  QWidget* frリスト;
  QLabel* lblリスト;
  // A drop-down list only: a typed text would choose no member.
  QComboBox* cmbリスト;
  QWidget* frCopyflx不可勤務;
  QPushButton* cmdCopyflx不可勤務;
  QLabel* lblCopyflx不可勤務;
  QWidget* frBottom;
  QWidget* frColorInfo;
  QLabel* lbl予約勤務;
  QWidget* frComment;
  grid::Grid dt;
  qtui::GridView* flxDt;
  QMenu* mnuShortcut;
  QAction* mnuCopy;
  QAction* mnuCut;
  QAction* mnuPaste;
  QAction* mnuInput;
  bool Loading = false;

  void cmbリスト_Click();
  void cmdCopyflx不可勤務_Click();
  void flxDt_DblClick();
  void flxDt_MouseDown(Qt::MouseButton button, QPoint globalPos);
  // Returns whether the key was handled.
  bool flxDt_KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void mnuCopy_Click();
  void mnuCut_Click();
  void mnuPaste_Click();
  void mnuInput_Click();
  // Row 1 and the chosen member's row of the source from the marks shown;
  // sets InputDlgOk.
  void WriteBackFlags();
  void Form_Resize();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool editable() const { return m_mode == kMode個人別; }
  void ShowAvailableCount();
  void ShowPersonUnavail();
  void ShowShiftUnavail();
  void ShowDayUnavail();
  void SetDateHeader();
  void startLayout(int rowItems, int colItems, int colWidth);
  // The source's mask of member m on day d.
  int32_t mask(int m, int d) const;
  // The "×" marks of shift s on day d in column `col` (member rows), and
  // the number of members available for it in row 1.
  void fillMemberColumn(int col, int day, int shift);

  QString m_mode;
  grid::Grid& m_source;
};

// Opens the matrix modally on the mode and the unavailable-shift grid;
// returns whether anything was written back into that grid.
bool ShowDispDt(const QString& mode, grid::Grid& source, QWidget* parent = nullptr);

}  // namespace views
