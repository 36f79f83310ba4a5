#pragma once
// The backup window "バックアップ": the list of the base database's backups
// with a manual backup, restore, delete and comments, and the two settings
// of the automatic backup. It never marks data as changed; a restore
// refreshes the whole program by itself.

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTimer;

namespace settings {

class frmバックアップ : public QWidget {
 public:
  explicit frmバックアップ(QWidget* parent = nullptr);

  void ShowBackupSettings();
  void RefreshBackupList();
  void SetCommentEditMode(bool on);
  const QString& NewBackupStem() const { return m_stem; }

  void lstBackup_Click();
  void cmdSave_Click();
  void cmd復元_Click();
  void cmd削除_Click();
  void cmdEdit_Click();
  void cmdCancel_Click();
  void cmd保存_Click();
  void cmdOpenFolder_Click();
  void cmdClose_Click();
  // Selects the listed name as a click on it does; false when not listed.
  bool selectName(const QString& name);

  QTabBar* TabStrip1;
  std::array<QWidget*, 1> fraTabStrip;
  std::array<QGroupBox*, 2> Fr;
  std::array<QComboBox*, 2> cmbData;
  QPushButton* cmd保存;
  QLabel* lblSetting;
  QLabel* lblDescription;
  QLabel* Label26;
  QPushButton* cmdSave;
  QPushButton* cmdRefresh;
  QListWidget* lstBackup;
  QLineEdit* txtSelect;
  QWidget* frEdit;
  QLabel* lblDate;
  QLineEdit* txtComment;
  QPushButton* cmdEdit;
  QPushButton* cmdCancel;
  QPushButton* cmdOpenFolder;
  QPushButton* cmd削除;
  QPushButton* cmd復元;
  QLabel* Label2;
  QLabel* lblBackup;
  std::array<QPushButton*, 2> cmdClose;
  QTimer* Timer_Unload;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QGroupBox* makeSettingsFrame(QWidget* page);
  QGroupBox* makeRestoreFrame(QWidget* page);
  void clearSelection();

  QString m_stem;
  // The comment of the selected backup (the list's Tag).
  QString m_listTag;
  bool m_unloaded = false;
};

}  // namespace settings
