#include "app/forced_refresh.h"

#include <exception>
#include <functional>

#include "app/control_form.h"
#include "app/creation_menus.h"
#include "app/custom_queries.h"
#include "common/data_changes.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "db/db_connections.h"
#include "generator/creation_load.h"
#include "model/grid_bridge.h"
#include "model/holiday_list.h"
#include "model/period_load.h"
#include "model/period_loader.h"
#include "model/period_store.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/window_routines.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

// The roster window's drawing held back for a reload. The reload releases
// it at its last step; a step that throws leaves it released and the grids
// drawing again.
class FrozenRoster {
 public:
  explicit FrozenRoster(views::frmMain& roster) : m_exceptions(std::uncaught_exceptions()) {
    views::DummyLockWindow(&roster);
  }
  ~FrozenRoster() {
    views::DummyLockWindow(nullptr);
    if (std::uncaught_exceptions() != m_exceptions) model::SetSheetRedraw(true);
  }
  FrozenRoster(const FrozenRoster&) = delete;
  FrozenRoster& operator=(const FrozenRoster&) = delete;

 private:
  int m_exceptions;
};

// The classes of the days around the month loaded, for the judging
// scripts. A reload only reads: the holiday list is written by the commands
// that change what it derives from, and the loaders class the loaded
// period's days themselves when the list is another period's.
void readHolidayCalendar() { model::FillHolidayCal(); }

void readWholePeriod() {
  int last = model::period().Day_Cnt;
  model::ReadTimeTable(1, last, false);
}

}  // namespace

views::frmMain& rosterWindow() {
  if (views::frmMain* open = openRosterWindow()) return *open;
  // A window of its own: found by its name from now on, gone when closed.
  auto* roster = qtui::makeSelfDeleting<views::frmMain>();
  roster->Form_Load();
  return *roster;
}

views::frmMain* openRosterWindow() {
  return dynamic_cast<views::frmMain*>(views::OpenSheetForm(u"frmMain"_s));
}

void 強制情報更新(frm勤務管理& window, bool logFlag) {
  const auto log = [logFlag](const QString& step) {
    if (logFlag) common::WriteBootLog(u"強制情報更新: "_s + step);
  };
  const model::PeriodLoad load(u"強制情報更新"_s, model::LoadScope::Whole);
  views::frmMain& roster = rosterWindow();
  FrozenRoster frozen(roster);
  db::CloseDb();
  log(u"Call CloseDb"_s);
  model::ReadPrimeData();
  // A load that failed writes nothing more; its end puts back what it had.
  if (load.failed()) return;
  log(u"frmMain.シフト表表示"_s);
  roster.シフト表表示(false);
  log(u"frmMain.シフト表表示"_s);
  model::作成条件読込(false);
  log(u"Call 作成条件読込"_s);
  // The days before the start day too are the period's, never another's.
  model::ShowDaysOfLoadedPeriod();
  model::過去結果読込();
  log(u"Call 過去結果読込"_s);
  readWholePeriod();
  log(u"Call ReadTimeTable"_s);
  if (load.failed()) return;
  readHolidayCalendar();
  log(u"Call frm動作設定.休日リスト作成"_s);
  log(u"bl = GetDt('T_設定値', '旧暦表示') "_s);
  log(u"d = GetDt(TBL_PRIME, '作成開始日')"_s);
  model::集計総更新(false);
  log(u"Call 集計総更新"_s);
  model::要員数設定();
  log(u"Call 要員数設定"_s);
  SetCustomMenu(window);
  log(u"Call SetCustomMenu"_s);
  // The picture of the stored example is not kept up here.
  log(u"Call 作成例背景図更新"_s);
  roster.シフト表表示(false);
  log(u"frmMain.シフト表表示"_s);
  model::集計総更新(false);
  model::勤務色設定();
  model::休み色設定();
  db::CloseDb();
  log(u"Call CloseDb"_s);
  model::稼働可能人数();
  common::WriteLog(u"   : Call 稼働可能人数"_s);
  // The reservations were loaded anew (twice): each is held where the
  // roster shows it.
  model::ReleaseHoldsNotShown();
  roster.Form_Resize();
  log(u"frmMain.Form_Resize"_s);
  views::DummyLockWindow(nullptr);
  log(u"DummyLockWindow 0&"_s);
  common::TellDataChanged(common::kConditionsReloaded);
}

