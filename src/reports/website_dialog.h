#pragma once
// The dialog "公開用HTML作成": which page groups the web site holds and the
// folder it is written in, both kept in T_保守 for the next opening.

#include <QWidget>
#include <array>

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
  void saveChoices();

  // The stored choices could not be read: the dialog shows none and
  // writes none.
  bool m_readFailed = false;
};

}  // namespace reports
