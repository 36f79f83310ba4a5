// The generator's windows offscreen on a roster of the screen: the
// optimiser's progress window and its launcher, the creation's progress
// window with the time limit, the feasibility window and the re-adjust tool.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/shift_lookup.h"
#include "generator/feasibility.h"
#include "generator/generator_state.h"
#include "generator/optimize_window.h"
#include "generator/time_limit.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "support/case_printer.h"
#include "support/diag_roster_fixture.h"
#include "views/analysis_window.h"
#include "views/creation_progress_window.h"
#include "views/generator_windows.h"
#include "views/optimize_progress_window.h"
#include "views/optimize_weights_window.h"
#include "views/readjust_window.h"

namespace {

model::PeriodState& p() { return model::period(); }

// Sends only the press, straight to the widget at (2, 2), and returns once it has been handled.
// The countdown windows must react to the press alone.
void press(QWidget* w) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class GeneratorWindows : public testsupport::DiagRoster {
 protected:
  void SetUp() override {
    DiagRoster::SetUp();
    if (HasFatalFailure()) return;
    views::InstallGeneratorWindows();
  }
  // Both progress windows are shared by the whole program. They are unloaded before the base
  // fixture clears up, or the next test would start with them open.
  void TearDown() override {
    generator::UnloadOptimizeWindow();
    generator::UnloadProgressWindow();
    DiagRoster::TearDown();
  }
  QStringList titles() { return m_ui->titles(QStringLiteral("msgBox")); }
  // Reads one column of the settings row from the database, so it sees what was stored and not
  // what a box shows. Without a row the result is an empty string, and a stored Null reads as
  // "<null>".
  QString setting(const char* column) {
    return rows(QStringLiteral("SELECT ") + QString::fromUtf8(column) +
                QStringLiteral(" FROM T_基本設定"))
        .value(0);
  }
};

// ---- frm最適化 -------------------------------------------------------------

TEST_F(GeneratorWindows, OptimizeWindowFadesInOnTheClockAndKeepsItsHandle) {
  // Message, score and bar are set before the window exists; showing it must pick them up from the
  // stored state.
  p().ProgressPos = 2;
  generator::SetOptimizeMessage(QStringLiteral("ランダム交換中"));
  generator::SetOptimizeScore(12.5f);
  generator::SetOptimizeBar(1, 31, 7);
  generator::ShowOptimizeWindow();
  views::frm最適化* w = views::optimizeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(generator::state().OptimizeWnd, reinterpret_cast<quintptr>(w));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->lblMsg->text(), QStringLiteral("ランダム交換中"));
  EXPECT_EQ(w->lbl標準偏差->text(), generator::frm最適化().lbl標準偏差);
  EXPECT_TRUE(w->lbl標準偏差->text().contains(QStringLiteral("12.5")));
  EXPECT_EQ(w->Prg->value(), 7);
  EXPECT_EQ(w->Prg->maximum(), 31);
  // On the scripted 1920 x 1080 screen, place setting 2 means the bottom right corner with a
  // margin of 50 on both sides.
  EXPECT_EQ(w->pos(), QPoint(1920 - w->width() - 50, 1080 - w->height() - 50));
  // Nothing shows for the first second, then the alpha rises by one every 4 ms: at 1400 it is 400
  // / 4 = 100 of 255, at 2000 it is 250, and past 2000 the window is opaque.
  const struct {
    qint64 elapsed;
    double opacity;
  } fades[] = {{0, 0}, {1000, 0}, {1400, 100 / 255.0}, {2000, 250 / 255.0}, {2001, 1}};
  for (const auto& f : fades) {
    m_ui->clockMs = f.elapsed;
    w->Timer1_Timer();
    // The tolerance is smaller than one alpha step, 1 / 255 or about 0.0039, so being off by one
    // step fails.
    EXPECT_NEAR(w->windowOpacity(), f.opacity, 0.003) << f.elapsed;
  }
  qttest::saveShot(w, "optimize_progress");
  // Unloading has to clear the stored handle too, or it would point to a deleted window.
  generator::UnloadOptimizeWindow();
  EXPECT_EQ(views::optimizeWindow(), nullptr);
  EXPECT_EQ(generator::state().OptimizeWnd, 0u);
}

TEST_F(GeneratorWindows, OptimizeStopAsksAndOnlyYesStops) {
  generator::ShowOptimizeWindow();
  views::frm最適化* w = views::optimizeWindow();
  ASSERT_NE(w, nullptr);
  // Each answer is queued just before its click. No must leave the flag at 0; Yes sets it to -1.
  m_ui->msgBoxAnswers = {ui::vbNo};
  w->cmd中止->click();
  EXPECT_EQ(shell::state().StopFlag, 0);
  m_ui->msgBoxAnswers = {ui::vbYes};
  w->cmd中止->click();
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            QStringList(2, QStringLiteral("中止しますか？")));
  EXPECT_EQ(titles(), QStringList(2, QStringLiteral("中止確認")));
  // The second button, No, is the default, so a stray Enter does not stop the run.
  EXPECT_EQ(m_ui->shown[0].style, ui::vbYesNo + ui::vbDefaultButton2);
}

