#pragma once
// The period dates tab ("日付設定"): the year, month and first day of the
// period, the day a re-creation starts from, and two free texts, on the one
// row of T_PrimeData.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "settings/settings_tab.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace settings {

class DataControl;
class frm動作設定;

class DateTab : public QObject, public SettingsTab {
 public:
  explicit DateTab(frm動作設定& window);
  QWidget* page() override { return m_page; }
  void LoadTab() override;
  void LeaveTab() override;
  void ArrangeTab() override;

  void RefreshMonthDays();
  void ClampStartDays();
  // False (after its message) when the combo's text is not one of its items.
  bool CheckDateCombo(QComboBox* combo);
  // `yearOrMonth`: the period picked by its year or month, whose first day
  // moves only where the month is shorter.
  void ShowDateNotice(bool yearOrMonth);

  // The Click handlers (an item chosen from a list) and the entry checks;
  // a check returns false when the focus must stay.
  void cmb年_Click();
  void cmb月_Click();
  void cmb基準開始日_Click();
  bool cmb年月_Validate(QComboBox* combo);
  // The check of a date list as its text is taken (Tab, Enter, the focus
  // leaving): a text that is none of its items is refused and not stored;
  // a period other than the one last taken runs the steps of its Click.
  bool takeDate(QComboBox* combo);
  void cmdExpand_Click();

  QComboBox* cmb年;
  QComboBox* cmb月;
  QComboBox* cmb基準開始日;
  QComboBox* cmb作成開始日;
  QLineEdit* txt月日数;
  QComboBox* cmb作成期間;
  QPlainTextEdit* txt概要;
  QPlainTextEdit* txt説明;
  QPushButton* cmdExpand;
  QFrame* FrDate;
  DataControl* Adodc1;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void mark(bool periodChanged);
  QList<QComboBox*> periodCombos() const;
  bool periodMayChange();
  bool takesNewDate(QComboBox* combo);
  // The period picked taken into the file (the notice then shown), or all
  // of it rolled back and told; `clampDays` keeps the start days within
  // the new month first.
  void takePeriod(bool clampDays);
  // The dates the tab showed before the pick, shown again where the tab
  // cannot be read: the file holds them (`filePeriod`).
  void showDatesBeforePick(const QString& filePeriod);
  frm動作設定& m_w;
  QWidget* m_page;
  QStringList m_shownPeriod;  // the dates as loaded, for a cancelled change
  QStringList m_takenPeriod;  // the dates last loaded or chosen
  QStringList m_beforePick;   // the same, with the creation start day, before the pick
  // The year, month and first day last noticed (or loaded), first day
  // within its month: the notice names the period a change moves from.
  std::array<int, 3> m_noticedPeriod{};
  std::array<int, 3> periodChosen() const;
  QString m_filePeriod;  // the year and month the file holds ("2026年5月")
};

}  // namespace settings
