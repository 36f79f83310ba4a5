#pragma once
// The option switches of the control window that change how the next
// creation run works (each writes its mark to its setting at once, and its
// mark changes only when the write stood), and the submenu of the random
// series RND_SEED that seeds the run.

#include <QString>
#include <QStringView>

namespace app {

class frm勤務管理;

// What a box calls item `index` of menu `item` (-1: no array): its caption.
QString MenuItemName(const frm勤務管理& window, QStringView item, int index = -1);

// Normalises the series (positive → 1, 0 → -1), marks and enables the
// submenu's items, stores the series and shows it in the heading. With
// notify, or for a fixed (negative) series, a notice tells what it means.
// Returns the normalised series. Given `noticeLeft`, a notice due is not
// shown but left to the caller (set true), which shows it by
// ShowRandomSeriesNotice once it has read all.
long SetRandomSeriesMenu(frm勤務管理& window, long seed, bool notify, bool* noticeLeft = nullptr);
// The notice of a normalised series.
void ShowRandomSeriesNotice(long series);

// Command handlers; mnuDebugRndUpDown receives 0 ("－") or 1 ("＋").
void mnuReMake_Click(frm勤務管理& window, int index);
void mnuReTry_Click(frm勤務管理& window, int index);
void mnuDebugRndChange_Click(frm勤務管理& window, int index);
void mnuBackGround_Click(frm勤務管理& window, int index);
void mnuUseInitVal_Click(frm勤務管理& window, int index);
void mnuSkipEnding_Click(frm勤務管理& window, int index);
void mnuDebugRndConst_Click(frm勤務管理& window, int index);
void mnuDebugRndUpDown_Click(frm勤務管理& window, int index);
void mnuNoRandomize_Click(frm勤務管理& window, int index);

}  // namespace app
