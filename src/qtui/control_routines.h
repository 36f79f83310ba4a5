#pragma once
// Small operations on controls that many windows share: grid scrolling and
// hit tests, list and combo boxes, option groups, frames that slide open and
// shut under a header label, a splitter bar, and controls that grow or
// shrink in a short animation.

#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTabBar;
class QWidget;

namespace qtui {

class GridView;

// The tooltip of every button that copies the data on show.
inline const QString kCopyTip = QStringLiteral(
    "表示中のデータをクリップボードにコピーします。エクセルなどに貼り付けて御利用下さい。");

// Scrolls the grid's columns so that `position` is the first scrolled one.
void GridHScroll(GridView* view, int position);
// The column under the screen x (pixels); columns scrolled out of view are
// skipped, a point right of the last column gives the last column.
int GridColFromX(const GridView* view, int x);

// Drawing of a window off (false) or on (true).
void SetRedraw(QWidget* window, bool on);
// The list scrolls sideways over its width x 1.5 x factor.
void SetListHScroll(QListWidget* list, double factor);
// Tab stops of the list's items, each at 4 x the position in dialog units
// (the position counts average character widths); at most 11.
void SetListTabs(QListWidget* list, const std::vector<int>& positions);
// The selected tab is drawn highlighted, the others not.
void HighlightSelectedTab(QTabBar* tabs);
// Index of the first item equal to the text: -1 when none.
int FindListBoxItem(const QListWidget* list, const QString& text);
int FindComboItem(const QComboBox* combo, const QString& text);
// As above, but 0 when none (callers then select the first item).
int FindListItem(const QComboBox* combo, const QString& text);
int FindListItem(const QListWidget* list, const QString& text);
// The item that the combo's text shows: the first equal to it, else one
// that reads the same without its padding blanks (" 5" for "5"); -1 when
// none.
int FindShownItem(const QComboBox* combo, const QString& text);
// Makes the combo's text editable or not. An editable list's text is what
// the user typed, never completed to an item. Its arrow keys (and wheel)
// move one item on from the item its text shows, however the text came
// there: set by the program after the list was filled again, typed, or
// picked; from a text of no item they go to the first.
void SetComboEditable(QComboBox* combo, bool editable);
// One item per CR LF separated piece, in order; a trailing CR LF adds an
// empty last item.
void FillCombo(QComboBox* combo, const QString& text);
// The drop-down list shows n items.
void SetComboHeight(QComboBox* combo, int n);
// The drop-down list is at least `widthPx` wide; the box's text stays.
void SetComboDropWidth(QComboBox* combo, int widthPx);
// The largest number among the items; -1 for an empty list.
long ComboMax(const QComboBox* combo);
// Typing into the control (an editable list's text too): with digitsOnly
// only the keys of digits as a number is read from them (half-width or
// full-width 0 .. 9) and keys that type nothing (BackSpace, the arrows,
// shortcuts) pass; without, no key that types a character passes.
void GateTypedKeys(QWidget* control, bool digitsOnly);
// Index of the first ticked option; 0 when none is.
int GetOptionIndex(const std::vector<QRadioButton*>& options);

// Opens or shuts the frame under (or, near the bottom, above) its header
// label; the label's caption ends with the closed or the open mark.
void ToggleFrame(QLabel* label, QWidget* frame, const QString& closedMark, const QString& openMark);
// Eleven steps of about 10 ms; anchorTop false keeps the bottom edge.
void SlideFrame(QWidget* frame, bool open, bool anchorTop);
// The splitter follows the mouse between minTop and maxTop (pixels of its
// container) from "down" to "up"; "move" outside a drag does nothing.
void DragSplitter(QWidget* splitter, const QString& action, int maxTop, int minTop);

// Grows or shrinks the control from start to end (pixels) in 21 (width) or
// 11 (height) steps over about durationMs, fast at first; the final size is
// 10 pixels less than end. keepRight / keepBottom hold that edge in place.
void AnimateCtrlWidth(QWidget* control, int startWidth, int endWidth, int durationMs,
                      bool keepRight);
void AnimateCtrlHeight(QWidget* control, int startHeight, int endHeight, int durationMs,
                       bool keepBottom);

}  // namespace qtui
