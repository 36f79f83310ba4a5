// The reloads after a change behind the windows: the full forced refresh
// with its traces, its after-step, the menu command with its progress
// steps, and the roster window left drawing on every way out.

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/control_names.h"
#include "app/forced_refresh.h"
#include "app/shell_window_fixture.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/vb_error.h"
#include "generator/creation_load.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "qtui/window_search.h"
#include "views/report_sheets.h"

namespace {

namespace ctl = app::ctl;
using apptest::ShellWindow;

class ForcedRefresh : public ShellWindow {
 protected:
  // The roster window draws, and so do its grids.
  void expectDrawing() {
    EXPECT_TRUE(m_form->updatesEnabled());
    // Taking the lock is itself the probe for one left behind. The nullptr call then releases it,
    // so that the check does not leave a lock of its own.
    EXPECT_TRUE(qtui::LockWindow(w.get()));
    qtui::LockWindow(nullptr);
    const model::SheetGrids& s = model::sheets();
    for (const grid::Grid* g : {&s.flxSheet, &s.flxAllocate, &s.flxSummary})
      EXPECT_TRUE(g->redraw());
  }
  // The boot log's texts without their numbers.
  QStringList bootTexts() const {
    QStringList texts;
    // Drops a fixed prefix of six characters, so the number must keep that width for the
    // comparisons to hold.
    for (const QString& line : logLines("log_boot.txt")) texts << line.mid(6);
    return texts;
  }
  // log.txt's texts without their stamps.
  QStringList logTexts() const {
    QStringList texts;
    // Cuts at the first comma only. Later commas belong to the text, as in "Call ReadTimeTable(d,
    // Day_Cnt, True)", which comes through whole.
    for (const QString& line : logLines("log.txt")) texts << line.section(u',', 1);
    return texts;
  }
};

// Compared as a whole list, so order and repeats count: the roster display appears three times and
// CloseDb twice. Moving, adding or dropping a traced step means changing this list too.
const QStringList kBootLines = {
    "強制情報更新: Call CloseDb",
    "強制情報更新: frmMain.シフト表表示",
    "強制情報更新: frmMain.シフト表表示",
    "強制情報更新: Call 作成条件読込",
    "強制情報更新: Call 過去結果読込",
    "強制情報更新: Call ReadTimeTable",
    "強制情報更新: Call frm動作設定.休日リスト作成",
    "強制情報更新: bl = GetDt('T_設定値', '旧暦表示') ",
    "強制情報更新: d = GetDt(TBL_PRIME, '作成開始日')",
    "強制情報更新: Call 集計総更新",
    "強制情報更新: Call 要員数設定",
    "強制情報更新: Call SetCustomMenu",
    "強制情報更新: Call 作成例背景図更新",
    "強制情報更新: frmMain.シフト表表示",
    "強制情報更新: Call CloseDb",
    "強制情報更新: frmMain.Form_Resize",
    "強制情報更新: DummyLockWindow 0&",
};

// The parameter comes from WithParamInterface because the fixture already derives from
// testing::Test. TestWithParam would bring in a second Test base.
class ForcedRefreshLogging : public ForcedRefresh, public ::testing::WithParamInterface<bool> {};

TEST_P(ForcedRefreshLogging, ReloadsEverythingAndTracesItsStepsOnlyWhenAsked) {
  const bool logFlag = GetParam();
  // Both changes go straight to the database, so the open windows still show the old values until
  // the refresh reads them again.
  exec("UPDATE T_名簿 SET 氏名 = '青山' WHERE ID = 101");
  exec("UPDATE T_基本設定 SET 事業所名 = '本院'");
  w->強制情報更新(logFlag);

  EXPECT_EQ(bootTexts(), logFlag ? kBootLines : QStringList());
  // This line is expected in log.txt for both values of the flag, which governs the boot log only.
  EXPECT_EQ(logTexts(), QStringList{"   : Call 稼働可能人数"});
  const grid::Grid& g = model::sheets().flxSheet;
  EXPECT_EQ(g.text(4, 1), "青山");
  EXPECT_EQ(model::period().Member_Cnt, 5);
  EXPECT_TRUE(m_form->windowTitle().startsWith("シフト -  本院　"));
  expectDrawing();
}

INSTANTIATE_TEST_SUITE_P(LogFlag, ForcedRefreshLogging, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Logged" : "Quiet"; });

TEST_F(ForcedRefresh, AStepThatThrowsLeavesTheRosterWindowDrawingAndTellsWhatItCouldNotRead) {
  // With the table missing, the reload fails partway. The drawing check after the throw shows that
  // the lock and the switched-off redraw are undone on the error path as well.
  exec("DROP TABLE T_Work_要員");
  EXPECT_THROW(w->強制情報更新(false), vb::Error);
  expectDrawing();
  // The load tells what it could not read after the error that cut it
  // short (the table's own box), from the event loop.
  qttest::waitUntil(
      [this] {
        for (const QString& box : boxes("msgBox"))
          if (box.startsWith("強制情報更新|") && box.contains("・T_Work_要員")) return true;
        return false;
      },
      "the load's box that names the table it could not read");
}

struct AfterStepCase {
  // Also becomes the suffix of the test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  QStringList changes;
  bool pastResults;
};
void PrintTo(const AfterStepCase& c, std::ostream* os) { *os << c.name; }

class AfterStep : public ForcedRefresh, public ::testing::WithParamInterface<AfterStepCase> {};

TEST_P(AfterStep, TracesItsStepsAndReloadsThePastOnlyWhenListed) {
  shell::state().ChangeList = GetParam().changes;
  // A marker no reload would leave in place: if the past results are read again, the 99 is
  // overwritten, otherwise it survives. This checks the effect itself, independently of the trace
  // line.
  model::period().Member_Sum_Past[1][1] = 99;
  w->強制情報更新_後処理();

  QStringList expected = {"強制情報更新_後処理: Start", "   : Call CloseDb",
                          "   : frmMain.シフト表表示", "   : Call 作成条件読込(True)"};
  // The only step that depends on the change list, and its position matters: it falls between the
  // conditions and the timetable. The whole trace has 19 lines with it and 18 without.
  if (GetParam().pastResults) expected << "   : Call 過去結果読込";
  expected << "   : Call ReadTimeTable"
           << "   : frmMain.シフト表表示 True"
           << "   : Call frm動作設定.休日リスト作成"
           << "   : bl = GetDt('T_設定値', '旧暦表示') "
           << "   : d = GetDt(TBL_PRIME, '作成開始日')"
           << "   : Call ReadTimeTable(d, Day_Cnt, True)"
           << "   : Call 集計総更新"
           << "   : Call 要員数設定"
           << "   : Call SetCustomMenu"
           << "   : Call InitMenu"
           << "   : Call FormTr(MeForm.hWnd, 透明度)"
           << "   : frmMain.シフト表表示"
           << "   : Call CloseDb"
           << "強制情報更新_後処理: End";
  EXPECT_EQ(logTexts(), expected);
  // Compares two booleans, so it fails both when a needed reload is skipped and when an unlisted
  // one takes place.
  EXPECT_EQ(model::period().Member_Sum_Past[1][1] == 99, !GetParam().pastResults);
  EXPECT_TRUE(bootTexts().isEmpty());
  expectDrawing();
}

// OtherChanges shows that a filled list alone is not enough to reload the past results; it expects
// the same trace as the empty list.
INSTANTIATE_TEST_SUITE_P(Changes, AfterStep,
                         ::testing::Values(AfterStepCase{"NothingListed", {}, false},
                                           AfterStepCase{
                                               "PastData", {"名簿データ", "過去データ"}, true},
                                           AfterStepCase{"OtherChanges", {"勤務種別"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForcedRefresh, TheMenuCommandNamesItsSixStepsInTheSplash) {
  w->action(ctl::mnu強制情報更新)->trigger();

  QStringList steps;
  // Splash entries without a title are skipped here; those with one name a step. The unfiltered
  // texts are checked further down, where the last must be empty, meaning that the message was
  // cleared.
  for (const auto& s : m_ui->shown)
    if (s.kind == "splash" && !s.title.isEmpty()) {
      EXPECT_EQ(s.text, "強制情報更新中・・・");
      steps << s.title;
    }
  EXPECT_EQ(steps, (QStringList{"ReadPrimeData", "強制情報更新_後処理", "過去結果読込",
                                "勤務色設定", "休み色設定", "予約勤務強調表示"}));
  const QStringList splash = m_ui->texts("splash");
  EXPECT_EQ(splash.first(), "強制情報更新中・・・");
  EXPECT_EQ(splash.last(), "");
  EXPECT_TRUE(logTexts().contains("強制情報更新_後処理: End"));
  EXPECT_TRUE(bootTexts().isEmpty());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  expectDrawing();
}

TEST_F(ForcedRefresh, InTheBackgroundTheMenuCommandShowsNoStepsAndStaysBehind) {
  exec("UPDATE T_設定値 SET バックグラウンド = -1");
  // Reads the settings again after the direct database update, so that the command runs with the
  // background setting in force.
  model::ReadPrimeData();
  w->action(ctl::mnu強制情報更新)->trigger();
  // A single empty text is all that reaches the splash: the clearing at the end still happens, but
  // no step is announced.
  EXPECT_EQ(m_ui->texts("splash"), QStringList{""});
  EXPECT_TRUE(logTexts().contains("強制情報更新_後処理: End"));
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnBottomHint);
  expectDrawing();
}

TEST_F(ForcedRefresh, TheRosterWindowIsLoadedWhenNoneIsOpen) {
  // Gives up the fixture's roster window, and the next line confirms that none is registered. The
  // helper expectDrawing cannot be used from here on, as it reads m_form.
  m_form.reset();
  EXPECT_EQ(views::OpenSheetForm("frmMain"), nullptr);
  w->強制情報更新(false);
  QWidget* roster = views::OpenSheetForm("frmMain");
  ASSERT_NE(roster, nullptr);
  EXPECT_EQ(&app::rosterWindow(), roster);
  // The refresh loads the window without showing it, yet must leave its updates enabled for when
  // it is shown later.
  EXPECT_FALSE(roster->isVisible());
  EXPECT_TRUE(roster->updatesEnabled());
  roster->close();
  // Closing leaves the deletion to a posted event, and no event loop is running here to deliver
  // it. Sending the deferred deletes by hand destroys the window before the final lookup.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(views::OpenSheetForm("frmMain"), nullptr);
}

}  // namespace
