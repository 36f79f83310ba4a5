#pragma once
// "作成結果リスト": what the alert check found, one line per kind of check;
// a click on a marked line opens that kind's report on the roster as it
// stands now. The window paints the check's record (result_list_window.h).

#include <QWidget>

#include "common/data_changes.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace views {

class frmリスト結果 : public QWidget {
 public:
  explicit frmリスト結果(QWidget* parent = nullptr);

  // The summary and the lines as the check left them.
  void refresh();
  void lstResult_Click();
  void Form_Resize();

  QPlainTextEdit* txtDesc;
  QListWidget* lstResult;
  QPushButton* cmdClose;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

// The report behind a kind of the warning list; false for any other kind.
bool RunAlertListReport(const QString& kind);

// The open window, or nullptr.
frmリスト結果* resultListWindow();

// Makes the check's record show in the window.
void InstallResultListWindow();

}  // namespace views
