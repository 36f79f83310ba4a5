#pragma once
// frm作成例, the roster files window: lists the roster database files of
// "拡張シフト表" with the description stored in each, deletes or renames
// one, and hands the chosen name back through InputDlgText.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace db {
class HoldForChange;
}

namespace app {

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm作成例 : public QDialog {
 public:
  explicit frm作成例(QWidget* parent = nullptr);

  // Shows the window modally; InputDlgText holds the chosen name, or an
  // empty text when none was chosen.
  static void choose();

  QWidget* frTop;
  QToolButton* cmdReload;
  QPushButton* cmdフォルダを開く;
  QLabel* Label1;
  QListWidget* lst作成例;
  QGroupBox* fr説明;
  QPlainTextEdit* txt説明;
  QCheckBox* chk次回自動起動;
  QWidget* frBottom;
  QPushButton* cmd閉じる[2];
  QMenu* mnuShortcut;
  QAction* mnuDelete;
  QAction* mnuRename;
  // Polls the services' clock; the folder is looked at every two seconds.
  QTimer* Timer1;

  void Form_Load();
  void cmd閉じる_Click(int index);
  void mnuDelete_Click();
  void mnuRename_Click();
  void Timer1_Timer();
  void RefreshFileList();
  void LayoutControls();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString selectedName() const;
  QString pathOf(const QString& name) const;
  // The file that the program has open, by any name: never deleted or
  // renamed under it.
  bool isOpenFile(const QString& name) const;
  // A file that this program holds by another name, or that another
  // program has open, reads or writes, is neither deleted nor renamed under
  // it: true after telling that it is in use. Otherwise `hold` keeps it for
  // this program until the change is done, so that none opens it meanwhile.
  bool refused(const db::HoldForChange& hold) const;
  void showDescription();
  void pollClock();

  static constexpr qint64 kTimerMs = 2000;
  qint64 m_lastTick = -1;  // services' clock at the last tick, -1 stopped
  QStringList m_seen;      // the folder's names at the last tick
  bool m_seenOnce = false;
};

}  // namespace app
