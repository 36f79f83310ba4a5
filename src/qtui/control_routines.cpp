/*
 * Adjusts Qt widgets for their callers: it scrolls and measures grids, lays out lists, looks up
 * and fills combos, filters keys, and slides or resizes controls. Nothing is kept in globals: what
 * must outlast a call hangs on the widget itself, as an item delegate, a child event filter or a
 * dynamic property, and goes with it. The list settings meet in one delegate, and the search of a
 * combo by its shown text also serves the filter that brings its current item into line before a
 * key or the wheel moves it. Slides and size animations run to their end before they return.
 */
#include "qtui/control_routines.h"

#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextLayout>
#include <QWidget>
#include <cmath>

#include "common/entered_text.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "common/waits.h"
#include "qtui/grid_view.h"

namespace qtui {

namespace {

constexpr int kSlideSteps = 10;
const char* const kDragState = "splitterDrag";

// Quadratic ease-out from start to end, each step paced by the clock. The
// width animation lets events run between steps and hides a control that
// shrank; the height one does neither (frames shrink to their header).
void animateSize(QWidget* control, Qt::Orientation o, int start, int end, int durationMs,
                 bool keepFarEdge) {
  const bool wide = o == Qt::Horizontal;
  const int steps = wide ? 20 : 10;
  control->setEnabled(false);
  // The right or bottom edge is taken before the first resize; each step then places the control
  // at this edge less its new size, which keeps that edge still.
  const int farEdge = wide ? control->x() + control->width() : control->y() + control->height();
  if (start < end) control->show();
  ui::UiServices& ui = ui::services();
  for (int i = 0; i <= steps; ++i) {
    const qint64 began = ui.tickMs();
    const double t = vb::roundHalfEven(static_cast<double>(i) / steps * durationMs);
    // T keeps the division below defined when the duration is 0.
    const double T = durationMs > 0 ? durationMs : 1;
    // With start 0, end 200 and 200 ms, step 10 of 20 has t = 100: the eased part is 2 * 0.5 -
    // 0.25 = 0.75, giving 150, and the size set is 140. The floor of 0 keeps small values from
    // going negative.
    const int size = std::max(
        0,
        static_cast<int>(vb::roundHalfEven(start + (end - start) * (2 * t / T - t * t / (T * T)))) -
            10);
    if (wide) {
      control->resize(size, control->height());
      if (keepFarEdge) control->move(farEdge - size, control->y());
      ui.doEvents();
    } else {
      control->resize(control->width(), size);
      if (keepFarEdge) control->move(control->x(), farEdge - size);
    }
    // Only what the step has left of its share is slept, so slow painting does not add to the
    // duration. The loop makes steps + 1 passes: 200 ms over 20 steps is 21 passes of 10 ms.
    const qint64 left = durationMs / steps - (ui.tickMs() - began);
    if (left > 0) ui.sleepMs(static_cast<int>(left));
  }
  if (wide && end < start) control->hide();
  control->setEnabled(true);
}

// Draws list items with tab stops and makes them at least as wide as the
// list's scroll extent.
class ListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QList<qreal> tabStops;
  int minWidth = 0;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The 8 pixels leave room for the 4 that paint puts before the text. The default hint knows
    // nothing of these tab stops, so the text is measured with the same layout that draws it.
    if (!tabStops.isEmpty())
      size.setWidth(static_cast<int>(layoutWidth(index.data().toString(), option.font)) + 8);
    size.setWidth(std::max(size.width(), minWidth));
    return size;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (tabStops.isEmpty()) return QStyledItemDelegate::paint(p, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style draws the background, selection and icon with the text emptied; otherwise the text
    // would appear twice, once without the tab stops.
    opt.text.clear();
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
    p->save();
    p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                   : QPalette::Text));
    QTextLayout layout(text, opt.font);
    const QTextLine line = layOut(layout);
    if (line.isValid()) {
      const qreal top = opt.rect.top() + (opt.rect.height() - line.height()) / 2;
      layout.draw(p, QPointF(opt.rect.left() + 4, top));
    }
    p->restore();
  }

 private:
  // One line of text with the tab stops.
  QTextLine layOut(QTextLayout& layout) const {
    // No width is set for the line, so it does not wrap at the list's edge. The returned line
    // refers to the layout's data: the caller's layout must outlive its use.
    QTextOption o;
    o.setTabArray(tabStops);
    layout.setTextOption(o);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
  }
  qreal layoutWidth(const QString& text, const QFont& font) const {
    QTextLayout layout(text, font);
    const QTextLine line = layOut(layout);
    return line.isValid() ? line.naturalTextWidth() : 0;
  }
};