// ---- frm最適化荷重設定 -------------------------------------------------------

class Launcher : public GeneratorWindows {
 protected:
  // Sets the shared value first, because the window reads it on loading to choose its button. The
  // load timer is then fired by hand, so no event loop has to run.
  views::frm最適化荷重設定* open(const QString& msgBoxBuf) {
    shell::state().MsgBoxBuf = msgBoxBuf;
    window = static_cast<views::frm最適化荷重設定*>(views::make最適化荷重設定());
    window->show();
    window->Timer_Load_Timer();
    return window;
  }
  void TearDown() override {
    // If the window has already deleted itself the pointer is null and the delete does nothing.
    delete window.data();
    GeneratorWindows::TearDown();
  }
  // Turns null when the window is deleted, so the tests can tell whether it is gone.
  QPointer<views::frm最適化荷重設定> window;
};

TEST_F(Launcher, PreselectsTheButtonOfTheSharedValueWithItsSavedCount) {
  // The saved counts are "5,1,10,", one place per button: 0 gives 5, 1 gives 1 and 2 gives 10. A
  // value beyond the buttons, or one that is no number, falls back to button 0.
  const struct {
    const char* buf;
    int button;
    QString count;
  } cases[] = {{"1", 1, QStringLiteral("1")},
               {"2", 2, QStringLiteral("10")},
               {"7", 0, QStringLiteral("5")},
               {"abc", 0, QStringLiteral("5")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buf);
    views::frm最適化荷重設定* w = open(QString::fromUtf8(c.buf));
    EXPECT_EQ(w->preselected(), c.button);
    EXPECT_EQ(w->cmd試行回数->currentText(), c.count);
    EXPECT_EQ(w->cmd最適化[c.button]->palette().color(QPalette::Button), QColor(236, 236, 255));
    EXPECT_TRUE(w->Timer_Go->isActive());
    // Deleted in each round so that the next one loads afresh; the guarded pointer clears itself,
    // and TearDown does not delete twice.
    delete w;
  }
}

TEST_F(Launcher, CountdownPressesThePreselectedButtonAfterSevenSeconds) {
  // All counts start at 0, so the result shows that only the third place, that of button 2, was
  // written.
  exec(QStringLiteral("UPDATE T_基本設定 SET 最適化試行回数='0,0,0,'"));
  views::frm最適化荷重設定* w = open(QStringLiteral("2"));
  w->cmd試行回数->setEditText(QStringLiteral("3"));
  // The label shows the whole seconds left plus one: after 4000 ms 3000 remain, which gives 4, and
  // after 6900 ms only 100 remain, which gives 1 and turns red.
  m_ui->clockMs += 4000;
  w->Timer_Go_Timer();
  EXPECT_EQ(w->lblTime->text(), QStringLiteral("4"));
  EXPECT_EQ(w->lblTime->palette().color(QPalette::WindowText), QColor(Qt::black));
  m_ui->clockMs += 2900;
  w->Timer_Go_Timer();
  EXPECT_EQ(w->lblTime->text(), QStringLiteral("1"));
  EXPECT_EQ(w->lblTime->palette().color(QPalette::WindowText), QColor(Qt::red));
  qttest::saveShot(w, "optimize_launcher");
  // Exactly 7000 ms have now passed, and this tick presses the button. The run takes place inside
  // the call.
  m_ui->clockMs += 100;
  w->Timer_Go_Timer();
  // The random exchange ran its three rounds and the window went.
  EXPECT_EQ(setting("最適化試行回数"), QStringLiteral("0,0,3,"));
  EXPECT_EQ(shell::state().StopFlag, -1);
  // The window deletes itself later, which needs an event loop. Sending the deferred deletes by
  // hand takes its place here.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(Launcher, AClickStopsTheCountdownAndRestoresTheCaption) {
  views::frm最適化荷重設定* w = open(QStringLiteral("0"));
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("カウントダウン停止")));
  // The window, the time label and the frame each receive their own presses, so each must stop the
  // countdown. The timer is restarted for each to prove it.
  for (QWidget* surface : {static_cast<QWidget*>(w), static_cast<QWidget*>(w->lblTime),
                           static_cast<QWidget*>(w->fr最適化)}) {
    w->Timer_Go->start();
    press(surface);
    EXPECT_FALSE(w->Timer_Go->isActive());
  }
  EXPECT_EQ(w->windowTitle(), QStringLiteral("最適化荷重設定"));
  EXPECT_TRUE(w->lblTime->isHidden());
  // Well past the seven seconds. A late tick must start nothing, and the stored counts stay as
  // they were.
  m_ui->clockMs += 10000;
  w->Timer_Go_Timer();
  EXPECT_FALSE(window.isNull());
  EXPECT_EQ(setting("最適化試行回数"), QStringLiteral("5,1,10,"));
}

