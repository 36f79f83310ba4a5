// Opening the settings windows from the control window: the window steps
// back while one is open, then reloads exactly what the closed window
// reported as changed and comes back in front with the roster window
// focused. The windows are stand-ins made here, each setting the change
// state as an editor would and closing at once.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/commands.h"
#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "app/roster_rows.h"
#include "app/settings_dialogs.h"
#include "app/shell_stand_in.h"
#include "common/grid.h"
#include "common/grid_routines.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/waits.h"
#include "db/settings_store.h"
#include "generator/creation_load.h"
#include "model/grid_bridge.h"
#include "model/lunar_calendar.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"
#include "settings/settings_windows.h"
#include "support/period_db_fixture.h"
#include "views/frm_main.h"

namespace {

namespace ctl = app::ctl;

using apptest::ShellStandIn;

// What a stand-in window found while it was open.
struct Seen {
  QString form;
  bool controlEnabled = true;
  bool controlOnTop = true;
  long tab = -1;
  QStringList splash;  // progress texts shown before it opened
};

// The change state an editor leaves behind when it closes.
struct Change {
  long dataChanged = 0;
  long viewChanged = 0;
  long dbReplaced = 0;
  QStringList names;
};

class SettingsDialogs : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("parts"));
    ASSERT_TRUE(QFile::copy(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt",
                            model::LunarCalendarPath()));
    m_makers = app::windowMakers();
    ASSERT_EQ(load(), 1);
    // A roster window an earlier test left (the forced refresh loads a
    // hidden one) would be the one the commands find and focus.
    for (QWidget* left : QApplication::topLevelWidgets())
      if (dynamic_cast<views::frmMain*>(left)) left->close();
    qttest::settle();
    roster = std::make_unique<views::frmMain>();
    roster->resize(1000, 600);
    roster->シフト表表示(false);
    roster->Form_Resize();
    roster->show();
    w = std::make_unique<ShellStandIn>();
    w->show();
    qttest::settle();
  }
  void TearDown() override {
    w.reset();
    roster.reset();
    views::DummyLockWindow(nullptr);
    app::windowMakers() = m_makers;
    PeriodDb::TearDown();
  }

  // Every form opens as a stand-in that notes what it found and leaves
  // `change` behind.
  void standIns(const Change& change) {
    QStringList forms = app::windowMakers().keys();
    forms << "frmバックアップ";
    for (const QString& form : forms)
      app::windowMakers()[form] = [this, form, change](QWidget*) {
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(form);
        QTimer::singleShot(0, window, [this, window, form, change] {
          shell::ShellState& s = shell::state();
          seen.push_back({form, w->isEnabled(), w->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                          s.TabNoToOpen, m_ui->texts("splash")});
          s.DataChanged = change.dataChanged;
          s.ViewChanged = change.viewChanged;
          s.DbReplaced = change.dbReplaced;
          for (const QString& name : change.names) common::ColAdd(name);
          window->close();
        });
        return window;
      };
  }
  void run(QStringView command, int index = -1) {
    w->action(command, index)->trigger();
    qttest::settle();
  }
  // The control window came back: enabled, on top and active, its change
  // list empty; the roster window was activated on the way.
  void expectBack() {
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Activation goes through the platform's queue.
    qttest::waitUntil([this] { return QApplication::activeWindow() == w.get(); },
                      "the control window to be active again");
    EXPECT_EQ(QApplication::activeWindow(), w.get());
    EXPECT_TRUE(shell::state().ChangeList.isEmpty());
    EXPECT_EQ(shell::state().DbReplaced, 0);
  }

  std::unique_ptr<views::frmMain> roster;
  std::unique_ptr<ShellStandIn> w;
  std::vector<Seen> seen;

 private:
  QHash<QString, app::WindowMaker> m_makers;
};

// Per branch of the reload: the command, what the window leaves behind,
// the shell procedures that run and whether the progress text shows.
struct ReloadCase {
  const char* what;
  QStringView command;
  int index;
  Change change;
  QStringList calls;
  bool progress;
};

TEST_F(SettingsDialogs, ReloadsExactlyWhatTheWindowReportsAsChanged) {
  const ReloadCase cases[] = {
      {"nothing changed", ctl::mnu作成日設定, -1, {}, {}, false},
      {"only names without a flag", ctl::mnu勤務種別, -1, {0, 0, 0, {"勤務種別"}}, {}, false},
      {"settings saved",
       ctl::mnu作成日設定,
       -1,
       {1, 0, 0, {}},
       {"初期化", "強制情報更新_後処理"},
       true},
      {"shift-type grid edited",
       ctl::mnu勤務種別,
       -1,
       {0, 1, 0, {"勤務種別"}},
       {"初期化", "強制情報更新_後処理"},
       true},
      {"tables replaced",
       ctl::mnu保守タブ,
       2,
       {1, 0, -1, {"名簿データ"}},
       {"初期化", "強制情報更新(False)"},
       true},
      {"edited, not saved",
       ctl::mnu不可勤務,
       -1,
       {-1, 0, 0, {}},
       {"初期化", "強制情報更新_後処理"},
       true},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(c.what);
    standIns(c.change);
    seen.clear();
    w->calls.clear();
    m_ui->shown.clear();
    run(c.command, c.index);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].controlEnabled);
    EXPECT_FALSE(seen[0].controlOnTop);
    EXPECT_EQ(w->calls, c.calls);
    const QStringList progress = {"処理中・・・", ""};
    EXPECT_EQ(m_ui->texts("splash"), c.progress ? progress : QStringList());
    expectBack();
  }
}

