/*
 * Tests the message window in two ways: built directly from a packed request string, and opened
 * through common::MyMsgBox, which returns the answer as a number. MyMsgBox waits until its window
 * ends, so a handler left with whenModal beforehand presses the buttons or keys. Countdowns run on
 * a clock the tests set by hand: they move clockMs and call countdownTick(), with no real waiting.
 * Tests that press a button run on a database fixture, since the press stores the window's size
 * there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/file_routines.h"
#include "common/msg_box.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/first_db_fixture.h"
#include "db/settings_store.h"
#include "qtui/msg_box_window.h"
#include "support/case_printer.h"
#include "support/other_writer.h"

namespace {

using qtui::MsgBoxWindow;

// Packs its arguments into the one string that MsgBoxWindow's constructor takes. Each highlight
// word goes with the colour at the same index, where -1 stands for no colour given.
QString request(const QString& text, long style, int autoCloseMs = 0, long mode = -1,
                std::array<QString, 3> highlight = {}, std::array<long, 3> colour = {-1, -1, -1}) {
  common::MsgBoxParam p;
  p.text = text;
  p.buttons = style;
  p.title = "題名";
  p.autoCloseMs = autoCloseMs;
  p.textMode = mode;
  p.highlight = highlight;
  p.colour = colour;
  return common::joinMsgBoxParam(p);
}

QStringList shownCaptions(const MsgBoxWindow& w) {
  QStringList out;
  // Asks isHidden and not isVisible: the window itself may not be shown yet, and until it is,
  // isVisible is false for every button.
  for (int i = 0; i < 3; ++i)
    if (!w.button(i)->isHidden()) out << w.button(i)->text();
  return out;
}

struct StyleCase {
  long style;
  QStringList captions;
  int defaultIndex;  // -1: no button
};
void PrintTo(const StyleCase& c, std::ostream* os) {
  testsupport::printFields(os, c.style, c.captions, c.defaultIndex);
}

class MsgBoxStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MsgBoxStyles, ShowsTheButtonSetWithItsDefault) {
  const StyleCase& c = GetParam();
  MsgBoxWindow w(request("本文", c.style));
  EXPECT_EQ(shownCaptions(w), c.captions);
  if (c.defaultIndex < 0) {
    EXPECT_EQ(w.defaultButton(), nullptr);
  } else {
    EXPECT_EQ(w.defaultButton(), w.button(c.defaultIndex));
  }
  // The strip ends at the last button shown, so the set is centred.
  if (!c.captions.isEmpty()) {
    // The buttons of a set fill the indices from 0 without a gap, so the last one shown is at the
    // number of captions less one.
    const QPushButton* last = w.button(static_cast<int>(c.captions.size()) - 1);
    EXPECT_EQ(w.buttonStrip()->width(), last->x() + last->width());
    // Twice the left margin plus the strip's width makes the window's width when centred. An odd
    // remainder costs one pixel: a strip of 200 in a window of 401 stands at 100, giving 400.
    EXPECT_NEAR(w.buttonStrip()->x() * 2 + w.buttonStrip()->width(), w.width(), 1);
  }
}

// The low part of the style picks the button set, and 256 or 512 added moves the default to the
// second or third button: 257 is 1 + 256, 515 is 3 + 512. 4096, alone or with 65536 (69632),
// leaves set 0 with its first button. Style 5 has neither buttons nor a default.
INSTANTIATE_TEST_SUITE_P(
    All, MsgBoxStyles,
    ::testing::Values(StyleCase{0, {"Ok"}, 0}, StyleCase{1, {"Ok", "Cancel"}, 0},
                      StyleCase{2, {"中止", "再試行", "無視"}, 0},
                      StyleCase{3, {"はい", "いいえ", "キャンセル"}, 0},
                      StyleCase{4, {"はい", "いいえ"}, 0}, StyleCase{5, {}, -1},
                      StyleCase{257, {"Ok", "Cancel"}, 1},
                      StyleCase{515, {"はい", "いいえ", "キャンセル"}, 2},
                      StyleCase{4096, {"Ok"}, 0}, StyleCase{69632, {"Ok"}, 0}));

// Every button of every set, pressed through MyMsgBox on the Qt services,
// gives its answer.
struct PressCase {
  long style;
  int index;
  int answer;
};
void PrintTo(const PressCase& c, std::ostream* os) {
  testsupport::printFields(os, c.style, c.index, c.answer);
}

// Pressing a button stores the window's size in the database.
class MsgBoxDb : public testdb::FirstDb {};
class MsgBoxPress : public testdb::FirstDb, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MsgBoxPress, MyMsgBoxReturnsTheAnswerOfThePressedButton) {
  const PressCase& c = GetParam();
  qttest::ScopedServices<qtui::QtUiServices> services;
  qttest::whenModal<MsgBoxWindow>([&](MsgBoxWindow* w) { w->button(c.index)->click(); });
  EXPECT_EQ(common::MyMsgBox("本文", c.style, "題名"), c.answer);
  // After a press, MsgBoxBuf holds the caption of the pressed button, which is checked against the
  // caption list of the style.
  EXPECT_EQ(shell::state().MsgBoxBuf.toString(), qtui::msgBoxCaptions(c.style)[c.index]);
}

// The answer follows the button's meaning, not its place: cancel gives 2 both as the second button
// of style 1 and as the third of style 3, and yes gives 6 in styles 3 and 4.
INSTANTIATE_TEST_SUITE_P(All, MsgBoxPress,
                         ::testing::Values(PressCase{0, 0, 1}, PressCase{1, 0, 1},
                                           PressCase{1, 1, 2}, PressCase{2, 0, 3},
                                           PressCase{2, 1, 4}, PressCase{2, 2, 5},
                                           PressCase{3, 0, 6}, PressCase{3, 1, 7},
                                           PressCase{3, 2, 2}, PressCase{4, 0, 6},
                                           PressCase{4, 1, 7}));

TEST_F(MsgBoxDb, EnterAnswersTheSecondButtonWhenItIsTheDefault) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  qttest::whenModal<MsgBoxWindow>([](MsgBoxWindow* w) {
    // The default button takes the focus shortly after the window is up.
    qttest::waitUntil([w] { return w->focusWidget() == w->defaultButton(); },
                      "the default button to take the focus");
    // Sent to the window and not to the button, so the window itself has to pass Enter on to its
    // default button. Before the focus has settled there, the key could come too early, hence the
    // wait.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
  });
  // Style 257 has Ok and Cancel with the second as default, so Enter gives 2.
  EXPECT_EQ(common::MyMsgBox("本文", 257), 2);
}

TEST(MsgBoxWindow, CountdownClosesWithoutAnswerAndShowsTheSeconds) {
  qttest::ScopedServices<qttest::FakeClockQtUi> services;
  QStringList seconds;
  qttest::whenModal<MsgBoxWindow>([&](MsgBoxWindow* w) {
    // Steps of 100 ms up to the limit. What remains is rounded up to whole seconds: at 900 ms 4100
    // remain and show "5", at 1000 ms 4000 remain and show "4". The last step reaches 5000 and
    // closes the window.
    for (int t = 100; t <= 5000; t += 100) {
      services->clockMs = t;
      w->countdownTick();
      // Keeps a reading only when it differs from the one before, so ten ticks within a second
      // leave one entry.
      if (seconds.isEmpty() || seconds.last() != w->timeBox()->text())
        seconds << w->timeBox()->text();
    }
  });
  // The body holds a caption: the reply is still 0, the request is kept.
  EXPECT_EQ(common::MyMsgBox("Ok", 0, "", 0, 0, 5000), 0);
  // The seconds that remain, counted up: "5" at the start, "1" in the last one.
  EXPECT_EQ(seconds, (QStringList{"5", "4", "3", "2", "1"}));
  // MsgBoxBuf still holds the request, where character 1 follows the text. A body that reads "Ok"
  // must not pass for the caption a pressed Ok button would leave there.
  EXPECT_TRUE(shell::state().MsgBoxBuf.toString().startsWith(QString("Ok") + QChar(1)));
}

TEST_F(MsgBoxDb, AClickInTheMessageStopsTheCountdownForGood) {
  // The fixture's scripted services supply the time here, so setting clockMs moves this window's
  // countdown. At 1200 ms, 3800 of 5000 remain, shown as "4".
  ui::ScriptedUi& clock = *m_ui;
  MsgBoxWindow w(request("本文", 0, 5000));
  w.show();
  clock.clockMs = 1200;
  w.countdownTick();
  EXPECT_EQ(w.timeBox()->text(), "4");
  // Built by hand and sent to the text box's viewport, the part of a scroll area that receives
  // mouse presses.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.richBox()->viewport(), &press);
  EXPECT_FALSE(w.countdownRunning());
  EXPECT_EQ(w.timeBox()->text(), "");
  // Twice the countdown's length: the tick must do nothing once the countdown is stopped, while
  // the button still answers.
  clock.clockMs = 10000;
  w.countdownTick();
  EXPECT_TRUE(w.isVisible());
  w.button(0)->click();
  EXPECT_EQ(w.answer(), "Ok");
}

TEST(MsgBoxWindow, WithoutButtonsOnlyTheCountdownEndsTheWindow) {
  qttest::ScopedServices<qttest::FakeClockQtUi> services;
  qttest::whenModal<MsgBoxWindow>([&](MsgBoxWindow* w) {
    // The time is set to the limit itself, 2000 ms, and one tick there must already end the
    // window, with the answer 0.
    services->clockMs = 2000;
    w->countdownTick();
  });
  EXPECT_EQ(common::MyMsgBox("本文", 7, "", 0, 0, 2000), 0);
}

// Esc leaves every kind of window open, with and without buttons and a
// countdown; the close box still closes it without an answer.
class MsgBoxEsc : public ::testing::TestWithParam<long> {};

TEST_P(MsgBoxEsc, EscLeavesTheWindowOpenAndTheCloseBoxClosesIt) {
  MsgBoxWindow w(request("本文", GetParam(), 5000));
  w.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Esc goes first to the text box and then to the window, since a key reaches whichever has the
  // focus and neither may close the window with it.
  QApplication::sendEvent(w.richBox(), &esc);
  QApplication::sendEvent(&w, &esc);
  EXPECT_TRUE(w.isVisible());
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.answer(), "");
}

// The generated names use the style number, so a failure tells which button set it came from.
INSTANTIATE_TEST_SUITE_P(Styles, MsgBoxEsc, ::testing::Values(0, 1, 2, 3, 4, 5, 257),
                         [](const ::testing::TestParamInfo<long>& info) {
                           return "Style" + std::to_string(info.param);
                         });

QColor colourAt(QTextEdit* box, int position) {
  // Without a selection, charFormat tells the format of the character before the cursor. The
  // cursor is therefore set one place further: to read character 0 it stands at 1.
  QTextCursor c(box->document());
  c.setPosition(position + 1);
  return c.charFormat().foreground().color();
}

TEST(MsgBoxWindow, HighlightsColourEveryOccurrence) {
  const QString text = "エラー: 1\r\n警告 と エラー\r\nエラー";
  // The first word has no colour of its own (-1) and must come out red. The second's 0xFF0000 is
  // blue, as colours are stored blue-green-red. The third word does not occur in the text and must
  // do no harm.
  MsgBoxWindow w(request(text, 0, 0, -1, {"エラー", "警告", "なし"}, {-1, 0xFF0000, 0x00FF00}));
  QTextEdit* box = w.richBox();
  // Positions are sought in the box's own text, not in the string passed in: each carriage return
  // and line feed becomes a single line break there, so later positions differ.
  const QString doc = box->toPlainText();
  int found = 0;
  for (int at = doc.indexOf("エラー"); at >= 0; at = doc.indexOf("エラー", at + 1), ++found)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(colourAt(box, at + k), QColor(255, 0, 0)) << at;
  EXPECT_EQ(found, 3);
  EXPECT_EQ(colourAt(box, doc.indexOf("警告")), QColor(0, 0, 255));
  EXPECT_NE(colourAt(box, doc.indexOf("と")), QColor(255, 0, 0));
  EXPECT_FALSE(box->isHidden());
  EXPECT_TRUE(w.plainBox()->isHidden());
}

TEST(MsgBoxWindow, PlainModeShowsTheTextUncoloured) {
  MsgBoxWindow w(request("エラー\r\n二行目", 0, 0, 1, {"エラー"}, {-1}));
  EXPECT_TRUE(w.richBox()->isHidden());
  EXPECT_FALSE(w.plainBox()->isHidden());
  EXPECT_EQ(w.plainBox()->toPlainText(), "エラー\n二行目");
}

TEST(MsgBoxWindow, SelectAllAndCopyGoThroughTheRealClipboard) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  MsgBoxWindow w(request("一行目\r\n二行目", 0));
  w.show();
  // A known earlier text, so that a copy that does nothing would be noticed.
  services->setClipboardText("前の内容");
  w.copySelection();
  EXPECT_EQ(services->clipboardText(), qtui::boxCopyText("題名", "一行目\r\n二行目"));
  w.selectAll();
  w.copySelection();
  // The selected text comes back with carriage return and line feed, as the caller gave it, though
  // a text box holds a single line break between lines.
  EXPECT_EQ(services->clipboardText(), "一行目\r\n二行目");
}

// A report such as the list of runs of days off, shown in the message
// window by the program's services: Ctrl+C with nothing selected copies the
// whole report as the boxes copy themselves, at the buttons and in the text;
// with text selected (Ctrl+A), that text.
class MsgBoxCopy : public testdb::FirstDb, public ::testing::WithParamInterface<long> {};

TEST_P(MsgBoxCopy, CtrlCWithNothingSelectedCopiesTheWholeReport) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  const QString report = QStringLiteral("連休個数\r\n 101 青木   2\r\n 102 朝倉   1");
  const QString whole = QStringLiteral(
                            "---------------------------\r\n連休個数一覧\r\n"
                            "---------------------------\r\n") +
                        report + QStringLiteral("\r\n---------------------------\r\n");
  QStringList copied;
  qttest::whenModal<MsgBoxWindow>([&](MsgBoxWindow* w) {
    // The first copy is meant to happen at a button, so it waits until the default button really
    // has the focus.
    qttest::waitUntil([w] { return QApplication::focusWidget() == w->defaultButton(); },
                      "the default button to take the focus");
    // Puts a known text on the clipboard before each key press, so a copy that fails shows up as
    // that text and not as the result of the copy before. The key goes to whatever has the focus
    // at that moment.
    const auto copy = [&copied] {
      QGuiApplication::clipboard()->setText(QStringLiteral("前の内容"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
      copied << QGuiApplication::clipboard()->text();
    };
    copy();
    // Mode 1 shows the report in the plain box, the other in the coloured one; the click must land
    // in the box that is shown.
    QAbstractScrollArea* text =
        GetParam() == 1 ? static_cast<QAbstractScrollArea*>(w->plainBox()) : w->richBox();
    // The click moves the focus into the text without selecting anything, which makes the second
    // copy a whole report again.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    qttest::waitUntil([text] { return text->hasFocus(); }, "the text to take the focus");
    copy();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    copy();
    w->button(0)->click();
  });
  common::MyMsgBox(report, ui::vbOKOnly, QStringLiteral("連休個数一覧"), 600, 500, 0, QString(), -1,
                   QString(), -1, QString(), -1, GetParam());
  // In order: at the button, in the text with nothing selected, and after Ctrl+A. Only the last
  // leaves out the title and the ruled lines.
  EXPECT_EQ(copied, (QStringList{whole, whole, report}));
}

// Names are given because gtest allows only letters, digits and underscores in them, and -1 would
// bring in a minus sign.
INSTANTIATE_TEST_SUITE_P(TextModes, MsgBoxCopy, ::testing::Values(-1, 1),
                         [](const ::testing::TestParamInfo<long>& info) {
                           return info.param == 1 ? "Plain" : "Coloured";
                         });

// Its own size, not written at its close while another program writes the
// file, is bookkeeping: logged, and no box tells it as an operation left
// undone.
TEST_F(MsgBoxDb, ItsOwnSizeThatCannotBeWrittenIsOnlyLogged) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  // The other process holds an exclusive transaction open on the same file, so storing the
  // window's size at its close cannot succeed.
  testsupport::OtherProcessWriter other(
      dbFile(), "BEGIN EXCLUSIVE; UPDATE T_PrimeData SET 説明 = '書きかけ'");
  // Every window shown modally is answered and counted, a box of a failure
  // too.
  QStringList shown;
  QTimer answering;
  answering.setInterval(5);
  QObject::connect(&answering, &QTimer::timeout, [&shown] {
    // The timer also fires inside the event loop a modal window runs, so it reaches the message
    // window and any box that would follow it.
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    shown << w->windowTitle();
    if (auto* box = dynamic_cast<MsgBoxWindow*>(w))
      box->button(0)->click();
    else
      w->close();
  });
  answering.start();
  common::MyMsgBox("本文", 0, "題名", 640, 300);
  // Lets what is still queued run while the timer is answering, so a box that comes late is
  // counted as well.
  qttest::settle();
  answering.stop();
  // One title means one window: a box about the failed write would add a second entry.
  EXPECT_EQ(shown, QStringList{"題名"});
  EXPECT_TRUE(common::MyFileRead(m_dir.path() + QStringLiteral("/log/log.txt"))
                  .contains(QStringLiteral("メッセージ画面のサイズを保存していません")));
}

// The size inside the frame both ways, so that a window opened again at its
// stored size keeps it under a frame.
TEST_F(MsgBoxDb, TakesTheSizeTheCallerGivesAndStoresItsOwn) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  QSize seen;
  // Each opening passes on the size the one before stored. If the frame were counted in on one
  // side only, the size would drift from 640 by 300, and three openings would show it.
  long width = 640, height = 300;
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE(opening);
    qttest::whenModal<MsgBoxWindow>([&](MsgBoxWindow* w) {
      // The check needs a real frame around the window: without one, the inner and outer sizes are
      // equal and a mix-up of the two could not be seen.
      EXPECT_NE(w->frameGeometry().size(), w->size());
      seen = w->size();
      w->button(0)->click();
    });
    common::MyMsgBox("本文", 0, "", width, height);
    EXPECT_EQ(seen, QSize(640, 300));
    width = db::GetDt("T_設定値", "幅_MyMsgBox").toLong();
    height = db::GetDt("T_設定値", "高_MyMsgBox").toLong();
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 300);
  }
  qttest::whenModal<MsgBoxWindow>([&](MsgBoxWindow* w) {
    seen = w->size();
    w->button(0)->click();
  });
  // A height of 0 is not taken as it stands, even with a width given.
  common::MyMsgBox("本文", 0, "", 400, 0);
  EXPECT_NE(seen, QSize(400, 0));
}

}  // namespace