// The order is that of the weight boxes: entry i is the column that box i of cmb最適化荷重 is saved to.
// The tests rely on this to pair a box with its column.
const char* const kWeightColumns[13] = {
    "荷重_総勤務日数_今期", "荷重_各勤務日数_今期", "荷重_休日出勤_今期", "荷重_総勤務日数",
    "荷重_各勤務日数",      "荷重_休日出勤",        "荷重_休日勤務_今期", "荷重_休日勤務",
    "荷重_休み曜日_今期",   "荷重_単勤総数_今期",   "荷重_単休総数_今期", "荷重_単勤分散_今期",
    "荷重_単休分散_今期"};

TEST_F(Launcher, DefaultAndMinimumValuesAreWrittenAtOnce) {
  // Button 0 writes 10 to the first nine weights and 1 to the last four; button 1 writes 0 to all
  // thirteen. The multipliers follow with 10 and 0.
  const struct {
    int button;
    QStringList weights;
    QString multiplier;
  } cases[] = {{0,
                {"10", "10", "10", "10", "10", "10", "10", "10", "10", "1", "1", "1", "1"},
                QStringLiteral("10")},
               {1, QStringList(13, QStringLiteral("0")), QStringLiteral("0")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Every column starts at 77, which neither button writes, so a column that was left out shows
    // up.
    QString set =
        QStringLiteral("荷重_優先勤務=1, 荷重_優先勤務倍率_今期=77, 荷重_優先勤務倍率=77");
    for (const char* column : kWeightColumns)
      set += QStringLiteral(", %1=77").arg(QString::fromUtf8(column));
    exec(QStringLiteral("UPDATE T_基本設定 SET ") + set);
    views::frm最適化荷重設定* w = open(QStringLiteral("0"));
    EXPECT_EQ(w->cmb最適化荷重[0]->currentText(), QStringLiteral("77"));
    EXPECT_EQ(w->cmb優先勤務->currentText(), common::GetShiftAbbr(1));
    w->cmd値設定_荷重[c.button]->click();
    // Read while the window is still open, which proves that the button itself saves.
    QStringList stored;
    for (const char* column : kWeightColumns) stored << setting(column);
    EXPECT_EQ(stored, c.weights);
    EXPECT_EQ(setting("荷重_優先勤務"), QStringLiteral("0"));
    EXPECT_EQ(setting("荷重_優先勤務倍率_今期"), c.multiplier);
    EXPECT_EQ(setting("荷重_優先勤務倍率"), c.multiplier);
    delete w;
  }
  EXPECT_TRUE(titles().isEmpty());
}

TEST_F(Launcher, WeightsTakeDigitsOnlyAndThePriorityBoxesNoTyping) {
  views::frm最適化荷重設定* w = open(QStringLiteral("0"));
  // Each character goes as the text of an unknown key, so the box has to judge the text and not
  // the key code.
  auto type = [](QWidget* target, const QString& keys) {
    for (QChar k : keys) {
      QKeyEvent e(QEvent::KeyPress, k.unicode() == u'\b' ? Qt::Key_Backspace : Qt::Key_unknown,
                  Qt::NoModifier, QString(k));
      QApplication::sendEvent(target, &e);
    }
  };
  QLineEdit* weight = w->cmb最適化荷重[0]->lineEdit();
  weight->clear();
  // a, - and x are dropped, leaving 123, and the backspace takes the 3.
  type(weight, QStringLiteral("a1-2x3\b"));
  EXPECT_EQ(weight->text(), QStringLiteral("12"));
  // Typing in a closed selection box normally jumps to a matching entry. The index must not move.
  const int shown = w->cmb優先勤務倍率[0]->currentIndex();
  type(w->cmb優先勤務倍率[0], QStringLiteral("25"));
  EXPECT_EQ(w->cmb優先勤務倍率[0]->currentIndex(), shown);
}

// A weight or trial count is refused, naming its box, when it is no number
// or one that its column cannot hold: nothing starts and nothing of it is
// stored. Full-width digits are the number they show.
struct LaunchEntryCase {
  const char* name;
  int box;  // 0 the first weight, 1 the trial count
  const char* typed;
  const char* refusal;  // the refusal; "" when the run starts
  const char* counts;   // 最適化試行回数 afterwards
};
// Prints the name and the typed text, so a failing entry can be read from the report.
void PrintTo(const LaunchEntryCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.typed);
}

class LaunchEntry : public Launcher, public ::testing::WithParamInterface<LaunchEntryCase> {};

TEST_P(LaunchEntry, IsTakenAsItsNumberOrRefusedNamingTheBox) {
  const LaunchEntryCase& c = GetParam();
  // A known weight is stored first, so that a refused one which reached the database would be
  // seen.
  exec(QStringLiteral("UPDATE T_基本設定 SET 荷重_総勤務日数_今期=77"));
  views::frm最適化荷重設定* w = open(QStringLiteral("2"));
  QComboBox* box = c.box == 0 ? w->cmb最適化荷重[0] : w->cmd試行回数;
  box->lineEdit()->clear();
  box->setEditText(QString::fromUtf8(c.typed));
  QTest::mouseClick(w->cmd最適化[2], Qt::LeftButton);
  // An empty refusal in the case stands for a run that starts, with no message at all.
  const bool refused = *c.refusal != 0;
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            refused ? QStringList{QString::fromUtf8(c.refusal)} : QStringList());
  EXPECT_EQ(setting("荷重_総勤務日数_今期"), QStringLiteral("77"));
  EXPECT_EQ(setting("最適化試行回数"), QString::fromUtf8(c.counts));
  // Only a refusal leaves the window open. Visibility is tested as well, since a closed window may
  // still be waiting for its deferred delete.
  EXPECT_EQ(!window.isNull() && window->isVisible(), refused);
}

