#pragma once
// Opening the condition editors and settings windows from the control
// window, all in one way: the control window steps back (disabled, not on
// top), shows the window until it is gone, and then reloads and redraws
// exactly what the window reported as changed (DataChanged, ViewChanged,
// DbReplaced and the names of ChangeList).

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace app {

class frm勤務管理;

// Makes a window that deletes itself once closed.
using WindowMaker = std::function<QWidget*(QWidget* parent)>;
// The windows the opening commands show, by form name. A form without a
// maker here is not built yet: its command shows the "未対応" notice.
QHash<QString, WindowMaker>& windowMakers();

// Empties the change state and steps the control window back.
void BeforeDialog(frm勤務管理& window);
// Reloads what the closed window (titled `windowTitle`) changed, then runs
// `upkeep`, as one read whose failure says that what the window changed
// stands; then gives the control window back: enabled, in front, with its
// window order, the roster window focused.
void AfterDialog(frm勤務管理& window, const QString& windowTitle = {},
                 const std::function<void()>& upkeep = {});

// The opening commands of the データ menu and the maintenance items; the
// editor buttons run them too. `index` is the maintenance tab (0 .. 3).
void mnu作成日設定_Click(frm勤務管理& window, int index);
void mnu集計表_Click(frm勤務管理& window, int index);
void mnu名簿設定_Click(frm勤務管理& window, int index);
void mnuグループ設定_Click(frm勤務管理& window, int index);
void mnu勤務種別_Click(frm勤務管理& window, int index);
void mnu不可勤務_Click(frm勤務管理& window, int index);
void mnu予約勤務_Click(frm勤務管理& window, int index);
void mnu要員設定_Click(frm勤務管理& window, int index);
void mnu月間休数_Click(frm勤務管理& window, int index);
void mnu保守タブ_Click(frm勤務管理& window, int index);
void mnuBackup_Click(frm勤務管理& window, int index);

}  // namespace app
