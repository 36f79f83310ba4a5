#pragma once
// The menus that follow the stored creation settings: the development items
// of debug mode and the marks of the 設定 menu, set together by InitMenu,
// and the commands of the creation modes, which take effect at once and
// are stored at once.

namespace app {

class frm勤務管理;

// The menus in line with debug mode and the stored settings; the flag has
// no effect. A stored value beyond a menu's items marks none of them.
void InitMenu(frm勤務管理& window, bool flag);
// Best-candidate mode on or off (mnuBestShift); on explains itself.
void SetBestShift(frm勤務管理& window);
// The priority item `index` of mnuPri, marked, stored and in the caption.
void SetPriorityItem(frm勤務管理& window, int index);
// "確保方法　(item)" as the caption of mnuPriority; "確保方法" for an index
// beyond the items.
void ShowPriorityCaption(frm勤務管理& window, int index);
// The single work days and single days off of the roster on screen.
void DspSingleDayTotals();

}  // namespace app
