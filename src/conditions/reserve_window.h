#pragma once
// The reserved shift of every listed member and day of the period, with
// the colour of the outline that marks reserved cells in the roster, and
// the clashes with the unavailable shifts marked. Modeless, closed only
// through its two buttons; it may also be made without being shown, for a
// reader that waits for its Tag.

#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>

#include "common/grid.h"
#include "conditions/editor_commands.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace qtui {
class GridView;
}

namespace conditions {

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm予約勤務 : public QWidget {
 public:
  explicit frm予約勤務(QWidget* parent = nullptr);
  ~frm予約勤務() override;

  void Form_Load();
  // 0 "保存", 1 "キャンセル".
  void cmd閉じる_Click(int index);
  // How many reserved shifts meet an unavailable one; lbl重複 tells.
  // Nullopt when the unavailable shifts could not be read.
  std::optional<int> CheckReservedClashes();
  // Every cell in the colours of its text, then the clash check.
  void RepaintReservedGrid();
  void EditReservedCell();
  void mnuCut_Click();
  void mnuPaste_Click();
  void mnuPasteFromExcel_Click();
  void cmb予約罫線色_Change();
  void lblColorPalette_Click();
  // Returns whether the key was handled.
  bool flx予約勤務_KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void flx予約勤務_MouseDown(Qt::MouseButton button, QPoint globalPos);
  void flx予約勤務_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void Form_Resize();
  int borderColorNo() const;

  grid::Grid grid;
  EditorGridCommands commands;
  // Empty while loading, "load_complete" once the grid is filled, then the
  // grid's text as loaded.
  QString Tag;

  QWidget* frHeader;
  QPushButton* cmdPaste;
  std::array<QPushButton*, 2> cmd閉じる;
  QPushButton* cmd月間休み日数設定;
  QPushButton* cmdCopyflx予約勤務;
  QLabel* Label67;
  QLabel* lbl重複;
  QProgressBar* Prgb;
  QGroupBox* flm予約勤務;
  qtui::GridView* flx予約勤務;
  QWidget* frBottom;
  QWidget* fr予約罫線色;
  QComboBox* cmb予約罫線色;
  QLabel* lblColorPaletteNo;
  QLabel* Shape予約罫線色;
  QLabel* lblColorPalette;
  QLabel* Label2;
  QLabel* Label1;
  std::array<QLabel*, 7> Msg;
  QMenu* mnuShortcut;
  QAction* Setting;
  QAction* mnuPasteFromExcel;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void changed();
  void close閉じる();

  bool m_loading = false;
  bool m_closing = false;
  int m_highlightRow = -1, m_highlightCol = -1;
  // The month, members, shift types and reservations the grid was read for.
  ConditionRead m_read;
};

}  // namespace conditions
