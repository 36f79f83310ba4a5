/*
 * Switches the allocation method by storing the setting first, then moving the menu mark and
 * updating the period state in memory. A menu choice stops when WriteSetting returns false, while
 * the reset runs the same routine quietly and goes on whatever the write returns.
 */
#include "db/alloc_method.h"

#include <QString>

#include "common/control_window.h"
#include "common/period_state.h"
#include "common/ui_services.h"
#include "db/failed_steps.h"
#include "db/settings_store.h"

namespace db {

namespace {
constexpr int kAllocMethods = 3;
}

void SetAllocMethod(int mode, bool quiet) {
  const QString menu = QString::fromUtf16(kAllocMenu);
  const auto write = [mode] { return SetDt(keys::T_基本設定::確保優先, mode); };
  // Chosen from the menu, the marks and the next run follow only a setting
  // that stood.
  if (quiet)
    write();
  else if (!WriteSetting(ui::controlWindow().menuCaption(menu, mode).trimmed(), write))
    return;
  // Every item is cleared first so that one mark remains: for mode 2, items 0 to 2 lose theirs,
  // then item 2 gets it.
  for (int i = 0; i < kAllocMethods; ++i) ui::controlWindow().setMenuChecked(menu, i, false);
  model::period().KakuhoPriority = mode;
  ui::controlWindow().setMenuChecked(menu, mode, true);
  if (quiet) return;
  struct Explanation {
    const char16_t* text;
    const char16_t* title;
  };
  static constexpr Explanation kExplanations[kAllocMethods] = {
      {u"単勤（休みに挟まれた一日だけの勤務）、単休（一日だけの休み）を高レベルで最少化してシフト表"
       u"を作成します。",
       u"単勤単休最少化（高）"},
      {u"単勤（休みに挟まれた一日だけの勤務）、単休（一日だけの休み）を低レベルで最少化してシフト表"
       u"を作成します。",
       u"単勤単休最少化（低）"},
      {u"要員確保を最優先にして、シフト表を作成します。", u"確保優先"},
  };
  // The mode indexes kExplanations, so one outside 0 to 2 must leave before the lookup.
  if (mode < 0 || mode >= kAllocMethods) return;
  ui::services().msgBox(QString::fromUtf16(kExplanations[mode].text), ui::vbOKOnly,
                        QString::fromUtf16(kExplanations[mode].title));
}

void ResetMenuChecks() {
  for (const char* menu : {"mnuBackGround", "mnuBestShift", "mnuNoRandomize"})
    ui::controlWindow().setMenuChecked(QString::fromLatin1(menu), -1, false);
  SetAllocMethod(kAllocMethodAfterInit, true);
}

}  // namespace db
