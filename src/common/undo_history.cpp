#include "common/undo_history.h"

#include <QStringList>

namespace common {

namespace {

constexpr int kMaxEntries = 149;
constexpr int kDropped = 49;

struct History {
  QStringList entries;  // position p is entries[p - 1]
  int current = 0;
};

History& history() {
  static History h;
  return h;
}

// Moves to a position within the history and sets the buttons for it.
QString moveTo(int position, UndoButtons& buttons) {
  History& h = history();
  h.current = std::clamp(position, 1, static_cast<int>(h.entries.size()));
  buttons[0] = h.current > 1;
  buttons[1] = h.current < h.entries.size();
  return h.entries.value(h.current - 1);
}

}  // namespace

void UndoInit(const QString& text, UndoButtons& buttons) {
  history().entries = QStringList{text};
  moveTo(1, buttons);
}

void UndoPush(const QString& text, UndoButtons& buttons) {
  History& h = history();
  h.entries = h.entries.mid(0, h.current);
  h.entries << text;
  if (h.entries.size() > kMaxEntries) h.entries.remove(0, kDropped);
  moveTo(static_cast<int>(h.entries.size()), buttons);
}

QString UndoBack(UndoButtons& buttons) { return moveTo(history().current - 1, buttons); }

QString UndoRedo(UndoButtons& buttons) { return moveTo(history().current + 1, buttons); }

}  // namespace common
