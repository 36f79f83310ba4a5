#pragma once
// The control window's menu marks as core code reaches them. The program
// installs the window itself; without it (tests, benchmarks) the marks are
// kept here so that routines behave the same headless.

#include <QHash>
#include <QString>

namespace ui {

class ControlWindow {
 public:
  virtual ~ControlWindow() = default;
  // `index` picks an item of a menu array; -1 names a single item.
  virtual void setMenuChecked(const QString& menu, int index, bool checked) = 0;
  virtual bool menuChecked(const QString& menu, int index) const = 0;
};

// Marks kept in memory only.
class HeadlessControlWindow : public ControlWindow {
 public:
  void setMenuChecked(const QString& menu, int index, bool checked) override {
    m_checks[key(menu, index)] = checked;
  }
  bool menuChecked(const QString& menu, int index) const override {
    return m_checks.value(key(menu, index));
  }

 private:
  static QString key(const QString& menu, int index) {
    return menu + u'#' + QString::number(index);
  }
  QHash<QString, bool> m_checks;
};

// The installed window (never null).
ControlWindow& controlWindow();
// Installs `w` (not owned); nullptr returns to the headless marks.
void installControlWindow(ControlWindow* w);
// The headless marks cleared (tests). Which window is installed stays as it is.
void resetHeadlessControlWindow();

}  // namespace ui