// 2147483648 is one more than a signed 32-bit integer holds. A full-width ２ is stored as 2, and an
// empty count is taken as 0 and starts a run without rounds. Only the third place of the counts
// can change, as every case uses button 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchEntry,
    ::testing::Values(
        LaunchEntryCase{"WeightOfTenDigits", 0, "9999999999",
                        "「全勤務種別の合計総日数　今期」の 9999999999 は保存できません。\r\n"
                        "-2147483648～2147483647 の整数を入力して下さい。",
                        "5,1,10,"},
        LaunchEntryCase{"CountJustBeyondTheLongRange", 1, "2147483648",
                        "「試行回数」の 2147483648 は保存できません。\r\n"
                        "-2147483648～2147483647 の整数を入力して下さい。",
                        "5,1,10,"},
        LaunchEntryCase{"CountThatIsNoNumber", 1, "abc",
                        "「試行回数」の abc は保存できません。\r\n"
                        "-2147483648～2147483647 の整数を入力して下さい。",
                        "5,1,10,"},
        LaunchEntryCase{"CountInFullWidth", 1, "２", "", "5,1,2,"},
        LaunchEntryCase{"EmptyCountRunsNoRound", 1, "", "", "5,1,0,"}),
    [](const auto& info) { return std::string(info.param.name); });

// The weight box's text selected and typed over key by key; \b is BackSpace,
// other keys go as the text they type.
void typeIntoWeight(views::frm最適化荷重設定* w, int box, const QString& keys) {
  QLineEdit* e = w->cmb最適化荷重[box]->lineEdit();
  // Key events need a real focus here, and it can arrive late, hence the activation, the click and
  // the wait.
  w->activateWindow();
  QApplication::setActiveWindow(w);
  QTest::mouseClick(e, Qt::LeftButton);
  qttest::waitUntil([e] { return e->hasFocus(); }, "the weight to take the focus");
  // Keys go where the user's keys go: to the widget that has the focus.
  QWidget* focused = QApplication::focusWidget();
  // Selects the old text, so the first key replaces it and a single backspace empties the box.
  QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
  for (QChar k : keys) {
    if (k == u'\b') {
      QTest::keyClick(focused, Qt::Key_Backspace);
      continue;
    }
    // Sent as text with press and release, because a full-width digit has no key code of its own.
    QTest::sendKeyEvent(QTest::Press, focused, Qt::Key_unknown, QString(k), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, focused, Qt::Key_unknown, QString(k), Qt::NoModifier);
  }
}

// A weight emptied key by key is no number: refused naming its box by
// either button that saves the weights, and the weight stored before stays.
struct BlankWeightCase {
  const char* name;
  int box;
  bool start;         // the start button; else キャンセル
  const char* named;  // in the refusal; "" for a weight stored blank, which the blank keeps
};
// The name says which box and which button the case uses.
void PrintTo(const BlankWeightCase& c, std::ostream* os) { *os << c.name; }

class BlankWeight : public Launcher, public ::testing::WithParamInterface<BlankWeightCase> {};

TEST_P(BlankWeight, IsRefusedNamingTheBoxAndTheStoredWeightStays) {
  const BlankWeightCase& c = GetParam();
  const QString column = QString::fromUtf8(kWeightColumns[c.box]);
  // An empty label marks the case whose column is already Null; there the blank changes nothing
  // and has to pass without a message.
  const bool storedBlank = *c.named == 0;
  const QString earlier = storedBlank ? QStringLiteral("<null>") : QStringLiteral("77");
  // The starting value is either Null or 77, and in both cases it must still be there at the end.
  exec(QStringLiteral("UPDATE T_基本設定 SET %1=%2").arg(column, storedBlank ? "Null" : "77"));
  views::frm最適化荷重設定* w = open(QStringLiteral("2"));
  typeIntoWeight(w, c.box, QStringLiteral("\b"));
  EXPECT_EQ(w->cmb最適化荷重[c.box]->currentText(), QString());
  QTest::mouseClick(c.start ? w->cmd最適化[2] : w->cmdClose, Qt::LeftButton);
  // Lets pending events run, so that messages and closing are over before the checks.
  qttest::settle();
  const QStringList refusal{QStringLiteral("「%1」は空欄では保存できません。\r\n"
                                           "-2147483648～2147483647 の整数を入力して下さい。")
                                .arg(QString::fromUtf8(c.named))};
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), storedBlank ? QStringList() : refusal);
  EXPECT_EQ(setting(kWeightColumns[c.box]), earlier);
  if (!storedBlank) {
    EXPECT_EQ(setting("最適化試行回数"), QStringLiteral("5,1,10,"));
    // After a refusal the start button keeps the window open for a correction, while the cancel
    // button reports the blank and still closes.
    EXPECT_EQ(!window.isNull() && window->isVisible(), c.start);
  }
}

