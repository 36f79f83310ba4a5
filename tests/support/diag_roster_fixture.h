#pragma once
// The period fixture with a roster of every kind of cell in the roster
// grid, read back as the check commands read it, and scripted UI services.

#include <QDir>
#include <QFile>
#include <array>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "generator/creation_load.h"
#include "generator/generator_state.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "support/period_db_fixture.h"

namespace testsupport {

class DiagRoster : public PeriodDb {
 protected:
  // The shift text of member m on day d: a cycle of 日, 半 and days off
  // shifted by the member, so that pairs of members share shifts on some days
  // and some exchanges pass the fixture's sequence rules.
  static QString cellText(int m, int d) {
    static const std::array<const char16_t*, 5> cycle{u"日", u"半", u"休", u"日", u"休"};
    return QString::fromUtf16(cycle[static_cast<size_t>((m * 2 + d) % 5)]);
  }
  void SetUp() override { setUpPeriod(1); }
  void setUpPeriod(int startDay) {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    generator::resetState();
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("parts")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/script-functions.txt"),
                            m_dir.path() + QStringLiteral("/parts/script-functions.txt")));
    // Without the member combinations, which this roster breaks on every day.
    for (const char* table :
         {"T_Work_組み合せ条件", "T_Work_組み合せ条件_Sub", "T_Work_組み合せ条件_Group"})
      exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    if (startDay != 1)
      exec(QStringLiteral("update T_PrimeData set 基準開始日=%1, 作成開始日=%1").arg(startDay));
    ASSERT_EQ(load(true), 1);
    model::ClearRosterGrids(1);
    for (int m = 1; m <= model::period().Member_Cnt; ++m)
      for (int d = 1; d <= model::period().Day_Cnt; ++d)
        model::SetSheetText(m, d, cellText(m, d), false);
    ASSERT_TRUE(model::PrepareAnalysis());
    model::TallyPeriod();
    model::TallyPast();
    model::TallyTotal();
    shell::state().StopFlag = 0;
  }
  void TearDown() override {
    generator::resetState();
    PeriodDb::TearDown();
  }

  ui::ScopedScriptedUi m_ui;
};

}  // namespace testsupport
