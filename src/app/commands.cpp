#include "app/commands.h"

#include "app/control_names.h"
#include "common/online_help.h"
#include "common/ui_services.h"
#include "generator/best_list.h"
#include "model/period_store.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

CommandHandler helpPage(const QString& path) {
  return [path](frm勤務管理&, int) { common::OpenHelpPage(path); };
}

}  // namespace

const QHash<QStringView, CommandHandler>& commands() {
  static const QHash<QStringView, CommandHandler> table = {
      {ctl::mnuシフト表保存, [](frm勤務管理&, int) { model::SaveShiftData(false, true); }},
      {ctl::mnuDebug_ScriptFunction2, [](frm勤務管理&, int) {}},
      {ctl::mnuRestoreBestTimeTable, [](frm勤務管理&, int) { generator::RestoreBestTimeTable(); }},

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