// All thirteen boxes go through the start button, so each label is checked once. The first and the
// last also go through the cancel button, and one case has a blank that was already stored.
INSTANTIATE_TEST_SUITE_P(
    EveryWeight, BlankWeight,
    ::testing::Values(
        BlankWeightCase{"TotalWorkDaysNowStart", 0, true, "全勤務種別の合計総日数　今期"},
        BlankWeightCase{"TotalWorkDaysNowCancel", 0, false, "全勤務種別の合計総日数　今期"},
        BlankWeightCase{"WorkDaysPerShiftNow", 1, true, "勤務種別ごとの勤務総日数　今期"},
        BlankWeightCase{"HolidayWorkNow", 2, true, "休日出勤の総日数　今期"},
        BlankWeightCase{"TotalWorkDays", 3, true, "全勤務種別の合計総日数　累計"},
        BlankWeightCase{"WorkDaysPerShift", 4, true, "勤務種別ごとの勤務総日数　累計"},
        BlankWeightCase{"HolidayWork", 5, true, "休日出勤の総日数　累計"},
        BlankWeightCase{"HolidayShiftsNow", 6, true, "休日の各勤務ごとの日数　今期"},
        BlankWeightCase{"HolidayShifts", 7, true, "休日の各勤務ごとの日数　累計"},
        BlankWeightCase{"RestWeekdaysNow", 8, true, "休みとなる日の曜日ごとの日数 　今期"},
        BlankWeightCase{"OneDayWorkRunsNow", 9, true, "一日だけの勤務、総数"},
        BlankWeightCase{"OneDayRestRunsNow", 10, true, "一日だけの休み、総数"},
        BlankWeightCase{"OneDayWorkSpreadNow", 11, true, "一日だけの勤務、分散"},
        BlankWeightCase{"OneDayRestSpreadNow", 12, true, "一日だけの休み、分散"},
        BlankWeightCase{"OneDayRestSpreadNowCancel", 12, false, "一日だけの休み、分散"},
        BlankWeightCase{"StoredBlankKeptByCancel", 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Full-width digits typed key by key into a weight are the digits they show.
TEST_F(Launcher, AFullWidthWeightTypedKeyByKeyIsStoredAsItsNumber) {
  exec(QStringLiteral("UPDATE T_基本設定 SET 荷重_総勤務日数_今期=77"));
  views::frm最適化荷重設定* w = open(QStringLiteral("2"));
  // The x between the digits is dropped. The box keeps the full-width ５０ as typed, and only saving
  // turns it into 50.
  typeIntoWeight(w, 0, QStringLiteral("５x０"));
  EXPECT_EQ(w->cmb最適化荷重[0]->currentText(), QStringLiteral("５０"));
  w->cmdClose->click();
  EXPECT_EQ(titles(), QStringList());
  EXPECT_EQ(setting("荷重_総勤務日数_今期"), QStringLiteral("50"));
}

TEST_F(Launcher, AFailedSaveIsReportedOncePerCommand) {
  views::frm最適化荷重設定* w = open(QStringLiteral("0"));
  // The countdown is stopped so that it cannot press a button and add messages of its own.
  w->StopCountdown();
  // With the settings row gone, no save can succeed from here on.
  exec(QStringLiteral("DELETE FROM T_基本設定"));
  w->cmd値設定_荷重[0]->click();
  // One click writes many columns, yet only one message may appear. Closing saves again as a
  // second command and brings the total to two.
  EXPECT_EQ(titles(), QStringList{QStringLiteral("保存エラー")});
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox"))
                  .value(0)
                  .startsWith(QStringLiteral("最適化の設定を保存できませんでした。")));
  w->cmdClose->click();
  EXPECT_EQ(titles().size(), 2);
}

TEST_F(Launcher, ARunShowsProgressAndEndsAtTheNextTestAfterItsStopButton) {
  views::frm最適化荷重設定* w = open(QStringLiteral("0"));
  w->cmd試行回数->setEditText(QStringLiteral("20"));
  QString shownMessage;
  // -1 means that the stop button has not been pressed yet. It also keeps the hook from pressing
  // it twice.
  int pumps = 0, pumpsAtStop = -1;
  // The click below returns only when the run is over, so the run can be reached only through this
  // hook, which is called whenever it lets events through. It moves the clock, counts, and from
  // the 20th call on presses stop once the progress window is visible.
  m_ui->onDoEvents = [&] {
    m_ui->clockMs += 100;
    ++pumps;
    views::frm最適化* progress = views::optimizeWindow();
    if (pumps < 20 || pumpsAtStop >= 0 || !progress || !progress->isVisible()) return;
    shownMessage = progress->lblMsg->text();
    // Queued before the click, because the confirmation is asked within it.
    m_ui->msgBoxAnswers = {ui::vbYes};
    progress->cmd中止->click();
    pumpsAtStop = pumps;
  };
  w->cmd最適化[0]->click();
  EXPECT_FALSE(shownMessage.isEmpty());
  // Each move left in the round lets events run once more and ends at its
  // test of the flag; the whole run lets them run some 750 times.
  ASSERT_GE(pumpsAtStop, 0);
  EXPECT_LT(pumps - pumpsAtStop, 20);
  EXPECT_EQ(views::optimizeWindow(), nullptr);
  EXPECT_EQ(shell::state().StopFlag, -1);
  // The count of 20 is stored although the run was cut short, in the first place, that of button
  // 0.
  EXPECT_EQ(setting("最適化試行回数"), QStringLiteral("20,1,10,"));
}

// ---- frm処理中 --------------------------------------------------------------

TEST_F(GeneratorWindows, CreationProgressShowsTheTryAndTheRemainingTime) {
  p().TimeLimit = 30;
  p().ProgressPos = 1;
  generator::state().MakeStartTick = 0;
  // Here the window is shown first, and the text and the bar are set afterwards, so they must
  // reach a window that is already open.
  generator::ShowProgressWindow();
  generator::SetTryText(QStringLiteral("試行 3/10"));
  generator::SetProgressBar(0, 31, 12);
  views::frm処理中* w = views::creationProgressWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(generator::state().ProcessingWnd, reinterpret_cast<quintptr>(w));
  // Place setting 1 is the top right corner: a margin of 50 at the side and none at the top.
  EXPECT_EQ(w->pos(), QPoint(1920 - w->width() - 50, 0));
  EXPECT_EQ(w->txt試行->text(), QStringLiteral("試行 3/10"));
  EXPECT_EQ(w->PBar->value(), 12);
  const struct {
    qint64 clock;
    QString remaining;
  } times[] = {{10400, QStringLiteral("29:50")}, {1680400, QStringLiteral("1:0")}};
  for (const auto& t : times) {
    m_ui->clockMs = t.clock;
    generator::CheckTimeLimit();
    EXPECT_EQ(w->txt残分->text(), t.remaining);
  }
  qttest::saveShot(w, "creation_progress");
  // One answer for each click: No leaves the button usable, Yes disables it so that a stop cannot
  // be asked for twice.
  m_ui->msgBoxAnswers = {ui::vbNo, ui::vbYes};
  w->cmd中止->click();
  EXPECT_TRUE(w->cmd中止->isEnabled());
  w->cmd中止->click();
  EXPECT_FALSE(w->cmd中止->isEnabled());
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_EQ(titles(), QStringList(2, QStringLiteral("中止の確認")));
  // Unloading also resets the stored handle to 0.
  generator::UnloadProgressWindow();
  EXPECT_EQ(views::creationProgressWindow(), nullptr);
  EXPECT_EQ(generator::state().ProcessingWnd, 0u);
}

// During a creation run the optimiser's window comes up while the run's own
// progress window shows: on every screen from 1280 x 800 up and at every
// place setting, the run's stop button stays uncovered and on screen.
TEST_F(GeneratorWindows, OptimizeWindowLeavesTheCreationsStopButtonUncovered) {
  const QSize screens[] = {{1280, 800}, {1600, 1000}, {1920, 1080}};
  for (const QSize screen : screens) {
    for (int pos = 0; pos <= 3; ++pos) {
      SCOPED_TRACE(QStringLiteral("%1x%2 ProgressPos %3")
                       .arg(screen.width())
                       .arg(screen.height())
                       .arg(pos)
                       .toStdString());
      // Screen and place must be set before the windows are shown, since they are placed on
      // showing.
      m_ui->screen = screen;
      p().ProgressPos = pos;
      generator::ShowProgressWindow();
      generator::ShowOptimizeWindow();
      views::frm処理中* creation = views::creationProgressWindow();
      views::frm最適化* optimize = views::optimizeWindow();
      ASSERT_NE(creation, nullptr);
      ASSERT_NE(optimize, nullptr);
      ASSERT_TRUE(optimize->isVisible());
      QPushButton* stop = creation->cmd中止;
      // The button's rectangle in screen coordinates, so that it can be compared with the other
      // window's frame.
      const QRect button(stop->mapToGlobal(QPoint(0, 0)), stop->size());
      EXPECT_FALSE(optimize->frameGeometry().intersects(button));
      EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(button));
      EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(optimize->frameGeometry()));
      m_ui->msgBoxAnswers = {ui::vbYes};
      QTest::mouseClick(stop, Qt::LeftButton);
      EXPECT_EQ(shell::state().StopFlag, -1);
      // The flag is shared, so it is cleared by hand before the next round checks that its own
      // click set it.
      shell::state().StopFlag = 0;
      // Both windows go, so the next round places new ones for its own screen and setting.
      generator::UnloadOptimizeWindow();
      generator::UnloadProgressWindow();
    }
  }
}

