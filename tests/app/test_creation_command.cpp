// The create, stop and clear buttons of the control window: a real creation
// run on a small ward with the window busy meanwhile and idle afterwards,
// the stop question, a run that fails at once, the progress caption of a
// best-candidate run and the clear button.

#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/creation_command.h"
#include "app/qt_test_support.h"
#include "common/shell_procedures.h"
#include "db/settings_store.h"
#include "generator/attempt_fixture.h"
#include "generator/best_list.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"

namespace {

using app::frm勤務管理;
namespace ctl = app::ctl;
namespace keys = db::keys;

// SetUp puts this into the shell state before the window is built, and expectIdle demands it back
// as the caption, so a progress text left behind by a run is noticed.
const QString kInitMsg = QStringLiteral("Tessaly　Ver1.23");
const char* const kBusyMenus[] = {"munFile", "mnuData", "mnuオプション", "mnu設定"};

// Whether the window was busy at every poll of a run.
struct BusyRecord {
  int polls = 0;
  // The flags start true and are only ever and-ed, so a single bad poll leaves them false for
  // good. With no polls at all they would stay true, which is why the caller also checks the
  // number of polls.
  bool menusOff = true;
  bool stopEnabled = true;
  bool overlayCovers = true;
};

class CreationCommand : public attempttest::AttemptTest {
 protected:
  void SetUp() override {
    AttemptTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before a window is built on a half-prepared fixture.
    if (HasFatalFailure()) return;
    shell::state().InitMsg = kInitMsg;
    w = std::make_unique<frm勤務管理>();
  }
  void TearDown() override {
    // The window goes first, while the state set up by the base fixture is still there.
    w.reset();
    AttemptTest::TearDown();
  }
  void recordBusy(BusyRecord& r) {
    ++r.polls;
    for (const char* menu : kBusyMenus)
      r.menusOff &= !w->action(QString::fromUtf8(menu))->isEnabled();
    r.stopEnabled &= w->cmd停止->isEnabled();
    // isHidden looks at the overlay's own state, whereas isVisible would also be false as long as
    // the window itself is not shown. rect() starts at 0,0, so equality means the overlay fills
    // the central widget from corner to corner.
    r.overlayCovers &=
        !w->picDoing->isHidden() && w->picDoing->geometry() == w->centralWidget()->rect();
  }
  // The release of a mouse button over the stop button.
  void releaseStop(Qt::MouseButton button) {
    // The last button argument is the set still held down, which is empty once the button has been
    // released.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        w->cmd停止->mapToGlobal(QPointF(5, 5)), button, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers at once, so the question has been asked and answered when this returns
    // and the caller can read the new state directly.
    QApplication::sendEvent(w->cmd停止, &release);
  }
  // What every run must leave behind, however it ended: StopFlag is 0 again even if it was -1
  // during or before the run, and the caption timer is off so that no late tick overwrites the
  // title.
  void expectIdle() {
    for (const char* menu : kBusyMenus)
      EXPECT_TRUE(w->action(QString::fromUtf8(menu))->isEnabled()) << menu;
    EXPECT_FALSE(w->cmd停止->isEnabled());
    EXPECT_TRUE(w->picDoing->isHidden());
    EXPECT_FALSE(w->Timer_Caption->isActive());
    EXPECT_EQ(w->caption(), kInitMsg);
    EXPECT_EQ(shell::state().StopFlag, 0);
  }
  // Picks the stop question out of all recorded boxes by its text and checks the rest of it on the
  // way. The second button of a Yes/No box is No, so pressing Enter by mistake does not end a run.
  QStringList stopQuestions() {
    QStringList seen;
    for (const auto& s : m_ui->shown)
      if (s.kind == "msgBox" && s.text == "中止しますか？") {
        EXPECT_EQ(s.title, "中止");
        EXPECT_EQ(s.style, ui::vbYesNo | ui::vbDefaultButton2);
        seen << s.text;
      }
    return seen;
  }

