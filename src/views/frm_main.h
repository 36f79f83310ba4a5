#pragma once
// frmMain, the roster window: a frame around its panels (option strip,
// roster pane, tally tabs, splitter, allocation pane, status bar). It
// rebuilds the grids of model::sheets() (シフト表表示), lays the panels out
// (Form_Resize) and runs the option handlers.

#include <QWidget>
#include <array>
#include <functional>

#include "common/data_changes.h"
#include "views/allocation_pane.h"
#include "views/roster_grid_pane.h"
#include "views/roster_option_bar.h"
#include "views/roster_sizing.h"
#include "views/tally_tabs.h"

class QLabel;

namespace views {

// Freezes all drawing of the window until it is called with nullptr; one
// window at a time in the whole program.
void DummyLockWindow(QWidget* window);

class frmMain : public QWidget {
 public:
  explicit frmMain(QWidget* parent = nullptr);

  RosterOptionBar* frMain;
  RosterGridPane* picSheet;
  TallyTabs* picMain;
  QWidget* picSplitter;
  AllocationPane* picAllocate;
  QLabel* lblStatusBar;

  bool Building = false;
  int HighlightRow = -1, HighlightCol = -1;

  // Rebuilds every grid; ends with the main grids' drawing off and the
  // window locked, whatever hold says (Form_Resize thaws).
  void シフト表表示(bool hold);
  // Reads the splitter's share and lays the panes out.
  void Form_Resize();
  // The same from the grids and the splitter's share as last read, reading
  // nothing (what a failed load or command leaves is laid out so).
  void layOut();
  // The grid's view as wide as its columns plus 30 pixels.
  void Flx幅設定(qtui::GridView* view);
  void SetFlxFontSize();
  void LoadViewOptions();
  void ApplyRosterWidths();
  void SyncTopRow(int top);
  // The status label above the roster (painted at once) and the status bar.
  void DspStatus(const QString& text);
  void DspStatusBar(const QString& text);
  void Form_Load();
  void Form_Unload();

  // The option handlers, as the user's choice runs them.
  void cmb列幅_Click();
  void cmbFontSize_Click();
  void chk旧暦表示_Click();
  void chkHighLight_Click();

  // Opens the time-band sheet and waits until it is closed, in an event
  // loop of its own: what the user does meanwhile, in the sheet or in
  // another window, is a command of its own, whose changes every window
  // hears of at once.
  void cmdSheet_syukei_Click();
  // Asks, and on Yes requests the running operation to stop.
  void cmd停止_Click();
  // Shows the time-band sheet modeless (the report sheets provide it); null
  // when it could not be made.
  std::function<QWidget*()> openTimeBandSheet;

  // The splitter's drag: "down", "move", "up".
  void picSplitter_Mouse(const QString& action);

  // Rectangles of the laid-out controls, in twips of their containers.
  Placement placement() const;
  void place(const Placement& p);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::array<QWidget*, static_cast<size_t>(Ctl::count)> controls() const;
  // Rebuild and lay out with the window locked, as the option handlers do.
  void rebuildLocked();
  // The period's captions of the period that the grids show (the period in
  // memory), with the file's period when the file holds another.
  void showPeriodShown();

  std::array<int32_t, 2> m_descDesignHeights{};
  // The splitter's share as last read from the settings.
  double m_split = 2.0 / 3.0;
  // Last: it goes first when the window is destroyed.
  common::DataFollower m_storedDays;
};

}  // namespace views
