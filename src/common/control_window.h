#pragma once
// The control window's menu marks, enabled items and window order as core
// code reaches them. The program installs the window itself; without it
// (tests, benchmarks) they are kept here so that routines behave the same
// headless.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// Where ApplyWindowOrder put the window.
enum class WindowOrder { OnTop, Behind };

class ControlWindow {
 public:
  virtual ~ControlWindow() = default;
  // `index` picks an item of a menu array; -1 names a single item.
  virtual void setMenuChecked(const QString& menu, int index, bool checked) = 0;
  virtual bool menuChecked(const QString& menu, int index) const = 0;
  virtual void setMenuEnabled(const QString& menu, int index, bool enabled) = 0;
  virtual bool menuEnabled(const QString& menu, int index) const = 0;
  virtual QString menuCaption(const QString& menu, int index) const = 0;
  // After a command: the window on top of the others, or behind them without
  // being activated while mnuBackGround is checked.
  virtual void ApplyWindowOrder() = 0;
  // Back to the foreground after a window it waited for has closed.
  virtual void bringToFront() = 0;
  // Busy: menus off and the stop button on while a long command runs.
  virtual void SetBusyMode(bool busy) = 0;
  virtual bool busyMode() const = 0;
  // The window's title bar.
  virtual void setCaption(const QString& text) = 0;
  virtual QString caption() const = 0;
  // The roster window's stop button (cmd停止), shown while a creation runs.
  virtual void setRosterStopVisible(bool visible) = 0;
  virtual bool rosterStopVisible() const = 0;
};

// Kept in memory only; every window order applied is recorded.
class HeadlessControlWindow : public ControlWindow {
 public:
  void setMenuChecked(const QString& menu, int index, bool checked) override {
    m_checks[key(menu, index)] = checked;
  }
  bool menuChecked(const QString& menu, int index) const override {
    return m_checks.value(key(menu, index));
  }
  // Items are enabled until something disables them.
  void setMenuEnabled(const QString& menu, int index, bool enabled) override {
    m_enabled[key(menu, index)] = enabled;
  }
  bool menuEnabled(const QString& menu, int index) const override {
    return m_enabled.value(key(menu, index), true);
  }
  QString menuCaption(const QString& menu, int index) const override {
    return menuCaptions.value(key(menu, index));
  }
  void ApplyWindowOrder() override {
    orders.append(menuChecked(QStringLiteral("mnuBackGround"), -1) ? WindowOrder::Behind
                                                                   : WindowOrder::OnTop);
  }
  void bringToFront() override { ++frontings; }
  void SetBusyMode(bool busy) override { busyModes.append(busy); }
  bool busyMode() const override { return !busyModes.isEmpty() && busyModes.last(); }
  void setCaption(const QString& text) override { captions.append(text); }
  QString caption() const override { return captions.isEmpty() ? QString() : captions.last(); }
  void setRosterStopVisible(bool visible) override { rosterStops.append(visible); }
  bool rosterStopVisible() const override { return !rosterStops.isEmpty() && rosterStops.last(); }

  QList<WindowOrder> orders;
  int frontings = 0;
  // Every busy state set, in order.
  QList<bool> busyModes;
  // Captions of menu items by "name#index", as a test gives them.
  QHash<QString, QString> menuCaptions;
  // Every caption set, in order.
  QStringList captions;
  // Every state of the roster window's stop button, in order.
  QList<bool> rosterStops;

 private:
  static QString key(const QString& menu, int index) {
    return menu + u'#' + QString::number(index);
  }
  QHash<QString, bool> m_checks;
  QHash<QString, bool> m_enabled;
};

// The installed window (never null).
ControlWindow& controlWindow();

// Busy mode for the life of a scope: on at its start and off however it
// ends, so that an error does not leave the menus off.
class BusyMode {
 public:
  explicit BusyMode(ControlWindow& window) : m_window(window) { m_window.SetBusyMode(true); }
  ~BusyMode() { m_window.SetBusyMode(false); }
  BusyMode(const BusyMode&) = delete;
  BusyMode& operator=(const BusyMode&) = delete;

 private:
  ControlWindow& m_window;
};
// Installs `w` (not owned); nullptr returns to the headless marks.
void installControlWindow(ControlWindow* w);
// The headless marks cleared (tests). Which window is installed stays as it is.
void resetHeadlessControlWindow();

}  // namespace ui
