// The lists and texts of the roster checks: over-long runs of work and of
// days off, cells that break a cell rule, missing required successors.

#include <gtest/gtest.h>

#include "common/period_state.h"
#include "generator/check_lists.h"
#include "generator/rule_fixture.h"
#include "model/grid_bridge.h"
#include "support/case_printer.h"

namespace {

using namespace rulestest;

// Both ends are inclusive, so fill(3, 5, 13, kDay) writes nine cells. Only the working roster is
// written; the cells stay unreserved until reserve() is called.
void fill(int member, int from, int to, int32_t shift) {
  for (int d = from; d <= to; ++d) p().Time_Table[member][d] = shift;
}
// Copies whatever the roster holds at the moment of the call, so it has to come after fill().
// Called first, it would reserve the old contents of the cells.
void reserve(int member, int from, int to) {
  for (int d = from; d <= to; ++d) p().ReserveTable(member, d) = p().Time_Table[member][d];
}

class RunLists : public RuleTest {};

// The limit is 7 in every case of the table, and a run is listed only when it is longer: the 5th
// to the 13th is nine days and is listed, the 5th to the 11th is seven and is not.
TEST_F(RunLists, WorkRunsOverTheLimitWithAFreeCell) {
  const struct {
    const char* name;
    std::function<void()> setup;
    std::vector<std::array<int, 3>> expected;  // member, length, first day
  } cases[] = {
      {"nine days from the 5th", [] { fill(3, 5, 13, kDay); }, {{3, 9, 5}}},
      {"exactly the limit", [] { fill(3, 5, 11, kDay); }, {}},
      {"nine reserved days",
       [] {
         fill(3, 5, 13, kDay);
         // With every day of the run reserved the list stays empty, although the run is as long as
         // in the first case.
         reserve(3, 5, 13);
       },
       {}},
      {"one free day among reserved ones",
       [] {
         fill(3, 5, 13, kNight);
         // The 13th alone stays free. That is enough for the run to be listed, and with its full
         // length of nine, not just its free part.
         reserve(3, 5, 12);
       },
       {{3, 9, 5}}},
      {"reaching the last day", [] { fill(2, 21, 30, kHalf); }, {{2, 10, 21}}},
      {"a rest type ends a run",
       [] {
         fill(1, 1, 16, kDay);
         // The rest type on the 8th splits the sixteen days in two: the 1st to the 7th is exactly
         // seven and passes, the 9th to the 16th is eight and is listed from the 9th.
         p().Time_Table[1][8] = kOff;
       },
       {{1, 8, 9}}},
      {"two members in row order",
       [] {
         // Row 5 is filled before row 1 on purpose: the expected order is that of the rows, not
         // that of filling or of the first day.
         fill(5, 1, 8, kDay);
         fill(1, 20, 30, kNight);
       },
       {{1, 11, 20}, {5, 8, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before the limit and the setup, so that nothing of the previous case remains
    // and the case's own values are written last.
    neutralise();
    p().MaxWorkRun = 7;
    c.setup();
    // A copy to compare with afterwards: building the list must not change the roster.
    const auto roster = p().Time_Table;
    // The list starts with a bogus entry. If the call only appended, {9, 9, 9} would turn up in
    // the result, so this checks that the list is emptied first.
    std::vector<model::WorkRunEntry> list{{9, 9, 9}};
    ASSERT_EQ(model::GetDayOnOverList(list), static_cast<int>(c.expected.size()));
    std::vector<std::array<int, 3>> got;
    for (const auto& e : list) got.push_back({e.member, e.length, e.firstDay});
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(p().Time_Table, roster);
  }
  // 0 is no limit: no run of work is too long.
  neutralise();
  p().MaxWorkRun = 0;
  // The longest run the period allows, which any limit below 30 would list.
  fill(1, 1, 30, kDay);
  std::vector<model::WorkRunEntry> list;
  EXPECT_EQ(model::GetDayOnOverList(list), 0);
}

// Empty cells (0) and rest types (kOff) join into one run, whichever comes first. Reserved rest
// types extend a run that also has plain days off, but a run of nothing else is not listed.
TEST_F(RunLists, RestRunsBeginAtTheirFirstDayOffOfAnyKind) {
  const struct {
    const char* name;
    std::function<void()> setup;
    std::vector<std::array<int, 3>> expected;  // member, length, first day
  } cases[] = {
      {"four days off", [] { fill(2, 10, 13, 0); }, {{2, 4, 10}}},
      {"three days off", [] { fill(2, 10, 12, 0); }, {}},
      {"a rest type then three days off",
       [] {
         // The rest type on the 9th makes the run four days long instead of three. Without it the
         // run would equal the limit of 3 and not be listed.
         p().Time_Table[2][9] = kOff;
         fill(2, 10, 12, 0);
       },
       {{2, 4, 9}}},
      {"a reserved rest type then three days off",
       [] {
         p().Time_Table[2][9] = kOff;
         // Reserves the 9th only. The run still begins there, so a reserved day counts towards
         // length and first day as long as free days follow.
         reserve(2, 9, 9);
         fill(2, 10, 12, 0);
       },
       {{2, 4, 9}}},
      {"a rest type after a day off carries on",
       [] {
         fill(2, 10, 13, kOff);
         // Turns the first of the four rest types into a plain day off, the reverse order of the
         // cases above.
         p().Time_Table[2][10] = 0;
       },
       {{2, 4, 10}}},
      {"rest types alone", [] { fill(2, 10, 16, kOff); }, {{2, 7, 10}}},
      {"reserved rest types alone",
       [] {
         fill(2, 10, 16, kOff);
         // All seven days are reserved, so the run that the previous case lists disappears.
         reserve(2, 10, 16);
       },
       {}},
      {"reaching the last day", [] { fill(4, 26, 30, 0); }, {{4, 5, 26}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    neutralise();
    p().MaxRestRun = 3;
    // Everybody works every day but for the case's days off.
    for (int m = 1; m <= p().Member_Cnt; ++m) fill(m, 1, 30, kDay);
    // Has to follow the filling with work, which would otherwise overwrite the case's days off.
    c.setup();
    std::vector<model::RestRunEntry> list;
    ASSERT_EQ(model::GetDayOffOverList(list), static_cast<int>(c.expected.size()));
    std::vector<std::array<int, 3>> got;
    for (const auto& e : list) got.push_back({e.member, e.length, e.firstDay});
    EXPECT_EQ(got, c.expected);
  }
  // From here on nobody has any work, so each member is one run of 30 days off. The limit of 0
  // lists none of them, while 3 lists seven.
  neutralise();
  // 0 is no limit: no run of days off is too long.
  p().MaxRestRun = 0;
  std::vector<model::RestRunEntry> list;
  EXPECT_EQ(model::GetDayOffOverList(list), 0);
  p().MaxRestRun = 3;
  ASSERT_EQ(model::GetDayOffOverList(list), 7);
  // The label is made of row number, member ID and name, with a full-width space before the name.
  EXPECT_EQ(list[0].label, QStringLiteral("1:101　青木"));
  EXPECT_EQ(list[0].length, 30);
}

class RuleViolations : public RuleTest {
 protected:
  // Member 101 may not work 日 on the 5th nor on the last day; 105 has 夜
  // on the 9th and 日 on the 10th, which 夜 forbids the next day.
  void SetUp() override {
    RuleTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the lines
    // below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // This mask takes the bit of the shift's row, whereas NextDayNG below is indexed by a shift
    // and takes the bit of the shift that may not follow.
    p().UnavailTable(1, 5) = bit(kRowOfDay);
    p().UnavailTable(1, 30) = bit(kRowOfDay);
    p().Time_Table[1][5] = p().Time_Table[1][30] = kDay;
    p().Time_Table[4][9] = kNight;
    p().Time_Table[4][10] = kDay;
    p().NextDayNG[kNight] = bit(kDay);
    ready();
  }
};

// One report line per refused cell, closed by its own line break, so that expected texts can be
// joined with +. They are joined by date: the 10th of row 4 comes before the 30th of row 1.
const QString kDay5 =
    QStringLiteral("2024/04/05　 1: 101   　青木          : 不可:個人不可条件と一致\r\n");
const QString kDay10 =
    QStringLiteral("2024/04/10　 4: 105   　小野          : 不可:連続勤務条件不可\r\n");
const QString kDay30 =
    QStringLiteral("2024/04/30　 1: 101   　青木          : 不可:個人不可条件と一致\r\n");

// The whole period (end day -1) is judged to its last day; a named end
// day, the day a creation attempt is building, is not judged itself.
TEST_F(RuleViolations, JudgesTheWholePeriodOrTheDaysBeforeTheEndDay) {
  // fromDay goes in and fromAfter is what the call leaves in the same variable: -1 and 0 both
  // become 1, other values stay. The range from 4 to 10 judges the 4th to the 9th and so finds
  // only the 5th.
  const struct {
    const char* name;
    int endDay, fromDay;
    std::function<void()> setup;
    QString expected;
    int fromAfter;
  } cases[] = {
      {"whole period: the last day is judged", -1, -1, [] {}, kDay5 + kDay10 + kDay30, 1},
      {"whole period from its last day", -1, 30, [] {}, kDay30, 30},
      {"the last day named as end day is not judged", 30, 0, [] {}, kDay5 + kDay10, 1},
      {"a range", 10, 4, [] {}, kDay5, 4},
      {"a range ending after the 10th", 11, 6, [] {}, kDay10, 6},
      {"the refused cell reserved", -1, 0,
       [] { p().ReserveTableOrg(1, 5) = p().ReserveTable(1, 5) = kDay; }, kDay10 + kDay30, 1},
      {"the refused cell reserved, then typed over by hand", -1, 0,
       [] { p().ReserveTableOrg(1, 5) = kDay; }, kDay5 + kDay10 + kDay30, 1},
      {"the refused cell held for a required sequence", -1, 0,
       [] { p().ReserveTable(1, 5) = kDay; }, kDay10 + kDay30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so the reservation a case makes must be undone here. A
    // shift in ReserveTable keeps the cell from being judged; one in ReserveTableOrg alone does
    // not.
    p().ReserveTable(1, 5) = p().ReserveTableOrg(1, 5) = 0;
    c.setup();
    const auto roster = p().Time_Table;
    // The running sums are compared as well as the roster, because judging must leave both as they
    // were.
    const std::vector<float> sums = testsupport::sumsSnapshot();
    // The call writes to this argument, so it needs a copy of the constant case value.
    int from = c.fromDay;
    EXPECT_EQ(model::GetRuleViolationText(c.endDay, from), c.expected);
    EXPECT_EQ(from, c.fromAfter);
    EXPECT_EQ(p().Time_Table, roster);
    EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  }
}

// Required successors are read from the database and the screen: 夜 (2)
// must be followed by 公 (4); 101 worked 夜 on the previous period's last day.
class HissuPatterns : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    generator::resetState();
  }
  // Undoes SetUp in reverse order: the generator's state first, then the database fixture.
  void TearDown() override {
    generator::resetState();
    PeriodDb::TearDown();
  }
  static void screen(int member, int day, const QString& text) {
    model::SetSheetText(member, day, text, false);
  }
};

TEST_F(HissuPatterns, DayOneFollowsThePreviousPeriodOnlyWithItsSwitch) {
  for (int useInit : {-1, 0}) {
    SCOPED_TRACE(useInit);
    // The switch is written before load(), which reads the settings into the program.
    exec(QStringLiteral("UPDATE T_基本設定 SET 初期値使用=%1").arg(useInit));
    load(true);
    screen(1, 1, QStringLiteral("日"));
    // The 夜 on the 20th has its 公 on the 21st and yields no line. The one on the 25th has none,
    // and its line carries the date of the missing successor, the 26th.
    screen(3, 20, QStringLiteral("夜"));
    screen(3, 21, QStringLiteral("公"));
    screen(3, 25, QStringLiteral("夜"));
    const QString text = model::GetHissuPatternText();
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), useInit ? 2 : 1) << text.toStdString();
    if (useInit) {
      EXPECT_TRUE(lines[0].startsWith(
          QStringLiteral("2024/04/01　 1: 101   　青木          :「夜」の翌日「公」なし - ")));
    }
    // The last line is the same for both switch values, as the line for day one, when present,
    // comes before it.
    EXPECT_TRUE(lines.last().startsWith(
        QStringLiteral("2024/04/26　 3: 106   　加藤          :「夜」の翌日「公」なし - ")));
  }
}

TEST_F(HissuPatterns, AMissingSuccessorIsListedWhereAForbiddenPatternWouldHaveRefusedIt) {
  // 公 → 日 forbidden: 公 on day 11 would meet it with 日 on day 12. The
  // sequence is broken all the same.
  exec(
      QStringLiteral("INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, d4, d5, d6, d7) "
                     "VALUES (3, 2, 8, 1, 0, 0, 0, 0, 0)"));
  exec(QStringLiteral("UPDATE T_基本設定 SET 初期値使用=0"));
  load(true);
  screen(3, 10, QStringLiteral("夜"));
  // Day 11 is left empty, so the successor of the 夜 on the 10th is missing.
  screen(3, 12, QStringLiteral("日"));
  const QString text = model::GetHissuPatternText();
  const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << text.toStdString();
  EXPECT_TRUE(lines[0].startsWith(
      QStringLiteral("2024/04/11　 3: 106   　加藤          :「夜」の翌日「公」なし - ")))
      << text.toStdString();
  // The rest of the line names the forbidden pattern, so the reader learns what stands in the way
  // of 公.
  EXPECT_TRUE(lines[0].contains(QStringLiteral("禁止パターン"))) << text.toStdString();
}

TEST_F(HissuPatterns, AGroupRowExemptsItsMembersFromThatRowOnly) {
  // Group 1 (101, 103 and, through group 2, 102) is free of 夜 → 公 but
  // bound, as everyone, by 夜 → 日 after it.
  exec(QStringLiteral("UPDATE T_HissuPattern SET Grp='1' WHERE [No]=1"));
  exec(QStringLiteral("INSERT INTO T_HissuPattern ([No], d1, d2, Grp) VALUES (2, 2, 1, '')"));
  exec(QStringLiteral("UPDATE T_基本設定 SET 初期値使用=0"));
  load(true);
  // Five members have 夜 on the 10th and nothing after it. The three in the group miss one
  // successor each, the other two miss both: seven lines.
  for (int m = 1; m <= 5; ++m) screen(m, 10, QStringLiteral("夜"));
  const QStringList lines =
      model::GetHissuPatternText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QStringList heads;
  // Keeps the part before the first hyphen and drops the reason after it. The dates use slashes,
  // so they are not cut.
  for (const QString& line : lines) heads << line.section(u'-', 0, 0).trimmed();
  EXPECT_EQ(heads,
            QStringList({
                QStringLiteral("2024/04/11　 1: 101   　青木          :「夜」の翌日「日」なし"),
                QStringLiteral("2024/04/11　 2: 102   　井上          :「夜」の翌日「日」なし"),
                QStringLiteral("2024/04/11　 3: 106   　加藤          :「夜」の翌日「公」なし"),
                QStringLiteral("2024/04/11　 3: 106   　加藤          :「夜」の翌日「日」なし"),
                QStringLiteral("2024/04/11　 4: 105   　小野          :「夜」の翌日「公」なし"),
                QStringLiteral("2024/04/11　 4: 105   　小野          :「夜」の翌日「日」なし"),
                QStringLiteral("2024/04/11　 5: 103   　上田          :「夜」の翌日「日」なし"),
            }));
}

}  // namespace
