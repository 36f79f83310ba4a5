#pragma once
// Changing the database password: the old password from the password file
// must be typed first; the new one is written to the file and its hash into
// the base database, and the connection is tested with it.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

namespace qtui {

class DbPasswordWindow : public QDialog {
  Q_OBJECT
 public:
  explicit DbPasswordWindow(QWidget* parent = nullptr);

  QLineEdit* txtOldPasswd;
  QPushButton* cmdOk;
  QWidget* fraPassWd;
  QLineEdit* txtNewPassWd;
  QLineEdit* txtConPassWd;
  QPushButton* cmdChange;  // "変更"
  QPushButton* cmdCancel;  // "キャンセル"

  void checkOld();
  void change();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void backToOld();
  QString m_stored;
  bool m_accepted = false;
};

}  // namespace qtui
