#pragma once
// Small routines that every window uses: waiting for a window, keeping it
// on top or behind, the close box, transparency, focus, dragging a
// borderless window and placing windows on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <utility>

namespace qtui {

// A window that deletes itself once closed, so that its opener keeps no
// pointer to it.
template <class W, class... Args>
W* makeSelfDeleting(Args&&... args) {
  auto* w = new W(std::forward<Args>(args)...);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

// Shows the window modeless and returns once it has been destroyed; events
// keep running meanwhile, and the running command waits for the window
// (command_guard.h). The window should delete itself on close.
void ShowAndWait(QWidget* form);
// Shows the window modeless and returns once it is hidden or destroyed.
void ShowAndWaitVisible(QWidget* form);

// behind false: above all other windows; true: to the bottom.
void SetTopMost(QWidget* window, bool behind);
void ClearTopMost(QWidget* window);
// Greys the close box.
void DisableCloseButton(QWidget* window);
// Transparency: 255 opaque, 0 invisible.
void FormTr(QWidget* window, int alpha);
// hideOnly: hide; otherwise close (and so destroy a window that deletes
// itself). A null window is ignored.
void CloseForm(QWidget* form, bool hideOnly);
// The top-level widget whose window of the window system is `window`; null
// when none is.
QWidget* WidgetOfWindow(const QObject* window);
// Focus to the control; with moveCursor the mouse pointer goes to its centre.
void SetFocusAndCursor(QWidget* control, bool moveCursor);
// Focus to the control; hidden or disabled controls are left alone.
void SetCtrlFocus(QWidget* control);

// The window's size kept across runs under its window number: the stored
// size (twips) is applied (a size that cannot be read leaves the window's
// own), and the size is stored back, both without the frame, so that a
// window keeps its size however often it opens.
void LoadFormSizeInto(QWidget* window, long no);
// Stores nothing for a window whose place is kept (KeepPlaceOf), nor for
// one the user did not resize (ResizedSinceShown): what the file holds
// stays; a size that cannot be stored is logged, not told as the command's
// failure.
void SaveFormSizeOf(const QWidget* window, long no);
// From now on the window's size is noted each time it is shown (now, when
// it is shown already), as the window system gives it back: the size it
// was given, made to fit.
void NoteShownSize(QWidget* window);
// The window's size differs from the one noted as it was shown last (or
// none was noted): the user resized it, and only then is it stored.
bool ResizedSinceShown(const QWidget* window);
// A window that a command opens for a moment and closes itself (the web
// site's pictures): its size and the tab it shows are no choice of the
// user's, and its closing stores neither.
void KeepPlaceOf(QWidget* window);
bool PlaceKept(const QWidget* window);

// Lets the user drag the window with the left mouse button anywhere on its
// surface, labels and bars included.
void enableDragMove(QWidget* window);

// Every window the program places goes through here: its frame's top left
// corner to `topLeft`, or as near to it as keeps the whole window on the
// screen that shows that point (made smaller first when it is larger).
void placeWindow(QWidget* window, QPoint topLeft);

// Where the progress windows go by the setting ProgressPos, in pixels:
// 0 centred with its top at (screen - window) * centreTopShare, 1 top right,
// 2 bottom right, 3 bottom left (50 pixels from the edges they keep), any
// other value leaves `current`.
QPoint progressPlace(int progressPos, QSize screen, QSize window, QPoint current,
                     double centreTopShare);
// Where a window of frame `placed` goes so as not to cover `other`: where it
// is when they do not meet, else just below `other` when the screen has room
// there, else just above it.
QPoint placeClearOf(QRect placed, QRect other, QSize screen);

}  // namespace qtui
