#pragma once
// The formats and behaviour tab ("書式・動作設定"): display and run options
// of T_設定値, and whether the unavailable and reserved shifts of the member
// conditions are kept by weekday or by date.

#include <QObject>
#include <array>

#include "settings/settings_tab.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace settings {

class DataControl;
class frm動作設定;

class FormatTab : public QObject, public SettingsTab {
 public:
  explicit FormatTab(frm動作設定& window);
  QWidget* page() override { return m_page; }
  void LoadTab() override;
  void LeaveTab() override;

  void OptWeek_Click(int i);
  void cmdRefBg_Click();

  QLineEdit* txtFormatDay;
  QCheckBox* Check1;
  QCheckBox* chkシフト表非初期化;
  QCheckBox* chkBackGround;
  QComboBox* cmb作成時間上限;
  QComboBox* cmb進行状況表示;
  QComboBox* cmb過去参照スパン;
  QComboBox* cmb経過表示;
  QCheckBox* chk最新シフト自動読込;
  QLineEdit* txt作成例背景図;
  QPushButton* cmdRefBg;
  QGroupBox* fr背景図;
  QComboBox* cmb不可勤務入力方法;
  QComboBox* cmb透明度;
  QComboBox* cmb試行回数;
  QCheckBox* chkTimeSum;
  QComboBox* cmbExcelZoom;
  QCheckBox* chkLunaCalendar;
  QCheckBox* chkヘルプ表示;
  QCheckBox* chk自動最大化;
  QCheckBox* chk自動保護;
  QCheckBox* chk自動再挑戦;
  QComboBox* cmb表示位置;
  std::array<QRadioButton*, 2> OptWeek;
  DataControl* Adodc3;

 private:
  void mark();
  frm動作設定& m_w;
  QWidget* m_page;
};

}  // namespace settings
