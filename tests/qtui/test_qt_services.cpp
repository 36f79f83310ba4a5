/*
 * Runs the Qt services and window routines against live windows: message and input boxes, screen
 * areas, the clock, data change notices, focus, clicks and stored window sizes. A modal call
 * blocks the test, so a handler is queued with whenModal before it; the handler runs while the box
 * is open, notes what it sees and closes the box, and only then does the call return its answer.
 * Results are therefore kept in locals outside the handler and compared afterwards. The change
 * notices depend on the difference between doEvents, which runs in the middle of a command, and
 * settle, which stands for the time after it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/data_changes.h"
#include "db/first_db_fixture.h"
#include "db/form_size.h"
#include "qtui/synthetic_input.h"
#include "qtui/window_routines.h"
#include "support/case_printer.h"
#include "support/held_read.h"

namespace {

struct BoxCase {
  int style;
  int defaultAnswer;  // the answer of the default button
  // Every answer the box can give. Their order is not compared, since Qt places the buttons by
  // role and platform.
  std::vector<int> answers;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
  testsupport::printFields(os, c.style, c.defaultAnswer, c.answers);
}

class StandardMessageBox : public ::testing::TestWithParam<BoxCase> {};

// Presses each button in turn and Enter (the default button) once.
TEST_P(StandardMessageBox, ButtonsGiveTheirAnswersAndEnterTheDefault) {
  const BoxCase& c = GetParam();
  qttest::ScopedServices<qtui::QtUiServices> services;
  // A box lives for one answer only, so each round opens a new one and presses the button at
  // position i.
  for (size_t i = 0; i < c.answers.size(); ++i) {
    QString title;
    // The index is copied into the handler, while title is written by reference and is still
    // alive, as msgBox returns before the round ends.
    qttest::whenModal<QMessageBox>([&, i](QMessageBox* box) {
      title = box->windowTitle();
      box->buttons()[static_cast<int>(i)]->click();
    });
    const int answer = services->msgBox("本文", c.style, "");
    EXPECT_TRUE(std::find(c.answers.begin(), c.answers.end(), answer) != c.answers.end()) << answer;
    EXPECT_EQ(title, shell::state().AppTitle);
  }
  qttest::whenModal<QMessageBox>([](QMessageBox* box) { box->defaultButton()->click(); });
  EXPECT_EQ(services->msgBox("本文", c.style, "題"), c.defaultAnswer);
}

// The styles combine a button set with a default button, an icon and a modality, and the extra
// bits must not disturb the buttons. With vbDefaultButton2, OK and Cancel default to Cancel; with
// no default given, Yes, No and Cancel default to Yes.
INSTANTIATE_TEST_SUITE_P(
    All, StandardMessageBox,
    ::testing::Values(
        BoxCase{ui::vbOKOnly, ui::vbOK, {ui::vbOK}},
        BoxCase{ui::vbOKCancel | ui::vbDefaultButton2, ui::vbCancel, {ui::vbOK, ui::vbCancel}},
        BoxCase{ui::vbAbortRetryIgnore | ui::vbDefaultButton3 | ui::vbCritical,
                ui::vbIgnore,
                {ui::vbAbort, ui::vbRetry, ui::vbIgnore}},
        BoxCase{ui::vbYesNoCancel | ui::vbQuestion, ui::vbYes, {ui::vbYes, ui::vbNo, ui::vbCancel}},
        BoxCase{ui::vbYesNo | ui::vbDefaultButton2 | ui::vbSystemModal,
                ui::vbNo,
                {ui::vbYes, ui::vbNo}},
        BoxCase{ui::vbRetryCancel | ui::vbExclamation, ui::vbRetry, {ui::vbRetry, ui::vbCancel}}));

// With Qt's translation installed the standard box's buttons read Japanese;
// the program's own title and text stay as they are.
struct JapaneseBoxCase {
  // Becomes the test's name in the suite, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  int style;
  QStringList captions;
};

void PrintTo(const JapaneseBoxCase& c, std::ostream* os) { *os << c.name; }

class StandardMessageBoxInJapanese : public ::testing::TestWithParam<JapaneseBoxCase> {};

TEST_P(StandardMessageBoxInJapanese, ButtonsReadJapanese) {
  const JapaneseBoxCase& c = GetParam();
  qttest::ScopedQtJapanese japanese;
  // The translation has to be in place before the box is built. Without it the captions would fail
  // for a reason that has nothing to do with the box, so the test stops here.
  ASSERT_TRUE(japanese.installed());
  qttest::ScopedServices<qtui::QtUiServices> services;
  QStringList captions;
  QString title, text;
  qttest::whenModal<QMessageBox>([&](QMessageBox* box) {
    // The captions can carry a keyboard shortcut mark, which the expected texts leave out.
    for (QAbstractButton* b : box->buttons()) captions << qttest::withoutMnemonic(b->text());
    title = box->windowTitle();
    text = box->text();
    box->defaultButton()->click();
  });
  services->msgBox("保存しますか？", c.style, "確認");
  // Both lists are sorted because the button order depends on the platform.
  captions.sort();
  QStringList expected = c.captions;
  expected.sort();
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(title, "確認");
  EXPECT_EQ(text, "保存しますか？");
}

INSTANTIATE_TEST_SUITE_P(
    Sets, StandardMessageBoxInJapanese,
    ::testing::Values(
        JapaneseBoxCase{"OkOnly", ui::vbOKOnly, {"OK"}},
        JapaneseBoxCase{"OkCancel", ui::vbOKCancel, {"OK", "キャンセル"}},
        JapaneseBoxCase{"AbortRetryIgnore", ui::vbAbortRetryIgnore, {"中止", "再試行", "無視"}},
        JapaneseBoxCase{"YesNoCancel", ui::vbYesNoCancel, {"はい", "いいえ", "キャンセル"}},
        JapaneseBoxCase{"YesNo", ui::vbYesNo, {"はい", "いいえ"}},
        JapaneseBoxCase{"RetryCancel", ui::vbRetryCancel, {"再試行", "キャンセル"}}),
    [](const ::testing::TestParamInfo<JapaneseBoxCase>& info) {
      return std::string(info.param.name);
    });

// The program's boxes tell the user that Ctrl+C copies their words.
TEST(QtServices, CtrlCInABoxCopiesItsTitleAndText) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  // Other text goes in first: if the key copied nothing, copied would hold this text and the
  // comparison would fail.
  QGuiApplication::clipboard()->setText(QStringLiteral("前の内容"));
  const QString text = QStringLiteral(
      "新しいシフト表を作成しますか？\r\n\r\n"
      "補足：このメッセージボックスの文言は、Ctrl+C でコピー出来ます。");
  QString copied;
  qttest::whenModal<QMessageBox>([&](QMessageBox* box) {
    // The key is sent to the focus widget, and there may be none until the box is the active
    // window.
    qttest::waitUntil([box] { return QApplication::activeWindow() == box; }, "the box's focus");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    copied = QGuiApplication::clipboard()->text();
    qttest::saveShot(box, QStringLiteral("qtui_message_box_copied"));
    box->defaultButton()->click();
  });
  EXPECT_EQ(services->msgBox(text, ui::vbYesNo | ui::vbQuestion, QStringLiteral("新規作成")),
            ui::vbYes);
  // The layout is a dashed line, the title, a dashed line, the text and a closing dashed line,
  // each ended by CR LF. The line breaks inside the text stay as they were passed.
  EXPECT_EQ(copied, QStringLiteral("---------------------------\r\n新規作成\r\n"
                                   "---------------------------\r\n") +
                        text + QStringLiteral("\r\n---------------------------\r\n"));
}

// A box of more text than the screen holds keeps its buttons in view: its
// text scrolls, however its lines wrap. The question that names stored
// days written elsewhere has a long line a member: 400 days over 30 members.
struct TallBoxCase {
  const char* name;
  // The text has lines times itemsPerLine entries, so a case can be tall by its count of lines or
  // by the wrapping of long ones.
  int lines;
  int itemsPerLine;
  bool scrolls;
};
void PrintTo(const TallBoxCase& c, std::ostream* os) { *os << c.name; }

class TallMessageBox : public ::testing::TestWithParam<TallBoxCase> {};

TEST_P(TallMessageBox, KeepsItsButtonsOnTheScreen) {
  const TallBoxCase& c = GetParam();
  qttest::ScopedServices<qtui::QtUiServices> services;
  QStringList lines;
  for (int i = 0; i < c.lines; ++i) {
    QStringList days;
    // The day stays within 1 to 31 while it runs on from line to line: with 14 items a line, the
    // second line starts at 14 % 31 + 1 = 15.
    for (int d = 0; d < c.itemsPerLine; ++d)
      days << QStringLiteral("5/%1 夜→休").arg((i * c.itemsPerLine + d) % 31 + 1);
    lines << QStringLiteral("%1 佐藤　美咲 : ").arg(101 + i) + days.join(QStringLiteral("、"));
  }
  const QString text = QStringLiteral("表示中のシフト表と異なる日は次の日です。\r\n\r\n") +
                       lines.join(QStringLiteral("\r\n")) +
                       QStringLiteral("\r\n\r\n「はい」－保存済みの勤務を読み込みます。");
  // All start false, so fits and whole fail if the handler never ran.
  bool fits = false, scrolls = false, whole = false;
  qttest::whenModal<QMessageBox>([&](QMessageBox* box) {
    // The layout and the window frame must be final before the geometry is read.
    qttest::settle();
    const QRect screen = box->screen()->availableGeometry();
    fits = screen.contains(box->frameGeometry());
    // The box can fit while a button is pushed out of it, so each button is checked too, with its
    // corner mapped from its own coordinates to the screen's.
    for (QAbstractButton* b : box->buttons())
      fits =
          fits && b->isVisible() && screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
    // A box without the pane counts as not scrolling, so the short text passes with or without
    // one.
    auto* pane = box->findChild<QScrollArea*>("msgbox_text_pane");
    scrolls = pane && pane->verticalScrollBar()->maximum() > 0;
    // Even when only a part is in view, the box must still hold the whole text.
    whole = box->text() == text;
    qttest::saveShot(box, QStringLiteral("qtui_tall_message_box_") + c.name);
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(services->msgBox(text, ui::vbYesNoCancel | ui::vbExclamation,
                             QStringLiteral("保存済みの勤務の変更")),
            ui::vbCancel);
  EXPECT_TRUE(fits);
  EXPECT_EQ(scrolls, c.scrolls);
  EXPECT_TRUE(whole);
}

// The long-line case has 30 times 14, or 420 entries. The last is a single line of 600 entries,
// too tall only once it is wrapped, so counting line breaks would not find it.
INSTANTIATE_TEST_SUITE_P(Texts, TallMessageBox,
                         ::testing::Values(TallBoxCase{"AFewDays", 2, 3, false},
                                           TallBoxCase{"ManyShortLines", 300, 1, true},
                                           TallBoxCase{"FourHundredDaysOnLongLines", 30, 14, true},
                                           TallBoxCase{"OneVeryLongLine", 1, 600, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtServices, InputBoxAnswersAndCancels) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  qttest::whenModal<QInputDialog>([](QInputDialog* d) {
    d->setTextValue("入力値");
    d->accept();
  });
  // Starts as the opposite of what OK must give, so the call has to write it.
  bool cancelled = true;
  EXPECT_EQ(services->inputBox("名前", "題", "初期", &cancelled), "入力値");
  EXPECT_FALSE(cancelled);
  // The flag now holds false from the call before, so cancelling has to set it again.
  qttest::whenModal<QInputDialog>([](QInputDialog* d) { d->reject(); });
  EXPECT_EQ(services->inputBox("名前", "題", "初期", &cancelled), "");
  EXPECT_TRUE(cancelled);
}

// A point on the screen gives that screen's area; one beyond every screen
// the primary screen's.
TEST(QtServices, ScreenAreaIsTheScreenThatShowsThePoint) {
  qtui::QtUiServices services;
  const QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  // The available area leaves out what the desktop keeps for itself, such as a task bar.
  const QRect area = primary->availableGeometry();
  EXPECT_EQ(services.screenArea(area.center()), area);
  // Far enough past the corner to lie outside the primary screen.
  EXPECT_EQ(services.screenArea(area.bottomRight() + QPoint(5000, 5000)), area);
}

TEST(QtServices, ClockMovesAndSleepsReally) {
  qtui::QtUiServices services;
  const qint64 before = services.tickMs();
  services.sleepMs(20);
  // Only the lower bound is checked, since a busy machine may wake the thread later.
  EXPECT_GE(services.tickMs() - before, 20);
}

// A command that stores and then reloads runs pending events midway (its
// splash, its progress): the windows left open hear of both changes once,
// after the command, never halfway through it.
TEST(QtServices, ChangesToldMidCommandReachTheWindowsLeftOpenAfterIt) {
  qtui::QtUiServices services;
  QObject window;
  std::vector<unsigned> told;
  // The follower has to be kept in a variable: the link lasts as long as this object, and a
  // discarded result would end it at once.
  const common::DataFollower follower =
      common::FollowDataChanges(&window, [&told](unsigned changes) { told.push_back(changes); });
  common::TellDataChanged(common::kStoredRowsChanged);
  // Pending events run here as they would for a splash or a progress bar, and the first change
  // must stay undelivered.
  services.doEvents();
  common::TellDataChanged(common::kConditionsReloaded);
  services.doEvents();
  EXPECT_TRUE(told.empty());
  qttest::settle();
  // One call with both bits joined by OR, not two calls.
  EXPECT_EQ(told, std::vector<unsigned>{common::kStoredRowsChanged | common::kConditionsReloaded});
}

// A window closed hears nothing of what was told as it closed, and a
// window hidden and shown again hears then what it missed; a follower that
// has gone hears nothing.
TEST(QtServices, ChangesReachOnlyTheWindowsOpenWhenTheyAreDelivered) {
  qtui::QtUiServices services;
  // Each window misses the change in its own way: one is closed, one is hidden, and the third
  // stays open but loses its follower.
  QWidget closed, hidden, left;
  std::vector<unsigned> toldClosed, toldHidden, toldLeft;
  for (QWidget* w : {&closed, &hidden, &left}) w->show();
  qttest::settle();
  const common::DataFollower a = common::FollowDataChanges(
      &closed, [&toldClosed](unsigned changes) { toldClosed.push_back(changes); });
  const common::DataFollower b = common::FollowDataChanges(
      &hidden, [&toldHidden](unsigned changes) { toldHidden.push_back(changes); });
  {
    // Destroyed at the end of this block, after the change is told and before it is delivered, so
    // the pending notice must not reach a follower that is gone.
    const common::DataFollower c = common::FollowDataChanges(
        &left, [&toldLeft](unsigned changes) { toldLeft.push_back(changes); });
    common::TellDataChanged(common::kConditionsChanged);
  }
  closed.close();
  hidden.hide();
  // Closing and hiding both come before delivery, so what counts is the state of the window at
  // this moment and not when the change was told.
  qttest::settle();
  EXPECT_TRUE(toldClosed.empty());
  EXPECT_TRUE(toldHidden.empty());
  EXPECT_TRUE(toldLeft.empty());
  // The missed change was kept for the hidden window and arrives once it is shown.
  hidden.show();
  qttest::settle();
  EXPECT_EQ(toldHidden, std::vector<unsigned>{common::kConditionsChanged});
  // Open, it is told at once again.
  common::TellDataChanged(common::kStoredRowsChanged);
  qttest::settle();
  // Two entries, since the first change had been delivered before the second was told. Changes are
  // joined only while they wait together.
  EXPECT_EQ(toldHidden,
            (std::vector<unsigned>{common::kConditionsChanged, common::kStoredRowsChanged}));
  EXPECT_TRUE(toldClosed.empty());
}

TEST(QtServices, FocusAndPointerGoToTheControl) {
  QWidget window;
  auto* box = new QLineEdit(&window);
  box->setGeometry(20, 30, 101, 21);
  window.show();
  window.activateWindow();
  qtui::SetFocusAndCursor(box, true);
  // The window system grants activation some time after the request, so the focus is waited for.
  qttest::waitUntil([box] { return QApplication::focusWidget() == box; },
                    "the box to take the focus");
  EXPECT_EQ(QApplication::focusWidget(), box);
  // The pointer goes to the middle of the box: 101 / 2 = 50 and 21 / 2 = 10.
  EXPECT_EQ(QCursor::pos(), box->mapToGlobal(QPoint(50, 10)));
}

TEST(QtServices, MouseClickPressesTheProgramsOwnButton) {
  QWidget window;
  auto* button = new QPushButton("押す", &window);
  button->setGeometry(10, 10, 80, 24);
  window.show();
  // The window must have its final place before a point in it is mapped to the screen.
  qttest::settle();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  // MouseClick takes screen coordinates; (40, 12) is the middle of the 80 by 24 button.
  const QPoint p = button->mapToGlobal(QPoint(40, 12));
  qtui::MouseClick(p.x(), p.y());
  // No events are run in between, so the click must be complete when MouseClick returns.
  EXPECT_EQ(clicks, 1);
}

class FormSize : public testdb::FirstDb {};

// The frame is left out both ways: it is known only once the window has
// been framed, after its size was set.
TEST_F(FormSize, StoredAndLoadedInTwipsOfTheSizeInsideTheFrame) {
  QWidget window;
  window.resize(640, 480);
  window.show();
  // If the frame added nothing, the two sizes would be equal and the test could not tell which one
  // was stored.
  ASSERT_NE(window.frameGeometry().size(), window.size());
  qtui::SaveFormSizeOf(&window, 1);
  long width = 0, height = 0;
  db::LoadFormSize(1, &width, &height);
  // A twip is 1/1440 inch, so a pixel at 96 dpi is 15 twips: 640 by 480 is stored as 9600 by 7200.
  EXPECT_EQ(width, 640 * 15);
  EXPECT_EQ(height, 480 * 15);
  // Never shown, so it has no frame yet when the size is set, as a window has when it loads its
  // size before opening.
  QWidget unframed;
  qtui::LoadFormSizeInto(&unframed, 1);
  EXPECT_EQ(unframed.size(), QSize(640, 480));
}

// Another program's write keeps the size from being read: the window keeps
// the size it has, not the sixth of the screen a row without a size gives.
TEST_F(FormSize, ASizeThatCannotBeReadLeavesTheWindowsOwn) {
  QWidget window;
  window.resize(700, 500);
  {
    testsupport::HeldForOneRead held(db::Cn(), 1, {}, QStringLiteral("T_書式_画面"));
    qtui::LoadFormSizeInto(&window, 1);
    // Makes sure that the load ran into the held table; without that, an unchanged size would
    // prove nothing.
    ASSERT_TRUE(held.met());
  }
  EXPECT_EQ(window.size(), QSize(700, 500));
}

}  // namespace
