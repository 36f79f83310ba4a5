/*
 * Finds a control's handler by its name and decides whether that command may start while the
 * roster shown is not the file's period. A click asks whileNotFilePeriod() first, then command(),
 * and falls back to commandMissing() when the handler comes back empty. Handlers that may change
 * cells are wrapped as they enter the table, so the click needs no knowledge of that. The tables
 * are built on first use and constant from then on. A new command goes into commands(), and also
 * into the set of free commands if it should start without a matching roster.
 */
#include "app/commands.h"

#include <QSet>

#include "app/control_names.h"
#include "app/control_setup.h"
#include "app/creation_command.h"
#include "app/creation_menus.h"
#include "app/creation_modes.h"
#include "app/custom_queries.h"
#include "app/forced_refresh.h"
#include "app/import_commands.h"
#include "app/menu_commands.h"
#include "app/roster_files.h"
#include "app/settings_dialogs.h"
#include "app/start_up.h"
#include "app/stored_month_commands.h"
#include "common/online_help.h"
#include "common/ui_services.h"
#include "db/alloc_method.h"
#include "generator/best_list.h"
#include "generator/check_reports.h"
#include "generator/diagnostic_lists.h"
#include "generator/shift_release.h"
#include "model/period_store.h"
#include "settings/query_csv.h"
#include "shell/adjust_commands.h"
#include "shell/check_menu.h"
#include "views/debug_grids.h"
#include "views/frm_main.h"
#include "views/prev_period_editing.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

// The previous period is edited on the roster window; without one open there
// is nothing to write.
void updatePrevPeriod(frm勤務管理&, int) {
  if (views::frmMain* roster = openRosterWindow()) views::mnu前期データ更新_Click(*roster);
}

// A command that may change cells of the roster on the screen: a changed
// cell marks the roster unsaved.
CommandHandler changesRoster(CommandHandler handler) {
  // The handler is copied into the returned lambda, because the parameter is gone by the time a
  // click runs it.
  return [handler](frm勤務管理& window, int index) {
    // The inner lambda refers to window and index, which end with this call, so it must not be
    // kept beyond ChangeRoster.
    model::ChangeRoster([&] { handler(window, index); });
  };
}

// The path is captured by value, since the temporary string passed while the table is built does
// not live until the help button is clicked.
CommandHandler helpPage(const QString& path) {
  return [path](frm勤務管理&, int) { common::OpenHelpPage(path); };
}

}  // namespace