TEST_F(SettingsDialogs, TheRosterWindowIsFocusedOnTheWayBack) {
  struct ActivationCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      n += e->type() == QEvent::WindowActivate;
      return false;
    }
  } activations;
  standIns({});
  w->activateWindow();
  // Activation goes through the platform's queue, later on a busy machine.
  qttest::waitUntil([this] { return QApplication::activeWindow() == w.get(); },
                    "the control window to be active");
  roster->installEventFilter(&activations);
  run(ctl::mnu作成日設定);
  qttest::waitUntil([&activations] { return activations.n > 0; },
                    "the roster window to be activated");
  roster->removeEventFilter(&activations);
  EXPECT_EQ(activations.n, 1);
  expectBack();
}

// Every command opens its window; the editor buttons run the menu's
// command; the staff roster and maintenance windows get their tab.
struct OpenCase {
  QStringView control;
  int index;
  bool button;
  const char* form;
  long tab;  // -1: the tab is not set
};

TEST_F(SettingsDialogs, EveryCommandOpensItsWindow) {
  const OpenCase cases[] = {
      {ctl::mnu作成日設定, -1, false, "frm動作設定", -1},
      {ctl::cmd作成日設定, -1, true, "frm動作設定", -1},
      {ctl::mnu集計表, -1, false, "frm集計", -1},
      {ctl::mnu名簿設定, -1, false, "frm名簿設定", 1},
      {ctl::mnuグループ設定, -1, false, "frm名簿設定", 2},
      {ctl::mnu勤務種別, -1, false, "frm勤務種別", -1},
      {ctl::cmd勤務種別設定, -1, true, "frm勤務種別", -1},
      {ctl::mnu不可勤務, -1, false, "frm不可勤務", -1},
      {ctl::cmd個人不可設定, -1, true, "frm不可勤務", -1},
      {ctl::mnu予約勤務, -1, false, "frm予約勤務", -1},
      {ctl::cmd個人予約設定, -1, true, "frm予約勤務", -1},
      {ctl::mnu要員設定, -1, false, "frm要員設定", -1},
      {ctl::cmd要員設定, -1, true, "frm要員設定", -1},
      {ctl::mnu月間休数, -1, false, "frm予定休み", -1},
      {ctl::mnu保守タブ, 0, false, "frm保守", 0},
      {ctl::mnu保守タブ, 1, false, "frm保守", 1},
      {ctl::mnu保守タブ, 2, false, "frm保守", 2},
      {ctl::mnu保守タブ, 3, false, "frm保守", 3},
      {ctl::mnuBackup, -1, false, "frmバックアップ", -1},
  };
  standIns({});
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.control.toString().toStdString() + " " + std::to_string(c.index));
    seen.clear();
    shell::state().TabNoToOpen = -1;
    m_ui->shown.clear();
    if (c.button)
      w->button(c.control)->click();
    else
      run(c.control, c.index);
    qttest::settle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].form, c.form);
    EXPECT_EQ(seen[0].tab, c.tab);
    // The staffing window takes over the progress text while it loads.
    EXPECT_EQ(seen[0].splash, c.control == ctl::mnu要員設定 || c.control == ctl::cmd要員設定
                                  ? QStringList{"要員数読込中"}
                                  : QStringList());
    expectBack();
  }
}

TEST_F(SettingsDialogs, AWindowWithoutItsMakerIsNotAvailableYet) {
  app::windowMakers() = [] {
    auto makers = app::windowMakers();
    makers.remove("frmバックアップ");
    return makers;
  }();
  w->action(ctl::mnuBackup)->trigger();
  QStringList notices;
  for (const auto& s : m_ui->shown)
    if (s.kind == "msgBox" && s.title == "未対応") notices << s.text;
  EXPECT_EQ(notices, QStringList{"「バックアップと復元」はまだ使えません。"});
  EXPECT_TRUE(w->isEnabled());
}

TEST_F(SettingsDialogs, CancellingTheSaveQuestionOpensNoTally) {
  standIns({1, 0, 0, {}});
  shell::state().ShiftUnsaved = -1;
  m_ui->msgBoxAnswers = {ui::vbCancel};
  run(ctl::mnu集計表);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(w->calls.isEmpty());
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_EQ(m_ui->shown.back().title, "保存確認");
  EXPECT_TRUE(w->isEnabled());

  // Answered No, the tally opens.
  m_ui->msgBoxAnswers = {ui::vbNo};
  run(ctl::mnu集計表);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].form, "frm集計");
}

