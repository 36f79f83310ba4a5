#pragma once
// Changing the database password: the old password from the password file
// must be typed first; the new one is written to the file and its hash into
// the base database, and the connection is tested with it.

#include <QDialog>
#include <optional>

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
  // The password of the file; nothing when it cannot be read (m_unread
  // says why): no old password can be checked then.
  std::optional<QString> m_stored;
  QString m_unread;
  bool m_accepted = false;
};

}  // namespace qtui