// A static inside the function is built at the first call, so the table does not depend on the
// order in which globals of different source files are initialised.
const QHash<QStringView, CommandHandler>& commands() {
  // Keys are views, not copies: they point at the literals behind the ctl constants, which last as
  // long as the program, while a key made from a temporary QString would dangle. Were a name
  // listed twice, the later row would replace the earlier one. Wrappers nest:
  // changesRoster(forward(f)) runs what forward built inside ChangeRoster.
  static const QHash<QStringView, CommandHandler> table = {
      {ctl::cmd勤務表作成, cmd勤務表作成_Click},
      {ctl::cmd停止, cmd停止_MouseUp},
      {ctl::cmd勤務表クリア, cmd勤務表クリア_Click},
      {ctl::mnu既定のデータベース, [](frm勤務管理&, int) { DefaultDb(); }},
      {ctl::mnu作成例の読込,
       [](frm勤務管理&, int) {
         QString chosen;
         LoadSampleDb(chosen);
       }},
      {ctl::mnu作成例に保存, [](frm勤務管理&, int) { SaveSampleDb(); }},
      {ctl::mnu新規作成, [](frm勤務管理&, int) { NewDb(); }},
      {ctl::mnuシフト表読込, mnuシフト表読込_Click},
      {ctl::cmd閉じる, cmd閉じる_Click},
      {ctl::mnuシフト表保存, [](frm勤務管理&, int) { model::SaveShiftData(false, true); }},
      {ctl::mnu前期データ更新, updatePrevPeriod},
      {ctl::mnuDebug_ScriptFunction2, [](frm勤務管理&, int) {}},
      {ctl::mnuShowTimeTable, [](frm勤務管理&, int) { views::ShowDebugTimeTable(); }},
      {ctl::mnuShowMemberSum, [](frm勤務管理&, int) { views::ShowDebugMemberSum(); }},
      {ctl::mnuRestoreBestTimeTable,
       changesRoster([](frm勤務管理&, int) { generator::RestoreBestTimeTable(); })},
      {ctl::mnu強制情報更新, mnu強制情報更新_Click},
      {ctl::mnuCustomQuery, [](frm勤務管理&, int i) { settings::RunCustomQuery(i); }},
      {ctl::mnu設定値の初期化, [](frm勤務管理&, int) { ConfirmResetSettings(); }},
      {ctl::mnuBestShift, [](frm勤務管理& w, int) { SetBestShift(w); }},
      {ctl::mnu単勤単休最少化, [](frm勤務管理&, int i) { db::SetAllocMethod(i, false); }},
      {ctl::mnuPri, SetPriorityItem},
      {ctl::mnu単勤単休総数, [](frm勤務管理&, int) { DspSingleDayTotals(); }},

      {ctl::mnu作成日設定, mnu作成日設定_Click},
      {ctl::mnu集計表, mnu集計表_Click},
      {ctl::mnu名簿設定, mnu名簿設定_Click},
      {ctl::mnuグループ設定, mnuグループ設定_Click},
      {ctl::mnu勤務種別, mnu勤務種別_Click},
      {ctl::mnu不可勤務, mnu不可勤務_Click},
      {ctl::mnu予約勤務, mnu予約勤務_Click},
      {ctl::mnu要員設定, mnu要員設定_Click},
      {ctl::mnu月間休数, mnu月間休数_Click},
      {ctl::mnu保守タブ, mnu保守タブ_Click},
      {ctl::mnuBackup, mnuBackup_Click},

      {ctl::mnuReMake, mnuReMake_Click},
      {ctl::mnuReTry, mnuReTry_Click},
      {ctl::mnuDebugRndChange, mnuDebugRndChange_Click},
      {ctl::mnuBackGround, mnuBackGround_Click},
      {ctl::mnuUseInitVal, mnuUseInitVal_Click},
      {ctl::mnuSkipEnding, mnuSkipEnding_Click},
      {ctl::mnuDebugRndConst, mnuDebugRndConst_Click},
      {ctl::mnuDebugRndUpDown, mnuDebugRndUpDown_Click},
      {ctl::mnuNoRandomize, mnuNoRandomize_Click},

      {ctl::mnu実行結果ログ表示, mnu実行結果ログ表示_Click},
      {ctl::mnu実行結果注意ログ表示, mnu実行結果注意ログ表示_Click},
      {ctl::mnu設定条件値ログ表示, mnu設定条件値ログ表示_Click},
      {ctl::mnuCreateHtml, mnuCreateHtml_Click},
      {ctl::mnu勤務分散解析, mnu勤務分散解析_Click},
      {ctl::mnuChkAllAlert, mnuChkAllAlert_Click},
      {ctl::mnuChkYoin, forward(model::ChkYoin)},
      {ctl::mnuChkWorkLowLimit, forward(model::ChkWorkLowLimit, Afterwards::WindowOrder)},
      {ctl::mnuChkWorkLowLimitGrp, forward(model::ChkWorkLowLimitGrp, Afterwards::WindowOrder)},
      {ctl::mnuChkDayOnCnt, forward(model::ChkDayOnCnt, Afterwards::WindowOrder)},
      {ctl::mnuChkDayOffCnt, forward(model::ChkDayOffCnt, Afterwards::WindowOrder)},
      {ctl::mnuChkKinsiPattern, forward(model::ChkKinsiPattern, Afterwards::WindowOrder)},
      {ctl::mnuChkHissuPattern, forward(model::ChkHissuPattern, Afterwards::WindowOrder)},
      {ctl::mnuHissuMember, forward(model::ChkHissuMember, Afterwards::WindowOrder)},
      {ctl::mnuChkFlexYoin, forward(model::ChkFlexYoin)},
      {ctl::mnuChkConsHolidays, mnuChkConsHolidays_Click},
      {ctl::mnuChk週間勤務日数一覧, forward(model::WeekWorkDaysSurvey)},
      {ctl::mnu組合せ回数一覧, forward(generator::DspComboCountList)},
      {ctl::chk勤務日数調整可否一覧, forward(generator::DspAdjustableList)},
      {ctl::mnu交換可能勤務一覧, changesRoster(forward(generator::DspSwappableList))},
      {ctl::mnuDebug_ScriptFunction1, mnuDebug_ScriptFunction1_Click},
      {ctl::mnu勤務可能判定, mnu勤務可能判定_Click},
      {ctl::mnuOptimize, mnuOptimize_Click},
      {ctl::mnuAdjOveroff, changesRoster(mnuAdjOveroff_Click)},
      {ctl::mnuDayAdj, changesRoster(forward(model::DayAdjCmd))},
      {ctl::mnuAdjDayOffCnt,
       changesRoster(forward(model::AdjDayOffCntCmd, Afterwards::WindowOrder))},
      {ctl::mnuDebugMinKinmuModefy, changesRoster(mnuDebugMinKinmuModefy_Click)},
      {ctl::mnuDebugMinKinmuModefyGrp, changesRoster(mnuDebugMinKinmuModefyGrp_Click)},
      {ctl::mnuRemoveWorkIndv, changesRoster(forward(model::RemoveWorkIndv))},
      {ctl::mnuRemoveWorkGrp, changesRoster(forward(model::RemoveWorkGrp))},
      {ctl::mnu優先割当, changesRoster(mnu優先割当_Click)},
      {ctl::mnuFlexYoin, changesRoster(mnuFlexYoin_Click)},
      {ctl::mnuVersion, mnuVersion_Click},
      {ctl::mnuTimeAdj, changesRoster(forward(model::TimeAdjCmd))},
      {ctl::mnuErase1dayWork, changesRoster(forward(model::Erase1dayWork))},
      {ctl::mnuErase1dayOff, changesRoster(forward(model::Erase1dayOff))},
      {ctl::mnuDebugMemoryDump, mnuDebugMemoryDump_Click},
      {ctl::cmdCommand1, changesRoster(cmdCommand1_Click)},
      {ctl::cmdCommand2, cmdCommand2_Click},
      {ctl::cmdCommand3, cmdCommand3_Click},
      {ctl::mnuDebugMinKinmu, mnuDebugMinKinmu_Click},
      {ctl::mnuImportData, mnuImportData_Click},

      {ctl::cmdH個人不可設定, helpPage(u"joken_settei/fuka.html"_s)},
      {ctl::cmdH個人予約設定, helpPage(u"joken_settei/yoyaku.htm"_s)},
      {ctl::cmdH要員, helpPage(u"joken_settei/youin.htm"_s)},
      {ctl::cmdH基本, helpPage(u"joken_settei/kinmu_syubetu_hyou.htm"_s)},
      {ctl::cmdH設定値変更, helpPage(u"joken_settei/kaisi_bi.htm"_s)},
      {ctl::mnuHelpDemo, helpPage(u"op-imgs/index.html"_s)},
      {ctl::mnuHelpInf, helpPage(u"index_tessaly.htm"_s)},
      {ctl::mnuHlpFaq, helpPage(u"faq/faq_index.htm"_s)},
  };
  return table;
}

