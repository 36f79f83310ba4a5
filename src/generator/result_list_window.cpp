/*
 * Keeps the result list as a plain record in the generator state and hands the whole record to the
 * installed view after each change to it. The setters reach the record through window(), which
 * marks it loaded.
 */
#include "generator/result_list_window.h"

#include "generator/generator_state.h"

namespace generator {

namespace {

ResultListWindowState& window() {
  ResultListWindowState& w = state().ResultListWindow;
  w.loaded = true;
  return w;
}

void changed() {
  if (state().ResultListView) state().ResultListView(state().ResultListWindow);
}

}  // namespace

const ResultListWindowState& frmリスト結果() { return state().ResultListWindow; }

void SetResultListText(const QString& text) {
  window().txtDesc = text;
  changed();
}

void ClearResultList() {
  window().lstResult.clear();
  changed();
}

void AddResultListItem(const QString& item) {
  window().lstResult << item;
  changed();
}

void ShowResultListWindow() {
  window().visible = true;
  changed();
}

void UnloadResultListWindow() {
  // Without this test, unloading a record that is not loaded would still repaint the view.
  if (!state().ResultListWindow.loaded) return;
  state().ResultListWindow = ResultListWindowState{};
  changed();
}

void SetResultListWindowView(ResultListWindowView view) {
  state().ResultListView = std::move(view);
}

}  // namespace generator
