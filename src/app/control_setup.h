#pragma once
// What the control window sets up from outside itself: the database driver
// named in Conf.txt, its place on the screen and its transparency, and the
// initialisation that every start and every settings window runs.

#include <QPoint>
#include <QSize>
#include <QString>

namespace app {

class frm勤務管理;

// The last "dbdriver" line of MyPath/Conf.txt into DbDriver; without the
// file or the key DbDriver keeps its value.
void ConfFileRead();

// Where a window of outer size `window` goes on `screen` for the setting
// 表示位置, in pixels: a corner (16 pixels off the right edge, 48 off the
// bottom) or the centre; any other text leaves it at `current`.
QPoint formPlace(const QString& place, QSize window, QSize screen, QPoint current);
// The window placed by 表示位置, its transparency 透明度, the busy overlay at
// the top left of the client area.
void SetForm(frm勤務管理& window);
// The work arrays, the window's place and the random series afresh.
void 初期化(frm勤務管理& window);

}  // namespace app
