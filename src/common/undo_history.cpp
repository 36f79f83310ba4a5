/*
 * Keeps the history in the shared shell state as a list and a 1-based current position. Each
 * routine ends in moveTo, which sets position and buttons together.
 */
#include "common/undo_history.h"

#include <QStringList>

#include "common/shell_state.h"

namespace common {

namespace {

constexpr int kMaxEntries = 149;
constexpr int kDropped = 49;

// Moves to a position within the history and sets the buttons for it.
QString moveTo(int position, UndoButtons& buttons) {
  shell::ShellState& h = shell::state();
  // The list must hold an entry by now, since clamp needs its upper bound to be at least 1.
  h.UndoCurrent = std::clamp(position, 1, static_cast<int>(h.UndoEntries.size()));
  buttons[0] = h.UndoCurrent > 1;
  buttons[1] = h.UndoCurrent < h.UndoEntries.size();
  return h.UndoEntries.value(h.UndoCurrent - 1);
}

}  // namespace

void UndoInit(const QString& text, UndoButtons& buttons) {
  shell::state().UndoEntries = QStringList{text};
  moveTo(1, buttons);
}

void UndoPush(const QString& text, UndoButtons& buttons) {
  shell::ShellState& h = shell::state();
  // Keeping the first UndoCurrent entries cuts off whatever could still be redone.
  h.UndoEntries = h.UndoEntries.mid(0, h.UndoCurrent);
  h.UndoEntries << text;
  // The 150th entry triggers the cut, leaving 101 with the new one last.
  if (h.UndoEntries.size() > kMaxEntries) h.UndoEntries.remove(0, kDropped);
  moveTo(static_cast<int>(h.UndoEntries.size()), buttons);
}

QString UndoBack(UndoButtons& buttons) { return moveTo(shell::state().UndoCurrent - 1, buttons); }

QString UndoRedo(UndoButtons& buttons) { return moveTo(shell::state().UndoCurrent + 1, buttons); }

}  // namespace common
