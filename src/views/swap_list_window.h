#pragma once
// The exchange window "交換勤務可能リスト": the candidate exchanges of one
// member that the swappable-shift check found; a chosen line blinks its two
// roster cells, and one exchange at a time can be carried out and undone.
// Only the roster in memory and its grids change.

#include <QDialog>
#include <array>

#include "generator/diagnostic_lists.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace views {

class frmリストボックス_交換 : public QDialog {
 public:
  explicit frmリストボックス_交換(const generator::SwapListRequest& request,
                                  QWidget* parent = nullptr);

  void lstItem_Click();
  // 0 "交換", 1 "戻す", 2 "閉じる".
  void cmdOk_Click(int index);
  void hlp交換可能勤務リスト_Click();

  QLabel* lblPromptTop;
  QLabel* hlp交換可能勤務リスト;
  QFrame* frItem;
  QListWidget* lstItem;
  QLabel* lblPromptBottom;
  QFrame* frBottom;
  std::array<QPushButton*, 3> cmdOk;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // The line's fields 0 .. 6 normalised, three blanks and the question.
  QString linePrompt(const QString& question) const;
  void setPrompt(const QString& text, const QColor& color);
  void flashPair();
  void setButton(int index, bool on);

  QString m_line;
  int m_memberA = 0;
  int m_memberB = 0;
  int m_day = 0;
};

// Makes the swappable-shift check show its candidates in this window.
void InstallSwapListWindow();

}  // namespace views