  std::unique_ptr<frm勤務管理> w;
};

TEST_F(CreationCommand, CreateButtonRunsACreationWithTheWindowBusyAndLeavesItIdle) {
  prepare(attempttest::feasibleWard());
  BusyRecord busy;
  // The click below returns only when the run is over, so the busy state can be seen only from
  // this hook, which is called while the run lets events through.
  m_ui->onDoEvents = [&] {
    if (busy.polls == 0) qttest::saveShot(w.get(), "control_window_busy");
    recordBusy(busy);
  };
  w->button(ctl::cmd勤務表作成)->click();
  // The hook refers to local variables of the test, so it is taken off as soon as the run has
  // ended.
  m_ui->onDoEvents = nullptr;
  EXPECT_GT(busy.polls, 10);
  EXPECT_TRUE(busy.menusOff);
  EXPECT_TRUE(busy.stopEnabled);
  EXPECT_TRUE(busy.overlayCovers);
  // A whole run: the roster is created and waits to be stored.
  EXPECT_TRUE(m_ui->texts("splash").contains("シフト作成開始！"));
  EXPECT_EQ(model::period().MakeState, 1);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
  expectIdle();
}

TEST_F(CreationCommand, StopQuestionLetsTheRunGoOnWithNoAndEndsItWithYes) {
  prepare(attempttest::feasibleWard());
  // Stored first and then read in. The caption checked below is written only with this setting at
  // 1.
  db::SetDt(keys::T_基本設定::ベストシフト, 1);
  model::ReadPrimeData();
  // Pass 2: the right button asks, No; pass 3: the left button asks, Yes.
  bool stopStillOn = false, stopOffAfterYes = false;
  QString caption;
  long askedAt = 0;
  m_ui->onDoEvents = [&] {
    const long pass = generator::state().MakeLoopNo;
    // The hook is called many times in a pass. Once pass 2 has asked, askedAt is 2 and further
    // calls return here until pass 3. It is set before the button is released, so a call made
    // while the question is open returns as well.
    if (pass <= askedAt) return;
    // Ends a run that Yes did not stop, so that the test fails on the pass number instead of
    // running on.
    if (pass > 5) shell::state().StopFlag = -1;  // never past the third pass
    if (pass == 2) {
      askedAt = pass;
      // The tick is called by hand, so the caption belongs to a known moment of the run and does
      // not depend on the real timer.
      app::Timer_Caption_Timer(*w);
      caption = w->caption();
      // The answer must be waiting before the release, because the question comes up inside that
      // call.
      m_ui->msgBoxAnswers = {ui::vbNo};
      releaseStop(Qt::RightButton);
      stopStillOn = w->cmd停止->isEnabled() && shell::state().StopFlag == 0;
    } else if (pass == 3) {
      askedAt = pass;
      m_ui->msgBoxAnswers = {ui::vbYes};
      releaseStop(Qt::LeftButton);
      stopOffAfterYes = !w->cmd停止->isEnabled() && shell::state().StopFlag == -1;
    }
  };
  w->button(ctl::cmd勤務表作成)->click();
  m_ui->onDoEvents = nullptr;
  EXPECT_EQ(stopQuestions().size(), 2);
  EXPECT_TRUE(stopStillOn);
  EXPECT_TRUE(stopOffAfterYes);
  EXPECT_EQ(generator::state().MakeLoopNo, 3);
  // One candidate kept when the second pass began.
  EXPECT_TRUE(caption.startsWith("★ ベストシフト 2th")) << caption.toStdString();
  expectIdle();
}

TEST_F(CreationCommand, KeyboardOnTheStopButtonDoesNothing) {
  // Busy mode without a run, since an idle window has its stop button disabled and the key would
  // prove nothing.
  w->SetBusyMode(true);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(w->cmd停止, &space);
  EXPECT_TRUE(stopQuestions().isEmpty());
  EXPECT_EQ(shell::state().StopFlag, 0);
}

// A series that a 16-bit number cannot hold ends the command before the run.
class SeriesOverflow : public CreationCommand, public ::testing::WithParamInterface<int> {};

TEST_P(SeriesOverflow, EndsWithTheErrorBoxAndNoRunAndTheWindowIdle) {
  prepare(attempttest::feasibleWard());
  db::SetDt(keys::T_プログラム設定値::乱数系列, GetParam());
  // Set beforehand so that the 0 expected by expectIdle shows the failing command resetting the
  // flag, not just its starting value.
  shell::state().StopFlag = -1;
  w->button(ctl::cmd勤務表作成)->click();
  QStringList boxes;
  for (const auto& s : m_ui->shown)
    if (s.kind == "msgBox") boxes << s.text + u'|' + s.title;
  EXPECT_EQ(boxes, QStringList{"6オーバーフローしました。|Tessaly"});
  EXPECT_FALSE(m_ui->texts("splash").contains("シフト作成開始！"));
  EXPECT_EQ(db::GetDt(keys::T_プログラム設定値::乱数系列).toLong(), GetParam());
  expectIdle();
}

// The nearest values outside -32768 to 32767 on either side. Test names may not contain a minus
// sign, so the sign is spelled out, giving Plus32768 and Minus32769.
INSTANTIATE_TEST_SUITE_P(BeyondSixteenBits, SeriesOverflow, ::testing::Values(32768, -32769),
                         [](const auto& info) {
                           return (info.param < 0 ? std::string("Minus") : std::string("Plus")) +
                                  std::to_string(std::abs(info.param));
                         });

// The progress caption at one tick.
struct CaptionCase {
  const char* name;
  int bestShiftCnt;
  long bestCnt, clean, warned;
  float timeLimit;  // minutes
  qint64 elapsedMs;
  int series;
  const char* caption;  // "" = left as it was
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

// In the first case 17.5 of 30 minutes have passed, so 12.5 remain and 12 is shown, and 3
// candidates make it the 4th attempt. Remaining time is rounded down, not towards zero: 1 minute
// less 1.5 gives -0.5, shown as -1. Counts of zero are left out, and the series appears for -3 but
// not for 5 or 0.
const CaptionCase kCaptions[] = {
    {"FourthAttemptOfTheExample", 1, 3, 2, 1, 30, 17 * 60000 + 30000, -3,
     "★ ベストシフト 4th ok=2 ?=1 残12 r=-3"},
    {"FirstAttemptClockSeries", 1, 0, 0, 0, 30, 0, 5, "★ ベストシフト 1th 残30"},
    {"WarnedOnlyPastTheLimit", 1, 1, 0, 1, 1, 90000, 0, "★ ベストシフト 2th ?=1 残-1"},
    {"NotBestCandidateMode", 0, 3, 2, 1, 30, 1000, -3, ""},
    {"TwoBestCandidates", 2, 3, 2, 1, 30, 1000, -3, ""},
};

class CaptionTimer : public CreationCommand, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTimer, WritesTheProgressOfABestCandidateRun) {
  const CaptionCase& c = GetParam();
  model::PeriodState& p = model::period();
  p.BestShiftCnt = c.bestShiftCnt;
  p.TimeLimit = c.timeLimit;
  p.RND_SEED = c.series;
  generator::BestListState& b = generator::bestList();
  b.BestCnt = c.bestCnt;
  b.BestCleanCnt = c.clean;
  b.BestWarnCnt = c.warned;
  m_ui->clockMs = 500000;
  // The start is worked out backwards from the fixed clock. For 1050000 ms it becomes -550000,
  // which does no harm because only the difference counts.
  generator::state().MakeStartTick = m_ui->clockMs - c.elapsedMs;
  // A known text, so that a caption left alone can be told from one that was written.
  w->setCaption("before");
  app::Timer_Caption_Timer(*w);
  EXPECT_EQ(w->caption(), *c.caption ? QString::fromUtf8(c.caption) : QString("before"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptionTimer, ::testing::ValuesIn(kCaptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationCommand, SecondTimerBlinksTheCaptionBetweenTitleAndBlank) {
  // Only a single space turns into the title. Everything else, the empty string included, turns
  // into a single space.
  const std::pair<const char*, const char*> cases[] = {
      {" ", "Tessaly"}, {"Tessaly", " "}, {"", " "}, {"★ ベストシフト", " "}};
  for (auto [before, after] : cases) {
    w->setCaption(QString::fromUtf8(before));
    app::Timer1_Timer(*w);
    EXPECT_EQ(w->caption(), QString::fromUtf8(after)) << before;
  }
}

TEST_F(CreationCommand, ActivatedDuringARunItHandsTheFocusToTheRunsWindow) {
  struct Case {
    long processing, optimize;
    const char* active;
  };
  // With both numbers set the optimizing window wins. They are mere 1 or 0 and no real window
  // handles, so the window is told by its object name.
  const Case cases[] = {{1, 0, "frm処理中"}, {0, 1, "frm最適化"}, {1, 1, "frm最適化"}};
  QWidget processing, optimize;
  processing.setObjectName("frm処理中");
  optimize.setObjectName("frm最適化");
  w->show();
  for (const Case& c : cases) {
    processing.show();
    optimize.show();
    // Each case starts from the control window, not from the window the case before left active.
    w->activateWindow();
    qttest::settle();
    generator::state().ProcessingWnd = c.processing;
    generator::state().OptimizeWnd = c.optimize;
    QEvent activate(QEvent::WindowActivate);
    // Sent by hand once the numbers are set, because the activation above took place while they
    // still held earlier values.
    QApplication::sendEvent(w.get(), &activate);
    // The window system may change the active window some time after it was asked to, so the
    // result is waited for.
    qttest::waitUntil(
        [&c] {
          const QWidget* active = QApplication::activeWindow();
          return active && active->objectName() == QString::fromUtf8(c.active);
        },
        "the run's window to be active");
    QWidget* active = QApplication::activeWindow();
    EXPECT_EQ(active ? active->objectName() : QString(), QString::fromUtf8(c.active))
        << c.processing << " " << c.optimize;
  }
}

// The clear button on a loaded period.
class ClearCommand : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    w = std::make_unique<frm勤務管理>();
  }
  void TearDown() override {
    w.reset();
    PeriodDb::TearDown();
  }
  std::unique_ptr<frm勤務管理> w;
};

// The texts of a grid's cells outside its fixed rows and columns.
QStringList cellsOf(const grid::Grid& g) {
  // Cells are taken row by row, so two lists of the same grid compare position by position.
  QStringList cells;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    for (int c = g.fixedCols(); c < g.cols(); ++c) cells << g.text(r, c);
  return cells;
}

TEST_F(ClearCommand, EmptiesTheRosterAndItsCountsFromDayOneAndForgetsTheAttempt) {
  ASSERT_EQ(load(), 1);
  const model::PeriodState& p = model::period();
  model::SheetGrids& s = model::sheets();
  // The tallies of a roster emptied cell by cell, to compare with after the
  // clear.
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) model::SetSheetText(m, d, "", false);
  model::集計総更新(false);
  // The summary of an empty roster is kept for comparison instead of being taken as blank, unlike
  // the allocation grid, whose cells must all be empty strings.
  const QStringList emptySummary = cellsOf(s.flxSummary);
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; d += 3) model::SetSheetText(m, d, "夜", false);
  model::集計総更新(false);
  // Without these two checks a clear button that does nothing could pass, as there might have been
  // nothing to clear.
  ASSERT_NE(cellsOf(s.flxAllocate), QStringList(cellsOf(s.flxAllocate).size(), QString()));
  ASSERT_NE(cellsOf(s.flxSummary), emptySummary);
  // 204 of 255 is an opacity of 0.8, which the window must have after the clear.
  model::period().透明度 = 204;
  model::period().MakeState = 1;

  w->button(ctl::cmd勤務表クリア)->click();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      ASSERT_EQ(model::GetSheetText(m, d).toString(), QString()) << m << " " << d;
  EXPECT_EQ(cellsOf(s.flxAllocate), QStringList(cellsOf(s.flxAllocate).size(), QString()));
  EXPECT_EQ(cellsOf(s.flxSummary), emptySummary);
  EXPECT_EQ(model::period().MakeState, -1);
  EXPECT_DOUBLE_EQ(w->windowOpacity(), 204 / 255.0);
  EXPECT_TRUE(m_ui->texts("msgBox").isEmpty());

  // Other windows reach the same command through the shell.
  model::period().MakeState = 1;
  ui::shellProcedures().cmd勤務表クリア_Click();
  EXPECT_EQ(model::period().MakeState, -1);
}

}  // namespace
