#include "app/commands.h"

#include "app/control_names.h"
#include "app/import_commands.h"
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
      {ctl::mnuシフト表保存, [](frm勤務管理&, int) { model::SaveShiftData(false, true); }},
      {ctl::mnu前期データ更新, updatePrevPeriod},
      {ctl::mnuDebug_ScriptFunction2, [](frm勤務管理&, int) {}},
      {ctl::mnuShowTimeTable, [](frm勤務管理&, int) { views::ShowDebugTimeTable(); }},
      {ctl::mnuShowMemberSum, [](frm勤務管理&, int) { views::ShowDebugMemberSum(); }},
      {ctl::mnuRestoreBestTimeTable, [](frm勤務管理&, int) { generator::RestoreBestTimeTable(); }},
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

CommandHandler command(QStringView name) { return commands().value(name); }

void commandMissing(const QString& caption) {
  ui::services().msgBox(u"「"_s + caption + u"」はまだ使えません。"_s, ui::vbOKOnly, u"未対応"_s);
}

const ShellEntries& shellEntries() {
  static const ShellEntries entries;
  return entries;
}

}  // namespace app
