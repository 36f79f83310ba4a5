#pragma once
// The unavailable shifts of every listed member and day of the period, in
// flags or abbreviations, checked against the reserved shifts. Modeless,
// closed only through its two buttons; it may also be made without being
// shown, for a reader that waits for its Tag.

#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>

#include "common/grid.h"
#include "conditions/editor_commands.h"
#include "conditions/unavail_grid.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qtui {
class GridView;
}

namespace conditions {

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm不可勤務 : public QWidget {
 public:
  explicit frm不可勤務(QWidget* parent = nullptr);
  ~frm不可勤務() override;

  void Form_Load();
  // 0 "保存", 1 "キャンセル".
  void cmd閉じる_Click(int index);
  // 0 "略称入力", 1 "フラグ入力".
  void Opt入力方法_Click(int index);
  // How many unavailable shifts meet a reserved one; lbl重複 tells.
  // Nullopt when the reserved shifts could not be read.
  std::optional<int> CheckReserveOverlap();
  void RefreshCellColors();
  void EditSelectedCells();
  void cmb不可勤務詳細_Click();
  void mnuCut_Click();
  void mnuPaste_Click();
  // The user typed into the grid: DataChanged set to `changed` for the
  // control window, and the window's own mark.
  void markTyped(long changed);
  // Returns whether the key was handled.
  bool flx不可勤務_KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void flx不可勤務_MouseDown(Qt::MouseButton button, QPoint globalPos);
  void flx不可勤務_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void Form_Resize();
  bool flagMode() const;

  grid::Grid grid;
  EditorGridCommands commands;
  TypedCell LastTyped;
  // Empty until a load has ended, then the grid's text.
  QString Tag;

  QWidget* frHeader;
  std::array<QRadioButton*, 2> Opt入力方法;
  QLabel* lbl入力方法;
  QWidget* frDetail;
  QLabel* lblDetail;
  QComboBox* cmb不可勤務詳細;
  QLabel* lbl重複;
  QPushButton* cmd月間休み日数設定;
  QPushButton* cmdCopyflx不可勤務;
  QLabel* Label67;
  QLabel* hlpDetail;
  std::array<QPushButton*, 2> cmd閉じる;
  QGroupBox* flm不可勤務;
  qtui::GridView* flx不可勤務;
  QLabel* lblFukyoka;
  QWidget* frBottom;
  std::array<QLabel*, 6> Msg1;
  QProgressBar* Prgb;
  QMenu* mnuShortcut;
  QAction* Setting;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void progress(int value);
  void close閉じる();

  StoredUnavail m_stored;  // what the last load read
  bool m_guard = false;    // the window itself sets the mode option
  bool m_closing = false;
  int m_highlightRow = -1, m_highlightCol = -1;
  // The month, members, shift types and conditions the grid was read for.
  ConditionRead m_read;
};

}  // namespace conditions
