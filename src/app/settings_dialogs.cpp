#include "app/settings_dialogs.h"

#include <QAction>
#include <QScopeGuard>
#include <QWidget>
#include <optional>

#include "app/commands.h"
#include "app/control_form.h"
#include "app/control_names.h"
#include "app/forced_refresh.h"
#include "common/data_stamp.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/value_conv.h"
#include "common/waits.h"
#include "conditions/condition_windows.h"
#include "db/db_connections.h"
#include "db/schema_upgrade.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "generator/creation_load.h"
#include "generator/creation_run.h"
#include "model/grid_bridge.h"
#include "model/holiday_list.h"
#include "model/period_load.h"
#include "model/period_loader.h"
#include "model/period_sides.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"
#include "qtui/file_period_windows.h"
#include "qtui/window_routines.h"
#include "reports/report_windows.h"
#include "settings/settings_windows.h"
#include "views/frm_main.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

bool holds(const QStringList& names) { return !common::ColJoin(names).isEmpty(); }

// The after-processing of the forced refresh rebuilds the roster grid for
// the new member list; the rows it had are put back by member ID, and the
// roster and the tallies are then read from what the grid shows. A roster
// of another period than the file's has no rows to put back: the refresh
// shows the file's period's own days.
void refreshKeepingRoster(frm勤務管理& window) {
  const bool members = holds({u"名簿データ"_s}) && model::FilePeriodNotShown().isEmpty();
  if (members) model::SnapshotSheetText();
  window.強制情報更新_後処理();
  if (model::PeriodLoadFailed()) return;
  if (members) model::RestoreSheetTextAndRead();
  // A member new to the roster (one taken back in) comes with the
  // reservations stored for it, which its stored days may not show.
  model::ReleaseHoldsNotShown();
}

// The reload is one read: a read that fails stops it, and the roster and
// the period stay as they were, told. A new period picked in the window is
// the file's already (the window wrote it): until a load of it succeeds,
// the roster says it is not the file's and is not stored.
void reloadChanges(frm勤務管理& window, const QString& name) {
  const shell::ShellState& s = shell::state();
  common::DspSplash(u"処理中・・・"_s);
  {
    const model::PeriodLoad load(name, model::LoadScope::Whole);
    const auto reload = [&] {
      model::ReadPrimeData();
      if (load.failed()) return;
      window.初期化();
      if (s.DbReplaced != 0)
        window.強制情報更新(false);
      else
        refreshKeepingRoster(window);
      if (load.failed()) return;
      if (views::frmMain* roster = openRosterWindow()) roster->Form_Resize();
      model::過去結果読込();
      if (load.failed()) return;
      db::更新履歴消去();
      if (holds({u"勤務種別"_s, u"文字色"_s})) model::勤務色設定();
      if (holds({u"休み色"_s})) model::休み色設定();
    };
    reload();
  }
  common::DspSplash(QString());
}

// The file's period read into the file's side, as a load of the month reads
// it with the roster aside: the dates and day count, the day classes and
// the calendar, the settings, members, shift types, groups and conditions,
// the previous period and the past results. The roster is left empty.
// False when a read failed (the load told it): no window opens on it.
bool readFilesPeriod() {
  const model::PeriodLoad load(u"ファイルの作成期間の読み込み"_s, model::LoadScope::Own);
  generator::InitWorkArrays();
  model::作成条件読込(true);
  if (load.failed()) return false;
  model::過去結果読込();
  model::FillHolidayCal();
  return !load.failed();
}

// Steps back, runs `prepare` (the tab to open, a progress text), shows the
// window until it is gone and reloads what it changed, then runs `upkeep`
// (on the file the window worked on) as a part of that reload. A window
// not built yet only tells so: false.
bool openAndWait(frm勤務管理& window, const QString& formName, QStringView command, int index,
                 const std::function<void()>& prepare = {},
                 const std::function<void()>& upkeep = {}) {
  const WindowMaker maker = windowMakers().value(formName);
  if (!maker) {
    const QAction* item = window.action(command, index);
    commandMissing(item ? item->text().trimmed() : command.toString());
    return false;
  }
  BeforeDialog(window);
  QString title;
  {
    // A window that fails to open or fails while it runs leaves the control
    // window usable.
    auto enable = qScopeGuard([&window] { window.setEnabled(true); });
    if (prepare) prepare();
    // Opened while the roster shows another period than the file's, it
    // reads and edits the file's period on a side of its own, read from the
    // file first: the roster keeps the period it shows.
    const bool apart = model::KeepFilePeriodApart();
    const auto together = qScopeGuard([apart] {
      if (apart && !qtui::FilePeriodWindowsOpen()) model::EndFilePeriodApart();
    });
    QWidget* form = nullptr;
    {
      const model::OnPeriodSide side(apart ? model::PeriodSide::File : model::PeriodSide::Shown);
      if (!apart || readFilesPeriod()) form = maker(nullptr);
    }
    if (form) {
      if (apart) qtui::ReadsFilePeriod(form);
      title = form->windowTitle();
      qtui::ShowAndWait(form);
    }
    enable.dismiss();
  }
  AfterDialog(window, title, upkeep);
  return true;
}

