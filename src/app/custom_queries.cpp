/*
 * Shows stored names in the file menu and the roster window's title, and resets the settings on
 * request. SetCustomMenu reads its settings anew at each call, so a reload can simply repeat it.
 * ConfirmResetSettings does not call it.
 */
#include "app/custom_queries.h"

#include <QAction>
#include <array>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/forced_refresh.h"
#include "common/command_reads.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/settings_store.h"
#include "views/frm_main.h"

namespace app {

using namespace Qt::StringLiterals;
namespace k = db::keys;

namespace {

// The position here is the menu index: the first name belongs to item 0.
const std::array<db::SettingName, 3> kNames = {
    k::T_基本設定::CustomName_1, k::T_基本設定::CustomName_2, k::T_基本設定::CustomName_3};

QString setting(const db::SettingName& key) { return common::NullToSpc(db::GetDt(key)); }

// What the reset writes besides the settings of the windows, and what it
// leaves alone.
const QString kResetQuestion =
    u"設定値を初期状態に戻します。\r\n\r\n"
    "次のものも初期状態に戻ります。\r\n"
    "　・ユーザースクリプト（勤務可能判定スクリプト）\r\n"
    "　・個別条件設定（勤務回数下限、フレックス要員）\r\n"
    "　・カスタムクエリ\r\n"
    "　・事業所コード、事業所名、概要、説明\r\n\r\n"
    "名簿、勤務データ、勤務種別、要員・不可勤務・予約勤務の表には影響ありません。"_s;

}  // namespace

void SetCustomMenu(frm勤務管理& window) {
  for (int i = 0; i < static_cast<int>(kNames.size()); ++i) {
    const QString name = setting(kNames[i]);
    if (QAction* item = window.action(ctl::mnuCustomQuery, i)) {
      item->setText(name);
      item->setVisible(!name.isEmpty());
    }
  }
  QString title = setting(k::T_基本設定::事業所コード);
  const QString office = setting(k::T_基本設定::事業所名);
  // Code "12" and office "A" give "12 A"; without an office name the code stands alone, and
  // without a database name the path is left out too.
  if (!office.isEmpty()) title += u' ' + office;
  const shell::ShellState& sh = shell::state();
  if (!sh.DbName.isEmpty()) title += u"　"_s + sh.DbPath + u'/' + sh.DbName;
  // This may itself create the roster window, since rosterWindow loads one when none is open.
  rosterWindow().setWindowTitle(u"シフト - "_s + title);
}

void ConfirmResetSettings() {
  ui::UiServices& ui = ui::services();
  // Cancel is the default in both questions, so pressing Enter twice resets nothing.
  if (ui.msgBox(kResetQuestion, ui::vbOKCancel | ui::vbDefaultButton2, u"設定値の初期化"_s) !=
      ui::vbOK)
    return;
  if (ui.msgBox(u"本当に宜しいですか？"_s, ui::vbOKCancel | ui::vbDefaultButton2, u"再確認"_s) !=
      ui::vbOK)
    return;
  // How the stored conditions are read stays, or they would be read on
  // other days or shifts.
  if (const QString why = db::ResetSettingsToDefaults(k::kConditionReading); !why.isEmpty()) {
    ui.msgBox(u"設定値を初期化できませんでした。\r\n\r\n"_s + why +
                  u"\r\n\r\n設定値は初期化する前のままです。"_s,
              ui::vbOKOnly | ui::vbExclamation, u"初期化エラー"_s);
    return;
  }
  common::TellDone(u"設定値の初期化を完了しました。"_s, ui::vbOKOnly, u"初期化完了"_s);
}

}  // namespace app
