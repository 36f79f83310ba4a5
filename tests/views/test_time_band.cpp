#include <gtest/gtest.h>

#include <QStringList>

#include "common/period_state.h"
#include "common/vb_date.h"
#include "model/grid_bridge.h"
#include "support/case_printer.h"
#include "support/module_state.h"
#include "support/period_db_fixture.h"
#include "support/period_fixture.h"
#include "views/time_band.h"

namespace {

namespace sc = model::shiftcol;

// Shift types with times: start, end and the first break; texts as stored.
struct TimedShift {
  const char* label;  // for test names
  const char16_t* abbr;
  const char16_t* start;
  const char16_t* end;
  const char16_t* breakStart;
  const char16_t* breakEnd;
};

const TimedShift kTimedShifts[] = {
    {"day", u"日", u"09:00:00", u"18:00:00", u"12:00:00", u"13:00:00"},
    {"short", u"短", u"09:00:00", u"17:45:00", u"", u""},
    {"night", u"夜", u"22:00:00", u"07:00:00", u"23:30:00", u"00:30:00"},
    {"wholeDay", u"全", u"08:00:00", u"08:00:00", u"", u""},
    {"startOnly", u"始", u"09:00:00", u"", u"", u""},
    {"endOnly", u"終", u"", u"18:00:00", u"", u""},
    {"early", u"早", u"00:00:00", u"08:00:00", u"", u""},
    {"seconds", u"秒", u"09:00:40", u"10:00:50", u"", u""},
    {"oneBreakTime", u"片", u"09:00:00", u"18:00:00", u"12:00:00", u""},
};

int rowOf(const char16_t* abbr) {
  if (!*abbr) return 0;
  for (size_t i = 0; i < std::size(kTimedShifts); ++i)
    if (QStringView(kTimedShifts[i].abbr) == QStringView(abbr)) return static_cast<int>(i) + 1;
  return -1;
}

void setTimedShifts() {
  std::vector<testsupport::ShiftType> rows;
  int no = 1;
  for (const TimedShift& s : kTimedShifts)
    rows.push_back({no++, QString::fromUtf16(s.abbr), QString::fromUtf16(s.abbr), 1, 8, 0, 2});
  testsupport::setShiftTypes(rows);
  vb::VArray2& t = model::period().ShiftTable;
  auto value = [](const char16_t* text) {
    return *text ? vb::Variant(QString::fromUtf16(text)) : vb::Variant::null();
  };
  for (int r = 1; r <= static_cast<int>(std::size(kTimedShifts)); ++r) {
    const TimedShift& s = kTimedShifts[r - 1];
    t(r, sc::開始時刻) = value(s.start);
    t(r, sc::終了時刻) = value(s.end);
    t(r, sc::休憩開始) = value(s.breakStart);
    t(r, sc::休憩終了) = value(s.breakEnd);
  }
}

struct SlotCase {
  const char16_t* prev;
  const char16_t* day;
  const char16_t* slot;  // "" = no time
  int state;
};
void PrintTo(const SlotCase& c, std::ostream* os) {
  testsupport::printFields(os, c.prev, c.day, c.slot, c.state);
}

class SlotState : public ::testing::TestWithParam<SlotCase> {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    setTimedShifts();
  }
};

TEST_P(SlotState, FollowsTheShiftTimesAndBreaks) {
  const SlotCase& c = GetParam();
  const vb::Variant slot =
      *c.slot ? vb::Variant(vb::TimeSerial(QString::fromUtf16(c.slot).left(2).toInt(),
                                           QString::fromUtf16(c.slot).mid(3).toInt(), 0))
              : vb::Variant();
  EXPECT_EQ(views::IsWorking(slot, rowOf(c.prev), rowOf(c.day)), c.state);
}

