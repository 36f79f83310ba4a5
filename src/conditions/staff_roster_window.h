#pragma once
// The staff roster window: tab 1 the members of T_名簿 with their planned
// days off, tab 2 the groups of T_グループ. Both pages are data grids over a
// recordset on the window's own connection that store a row when the user
// leaves it; there is no save button. At unload the window reports
// "名簿データ" when a page was changed.

#include <QString>
#include <QWidget>
#include <array>

#include "conditions/editor_commands.h"
#include "db/connection.h"
#include "db/recordset.h"
#include "qtui/recordset_model.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class QTimer;

namespace qtui {
class RecordsetModel;
}

namespace conditions {

enum StaffRosterPage : int { kPageMembers = 0, kPageGroups = 1 };

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm名簿設定 : public QWidget {
 public:
  // Opens on tab TabNoToOpen (1 members, 2 groups).
  explicit frm名簿設定(QWidget* parent = nullptr);
  ~frm名簿設定() override;

  // The tab strip's change to tab 1 or 2; false when the page shown keeps
  // the user (its leave step set the cancel mark).
  bool selectTab(int tab);
  int selectedTab() const;
  // Either close button: leaves the page and unloads unless kept.
  void cmdClose_Click();
  void Form_Resize();

  // The member page.
  void OpenMemberGrid();
  void SetupMemberColumns();
  void ShowMemberCount();
  void chk全て表示_Click();
  void cmdRequery_Click();
  void cmd名簿初期化_Click();
  void cmdPaste_Click();
  // The Delete key on whole selected rows: the members of exactly those
  // rows go, with their stored roster rows, together or not at all.
  void DeleteSelectedRows();
  // The group entry for the current cell ("グループ一覧" or a double click;
  // `fromLabel` answers in other columns).
  void EnterMemberGroup(bool fromLabel);

  // The group page.
  void OpenGroupGrid();
  void lblColorPalette_Click();
  void lblグループ一覧_Grp_Click();
  void DataGrid_グループ_DblClick();
  void DataGrid_グループ_MouseDown(int x);

  // 0 the member grid, 1 the group grid.
  void cmdCopy_Click(int index);
  // The text of the view's current cell, "" when it has none.
  static QString GridCellText(const QTableView* view);

  qtui::RecordsetModel* model() const { return m_model; }
  // "dirty" once the page's data changed while the window is open.
  std::array<QString, 2> pageTag;
  // "Cancel" when a page's leave step keeps the user on it.
  QString tabTag;

  QTabBar* TabStrip1;
  std::array<QWidget*, 2> fraTabStrip;
  std::array<QPushButton*, 2> cmdClose;
  std::array<QPushButton*, 2> cmdCopy;
  QTimer* Timer_Bigin;
  QTimer* Timer_Unload;

  QWidget* Fr_名簿_top;
  QPushButton* cmdRequery;
  QPushButton* cmdPaste;
  QCheckBox* chk全て表示;
  QLabel* lblグループ一覧;
  QLabel* hlp_名簿;
  QLabel* hlp_エクセルからの貼り付け;
  QLabel* Label1;
  QLabel* lbl許容適用再試行回数;
  QLabel* lbl上限;
  QTableView* DataGrid_名簿;
  QGroupBox* frMiddle;
  QWidget* frBottom;
  QLabel* txtMsg_名簿;
  QLabel* txtDescript;
  QPushButton* cmd名簿初期化;
  QLineEdit* txtSplash;

  QTableView* DataGrid_グループ;
  QWidget* Fr_グループ_Bottom;
  QLabel* lblColorPalette;
  QLabel* lblグループ一覧_Grp;
  QLabel* hlp_グループ;
  QLabel* hlp_包含Grp;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buildMemberPage();
  void buildGroupPage();
  void TabStrip1_Click();
  // The leave step of the page shown; false when it keeps the user there.
  // The window's close asks about a row that another program's hold kept
  // out (`held`).
  bool leavePage(qtui::HeldRow held = qtui::HeldRow::Tell);
  // Closes the grid's recordset and drops its model.
  void closeGrid();
  // Binds a new model over the freshly opened recordset to `view`.
  void bindGrid(QTableView* view);
  void layoutMemberPage();
  void layoutGroupPage();
  bool groupRowRefused(int row);
  void reportGroupFault(const QString& message, int row, int column);
  void Form_Unload();
  // Whether a row of the page shown holds typing not stored yet.
  bool holdsTyping() const;
  // The page shown read again, after its data moved elsewhere.
  void readPageAgain();
  // The page's grid has just been read: a read that failed is told, and the
  // grid is then read only.
  void tookPage();
  // A row store of the window's own: after it the page is read again when
  // another window changed the data meanwhile (the row went by its key).
  bool ownWrite(const std::function<bool()>& write);

  db::Connection m_cn;
  db::Recordset m_rs;
  qtui::RecordsetModel* m_model = nullptr;
  int m_shownPage = -1;
  bool m_closing = false;
  bool m_unloaded = false;
  // The members and groups the page shown was read with.
  ConditionRead m_read;
};

}  // namespace conditions
