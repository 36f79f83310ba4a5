/*
 * Checks the date headers, the previous-shift column and the previous-period grid that the model
 * paints from the period state and the database settings. The fixture sets up the settings,
 * calendar file, members and period, replaces the day-class loader with a stub, and then lays out
 * the grids. The tests change the shared period state or the settings, call one painting function
 * and read the cells back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/color_no.h"
#include "common/period_state.h"
#include "common/vb_date.h"
#include "db/first_db_fixture.h"
#include "model/lunar_calendar.h"
#include "model/period_reloads.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "support/period_fixture.h"
#include "support/setting_keys_guard.h"

namespace {

using model::period;
using model::sheets;

// Values as PrevTimeTable stores them; they are expected to show as 日 and 夜, while 0 shows as 休.
constexpr int kDay = 3, kNight = 1;
const long kSundayColor = 0x0099FF, kSaturdayColor = 0xCC6600, kPlainColor = 1;

// A period from Sunday 21 April 2024 to 20 May 2024 (30 days) in the first
// database, with the shipped lunisolar calendar; 29 April and Saturday
// 4 May are national holidays.
class Headers : public testdb::FirstDb {
 protected:
  testsupport::StrictSettingKeys m_strictKeys;

  void SetUp() override {
    FirstDb::SetUp();
    // QFile::copy does not create directories, so the target folder must exist before the calendar
    // is copied.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("parts")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt"),
                    model::LunarCalendarPath()));
    exec(QStringLiteral("update T_設定値 set FormatDay='m/d', 旧暦表示=-1"));
    exec(QStringLiteral(
        "update T_PrimeData set 作成年=2024, 作成月=4, 基準開始日=21, 作成開始日=21"));
    testsupport::setSampleShiftTypes();
    testsupport::setMembers({{101, QStringLiteral("甲")}, {102, QStringLiteral("乙")}});
    model::PeriodState& p = period();
    p.RosterYear = 2024;
    p.RosterMonth = 4;
    p.PeriodStartDay = 21;
    p.Day_Cnt = 30;
    p.SheetStartDate = vb::DateSerial(2024, 4, 21);
    p.DayColWidth = 450;
    // Stands in for the database loader and counts its calls. Day 9 is 29 April (21 + 8); April
    // takes up days 1 to 10, so day 14 is 4 May.
    model::periodReloads().dayClasses = [this] {
      ++m_dayClassLoads;
      period().DayClass = {};
      period().DayClass[9] = 1;
      period().DayClass[14] = 1;
    };
    model::LayoutSheetGrids(true);
  }

  int m_dayClassLoads = 0;
};

TEST_F(Headers, RosterHeaderOfAPeriodStartingOnThe21st) {
  grid::Grid& g = sheets().flxSheet;
  // Column 33 is day 31 (33 - 3 + 1), one past this 30-day period, so the header must blank what
  // an earlier, longer period could have left there.
  for (int row = 0; row <= 3; ++row) g.setText(row, 33, QStringLiteral("old"));  // day 31
  const model::PeriodCaptions captions = model::ShowPeriodCaption();
  EXPECT_EQ(captions.yearMonth, QStringLiteral("2024年4月"));
  EXPECT_EQ(captions.makeStartDay, QStringLiteral("21"));
  EXPECT_EQ(m_dayClassLoads, 1);
  EXPECT_EQ(g.text(2, 1), QStringLiteral("旧暦03月"));

  const long holiday = common::ColorNoToRGB(12);
  const struct {
    int day;
    const char* date;
    const char* weekday;
    const char* lunarDay;
    const char* rokuyo;
    long color;
  } cases[] = {
      {1, "4/21", "日", "13", "負", kSundayColor},  // lunar 3/13: (3 - 1 + 12) mod 6 = 2, 先負
      {2, "4/22", "月", "14", "滅", kPlainColor},  {7, "4/27", "土", "19", "負", kSaturdayColor},
      {9, "4/29", "月", "21", "安", holiday},      // a national holiday
      {14, "5/4", "土", "26", "滅", holiday},      // a national holiday on a Saturday
      {18, "5/8", "水", "01", "滅", kPlainColor},  // lunar 4/1
      {30, "5/20", "月", "13", "滅", kPlainColor},
  };
  // The last text is only the second character of the rokuyo, whose index is (lunar month - 1 +
  // lunar day - 1) mod 6. Lunar 4/1 on day 18 gives (3 + 0) mod 6 = 3, 仏滅, so the cycle jumps
  // where the lunar month changes. Day 14 shows that the holiday colour wins over Saturday's.
  for (const auto& c : cases) {
    const int col = g.fixedCols() + c.day - 1;
    const QString rowTexts[] = {QString::fromUtf8(c.date), QString::fromUtf8(c.weekday),
                                QString::fromUtf8(c.lunarDay), QString::fromUtf8(c.rokuyo)};
    for (int row = 0; row <= 3; ++row) {
      EXPECT_EQ(g.text(row, col), rowTexts[row]) << "day " << c.day << " row " << row;
      EXPECT_EQ(g.align(row, col), grid::CenterTop);
    }
    for (int row = 0; row <= 2; ++row) EXPECT_EQ(g.foreColor(row, col), c.color) << c.day;
    // Of these days only day 18 is the first of a lunar month, which is marked by its own
    // background.
    EXPECT_EQ(g.backColor(2, col), c.day == 18 ? 0xC0FFFF : 0xF0F0F0) << c.day;
    const long rokuyoColor = c.day == 9                      ? common::ColorNoToRGB(12)  // 大安
                             : std::string(c.rokuyo) == "滅" ? common::ColorNoToRGB(9)
                                                             : kPlainColor;
    EXPECT_EQ(g.foreColor(3, col), rokuyoColor) << c.day;
  }
  for (int row = 0; row <= 3; ++row) EXPECT_EQ(g.text(row, 33), QString()) << row;
}

// A missing calendar file does not stop the header: the month label loses its number, the error
// number takes the place of the lunar day, and the solar dates are still written.
TEST_F(Headers, WithoutTheCalendarTheErrorNumberShows) {
  ASSERT_TRUE(QFile::remove(model::LunarCalendarPath()));
  model::ShowPeriodCaption();
  const grid::Grid& g = sheets().flxSheet;
  EXPECT_EQ(g.text(2, 1), QStringLiteral("旧暦月"));
  EXPECT_EQ(g.text(2, 3), QStringLiteral("-3"));
  EXPECT_EQ(g.text(3, 3), QStringLiteral("3"));
  EXPECT_EQ(g.text(0, 3), QStringLiteral("4/21"));
}

TEST_F(Headers, DateRowOnlyAndDaysDown) {
  grid::Grid& alloc = sheets().flxAllocate;
  alloc.setText(1, 3, QStringLiteral("5"));
  model::BuildDateHeader(alloc, false, true, true);
  EXPECT_EQ(alloc.text(0, 3), QStringLiteral("4/21"));
  EXPECT_EQ(alloc.text(1, 3), QStringLiteral("5"));  // only row 0 is written

  period().Day_Cnt = 28;
  // With one header row, day d is in row d. The period is now 28 days, so row 29 is the first one
  // past its end and its old texts must go, including those in columns this layout does not fill.
  grid::Grid down(33, 5, 1, 0);
  for (int col = 0; col <= 3; ++col) down.setText(29, col, QStringLiteral("old"));  // day 29
  model::BuildDateHeader(down, true, true, false);
  EXPECT_EQ(down.text(1, 0), QStringLiteral("4/21"));
  EXPECT_EQ(down.text(1, 1), QStringLiteral("日"));
  EXPECT_EQ(down.foreColor(1, 1), kSundayColor);
  EXPECT_EQ(down.text(9, 1), QStringLiteral("月"));
  EXPECT_EQ(down.foreColor(9, 0), common::ColorNoToRGB(12));
  EXPECT_EQ(down.text(1, 2), QString());  // no lunar cells in this layout
  for (int col = 0; col <= 3; ++col) EXPECT_EQ(down.text(29, col), QString());
  EXPECT_TRUE(down.redraw());
}

TEST_F(Headers, PreviousShiftColumn) {
  model::PeriodState& p = period();
  // The first index is the member, shown in row 3 + member; the second counts days back from the
  // period start, so 1 is the day before it.
  p.PrevTimeTable[1][1] = kDay;
  p.PrevTimeTable[2][1] = 0;
  p.UseInitValue = -1;
  model::PaintPreviousShiftColumn();
  grid::Grid& g = sheets().flxSheet;
  EXPECT_EQ(g.text(4, 2), QStringLiteral("日"));
  EXPECT_EQ(g.backColor(4, 2), common::ColorNoToRGB(2));
  EXPECT_EQ(g.text(5, 2), QStringLiteral("休"));
  EXPECT_EQ(g.backColor(5, 2), common::ColorNoToRGB(7));

  // With the switch off, painting again must remove both the texts and the colours of the first
  // pass, not just skip the column.
  p.UseInitValue = 0;
  model::PaintPreviousShiftColumn();
  for (int row : {4, 5}) {
    EXPECT_EQ(g.text(row, 2), QString());
    EXPECT_EQ(g.backColor(row, 2), 0);
  }
}

TEST_F(Headers, PreviousPeriodGrid) {
  model::PeriodState& p = period();
  p.UseInitValue = -1;
  // The stub reload below does not set this entry, so it can only become 0 if the table is cleared
  // before the reload runs.
  p.PrevTimeTable[2][5] = kDay;  // cleared before the reload
  model::periodReloads().previousPeriod = [&] {
    p.PrevTimeTable[1][1] = kDay;     // 20 April
    p.PrevTimeTable[1][31] = kNight;  // 21 March
  };
  model::FillPreviousPeriod(false);
  const grid::Grid& g = sheets().flxPast10;
  // Two fixed columns and the 31 days from 21 March to 20 April. The table counts back from the
  // period start while the columns run forward, so entry k is in column 33 - k: entry 1 in column
  // 32, entry 5 in 28, entry 31 in 2.
  ASSERT_EQ(g.cols(), 2 + 31);
  ASSERT_EQ(g.rows(), 4 + 2);
  EXPECT_EQ(g.text(0, 0), QStringLiteral("日付"));
  EXPECT_EQ(g.text(0, 32), QStringLiteral("4/20"));
  EXPECT_EQ(g.text(1, 32), QStringLiteral("土"));
  EXPECT_EQ(g.foreColor(0, 32), kSaturdayColor);
  EXPECT_EQ(g.text(0, 2), QStringLiteral("3/21"));
  EXPECT_EQ(g.foreColor(1, 2), kPlainColor);
  EXPECT_EQ(g.text(4, 32), QStringLiteral("日"));
  EXPECT_EQ(g.text(4, 2), QStringLiteral("夜"));
  EXPECT_EQ(g.text(5, 28), QStringLiteral("休"));  // the cleared day is a day off
  EXPECT_EQ(p.PrevTimeTable[2][5], 0);
  EXPECT_EQ(g.colWidth(5), 450);
  EXPECT_EQ(g.colAlignment(5), grid::LeftTop);
  EXPECT_EQ(g.rowHeight(2), g.rowHeight(0));
  EXPECT_EQ(g.leftCol(), 10);

  exec(QStringLiteral("update T_設定値 set 旧暦表示=0"));
  // The stub reload is still installed, so the blank shift cells come from this switch; the dates
  // do not depend on it. The two lunar rows are hidden by height 0 through the setting changed
  // above.
  p.UseInitValue = 0;
  model::FillPreviousPeriod(false);
  EXPECT_EQ(g.rowHeight(2), 0);
  EXPECT_EQ(g.rowHeight(3), 0);
  EXPECT_EQ(g.text(4, 32), QString());
  EXPECT_EQ(g.text(0, 32), QStringLiteral("4/20"));
}

TEST_F(Headers, LengthOfThePreviousPeriod) {
  const struct {
    int year, month, startDay, days;
    const char* lastColumnDate;
  } cases[] = {
      {2024, 3, 1, 29, "2/29"},                              // February of a leap year
      {2023, 3, 1, 28, "2/28"},  {2024, 1, 1, 31, "12/31"},  // the whole previous calendar month
      {2024, 4, 21, 31, "4/20"}, {2024, 5, 31, 30, "5/30"},
  };
  // SheetStartDate stays at 21 April 2024 throughout, so the range must come from the three fields
  // set here. For 31 May 2024 the previous start would be 31 April, which rolls over to 1 May,
  // leaving 1 to 30 May: 30 days.
  for (const auto& c : cases) {
    period().RosterYear = c.year;
    period().RosterMonth = c.month;
    period().PeriodStartDay = c.startDay;
    model::FillPreviousPeriod(false);
    const grid::Grid& g = sheets().flxPast10;
    EXPECT_EQ(g.cols() - g.fixedCols(), c.days) << c.year << "/" << c.month;
    EXPECT_EQ(g.text(0, g.cols() - 1), QString::fromUtf8(c.lastColumnDate)) << c.month;
  }
}

}  // namespace
