#pragma once
// The staffing conditions window "要員設定": the daily staffing grid with
// its summary, quick fill and relaxation switch above a splitter, and the
// five tabbed pages below it. Closed only through its two buttons.

#include <QWidget>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "common/grid.h"
#include "conditions/editor_commands.h"
#include "conditions/quick_fill.h"
#include "conditions/staffing_pages.h"

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTimer;

namespace qtui {
class GridView;
}

namespace conditions {

// Where a splitter bar may be dragged or placed, in twips of its container.
// The upper bar at loading: the stored top held within a fifth of the
// client height and four fifths of the outer height.
int StaffingSplitterTopAtLoad(double storedTop, int outerHeight, int clientHeight);
// The lower bar of page 5 stays 100 px above the page's lower edge.
int KobetuSplitterTop(int top, int pageHeight);

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm要員設定 : public QWidget {
 public:
  explicit frm要員設定(QWidget* parent = nullptr, StaffingPageMaker makePage = MakeStaffingPage);
  ~frm要員設定() override;

  // 0 "保存", 1 "キャンセル".
  void cmd閉じる_Click(int index);
  void chk確保条件緩和_Click();
  void cmd簡単転記_Click();
  void cmd月間休み日数設定_Click();
  // Selects tab 1 .. 5 as a click does.
  void selectTab(int tab);
  void flx要員設定_KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void flx要員設定_MouseDown(Qt::MouseButton button, QPoint globalPos);
  void InputStaffingCount();
  void mnuCut_Click();
  void mnuPaste_Click();
  void UpdateStaffingSummary();
  void cmdWatch_Click();
  void Command1_Click();
  void Command2_Click();
  // "down", "move" or "up" on the upper bar (0) or the bar of page 5 (1).
  void picSplitter_Mouse(int bar, const QString& action);
  void Form_Resize();
  // Whether tab 1 .. 5 was shown since the window loaded.
  bool pageShown(int tab) const;
  // A click on `link` opens the manual at `page`.
  void addHelpLink(QWidget* link, const QString& page);
  // The user typed into the window or one of its pages.
  void markTyped();

  grid::Grid grid;
  EditorGridCommands commands;
  TypedCell LastTyped;  // LastTypedRow, LastTypedCol
  int HighlightRow = -1;
  int HighlightCol = -1;
  QuickFillTable quickFillTable;
  std::array<std::unique_ptr<StaffingPage>, 5> pages;

  QLabel* Label5;
  QLabel* Label21;
  // Help links of the pages 1 to 4; each page puts its own beside its
  // content.
  QLabel* Label22;
  QLabel* Label26;
  QLabel* Label20;
  QLabel* Label25;
  QLabel* Label12;
  QLabel* lblReference;
  qtui::GridView* flx要員設定;
  QWidget* frSummary;
  QLabel* lbl総人日数;
  QLabel* lbl休み人数;
  QLabel* lbl可働人数;
  QLabel* lbl要求人数;
  QLabel* lbl要求率;
  std::array<QPushButton*, 2> cmd閉じる;
  QCheckBox* chk確保条件緩和;
  QPushButton* cmd簡単転記;
  QPushButton* cmd月間休み日数設定;
  QPushButton* cmdCopyflx要員設定;
  QFrame* picSplitter;
  QTabBar* TabStrip1;
  std::array<QFrame*, 5> frTab;
  // Page 4: the watch and the debug buttons above the script page.
  QPushButton* cmdWatch;
  QPushButton* Command1;
  QPushButton* Command2;
  // Page 5: the content frame with the lower-limit frame, the bar and the
  // flex frame, scrolled by VS_Kobetu.
  QScrollBar* VS_Kobetu;
  QWidget* frKobetu;
  QWidget* frCntMin;
  QFrame* picSplitter4;
  QWidget* frFlex;
  QTimer* Timer_Bigin;
  QMenu* mnuEdit;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // Asked to close: the typing cell is forgotten; the close box is off.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Form_Load();
  void TabStrip1_BeforeClick(int leavingTab);
  void TabStrip1_Click();
  void Timer_Bigin_Timer();
  void flx要員設定_Highlight();
  bool save();
  // The grid and the pages loaded so far read again, after their data moved
  // elsewhere while nothing was typed.
  void ReadAgain();

  StaffingPageMaker m_makePage;
  bool m_loading = false;
  bool m_closing = false;
  int m_tab = 1;
  QString m_shownPages;  // "p," for every page index shown
  std::vector<std::pair<QWidget*, QString>> m_helpLinks;
  // The month, members, shift types, groups and conditions the pages show.
  ConditionRead m_read;
};

}  // namespace conditions
