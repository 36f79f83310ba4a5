#pragma once
// The result list of the alert check as the generator fills it: a summary
// text and one line per check. Headless it only records what it would show;
// a window installed with SetResultListWindowView repaints from the record
// after every change.

#include <QString>
#include <QStringList>
#include <functional>

namespace generator {

struct ResultListWindowState {
  bool loaded = false;
  bool visible = false;
  QString txtDesc;
  QStringList lstResult;
};

const ResultListWindowState& frmリスト結果();
void SetResultListText(const QString& text);
void ClearResultList();
void AddResultListItem(const QString& item);
// Shows it modeless, loading it when needed.
void ShowResultListWindow();
// Unloads it; the record starts afresh at the next load.
void UnloadResultListWindow();

using ResultListWindowView = std::function<void(const ResultListWindowState&)>;
void SetResultListWindowView(ResultListWindowView view);

}  // namespace generator