// QHash::value gives a default-constructed function for an unknown name. Callers must test it
// first, as calling an empty std::function throws std::bad_function_call.
CommandHandler command(QStringView name) { return commands().value(name); }

// Expects the control whose command runs, not the one clicked: an editor button's own name, such
// as cmd要員設定, is in neither set and would come back as Refused, although the menu item mnu要員設定
// gives Runs. A name without a handler is Refused as well, so with a mismatched roster its click
// meets the refusal before the missing-command notice.
WhileNotFilePeriod whileNotFilePeriod(QStringView name) {
  // Leaving a command out of this set errs towards refusing it: mnuOptimize is in neither set and
  // ends as Refused, while mnuBackup is found here and gives Runs.
  static const QSet<QStringView> runs = {
      ctl::mnu既定のデータベース,
      ctl::mnu作成例の読込,
      ctl::mnu新規作成,
      ctl::mnuシフト表読込,
      ctl::mnuImportData,
      ctl::mnu実行結果ログ表示,
      ctl::mnu実行結果注意ログ表示,
      ctl::mnu設定条件値ログ表示,
      ctl::mnuCustomQuery,
      ctl::cmd閉じる,
      ctl::cmd停止,
      ctl::mnu作成日設定,
      ctl::mnu集計表,
      ctl::mnu名簿設定,
      ctl::mnuグループ設定,
      ctl::mnu勤務種別,
      ctl::mnu不可勤務,
      ctl::mnu予約勤務,
      ctl::mnu要員設定,
      ctl::mnu月間休数,
      ctl::mnu保守タブ,
      ctl::mnu設定値の初期化,
      ctl::mnuBackup,
      ctl::mnu強制情報更新,
      ctl::mnuBestShift,
      ctl::mnu単勤単休最少化,
      ctl::mnuPri,
      ctl::mnuReMake,
      ctl::mnuReTry,
      ctl::mnuUseInitVal,
      ctl::mnuBackGround,
      ctl::mnuSkipEnding,
      ctl::mnuNoRandomize,
      ctl::mnuDebugRndConst,
      ctl::mnuDebugRndUpDown,
      ctl::mnuDebugRndChange,
      ctl::mnuShowTimeTable,
      ctl::mnuShowMemberSum,
      ctl::mnuDebugMemoryDump,
      ctl::mnuDebug_ScriptFunction2,
      ctl::mnuVersion,
      ctl::mnuHelpDemo,
      ctl::mnuHelpInf,
      ctl::mnuHlpFaq,
      ctl::cmdH個人不可設定,
      ctl::cmdH個人予約設定,
      ctl::cmdH要員,
      ctl::cmdH基本,
      ctl::cmdH設定値変更,
  };
  // These reach their handlers as freely as the set above, because click() stops at Refused alone;
  // the separate value records that the refusal comes later, from the store.
  static const QSet<QStringView> refusesItself = {ctl::mnuシフト表保存, ctl::mnu作成例に保存,
                                                  ctl::mnu前期データ更新};
  // The sets have no name in common; if one were in both, this first test would win and give Runs.
  if (runs.contains(name)) return WhileNotFilePeriod::Runs;
  if (refusesItself.contains(name)) return WhileNotFilePeriod::RefusesItself;
  return WhileNotFilePeriod::Refused;
}

void commandMissing(const QString& caption) {
  ui::services().msgBox(u"「"_s + caption + u"」はまだ使えません。"_s, ui::vbOKOnly, u"未対応"_s);
}

const ShellEntries& shellEntries() {
  // The lambda is called at once, so the entries are complete before the constant exists. The
  // names on the right are free functions that share their names with the fields.
  static const ShellEntries entries = [] {
    ShellEntries e;
    e.初期化 = 初期化;
    e.強制情報更新 = 強制情報更新;
    e.強制情報更新_後処理 = 強制情報更新_後処理;
    e.InitMenu = InitMenu;
    e.SetCustomMenu = SetCustomMenu;
    e.Sub_mnuOptimize_Click = Sub_mnuOptimize_Click;
    // The free ChangeDb takes no window, so this adapter drops that argument and hands back the
    // bool, which the window's own ChangeDb returns to its caller.
    e.ChangeDb = [](frm勤務管理&, const QString& folder, const QString& fileName) {
      return ChangeDb(folder, fileName);
    };
    return e;
  }();
  return entries;
}

}  // namespace app
