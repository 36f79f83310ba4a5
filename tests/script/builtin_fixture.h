#pragma once
// A period of 30 days from 21 April 2024 (a Sunday) to 20 May, so that
// period days and days of the month differ and the month ends on day 10.
// Shift numbers differ from their display rows: rows 1 .. 4 hold 3 (日,
// 8 hours, 8:30 - 17:00), 5 (半), 1 (夜, 7.5 hours) and 7 (公, day off).
// Member rows 1 .. 3 have the Ids 11, 12 and 13; rows 1 and 2 are in
// group 1, row 3 in group 2.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "model/lunar_calendar.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace scripttest {

constexpr int kDay = 3, kHalf = 5, kNight = 1, kOff = 7;

class BuiltinPeriod : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    ASSERT_TRUE(m_dir.isValid());
    shell::setProgramFolder(m_dir.path());
    testsupport::setSampleShiftTypes();
    testsupport::setGroups({{1, QStringLiteral("A"), {}, {}}, {2, QStringLiteral("B"), {}, {}}});
    testsupport::setMembers({{11, QStringLiteral("一"), 1, 8},
                             {12, QStringLiteral("二"), 1, 9},
                             {13, QStringLiteral("三"), 2, 10}});
    //                        day 0 | 1 .. 10 | 11 .. 20 | 21 .. 30
    testsupport::setRoster(
        {"1"
         "3333333333"
         "0000033333"
         "1111100000",
         "0"
         "1111111111"
         "1111111111"
         "0000000000",
         "0"
         "1111111111"
         "0000000000"
         "3333333333"});
    model::PeriodState& p = model::period();
    p.RosterYear = 2024;
    p.RosterMonth = 4;
    p.PeriodStartDay = 21;
    p.ShiftTable(1, model::shiftcol::開始時刻) = QStringLiteral("08:30:00");
    p.ShiftTable(1, model::shiftcol::終了時刻) = QStringLiteral("17:00:00");
    p.PrevTimeTable[1][1] = kHalf;
    p.PrevTimeTable[1][2] = kDay;
    // Required counts by display row: row 1 is shift 3, row 3 shift 1.
    for (int d = 1; d <= 30; ++d) {
      p.NeedTable[1][d] = 9;
      p.NeedTable[3][d] = 4;
    }
    // 30 April (day 10) a working day, 1 May (the day after) a holiday.
    p.HolidayCal[40 + 30][2] = 0;
    p.HolidayCal[40 + 31][2] = 2;
    p.DayClass[11] = 1;
    model::LoadLunarTable(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt"),
                          p.LunarTable);
  }
  void TearDown() override { testsupport::resetAllState(); }

  ui::ScopedScriptedUi m_ui;
  QTemporaryDir m_dir;
};

}  // namespace scripttest
