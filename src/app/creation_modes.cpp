#include "app/creation_modes.h"

#include <QAction>

#include "app/control_form.h"
#include "app/control_names.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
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

int32_t& seed() { return model::period().RND_SEED; }

}  // namespace

void ShowRandomSeriesNotice(long series) {
  const bool fixed = series < 0;
  common::MyMsgBox(
      (fixed ? u"常に同じシフト表が作成されます。"_s : u"毎回、異なるシフト表が作成されます。"_s) +
          u"\r\n\r\n初期シード値 = "_s + QString::number(series),
      ui::vbSystemModal, fixed ? u"常に同じ乱数系列"_s : u"毎回異なる乱数系列"_s, 300, 150, 5000);
}

long SetRandomSeriesMenu(frm勤務管理& window, long series, bool notify, bool* noticeLeft) {
  if (series > 0)
    series = 1;
  else if (series == 0)
    series = -1;
  const bool fixed = series < 0;
  window.setMenuChecked(ctl::mnuDebugRndConst.toString(), -1, fixed);
  for (int i : {0, 1}) window.setMenuEnabled(ctl::mnuDebugRndUpDown.toString(), i, fixed);
  db::SetDt(keys::T_プログラム設定値::乱数系列, series);
  if (QAction* heading = window.action(ctl::mnuDebugRandVal))
    heading->setText(u"乱数系列 ( "_s + QString::number(series) + u" )"_s);
  if (notify || fixed) {
    if (noticeLeft)
      *noticeLeft = true;
    else
      ShowRandomSeriesNotice(series);
  }
  return series;
}

void mnuReMake_Click(frm勤務管理& window, int) {
  db::SetDt(keys::T_設定値::シフト表非初期化, toggle(window, ctl::mnuReMake));
}

void mnuReTry_Click(frm勤務管理& window, int) {
  db::SetDt(keys::T_設定値::自動再挑戦, toggle(window, ctl::mnuReTry));
}

void mnuDebugRndChange_Click(frm勤務管理& window, int) {
  db::SetDt(keys::T_プログラム設定値::乱数CountUp, toggle(window, ctl::mnuDebugRndChange));
}

void mnuBackGround_Click(frm勤務管理& window, int) {
  db::SetDt(keys::T_設定値::バックグラウンド, toggle(window, ctl::mnuBackGround));
  window.ApplyWindowOrder();
}

void mnuUseInitVal_Click(frm勤務管理& window, int) {
  common::DspSplash(u"処理中・・"_s);
  db::SetDt(keys::T_基本設定::初期値使用, toggle(window, ctl::mnuUseInitVal));
  window.強制情報更新_後処理();
  window.ApplyWindowOrder();
  common::DspSplash(QString());
}

// Only the mark: the creation driver reads it at the end of a run.
void mnuSkipEnding_Click(frm勤務管理& window, int) { toggle(window, ctl::mnuSkipEnding); }

void mnuDebugRndConst_Click(frm勤務管理& window, int) {
  seed() = toggle(window, ctl::mnuDebugRndConst) ? -1 : 1;
  seed() = static_cast<int32_t>(SetRandomSeriesMenu(window, seed(), true));
}

void mnuDebugRndUpDown_Click(frm勤務管理& window, int index) {
  seed() += 2 * index - 1;
  seed() = static_cast<int32_t>(SetRandomSeriesMenu(window, seed(), true));
}

void mnuNoRandomize_Click(frm勤務管理& window, int) {
  if (toggle(window, ctl::mnuNoRandomize)) {
    seed() = -1;
    ui::services().msgBox(
        u"常に同一シフト表が作成されます。\r\n\r\nRND_SEED = "_s + QString::number(seed()),
        ui::vbOKOnly, u"乱数系列を一定"_s);
  } else {
    seed() = 1;
  }
  db::SetDt(keys::T_プログラム設定値::乱数系列, seed());
  window.ApplyWindowOrder();
  SetRandomSeriesMenu(window, seed(), false);
}

}  // namespace app
