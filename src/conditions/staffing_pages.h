#pragma once
// The pages under the tabs of the staffing conditions window. Each tab's
// page is its own class, made by MakeStaffingPage into the window's page
// frame; the window calls it at the places its save and tab switching say.

#include <memory>

class QPlainTextEdit;

namespace conditions {

class frm要員設定;

// What a page's save answers: stored, refused (the page has shown why),
// refused after storing a part that stays stored (tab 5), or a database
// failure (the window shows the error and rolls back).
enum class PageSave { Stored, Refused, PartlyStored, Failed };

class StaffingPage {
 public:
  virtual ~StaffingPage() = default;
  // Tabs 1 to 3: during the window's load; tabs 4 and 5: at first display.
  virtual void load() {}
  // At every display of the page.
  virtual void shown() {}
  // Before another tab is selected while this one is shown.
  virtual void left() {}
  // Every layout pass of the window, for every page in tab order, once the
  // page frames (and on page 5 the bar and its two frames) are placed.
  virtual void layOut() {}
  // Tab 4: the script editor that the debug buttons act on.
  virtual QPlainTextEdit* editor() { return nullptr; }
  // Tabs 1 to 3, before anything is stored: false refuses the save (the
  // page has shown why; the window then selects it).
  virtual bool check() { return true; }
  // Stores the page inside the window's save transaction: tabs 1 to 3
  // always, tab 4 when it was shown, tab 5 when it was shown (after the
  // others are committed, in a transaction of its own).
  virtual PageSave save() { return PageSave::Stored; }
};

// The page of tab 1 .. 5, its widgets put into the window's page frame
// (tab 5: into frCntMin and frFlex). A tab whose page is not built yet
// gets an empty page that loads nothing and passes every check.
using StaffingPageMaker = std::unique_ptr<StaffingPage> (*)(int tab, frm要員設定& window);
std::unique_ptr<StaffingPage> MakeStaffingPage(int tab, frm要員設定& window);

}  // namespace conditions
