#pragma once
// Finding the program's own windows and controls by class and caption, and
// freezing a window's drawing around bulk refills.

#include <QString>

class QWidget;

namespace qtui {

// Freezes the drawing of one window (nullptr thaws the frozen one). Only one
// window can be frozen at a time: freezing another returns false.
bool LockWindow(QWidget* window);

// Match codes of ChkWindowMatch.
enum WindowMatch : int { kMatch = 0, kNoMatch = -2, kNoCriteria = -3 };

// The class is the widget's class name without namespace ("QPushButton");
// the caption is its window title, or the text it shows when it has one.
QString GetWindowClass(const QWidget* w);
QString GetWindowCaption(const QWidget* w);
// Class equal and caption beginning with the prefix, both without regard to
// case; an empty criterion is not tested, both empty give kNoCriteria.
int ChkWindowMatch(const QWidget* w, const QString& className, const QString& captionPrefix);
// Depth first, each widget before its children, siblings in creation order;
// nullptr when none matches.
QWidget* FindChildWindow(const QWidget* parent, const QString& className,
                         const QString& captionPrefix, bool recurse);

// The text searched for a file name: the whole name without a dot,
// "Microsoft Access" for a name ending in mdb, else the part before the
// first dot.
QString captionSearchText(const QString& name);
// Among the program's top-level windows: the one whose caption is the search
// text, else the last one whose caption contains it; nullptr when none.
QWidget* FindWindowByCaption(const QString& name);

}  // namespace qtui
