#pragma once
// The operation settings window: seven tabs over one connection, each tab
// editing its own table. It hands back to the control window what to reload
// (DataChanged, ViewChanged, DbReplaced, ChangeList).

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <set>

#include "conditions/editor_commands.h"
#include "db/recordset.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace settings {

class DataControl;
class SettingsTab;
class DateTab;
class CreationTab;
class FormatTab;

class frm動作設定 : public QWidget {
 public:
  explicit frm動作設定(QWidget* parent = nullptr);
  ~frm動作設定() override;

  // Both close buttons; nothing happens while a tab switch runs.
  void cmdClose_Click();
  // Selects the tab of that index (0 .. 6) as a click on it does; false when
  // a switch is running.
  bool selectTab(int index);
  int currentTab() const { return m_current; }
  // Rebuilds the holiday list of the period; a failure shows its text.
  void 休日リスト作成();
  // Saves and closes Rs, opens the table in it and binds the data control.
  void OpenTabTable(DataControl* control, const QString& table);
  // What becomes of an edit that another program's write stopped: kept with
  // the tab for the next try, or, as the window closes, let go if the user
  // says so (else kept, and the window stays).
  enum class HeldEdit { Keep, AskToDrop };
  // Writes a pending edit of the bound row, after the tab's held grid row
  // (false, and nothing written, when its checks refused that row; false,
  // the edit kept and the user told, when another program holds the file).
  bool storeRow(HeldEdit held = HeldEdit::Keep);
  // Writes the pending edit of the bound row as storeRow does, telling
  // nothing: the write's error (ok when it was written or none was
  // pending); one that another program's write stopped leaves it pending.
  db::Error writeRow();
  // The tab shown reads its table again, what was typed into its controls
  // dropped (a change of the file that was rolled back): false when it
  // could not be read (it then takes nothing typed).
  bool readTabAnew();
  // The control's entry check runs when the focus leaves it; a refusal keeps
  // the focus there.
  void setValidate(QWidget* control, std::function<bool()> check);
  // The window's notice box over the tabs, shown with the text while pending
  // events run; an empty text hides it.
  void ShowTabMessage(const QString& text);
  QWidget* page(int index) const;
  SettingsTab* tab(int index) const { return m_tabs[index].get(); }
  // A row of a tab's grid was stored: the window's own write, which it
  // does not read again.
  void RowStored() { m_read.wrote(); }

  bool IsLoading = false;
  db::Recordset Rs;
  QTabBar* TabStrip1;
  std::array<QPushButton*, 2> cmdClose;
  QLabel* txtMsg;
  DateTab* date = nullptr;
  CreationTab* creation = nullptr;
  FormatTab* format = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void open();
  void failOpening(const QString& error);
  // False when the tab refused a value or a row typed in it: the user stays
  // on it.
  bool leaveTab(HeldEdit held = HeldEdit::Keep);
  void showTab(int index);
  void arrange();
  void unload();
  bool runValidate(QWidget* control);
  // Whether a grid of the tab shown holds a row typed and not yet stored.
  bool holdsGridRow() const;
  // The tab shown was read: one that could not be read is told and takes
  // nothing typed.
  void tookTab();
  // Leaves the tab shown writing nothing (its read failed): its grids and
  // controls let go of the recordset, what they held unstored.
  void dropTab();
  // The tab shown reads its table again, after its data moved elsewhere;
  // the values typed into its controls and not yet stored stay typed
  // (`keepTyped`).
  void readTabAgain(bool keepTyped = true);

  QStackedWidget* m_pages;
  std::array<std::unique_ptr<SettingsTab>, 7> m_tabs;
  std::vector<std::pair<QWidget*, std::function<bool()>>> m_checks;
  std::set<DataControl*> m_checkedControls;
  int m_current = -1;
  bool m_unloaded = false;
  // The window's size, tab and first tab could not be read at its opening:
  // it stores neither size nor tab at its closing.
  bool m_openFailed = false;
  bool m_movingFocus = false;
  // The period and settings the tab shown was read with.
  conditions::ConditionRead m_read;
  DataControl* m_bound = nullptr;  // the controls bound to Rs
};

}  // namespace settings
