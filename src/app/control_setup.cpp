/*
 * Takes the database driver name from Conf.txt into the shared shell state and puts the control
 * window at its stored place and transparency. SetForm gathers the settings and sizes, and
 * formPlace turns them into a point by arithmetic alone.
 */
#include "app/control_setup.h"

#include <QFileInfo>
#include <QStringList>

#include "app/control_form.h"
#include "common/file_routines.h"
#include "common/paths.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "db/settings_store.h"
#include "model/work_arrays.h"
#include "qtui/window_routines.h"

namespace app {

using namespace Qt::StringLiterals;

namespace keys = db::keys;

void ConfFileRead() {
  const QString path = paths::join(shell::state().MyPath, u"Conf.txt"_s);
  if (!QFileInfo(path).isFile()) return;
  const QString text = common::MyFileRead(path, u"shift-jis"_s);
  // Split at every "=": a value stops at a second one.
  for (const QString& line : text.split(u"\r\n"_s)) {
    // An absent piece reads as an empty string: a blank line matches nothing, and a bare
    // "DbDriver" without "=" empties the driver.
    const QStringList pieces = line.split(u'=');
    if (pieces.value(0).trimmed().toLower() == u"dbdriver")
      shell::state().DbDriver = pieces.value(1).trimmed();
  }
}

QPoint formPlace(const QString& place, QSize window, QSize screen, QPoint current) {
  // A 400 x 300 window on a 1920 x 1080 screen gets right 1504 and bottom 732; centred, it goes to
  // (760, 390).
  const int right = screen.width() - window.width() - 16;
  const int bottom = screen.height() - window.height() - 48;
  if (place == u"左上") return {0, 0};
  if (place == u"右上") return {right, 0};
  if (place == u"左下") return {0, bottom};
  if (place == u"右下") return {right, bottom};
  if (place == u"中央")
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
  return current;
}

void SetForm(frm勤務管理& window) {
  const QString place = db::GetDt(keys::T_設定値::表示位置).toString();
  // The frame size counts the title bar and borders, so the margins hold for the window's outer
  // edge.
  qtui::placeWindow(&window, formPlace(place, window.frameGeometry().size(),
                                       ui::services().screenSize(), window.pos()));
  qtui::FormTr(&window, static_cast<int>(db::GetDt(keys::T_設定値::透明度).toLong()));
  window.picDoing->move(0, 0);
}

void 初期化(frm勤務管理& window) {
  generator::InitWorkArrays();
  SetForm(window);
  common::MyRandomize();
}

}  // namespace app
