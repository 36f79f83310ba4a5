#pragma once
// The tally window "集計表": nine tabs over the stored roster, each a query
// over a day or a range of days shown in a data grid (tabs 1, 2 and 9) or a
// list (tabs 3 to 8), each with a copy button. Tab 9 edits the stored rows.
// The window works on a connection of its own and remembers its tab, size
// and column widths; it is closed only through its two close buttons, or
// by the program when another file is opened. A store of the roster or a
// reload of the data elsewhere has the shown tab queried again.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "db/connection.h"
#include "db/recordset.h"
#include "export/tally_queries.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeWidget;

namespace reports {

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm集計 : public QWidget {
 public:
  explicit frm集計(QWidget* parent = nullptr);
  ~frm集計() override;

  // Tab index 1 .. 9 shown now.
  int currentTab() const;
  // The tab's query, run again from its inputs.
  void RunTabQuery(int tab);
  void TabStrip1_Click();
  // Index = tab index - 1.
  void cmdCopy_Click(int index);
  void cmdClose_Click();
  // Header clicks: a grid of tab 1 or 2 sorts by the query, a list in place.
  void DataGrid_HeadClick(int tab, int column);
  void LstV_ColumnClick(int tab, int column);
  // Enter and Delete on the raw-data grid; true when the key was swallowed.
  bool DataGrid_全勤務データ_KeyDown(int key);

  // The result control of a tab: a list (tabs 3 to 8) or a grid.
  QTreeWidget* list(int tab) const { return m_lists[tab - 1]; }
  QTableView* grid(int tab) const { return m_grids[tab - 1]; }
  // The date picker `i` (0 first day, 1 last day) of a tab; tab 1 has one.
  QDateEdit* dtp(int tab, int i) const { return m_dtp[tab - 1][i]; }
  // The text of a tab with a range that says the range runs backwards,
  // shown while it does.
  QLabel* backwardsNote(int tab) const { return m_backwards[tab - 1]; }

  QTabWidget* TabStrip1;
  QComboBox* cmb個人別;
  QComboBox* cmb勤務;
  QComboBox* cmb氏名;
  std::array<QPushButton*, exporting::kTallyTabCount> cmdCopy{};
  std::array<QPushButton*, 2> cmdClose{};
  QProgressBar* Prg;
  QLabel* lblBottom;

  db::Connection TallyCn;
  db::Recordset TallyRs;

 protected:
  // Reached through a close button or after a failed opening.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* buildTab(int tab);
  void Form_Load();
  void Form_Unload();
  void PrepareTab(int tab);
  // The lists of the tab filled, their first entries chosen.
  void FillTabLists(int tab);
  // After another window stored the roster or the program read its data
  // again: the shown tab queried again, or the window closed when another
  // file is open now.
  void FollowStoredData();
  void SetPeriodDates(int tab);
  // The size stored at closing: "width,height" in twips, within the
  // screen and at least 400 pixels each.
  QString SizeText() const;
  // Stops edits through TallyRs in the grid bound to it before it reopens.
  void ReleaseTallyRs();
  // Runs `load` (a tab's lists and query) as one read: one that failed is
  // told once, and the tab shows what could be read. A load run inside
  // another (the opening's) is told with it.
  void readWatched(const std::function<void()>& load);

  // Lists and grids.
  void FillListFromQuery(QTreeWidget* list, const exporting::TallyQuery& q,
                         const QString& widthList);
  void ShowFillProgress(const QString& action, int value, int min, int max);
  void SaveTabColumnWidths();
  void ApplyGridColumnWidths(int tabIndex);
  void SortGridByColumn(QTableView* grid, const exporting::TallyQuery& q, int column);
  void OpenGridQuery(QTableView* grid, const exporting::TallyQuery& q);
  // Opens TallyRs on the query and binds the grid to it.
  void BindGridQuery(int tab, const exporting::TallyQuery& q, int lockType);
  int twipsOfText(const QString& text) const;

  std::array<QTreeWidget*, exporting::kTallyTabCount> m_lists{};
  std::array<QTableView*, exporting::kTallyTabCount> m_grids{};
  std::array<std::array<QDateEdit*, 2>, exporting::kTallyTabCount> m_dtp{};
  std::array<QLabel*, exporting::kTallyTabCount> m_backwards{};
  std::array<QString, exporting::kTallyTabCount> TabColumnWidths;
  std::array<QString, exporting::kTallyTabCount> m_sortTags;
  // The recordsets of header sorts, owned by their grids' tabs.
  std::array<std::unique_ptr<db::Recordset>, exporting::kTallyTabCount> m_sortRs;
  // Each tab's last read of what it shows: after one that failed its list
  // or grid shows none of the file, and nothing is copied from it.
  std::array<common::DataRead, exporting::kTallyTabCount> m_shownReads;
  QTableView* m_tallyRsGrid = nullptr;
  bool TabSwitching = false;
  // False after a failed opening: closing then stores nothing.
  bool m_loaded = false;
  // A read of the opening failed (the stored tab, size and widths among
  // it): closing stores none of them.
  bool m_openFailed = false;
  bool m_watching = false;
  // The database file that TallyCn reads.
  QString m_file;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

}  // namespace reports
