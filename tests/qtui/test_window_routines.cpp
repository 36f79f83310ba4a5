/*
 * Drives the qtui helpers on real widgets and checks the state the widgets are left in: windows
 * are waited on, placed, locked and searched for, keys are sent, and controls are filled, slid
 * open and highlighted. Tests that depend on a screen layout, a mouse position, a clock or the
 * clipboard put scripted services in place first and then set or read them. Where Qt finishes work
 * in its event loop, as with focus and layout, a test waits or settles before it checks. The
 * table-driven cases print themselves, so a failure tells which row it came from.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/scripted_ui.h"
#include "qtui/control_routines.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"
#include "qtui/window_search.h"
#include "support/case_printer.h"

namespace {

TEST(WindowRoutines, ShowAndWaitReturnsOnlyWhenTheWindowIsGone) {
  auto* w = new QWidget;
  w->setAttribute(Qt::WA_DeleteOnClose);
  // QPointer clears itself when the widget is destroyed, so it can still be asked after w has
  // become a dangling pointer.
  QPointer<QWidget> guard(w);
  bool hiddenWhileWaiting = false;
  // Hiding and destroying are two timers apart: a wait that ended on the hide would return before
  // hiddenWhileWaiting is set, and the first check would fail.
  QTimer::singleShot(10, w, [&] {
    w->hide();
    QTimer::singleShot(10, w, [&] {
      hiddenWhileWaiting = true;
      w->close();
      // With WA_DeleteOnClose, close() leaves the deletion to the event loop; deleting here ends
      // the object within the callback, and the QObject destructor drops the pending request.
      delete w;
    });
  });
  qtui::ShowAndWait(w);
  EXPECT_TRUE(hiddenWhileWaiting);
  EXPECT_TRUE(guard.isNull());
}

// The counterpart of the test above: the widget lives on the stack and is only hidden, so a wait
// for its destruction would hang here.
TEST(WindowRoutines, ShowAndWaitVisibleReturnsWhenHidden) {
  QWidget w;
  QTimer::singleShot(10, &w, [&] { w.hide(); });
  qtui::ShowAndWaitVisible(&w);
  EXPECT_FALSE(w.isVisible());
}

TEST(WindowRoutines, TopMostBehindAndCloseBox) {
  QWidget w;
  w.show();
  // The flag reads the other way round from what one might expect: false puts the window on top,
  // true puts it at the bottom.
  qtui::SetTopMost(&w, false);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  // Qt hides a widget when its window flags change, so the helper has to show it again; the same
  // is checked after DisableCloseButton.
  EXPECT_TRUE(w.isVisible());
  qtui::SetTopMost(&w, true);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnBottomHint);
  qtui::ClearTopMost(&w);
  EXPECT_FALSE(w.windowFlags() & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));
  qtui::DisableCloseButton(&w);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(w.isVisible());
  qtui::FormTr(&w, 0);
  EXPECT_EQ(w.windowOpacity(), 0.0);
}

// Two screens side by side, the second one lower: a point on neither is
// shown by the first.
class TwoScreens : public ui::ScriptedUi {
 public:
  // The edges the cases below run into: the first screen ends at x 1280 and y 800, the second at x
  // 2304 and y 968.
  static constexpr QRect kFirst{0, 0, 1280, 800};
  static constexpr QRect kSecond{1280, 200, 1024, 768};
  QRect screenArea(QPoint point) override { return kSecond.contains(point) ? kSecond : kFirst; }
};

struct PlaceCase {
  const char* name;
  QSize window;
  QPoint wanted;
  QRect placed;  // the frame where it stands
};
// Without this GoogleTest would print the raw bytes of the struct in a failure.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceWindow : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceWindow, KeepsTheWholeWindowOnTheScreenThatShowsThePoint) {
  const PlaceCase& c = GetParam();
  // The two screens must be in place before placeWindow runs, because the expected frames are
  // worked out from their areas.
  qttest::ScopedServices<TwoScreens> screens;
  QWidget w;
  w.resize(c.window);
  qtui::placeWindow(&w, c.wanted);
  EXPECT_EQ(w.frameGeometry(), c.placed);
}

// A window that would stick out is pushed back to the edge: 1280 - 650 = 630 and 800 - 450 = 350
// on the first screen, 1280 + 1024 - 650 = 1654 and 200 + 768 - 450 = 518 on the second. The point
// (-110, -50) is on neither screen, so the first one's size limits that window.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWindow,
    ::testing::Values(
        PlaceCase{"WhereItFits", {650, 450}, {100, 80}, {100, 80, 650, 450}},
        PlaceCase{"MovedInFromTheBottomRight", {650, 450}, {1133, 680}, {630, 350, 650, 450}},
        PlaceCase{"MovedInFromAboveAndLeft", {400, 300}, {-50, -20}, {0, 0, 400, 300}},
        PlaceCase{"OnTheSecondScreen", {650, 450}, {2200, 900}, {1654, 518, 650, 450}},
        PlaceCase{
            "MadeSmallerWhenLargerThanTheScreen", {1500, 900}, {-110, -50}, {0, 0, 1280, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowRoutines, OnlyOneWindowIsLockedAtATime) {
  QWidget a, b;
  EXPECT_TRUE(qtui::LockWindow(&a));
  EXPECT_FALSE(a.updatesEnabled());
  // While a holds the lock, a second request is refused and must leave b untouched.
  EXPECT_FALSE(qtui::LockWindow(&b));
  EXPECT_TRUE(b.updatesEnabled());
  // A null window releases the lock, which also keeps it from outlasting the two widgets.
  EXPECT_TRUE(qtui::LockWindow(nullptr));
  EXPECT_TRUE(a.updatesEnabled());
}

TEST(WindowSearch, ChildrenByClassAndCaptionPrefix) {
  QWidget parent;
  auto* ok = new QPushButton("OK", &parent);
  auto* inner = new QWidget(&parent);
  // This label sits one level down but is created before the direct one, so the two searches below
  // tell a recursive walk from a flat one.
  auto* deep = new QLabel("スクリプト: 深い", inner);
  auto* direct = new QLabel("スクリプト: 行 3 の誤り", &parent);
  EXPECT_EQ(qtui::FindChildWindow(&parent, "QLabel", "スクリプト:", false), direct);
  // The recursive search goes into inner before it reaches the later sibling, hence the deeper
  // label wins.
  EXPECT_EQ(qtui::FindChildWindow(&parent, "QLabel", "スクリプト:", true), deep);
  // Class name and caption are both compared without regard to case.
  EXPECT_EQ(qtui::FindChildWindow(&parent, "qpushbutton", "ok", false), ok);
  // Empty criteria find nothing rather than the first child; ChkWindowMatch reports that case
  // apart from a plain mismatch.
  EXPECT_EQ(qtui::FindChildWindow(&parent, "", "", true), nullptr);
  EXPECT_EQ(qtui::ChkWindowMatch(ok, "", ""), qtui::kNoCriteria);
  EXPECT_EQ(qtui::ChkWindowMatch(ok, "QLabel", ""), qtui::kNoMatch);
}

struct SearchCase {
  QString name, search;
};
void PrintTo(const SearchCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.search);
}

class CaptionSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(CaptionSearch, TextFromTheFileName) {
  EXPECT_EQ(qtui::captionSearchText(GetParam().name), GetParam().search);
}

// A .mdb name turns into a fixed text. Other names are cut at their first dot, not the last, so
// "a.b.c" gives "a"; a name without a dot stays whole.
INSTANTIATE_TEST_SUITE_P(
    All, CaptionSearch,
    ::testing::Values(SearchCase{"shift_db.mdb", "Microsoft Access"},
                      SearchCase{"Microsoft Excel - shift", "Microsoft Excel - shift"},
                      SearchCase{"Microsoft Excel - shift.xls", "Microsoft Excel - shift"},
                      SearchCase{"a.b.c", "a"}));

TEST(WindowSearch, ExactCaptionWinsOverContaining) {
  QWidget a, b;
  a.setWindowTitle("Microsoft Excel - shift.xls");
  b.setWindowTitle("Microsoft Excel - shift");
  // The argument is first reduced to "Microsoft Excel - shift". That equals the title of b and is
  // merely contained in that of a, so b wins although a carries the full name asked for. Neither
  // window is shown, so hidden ones are searched too.
  EXPECT_EQ(qtui::FindWindowByCaption("Microsoft Excel - shift.xls"), &b);
  b.setWindowTitle("other");
  EXPECT_EQ(qtui::FindWindowByCaption("Microsoft Excel - shift.xls"), &a);
}

class KeysToOwnWidget : public ::testing::Test {
 protected:
  KeysToOwnWidget() {
    m_box = new QLineEdit("日勤 夜勤", &m_window);
    m_window.show();
    m_window.activateWindow();
    m_box->setFocus();
    // Activation and focus arrive through the event loop, and keys sent earlier would miss the
    // box.
    qttest::waitUntil([this] { return m_box->hasFocus(); }, "the box to take the focus");
  }
  // Declared ahead of the window so that the services are there before the widgets and outlive
  // them.
  qttest::ScopedServices<qtui::QtUiServices> m_services;
  QWidget m_window;
  QLineEdit* m_box;
};

TEST_F(KeysToOwnWidget, SelectLineThenCopyCutAndPaste) {
  // The constructor drops the result of its wait, so the focus is asserted here: the Send calls
  // name no widget and rely on it.
  ASSERT_EQ(QApplication::focusWidget(), m_box);
  qtui::SendSelectLine();
  EXPECT_EQ(m_box->selectedText(), "日勤 夜勤");
  qtui::SendCopy();
  EXPECT_EQ(m_services->clipboardText(), "日勤 夜勤");
  // Copying has left the selection in place, so the cut takes the whole text.
  qtui::SendCut();
  EXPECT_EQ(m_box->text(), "");
  qtui::SendPaste();
  // The second paste shows that the clipboard keeps its text and that the cursor stands behind
  // what was pasted.
  qtui::SendPaste();
  EXPECT_EQ(m_box->text(), "日勤 夜勤日勤 夜勤");
}

TEST_F(KeysToOwnWidget, ImeIsLeftToTheDesktop) {
  qtui::SetImeOpen(m_box, true);
  // Asking for the input method to open has no effect that can be read back.
  EXPECT_FALSE(qtui::GetImeOpen(m_box));
}

TEST(ControlRoutines, ListsAndCombos) {
  QComboBox combo;
  qtui::FillCombo(&combo, "10\r\n3\r\n25\r\n");
  // The line break at the end starts a fourth, empty item.
  ASSERT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.itemText(3), "");
  EXPECT_EQ(qtui::FindComboItem(&combo, "3"), 1);
  EXPECT_EQ(qtui::FindComboItem(&combo, "4"), -1);
  // FindListItem answers 0 for a missing text, the same as for the first item, while FindComboItem
  // answers -1.
  EXPECT_EQ(qtui::FindListItem(&combo, "4"), 0);
  // The items compare as numbers; as texts, "3" would be the largest.
  EXPECT_EQ(qtui::ComboMax(&combo), 25);
  combo.clear();
  EXPECT_EQ(qtui::ComboMax(&combo), -1);
  QListWidget list;
  list.addItems({"a", "b"});
  EXPECT_EQ(qtui::FindListBoxItem(&list, "b"), 1);
  EXPECT_EQ(qtui::FindListBoxItem(&list, "c"), -1);
  QRadioButton r0, r1, r2;
  // With nothing checked the answer is 0, just as if the first button were.
  EXPECT_EQ(qtui::GetOptionIndex({&r0, &r1, &r2}), 0);
  r2.setChecked(true);
  EXPECT_EQ(qtui::GetOptionIndex({&r0, &r1, &r2}), 2);
}

// An editable list as the program makes one, typed into key by key (a
// character beyond ASCII as the input method hands it over) and Enter
// pressed once: its text is what was typed, and the item of that text, if
// any, is taken then.
struct TypedListCase {
  const char* name;
  QStringList items;
  const char* typed;
  int taken;  // the item Enter takes, -1 for none
};
void PrintTo(const TypedListCase& c, std::ostream* os) { *os << c.name; }

class TypedIntoAList : public ::testing::TestWithParam<TypedListCase> {};

TEST_P(TypedIntoAList, KeepsWhatIsTypedAndTakesItWithOneEnter) {
  const TypedListCase& c = GetParam();
  QWidget window;
  auto* combo = new QComboBox(&window);
  qtui::SetComboEditable(combo, true);
  // Otherwise Enter would add an unknown text as a new item, and the cases that expect no item
  // would fail.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(c.items);
  combo->setCurrentIndex(0);
  // Collected in a list so that an item taken twice by one Enter shows up.
  QList<int> taken;
  QObject::connect(combo, &QComboBox::activated, [&taken](int i) { taken << i; });
  window.show();
  combo->setFocus();
  ASSERT_TRUE(qttest::waitUntil([combo] { return combo->hasFocus(); }, "the focus in the list"));
  // The text of item 0 stands in the edit at first; selected, it is replaced by the first key.
  combo->lineEdit()->selectAll();
  for (const QChar k : QString::fromUtf8(c.typed)) {
    if (k.unicode() < 128)
      QTest::keyClick(window.windowHandle(), k.toLatin1());
    else
      qttest::commitInput(combo->lineEdit(), k);
  }
  // Checked before Enter as well, since inline completion would already have lengthened the text,
  // "202" to "2020" for instance.
  EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.typed));
  QTest::keyClick(window.windowHandle(), Qt::Key_Return);
  qttest::settle();
  EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.typed));
  EXPECT_EQ(taken, c.taken < 0 ? QList<int>() : QList<int>{c.taken});
}

QStringList numbers(int first, int last) {
  QStringList l;
  for (int i = first; i <= last; ++i) l << QString::number(i);
  return l;
}

// The expected indexes follow from the ranges: "11" is 11 - 1 = 10 and "2027" is 2027 - 2006 = 21.
// "202" and "日" only begin other items, so Enter takes none.
INSTANTIATE_TEST_SUITE_P(
    Lists, TypedIntoAList,
    ::testing::Values(TypedListCase{"AMonthOthersBeginWith", numbers(1, 12), "11", 10},
                      TypedListCase{"TheStartOfYears", numbers(2006, 2059), "202", -1},
                      TypedListCase{"AWholeYear", numbers(2006, 2059), "2027", 21},
                      TypedListCase{"TheStartOfANameOfAShift", {"夜勤", "日勤", "日勤2"}, "日", -1},
                      TypedListCase{"ANameOthersBeginWith", {"夜勤", "日勤", "日勤2"}, "日勤", 1}),
    [](const auto& info) { return std::string(info.param.name); });

class Frames : public ::testing::Test {
 protected:
  Frames() {
    m_container.resize(300, 200);
    m_label = new QLabel("詳細 ＋", &m_container);
    m_frame = new QWidget(&m_container);
    m_frame->resize(100, 80);
    m_frame->hide();
  }
  ui::ScopedScriptedUi m_ui;  // the slide's waits run on the fake clock
  QWidget m_container;
  QLabel* m_label;
  QWidget* m_frame;
};

TEST_F(Frames, OpensBelowTheLabelAndShutsAgain) {
  m_label->setGeometry(10, 10, 80, 20);
  qtui::ToggleFrame(m_label, m_frame, " ＋", " －");
  // The container is not shown in this test, so isVisible() stays false; isHidden() tells whether
  // the frame itself was opened.
  EXPECT_TRUE(m_frame->isVisible() || !m_frame->isHidden());
  // Five pixels in from the label's left edge and two below its bottom: 10 + 5 = 15, 10 + 20 + 2 =
  // 32.
  EXPECT_EQ(m_frame->geometry(), QRect(15, 32, 100, 80));
  EXPECT_EQ(m_label->text(), "詳細 －");
  EXPECT_EQ(m_label->toolTip(), "非表示");
  qtui::ToggleFrame(m_label, m_frame, " ＋", " －");
  EXPECT_TRUE(m_frame->isHidden());
  EXPECT_EQ(m_label->text(), "詳細 ＋");
  EXPECT_EQ(m_label->toolTip(), "展開表示");
  // The full height must be back after the slide, or the next opening would start from a shrunken
  // frame.
  EXPECT_EQ(m_frame->height(), 80);
}

TEST_F(Frames, NearTheBottomOpensAboveTheLabel) {
  m_label->setGeometry(10, 170, 80, 20);
  qtui::ToggleFrame(m_label, m_frame, " ＋", " －");
  // Below the label the frame would reach 192 + 80 = 272 in a container 200 high. It ends two
  // pixels above the label instead, 170 - 2 = 168; QRect::bottom() is one less than y plus height,
  // hence the + 1.
  EXPECT_EQ(m_frame->geometry().bottom() + 1, 168);
  EXPECT_EQ(m_frame->height(), 80);
}

TEST_F(Frames, SplitterFollowsTheMouseOnlyWhileDragged) {
  auto* bar = new QWidget(&m_container);
  bar->setGeometry(0, 100, 300, 4);
  m_container.show();
  // The mouse is given in global coordinates, 150 down from the container's top.
  m_ui->mouse = m_container.mapToGlobal(QPoint(5, 150));
  qtui::DragSplitter(bar, "move", 160, 40);
  EXPECT_EQ(bar->y(), 100);
  qtui::DragSplitter(bar, "down", 160, 40);
  qtui::DragSplitter(bar, "move", 160, 40);
  EXPECT_EQ(bar->y(), 150);
  m_ui->mouse = m_container.mapToGlobal(QPoint(5, 190));
  qtui::DragSplitter(bar, "move", 160, 40);
  // The pointer is at 190, beyond the limit of 160, so the bar stops there.
  EXPECT_EQ(bar->y(), 160);
  qtui::DragSplitter(bar, "up", 160, 40);
  // An unfinished drag would pull the bar away from 160, so its staying put shows that "up" ended
  // the drag.
  m_ui->mouse = m_container.mapToGlobal(QPoint(5, 60));
  qtui::DragSplitter(bar, "move", 160, 40);
  EXPECT_EQ(bar->y(), 160);
}

TEST_F(Frames, AnimationsEndTenPixelsShortAndPaceOnTheClock) {
  m_frame->setGeometry(200, 10, 0, 80);
  qtui::AnimateCtrlWidth(m_frame, 0, 200, 500, true);
  EXPECT_EQ(m_frame->width(), 190);
  // The right edge stays at 200 while the frame grows to the left.
  EXPECT_EQ(m_frame->x() + m_frame->width(), 200);
  EXPECT_FALSE(m_frame->isHidden());
  EXPECT_TRUE(m_frame->isEnabled());
  // The clock is expected at 525 ms, one 25 ms wait more than the 500 asked for; it is read before
  // the next animation adds its own.
  EXPECT_NEAR(m_ui->clockMs, 21 * 25, 1);
  qtui::AnimateCtrlWidth(m_frame, 200, 0, 500, false);
  EXPECT_TRUE(m_frame->isHidden());
  m_frame->setGeometry(0, 10, 50, 107);
  qtui::AnimateCtrlHeight(m_frame, 107, 27, 100, true);
  EXPECT_EQ(m_frame->height(), 17);
  // The lower edge is the fixed one here: 10 + 107 = 117 before and after.
  EXPECT_EQ(m_frame->y() + m_frame->height(), 117);
}

TEST(ControlRoutines, ListScrollsSidewaysOverItsExtent) {
  QListWidget list;
  list.resize(100, 80);
  list.addItems({"a", "b"});
  list.show();
  qttest::settle();
  EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
  qtui::SetListHScroll(&list, 1);
  qttest::settle();
  // The maximum counts only what lies outside the viewport, so both together give the full extent.
  EXPECT_GE(list.horizontalScrollBar()->maximum() + list.viewport()->width(), 150);
}

TEST(ControlRoutines, ListTabStopsWidenItemsWithTabs) {
  QListWidget list;
  list.addItems({"a\tb", "plain"});
  const int before = list.sizeHintForColumn(0);
  qtui::SetListTabs(&list, {30});
  const int stop = 30 * list.fontMetrics().averageCharWidth();
  // The stop is measured in average character widths, and the text after the tab starts there, so
  // the item must be wider than the stop.
  EXPECT_GT(list.sizeHintForColumn(0), stop);
  EXPECT_GT(list.sizeHintForColumn(0), before);
  // The list draws the tabbed item without complaint.
  list.resize(400, 60);
  list.show();
  EXPECT_FALSE(list.grab().isNull());
}

TEST(ControlRoutines, OnlyTheSelectedTabIsHighlighted) {
  QTabBar tabs;
  tabs.addTab("基本");
  tabs.addTab("詳細");
  tabs.addTab("表示");
  tabs.setCurrentIndex(1);
  qtui::HighlightSelectedTab(&tabs);
  EXPECT_EQ(tabs.tabTextColor(1), tabs.palette().color(QPalette::Highlight));
  tabs.setCurrentIndex(2);
  qtui::HighlightSelectedTab(&tabs);
  EXPECT_EQ(tabs.tabTextColor(2), tabs.palette().color(QPalette::Highlight));
  // The earlier tab has to lose its colour when the selection moves on.
  EXPECT_NE(tabs.tabTextColor(1), tabs.palette().color(QPalette::Highlight));
}

}  // namespace