// ---- frm分析結果 ------------------------------------------------------------

struct AnalysisCase {
  const char* name;
  // Used for both rates of the analysis, the plain one and the one with allowance.
  double needRate;
  QString rateText;
  QString verdict;
  QString ask;
  // What ShowAnalysisResult returns when nobody answers: true ends the creation, false lets it
  // start.
  bool stops;
};
void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.name; }

class AnalysisWindow : public GeneratorWindows,
                       public ::testing::WithParamInterface<AnalysisCase> {};

TEST_P(AnalysisWindow, ClosesOnTimeWithItsDefaultAnswer) {
  const AnalysisCase& c = GetParam();
  // Sets the automatic start to 3000 ms, the figure on which the clock steps below are based.
  exec(QStringLiteral("UPDATE T_動作_間 SET 時間=3000 WHERE 間名='自動開始'"));
  generator::AnalysisFigures& a = generator::state().Analysis;
  // Clears the shared figures, so no value from another case gets into the window.
  a = {};
  a.AnlNeedTotal = 120;
  a.AnlAvailDays = 130;
  a.AnlNeedRate = a.AnlNeedRateAllow = c.needRate;
  QStringList seen;
  bool openAt2000 = false;
  // Registered before the call that opens the window, as that call blocks until the window closes.
  // The texts are gathered inside and compared afterwards.
  qttest::whenModal<views::frm分析結果>([&](views::frm分析結果* w) {
    seen << w->lblDt[4]->text() << w->lblResult->text() << w->lblAsk2->text();
    qttest::saveShot(w, "analysis");
    // After 2000 ms one second is left: the label says so and the window stays open. The further
    // 100 ms leave less than a whole second, and the window closes with its default answer.
    m_ui->clockMs += 2000;
    w->Timer1_Timer();
    seen << w->lblAskTime->text();
    openAt2000 = w->isVisible();
    m_ui->clockMs += 100;
    w->Timer1_Timer();
  });
  EXPECT_EQ(generator::ShowAnalysisResult(), c.stops);
  EXPECT_EQ(seen, (QStringList{c.rateText, c.verdict, c.ask, QStringLiteral("1秒")}));
  EXPECT_TRUE(openAt2000);
}

