/*
 * Keeps one shared set of reload callbacks and skips empty ones.
 */
#include "model/period_reloads.h"

namespace model {

PeriodReloads& periodReloads() {
  static PeriodReloads reloads;
  return reloads;
}

void runReload(const std::function<void()>& reload) {
  if (reload) reload();
}

}  // namespace model
