#pragma once
// The maintenance window "保守": the database page, the colour palette, the
// table list with initialising per table or of everything and the
// shift-data panel, and the other tools. Page 0 is marked "dirty" once a
// table was edited or initialised, page 1 while palette edits are unsaved;
// closing with either mark sets DataChanged.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "common/grid.h"
#include "model/data_init.h"
#include "model/quorvane_import.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTabBar;

namespace qtui {
class GridView;
}

namespace settings {

class frm保守 : public QWidget {
 public:
  explicit frm保守(QWidget* parent = nullptr);

  // Selects the tab of that index (0 .. 3) as a click on it does.
  void selectTab(int index);
  int currentTab() const;
  // Either "閉じる" button; the close box runs the same check.
  void cmdClose_Click();

  // The table list: a double click on the cell (row from 1).
  void flx_TableList_DblClick(int row, int col);
  void cmd全て初期化_Click();
  void cmd勤務初期化_Click();
  void lblClose_Click();
  // The colour palette: a double click on the cell, and the save.
  void flxColorTable_DblClick(int row, int col);
  void cmdSaveColor_Click();
  // The database tools and imports (maintenance_tools.cpp).
  void cmd共有データベース指定_Click(int index);
  void cmdパス情報表示_Click();
  void hsDbInfo_Change();
  void cmdInportDataFromBrisolt_Click();
  void cmdDbOptimize_Click();
  void cmd勤務インポート_Click();
  void cmd全てインポート_Click();
  void cmb乱数系列_Click();
  void ShowPathInfo();
  void FillRandomSeriesCombo();

  // The file and folder dialogs the tools open; tests answer them.
  std::function<QString(const QString& title, const QString& filter, int filterIndex, int flags)>
      chooseFile;
  std::function<QString(const QString& title, const QString& startFolder)> chooseFolder;
  model::QuorvaneImportHooks quorvaneHooks;

  std::array<QWidget*, 4> fraTabStrip;
  QTabBar* TabStrip1;
  std::array<QPushButton*, 2> cmdClose;
  grid::Grid tableList;
  qtui::GridView* flx_TableList;
  QPushButton* cmd全て初期化;
  QPushButton* cmd全てインポート;
  QLabel* lblStatus;
  QWidget* frmFooter;
  QProgressBar* Prgb;
  QWidget* fr勤務データ;
  QComboBox* cmb個人別;
  QPushButton* cmd勤務初期化;
  QPushButton* cmd勤務インポート;
  QLabel* lblClose;
  grid::Grid colorTable;
  qtui::GridView* flxColorTable;
  QPushButton* cmdSaveColor;
  std::array<QPushButton*, 2> cmd共有データベース指定;
  QPushButton* cmdパス情報表示;
  QPushButton* cmdInportDataFromBrisolt;
  QPushButton* cmdDbOptimize;
  // Help of the shared folder, of compaction, and the upgrade page.
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QWidget* picDbInfo = nullptr;
  QLabel* txtDbInfo;
  QScrollBar* hsDbInfo = nullptr;
  QLineEdit* txtSrcDbName;
  QComboBox* cmb乱数系列;
  QLabel* txt乱数系列;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QWidget* makeDatabasePage();
  QWidget* makePalettePage();
  QWidget* makeTableListPage();
  void LoadTableList();
  void LoadColorTable();
  void initOneTable(int row);
  void addDatabaseTools(QWidget* page);
  void addOtherTools(QWidget* page);
  void layoutDbInfo();
  // The shift-data panel, for importing from `source` when one is given.
  void openShiftPanel(const QString& source = {});
  void importOneTable(int row);
  // Marks the database changed after `table` was written through the list.
  void tableChanged(const QString& table);
  // After T_Work_予約 was edited, initialised or imported here.
  void reservationsChanged(const QString& table);
  // After a table the holiday list is made from was edited, initialised or
  // imported here.
  void holidaysChanged(const QString& table);
  QString chooseSource();
  void showTab(int index);
  void tableListColChange();
  bool unsavedPaletteCheck();

  std::vector<model::TableListEntry> m_rows;
  QString m_colorTag;
  bool m_unloaded = false;
  bool m_loading = false;
  QLabel* m_srcLabel = nullptr;
};

}  // namespace settings
