#pragma once
// The control window's buttons and menu tree as tables: what each control
// shows and where. The window builds itself from them in one loop each; what
// a control does is its command (commands.h).

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace app {

// When a menu or item is visible: always; only in debug mode; never; only
// once a name is configured for it. Only "always" shows at design.
enum class Shown { Always, Debug, Hidden, Named };

enum class Face { Standard, Create, Editor, Close };
enum class Picture { None, Stop, Clear, Help };

struct ButtonRow {
  QStringView name;
  QString caption;
  // Twips from the client area's top left corner (cmd停止: of the overlay).
  int left, top, width, height;
  QColor back;
  QString tooltip;
  Face face = Face::Standard;
  Picture picture = Picture::None;
  // The control whose command the button runs; empty: its own.
  QStringView runs = {};
};

struct MenuRow {
  // 0 a menu of the bar; 1 an item or submenu of it; 2 an item of a submenu.
  // A row followed by a deeper one is a submenu.
  int level;
  QStringView name;
  // One caption per index of a control array, one for a single control.
  QStringList captions;
  bool array = false;
  Shown shown = Shown::Always;
  bool enabled = true;
  // The menus of the bar that the busy state disables.
  bool offWhileBusy = false;
  // The control whose command the item runs; empty: its own.
  QStringView runs = {};
};

std::span<const ButtonRow> buttonRows();
std::span<const MenuRow> menuRows();

// The window's client area and back colour.
constexpr int kClientWidthTwips = 2955;
QColor windowBackColor();

}  // namespace app
