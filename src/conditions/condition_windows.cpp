#include "conditions/condition_windows.h"

#include "conditions/plan_days_window.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "qtui/window_routines.h"

namespace conditions {

using qtui::makeSelfDeleting;

QWidget* make勤務種別(QWidget* parent) { return makeSelfDeleting<frm勤務種別>(parent); }
QWidget* make予定休み(QWidget* parent) { return makeSelfDeleting<frm予定休み>(parent); }
QWidget* make名簿設定(QWidget* parent) { return makeSelfDeleting<frm名簿設定>(parent); }
QWidget* make要員設定(QWidget* parent) { return makeSelfDeleting<frm要員設定>(parent); }
QWidget* make不可勤務(QWidget* parent) { return makeSelfDeleting<frm不可勤務>(parent); }
QWidget* make予約勤務(QWidget* parent) { return makeSelfDeleting<frm予約勤務>(parent); }

}  // namespace conditions
