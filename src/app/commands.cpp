#include "app/commands.h"

#include "app/control_names.h"
#include "app/creation_modes.h"
#include "app/roster_files.h"
#include "app/settings_dialogs.h"
#include "common/online_help.h"
#include "common/ui_services.h"
#include "generator/best_list.h"
#include "model/period_store.h"
#include "views/debug_grids.h"
#include "views/frm_main.h"
#include "views/prev_period_editing.h"
#include "views/report_sheets.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

// The previous period is edited on the roster window; without one open there
// is nothing to write.
void updatePrevPeriod(frm勤務管理&, int) {
  if (auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm(u"frmMain"_s)))
    views::mnu前期データ更新_Click(*roster);
}

CommandHandler helpPage(const QString& path) {
  return [path](frm勤務管理&, int) { common::OpenHelpPage(path); };
}

}  // namespace

const QHash<QStringView, CommandHandler>& commands() {
  static const QHash<QStringView, CommandHandler> table = {
      {ctl::mnu既定のデータベース, [](frm勤務管理&, int) { DefaultDb(); }},
      {ctl::mnu作成例の読込,
       [](frm勤務管理&, int) {
         QString chosen;
         LoadSampleDb(chosen);
       }},
      {ctl::mnu作成例に保存, [](frm勤務管理&, int) { SaveSampleDb(); }},
      {ctl::mnu新規作成, [](frm勤務管理&, int) { NewDb(); }},
      {ctl::mnuシフト表保存, [](frm勤務管理&, int) { model::SaveShiftData(false, true); }},
      {ctl::mnu前期データ更新, updatePrevPeriod},
      {ctl::mnuDebug_ScriptFunction2, [](frm勤務管理&, int) {}},
      {ctl::mnuShowTimeTable, [](frm勤務管理&, int) { views::ShowDebugTimeTable(); }},
      {ctl::mnuShowMemberSum, [](frm勤務管理&, int) { views::ShowDebugMemberSum(); }},
      {ctl::mnuRestoreBestTimeTable, [](frm勤務管理&, int) { generator::RestoreBestTimeTable(); }},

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

CommandHandler command(QStringView name) { return commands().value(name); }

void commandMissing(const QString& caption) {
  ui::services().msgBox(u"「"_s + caption + u"」はまだ使えません。"_s, ui::vbOKOnly, u"未対応"_s);
}

const ShellEntries& shellEntries() {
  static const ShellEntries entries = [] {
    ShellEntries e;
    e.ChangeDb = [](frm勤務管理&, const QString& folder, const QString& fileName) {
      return ChangeDb(folder, fileName);
    };
    return e;
  }();
  return entries;
}

}  // namespace app
