/*
 * Checks the lookups between member ids, table rows, names and groups, plus reservations and
 * work-day targets, against a small roster in the global period state. The fixture resets that
 * state, fills shift types, members and groups, and resets it again afterwards, so a test may
 * overwrite single cells or counts. Many tests walk a table of argument and expected result that
 * mixes good keys with missing ones, because the lookups differ in what they return for "not
 * found".
 */
#include <gtest/gtest.h>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "generator/generator_state.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

using namespace common;

namespace {

class MemberLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();
    // Each entry is id, name and group number, placed in rows from 1 on. Row 2 with id 0 and row 3
    // with a null name and group -1 are deliberate edge cases.
    testsupport::setMembers(
        {{10, "佐藤", 2}, {0, "零", 1}, {7, vb::Variant::null(), -1}, {12, "鈴木", 3}});
    // Group 1 twice: the include list comes from the lower row.
    testsupport::setGroups(
        {{1, "病棟A", 9, "2,3"}, {2, "病棟B", {}, ""}, {3, "夜勤G", 0, ""}, {1, "重複", 4, "9"}});
  }
  void TearDown() override { testsupport::resetAllState(); }
};

TEST_F(MemberLookup, RowsAndIds) {
  // Id 0 gives -1 although row 2 holds it.
  const std::pair<int, int> idRow[] = {{10, 1}, {0, -1}, {7, 3}, {12, 4}, {99, -1}, {-5, -1}};
  for (auto [id, row] : idRow) EXPECT_EQ(GetMemberRowFromId(id), row) << id;
  // In this direction row 2 does return its stored id 0; only rows outside 1 to 4 give -1.
  const std::pair<int, int> rowId[] = {{1, 10}, {4, 12}, {2, 0}, {0, -1}, {5, -1}, {-1, -1}};
  for (auto [row, id] : rowId) EXPECT_EQ(GetMemberIdFromRow(row), id) << row;
}

TEST_F(MemberLookup, Names) {
  EXPECT_EQ(GetMemberNameFromRow(1), u"佐藤");
  EXPECT_EQ(GetMemberNameFromRow(3), u"");
  EXPECT_EQ(GetMemberNameFromRow(0), u"");
  EXPECT_EQ(GetMemberNameFromRow(5), u"");
  EXPECT_EQ(GetMemberNameFromId(10), u"佐藤");
  EXPECT_EQ(GetMemberNameFromId(99), u"");
}

TEST_F(MemberLookup, NameFromIdScansMemberCntAndTheRestMemberCnt2) {
  // Lowering Member_Cnt alone hides row 4 from the search by name, while the other two lookups
  // still reach it.
  model::period().Member_Cnt = 3;
  EXPECT_EQ(GetMemberNameFromId(12), u"");
  EXPECT_EQ(GetMemberRowFromId(12), 4);
  EXPECT_EQ(GetMemberNameFromRow(4), u"鈴木");
}

TEST_F(MemberLookup, GroupNumbersOfMembers) {
  // An unknown id gives 0, whereas -1 is the group stored for member 7.
  const std::pair<int, int> byId[] = {{10, 2}, {7, -1}, {99, 0}};
  for (auto [id, grp] : byId) EXPECT_EQ(GetGrpNoFromId(id), grp) << id;
  const std::pair<int, int> byRow[] = {{1, 2}, {3, -1}, {0, 0}, {6, 0}, {152, -1}, {-1, -1}};
  for (auto [row, grp] : byRow) EXPECT_EQ(GetGrpNoFromRow(row), grp) << row;
  model::period().MemberList(1, model::membercol::グループNo) = vb::Variant::null();
  EXPECT_EQ(GetGrpNoFromRow(1), -1);
}

TEST_F(MemberLookup, GroupNames) {
  // Numbers -1 and 999 have fixed names without a table row. Group 1 takes its name from the upper
  // of its two rows.
  const std::pair<int, const char16_t*> cases[] = {
      {1, u"病棟A"}, {-1, u""}, {999, u"*"}, {0, u"Err"}, {5, u"Err"}};
  for (auto [no, name] : cases) EXPECT_EQ(GetGrpName(no), QString::fromUtf16(name)) << no;
}