// Gives the list's own delegate, putting it in place at the first call. Scroll width and tab stops
// therefore add up whichever is set first. The list is its parent and deletes it.
ListDelegate* listDelegate(QListWidget* list) {
  if (auto* d = dynamic_cast<ListDelegate*>(list->itemDelegate())) return d;
  auto* d = new ListDelegate(list);
  list->setItemDelegate(d);
  return d;
}

}  // namespace

void GridHScroll(GridView* view, int position) {
  view->grid().setLeftCol(position);
  view->refresh();
}

// `x` is a screen coordinate. Columns scrolled out between the fixed ones and leftCol add no
// width. With the view at 100, one fixed column, leftCol 3 and widths of 50, x = 160 passes column
// 0 (ends at 150), skips 1 and 2, and gives 3 (ends at 200). Left of the grid gives 0, beyond its
// end the last column, and a grid without columns -1.
int GridColFromX(const GridView* view, int x) {
  const grid::Grid& g = view->grid();
  const int left = view->mapToGlobal(QPoint(0, 0)).x();
  int sum = 0;
  int i = 0;
  for (; i < g.cols(); ++i) {
    if (i < g.fixedCols() || i >= g.leftCol()) sum += view->colWidthPx(i);
    if (left + sum > x) break;
  }
  return std::min(i, g.cols() - 1);
}

void SetListHScroll(QListWidget* list, double factor) {
  // Taken from the list's width at this moment: 200 pixels and factor 1 give 300. After a resize
  // it must be called again to follow.
  listDelegate(list)->minWidth = static_cast<int>(vb::roundHalfEven(list->width() * 1.5 * factor));
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->doItemsLayout();
}

void SetListTabs(QListWidget* list, const std::vector<int>& positions) {
  ListDelegate* d = listDelegate(list);
  d->tabStops.clear();
  const int charWidth = list->fontMetrics().averageCharWidth();
  // Positions count average characters: 10 at 7 pixels each is a stop at 70. Those after the
  // eleventh are ignored, and an empty list brings back the default drawing.
  for (size_t i = 0; i < positions.size() && i < 11; ++i) d->tabStops << positions[i] * charWidth;
  list->doItemsLayout();
}

void HighlightSelectedTab(QTabBar* tabs) {
  // An invalid color gives a tab its default color back, so calling this after each change of tab
  // also clears the former one.
  for (int i = 0; i < tabs->count(); ++i)
    tabs->setTabTextColor(
        i, i == tabs->currentIndex() ? tabs->palette().color(QPalette::Highlight) : QColor());
}

void SetRedraw(QWidget* window, bool on) { window->setUpdatesEnabled(on); }

int FindListBoxItem(const QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

int FindComboItem(const QComboBox* combo, const QString& text) {
  return combo->findText(text, Qt::MatchExactly);
}
int FindListItem(const QComboBox* combo, const QString& text) {
  // A missing text gives 0, the same as a match on the first item; callers that must tell them
  // apart need FindComboItem.
  return std::max(FindComboItem(combo, text), 0);
}
int FindListItem(const QListWidget* list, const QString& text) {
  return std::max(FindListBoxItem(list, text), 0);
}

int FindShownItem(const QComboBox* combo, const QString& text) {
  // An exact match wins over one that differs by blanks around the item. Empty text stops here, so
  // it never matches an item made of blanks only.
  if (const int i = FindComboItem(combo, text); i >= 0 || text.isEmpty()) return i;
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i).trimmed() == text) return i;
  return -1;
}

