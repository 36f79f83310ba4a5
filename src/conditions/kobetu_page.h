#pragma once
// Tab 5 of the staffing conditions window, "個別条件設定": the lower limits
// of shift counts above the bar, the flex staffing conditions A, B and C
// below it. Set up and loaded at its first display; stored at the window's
// save, lower limits first.

#include <QObject>
#include <QPoint>
#include <array>
#include <memory>

#include "common/grid.h"
#include "conditions/editor_commands.h"
#include "conditions/staffing_pages.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace qtui {
class GridView;
}

namespace conditions {

// No Q_OBJECT: moc reads ASCII names only; the page connects lambdas.
class KobetuPage : public QObject, public StaffingPage {
 public:
  explicit KobetuPage(frm要員設定& window);

  void load() override;
  void layOut() override;
  PageSave save() override;

  void InitKobetuPage();
  void LoadFlexYoin();
  // Refused (with the message) keeps the conditions before the refused one.
  PageSave SaveFlexYoin();
  void lblFlexNo_Click(int index);
  void flx_フレックス要員_KeyDown(int index, int key, Qt::KeyboardModifiers modifiers);
  void InputFlexYoin();
  void mnuFlexCopy_Click();
  void mnuFlexCut_Click();
  void mnuFlexPaste_Click();

  void LoadMinKinmu();
  PageSave SaveMinKinmu();
  void flx_個別_勤務回数下限_Click(int row);
  void flx_個別_勤務回数下限_DblClick();
  void InputMinKinmu();
  void flx_個別_勤務回数下限_KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void mnuEdit_KobetuGrp_Copy_Click();
  void mnuEdit_KobetuGrp_Cut_Click();
  void mnuEdit_KobetuGrp_Paste_Click();

  // The grid that last had the focus (0 .. 2), the one shown, and each
  // grid's edit marker.
  int activeFlex = 0;
  int shownFlex = 0;
  std::array<TypedCell, 3> flexMarker;
  // The pointer at the last double click on the lower-limit grid, screen
  // pixels.
  QPoint DblClickPos;

  std::array<grid::Grid, 3> flexGrid;
  grid::Grid minGrid;

  QGroupBox* boxCntMin;
  QLabel* lbl_個別_勤務回数下限2;
  QLabel* hlp個別_勤務回数下限;
  qtui::GridView* flx_個別_勤務回数下限;
  QGroupBox* boxFlex;
  QLabel* Label2;
  QLabel* hlpフレックス要員;
  std::array<QLabel*, 3> lblFlexNo;
  QCheckBox* chkPri;
  std::array<qtui::GridView*, 3> flx_フレックス要員;
  QWidget* deFlexDesc;
  QPlainTextEdit* Text1;
  QMenu* mnuEdit_Flex;
  QMenu* mnuEdit_KobetuGrp;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  grid::Grid& activeGrid() { return flexGrid[static_cast<size_t>(activeFlex)]; }
  frm要員設定& m_window;
};

std::unique_ptr<StaffingPage> MakeKobetuPage(frm要員設定& window);

}  // namespace conditions
