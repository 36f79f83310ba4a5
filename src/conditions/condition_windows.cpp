#include "conditions/condition_windows.h"

#include "conditions/plan_days_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staffing_window.h"

namespace conditions {

QWidget* make勤務種別(QWidget* parent) {
  auto* w = new frm勤務種別(parent);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

QWidget* make予定休み(QWidget* parent) {
  auto* w = new frm予定休み(parent);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

QWidget* make要員設定(QWidget* parent) {
  auto* w = new frm要員設定(parent);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

}  // namespace conditions
