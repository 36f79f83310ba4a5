/*
 * Ties a condition window's loads and saves to the reads behind them, and gives its grid the copy,
 * export, size, key and mouse handling. ConditionRead takes the state of a read after a load, and
 * refuseSave consults that state before a save. When the data moves, the window reloads by itself
 * unless the read is held or the user has typed something. ranWhole turns an error from a failed
 * read into false, and both MakeUnlessLoadBroken and ConditionRead::load build on it.
 */
#include "conditions/editor_commands.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/grid.h"
#include "common/grid_clipboard.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/condition_windows.h"
#include "db/settings_store.h"
#include "export/browser_view.h"
#include "export/grid_export.h"
#include "model/roster_marks.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/window_routines.h"

namespace conditions {

namespace {

const QString kKeepsNothing = QStringLiteral(
    "読み込めなかったデータで上書きしないよう、この画面からは何も保存しません。\r\n"
    "ほかのプログラムが書き込みを終えてから、この画面を閉じて開き直してください。");

// Runs `run`, the window's read. An error that a read which failed while
// `watch` watched raised breaks it off: false, and a progress text it put
// up goes with it. Any other error goes on up. What failed there because
// another program held the file is the window's to tell (TellFailedLoad),
// not the loads' within.
bool ranWhole(const common::ReadWatch& watch, const std::function<void()>& run) {
  const common::OneFailedReadBox windowTells(common::ToldInOneBox::HeldFile);
  try {
    run();
    return true;
  } catch (const vb::Error&) {
    if (!watch.failed()) throw;
    common::DspSplash(QString());
    return false;
  }
}

}  // namespace

ConditionRead::ConditionRead(QWidget* window, unsigned dependsOn, std::function<void()> reload,
                             std::function<bool()> typed)
    : m_read(dependsOn), m_typedBy(std::move(typed)) {
  m_follower = common::FollowMovedData(window, m_read, [this, window, reload](unsigned) {
    // Reloading now would overwrite typed input or disturb a held window, so the move is left for
    // refuseSave to find.
    if (m_held || this->typed()) return;
    // A save made earlier in the window still has the control window reload.
    long& changed = shell::state().DataChanged;
    const long saved = changed;
    m_read.begin();
    qtui::runReportingErrors(window, [this, &reload] { load(reload); });
    // Only a 1 is put back; with any other earlier value, what the reload left in the flag stands.
    if (saved == 1) changed = 1;
  });
}

// take() comes first, since failed() and failedText() are then asked about the read just taken.
void ConditionRead::took() {
  m_typed = false;
  m_read.take();
  if (m_read.failed()) TellFailedLoad(m_read.failedText(), kKeepsNothing);
}

// Takes the read as took() does, but the save has already gone through, so the text says that
// first and the read error is not mistaken for a lost save.
void ConditionRead::tookAfterSave() {
  m_typed = false;
  m_read.take();
  if (m_read.failed())
    TellFailedLoad(m_read.failedText(),
                   QStringLiteral("保存は完了しています。\r\n") + kKeepsNothing);
}

// Unlike took(), this leaves m_typed alone, so edits typed elsewhere in the window stay marked.
// The part decides whether to tell, but the text is that of the whole read.
void ConditionRead::tookPage(const common::ReadWatch& part) {
  m_read.tookPart(part);
  if (part.failed()) TellFailedLoad(m_read.failedText(), kKeepsNothing);
}

void ConditionRead::load(const std::function<void()>& load) {
  const common::ReadWatch reading;
  // Only a load that broke off is taken here; one that runs to its end gets no took() from this
  // method.
  if (!ranWhole(reading, load)) took();
}

void TellFailedLoad(const QString& failedText, const QString& whatNow) {
  // Stays silent while an outer scope gathers the failures or the user has already been told, so
  // nested loads do not stack boxes.
  if (common::OneFailedReadBoxHeld() || common::CommandHoldTold()) return;
  common::NoteFailedReadsTold();
  ui::services().msgBox(QStringLiteral("この画面のデータを読み込めませんでした。\r\n\r\n") +
                            failedText + QStringLiteral("\r\n") + whatNow,
                        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("読み込みエラー"));
}

// Errors with no failed read behind them pass through to the caller, so nullptr is not the only
// way this can end without a window.
QWidget* MakeUnlessLoadBroken(const std::function<QWidget*()>& make) {
  const common::ReadWatch load;
  QWidget* made = nullptr;
  if (ranWhole(load, [&] { made = make(); })) return made;
  TellFailedLoad(
      load.failedText(),
      QStringLiteral("この画面は開きませんでした。何も保存していません。\r\n"
                     "ほかのプログラムが書き込みを終えてから、もう一度開いてください。"));
  return nullptr;
}

// True means the save must not go on. A failed read is asked about first, and || stops there, so
// the user is not also told about moved data.
bool ConditionRead::refuseSave() const {
  return common::RefuseFailedRead(m_read, QStringLiteral("保存できません"),
                                  QStringLiteral("この画面を閉じて開き直してください。")) ||
         common::RefuseMovedData(m_read.moved(), QStringLiteral("保存できません"),
                                 common::ReopenAdvice());
}

void EditorGridCommands::copyButton() const { exporting::CopyGridsToClipboard({grid}); }

void EditorGridCommands::copySelection() const { common::GridCopy(*grid); }

void EditorGridCommands::copyPlain() const {
  // Emptied before the export is built: if building it throws, no older content is left to be
  // pasted by mistake.
  ui::services().setClipboardText(QString());
  exporting::copyToClipboard(exporting::GridsToText({grid}), exporting::kKindText);
}

void EditorGridCommands::copyHtml() const {
  ui::services().setClipboardText(QString());
  exporting::copyToClipboard(exporting::GridsToHtmlPage({grid}, exporting::kBrowserPartsPrefix),
                             exporting::kKindHtml);
}

void EditorGridCommands::showInBrowser() const {
  ui::services().setClipboardText(QString());
  exporting::DspInBrowser(exporting::GridsToHtmlPage({grid}, exporting::kBrowserPartsPrefix), title,
                          PeriodMonthText(), QString());
}

QAction* EditorGridCommands::addCopyItem(QMenu* menu) const {
  // The menu actions outlive this call, so they capture a copy of the struct instead of this. The
  // grid it points to must live as long as the menu.
  const EditorGridCommands c = *this;
  QAction* copy = menu->addAction(QStringLiteral("コピー"), [c] { c.copySelection(); });
  copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  // Qt hides shortcuts in context menus on some platforms unless asked to show them.
  copy->setShortcutVisibleInContextMenu(true);
  return copy;
}

void EditorGridCommands::addWholeGridItems(QMenu* menu, const QString& browserCaption) const {
  const EditorGridCommands c = *this;
  menu->addAction(QStringLiteral("全コピー（テキスト）"), [c] { c.copyPlain(); });
  menu->addAction(QStringLiteral("全コピー（HTML）"), [c] { c.copyHtml(); });
  menu->addAction(browserCaption, [c] { c.showInBrowser(); });
}

void EditorGridCommands::loadSize(QWidget* window) const {
  // kNoSizeRow means the window's size is not stored; loading and saving both skip it.
  if (sizeRow != kNoSizeRow) qtui::LoadFormSizeInto(window, sizeRow);
}

void EditorGridCommands::saveSize(const QWidget* window) const {
  if (sizeRow != kNoSizeRow) qtui::SaveFormSizeOf(window, sizeRow);
}

bool CloseBoxPresses(QCloseEvent* e, bool closingByButton, QWidget* window,
                     std::function<void()> button) {
  // spontaneous() holds for a close that came from the window system, such as the title bar. A
  // close() called by code passes, as does one the button itself started. True tells the caller
  // that the event is already dealt with.
  if (!e->spontaneous() || closingByButton) return false;
  e->ignore();
  // A close asked for while this one runs would be dropped: the button
  // closes the window after it.
  QTimer::singleShot(0, window, qtui::reportErrors(window, std::move(button)));
  return true;
}

QString PeriodMonthText() {
  return vb::Format(model::period().PeriodStartDate, QStringLiteral("yyyy年mm月"));
}

// Digits typed in a row into one cell are appended, and the first digit in another cell replaces
// its text: over a 5, typing 1 gives 1, then 2 gives 12.
QString TypedCell::type(grid::Grid& g, QChar digit) {
  const bool same = g.row() == row && g.col() == col;
  const QString text = (same ? g.cellText() : QString()) + digit;
  g.setCellText(text);
  row = g.row();
  col = g.col();
  return text;
}

void cmd月間休み日数設定_Click(QWidget* caller, ConditionRead& read) {
  // The planned-days window uses the shared change flag for itself; the
  // caller's unsaved edit must still be asked about when it closes.
  long& changed = shell::state().DataChanged;
  const long callers = changed;
  // Asked before the window opens: wrote() below may only accept the changes if the caller was
  // current until then, or it would hide an earlier move.
  const bool current = read.moved() == 0;
  // Held, so that a save in the other window does not make the follower reload the caller
  // meanwhile.
  read.hold(true);
  QWidget* window = make予定休み(caller);
  // A load broken off has told why; nothing was shown or written.
  if (window) qtui::ShowAndWait(window);
  read.hold(false);
  // Modal: nothing else changed the data while it was open.
  if (current) read.wrote();
  const bool saved = changed == 1;
  // The caller's own value wins unless it is 0: 0 with a save ends as 1, and a caller's 1 stays 1
  // without one.
  changed = callers;
  // A save there still has the control window reload the conditions.
  if (saved && changed == 0) changed = 1;
  qtui::SetCtrlFocus(caller);
}

bool RouteGridEvent(qtui::GridView* view, QObject* o, QEvent* e, const GridEventHandlers& h) {
  if (o == view && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The keypad flag is masked out, so keypad digits arrive with the same modifiers as those of
    // the main row.
    return h.keyDown(k->key(), k->modifiers() & ~Qt::KeypadModifier);
  }
  if (o != view->viewport() ||
      (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease))
    return false;
  auto* m = static_cast<QMouseEvent*>(e);
  // The right press is consumed here, so the view does not act on it.
  if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::RightButton) {
    h.mouseDown(m->button(), m->globalPosition().toPoint());
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    // A left press goes on to the view, and mouseDown waits for the release, so it sees the grid's
    // row and column as the click left them.
    h.mouseDown(m->button(), m->globalPosition().toPoint());
    h.mouseUp(m->button(), m->modifiers());
  }
  return false;
}

void GridMouseDown(grid::Grid& g, QMenu* menu, Qt::MouseButton button, QPoint globalPos, int& row,
                   int& col) {
  if (button == Qt::RightButton) {
    menu->popup(globalPos);
    return;
  }
  if (button != Qt::LeftButton) return;
  // Read at each click, so a changed setting counts from the next one; empty text gives 0, which
  // is off.
  const bool highlight = vb::Val(db::GetDt(db::keys::T_基本設定::Excel_Highlight).toString()) != 0;
  // row and col carry the last marked cell between calls, with 0, 0 for none yet. The same
  // inverting call takes the old marks off here and sets the new ones below.
  if (highlight && row + col > 0) model::InvertHeaderCells(g, row, col, 3);
  row = g.row();
  col = g.col();
  if (highlight) model::InvertHeaderCells(g, row, col, 3);
}

}  // namespace conditions