// 0.9 gives no verdict. 1.0 is above the 97% mark but not above 100%, so it only warns and still
// starts by default. 1.2 is above 100%, and the default turns into stopping, with another label
// before the time.
INSTANTIATE_TEST_SUITE_P(
    Rates, AnalysisWindow,
    ::testing::Values(AnalysisCase{"Feasible", 0.9, QStringLiteral("90.0%"), QString(),
                                   QStringLiteral("開始まで "), false},
                      AnalysisCase{"Tight", 1.0, QStringLiteral("100.0%"),
                                   QStringLiteral("要求率が97%を超えているため、作成は微妙！"),
                                   QStringLiteral("開始まで "), false},
                      AnalysisCase{
                          "Over", 1.2, QStringLiteral("120.0%"),
                          QStringLiteral("要求率が100%を超えているため、作成は失敗します！"),
                          QStringLiteral("中止まで "), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorWindows, AClickOnTheAnalysisStopsItsCountdownUntilAnAnswer) {
  exec(QStringLiteral("UPDATE T_動作_間 SET 時間=3000 WHERE 間名='自動開始'"));
  generator::state().Analysis.AnlNeedTotal = 10;
  generator::state().Analysis.AnlAvailDays = 100;
  generator::state().Analysis.AnlNeedRate = generator::state().Analysis.AnlNeedRateAllow = 0.1;
  bool stillOpen = false;
  qttest::whenModal<views::frm分析結果>([&](views::frm分析結果* w) {
    // A text edit receives its mouse events on the viewport, so the press has to go there.
    press(w->txt詳細分析->viewport());
    // Far past the 3000 ms, so a countdown still running would have closed the window at the next
    // tick.
    m_ui->clockMs += 10000;
    w->Timer1_Timer();
    stillOpen = w->isVisible() && w->lblAskTime->text().isEmpty() && w->cmd一時停止->isEnabled();
    w->reject();  // Esc does not close it
    // The second button answers that the creation should stop, which is the true checked below.
    w->cmdEnd[1]->click();
  });
  EXPECT_TRUE(generator::ShowAnalysisResult());
  EXPECT_TRUE(stillOpen);
}

// ---- frm再調整 --------------------------------------------------------------

class ReadjustWindow : public GeneratorWindows {
 protected:
  // Makes the cell of a member and a day, both counted from 1, the grid's current one. It must be
  // called before the window is made, as the window takes its target on opening.
  void at(int member, int day) {
    grid::Grid& g = model::sheets().flxSheet;
    g.setRow(g.fixedRows() + member - 1);
    g.setCol(g.fixedCols() + day - 1);
  }
  // The first worked cell, before the last day, that has a plan.
  bool findTarget(int& member, int& day, bool oneEntry) {
    // Goes through the days, and the members within each, and leaves the pair found in the two
    // references. With oneEntry it wants a plan of exactly one exchange, otherwise a plan of any
    // other length. On failure both references are past their ranges and must not be used.
    for (day = 1; day < p().Day_Cnt; ++day)
      for (member = 1; member <= p().Member_Cnt; ++member) {
        // A day off has no shift to hand over, and the window refuses it anyway.
        if (p().Time_Table[member][day] == 0) continue;
        // A fresh plan for each cell, so entries of a failed search do not count towards the
        // length of the next.
        generator::ReadjustPlan plan;
        if (generator::SearchPlan(plan, day, member) && (plan.size() == 1) == oneEntry) return true;
      }
    return false;
  }
  QStringList boxes() { return m_ui->texts(QStringLiteral("msgBox")); }
};

TEST_F(ReadjustWindow, ADayOffIsRefusedWithoutASearch) {
  // The search for a day off has no bound, so member 1 must have one in the roster.
  int member = 1, day = 1;
  while (p().Time_Table[member][day] != 0) ++day;
  at(member, day);
  views::frm再調整 w;
  w.cmd再調整->click();
  // The refusal is the only message: no confirmation is asked first, and the button stays enabled
  // for another cell.
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("選択セルは空白(休み)です！")});
  EXPECT_EQ(titles(), QStringList{QStringLiteral("無効")});
  EXPECT_TRUE(w.cmd再調整->isEnabled());
}

