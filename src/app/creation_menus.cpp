/*
 * Keeps the creation menus in step with the stored settings and the period state in memory.
 * InitMenu brings the marks in line with both, while SetBestShift and SetPriorityItem carry a
 * choice the other way: the setting is written first, and a failed write leaves the marks and the
 * period state untouched. ShowPriorityCaption serves both directions.
 */
#include "app/creation_menus.h"

#include <QAction>
#include <QStringList>
#include <algorithm>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/creation_modes.h"
#include "app/custom_queries.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "db/failed_steps.h"
#include "db/settings_store.h"
#include "generator/creation_run.h"

namespace app {

using namespace Qt::StringLiterals;
namespace k = db::keys;

namespace {

// The items of a menu array.
int itemCount(const frm勤務管理& window, QStringView name) {
  // Probes upwards from 0 until no action is found, so the items must be numbered without a gap:
  // one after a gap would be neither counted nor unmarked.
  int n = 0;
  while (window.action(name, n)) ++n;
  return n;
}

// Every item of the array unmarked, then item `index` marked (an index
// beyond the items marks none).
void markOnly(frm勤務管理& window, QStringView name, int index) {
  // A negative index matches no item either, so it clears the whole array.
  for (int i = 0, n = itemCount(window, name); i < n; ++i)
    window.setMenuChecked(name.toString(), i, i == index);
}

bool stored(const db::SettingName& key) { return db::GetDt(key).toBool(); }

}  // namespace

void InitMenu(frm勤務管理& window, bool flag) {
  Q_UNUSED(flag);
  const bool debug = shell::state().DebugMode != 0;
  window.setMenuEnabled(ctl::mnuRestoreBestTimeTable.toString(), -1, debug);
  window.action(ctl::mnuDayAdj)->setVisible(true);
  for (QStringView item :
       {ctl::mnu作成例に保存, ctl::mnuAdjDayOffCnt, ctl::mnuShowTimeTable, ctl::mnuShowMemberSum,
        ctl::mnuSkipEnding, ctl::mnuTimeAdj, ctl::mnuDebug, ctl::mnuDebugRndChange})
    window.action(item)->setVisible(debug);
  const model::PeriodState& p = model::period();
  markOnly(window, ctl::mnu単勤単休最少化, p.KakuhoPriority);
  SetCustomMenu(window);
  markOnly(window, ctl::mnu単勤単休最少化, p.KakuhoPriority);
  window.setMenuChecked(ctl::mnuBestShift.toString(), -1, p.BestShiftCnt != 0);
  // Only the item of the stored value gains its mark here.
  const int last = itemCount(window, ctl::mnuPri) - 1;
  // An index past the end is held to the last item: with four items, a stored 7 marks item 3. The
  // caption below receives the 7 itself and so names no item. A negative value adds no mark.
  if (p.PriorityItem >= 0)
    window.setMenuChecked(ctl::mnuPri.toString(), std::min(p.PriorityItem, last), true);
  ShowPriorityCaption(window, p.PriorityItem);
  window.setMenuChecked(ctl::mnuUseInitVal.toString(), -1, stored(k::T_基本設定::初期値使用));
  window.setMenuChecked(ctl::mnuReTry.toString(), -1, stored(k::T_設定値::自動再挑戦));
  window.setMenuChecked(ctl::mnuReMake.toString(), -1, stored(k::T_設定値::シフト表非初期化));
  window.setMenuChecked(ctl::mnuBackGround.toString(), -1, stored(k::T_設定値::バックグラウンド));
}

void SetBestShift(frm勤務管理& window) {
  const QString item = ctl::mnuBestShift.toString();
  // The new state is the opposite of the mark on screen, not of the stored value, so the mark has
  // to be in line with the setting beforehand.
  const bool on = !window.menuChecked(item, -1);
  // The mark and the next run follow only a setting that stood.
  if (!db::WriteSetting(MenuItemName(window, ctl::mnuBestShift),
                        [on] { return db::SetDt(k::T_基本設定::ベストシフト, on ? 1 : 0); }))
    return;
  window.setMenuChecked(item, -1, on);
  model::period().BestShiftCnt = on ? 1 : 0;
  // Explained only after the mark and BestShiftCnt are set, so the mode is already on while the
  // box is open.
  if (on)
    common::MyMsgBox(QStringList{u"制限時間を全て使ってシフト表を作成します。"_s, QString(),
                                 u"制限時間後に作成された中でベストのシフト表を表示します。"_s,
                                 QString(), u"最適化の詳細は「サブメニュー」から指定"_s, QString(),
                                 u"制限時間内でも「中止」可能"_s}
                         .join(u"\r\n"_s),
                     ui::vbOKOnly, u"ベストシフト作成"_s, 450, 220);
}

void SetPriorityItem(frm勤務管理& window, int index) {
  if (!db::WriteSetting(MenuItemName(window, ctl::mnuPri, index),
                        [index] { return db::SetDt(k::T_基本設定::優先項目, index); }))
    return;
  model::period().PriorityItem = index;
  // Unlike InitMenu, this also removes the mark of the item chosen before.
  markOnly(window, ctl::mnuPri, index);
  ShowPriorityCaption(window, index);
}

void ShowPriorityCaption(frm勤務管理& window, int index) {
  // Negative indexes are caught here because -1 stands for a menu that is no array, not for a
  // missing item.
  const QAction* item = index >= 0 ? window.action(ctl::mnuPri, index) : nullptr;
  window.action(ctl::mnuPriority)
      ->setText(item ? u"確保方法　("_s + item->text() + u')' : u"確保方法"_s);
}

void DspSingleDayTotals() {
  ui::services().msgBox(generator::単勤単休総数情報(), ui::vbOKOnly, u"単勤単休総数"_s);
}

}  // namespace app