namespace {

// A combo's current item follows its text only when picked: a text set or
// typed leaves it where it was. Before a key or the wheel moves on from the
// current item, the item the text shows is made current, quietly: the text
// stays as it is.
class ShownItemKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
          break;
        default:
          return false;
      }
    } else if (e->type() != QEvent::Wheel) {
      return false;
    }
    // The cast is unchecked: this filter may be installed on combos only.
    auto* combo = static_cast<QComboBox*>(o);
    const QString text = combo->currentText();
    // Of items that read alike, the current one stays.
    const int current = combo->currentIndex();
    if (!combo->isEditable() ||
        (current >= 0 && combo->itemText(current).trimmed() == text.trimmed()))
      return false;
    const int shown = FindShownItem(combo, text);
    if (shown == current) return false;
    const QSignalBlocker quiet(combo);
    // With items 1, 2, 3, the first current and 3 typed, index 2 becomes current, so Up then leads
    // to 2 and not past the first item. The blocked signals keep handlers from taking this for a
    // pick by the user.
    combo->setCurrentIndex(shown);
    // Index -1 empties the edit text, so a text that matches no item has to be put back.
    if (shown < 0) combo->setEditText(text);
    return false;
  }
};

}  // namespace

void SetComboEditable(QComboBox* combo, bool editable) {
  combo->setEditable(editable);
  // What is typed stays as typed: Qt's completion would fill a part typed
  // out to the first item it begins (202 to 2020), which Enter, Tab or
  // a click elsewhere then takes.
  if (editable) combo->setCompleter(nullptr);
  // The name marks a keeper already there, so repeated calls do not stack filters. It stays when
  // the combo stops being editable and then lets everything through.
  const QString name = QStringLiteral("shownItemKeeper");
  auto* keeper = combo->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
  if (!editable || keeper) return;
  keeper = new ShownItemKeeper(combo);
  keeper->setObjectName(name);
  combo->installEventFilter(keeper);
}

void FillCombo(QComboBox* combo, const QString& text) {
  combo->setUpdatesEnabled(false);
  combo->clear();
  // Empty text yields one empty item, and a trailing line break an empty last one. Signals are not
  // blocked, so handlers of the current index can run during the fill.
  combo->addItems(text.split("\r\n"));
  combo->setUpdatesEnabled(true);
}

void SetComboHeight(QComboBox* combo, int n) { combo->setMaxVisibleItems(std::max(n, 1)); }

void SetComboDropWidth(QComboBox* combo, int widthPx) {
  const QString text = combo->currentText();
  combo->view()->setMinimumWidth(widthPx);
  if (combo->isEditable()) combo->setEditText(text);
}

long ComboMax(const QComboBox* combo) {
  if (combo->count() == 0) return -1;
  // Starting from the first item rather than 0 keeps the result right when all values are
  // negative. An empty combo gives -1, which a real maximum may also be.
  double best = vb::Val(combo->itemText(0));
  for (int i = 1; i < combo->count(); ++i) best = std::max(best, vb::Val(combo->itemText(i)));
  return vb::CLng(best);
}

namespace {

class KeyGate : public QObject {
 public:
  KeyGate(QObject* parent, bool digitsOnly) : QObject(parent), m_digitsOnly(digitsOnly) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    const QString t = key->text();
    constexpr auto kShortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Keys without printable text (arrows, Enter, Backspace) and shortcuts pass. Of the rest,
    // digits pass with digitsOnly; without it every printable key is swallowed.
    if (t.isEmpty() || !t[0].isPrint() || (key->modifiers() & kShortcut)) return false;
    return !(m_digitsOnly && common::isDigitKey(t[0]));
  }

 private:
  bool m_digitsOnly;
};

}  // namespace

