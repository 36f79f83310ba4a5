#pragma once
// frmWebB, "個別ヘルプリンク": a small browser for help pages. The caller
// navigates WebB to the page; the three buttons move through its history.

#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace app {

class frmWebB : public QWidget {
 public:
  explicit frmWebB(QWidget* parent = nullptr);

  // Back and forward do nothing at the ends of the history.
  void cmdBack_Click();
  void cmdFoward_Click();
  void cmdRefresh_Click();

  QPushButton* cmdFoward;
  QPushButton* cmdBack;
  QPushButton* cmdRefresh;
  QTextBrowser* WebB;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

}  // namespace app
