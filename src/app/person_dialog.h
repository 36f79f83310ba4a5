#pragma once
// frm個人別: the per-person settings dialog. Its two commands drove a
// spreadsheet program, which this system has none of: saving says so, and
// closing only closes the dialog.

#include <QWidget>

class QPushButton;

namespace app {

class frm個人別 : public QWidget {
 public:
  explicit frm個人別(QWidget* parent = nullptr);

  // Asks first; OK shows the progress line while it reports that no
  // spreadsheet program is connected.
  void cmd設定保存_Click();
  void cmdClose_Click();

  QPushButton* cmd設定保存;
  QPushButton* cmdClose;
};

// What saving reports instead of running the spreadsheet's macro.
extern const char16_t kNoSpreadsheet[];

}  // namespace app
