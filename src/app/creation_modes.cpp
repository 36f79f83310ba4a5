#include "app/creation_modes.h"

#include <QAction>
#include <optional>

#include "app/control_form.h"
#include "app/control_names.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "db/failed_steps.h"
#include "db/settings_store.h"

namespace app {

using namespace Qt::StringLiterals;
namespace keys = db::keys;

namespace {

// The mark the item now carries after the click inverted it.
bool toggle(frm勤務管理& window, QStringView item) {
  const QString name = item.toString();
  const bool mark = !window.menuChecked(name, -1);
  window.setMenuChecked(name, -1, mark);
  return mark;
}

// The switch's state inverted and written to `key`: the mark follows only a
// write that stood; one that failed is told, naming the item, and the mark
// stays what the file holds. The new state, or nullopt.
std::optional<bool> storeSwitch(frm勤務管理& window, QStringView item, const db::SettingName& key) {
  const QString name = item.toString();
  const bool mark = !window.menuChecked(name, -1);
  if (!db::WriteSetting(MenuItemName(window, item), [&key, mark] { return db::SetDt(key, mark); }))
    return std::nullopt;
  window.setMenuChecked(name, -1, mark);
  return mark;
}

int32_t& seed() { return model::period().RND_SEED; }

// 0 and the positive series are one each: -1 and 1.
long normalised(long series) { return series > 0 ? 1 : series == 0 ? -1 : series; }

// The submenu shows the series; the notice tells it when asked, and a fixed
// series always, or is left to the caller where `noticeLeft` is given.
void showRandomSeries(frm勤務管理& window, long series, bool notify, bool* noticeLeft = nullptr) {
  const bool fixed = series < 0;
  window.setMenuChecked(ctl::mnuDebugRndConst.toString(), -1, fixed);
  for (int i : {0, 1}) window.setMenuEnabled(ctl::mnuDebugRndUpDown.toString(), i, fixed);
  if (QAction* heading = window.action(ctl::mnuDebugRandVal))
    heading->setText(u"乱数系列 ( "_s + QString::number(series) + u" )"_s);
  if (!notify && !fixed) return;
  if (noticeLeft)
    *noticeLeft = true;
  else
    ShowRandomSeriesNotice(series);
}

// The series chosen with item `item` (`index` of its array): stored, then
// taken and shown; a write that failed leaves the series and the menu as
// the file holds them, told.
void chooseRandomSeries(frm勤務管理& window, long series, QStringView item, int index = -1) {
  series = normalised(series);
  if (!db::WriteSetting(MenuItemName(window, item, index),
                        [series] { return db::SetDt(keys::T_プログラム設定値::乱数系列, series); }))
    return;
  seed() = static_cast<int32_t>(series);
  showRandomSeries(window, series, true);
}

}  // namespace

QString MenuItemName(const frm勤務管理& window, QStringView item, int index) {
  return window.menuCaption(item.toString(), index).trimmed();
}

void ShowRandomSeriesNotice(long series) {
  const bool fixed = series < 0;
  common::MyMsgBox(
      (fixed ? u"常に同じシフト表が作成されます。"_s : u"毎回、異なるシフト表が作成されます。"_s) +
          u"\r\n\r\n初期シード値 = "_s + QString::number(series),
      ui::vbSystemModal, fixed ? u"常に同じ乱数系列"_s : u"毎回異なる乱数系列"_s, 300, 150, 5000);
}

long SetRandomSeriesMenu(frm勤務管理& window, long series, bool notify, bool* noticeLeft) {
  series = normalised(series);
  db::SetDt(keys::T_プログラム設定値::乱数系列, series);
  showRandomSeries(window, series, notify, noticeLeft);
  return series;
}

void mnuReMake_Click(frm勤務管理& window, int) {
  storeSwitch(window, ctl::mnuReMake, keys::T_設定値::シフト表非初期化);
}

void mnuReTry_Click(frm勤務管理& window, int) {
  storeSwitch(window, ctl::mnuReTry, keys::T_設定値::自動再挑戦);
}

void mnuDebugRndChange_Click(frm勤務管理& window, int) {
  storeSwitch(window, ctl::mnuDebugRndChange, keys::T_プログラム設定値::乱数CountUp);
}

void mnuBackGround_Click(frm勤務管理& window, int) {
  if (storeSwitch(window, ctl::mnuBackGround, keys::T_設定値::バックグラウンド))
    window.ApplyWindowOrder();
}

void mnuUseInitVal_Click(frm勤務管理& window, int) {
  // Nothing to reload when the file still holds the setting as it was.
  if (!storeSwitch(window, ctl::mnuUseInitVal, keys::T_基本設定::初期値使用)) return;
  common::DspSplash(u"処理中・・"_s);
  window.強制情報更新_後処理();
  window.ApplyWindowOrder();
  common::DspSplash(QString());
}

// Only the mark: the creation driver reads it at the end of a run.
void mnuSkipEnding_Click(frm勤務管理& window, int) { toggle(window, ctl::mnuSkipEnding); }

void mnuDebugRndConst_Click(frm勤務管理& window, int) {
  chooseRandomSeries(window, window.menuChecked(ctl::mnuDebugRndConst.toString(), -1) ? 1 : -1,
                     ctl::mnuDebugRndConst);
}

void mnuDebugRndUpDown_Click(frm勤務管理& window, int index) {
  chooseRandomSeries(window, seed() + 2 * index - 1, ctl::mnuDebugRndUpDown, index);
}

void mnuNoRandomize_Click(frm勤務管理& window, int) {
  const QString name = ctl::mnuNoRandomize.toString();
  const bool fixed = !window.menuChecked(name, -1);
  const long series = fixed ? -1 : 1;
  if (!db::WriteSetting(MenuItemName(window, ctl::mnuNoRandomize),
                        [series] { return db::SetDt(keys::T_プログラム設定値::乱数系列, series); }))
    return;
  window.setMenuChecked(name, -1, fixed);
  seed() = static_cast<int32_t>(series);
  if (fixed)
    ui::services().msgBox(
        u"常に同一シフト表が作成されます。\r\n\r\nRND_SEED = "_s + QString::number(seed()),
        ui::vbOKOnly, u"乱数系列を一定"_s);
  window.ApplyWindowOrder();
  showRandomSeries(window, series, false);
}

}  // namespace app
