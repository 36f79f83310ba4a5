#pragma once
// "ベストシフト一覧": the candidates of a best-candidate run side by side
// with their figures, this period's or the cumulative ones; any of them can
// be restored into the roster, and the kinds of warning of the one restored
// last open their reports.

#include <QString>
#include <QWidget>
#include <vector>

#include "common/data_changes.h"
#include "common/variant.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace views {

// A figure cut (not rounded) after its third decimal, as "0.000".
QString ThreeDecimals(const vb::Variant& value);
// The key a column sort compares: the text padded with zeros in front and
// cut to its last 10 characters.
QString BestListSortKey(const QString& text);
// The report behind a warning link; false for any other caption.
bool RunBestListReport(const QString& kind);

class frmベストシフトリスト : public QWidget {
 public:
  explicit frmベストシフトリスト(QWidget* parent = nullptr);

  // Rebuilds the list in the stored mode and selects the best candidate. A
  // mode that cannot be read is told; the mode shown stays.
  void fill();
  void OptVar_Click(int index);
  // Sorts by column c (0-based).
  void lstBestShiftList_ColumnClick(int c);
  void lstBestShiftList_Click();
  void cmdRestore_Click();
  void cmdCopyflx_Click();
  void alert_Click(const QString& kind);
  void DspAlertLink(long n);
  void Form_Resize();

  QFrame* frTop;
  QToolButton* cmdCopyflx;
  QLabel* lblTop0;
  QLabel* lblTop1;
  QFrame* frTopCom;
  QPushButton* cmdRestore;
  QFrame* frOptVar;
  QLabel* lblOptVar;
  QRadioButton* OptVar[2];
  QTreeWidget* lstBestShiftList;
  QFrame* frBottom;
  QLabel* lblStatus;
  QFrame* frAlert;
  // The links of the candidate restored last (the hidden template aside).
  std::vector<QLabel*> alert;
  QPushButton* cmdClose;

  int mode() const { return m_mode; }
  // Column widths in twips, as stored at closing.
  const std::vector<int>& columnWidths() const { return m_widths; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void colourOptions();
  // The candidate number in the selected row; 0 when none is selected.
  long selectedCandidate() const;
  // The list built again for a change made elsewhere, the candidate chosen
  // still chosen.
  void refillKeepingChoice();

  int m_mode = 1;
  // The last fill could not read the mode: the closing stores nothing.
  bool m_readFailed = false;
  std::vector<int> m_widths;
  int m_sortCol = -1;
  int m_sortOrder = 0;
  bool m_filling = false;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

// The open window, or nullptr.
frmベストシフトリスト* bestShiftListWindow();

// Makes the restore of the best candidate show the window.
void InstallBestShiftListWindow();

}  // namespace views
