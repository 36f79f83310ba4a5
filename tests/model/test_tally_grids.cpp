#include <gtest/gtest.h>

#include <QStringList>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "model/grid_bridge.h"
#include "model/period_reloads.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

using model::period;
using model::sheets;

// Shift numbers of the sample types (display rows 1 .. 4).
constexpr int kDay = 3, kHalf = 5, kNight = 1, kOff = 7, kUndecided = 200;

// Texts of a grid block, one line per row, cells joined with "|".
QStringList block(const grid::Grid& g, int r1, int r2, int c1, int c2) {
  QStringList lines;
  for (int r = r1; r <= r2; ++r) {
    QStringList cells;
    for (int c = c1; c <= c2; ++c) cells << g.text(r, c);
    lines << cells.join(u'|');
  }
  return lines;
}

// Three members over a 30-day period from 21 April 2024, laid out as the
// roster window lays its grids out; day 1 (a Sunday) is a fixed day off and
// day 9 a national holiday.
class Tallies : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();
    testsupport::setMembers({{101, QStringLiteral("甲"), -1, 25},
                             {102, QStringLiteral("乙"), -1, 28},
                             {103, QStringLiteral("丙"), -1, 28}});
    model::PeriodState& p = period();
    p.RosterYear = 2024;
    p.RosterMonth = 4;
    p.PeriodStartDay = 21;
    p.Day_Cnt = 30;
    for (int m = 1; m <= 3; ++m)
      p.PlanWorkDays[m] = p.Day_Cnt - p.MemberList.get(m, model::membercol::予定休み数).toDouble();
    p.DayClass[1] = 2;
    p.DayClass[9] = 1;
    model::LayoutSheetGrids(true);
    const int s = p.Shift_Cnt;
    model::SheetGrids& g = sheets();
    g.flxSumPast.setCols(g.flxSumPast.fixedCols() + s + 3);
    g.flxSumPast.setRows(g.flxSumPast.fixedRows() + p.Member_Cnt);
    g.flxSumTotal.setCols(g.flxSumTotal.fixedCols() + s + 2);
    g.flxSumTotal.setRows(g.flxSumTotal.fixedRows() + p.Member_Cnt);
    p.NeedTable[1][1] = 1;  // 日 on day 1
    p.NeedTable[3][1] = 1;  // 夜 on day 1
    p.NeedTable[1][2] = 2;  // 日 on day 2
  }
  void TearDown() override { testsupport::resetAllState(); }

  // The roster of the tests, written through the bridge.
  void writeRoster() {
    const struct {
      int member, day, shift;
    } cells[] = {
        {1, 1, kDay}, {1, 2, kDay},   {1, 3, kNight}, {1, 4, kOff},   {1, 5, 0},
        {1, 9, kDay}, {2, 1, kHalf},  {2, 2, kHalf},  {2, 3, kDay},   {2, 4, kUndecided},
        {2, 9, kOff}, {3, 1, kNight}, {3, 2, kNight}, {3, 3, kNight},
    };
    for (const auto& c : cells) model::SetShift(c.member, c.day, c.shift, false);
  }

  ui::ScopedScriptedUi m_ui;
};

TEST_F(Tallies, PeriodTallyAndAllocationAfterTheFullRecount) {
  model::要員数設定();
  writeRoster();
  const auto sumsBefore = period().Member_Sum;
  model::集計総更新(false);

  const grid::Grid& sum = sheets().flxSummary;
  //          日 | 半 | 夜 | 公 | 計 | 休 | +- | 出 | 予
  EXPECT_EQ(block(sum, 1, 1, 2, 7), QStringList{"4|1|4||9|81"});
  EXPECT_EQ(block(sum, 4, 6, 2, 10), (QStringList{
                                         "3||1||4|26|1|2|25",
                                         "1|1|||2|28||1|28",
                                         "||3||3|27|-1|1|28",
                                     }));
  EXPECT_EQ(sum.backColor(4, 8), 0x80FF80);
  EXPECT_EQ(sum.backColor(5, 8), 0xFFFFFF);
  EXPECT_EQ(sum.backColor(6, 8), 0x8080FF);
  // The sums keep their own meaning: the tally writes grid cells only.
  EXPECT_EQ(period().Member_Sum, sumsBefore);

  const grid::Grid& alloc = sheets().flxAllocate;
  // Rows 1 .. 4 the types, 5 計, 6 the requirement header, 7 .. 10 the
  // requirements, 11 their total; days 1 .. 9 in columns 3 .. 11.
  EXPECT_EQ(block(alloc, 1, 11, 3, 11), (QStringList{
                                            "1|1|1||||||1",
                                            "1|1|||||||",
                                            "1|1|2||||||",
                                            "|||1|||||1",
                                            "3|3|3||||||1",
                                            "||||||||",
                                            "1|2|||||||",
                                            "||||||||",
                                            "1||||||||",
                                            "||||||||",
                                            "2|2|||||||",
                                        }));
  const long kShort = 0xFF00FF, kOver = 0x00FFFF;
  const std::vector<std::vector<long>> colours{
      {0, kShort, kOver, 0, 0, 0, 0, 0, kOver},
      {kOver, kOver, 0, 0, 0, 0, 0, 0, 0},
      {0, kOver, kOver, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, kOver, 0, 0, 0, 0, kOver},
  };
  for (int i = 1; i <= 4; ++i)
    for (int d = 1; d <= 9; ++d)
      EXPECT_EQ(alloc.backColor(i, 2 + d), colours[i - 1][d - 1]) << "row " << i << " day " << d;
  EXPECT_EQ(block(alloc, 1, 5, 12, 32), QStringList(5, QString(20, u'|')));
  EXPECT_TRUE(alloc.redraw());
  EXPECT_TRUE(sheets().flxSheet.redraw());
}

