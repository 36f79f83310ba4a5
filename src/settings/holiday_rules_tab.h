#pragma once
// The holiday tab ("休日関連"): the fixed weekly days off and national-holiday
// rule of T_休日, and the standing minimum head counts of T_休平日要人数 in
// one of three views (by working day / holiday, by weekday, by rokuyō day).

#include <QObject>
#include <array>

#include "settings/settings_tab.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace qtui {
class RecordsetModel;
}

namespace settings {

class frm動作設定;

class HolidayRulesTab : public QObject, public SettingsTab {
 public:
  explicit HolidayRulesTab(frm動作設定& window);
  QWidget* page() override { return m_page; }
  void LoadTab() override;
  void LeaveTab() override;

  void Opt指定区分_Click(int index);
  void chk要員曜日指定休日指定_Click();

  std::array<QCheckBox*, 7> chk曜日;
  QCheckBox* chkNoNationalHoliday;
  QCheckBox* chk平日勤務集中;
  // Indexes 1 to 3; 0 unused.
  std::array<QRadioButton*, 4> Opt指定区分{};
  std::array<QLabel*, 4> txt_簡単転記説明{};
  QCheckBox* chk要員曜日指定休日指定;
  QGroupBox* fr休日指定;
  QGroupBox* fr最少要員数;
  QTableView* DataGrid_休平日要人数;
  QPushButton* cmdCopy最少要員数;
  int currentView() const { return m_view; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void mark();
  void showView();
  void set休日Width();

  frm動作設定& m_w;
  QWidget* m_page;
  qtui::RecordsetModel* m_model = nullptr;
  int m_view = 1;
};

}  // namespace settings
