#pragma once
// "既存シフト読込": the stored months with their row counts and whether
// their conditions were kept; one is loaded as the current period or
// deleted. Its title names the file listed; a store, a delete, a reload or
// another file elsewhere has the list read again from the file open now.
// Start-up uses its load unseen (LoadLatestStoredMonth).

#include <QWidget>

#include "common/data_changes.h"
#include "views/stored_months.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace views {

class frm既存シフト読込 : public QWidget {
 public:
  explicit frm既存シフト読込(frmMain& roster, QWidget* parent = nullptr);

  // Fills the latest 12 months.
  void Form_Load();
  // Loads the selected month; the window closes when the load took place.
  void cmd読み込み_Click();
  void cmd削除_Click();
  void cmdDispAll_Click();
  void Form_Resize();

  QLabel* lblMsg;
  QPushButton* cmdDispAll;
  QTreeWidget* ListV;
  QFrame* frBottom;
  QPushButton* cmd読み込み;
  QPushButton* cmd削除;
  QCheckBox* chk最新シフト自動読込;
  QPushButton* cmd閉じる;

  const StoredMonthListing& listing() const { return m_listing; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // The list filled from ListStoredMonths(n); its result.
  QString fillList(int n);
  // The list filled again as many months back, the month chosen kept.
  void relist();
  // The list's row i made the current one and scrolled into view.
  void selectRow(int i);
  const StoredMonth* selectedMonth() const;
  void setButtons(bool on);
  // The check box set to 最新シフト自動読込 as the file holds it.
  void readAutoLoad();

  frmMain& m_roster;
  StoredMonthListing m_listing;
  int m_listedMonths = 0;
  bool m_loading = false;
  // 最新シフト自動読込 could not be read: the closing does not write it.
  bool m_autoLoadUnread = false;
  // 最新シフト自動読込 as read: the closing writes only a tick that differs.
  bool m_autoLoadRead = false;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

// The window for the menu command シフト表読込 (deletes itself on close).
frm既存シフト読込* make既存シフト読込(frmMain& roster);

}  // namespace views
