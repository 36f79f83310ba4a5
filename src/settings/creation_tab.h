#pragma once
// The creation settings tab ("シフト作成時設定"): the day-off mark and
// colour, the limits, the automatic adjustment, the weights of the
// evaluation value and the try counts, on the one row of T_基本設定.

#include <QObject>
#include <array>

#include "settings/settings_tab.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace settings {

class DataControl;
class frm動作設定;

class CreationTab : public QObject, public SettingsTab {
 public:
  explicit CreationTab(frm動作設定& window);
  QWidget* page() override { return m_page; }
  void LoadTab() override;

  void ShowExcludedWeekdays();
  void StoreShiftList();

  // Handlers of the clicks and entry checks (false: the focus stays).
  void chk勤務種別_Click();
  void lstExcluded_Click();
  void lblColorPalette_Click();
  bool txt休み記号_Validate();
  bool cmb最適化荷重_Validate(int i);
  void cmd値設定_荷重_Click(int index);
  void cmd値設定_Click(int index);
  void lbl開閉メニュー_Click(int i);
  void cmb優先勤務_Click();
  void cmb優先勤務倍率_Click(int i);

  QLineEdit* txt休み色;
  QLineEdit* txt休み記号;
  QLabel* lblColorPalette;
  QComboBox* cmb週間勤務日数上限;
  QComboBox* cmb基点曜日;
  std::array<QLabel*, 2> lbl基点曜日;
  QComboBox* cmb連続勤務日数上限;
  QComboBox* cmb連続休み日数上限;
  QCheckBox* chk勤務集中化;
  QCheckBox* chk_Fazy;
  QCheckBox* chk初期値使用;
  QCheckBox* chk累計使用;
  QCheckBox* chk勤務日数自動調整;
  QCheckBox* chk勤務時間自動調整;
  QGroupBox* fr勤務日数自動調整;
  QLineEdit* txt自動調整除外曜日;
  QListWidget* lst自動調整除外曜日;
  QLineEdit* txt勤務リスト;
  QListWidget* lst勤務リスト;
  QCheckBox* chk休日対象外;
  QCheckBox* chk勤務種別;
  std::array<QComboBox*, 13> cmb最適化荷重;
  QComboBox* cmb優先勤務;
  std::array<QComboBox*, 2> cmb優先勤務倍率;
  std::array<QComboBox*, 7> cmbTryCnt;
  std::array<QLabel*, 2> lbl開閉メニュー;
  std::array<QFrame*, 2> fr開閉メニュー;
  std::array<QPushButton*, 2> cmd値設定_荷重;
  std::array<QPushButton*, 2> cmd値設定;
  QWidget* fr単勤単休;
  DataControl* Adodc2;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buildLimits(QWidget* box);
  void buildAdjustment(QWidget* box);
  void buildWeights();
  void buildTryCounts();
  void paintRestMark();
  void restChanged();
  void mark();
  void showDetails(QCheckBox* clicked);
  void weekLimitChanged();
  void startWeekdayChanged();
  void storeWeightExtras();

  frm動作設定& m_w;
  QWidget* m_page;
};

}  // namespace settings
