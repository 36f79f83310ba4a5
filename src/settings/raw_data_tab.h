#pragma once
// The stored roster rows tab ("全勤務データ"): the records of T_勤務表 for
// a date range and optionally one member, corrected, added or deleted in a
// grid, and all shown records deleted at once.

#include <QObject>
#include <array>
#include <vector>

#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "db/connection.h"
#include "settings/settings_tab.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace settings {

class frm動作設定;

class RawDataTab : public QObject, public SettingsTab {
 public:
  explicit RawDataTab(frm動作設定& window);
  QWidget* page() override { return m_page; }
  void LoadTab() override;
  void LeaveTab() override;
  bool StoreHeldRow(qtui::HeldRow held) override;

  void FillRawDataMembers();
  void QueryRawData();
  // The condition on T_勤務表 of the shown records and its bound values
  // (the dates, and the chosen member's ID).
  QString BuildRawDataFilter(db::Params* params) const;
  void cmdDelete_Click();

  std::array<QDateEdit*, 2> DTP_全勤務データ;
  QComboBox* cmb_全勤務データ_氏名;
  QCheckBox* chk対象者のみ;
  QLabel* lblCount;
  QTableView* DataGrid_全勤務データ;
  QPushButton* cmdDelete;
  QPushButton* cmdCopy全勤務データ;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void showCount();
  // Reopens the shown records under the conditions and binds the grid.
  void openRows();
  // After an edit: the records again, the cursor kept.
  void requery();
  // The rows the grid read, a member's ID and days a statement.
  std::vector<db::Params> shownKeys();

  frm動作設定& m_w;
  QWidget* m_page;
  bool m_filling = false;
  // The read of the rows shown: after one that failed the grid shows none
  // of the file, and nothing is deleted or copied from it.
  common::DataRead m_read{common::kStoredRowsChanged};
  // Told of a store made elsewhere while the tab lives; goes first.
  common::DataFollower m_follower;
};

}  // namespace settings
