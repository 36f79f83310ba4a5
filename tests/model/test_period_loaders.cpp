// The settings, master tables and conditions of the fixture period loaded
// by the creation load and compared with what the database holds.

#include <gtest/gtest.h>

#include <QFile>

#include "common/control_window.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/text_file.h"
#include "common/vb_date.h"
#include "db/settings_store.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/work_arrays.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"

namespace {

using model::period;

// Adds two readers to the shared database fixture, one for the lines of the analysis log and one
// for the member ids of a combination condition. The parameterized fixtures below derive from it
// as well.
class PeriodLoad : public testsupport::PeriodDb {
 protected:
  // Empty parts are dropped, so log[0] is the first line that has text, and contains() on the list
  // compares whole lines, not fragments.
  static QStringList analyzeLog() {
    return common::ReadAnalyzeLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  // Mem[0] holds the number of ids and the ids follow from index 1. With Mem = {2, 101, 102, ...}
  // the result is {101, 102}; a count of 0 gives an empty vector.
  static std::vector<int32_t> members(const model::CombCondition& c) {
    return {c.Mem.begin() + 1, c.Mem.begin() + 1 + c.Mem[0]};
  }
};

TEST_F(PeriodLoad, PeriodSettingsAndWeights) {
  ASSERT_EQ(load(), 1);
  const model::PeriodState& p = period();
  EXPECT_EQ(p.Day_Cnt, 30);
  EXPECT_EQ(vb::defaultText(p.PeriodStartDate), QStringLiteral("2024/04/01"));
  EXPECT_EQ(vb::defaultText(p.PeriodEndDate), QStringLiteral("2024/04/30"));
  EXPECT_EQ(p.LoadState, QStringLiteral("基本情報読込済"));
  EXPECT_EQ(p.RestMark, QStringLiteral("休"));
  EXPECT_EQ(p.AllowRetryCount, 3);  // stored empty
  EXPECT_EQ(p.UseInitValue, -1);
  EXPECT_EQ(p.PastSpan, 3);
  EXPECT_EQ(p.WeightTotalDays, 7);
  EXPECT_EQ(p.PriorityRateNow, 3);
  EXPECT_EQ(p.FlexCond[1], QStringLiteral("1\t2"));
  EXPECT_EQ(p.FlexCond[0], QString());
  EXPECT_EQ(p.Group_Cnt, 3);
  EXPECT_EQ(p.GroupTable.get(1, model::groupcol::包含Grp).toString(), QStringLiteral("2"));
  EXPECT_EQ(p.ColorTable.get(1, model::colorcol::補色).toLong(), 15);
  const QString menu = QString::fromUtf16(model::kRndChangeMenu);
  // The tick is checked before and after the column changes, so the second check can pass only if
  // reading the settings again carries the new value to the menu.
  EXPECT_FALSE(ui::controlWindow().menuChecked(menu, -1));
  exec(QStringLiteral("UPDATE T_プログラム設定値 SET 乱数CountUp=-1"));
  model::ReadPrimeData();
  EXPECT_TRUE(ui::controlWindow().menuChecked(menu, -1));
  const QStringList log = analyzeLog();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log[0].startsWith(QStringLiteral("作成時間上限\t"))) << log[0].toStdString();
  // Whole lines are compared, so the tab, the unit and the spacing must match exactly.
  for (const char* line : {"許容適用再試行回数\t3", "初期値使用\tTrue", "基準開始日付\t2024/04/01",
                           "月日数\t30 日", "勤務種別\t4 種", "メンバー数\t5 人"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
}

// The loaded row of a shift type differs from its stored number: numbers 3, 2, 1 and 4 become rows
// 1, 2, 3 and 4. The tests below depend on this mapping, because some tables hold numbers and
// others are indexed by row or hold masks of rows.
TEST_F(PeriodLoad, ShiftTypesInDisplayOrder) {
  load();
  const model::PeriodState& p = period();
  ASSERT_EQ(p.Shift_Cnt, 4);
  EXPECT_EQ(p.ShiftTable(0, 0).toLong(), 4);
  // 並び順 empty (counts 0), 1, 2, 3.
  const int numbers[] = {3, 2, 1, 4};
  const char* abbrs[] = {"半", "夜", "日", "公"};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(p.ShiftTable(r, model::shiftcol::No).toLong(), numbers[r - 1]) << r;
    EXPECT_EQ(p.ShiftTable(r, model::shiftcol::略称).toString(), QString::fromUtf8(abbrs[r - 1]));
  }
  // Row 1 is 半, which counts as half a day; the reservation test below meets the same 0.5 in
  // WorkDays.
  EXPECT_FLOAT_EQ(p.ShiftTable(1, model::shiftcol::区分).toSingle(), 0.5f);
  // 最適化加重 empty, 0, 2, empty: at least 1.
  EXPECT_EQ((std::vector<float>(p.ShiftWeight.begin() + 1, p.ShiftWeight.begin() + 5)),
            (std::vector<float>{1, 1, 2, 1}));
}

TEST_F(PeriodLoad, ShiftNumbersOutsideTheArraysAreLeftOutAndLogged) {
  // Shift numbers index arrays of 1 .. 31: an imported 40 or 0 must not load.
  exec(QStringLiteral(
      "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分) VALUES (40, 'x', 'x', 1)"));
  exec(QStringLiteral(
      "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分) VALUES (0, 'y', 'y', 1)"));
  load();
  // The table now has two more rows than before, yet the count stays at the four usable types.
  EXPECT_EQ(period().Shift_Cnt, 4);
  EXPECT_EQ(common::GetShiftNoFromAbbr(QStringLiteral("x")), -1);
  const QString log = textfile::read(m_dir.path() + QStringLiteral("/log/log.txt"));
  // "No 40" does not contain "No 0", so the two checks cannot be satisfied by one and the same
  // entry.
  EXPECT_TRUE(log.contains(QStringLiteral("No 40")));
  EXPECT_TRUE(log.contains(QStringLiteral("No 0")));
}

TEST_F(PeriodLoad, MemberListColumns) {
  load();
  const model::PeriodState& p = period();
  ASSERT_EQ(p.Member_Cnt, 5);
  EXPECT_EQ(p.Member_Cnt2, 5);
  // The expected planned work days are the 30 days of April less the days off, for example 30 - 8
  // = 22 for 101 and 30 - 0 = 30 for 105. A member without a valid group has an empty group name
  // and group number -1.
  struct Row {
    double id;
    const char* name;
    const char* group;
    double rest;
    double groupNo;
    double hours;
    double planWork;
    double allow;
  };
  // 並び順 1, 2, 2 (Id breaks the tie), 3, none; 104 is excluded.
  const Row want[] = {{101, "青木", "A班", 8, 1, 160, 22, 1},
                      {102, "井上", "B班", 10, 2, 0, 20, 0},
                      {106, "加藤", "C班", 9, 3, 0, 21, 2},
                      {105, "小野", "", 0, -1, 0, 30, 0},  // group 9 does not exist
                      {103, "上田", "", 8, -1, 0, 22, 0}};
  // Loaded member rows count from 1, the expected rows from 0.
  for (int m = 1; m <= 5; ++m) {
    const Row& w = want[m - 1];
    SCOPED_TRACE(m);
    EXPECT_EQ(p.MemberList(m, model::membercol::Id).toDouble(), w.id);
    EXPECT_EQ(p.MemberList(m, model::membercol::氏名).toString(), QString::fromUtf8(w.name));
    EXPECT_EQ(p.MemberList(m, model::membercol::グループ名).toString(), QString::fromUtf8(w.group));
    EXPECT_EQ(p.MemberList(m, model::membercol::予定休み数).toDouble(), w.rest);
    EXPECT_EQ(p.MemberList(m, model::membercol::グループNo).toDouble(), w.groupNo);
    EXPECT_EQ(p.MemberList(m, model::membercol::予定総勤務時間).toDouble(), w.hours);
    EXPECT_EQ(p.PlanWorkDays[m].toDouble(), w.planWork);
    EXPECT_EQ(p.AllowDays[m].toDouble(), w.allow);
  }
  EXPECT_EQ(p.MemberList(2, model::membercol::補助GrpNo).toString(), QStringLiteral("3"));
  // Several sub-groups are kept as one comma-separated text. The 1 in this list is what brings
  // member 103 into the group 1 condition tested further down.
  EXPECT_EQ(p.MemberList(5, model::membercol::補助GrpNo).toString(), QStringLiteral("1,3"));
  // The row after the last member must stay empty, so the excluded 104 has not slipped in at the
  // end.
  EXPECT_TRUE(p.MemberList(6, model::membercol::Id).isEmpty());
}

// Each cell is a bit mask in which row r of the shift types has the value 2 to the power r - 1.
// Number 1 is row 3 and gives 4, numbers 2 and 3 are rows 2 and 1 and give 2 + 1 = 3, and all four
// rows give 15.
TEST_F(PeriodLoad, UnavailableShiftsAsRowMasks) {
  load();
  const model::PeriodState& p = period();
  EXPECT_EQ(p.UnavailTable.ubound1(), 6);
  EXPECT_EQ(p.UnavailTable.ubound2(), 31);
  // No weekday start stored for them: the indexes are period days.
  EXPECT_EQ(p.UnavailTable(1, 3), 4);   // number 1 is row 3
  EXPECT_EQ(p.UnavailTable(2, 5), 15);  // every type
  EXPECT_EQ(p.UnavailTable(3, 4), 3);   // numbers 2 and 3 are rows 2 and 1
  // Counts the set cells over the whole table, borders included, so a mask written to a wrong
  // member or day is noticed even where no single check looks.
  int set = 0;
  for (int m = 0; m <= 6; ++m)
    for (int d = 0; d <= 31; ++d) set += p.UnavailTable(m, d) != 0;
  EXPECT_EQ(set, 3);  // the excluded member and day 31 are skipped
}

TEST_F(PeriodLoad, ReservedShiftsAnchoredOnWeekdays) {
  load();
  const model::PeriodState& p = period();
  // The period begins on a Monday: stored index 2 is day 1.
  EXPECT_EQ(p.ReserveTable(1, 2), 2);
  EXPECT_EQ(p.ReserveTable(2, 3), 200);
  EXPECT_EQ(p.ReserveTable(3, 1), 4);
  // The reservation tables hold shift numbers, not rows: 3 is 半, although 半 stands in row 1. Read
  // as a row it would be 日, and the grid text and the half work day below would not fit.
  EXPECT_EQ(p.ReserveTable(5, 30), 3);
  EXPECT_EQ(p.ReserveTableOrg, p.ReserveTable);
  EXPECT_EQ(p.Time_Table[1][2], 2);
  EXPECT_EQ(p.Time_Table[2][3], 200);
  EXPECT_EQ(p.Time_Table[5][30], 3);
  const grid::Grid& g = model::sheets().flxSheet;
  // Member m is in grid row m + 3 and day d in column 3 + (d - 1), so member 1 on day 2 is cell
  // (4, 4).
  EXPECT_EQ(g.text(4, 3 + 1), QStringLiteral("夜"));
  EXPECT_EQ(g.text(5, 3 + 2), QStringLiteral("??"));
  EXPECT_EQ(g.text(6, 3 + 0), QStringLiteral("公"));
  EXPECT_EQ(g.text(8, 3 + 29), QStringLiteral("半"));
  // Each reserved cell counted once; "??" in the total alone.
  EXPECT_EQ(p.Member_Sum[1][2], 1);
  EXPECT_EQ(p.WorkDays[1], 1);
  EXPECT_EQ(p.Member_Sum[2][model::kMaxShift + 1], 1);
  EXPECT_EQ(p.WorkDays[2], 0);
  EXPECT_EQ(p.WorkDays[5], 0.5f);
  // The load leaves the sums already counted, so they are not marked as outdated.
  EXPECT_FALSE(p.SumsStale);
}

// The first index is the shift type's row and the second the day; row 0 holds the day's total over
// the types. Day 1 needs 2 of row 3 and 1 of row 2, so its total is 3.
TEST_F(PeriodLoad, RequirementsWithDayTotals) {
  load();
  const model::PeriodState& p = period();
  EXPECT_EQ(p.NeedTable[3][1], 2);  // number 1 is row 3
  EXPECT_EQ(p.NeedTable[2][1], 1);
  EXPECT_EQ(p.NeedTable[0][1], 3);
  EXPECT_EQ(p.NeedTable[3][2], 2);  // the later row of two
  EXPECT_EQ(p.NeedTable[0][2], 3);  // both rows
  EXPECT_EQ(p.NeedTable[0][3], 0);  // number 9 has no type: skipped
  // April has 30 days, but a requirement for day 31 is still kept in the table; the log reports it
  // as lying beyond the month.
  EXPECT_EQ(p.NeedTable[1][31], 1);
  const QStringList log = analyzeLog();
  // The figures follow from the loaded values: 3 + 3 + 1 = 7 people required, and planned work
  // days of 22 + 20 + 21 + 30 + 22 = 115 available. 7 / 115 is 6.1 %.
  for (const char* line : {"要求人員数\t7 人", "可働人員数\t115 人", "人員要求率\t6.1 %",
                           "要員設定\t月日数以上の設定 31,半,1人", "要員設定\t勤務種別なし 9,3,5人",
                           "組合せ禁止\t1 個", "組合せ必須\t1 個", "組合せ禁止_Group\t1 個",
                           "組合せ必須_Group\t1 個", "個人禁止条件\t5 個", "個人予約条件\t6 個"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
}

// Day totals are built by adding, so a load has to start them from zero. If the first load's total
// were kept, day 1 would show 6 instead of 3.
TEST_F(PeriodLoad, LoadedTwiceTheDayTotalsStay) {
  load();
  load(true);
  EXPECT_EQ(period().NeedTable[0][1], 3);
}

TEST_F(PeriodLoad, CombinationConditions) {
  load();
  const model::PeriodState& p = period();
  // In both lists the group conditions start at index 6. One group condition makes the size 6 + 1
  // = 7 here, and one for each of three groups makes 6 + 3 = 9 below.
  ASSERT_EQ(p.CombNgList.size(), 7u);
  ASSERT_EQ(p.CombMustList.size(), 9u);
  const model::CombCondition& ng1 = p.CombNgList[1];
  EXPECT_EQ(ng1.勤務, 2);
  EXPECT_EQ(ng1.人数, 2);
  EXPECT_EQ(ng1.条件No, QStringLiteral("A"));
  EXPECT_EQ(members(ng1), (std::vector<int32_t>{101, 102}));  // 104 is excluded
  EXPECT_EQ(members(p.CombNgList[2]), (std::vector<int32_t>{106}));
  EXPECT_EQ(p.CombNgList[2].人数, 0);
  const model::CombCondition& must1 = p.CombMustList[1];
  EXPECT_EQ(must1.努力, 1);
  EXPECT_EQ(members(must1), (std::vector<int32_t>{103}));
  // Group 1 with the group it includes and a member listing it as sub-group.
  const model::CombCondition& ngGroup = p.CombNgList[6];
  EXPECT_EQ(ngGroup.勤務, 2);
  EXPECT_EQ(ngGroup.努力, 1);
  // The order counts in this comparison: 101 belongs to group 1 itself, 103 lists it as sub-group,
  // and 102 comes from group 2, which group 1 includes.
  EXPECT_EQ(members(ngGroup), (std::vector<int32_t>{101, 103, 102}));
  // Every group: one condition per group, direct members only.
  const std::vector<int32_t> direct[] = {{101}, {102}, {106}};
  for (int t = 0; t < 3; ++t) {
    const model::CombCondition& c = p.CombMustList[6 + t];
    EXPECT_EQ(c.条件No, QStringLiteral("平"));
    EXPECT_EQ(c.人数, 1);
    EXPECT_EQ(members(c), direct[t]) << t;
  }
}

TEST_F(PeriodLoad, WeekdayClassesAndSequenceRules) {
  load();
  const model::PeriodState& p = period();
  EXPECT_EQ(p.WeekCondOn[0], 1);
  EXPECT_EQ(p.WeekCondOn[1], 0);
  const int a[] = {1, 1, 0, 0, 0, 0, 0, 1};
  for (int v = 0; v <= 7; ++v) EXPECT_EQ(p.WeekCondTable(1, v).toLong(), a[v]) << v;
  EXPECT_EQ(p.WeekCondTable(2, 0).toLong(), 2);
  EXPECT_EQ(p.NextDayNG[2].toLong(), 1);
  EXPECT_EQ(p.NextDayNG[3].toLong(), 0);
  // isEmpty() tells a value that was never set from the stored 0 at index 3.
  EXPECT_TRUE(p.NextDayNG[1].isEmpty());
  ASSERT_EQ(p.KinsiPtn_Cnt.toLong(), 2);
  EXPECT_EQ(p.KinsiPtn(1, 0).toLong(), 3);
  // The 15 is again a mask of rows, 1 + 2 + 4 + 8 for the four loaded types.
  EXPECT_EQ(p.KinsiPtn(1, 4).toLong(), 15);  // 999: every shift type
  EXPECT_EQ(p.KinsiPtn(1, 20).toLong(), 1);
  EXPECT_EQ(p.KinsiPtn(2, 0).toLong(), 0);
  EXPECT_EQ(p.KinsiPtn(2, 20).toLong(), 2);
  EXPECT_EQ(p.HissuPtn_Cnt.toLong(), 1);
  EXPECT_EQ(p.HissuPtnTable(1, 2).toLong(), 8);
  const QStringList log = analyzeLog();
  for (const char* line :
       {"連続不可勤務\t1 種の設定有", "連続勤務上限\t5 日", "　一日超過許可\tFalse",
        "連続勤務禁止パターン\t1 種", "連続勤務必須パターン\t1 種"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
}

// Holds the period settings, then the expected number of days, the last date and the day of the
// period, counted from 1, on which creation starts.
struct PeriodCase {
  int year, month, startDay, makeDay;
  int days;
  const char* end;
  int startIdx;
};
void PrintTo(const PeriodCase& c, std::ostream* os) {
  testsupport::printFields(os, c.year, c.month, c.startDay, c.makeDay, c.days, c.end, c.startIdx);
}

class PeriodBounds : public PeriodLoad, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodBounds, DatesDaysAndCreationStart) {
  const PeriodCase& c = GetParam();
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成年=%1, 作成月=%2, 基準開始日=%3, 作成開始日=%4")
           .arg(c.year)
           .arg(c.month)
           .arg(c.startDay)
           .arg(c.makeDay));
  // load() returns the creation start as a day of the period, not as a day of the month.
  EXPECT_EQ(load(true), c.startIdx);
  EXPECT_EQ(period().Day_Cnt, c.days);
  EXPECT_EQ(vb::defaultText(period().PeriodEndDate), QString::fromUtf8(c.end));
}

// In the second case the period runs from January 21 to February 20. January gives 11 days, so
// creation day 5, which is February 5, is day 11 + 5 = 16. In the last case April has no 31st: the
// period starts on May 1 and ends on May 30, which makes 30 days.
INSTANTIATE_TEST_SUITE_P(Periods, PeriodBounds,
                         ::testing::Values(PeriodCase{2024, 1, 21, 21, 31, "2024/02/20", 1},
                                           PeriodCase{2024, 1, 21, 5, 31, "2024/02/20", 16},
                                           PeriodCase{2024, 12, 1, 1, 31, "2024/12/31", 1},
                                           PeriodCase{2024, 2, 1, 1, 29, "2024/02/29", 1},
                                           PeriodCase{2024, 4, 31, 31, 30, "2024/05/30", 1}));

struct BadPeriodCase {
  const char* name;
  const char* assignment;  // SET clause of T_PrimeData
};

void PrintTo(const BadPeriodCase& c, std::ostream* os) { *os << c.name; }

class BadPeriodSetting : public PeriodLoad, public ::testing::WithParamInterface<BadPeriodCase> {};

// A period setting that is no date is told, and the period loaded before
// stays as it was.
TEST_P(BadPeriodSetting, IsToldAndTheLoadedPeriodStays) {
  // A good load comes first, so that there is an April period whose values must survive the bad
  // setting.
  ASSERT_EQ(load(), 1);
  exec(QStringLiteral("UPDATE T_PrimeData SET ") + QString::fromUtf8(GetParam().assignment));
  model::ReadPrimeData();
  const QStringList shown = m_ui->texts(QStringLiteral("msgBox"));
  // One message for the whole read, however many dates depend on the bad value.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(
      QStringLiteral("T_PrimeData の作成期間が正しい日付ではありません。\r\n作成年 = ")))
      << shown[0].toStdString();
  const model::PeriodState& p = period();
  EXPECT_EQ(p.RosterYear, 2024);
  EXPECT_EQ(p.RosterMonth, 4);
  EXPECT_EQ(p.Day_Cnt, 30);
  EXPECT_EQ(vb::defaultText(p.PeriodStartDate), QStringLiteral("2024/04/01"));
  EXPECT_EQ(vb::defaultText(p.PeriodEndDate), QStringLiteral("2024/04/30"));
}

// Text and Null fail as numbers, but month 13 and day 0 are numbers that VB date arithmetic would
// roll into a neighbouring month. They have to be refused by their range. A start day of 31 in a
// shorter month is accepted, as the cases above show.
INSTANTIATE_TEST_SUITE_P(Periods, BadPeriodSetting,
                         ::testing::Values(BadPeriodCase{"YearAsText", "作成年='令和六年'"},
                                           BadPeriodCase{"YearNull", "作成年=Null"},
                                           BadPeriodCase{"MonthThirteen", "作成月=13"},
                                           BadPeriodCase{"StartDayAsText", "基準開始日='一日'"},
                                           BadPeriodCase{"CreationDayZero", "作成開始日=0"}),
                         [](const ::testing::TestParamInfo<BadPeriodCase>& info) {
                           // The case name becomes part of the test name, so it must be unique and
                           // made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST_F(PeriodLoad, MembersBeyondTheCapacityAreToldOncePerRun) {
  // The table already has the fixture's members, so adding kMaxMember more takes the total past
  // the capacity.
  for (int id = 1000; id < 1000 + model::kMaxMember; ++id)
    exec(QStringLiteral("INSERT INTO T_名簿 (ID, 除外, 並び順) VALUES (%1, 0, 0)").arg(id));
  load(true);
  EXPECT_EQ(period().Member_Cnt, model::kMaxMember);
  // The same overflow again must not add a second message; that takes the reset below, which
  // begins a new run.
  load(true);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  model::ResetMemberOverflowNotice();
  load(true);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 2);
  // Every read of the members leaves its line in log.txt: three loads, each
  // reading them three times.
  QFile file(m_dir.path() + QStringLiteral("/log/log.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral("156")), 9);
}

TEST_F(PeriodLoad, PlannedWorkDaysStoredInsteadOfDaysOff) {
  exec(QStringLiteral("UPDATE T_基本設定 SET 予定休み日数区分=1"));
  exec(QStringLiteral("UPDATE T_Work_予定休み数 SET 予定休み数=20 WHERE Id=101"));
  load(true);
  // With this setting the stored 20 means work days, so the days off are derived as 30 - 20 = 10.
  // By default the stored number is the days off and the work days are derived.
  EXPECT_EQ(period().MemberList(1, model::membercol::予定休み数).toDouble(), 10);
  EXPECT_EQ(period().PlanWorkDays[1].toDouble(), 20);
}

TEST_F(PeriodLoad, HolidayListLongerThanTheMonthIsReported) {
  exec(QStringLiteral("INSERT INTO T_休日リスト ([No], 休日) VALUES (32, 1)"));
  load(true);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  EXPECT_TRUE(
      m_ui->texts(QStringLiteral("msgBox"))[0].startsWith(QStringLiteral("月日数オーバー")));
  // The surplus entry 32 is reported but does not stop the read: the days within the month still
  // get their classes.
  EXPECT_EQ(period().DayClass[6], 2);
  EXPECT_EQ(period().DayClass[29], 1);
  EXPECT_EQ(period().DayClass[1], 0);
}

// The list is read again on every tally of the past: each read sees the
// table as it is now and reports a list too long every time.
TEST_F(PeriodLoad, HolidayListReadAgainSeesTheTableAsItIsNow) {
  ASSERT_EQ(load(), 1);
  model::ReadHolidayList();
  EXPECT_EQ(period().DayClass[6], 2);
  exec(QStringLiteral("UPDATE T_休日リスト SET 休日 = 0 WHERE [No] = 6"));
  model::ReadHolidayList();
  // A day set back to 0 must lose its old class, so a read has to overwrite earlier values and not
  // just add the days that are set.
  EXPECT_EQ(period().DayClass[6], 0);
  exec(QStringLiteral("INSERT INTO T_休日リスト ([No], 休日) VALUES (32, 1)"));
  model::ReadHolidayList();
  model::ReadHolidayList();
  // Two reads give two messages; unlike the member overflow, this report is not limited to once
  // per run.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 2);
  EXPECT_EQ(period().DayClass[29], 1);
}

// The stored indexes start from weekday 4, so day = index - 3. Index 4 becomes day 1 and index 34
// becomes day 31, while index 3 would be day 0 and is dropped. In the reservation test the start
// is weekday 2, hence index 2 for day 1.
TEST_F(PeriodLoad, UnavailableDaysShiftedWithTheirStoredWeekday) {
  // May 2024 begins on a Wednesday.
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成月=5, 条件開始曜日_不可=4"));
  exec(QStringLiteral("DELETE FROM T_Work_不可"));
  exec(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 4, 1)"));
  exec(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (102, 3, 1)"));
  exec(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (106, 34, 1)"));
  load(true);
  const model::PeriodState& p = period();
  EXPECT_EQ(model::GetFixedWeekday().toLong(), 4);
  EXPECT_EQ(p.UnavailTable(1, 1), 4);
  EXPECT_EQ(p.UnavailTable(3, 31), 4);
  int set = 0;
  // Looks at the days just outside the month too, so the dropped entry of member 102 has not
  // landed on a border cell.
  for (int d = 0; d <= 32; ++d) set += p.UnavailTable(2, d) != 0;
  EXPECT_EQ(set, 0);
  exec(QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"));
  // No load comes between the update and this call, so the setting is taken from the table when
  // asked for.
  EXPECT_EQ(model::GetFixedWeekday().toLong(), 0);
}

// The settings read before the failed open are not kept either: the load
// puts back what it found, and says what it could not read.
TEST_F(PeriodLoad, AFailedOpenStopsTheSettingsLoadAndKeepsWhatWasLoaded) {
  exec(QStringLiteral("DROP TABLE T_休日"));
  // Clears what the fixture may have loaded, so that a Shift_Cnt other than 0 afterwards could
  // only come from this read.
  generator::InitWorkArrays();
  // A mark that differs from the stored 休: if the settings read before the failure were kept, the
  // check below would find 休 instead.
  period().RestMark = QStringLiteral("前");
  model::ReadPrimeData();
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_EQ(period().Shift_Cnt, 0);  // the later steps did not run
  EXPECT_EQ(period().RestMark, QStringLiteral("前"));
  // Only the messages that name the dropped table are counted.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).filter(QStringLiteral("T_休日")).size(), 2)
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
}

}  // namespace
