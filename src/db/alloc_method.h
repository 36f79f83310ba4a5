#pragma once
// The allocation method of the next creation run, chosen from the control
// window's menu and stored at once, and the reset of the menu marks after all
// data has been initialised.

namespace db {

// The menu array of the allocation methods.
inline constexpr char16_t kAllocMenu[] = u"mnu単勤単休最少化";
// The method set after all data has been initialised (確保優先).
inline constexpr int kAllocMethodAfterInit = 2;

// Marks item `mode` of the allocation-method menu, keeps the mode in memory
// and in 確保優先 of T_基本設定, and unless quiet explains the mode (0, 1, 2).
// Unless quiet (a choice from the menu), a write that fails is told in one
// box naming the item, and the marks and the mode stay as the file holds.
void SetAllocMethod(int mode, bool quiet);
// Clears the marks of mnuBackGround, mnuBestShift and mnuNoRandomize and sets
// the allocation method to 2 without a message. The options behind the three
// menus keep their stored values.
void ResetMenuChecks();

}  // namespace db