void setTab(long tab) { shell::state().TabNoToOpen = tab; }

}  // namespace

QHash<QString, WindowMaker>& windowMakers() {
  static QHash<QString, WindowMaker> makers = {
      {u"frm動作設定"_s, settings::make動作設定},
      {u"frm集計"_s, reports::make集計},
      {u"frm名簿設定"_s, conditions::make名簿設定},
      {u"frm勤務種別"_s, conditions::make勤務種別},
      {u"frm不可勤務"_s, conditions::make不可勤務},
      {u"frm予約勤務"_s, conditions::make予約勤務},
      {u"frm要員設定"_s, conditions::make要員設定},
      {u"frm予定休み"_s, conditions::make予定休み},
      {u"frm保守"_s, settings::make保守},
      {u"frmバックアップ"_s, settings::makeバックアップ},
  };
  return makers;
}

namespace {

// The data as the last window opened found it: what moved by its close was
// stored there (or by another program meanwhile).
common::DataStamp& stampBeforeDialog() {
  static common::DataStamp stamp;
  return stamp;
}

}  // namespace

void BeforeDialog(frm勤務管理& window) {
  stampBeforeDialog() = common::ReadDataStamp();
  shell::ShellState& s = shell::state();
  common::ColClear();
  s.DataChanged = 0;
  s.ViewChanged = 0;
  qtui::ClearTopMost(&window);
  window.setEnabled(false);
}

void AfterDialog(frm勤務管理& window, const QString& windowTitle,
                 const std::function<void()>& upkeep) {
  const shell::ShellState& s = shell::state();
  common::WaitMs(200);
  {
    // The reload of what the window changed and what follows it are one
    // read: a read that fails stops it, and its one box says that what the
    // window changed stands.
    std::optional<model::PeriodLoad> load;
    // What the window wrote is read in after it, however it was closed
    // (キャンセル after a part of its 保存 was stored, or after a window it
    // opened stored).
    const bool written = common::WrittenSince(stampBeforeDialog());
    if (s.DataChanged != 0 || s.ViewChanged != 0 || written) {
      const QString name = s.DbReplaced != 0 ? u"作成期間の変更"_s : u"設定変更後の読み込み"_s;
      load.emplace(name, model::LoadScope::Own);
      // Named only when the window stored something: what it held and let
      // go is no change of the file.
      if (!windowTitle.isEmpty() && written)
        load->follows(u"「"_s + windowTitle + u"」で行った変更"_s);
      reloadChanges(window, name);
    }
    const bool failed = load && load->failed();
    if (!failed && holds({u"予約設定"_s, u"予約罫線"_s})) model::予約勤務強調表示();
    if (!failed && upkeep) upkeep();
  }
  common::ColClear();

  window.bringToFront();
  window.ApplyWindowOrder();
  window.setEnabled(true);
  if (views::frmMain* roster = openRosterWindow()) {
    roster->activateWindow();
    qtui::SetCtrlFocus(roster);
  }
  window.bringToFront();
}

void mnu作成日設定_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm動作設定"_s, ctl::mnu作成日設定, -1);
}

void mnu集計表_Click(frm勤務管理& window, int) {
  // The tally shows the stored data; the roster stays on the screen.
  if (generator::シフト保存確認(generator::AfterNo::KeepsRoster) == 2) return;
  openAndWait(window, u"frm集計"_s, ctl::mnu集計表, -1);
}

void mnu名簿設定_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm名簿設定"_s, ctl::mnu名簿設定, -1, [] { setTab(1); });
}

void mnuグループ設定_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm名簿設定"_s, ctl::mnuグループ設定, -1, [] { setTab(2); });
}

void mnu勤務種別_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm勤務種別"_s, ctl::mnu勤務種別, -1);
}

void mnu不可勤務_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm不可勤務"_s, ctl::mnu不可勤務, -1);
}

void mnu予約勤務_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm予約勤務"_s, ctl::mnu予約勤務, -1);
}

// The staffing window replaces the progress text while it loads.
void mnu要員設定_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm要員設定"_s, ctl::mnu要員設定, -1,
              [] { common::DspSplash(u"要員数読込中"_s); });
}

// The planned-days-off window is modal by itself.
void mnu月間休数_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frm予定休み"_s, ctl::mnu月間休数, -1);
}

// The password is not handed to other processes: nothing here reads it.
// The upgrade follows the window on a database that can be read: one that
// another program holds the window has told of already.
void mnu保守タブ_Click(frm勤務管理& window, int index) {
  openAndWait(
      window, u"frm保守"_s, ctl::mnu保守タブ, index, [index] { setTab(index); },
      [] {
        if (db::CnOpen() == 0 && db::Cn().checkReadable()) db::AddTableField();
      });
}

void mnuBackup_Click(frm勤務管理& window, int) {
  openAndWait(window, u"frmバックアップ"_s, ctl::mnuBackup, -1);
}

}  // namespace app
