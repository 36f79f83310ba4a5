#pragma once
// What each tab of the operation settings window supplies to the frame: its
// page and its load, leave and layout steps. A page carries its edit mark in
// its "Tag" property ("dirty" once the user edited something on it).

#include <QString>
#include <QVariant>
#include <QWidget>

namespace qtui {
enum class HeldRow;
}

namespace settings {

class SettingsTab {
 public:
  virtual ~SettingsTab() = default;
  virtual QWidget* page() = 0;
  virtual void LoadTab() {}
  virtual void LeaveTab() {}
  virtual void ArrangeTab() {}
  // A tab whose grid holds a row's edits until the row is left stores that
  // row through its checks before the window stores or closes the shared
  // recordset. False: the checks refused it (and told why); the row stays
  // held, the user on it. As the window closes, a row that another
  // program's hold kept out is asked about (`held`): true when let go.
  virtual bool StoreHeldRow(qtui::HeldRow) { return true; }
};

inline const char* const kTagProperty = "Tag";
inline void markDirty(QWidget* page) { page->setProperty(kTagProperty, QStringLiteral("dirty")); }
inline bool isDirty(const QWidget* page) {
  return page->property(kTagProperty).toString().compare(u"dirty", Qt::CaseInsensitive) == 0;
}

}  // namespace settings
