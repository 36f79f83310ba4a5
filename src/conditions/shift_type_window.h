#pragma once
// The settings window of the shift types and the sequence rules: tab 1 the
// shift-type table, tab 2 the next-day-forbidden matrix and the forbidden
// and required sequences. One save stores the four tables and the two
// settings, all or nothing.

#include <QPoint>
#include <QWidget>
#include <array>

#include "common/grid.h"
#include "conditions/editor_commands.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTimer;

namespace qtui {
class GridView;
}

namespace conditions {

// The page of each tab: index 0 the shift types, 1 the sequence rules.
enum ShiftTypePage : int { kPageShiftTypes = 0, kPageSequences = 1 };

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm勤務種別 : public QWidget {
 public:
  explicit frm勤務種別(QWidget* parent = nullptr);
  ~frm勤務種別() override;

  // Close with the save question; other code closes the window through it.
  void cmd閉じる_Click();
  void cmd保存_Click();
  // The same as a click on tab `tab` (1 or 2).
  void selectTab(int tab);
  int selectedTab() const;
  bool ChkAllGrids();
  void Form_Resize();

  // Editing of the shift-type table.
  void EditShiftTypeCell();
  void flx勤務種別表_KeyDown(int key, Qt::KeyboardModifiers shift);
  void flx勤務種別表_MouseDown(Qt::MouseButton button);
  void flx勤務種別表_DblClick();
  void flx勤務種別表_Scroll();
  void cmbMinWorkHours_Click();
  void cmdMinWorkHours_Click();
  void cmdOrder_Click(int index);
  // Editing of the three sequence-rule grids (matrix, forbidden, required).
  void EditKinsiCell(grid::Grid& g);
  void EditHissuCell(grid::Grid& g);
  void sequenceKeyDown(grid::Grid& g, int key, Qt::KeyboardModifiers shift);
  void sequenceDblClick(grid::Grid& g);

  static void CopyCells(grid::Grid& g);
  static void CutCells(grid::Grid& g);
  static void PasteCells(grid::Grid& g);

  // "Dirty" while the page holds unsaved edits.
  QString pageMark(int page) const;
  void markPage(int page);

  grid::Grid gridSyu, gridFuka, gridKinsi, gridHissu;

  QTabBar* TabStrip1;
  std::array<QWidget*, 2> fraTabStrip;
  QWidget* frButton;
  QPushButton* cmd閉じる;
  QPushButton* cmd保存;
  QTimer* Timer_Bigin;

  QLabel* Label12;
  qtui::GridView* flx勤務種別表;
  QPushButton* cmdCopy勤務種別表;
  std::array<QPushButton*, 2> cmdOrder;
  QLabel* txt_勤務種別説明;
  std::array<QWidget*, 2> frDesc;
  QLabel *Label7, *Label8, *Label9, *Label10, *Label11, *lblDescMinWorkHours;
  QPushButton* cmdMinWorkHours;
  QWidget* frMinWorkHours;
  QComboBox* cmbMinWorkHours;

  QLabel* Text3;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  qtui::GridView* flx連続勤務禁止表;
  qtui::GridView* flx連続勤務禁止パターン;
  qtui::GridView* flx連続勤務必須パターン;
  QPushButton* cmdCopy連続勤務禁止表;
  QPushButton* cmdCopy連続勤務禁止パターン;
  QPushButton* cmdCopy連続勤務必須パターン;
  QWidget* frExcpGrp;
  QCheckBox* chkSkipHoliday;

  QMenu *mnuShortcutSyu, *mnuShortcutFuka, *mnuShortcutKinsi, *mnuShortcutHissu;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // Every close stores the window's size and its tab.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buildPage1();
  void buildPage2();
  QMenu* buildMenu(qtui::GridView* view, const QString& browserItem, const QString& title);
  void Form_Load();
  void Timer_Bigin_Timer();
  void FillSequenceGrids();
  // Both save paths: check, then the four tables and the settings in one
  // transaction; the selected tab too when `withTab`. False: nothing stored.
  bool storeAll(bool withTab);
  void refuseInGrid(int page, qtui::GridView* view, int row, int col, const QString& text,
                    const QString& title);
  QString shiftText() const;
  QString sequenceText() const;
  // Whether rule grid `rule` (0 next-day, 1 forbidden, 2 required) was
  // edited since it was read.
  bool ruleEdited(int rule) const;
  qtui::GridView* viewOf(const grid::Grid& g) const;
  int pageOf(const grid::Grid& g) const;
  void 入力(grid::Grid& g);
  void editRuleCell(grid::Grid& g, int steps, const QStringList& choices);
  // Sets PopupX/PopupY on the current cell while a key is handled.
  void setPopupToCell(qtui::GridView* view);

  bool m_loading = false;
  bool m_closing = false;
  bool m_orderWarned = false;
  long m_unavailableCount = 0;
  QString m_shiftTextAtLoad;
  QString m_seqTextAtLoad;
  // Each rule grid as read from the file (next-day, forbidden, required):
  // a store writes only those edited since, so that one left alone keeps
  // what it names, of a type that has no row now too.
  QStringList m_rulesRead;
  QPoint m_pointer;  // recorded at mouse-down and double-click, screen pixels
  // The shift types, groups and conditions the pages were read with.
  ConditionRead m_read;
};

}  // namespace conditions
