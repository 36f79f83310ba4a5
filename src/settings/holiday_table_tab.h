#pragma once
// The national-holiday tab ("祝日表"): T_祝日表 a year at a time in an
// editable grid, sorted by either column, and the import of a tab-separated
// Shift-JIS file that replaces the holidays of its date range.

#include <QObject>
#include <QString>
#include <array>
#include <vector>

#include "db/connection.h"
#include "settings/settings_tab.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace settings {

class frm動作設定;

// The holidays of a national-holiday file, its rows of fields as
// textfile::readRowsFromUser reads them: a date and a name (further fields
// ignored); a row without a name is skipped.
struct HolidayFile {
  std::vector<std::pair<vb::Date, QString>> holidays;
  // The rows with a name but no date, their fields joined by TAB, each
  // followed by CR LF.
  QString invalidLines;
  vb::Date first{};
  vb::Date last{};
};
HolidayFile ReadHolidayLines(const QList<QStringList>& rows);

// A date typed into the holiday table: with its year, or a month and day
// ("5/15") of `thisYear`, as the note beside the grid offers; a time of day
// after it is dropped. False when the text is no date, a time alone or a
// time that ends its day.
bool ReadTypedHoliday(const QString& text, int thisYear, vb::Date* date);

class HolidayTableTab : public QObject, public SettingsTab {
 public:
  explicit HolidayTableTab(frm動作設定& window);
  QWidget* page() override { return m_page; }
  void LoadTab() override;
  void LeaveTab() override;
  bool StoreHeldRow(qtui::HeldRow held) override;

  void ShowHolidays();
  void lblSort_Click(int index);
  void cmdUpdate_Click();
  // Replaces the holidays of the file's range, all or nothing; no error or
  // the error that stopped it.
  static db::Error ReplaceHolidays(const HolidayFile& file);

  QComboBox* cmb年_祝日;
  QTableView* DataGrid_祝日表;
  std::array<QLabel*, 2> lblSort;
  QPushButton* cmdUpdate;
  QPushButton* cmdCopy勤務種別表;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void openRows(const QString& orderBy);

  frm動作設定& m_w;
  QWidget* m_page;
  db::Params m_params;
};

}  // namespace settings
