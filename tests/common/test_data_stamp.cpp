// The stamp of the roster's data: what each change told moves, what a
// reload found changed, and the numbers a copy follows through the moves
// made since it read.

#include <gtest/gtest.h>

#include "common/data_stamp.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

using namespace common;

// Starts each test from the same members, groups, shift types, period and database name, with that
// state already noted as loaded.
class DataStamps : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();
    testsupport::setMembers({{101, QStringLiteral("佐藤")},
                             {102, QStringLiteral("鈴木")},
                             {103, QStringLiteral("高橋")}});
    testsupport::setGroups({{1, "A", 0, ""}, {2, "B", 0, ""}});
    model::PeriodState& p = model::period();
    p.RosterYear = 2026;
    p.RosterMonth = 5;
    p.PeriodStartDay = 1;
    p.Day_Cnt = 31;
    shell::state().DbPath = QStringLiteral("/ward");
    shell::state().DbName = QStringLiteral("shift_db.mde");
    // Has to come last in the setup: it records the sample data as the state that a later
    // NoteLoadedData compares with. Noted earlier, the sample values themselves would count as
    // changes.
    NoteLoadedData();
  }
  // The state lives in globals, so it is cleared again for whatever test runs next.
  void TearDown() override { testsupport::resetAllState(); }
};

TEST_F(DataStamps, EachChangeToldMovesItsOwnPartOnly) {
  // These are single bits that can be joined with | in one call and come back the same way from
  // MovedSince.
  const unsigned parts[] = {kStoredRowsChanged,   kFileChanged,       kPeriodChanged,
                            kMembersChanged,      kShiftTypesChanged, kGroupsChanged,
                            kReservationsChanged, kConditionsChanged};
  for (unsigned part : parts) {
    // Taken anew in each round. A stamp from before the loop would also report the parts told in
    // earlier rounds.
    const DataStamp before = ReadDataStamp();
    // kConditionsReloaded rides along with each part and must not show up in the answer; told
    // alone, below, it moves nothing.
    TellDataChanged(part | kConditionsReloaded);
    EXPECT_EQ(MovedSince(before), part) << part;
  }
  const DataStamp before = ReadDataStamp();
  TellDataChanged(kConditionsReloaded);
  EXPECT_EQ(MovedSince(before), 0u);
}

TEST_F(DataStamps, ACopyHearsOnlyOfWhatItDependsOn) {
  // The mask given here limits what moved() reports. take() notes the present stamp, so it must
  // run before moved() can answer for this copy.
  DataRead read(kPeriodChanged | kMembersChanged);
  read.take();
  // Neither bit is in the mask, so the copy still counts as current.
  TellDataChanged(kStoredRowsChanged | kConditionsChanged);
  EXPECT_EQ(read.moved(), 0u);
  TellDataChanged(kMembersChanged);
  EXPECT_EQ(read.moved(), kMembersChanged);
  // Taking again makes the present state the new starting point and clears the reported move.
  read.take();
  EXPECT_EQ(read.moved(), 0u);
}

// What the copy's owner writes itself is no change made elsewhere: a read
// current before the write is current after it; one that another write
// moved before stays moved, the owner's write with it.
TEST_F(DataStamps, AnOwnWriteKeepsOnlyACurrentReadCurrent) {
  DataRead read(kConditionsChanged | kMembersChanged);
  read.take();
  // ownWrite runs the function and passes its result through, here 7. The conditions bit is in the
  // mask, so without ownWrite this change would have made the read stale.
  EXPECT_EQ(read.ownWrite([] {
    TellDataChanged(kConditionsChanged);
    return 7;
  }),
            7);
  EXPECT_EQ(read.moved(), 0u);
  TellDataChanged(kMembersChanged);
  // The members had already moved, so this write does not renew the read. Renewing it would hide
  // the member change from the copy; instead both bits are reported.
  read.ownWrite([] { TellDataChanged(kConditionsChanged); });
  EXPECT_EQ(read.moved(), kMembersChanged | kConditionsChanged);
}

