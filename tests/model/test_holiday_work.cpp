// Holiday-class work counts, the members with the most and fewest of them,
// and the entries typed into the previous-period grid.

#include <gtest/gtest.h>

#include <memory>

#include "common/grid.h"
#include "common/period_state.h"
#include "common/vb_date.h"
#include "model/holiday_work.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"
#include "support/case_printer.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

using model::period;

// Shift numbers 3 (日), 5 (半), 1 (夜), 7 (公, a rest type) in display order.
class HolidayWork : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();
    testsupport::setMembers({{340, QStringLiteral("佐藤")}, {12, QStringLiteral("鈴木")}, {7, {}}});
    model::PeriodState& p = period();
    p.Day_Cnt = 30;
    p.RosterYear = 2024;
    p.RosterMonth = 4;
    p.PeriodStartDay = 1;
    generator::InitWorkArrays();
    for (int d : {6, 7, 13, 14}) p.DayClass[d] = 2;
    p.DayClass[29] = 1;
  }
  void TearDown() override { testsupport::resetAllState(); }
};

struct CountCase {
  int day;
  int32_t shift;
  int expected;
};
void PrintTo(const CountCase& c, std::ostream* os) {
  testsupport::printFields(os, c.day, c.shift, c.expected);
}

class HolidayCounts : public HolidayWork, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HolidayCounts, CountsHolidayClassDaysWorked) {
  model::PeriodState& p = period();
  // Member 1: 日 on the 6th, 夜 on the 7th, 公 (rest type) on the 13th,
  // "??" on the 14th, 日 on a working day.
  p.Time_Table[1][6] = 3;
  p.Time_Table[1][7] = 1;
  p.Time_Table[1][13] = 7;
  p.Time_Table[1][14] = 200;
  p.Time_Table[1][8] = 3;
  const CountCase& c = GetParam();
  EXPECT_EQ(model::CountHolidayShiftDays(1, c.day, c.shift), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HolidayCounts,
                         ::testing::Values(CountCase{0, 0, 2},   // every work shift
                                           CountCase{0, 3, 1},   // 日 only
                                           CountCase{0, 5, 0},   // 半 never
                                           CountCase{29, 3, 2},  // the 29th judged as holding 日
                                           CountCase{6, 0, 1},   // the 6th judged as a day off
                                           CountCase{6, 1, 2},  // the 6th judged as 夜, and the 7th
                                           CountCase{8, 3, 1}));  // a working day never counts

TEST_F(HolidayWork, MostAndFewestHolidayWorkers) {
  model::PeriodState& p = period();
  EXPECT_EQ(model::GetMostHolidayWorkMembers(), QStringLiteral("1,2,3,"));
  EXPECT_EQ(model::GetLeastHolidayWorkMembers(), QStringLiteral("1,2,3,"));
  p.Time_Table[1][6] = 3;
  p.Time_Table[1][7] = 3;
  p.Time_Table[3][29] = 1;
  EXPECT_EQ(model::GetMostHolidayWorkMembers(), QStringLiteral("1,"));
  EXPECT_EQ(model::GetLeastHolidayWorkMembers(), QStringLiteral("2,"));
  p.Time_Table[2][14] = 5;
  p.Time_Table[2][13] = 5;
  EXPECT_EQ(model::GetMostHolidayWorkMembers(), QStringLiteral("1,2,"));
}

TEST_F(HolidayWork, EditedPreviousPeriodCells) {
  model::PeriodState& p = period();
  p.PrevTimeTable[1][1] = 3;
  p.PrevTimeTable[2][3] = 1;
  // Three days back, the newest in the last column; 4 fixed rows, 2 fixed columns.
  grid::Grid g(4 + 3, 2 + 3, 4, 2);
  const QString shown[3][3] = {{QStringLiteral("休"), QStringLiteral("休"), QStringLiteral("日")},
                               {QStringLiteral("夜"), QStringLiteral("休"), QStringLiteral("休")},
                               {QStringLiteral("休"), QStringLiteral("休"), QStringLiteral("休")}};
  // The grid as it was filled: the members' IDs, their stored shifts and
  // the texts shown.
  auto fill = std::make_shared<model::PrevPeriodFill>();
  fill->periodStart = vb::DateSerial(2024, 4, 1).serial;
  fill->memberIds = {340, 12, 7};
  fill->shifts = p.PrevTimeTable;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      g.setText(4 + i, 2 + j, shown[i][j]);
      fill->texts[i + 1][3 - j] = shown[i][j];
    }
  model::sheets().past10Fill = fill;
  EXPECT_EQ(model::GetPrvDataDiff(g), QString());
  g.setText(5, 4, QStringLiteral("半"));
  g.setText(4, 4, QString());  // emptied: a day off
  g.setText(6, 2, QString());  // a day off still
  const QString entries = QStringLiteral("340：2024/03/31 : 日 > \r\n12：2024/03/31 : 休 > 半\r\n");
  EXPECT_EQ(model::GetPrvDataDiff(g), entries);
  // The stored previous period read again after another window wrote its
  // days: they are no entries of the user's.
  p.PrevTimeTable[1][2] = 5;
  p.PrevTimeTable[2][3] = 0;
  EXPECT_EQ(model::GetPrvDataDiff(g), entries);
}

}  // namespace