// The cells framed as reserved: (member row, day column) of flxSheet.
QList<QPoint> framedCells() {
  const grid::Grid& g = model::sheets().flxSheet;
  QList<QPoint> cells;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    for (int c = g.fixedCols(); c < g.cols(); ++c)
      if (!g.picture(r, c).empty()) cells << QPoint(r - g.fixedRows() + 1, c - g.fixedCols() + 1);
  return cells;
}

TEST_F(SettingsDialogs, AReservedShiftBorderRedrawsTheHighlightWithoutReloading) {
  exec("UPDATE T_基本設定 SET 予約罫線色 = 5");
  for (const char* name : {"予約罫線", "予約設定"}) {
    SCOPED_TRACE(name);
    common::GridClearPictures(model::sheets().flxSheet);
    ASSERT_TRUE(framedCells().isEmpty());
    standIns({0, 0, 0, {name}});
    m_ui->shown.clear();
    run(ctl::mnu予約勤務);
    EXPECT_TRUE(w->calls.isEmpty());
    EXPECT_TRUE(m_ui->texts("splash").isEmpty());
    // The reservations stored for the period's days (index 2 is its 1st):
    // 101 on the 2nd, 102 on the 3rd, 106 on the 1st, 103 on the 30th.
    QList<QPoint> cells = framedCells();
    std::sort(cells.begin(), cells.end(),
              [](QPoint a, QPoint b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    EXPECT_EQ(cells, (QList<QPoint>{{1, 2}, {2, 3}, {3, 1}, {5, 30}}));
    expectBack();
  }
}

TEST_F(SettingsDialogs, TheMaintenanceWindowIsFollowedByTheSchemaUpgrade) {
  exec("ALTER TABLE T_設定値 DROP COLUMN バックグラウンド");
  ASSERT_TRUE(rows("SELECT バックグラウンド FROM T_設定値").value(0).startsWith("open failed"));
  standIns({});
  run(ctl::mnu保守タブ, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(rows("SELECT バックグラウンド FROM T_設定値"), QStringList{"False"});
}

// A stand-in of the forced refresh's after-processing: the settings and
// conditions reloaded, the roster read from the grid and the grid rebuilt
// for the members now listed, the roster read and counted again.
void rebuildRoster(views::frmMain& roster) {
  model::作成条件読込(true);
  int last = model::period().Day_Cnt;
  model::ReadTimeTable(1, last, false);
  roster.シフト表表示(true);
  model::ReadTimeTable(1, last, false);
  model::集計総更新(true);
  roster.Form_Resize();
}

QStringList talliesOf(const grid::Grid& g) {
  QStringList texts;
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) texts << g.text(r, c);
  return texts;
}

TEST_F(SettingsDialogs, AnAddedMemberKeepsEveryOtherMembersShiftsAndTheCountsFollowTheGrid) {
  // A row shifted by the new member would show.
  apptest::markRoster();
  const model::PeriodState& p = model::period();
  const QHash<QString, QStringList> before = apptest::rosterById();

  standIns({1, 0, 0, {"名簿データ"}});
  // The new member sorts first.
  app::windowMakers()["frm名簿設定"] = [this, maker = app::windowMakers()["frm名簿設定"]](
                                           QWidget* parent) {
    exec("INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (107, 0, 0, '木村', 1)");
    return maker(parent);
  };
  w->afterRefresh = [this] { rebuildRoster(*roster); };
  run(ctl::mnu名簿設定);

  ASSERT_EQ(p.Member_Cnt, 6);
  const QHash<QString, QStringList> after = apptest::rosterById();
  for (auto it = before.begin(); it != before.end(); ++it)
    EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
  EXPECT_EQ(after.value("107"), QStringList(p.Day_Cnt, p.RestMark));

  // The roster and the tallies describe the grid as it shows.
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      ASSERT_EQ(p.Time_Table[m][d], model::GetSheetShift(m, d)) << m << " " << d;
  const QStringList summary = talliesOf(model::sheets().flxSummary);
  const QStringList allocation = talliesOf(model::sheets().flxAllocate);
  model::集計総更新(false);
  EXPECT_EQ(summary, talliesOf(model::sheets().flxSummary));
  EXPECT_EQ(allocation, talliesOf(model::sheets().flxAllocate));
  expectBack();
}

TEST_F(SettingsDialogs, ScreenshotWhileTheSettingsWindowIsOpen) {
  bool controlEnabled = true;
  app::windowMakers()["frm動作設定"] = [&](QWidget* parent) {
    QWidget* window = settings::make動作設定(parent);
    QTimer::singleShot(200, window, [&, window] {
      controlEnabled = w->isEnabled();
      if (!qttest::shotFolder().isEmpty()) {
        const QPixmap control = w->grab(), settings = window->grab();
        QPixmap both(control.width() + settings.width() + 20,
                     std::max(control.height(), settings.height()));
        both.fill(Qt::darkGray);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, control);
        painter.drawPixmap(control.width() + 20, 0, settings);
        painter.end();
        qttest::saveShot(both.toImage(), "control_window_settings_open");
      }
      window->close();
    });
    return window;
  };
  run(ctl::mnu作成日設定);
  EXPECT_FALSE(controlEnabled);
  expectBack();
}

}  // namespace