TEST_F(ReadjustWindow, OkCarriesOutTheFoundPlanAndCancelLeavesTheRoster) {
  int member = 0, day = 0;
  // A plan of one entry keeps the dialogue to two questions: whether to search and whether to
  // carry the plan out.
  ASSERT_TRUE(findTarget(member, day, true));
  const auto roster = p().Time_Table;
  at(member, day);
  {
    views::frm再調整 w;
    w.show();
    EXPECT_EQ(w.txtTarget->text(), model::sheets().flxSheet.cellText());
    qttest::saveShot(&w, "readjust");
    // OK starts the search and Cancel turns down the plan it found.
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbCancel};
    w.cmd再調整->click();
    EXPECT_EQ(p().Time_Table, roster);
    // After the cancel the button stays disabled in this window, so the second half opens a new
    // one.
    EXPECT_FALSE(w.cmd再調整->isEnabled());
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("再調整"), QStringLiteral("勤務調整")}));
    EXPECT_TRUE(
        boxes().value(1).startsWith(QStringLiteral("以下のように勤務を入れ替えて調整します")));
  }
  // Cleared so that the -1 below must come from carrying out the plan.
  shell::state().ShiftUnsaved = 0;
  views::frm再調整 w;
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  w.cmd再調整->click();
  // The target cell is now a day off: 0 in the roster and the rest mark in the grid.
  EXPECT_EQ(p().Time_Table[member][day], 0);
  EXPECT_TRUE(w.cmd再調整->isEnabled());
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  EXPECT_EQ(model::sheets().flxSheet.text(model::sheets().flxSheet.fixedRows() + member - 1,
                                          model::sheets().flxSheet.fixedCols() + day - 1),
            p().RestMark);
}

// The cell given another shift while the window stays open (a hand edit in
// the roster): 休みに変更 changes nothing and says why.
TEST_F(ReadjustWindow, ACellChangedSinceOpeningIsRefusedAndNothingChanges) {
  int member = 0, day = 0;
  ASSERT_TRUE(findTarget(member, day, true));
  at(member, day);
  views::frm再調整 w;
  // Walks round the members after the target, with the last followed by the first: of 12 members,
  // 12 % 12 + 1 gives 1. It stops at one who works another shift that day, and the test is skipped
  // if the walk comes back to the target.
  int other = member % p().Member_Cnt + 1;
  while (p().Time_Table[other][day] == 0 ||
         p().Time_Table[other][day] == p().Time_Table[member][day])
    if ((other = other % p().Member_Cnt + 1) == member) GTEST_SKIP() << "one shift on the day";
  const int32_t shiftNo = p().Time_Table[other][day];
  // The edit comes after the window was made, so the window still remembers the old shift.
  model::SetShift(member, day, shiftNo, true);
  ASSERT_EQ(p().Time_Table[member][day], shiftNo);
  // Copied after the edit, so the check below asks only whether the click changed anything.
  const auto roster = p().Time_Table;
  // More answers than messages expected, so a wrongly offered plan would be accepted and show in
  // the roster.
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  w.cmd再調整->click();
  EXPECT_EQ(p().Time_Table, roster);
  // Two messages under the same title, the confirmation and then the refusal. The title for
  // carrying out a plan does not appear.
  EXPECT_EQ(titles(), QStringList(2, QStringLiteral("再調整")));
  EXPECT_TRUE(boxes().value(1).startsWith(QStringLiteral("この画面を開いた後に")))
      << boxes().join(u'\n').toStdString();
}

TEST_F(ReadjustWindow, TheLastDayFindsNoPlan) {
  // Takes the first member who works on the last day, since a day off would be refused before the
  // search.
  int member = 1;
  while (p().Time_Table[member][p().Day_Cnt] == 0) ++member;
  at(member, p().Day_Cnt);
  views::frm再調整 w;
  // One OK for the confirmation; the message after it reports the failure.
  m_ui->msgBoxAnswers = {ui::vbOK};
  w.cmd再調整->click();
  EXPECT_EQ(boxes().value(1), QStringLiteral("調整失敗"));
  // A failed search disables the button, just as a plan turned down does.
  EXPECT_FALSE(w.cmd再調整->isEnabled());
}

}  // namespace