void 強制情報更新_後処理(frm勤務管理& window) {
  const auto log = [](const QString& step) { common::WriteLog(u"   : "_s + step); };
  common::WriteLog(u"強制情報更新_後処理: Start"_s);
  const model::PeriodLoad load(u"強制情報更新"_s, model::LoadScope::Whole);
  db::CloseDb();
  log(u"Call CloseDb"_s);
  model::ReadPrimeData();
  log(u"frmMain.シフト表表示"_s);
  model::作成条件読込(true);
  log(u"Call 作成条件読込(True)"_s);
  // Another period loaded: the roster shows its own days, and the month
  // before it is read again.
  const bool periodMoved = model::ShowDaysOfLoadedPeriod();
  if (periodMoved || shell::state().ChangeList.contains(u"過去データ"_s)) {
    model::過去結果読込();
    log(u"Call 過去結果読込"_s);
  }
  // A load that failed writes nothing more; its end puts back what it had.
  if (load.failed()) return;
  readWholePeriod();
  log(u"Call ReadTimeTable"_s);
  views::frmMain& roster = rosterWindow();
  {
    FrozenRoster frozen(roster);
    roster.シフト表表示(true);
    log(u"frmMain.シフト表表示 True"_s);
    readHolidayCalendar();
    log(u"Call frm動作設定.休日リスト作成"_s);
    log(u"bl = GetDt('T_設定値', '旧暦表示') "_s);
    log(u"d = GetDt(TBL_PRIME, '作成開始日')"_s);
    // The whole period again: read from the creation's start day alone, the
    // roster array would lose the days before it, and the next repaint of
    // the days off (強制更新) would show them all as days off.
    readWholePeriod();
    log(u"Call ReadTimeTable(d, Day_Cnt, True)"_s);
    model::集計総更新(true);
    log(u"Call 集計総更新"_s);
    model::要員数設定();
    log(u"Call 要員数設定"_s);
    SetCustomMenu(window);
    log(u"Call SetCustomMenu"_s);
    InitMenu(window, false);
    log(u"Call InitMenu"_s);
    qtui::FormTr(&window, model::period().透明度);
    log(u"Call FormTr(MeForm.hWnd, 透明度)"_s);
    roster.シフト表表示(true);
    log(u"frmMain.シフト表表示"_s);
    model::集計総更新(true);
    model::SetSheetRedraw(true);
  }
  db::CloseDb();
  log(u"Call CloseDb"_s);
  common::WriteLog(u"強制情報更新_後処理: End"_s);
  common::TellDataChanged(common::kConditionsReloaded);
}

void mnu強制情報更新_Click(frm勤務管理& window, int) {
  const QString message = u"強制情報更新中・・・"_s;
  common::DspSplash(message);
  const std::pair<QString, std::function<void()>> steps[] = {
      {u"ReadPrimeData"_s,
       [] {
         model::ReadPrimeData();
         // The month's reservations as stored now; the roster's own edits stay.
         model::ShowStoredReservations();
       }},
      {u"強制情報更新_後処理"_s,
       [&window] {
         強制情報更新_後処理(window);
         model::ReleaseHoldsNotShown();
       }},
      {u"過去結果読込"_s, model::過去結果読込},
      {u"勤務色設定"_s, model::勤務色設定},
      {u"休み色設定"_s, model::休み色設定},
      {u"予約勤務強調表示"_s, [] { model::予約勤務強調表示(); }},
  };
  {
    const model::PeriodLoad load(u"強制更新"_s, model::LoadScope::Whole);
    for (const auto& [step, run] : steps) {
      common::DspSplashStep(message, step);
      run();
      // A load that failed goes no further; its end puts back what it had.
      if (load.failed()) break;
    }
  }
  rosterWindow().Form_Resize();
  common::DspSplash(QString());
  window.ApplyWindowOrder();
}

}  // namespace app