TEST_F(MemberLookup, GroupNumberAndRowFromName) {
  const std::pair<const char16_t*, int> numbers[] = {
      {u"病棟B", 2}, {u"", 0}, {u"*", 999}, {u"x", -1}};
  for (auto [name, no] : numbers) {
    vb::Variant v = QString::fromUtf16(name);
    EXPECT_EQ(GetGrpNoFromName(v), no);
  }
  // "*" has a group number but no row, hence -1 here.
  const std::pair<const char16_t*, int> rows[] = {{u"夜勤G", 3}, {u"", 0}, {u"*", -1}, {u"x", -1}};
  for (auto [name, row] : rows) {
    vb::Variant v = QString::fromUtf16(name);
    EXPECT_EQ(GetGrpRowFromName(v), row);
  }
  vb::Variant nullName = vb::Variant::null();
  EXPECT_EQ(GetGrpNoFromName(nullName), 0);
  // The lookup changes the caller's own variable from null to a string, so it must be made null
  // again before the second call.
  EXPECT_TRUE(nullName.isString());
  nullName = vb::Variant::null();
  EXPECT_EQ(GetGrpRowFromName(nullName), 0);
  EXPECT_TRUE(nullName.isString());
}

TEST_F(MemberLookup, GroupColours) {
  // An empty colour (group 2) falls back to 15, but a stored 0 (group 3) is kept; the unknown
  // group 5 also gives 0.
  const std::pair<int, int> cases[] = {{-1, 15}, {1, 9}, {2, 15}, {3, 0}, {5, 0}};
  for (auto [no, color] : cases) EXPECT_EQ(GetGrpColorNo(no), color) << no;
}

TEST_F(MemberLookup, IncludeListOfTheLastMatchingRow) {
  EXPECT_EQ(GetGrpInclude(1), u"9");
  EXPECT_EQ(GetGrpInclude(2), u"");
  EXPECT_EQ(GetGrpInclude(5), u"");
  // Every row up to the array's bound, not only the corner count.
  model::period().GroupTable(0, 0) = 1;
  EXPECT_EQ(GetGrpInclude(1), u"9");
  // The name search does respect the count of 1 and no longer reaches group 3.
  EXPECT_EQ(GetGrpName(3), u"Err");
}

TEST_F(MemberLookup, ReservedShiftsAndTheirKubun) {
  model::MemberDayArray& reserve = model::period().ReserveTable;
  // Row 9, day 40 below lies outside these bounds and must still give 0.
  reserve.redim(5, 32);
  reserve(1, 3) = 200;
  reserve(1, 4) = 5;  // half day
  reserve(2, 4) = 3;  // full day
  reserve(2, 5) = 7;  // day-off type
  reserve(2, 6) = 4;  // no such shift type
  // The value 200 is reported only when the third argument is true.
  EXPECT_EQ(GetReservedShift(1, 3, false), 0);
  EXPECT_EQ(GetReservedShift(1, 3, true), 200);
  EXPECT_EQ(GetReservedShift(1, 4, false), 5);
  EXPECT_EQ(GetReservedShift(9, 40, true), 0);

  struct Case {
    // Kubun is -1 for an empty cell or 200, 1 for a full day, and 0 for the rest, including an
    // unknown shift number.
    int row, day, kubun;
  } cases[] = {{1, 3, -1}, {1, 1, -1}, {1, 4, 0}, {2, 4, 1}, {2, 5, 0}, {2, 6, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GetReservedKubun(c.row, c.day), c.kubun) << c.row << "," << c.day;
}

TEST_F(MemberLookup, ToleranceDaysJoinTheLastAttempts) {
  model::PeriodState& p = model::period();
  p.PlanWorkDays[1] = 20.0;
  p.AllowDays[1] = 2.0;
  p.PlanWorkDays[2] = 18.0;
  p.AllowRetryCount = 3;
  // With three attempts allowed, runs 0 and 1 keep 20 days; runs 2 and 5 get 20 + 2 = 22.
  const std::pair<long, double> cases[] = {{0, 20}, {1, 20}, {2, 22}, {5, 22}};
  for (auto [runs, days] : cases) {
    model::period().RunCount = runs;
    EXPECT_DOUBLE_EQ(GetPlanWorkDays(1), days) << runs;
  }
  EXPECT_DOUBLE_EQ(GetPlanWorkDays(2), 18);  // empty AllowDays counts 0
  p.AllowRetryCount = 0;
  model::period().RunCount = 0;
  EXPECT_DOUBLE_EQ(GetPlanWorkDays(1), 22);
}

}  // namespace
