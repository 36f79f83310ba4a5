#pragma once
// The planned days off (or work days) and tolerance days of every listed
// member for the period, with the two settings that go with them. Modal, on
// top, closed only through its two buttons.

#include <QDialog>
#include <array>

#include "common/grid.h"
#include "conditions/editor_commands.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace qtui {
class GridView;
}

namespace conditions {

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm予定休み : public QDialog {
 public:
  explicit frm予定休み(QWidget* parent = nullptr);
  ~frm予定休み() override;

  void Chk勤務日数指定_Click();
  void flx予定休み数_KeyDown(int key);
  void flx予定休み数_MouseDown(Qt::MouseButton button, QPoint globalPos);
  void InputPlanDays();
  void mnuPaste_Click();
  // The user typed into the window: DataChanged set to `changed` for the
  // window that opened it, and the window's own mark.
  void markTyped(long changed);
  // 0 "保存", 1 "キャンセル".
  void cmd閉じる_Click(int index);
  // Index 0 .. 2; any other index opens nothing.
  void hlp関数テスト_Click(int index);
  void AlignSumLabels();
  void Form_Resize();

  grid::Grid grid;
  EditorGridCommands commands;
  TypedCell LastTyped;  // LastTypedRow, LastTypedCol

  qtui::GridView* flx予定休み数;
  QPushButton* cmdCopyflx予定休み数;
  QCheckBox* Chk勤務日数指定;
  std::array<QLabel*, 2> lb日数指定;
  std::array<QLabel*, 3> hlp関数テスト;
  QWidget* frDesc;
  QLabel* Label1;
  QComboBox* cmb許容適用再試行回数;
  QLabel* lbl上限;
  QLabel* lbl許容適用再試行回数;
  QWidget* frSum;
  std::array<QLabel*, 7> lblSum;
  QLabel* lblWorkDays;
  QLabel* lblDate;
  QWidget* fr閉じる;
  std::array<QPushButton*, 2> cmd閉じる;
  QMenu* mnuShortcut;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // Asked to close: the typing cell is forgotten; the close box is off.
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Form_Load();
  void RecalcPlanGrid();
  bool workDays() const;

  bool m_closing = false;
  ConditionRead m_read;
};

}  // namespace conditions