const SlotCase kSlotCases[] = {
    // A day shift with a lunch break: start inclusive, end exclusive.
    {u"", u"日", u"08:30", 0},
    {u"", u"日", u"09:00", 1},
    {u"", u"日", u"11:30", 1},
    {u"", u"日", u"12:00", 2},
    {u"", u"日", u"12:30", 2},
    {u"", u"日", u"13:00", 1},
    {u"", u"日", u"17:30", 1},
    {u"", u"日", u"18:00", 0},
    // Only the slot's beginning counts.
    {u"", u"短", u"17:30", 1},
    {u"", u"短", u"18:00", 0},
    // A night shift on its own day, its break across midnight.
    {u"", u"夜", u"21:30", 0},
    {u"", u"夜", u"22:00", 1},
    {u"", u"夜", u"23:00", 1},
    {u"", u"夜", u"23:30", 2},
    {u"", u"夜", u"00:00", 0},
    // ... and on the next day through the previous-day column.
    {u"夜", u"", u"00:00", 2},
    {u"夜", u"", u"00:30", 1},
    {u"夜", u"", u"06:30", 1},
    {u"夜", u"", u"07:00", 0},
    // Start equal to end: 24 hours.
    {u"", u"全", u"07:30", 0},
    {u"", u"全", u"08:00", 1},
    {u"", u"全", u"23:30", 1},
    {u"全", u"", u"07:30", 1},
    {u"全", u"", u"08:00", 0},
    // The previous night's verdict wins where both cover the slot.
    {u"夜", u"早", u"00:00", 2},
    {u"夜", u"早", u"01:00", 1},
    {u"夜", u"早", u"07:30", 1},
    // A start or an end alone never counts.
    {u"", u"始", u"10:00", 0},
    {u"", u"終", u"10:00", 0},
    {u"始", u"終", u"03:00", 0},
    // Seconds are dropped.
    {u"", u"秒", u"09:00", 1},
    {u"", u"秒", u"10:00", 0},
    // A break with one time is none; no slot time, no duty.
    {u"", u"片", u"12:00", 1},
    {u"", u"日", u"", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, SlotState, ::testing::ValuesIn(kSlotCases),
                         [](const ::testing::TestParamInfo<SlotCase>& info) {
                           const SlotCase& c = info.param;
                           auto label = [](const char16_t* abbr) {
                             const int row = rowOf(abbr);
                             return std::string(row > 0 ? kTimedShifts[row - 1].label : "none");
                           };
                           const QString slot = QString::fromUtf16(c.slot).remove(u':');
                           return label(c.prev) + "_then_" + label(c.day) + "_at_" +
                                  (slot.isEmpty() ? std::string("noTime") : slot.toStdString());
                         });

// The period fixture with times, two members Id 9 and 10 added (shown after
// 105, before 103), on its second day.
class TimeBandSheet : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    for (const char* sql : {
             "UPDATE T_勤務種別表 SET 開始時刻='09:00:00', 終了時刻='18:00:00', "
             "休憩開始='12:00:00', 休憩終了='13:00:00' WHERE [No]=1",
             "UPDATE T_勤務種別表 SET 開始時刻='22:00:00', 終了時刻='07:00:00' WHERE [No]=2",
             "UPDATE T_勤務種別表 SET 開始時刻='09:00:00', 終了時刻='13:00:00' WHERE [No]=3",
             "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (9, 0, 4, '木村', 2)",
             "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (10, 0, 5, '工藤', 2)",
         })
      exec(QString::fromUtf8(sql));
    load();
    // Roster order: 101, 102, 106, 105, 9, 10, 103.
    const std::pair<int, const char16_t*> day1[] = {{1, u"夜"}};
    const std::pair<int, const char16_t*> day2[] = {{1, u"日"}, {2, u"日"}, {3, u"半"},
                                                    {4, u"休"}, {5, u"日"}, {7, u"夜"}};
    for (const auto& [m, text] : day1) model::SetSheetText(m, 1, QString::fromUtf16(text), false);
    for (const auto& [m, text] : day2) model::SetSheetText(m, 2, QString::fromUtf16(text), false);
    views::LayoutTimeBand(m_grid);
  }
  QStringList column(int col) const {
    QStringList cells;
    for (int r = 2; r < m_grid.rows() - 2; ++r) cells << m_grid.text(r, col);
    return cells;
  }
  grid::Grid m_grid;
};

TEST_F(TimeBandSheet, TotalsCountBreaksOnDutyOnlyAndLeaveZeroEmpty) {
  ASSERT_TRUE(views::BuildTimeBand(m_grid, 2, QStringLiteral("並び順")));
  ASSERT_EQ(m_grid.rows(), 2 + 7 + 2);
  ASSERT_EQ(m_grid.cols(), 4 + 48);
  EXPECT_EQ(m_grid.text(m_grid.rows() - 2, 1), "総人数");
  EXPECT_EQ(m_grid.text(m_grid.rows() - 1, 1), "稼働人数");
  const int total = m_grid.rows() - 2, working = m_grid.rows() - 1;
  const struct {
    int slot;
    const char* onDuty;
    const char* work;
  } totals[] = {{6, "1", "1"},    // 03:00: the night before
                {18, "4", "4"},   // 09:00
                {24, "4", "1"},   // 12:00: three on their break
                {26, "3", "3"},   // 13:00: the half day has ended
                {40, "", ""},     // 20:00: nobody
                {44, "1", "1"}};  // 22:00: the night shift
  for (const auto& t : totals) {
    EXPECT_EQ(m_grid.text(total, 4 + t.slot), t.onDuty) << t.slot;
    EXPECT_EQ(m_grid.text(working, 4 + t.slot), t.work) << t.slot;
  }
  // The state travels as the digit, drawn in its own back colour.
  EXPECT_EQ(column(4 + 24), QStringList({"2", "2", "1", "0", "2", "0", "0"}));
  EXPECT_EQ(m_grid.backColor(2, 4 + 24), m_grid.foreColor(2, 4 + 24));
  // The day before: 青木's night and 加藤's reserved day off.
  EXPECT_EQ(column(2), QStringList({"夜", "", "公", "", "", "", ""}));
  EXPECT_EQ(m_grid.text(1, 4 + 1), "30");
  EXPECT_EQ(m_grid.text(0, 4 + 2), "1");
}

TEST_F(TimeBandSheet, SortingComparesTextsAndKeepsTiesInRosterOrder) {
  const struct {
    const char16_t* key;
    QStringList ids;
  } sorts[] = {
      {u"並び順", {"101", "102", "106", "105", "9", "10", "103"}},
      {u"Id", {"10", "101", "102", "103", "105", "106", "9"}},
      {u"勤務", {"10", "105", "106", "103", "101", "102", "9"}},
      // Times compare as their default texts: "22:00:00" before "9:00:00".
      {u"開始時刻", {"105", "10", "103", "101", "102", "106", "9"}},
      {u"何か", {"101", "102", "106", "105", "9", "10", "103"}},
  };
  for (const auto& s : sorts) {
    ASSERT_TRUE(views::BuildTimeBand(m_grid, 2, QString::fromUtf16(s.key)));
    EXPECT_EQ(column(0), s.ids) << QString::fromUtf16(s.key).toStdString();
  }
  // An empty sort text leaves the grid as it was.
  const QStringList before = column(0);
  model::SetSheetText(1, 2, QStringLiteral("夜"), false);
  EXPECT_FALSE(views::BuildTimeBand(m_grid, 2, QString()));
  EXPECT_EQ(column(0), before);
  EXPECT_EQ(column(3)[0], "日");
}

}  // namespace
