#pragma once
// The commands that the condition editors share. Each window hands them its
// main grid, the title of its browser page and its row of remembered window
// sizes; they work on that one grid only.

#include <QCloseEvent>
#include <QPoint>
#include <QString>
#include <functional>

#include "common/data_stamp.h"
#include "common/online_help.h"

class QAction;
class QEvent;
class QMenu;
class QObject;
class QWidget;

namespace qtui {
class GridView;
}

namespace grid {
class Grid;
}

namespace conditions {

// Rows of the remembered window sizes; 0: the window keeps no size.
enum EditorSizeRow : long {
  kNoSizeRow = 0,
  kSize予約勤務 = 2,
  kSize不可勤務 = 3,
  kSize要員設定 = 4
};

struct EditorGridCommands {
  grid::Grid* grid = nullptr;
  QString title;  // of the browser page
  EditorSizeRow sizeRow = kNoSizeRow;

  // The copy button: an HTML table or TAB text by HTML_SheetData.
  void copyButton() const;
  // "コピー": the selected block, no notice.
  void copySelection() const;
  // "全コピー（テキスト）" and "全コピー（HTML）": the whole grid, whatever the
  // setting; the clipboard is emptied before the grid is read.
  void copyPlain() const;
  void copyHtml() const;
  // The grid in the browser, the period's month under the title.
  void showInBrowser() const;
  // The menu item "コピー" (Ctrl+C shown).
  QAction* addCopyItem(QMenu* menu) const;
  // The two whole-grid copies and the browser item under its window's
  // caption.
  void addWholeGridItems(QMenu* menu, const QString& browserCaption) const;
  void loadSize(QWidget* window) const;
  void saveSize(const QWidget* window) const;
};

// The condition editors close only through their own closing button, which
// asks before it drops or stores anything: a close that the window system
// asks for (the title bar's close box) is refused and presses that button
// once the refusal is done. True when refused.
bool CloseBoxPresses(QCloseEvent* e, bool closingByButton, QWidget* window,
                     std::function<void()> button);

// The period's first day as "yyyy年mm月".
QString PeriodMonthText();
// Pages of the online manual below its base address.
using common::HelpUrl;
using common::OpenHelpPage;

// The cell that received the last typed digit: a digit typed there again is
// appended, elsewhere it replaces the text. (0, 0): none.
struct TypedCell {
  int row = 0;
  int col = 0;
  // The text after typing `digit` into the grid's current cell; the cell
  // is remembered.
  QString type(grid::Grid& g, QChar digit);
  // When the window is asked to close.
  void forget() { row = col = 0; }
};

// The handlers of a day grid's keys and mouse buttons.
struct GridEventHandlers {
  // Returns whether the key was handled.
  std::function<bool(int key, Qt::KeyboardModifiers)> keyDown;
  std::function<void(Qt::MouseButton, QPoint globalPos)> mouseDown;
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers)> mouseUp;
};
// An event of the view or its viewport to its handler: a right press opens
// the menu at once; a release runs mouseDown (the view has moved the
// current cell on the press), then mouseUp. True: the event is consumed.
bool RouteGridEvent(qtui::GridView* view, QObject* o, QEvent* e, const GridEventHandlers& h);
// A press on the grid: the right button opens the menu; the left one
// restores the headers of the cell last pressed and inverts those of the
// current cell when Excel_Highlight is on, and (row, col) becomes the
// current cell whatever the setting.
void GridMouseDown(grid::Grid& g, QMenu* menu, Qt::MouseButton button, QPoint globalPos, int& row,
                   int& col);

// What a condition window read its tables at, and how it meets a change
// that another window makes while it is open: while it holds nothing of the
// user's, it reads again (`reload`, which calls took()); with the user's
// typing it keeps it, and its saves refuse (refuseSave). The typing is the
// window's own: marked by its edits (markTyped), or told by `typed` for a
// window that keeps its own marks, never read from the program-wide
// DataChanged, which other windows and every input dialog set.
class ConditionRead {
 public:
  ConditionRead(QWidget* window, unsigned dependsOn, std::function<void()> reload,
                std::function<bool()> typed = {});
  ConditionRead(const ConditionRead&) = delete;
  ConditionRead& operator=(const ConditionRead&) = delete;
  // The window has just read (or written) its tables, and holds no typing.
  // A read during which a read of the file failed is told here, once, naming
  // what could not be read: the window then writes nothing from it
  // (refuseSave, readFailed).
  void took();
  // The same after the window stored its tables and read them again: a
  // read that failed is told saying that what was stored stands.
  void tookAfterSave();
  // The user typed into the window: kept until the window reads again.
  void markTyped() { m_typed = true; }
  // The window holds typing not yet stored.
  bool typed() const { return m_typed || (m_typedBy && m_typedBy()); }
  // A part of the window read later (a page at its first display) while
  // `part` watched: a failure there is told as took() tells it, and the
  // window then writes nothing.
  void tookPage(const common::ReadWatch& part);
  // Runs `load`, the window's whole read. An error that a read which failed
  // raised there breaks it off: it is told as that failed read, and the
  // window then writes nothing (its grids hold what was read before the
  // break). Any other error goes on up.
  void load(const std::function<void()>& load);
  // True, the refusal told and nothing to be written, when the window's
  // read failed or what it depends on moved since it read.
  bool refuseSave() const;
  // The window wrote its tables itself: what it shows is current.
  void wrote() { m_read.wrote(); }
  // A read of a page loaded later begins now; took() ends it.
  void begin() { m_read.begin(); }
  unsigned moved() const { return m_read.moved(); }
  // What `write` stores is the window's own (common::DataRead::ownWrite).
  template <class Write>
  std::invoke_result_t<Write> ownWrite(Write&& write) {
    return m_read.ownWrite(std::forward<Write>(write));
  }
  // The last read failed: no way out of the window writes anything.
  bool readFailed() const { return m_read.failed(); }
  // While a window of the window's own is open over it (the planned days),
  // what that window writes is its own: not followed.
  void hold(bool held) { m_held = held; }

 private:
  common::DataRead m_read;
  std::function<bool()> m_typedBy;
  bool m_typed = false;
  bool m_held = false;
  common::DataFollower m_follower;
};

// The box that tells a window's failed read, once for each failure:
// `failedText` names what could not be read and why, `whatNow` what the
// window does about it. Not shown while the command that opened the window
// tells its failed reads in one box of its own (common::OneFailedReadBox).
void TellFailedLoad(const QString& failedText, const QString& whatNow);

// Makes a condition window, whose load runs while it is made. An error
// that a read which failed raised there breaks the load off: the window
// does not open (nullptr), and the user is told what could not be read
// instead of the bare error. Any other error goes on up.
QWidget* MakeUnlessLoadBroken(const std::function<QWidget*()>& make);

// The button "月間休み日数設定": the planned-days-off window, modal; the
// focus goes back to the caller afterwards. The caller keeps its own
// DataChanged, made 1 from 0 when the planned days were saved, and its read
// of the data: what that window saves is no change made elsewhere.
void cmd月間休み日数設定_Click(QWidget* caller, ConditionRead& read);

}  // namespace conditions
