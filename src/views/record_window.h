#pragma once
// A window that shows one of the generator's records: made when the record
// loads, repainted from it after every change, deleted when it unloads.

#include <QPointer>

namespace views {

template <typename W, typename S>
void showRecord(QPointer<W>& window, const S& s) {
  if (!s.loaded) {
    delete window;
    return;
  }
  if (!window) window = new W;
  window->showState(s);
  // The core's calls come from inside its loops: paint now.
  if (s.visible) window->repaint();
}

}  // namespace views
