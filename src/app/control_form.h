#pragma once
// The control window frm勤務管理: the program's first window, where every
// command begins. A column of buttons for the daily work and a menu bar with
// everything else, built from the tables of control_layout.h; each control
// runs its command from the command table (commands.h). The window is the
// program's control window and shell: it installs itself for its lifetime.

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringView>
#include <functional>

#include "common/control_window.h"
#include "common/shell_procedures.h"

class QAction;
class QMenu;
class QPushButton;
class QTimer;

namespace app {

// No Q_OBJECT: moc reads ASCII names only; the window connects lambdas.
class frm勤務管理 : public QMainWindow, public ui::ControlWindow, public ui::ShellProcedures {
 public:
  explicit frm勤務管理(QWidget* parent = nullptr);
  ~frm勤務管理() override;

  // What a click on the control does: the command of the control it runs
  // (its own, or the menu item an editor button stands for), or the notice
  // that names its caption when that command is missing.
  void click(QStringView name, int index = -1);
  // The control whose command `name` runs: an editor button the menu item
  // it stands for, "終了" the close button, any other control itself.
  QStringView commandOf(QStringView name) const;

  QPushButton* button(QStringView name) const;
  // A menu item, or the heading of a menu or submenu; `index` picks the
  // item of a control array, -1 a single control. Null for an unknown name.
  QAction* action(QStringView name, int index = -1) const;
  QMenu* menu(QStringView name) const;

  QWidget* picDoing;
  QPushButton* cmd停止;
  QTimer* Timer_Caption;
  QTimer* Timer1;

  // ui::ControlWindow. Names that no menu carries are ignored.
  void setMenuChecked(const QString& menu, int index, bool checked) override;
  bool menuChecked(const QString& menu, int index) const override;
  void setMenuEnabled(const QString& menu, int index, bool enabled) override;
  bool menuEnabled(const QString& menu, int index) const override;
  QString menuCaption(const QString& menu, int index) const override;
  void ApplyWindowOrder() override;
  void bringToFront() override;
  void SetBusyMode(bool busy) override;
  bool busyMode() const override { return m_busy; }
  void setCaption(const QString& text) override;
  QString caption() const override;
  // The roster window shows its stop button through showRosterStop, which
  // the program wires to it.
  void setRosterStopVisible(bool visible) override;
  bool rosterStopVisible() const override { return m_rosterStop; }
  std::function<void(bool)> showRosterStop;

  // ui::ShellProcedures: the clicks run their controls' commands, the others
  // their shell entries.
  void 初期化() override;
  void cmd勤務表クリア_Click() override;
  void 強制情報更新(bool logFlag) override;
  void 強制情報更新_後処理() override;
  void mnu強制情報更新_Click() override;
  void InitMenu(bool flag) override;
  void SetCustomMenu() override;
  bool ChangeDb(const QString& folder, const QString& fileName) override;
  int シフト保存確認() override;
  void mnu前期データ更新_Click() override;
  void Sub_mnuOptimize_Click() override;
  void mnuRestoreBestTimeTable_Click() override;
  void cmd閉じる_Click() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildButtons(QWidget* client);
  void buildMenus();
  // The caption the missing-command notice names.
  QString captionOf(QStringView name, int index) const;

  QWidget* m_client;
  QHash<QString, QPushButton*> m_buttons;
  QHash<QString, QAction*> m_actions;
  QHash<QString, QMenu*> m_menus;
  // Control → the control whose command it runs, where that is another.
  QHash<QString, QStringView> m_runs;
  bool m_busy = false;
  bool m_rosterStop = false;
};

}  // namespace app
