#pragma once
// The dialog "公開用HTML作成": which page groups the web site holds and the
// folder it is written in, both kept in T_保守 for the next opening. They are
// the open file's settings: another file opened (or its data replaced)
// meanwhile, the dialog reads that file's choices again, the ones changed
// here dropped, so that one file's choices never go into another, nor its
// site into the folder another file chose.

#include <QWidget>
#include <array>

#include "common/data_stamp.h"
#include "reports/site_pages.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

// No Q_OBJECT: moc reads ASCII names only; the dialog connects lambdas.
class frm公開用HTML作成 : public QWidget {
 public:
  explicit frm公開用HTML作成(QWidget* parent = nullptr);

  // One "1" or "0" per check box, in index order.
  QString GetHtmlItem() const;
  // 0 ticks every group, 1 clears them.
  void cmdAllCheck_Click(int index);
  void cmd変更_Click();
  void cmdOpenFolder_Click();
  void cmd閉じる_Click();
  void cmd開始_Click();

  QGroupBox* FrShift;
  std::array<QCheckBox*, kSiteGroupCount> ChkShift{};
  QGroupBox* frAllCheck;
  std::array<QPushButton*, 2> cmdAllCheck{};
  QLabel* lblPath;
  QLineEdit* txtPath;
  QLabel* lblPathName;
  QPushButton* cmd変更;
  QPushButton* cmdOpenFolder;
  QPushButton* cmd開始;
  QPushButton* cmd閉じる;

 private:
  void Form_Load();
  // The folder's name, and 作成開始 on while the folder exists.
  void showPathName();
  // The choices changed since the dialog read them (作成開始 has the site's
  // build store both).
  void saveChangedChoices();

  // False, the user told and the dialog read again from the file open now,
  // when another file was opened since it read (a notice not yet
  // delivered).
  bool readFromOpenFile();

  // The stored choices could not be read: the dialog shows none and
  // writes none.
  bool m_readFailed = false;
  // The choices as read from the file.
  QString m_readItem;
  QString m_readPath;
  common::DataRead m_read{common::kFileChanged};
  // Told of another file while the dialog is open; goes first.
  common::DataFollower m_follower;
};

}  // namespace reports