TEST_F(Tallies, TheRecountReadsTheGridNotTheRoster) {
  writeRoster();
  // A cell edited in the grid alone (as the roster window's editing does).
  model::SetSheetText(3, 3, QStringLiteral("半"), false);
  period().Time_Table[3][2] = kDay;  // the array alone changes nothing
  model::集計総更新(true);
  EXPECT_EQ(block(sheets().flxSummary, 6, 6, 2, 7), QStringList{"|0.5|2||2.5|27.5"});
  // With skip redraw the grids stay frozen for the caller.
  EXPECT_FALSE(sheets().flxAllocate.redraw());
  EXPECT_FALSE(sheets().flxSummary.redraw());
}

TEST_F(Tallies, PastAndAccumulatedTallies) {
  writeRoster();
  model::PeriodState& p = period();
  p.UsePastTotal = -1;
  p.PastSpan = 3;
  int reloads = 0;
  model::periodReloads().pastResults = [&] {
    ++reloads;
    p.Member_Sum_Past = {};
    p.Member_Sum_Past[1][kDay] = 20;
    p.Member_Sum_Past[1][kHalf] = 1.5;
    p.Member_Sum_Past[1][kNight] = 2;
    p.Member_Sum_Past[3][kNight] = 10;
    p.Member_Sum_K_Past = {};
    p.Member_Sum_K_Past[1] = 3;
    p.Member_Sum_K_Past[3] = 1;
    // Member 1 has 30 stored days, member 3 20 (they joined later), member 2 none.
    p.Member_Days_Past = {};
    p.Member_Days_Past[1] = 30;
    p.Member_Days_Past[3] = 20;
    // The whole count, this period's work included, as the sums upkeep keeps it.
    p.Member_Sum_K[1] = 5;
  };
  model::集計総更新(false);
  EXPECT_EQ(reloads, 1);

  // 休 counts the stored days not worked: none for a member without any.
  //            日 | 半 | 夜 | 公 | 計 | 休 | 出
  EXPECT_EQ(block(sheets().flxSumPast, 1, 1, 2, 8), QStringList{"20|1.5|12||33.5|16.5|4"});
  EXPECT_EQ(block(sheets().flxSumPast, 4, 6, 2, 8), (QStringList{
                                                        "20|1.5|2||23.5|6.5|3",
                                                        "||||||",
                                                        "||10||10|10|1",
                                                    }));
  //             日 | 半 | 夜 | 公 | 計 | 出
  EXPECT_EQ(block(sheets().flxSumTotal, 1, 1, 2, 7), QStringList{"24|2.5|16||42.5|8"});
  EXPECT_EQ(block(sheets().flxSumTotal, 4, 6, 2, 7), (QStringList{
                                                         "23|1.5|3||27.5|5",
                                                         "1|1|||2|1",
                                                         "||13||13|2",
                                                     }));
}

TEST_F(Tallies, WithoutPastTotalsThePastGridShowsNoDaysOff) {
  writeRoster();
  period().PastSpan = 3;
  model::集計総更新(false);
  EXPECT_EQ(block(sheets().flxSumPast, 1, 6, 2, 8), QStringList(6, QString(6, u'|')));
  // The accumulated type and 計 columns equal the period tally's.
  EXPECT_EQ(block(sheets().flxSumTotal, 4, 6, 2, 7), (QStringList{
                                                         "3||1||4|2",
                                                         "1|1|||2|1",
                                                         "||3||3|1",
                                                     }));
}

TEST_F(Tallies, RecountingWritesFollowEachCell) {
  model::InstallSheetRecount();
  model::要員数設定();
  model::SetShift(2, 2, kDay, true);
  EXPECT_EQ(sheets().flxSummary.text(5, 2), QStringLiteral("1"));
  EXPECT_EQ(sheets().flxAllocate.text(1, 4), QStringLiteral("1"));
  EXPECT_EQ(sheets().flxAllocate.backColor(1, 4), 0xFF00FF);  // 1 of 2 required
  model::SetShift(2, 2, kNight, false);
  EXPECT_EQ(sheets().flxSummary.text(5, 2), QString());
  EXPECT_EQ(sheets().flxSummary.text(5, 4), QStringLiteral("1"));
  EXPECT_EQ(sheets().flxAllocate.text(1, 4), QString());
  EXPECT_EQ(sheets().flxAllocate.text(3, 4), QStringLiteral("1"));
}

TEST_F(Tallies, RequirementSection) {
  grid::Grid& alloc = sheets().flxAllocate;
  alloc.setText(1, 5, QStringLiteral("9"));  // an old count
  model::要員数設定();
  EXPECT_EQ(alloc.text(1, 5), QString());  // counts are empty until a recount
  EXPECT_EQ(block(alloc, 6, 6, 0, 3), QStringList{"|要求数|縮小↑|"});
  EXPECT_EQ(alloc.text(11, 2), QStringLiteral("計"));
  for (int c = 0; c < alloc.cols(); ++c)
    EXPECT_EQ(alloc.backColor(6, c), c == 2 ? 0xC0FFFF : 0xE0E0E0) << c;
  EXPECT_EQ(alloc.foreColor(6, 1), 0xFF0000);
  EXPECT_EQ(alloc.align(6, 1), grid::LeftTop);
  EXPECT_EQ(block(alloc, 7, 11, 3, 5), (QStringList{"1|2|", "||", "1||", "||", "2|2|"}));
}

}  // namespace
