#pragma once
// A ward written into a fresh first database and loaded the way a creation
// run loads it, for tests of whole creation attempts.

#include <gtest/gtest.h>

#include "common/control_window.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/text_file.h"
#include "db/first_db_fixture.h"
#include "generator/check_lists.h"
#include "generator/generator_state.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"
#include "support/ward_builder.h"

namespace attempttest {

constexpr int kDay = 1, kLate = 2, kNight = 3, kOff = 4;

// 12 members, 30 days; 日 3, 準 1 and 深 1 a day; 9 planned days off;
// 6 work days a week; 深 followed by 公 and by no work shift;
// one of members 1 .. 3 on 日; one member a day on 深 or 準 (flex).
inline testsupport::Ward feasibleWard() {
  testsupport::Ward w;
  w.shifts = {{QStringLiteral("日"), 1, 3},
              {QStringLiteral("準"), 1, 1},
              {QStringLiteral("深"), 1, 1},
              {QStringLiteral("公"), 0, 0}};
  w.weekLimit = 6;
  w.nextDayNg = {{kNight, 7}};
  w.required = {{kNight, kOff}};
  w.combinations = {{kDay, 1, {1, 2, 3}, 0}};
  w.flexCount = 1;
  w.flexShifts = {kNight, kLate};
  return w;
}

class AttemptTest : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    generator::resetState();
    ui::resetHeadlessControlWindow();
    shell::state().StopFlag = 0;
  }
  void TearDown() override {
    generator::resetState();
    FirstDb::TearDown();
  }
  // The ward written, with further changes to its tables, and the settings
  // read, as the driver does before an attempt.
  void prepare(const testsupport::Ward& w, const QStringList& changes = {}) {
    testsupport::buildWard(w);
    for (const QString& sql : changes) exec(sql);
    loadWard();
  }
  static void loadWard() {
    generator::InitWorkArrays();
    model::ReadPrimeData();
    model::LayoutSheetGrids(false);
  }
  static QString broken() {
    int from = 1;
    return model::GetRuleViolationText(-1, from);
  }
  static QString sheetText(int member, int day) {
    return model::GetSheetText(member, day).toString();
  }
  QString logText(const QString& name) {
    return textfile::read(m_dir.path() + QStringLiteral("/log/") + name);
  }
};

}  // namespace attempttest
