#pragma once
// frmAbout, the version window: the program's title, version and one-line
// description, its web and mail addresses as links, and a button for the
// system-information tool, which this platform does not have.

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

namespace app {

// The program's own addresses as the two links show them.
extern const char16_t kWebAddress[];
extern const char16_t kMailAddress[];

class frmAbout : public QDialog {
 public:
  explicit frmAbout(QWidget* parent = nullptr);

  void Form_Load();
  void cmdOk_Click();
  void cmdSysInfo_Click();
  void lblWeb_Click();
  void lblEmail_Click();
  void StartSysInfo();
  // The registry holds nothing here: false with an empty value.
  bool GetKeyValue(long root, const QString& keyPath, const QString& valueName, QString& value);

  QLabel* picIcon;
  QLabel* lblTitle;
  QLabel* lblVersion;
  QLabel* lblDescription;
  QLabel* Label1;
  QLabel* lblWeb;
  QLabel* Label2;
  QLabel* lblEmail;
  QFrame* Line1Dark;
  QFrame* Line1Light;
  QLabel* lblDisclaimer;
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;

 protected:
  // Esc presses "OK".
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The address that the mail label opens: "mailto:" in front unless the text
// begins with it, in any case.
QString mailAddressToOpen(const QString& text);

}  // namespace app
