#pragma once
// The progress window of a creation attempt, frm処理中: the attempt
// counter, the bar, the message and error lines and the remaining time that
// the generator records, and the stop button that asks first.

#include <QWidget>

#include "generator/time_limit.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace views {

class frm処理中 : public QWidget {
 public:
  frm処理中();
  ~frm処理中() override;
  void showState(const generator::ProgressWindowState& s);

  QLineEdit* txtErr;
  QLineEdit* txt試行;
  QProgressBar* PBar;
  QLineEdit* txtMsg;
  QLabel* Label3;
  QLineEdit* txt残分;
  QPushButton* cmd中止;
};

// The window now loaded, or null.
frm処理中* creationProgressWindow();
// Makes the creation attempt's record show in this window.
void InstallCreationProgressWindow();

}  // namespace views
