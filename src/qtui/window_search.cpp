/*
 * Finds the program's own widgets by class name and caption, and freezes the drawing of one window
 * at a time. The child search goes through ChkWindowMatch, which compares what GetWindowClass and
 * GetWindowCaption return; the top-level search looks at window titles alone. The frozen window is
 * the only state kept between calls.
 */
#include "qtui/window_search.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace qtui {

namespace {
// Becomes null by itself when the frozen window is destroyed, which frees the lock for another
// window.
QPointer<QWidget> g_locked;
}

bool LockWindow(QWidget* window) {
  if (!window) {
    if (g_locked) g_locked->setUpdatesEnabled(true);
    g_locked = nullptr;
    return true;
  }
  if (g_locked && g_locked != window) return false;
  g_locked = window;
  window->setUpdatesEnabled(false);
  return true;
}

QString GetWindowClass(const QWidget* w) {
  const QString name = QString::fromLatin1(w->metaObject()->className());
  // For "qtui::TableEditorWindow" the last colon is at 5 and the name starts at 6; without a
  // colon, -1 + 1 keeps the whole name.
  return name.mid(name.lastIndexOf(':') + 1);
}

QString GetWindowCaption(const QWidget* w) {
  if (!w->windowTitle().isEmpty()) return w->windowTitle();
  const QVariant text = w->property("text");
  return text.canConvert<QString>() ? text.toString() : QString();
}

int ChkWindowMatch(const QWidget* w, const QString& className, const QString& captionPrefix) {
  if (className.isEmpty() && captionPrefix.isEmpty()) return kNoCriteria;
  if (!className.isEmpty() && GetWindowClass(w).compare(className, Qt::CaseInsensitive) != 0)
    return kNoMatch;
  if (!captionPrefix.isEmpty() &&
      !GetWindowCaption(w).startsWith(captionPrefix, Qt::CaseInsensitive))
    return kNoMatch;
  return kMatch;
}

QWidget* FindChildWindow(const QWidget* parent, const QString& className,
                         const QString& captionPrefix, bool recurse) {
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (ChkWindowMatch(child, className, captionPrefix) == kMatch) return child;
    if (recurse)
      if (QWidget* found = FindChildWindow(child, className, captionPrefix, true)) return found;
  }
  return nullptr;
}

QString captionSearchText(const QString& name) {
  const int dot = name.indexOf('.');
  if (dot < 0) return name;
  if (name.endsWith("mdb")) return QStringLiteral("Microsoft Access");
  return name.left(dot);
}

QWidget* FindWindowByCaption(const QString& name) {
  const QString search = captionSearchText(name);
  QWidget* result = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const QString caption = w->windowTitle();
    if (!caption.contains(search)) continue;
    result = w;
    // The caption contains the text, so equal lengths mean they are the same and no later window
    // can do better.
    if (caption.size() == search.size()) break;
  }
  return result;
}

}  // namespace qtui