struct ReloadCase {
  // Also serves as the test's name suffix, so it must be unique and hold only letters and digits.
  const char* name;
  std::function<void()> change;
  // The exact set of bits the reload must report, compared as a whole: an extra part fails just as
  // a missing one does.
  unsigned found;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is added because DataStamps already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class LoadedAgain : public DataStamps, public testing::WithParamInterface<ReloadCase> {};

TEST_P(LoadedAgain, MovesWhatTheReloadFoundChanged) {
  // Read before the change, so that the answer covers both the change and the reload that finds
  // it.
  const DataStamp before = ReadDataStamp();
  GetParam().change();
  NoteLoadedData();
  EXPECT_EQ(MovedSince(before), GetParam().found);
  // Read again as it is: nothing more moves.
  const DataStamp after = ReadDataStamp();
  // The first reload must also have stored what it found. If it went on comparing with the setup's
  // data, this one would report the same parts again.
  NoteLoadedData();
  EXPECT_EQ(MovedSince(after), 0u);
}

// The day-off mark is kept in the period state, yet changing it counts as a shift type change and
// not as a period change. A new DbName alone moves only the file part.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedAgain,
    testing::Values(ReloadCase{"Unchanged", [] {}, 0},
                    ReloadCase{"MembersReordered",
                               [] {
                                 // The same three numbers in another order count as a change, so a
                                 // copy that relies on member positions is told.
                                 testsupport::setMembers({{102, QStringLiteral("鈴木")},
                                                          {103, QStringLiteral("高橋")},
                                                          {101, QStringLiteral("佐藤")}});
                               },
                               kMembersChanged},
                    ReloadCase{"MemberLeftOut",
                               [] {
                                 testsupport::setMembers({{101, QStringLiteral("佐藤")},
                                                          {103, QStringLiteral("高橋")}});
                               },
                               kMembersChanged},
                    ReloadCase{"MemberRenamedOnly",
                               [] {
                                 // Only the name of 103 differs. Numbers and order are the same,
                                 // and the reload reports nothing.
                                 testsupport::setMembers({{101, QStringLiteral("佐藤")},
                                                          {102, QStringLiteral("鈴木")},
                                                          {103, QStringLiteral("田中")}});
                               },
                               0},
                    ReloadCase{"AnotherMonth",
                               [] {
                                 // Month and day count change together and still give the one
                                 // period bit.
                                 model::period().RosterMonth = 4;
                                 model::period().Day_Cnt = 30;
                               },
                               kPeriodChanged},
                    ReloadCase{"ShiftTypeAbbreviationChanged",
                               [] {
                                 testsupport::setShiftTypes({{3, "日勤", "日", 1, {}, {}, {}},
                                                             {5, "半日", "半", 0.5, {}, {}, {}},
                                                             {1, "夜勤", "N", 1, {}, {}, {}},
                                                             {7, "公休", "", 0, {}, {}, {}}});
                               },
                               kShiftTypesChanged},
                    ReloadCase{"DayOffMarkChanged",
                               [] { model::period().RestMark = QStringLiteral("公"); },
                               kShiftTypesChanged},
                    ReloadCase{"GroupRenumbered",
                               [] {
                                 // Group B keeps its name and place but goes from 2 to 5; the
                                 // number alone is enough to count.
                                 testsupport::setGroups({{1, "A", 0, ""}, {5, "B", 0, ""}});
                               },
                               kGroupsChanged},
                    ReloadCase{"AnotherFile",
                               [] { shell::state().DbName = QStringLiteral("第一病棟.mde"); },
                               kFileChanged}),
    [](const testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

TEST_F(DataStamps, NumbersFollowEveryMoveSinceTheRead) {
  // Noted before the stamp is read, so it must not be applied later: 1 stays 1 and does not become
  // 9.
  NoteNumberMoves(Numbered::Shift, {{1, 9}});
  const DataStamp read = ReadDataStamp();
  // 遅番 3 → 8 and 夜勤 4 → 3 in one store, then 8 → 10, then 5 deleted.
  NoteNumberMoves(Numbered::Shift, {{3, 8}, {4, 3}});
  NoteNumberMoves(Numbered::Member, {{101, 150}});
  NoteNumberMoves(Numbered::Shift, {{8, 10}});
  NoteNumberMoves(Numbered::Shift, {{5, 0}});
  // Moves of separate calls are chained in order: 3 becomes 8 and then 10. A deleted number, such
  // as 5, comes out as 0, and a number without a move, such as 7, stays itself.
  const std::optional<NumberMoves> shifts = NumberMovesSince(read, Numbered::Shift);
  ASSERT_TRUE(shifts.has_value());
  EXPECT_EQ(MovedNumber(*shifts, 3), 10);
  EXPECT_EQ(MovedNumber(*shifts, 4), 3);
  EXPECT_EQ(MovedNumber(*shifts, 5), 0);
  EXPECT_EQ(MovedNumber(*shifts, 1), 1);  // moved before the read
  EXPECT_EQ(MovedNumber(*shifts, 7), 7);
  // Each kind of number has its own moves, so the member move is found here and not among the
  // shifts.
  const std::optional<NumberMoves> members = NumberMovesSince(read, Numbered::Member);
  ASSERT_TRUE(members.has_value());
  EXPECT_EQ(MovedNumber(*members, 101), 150);
  // An empty list of moves, not an empty optional: following is possible, there was just nothing
  // to follow.
  EXPECT_EQ(NumberMovesSince(read, Numbered::Group), NumberMoves{});
}

// Numbers of one file mean nothing in another, so a stamp read before the switch gets no value at
// all. That holds for shifts too, which had no moves noted here.
TEST_F(DataStamps, NumbersOfAnotherFileCannotBeFollowed) {
  const DataStamp read = ReadDataStamp();
  NoteNumberMoves(Numbered::Member, {{101, 150}});
  shell::state().DbName = QStringLiteral("第一病棟.mde");
  NoteLoadedData();
  EXPECT_FALSE(NumberMovesSince(read, Numbered::Member).has_value());
  EXPECT_FALSE(NumberMovesSince(read, Numbered::Shift).has_value());
  // A stamp read after the switch works again and starts with no moves; 101 to 150 from the
  // earlier file is not carried over.
  const DataStamp later = ReadDataStamp();
  EXPECT_EQ(NumberMovesSince(later, Numbered::Member), NumberMoves{});
}

// The whole name decides, not a part of it: 202605_T_Work_予約 contains a live table's name and
// still gives 0. The small t of t_名簿 is accepted.
TEST_F(DataStamps, LiveTablesNameTheirPartAndSnapshotsNone) {
  EXPECT_EQ(DataPartOfTable(u"T_Work_予約"), kReservationsChanged);
  EXPECT_EQ(DataPartOfTable(u"t_名簿"), kMembersChanged);
  EXPECT_EQ(DataPartOfTable(u"T_勤務表"), kStoredRowsChanged);
  EXPECT_EQ(DataPartOfTable(u"T_Work_不可"), kConditionsChanged);
  EXPECT_EQ(DataPartOfTable(u"202605_T_Work_予約"), 0u);
  EXPECT_EQ(DataPartOfTable(u"T_管理_更新履歴"), 0u);
}

}  // namespace
