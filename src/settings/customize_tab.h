#pragma once
// The customisation tab ("カスタマイズ"): the office code and name, three
// custom queries with their menu names, display options of the roster
// window, the date columns' font size and width, and the named pauses of
// T_動作_間.

#include <QObject>
#include <array>
#include <functional>

#include "db/recordset.h"
#include "settings/settings_tab.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableView;

namespace settings {

class DataControl;
class frm動作設定;

class CustomizeTab : public QObject, public SettingsTab {
 public:
  explicit CustomizeTab(frm動作設定& window);
  QWidget* page() override { return m_page; }
  void LoadTab() override;
  void LeaveTab() override;

  void lblCustomQuery_Click(int n);
  // Opens the highlight panel just below the label, or folds it again.
  void lblHighLight_Click();
  void cmdGo_Click(int n);

  QLineEdit* txt事業所コード;
  QLineEdit* txt事業所名;
  std::array<QPlainTextEdit*, 3> txtQuery1;
  std::array<QLineEdit*, 3> txtCustomQuery1;
  std::array<QLabel*, 3> lblCustomQuery;
  std::array<QPushButton*, 3> cmdGo;
  // 0 .. 4 are offered but neither stored nor read; 5 (row and column
  // highlight) and 6 (lunar calendar rows) are stored.
  std::array<QCheckBox*, 7> chkExcel{};
  QLabel* lblHighLight;
  // The panel "行列ハイライト 条件付き書式", whose buttons do nothing.
  QFrame* frHighLight;
  QComboBox* cmbFontSize;
  QComboBox* cmb列幅;
  QTableView* DataGrid_動作_間;
  QScrollArea* picCustomize;
  DataControl* Adodc_カスタマイズ;
  // Runs stored custom query 1 .. 3 once the typed text is stored: the
  // control window's runner of the custom queries.
  std::function<void(int query)> runCustomQuery;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void mark();
  void openWaitTimes();

  frm動作設定& m_w;
  QWidget* m_page;
  db::Recordset m_rsWait;
};

}  // namespace settings