void GateTypedKeys(QWidget* control, bool digitsOnly) {
  // Each call adds a gate, and a key must pass all of them, so a second call cannot loosen the
  // first. A combo has to be editable before the call for its line edit to be gated.
  auto* gate = new KeyGate(control, digitsOnly);
  control->installEventFilter(gate);
  // The keys reach an editable list, which hands them on to its text.
  if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit())
    list->lineEdit()->installEventFilter(gate);
}

int GetOptionIndex(const std::vector<QRadioButton*>& options) {
  // Null entries are skipped but keep their place in the count. None checked gives 0, like the
  // first one checked.
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i] && options[i]->isChecked()) return static_cast<int>(i);
  return 0;
}

void ToggleFrame(QLabel* label, QWidget* frame, const QString& closedMark,
                 const QString& openMark) {
  frame->raise();
  const int h = frame->height();
  const QString caption = label->text();
  // Both marks have to be two characters long, since two are cut whichever stands there.
  const QString head = caption.left(caption.size() - 2);
  frame->move(label->x() + 5, frame->y());
  const int container = frame->parentWidget() ? frame->parentWidget()->height() : 0;
  // A label at y 20, 15 high, with a frame of 100 needs 136: in a container of 200 it opens below,
  // at y 37. Otherwise, or without a parent, it opens above, and the y set next is the frame's
  // bottom edge, from which SlideFrame works upward.
  const bool anchorTop = label->y() + label->height() + 1 + h < container;
  frame->move(frame->x(), anchorTop ? label->y() + label->height() + 2 : label->y() - 2);
  if (caption.endsWith(closedMark)) {
    SlideFrame(frame, true, anchorTop);
    label->setToolTip("非表示");
    label->setText(head + openMark);
  } else {
    label->setText(head + closedMark);
    SlideFrame(frame, false, anchorTop);
    label->setToolTip("展開表示");
  }
  frame->resize(frame->width(), h);
}

// The frame must come in at its full height, for opening too, as the steps are fractions of it.
// Its y is the fixed edge: the top with anchorTop, else the bottom.
void SlideFrame(QWidget* frame, bool open, bool anchorTop) {
  const int top = frame->y();
  const int h = frame->height();
  auto step = [&](int s) {
    // Multiplying first makes the last step exactly h: for h = 95, step 3 gives 28 and step 10
    // gives 95.
    frame->resize(frame->width(), h * s / kSlideSteps);
    if (!anchorTop) frame->move(frame->x(), top - frame->height());
    common::WaitMs(5);
  };
  if (open) {
    frame->resize(frame->width(), 0);
    frame->show();
    for (int s = 0; s <= kSlideSteps; ++s) step(s);
  } else {
    for (int s = kSlideSteps; s >= 0; --s) step(s);
    frame->hide();
    // The full height is restored once hidden, so that the next opening can measure it without the
    // frame flashing up.
    frame->resize(frame->width(), h);
  }
}

void DragSplitter(QWidget* splitter, const QString& action, int maxTop, int minTop) {
  if (action == "down") {
    splitter->setProperty(kDragState, true);
  } else if (action == "up") {
    splitter->setProperty(kDragState, false);
  } else if (action == "move" && splitter->property(kDragState).toBool()) {
    QWidget* container = splitter->parentWidget();
    const QPoint p =
        container ? container->mapFromGlobal(ui::services().mousePosition()) : QPoint();
    // The mouse is followed in the parent's coordinates and held within the limits: for 100 to
    // 400, 450 gives 400 and 50 gives 100. If the limits cross, minTop wins.
    splitter->move(splitter->x(), std::max(minTop, std::min(p.y(), maxTop)));
    splitter->raise();
  }
}

void AnimateCtrlWidth(QWidget* control, int startWidth, int endWidth, int durationMs,
                      bool keepRight) {
  animateSize(control, Qt::Horizontal, startWidth, endWidth, durationMs, keepRight);
}

void AnimateCtrlHeight(QWidget* control, int startHeight, int endHeight, int durationMs,
                       bool keepBottom) {
  animateSize(control, Qt::Vertical, startHeight, endHeight, durationMs, keepBottom);
}

}  // namespace qtui
