// The log items, the analysis items that add steps of their own, the test
// benches and the version window.

#include <QFileInfo>

#include "app/about_window.h"
#include "app/control_form.h"
#include "app/forced_refresh.h"
#include "app/menu_commands.h"
#include "common/control_window.h"
#include "common/log_files.h"
#include "common/msg_box.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "generator/alert_reports.h"
#include "generator/check_reports.h"
#include "generator/creation_load.h"
#include "generator/eval_report.h"
#include "model/shell_services.h"
#include "views/allocation_bench.h"
#include "views/frm_main.h"
#include "views/script_function_bench.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

// A log that the last run left behind; a missing or empty one shows nothing.
void showLogIfAny(const QString& fileName) {
  if (QFileInfo(common::logFolder() + u'/' + fileName).size() > 0) common::DspLog(fileName);
}

qtui::GridView* rosterView() {
  views::frmMain* roster = openRosterWindow();
  return roster ? roster->picSheet->flxSheet : nullptr;
}

}  // namespace

CommandHandler forward(void (*routine)(), Afterwards afterwards) {
  return [routine, afterwards](frm勤務管理&, int) {
    routine();
    if (afterwards == Afterwards::WindowOrder) ui::controlWindow().ApplyWindowOrder();
  };
}

void mnu実行結果ログ表示_Click(frm勤務管理&, int) { showLogIfAny(u"log_result.txt"_s); }

void mnu実行結果注意ログ表示_Click(frm勤務管理&, int) { showLogIfAny(u"log_warning.txt"_s); }

// The viewer itself reports a missing file.
void mnu設定条件値ログ表示_Click(frm勤務管理&, int) { common::DspLog(u"log_analyze.txt"_s); }

void mnuChkAllAlert_Click(frm勤務管理&, int) {
  common::DspSplash(u"解析中・・・・"_s);
  if (model::PrepareAnalysis()) generator::ChkAllAlert(true);
  common::DspSplash(QString());
}

void mnuChkConsHolidays_Click(frm勤務管理&, int) {
  const QString report = model::GetConsHolidaysReport();
  if (report.isEmpty()) return;  // the analysis could not be read: told
  common::MyMsgBox(report, ui::vbOKOnly, u"連休個数一覧"_s, 600, 500, 0, QString(), -1, QString(),
                   -1, QString(), -1, 1);
}

void mnu勤務分散解析_Click(frm勤務管理&, int) { generator::AnalyzeDispersion(true); }

void mnuDebug_ScriptFunction1_Click(frm勤務管理& window, int) {
  views::ShowScriptFunctionBench(rosterView(), &window);
  ui::controlWindow().ApplyWindowOrder();
}

void mnu勤務可能判定_Click(frm勤務管理& window, int) {
  views::ShowAllocationBench(rosterView(), &window);
  ui::controlWindow().ApplyWindowOrder();
}

void mnuVersion_Click(frm勤務管理& window, int) {
  frmAbout about(&window);
  about.exec();
}

}  // namespace app
