#include "app/custom_queries.h"

#include <QAction>
#include <array>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/forced_refresh.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "db/settings_store.h"
#include "views/frm_main.h"

namespace app {

using namespace Qt::StringLiterals;
namespace k = db::keys;

namespace {

const std::array<db::SettingName, 3> kNames = {
    k::T_基本設定::CustomName_1, k::T_基本設定::CustomName_2, k::T_基本設定::CustomName_3};

QString setting(const db::SettingName& key) { return common::NullToSpc(db::GetDt(key)); }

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
  if (!office.isEmpty()) title += u' ' + office;
  const shell::ShellState& sh = shell::state();
  if (!sh.DbName.isEmpty()) title += u"　"_s + sh.DbPath + u'/' + sh.DbName;
  rosterWindow().setWindowTitle(u"シフト - "_s + title);
}

void ConfirmResetSettings() {
  ui::UiServices& ui = ui::services();
  if (ui.msgBox(u"設定値を初期状態に戻します。\r\n\r\n名簿や勤務情報などには、影響ありません。"_s,
                ui::vbOKCancel | ui::vbDefaultButton2, u"設定値の初期化"_s) != ui::vbOK)
    return;
  if (ui.msgBox(u"本当に宜しいですか？"_s, ui::vbOKCancel | ui::vbDefaultButton2, u"再確認"_s) !=
      ui::vbOK)
    return;
  db::ResetSettingsToDefaults();
  ui.msgBox(u"設定値の初期化を完了しました。"_s, ui::vbOKOnly, u"初期化完了"_s);
}

}  // namespace app
