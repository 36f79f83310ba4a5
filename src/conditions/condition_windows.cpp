/*
 * Builds each settings window through one template, which runs the making under a watch for failed
 * reads, so a load that breaks off yields nullptr instead of a half-filled window.
 */
#include "conditions/condition_windows.h"

#include "conditions/editor_commands.h"
#include "conditions/plan_days_window.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "qtui/window_routines.h"

namespace conditions {

namespace {

template <typename W>
QWidget* makeLoaded(QWidget* parent) {
  // The window has to be made inside the lambda, because only what runs there is watched and
  // caught.
  return MakeUnlessLoadBroken([parent] { return qtui::makeSelfDeleting<W>(parent); });
}

}  // namespace

QWidget* make勤務種別(QWidget* parent) { return makeLoaded<frm勤務種別>(parent); }
QWidget* make予定休み(QWidget* parent) { return makeLoaded<frm予定休み>(parent); }
QWidget* make名簿設定(QWidget* parent) { return makeLoaded<frm名簿設定>(parent); }
QWidget* make要員設定(QWidget* parent) { return makeLoaded<frm要員設定>(parent); }
QWidget* make不可勤務(QWidget* parent) { return makeLoaded<frm不可勤務>(parent); }
QWidget* make予約勤務(QWidget* parent) { return makeLoaded<frm予約勤務>(parent); }

}  // namespace conditions
