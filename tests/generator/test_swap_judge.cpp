// The swap judge: every step's code and packing, the modes, the reason
// texts, and the shift types the diagnostic lists examine.

#include <gtest/gtest.h>

#include <set>

#include "common/shift_mask.h"
#include "db/settings_store.h"
#include "generator/swap_judge.h"
#include "rule_fixture.h"

namespace {

using namespace rulestest;

// Under this mode the judge applies the rest-run limit but none of the work-day tests.
const QString kDefaultMode = QStringLiteral("入替可能判定");

// One exchange and the packed code it must give. The before cells are given before the exchange,
// so A ends up with beforeB: by default A gives a night and receives the day shift. That is why
// the cases about A restrict the day shift and those about B the night shift.
struct JudgeCase {
  const char* name;
  std::function<void()> setup;
  int32_t expected;
  QString mode = kDefaultMode;
  int a = 1, b = 2;
  int32_t beforeA = kNight, beforeB = kDay;  // the cells of the day before the exchange
};

class SwapJudge : public RuleTest {
 protected:
  // Exchanges the two cells of the 10th and judges the exchange.
  int32_t judge(const JudgeCase& c) {
    // The rules are cleared first, so that the one rule set up by the case is what refuses. The
    // two cells are written before setup, which may build on them, and ready() follows once all
    // inputs stand.
    neutralise();
    p().Time_Table[c.a][10] = c.beforeA;
    p().Time_Table[c.b][10] = c.beforeB;
    c.setup();
    ready();
    // The judge examines the roster as it stands after the exchange, so the cells change places
    // before it is asked.
    generator::SwapCell(c.a, c.b, 10);
    // Taken after the exchange: the judge may try things out internally but must hand back the
    // exchanged roster and its sums, not the earlier ones.
    const auto roster = p().Time_Table;
    const std::vector<float> sums = testsupport::sumsSnapshot();
    // No case expects -5, so a judge that leaves the code unwritten fails the comparison.
    int32_t code = -5;
    const int result = generator::ChkSwappable(c.mode, 10, c.a, c.b, code);
    EXPECT_EQ(result, code == 0 ? 0 : -1);
    EXPECT_EQ(p().Time_Table, roster);
    EXPECT_EQ(testsupport::sumsSnapshot(), sums);
    return code;
  }
  void expectCodes(const std::vector<JudgeCase>& cases) {
    for (const JudgeCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(judge(c), c.expected);
    }
  }
};

// This mode adds the work-day tests, codes 60 to 67. A week over its limit is then reported as 67
// instead of 150.
const QString kWorkDays = QStringLiteral("勤務日数判定要");
// This mode skips the rest-run limit and does not run the work-day tests either.
const QString kNoRestRun = QStringLiteral("連続休み判定不要");

// Marks the attempt as finished. The lower counts are judged from then on, and a member over the
// plan is reported as 62 instead of 61.
void finished() { model::period().MakeState = 1; }

// Each case breaks one rule and expects the reason in the last three digits, A in the thousands
// and B in the millions. A rule that concerns one member leaves the other part zero: 1020 is
// reason 20 for A, 2000020 the same for B, while 4001170 names members 1 and 4 together.
TEST_F(SwapJudge, EveryStepRefusesWithItsCodeAndPacking) {
  const std::vector<JudgeCase> cases = {
      {"nothing refuses", [] {}, 0},
      {"a shift of a required sequence, members 3 and 7", [] { addHissu(bit(kDay), bit(kHalf)); },
       7003010, kDefaultMode, 3, 7},
      {"unavailable for A", [] { p().UnavailTable(1, 10) = bit(kRowOfDay); }, 1020},
      {"unavailable for B", [] { p().UnavailTable(2, 10) = bit(kRowOfNight); }, 2000020},
      {"previous day of A",
       [] {
         p().Time_Table[1][9] = kHalf;
         p().NextDayNG[kHalf] = bit(kDay);
       },
       1030},
      {"next day of A",
       [] {
         p().Time_Table[1][11] = kHalf;
         p().NextDayNG[kDay] = bit(kHalf);
       },
       1031},
      {"previous day of B",
       [] {
         p().Time_Table[2][9] = kHalf;
         p().NextDayNG[kHalf] = bit(kNight);
       },
       2000030},
      {"next day of B",
       [] {
         p().Time_Table[2][11] = kHalf;
         p().NextDayNG[kNight] = bit(kHalf);
       },
       2000031},
      {"pattern through A's previous day",
       [] {
         p().Time_Table[1][8] = kHalf;
         p().Time_Table[1][9] = kNight;
         addKinsi(1, {bit(kHalf), bit(kNight)});
       },
       1040},
      {"pattern through A's day",
       [] {
         // A receives the day shift on the 10th, so the pattern of day and half starts on the
         // exchanged cell and ends on the 11th.
         p().Time_Table[1][11] = kHalf;
         addKinsi(1, {bit(kDay), bit(kHalf)});
       },
       1041},
      {"pattern through B's previous day",
       [] {
         p().Time_Table[2][8] = kHalf;
         p().Time_Table[2][9] = kDay;
         addKinsi(1, {bit(kHalf), bit(kDay)});
       },
       2000040},
      {"pattern through B's day",
       [] {
         p().Time_Table[2][11] = kHalf;
         addKinsi(1, {bit(kNight), bit(kHalf)});
       },
       2000041},
      {"A's work run",
       [] {
         // The 8th and 9th are worked already, and the day shift received on the 10th makes a run
         // of three against a limit of two.
         p().MaxWorkRun = 2;
         p().Time_Table[1][8] = p().Time_Table[1][9] = kHalf;
       },
       1050},
      {"B's work run",
       [] {
         // Here the run extends forward from the exchanged cell, over the 10th, 11th and 12th, so
         // days after the exchange must count as well.
         p().MaxWorkRun = 2;
         p().Time_Table[2][11] = p().Time_Table[2][12] = kHalf;
       },
       2000050},
      {"reserved cell, whatever it holds", [] { p().ReserveTable(2, 10) = kNight; }, 1070},
      {"forbidden combination",
       [] {
         // Member 5 already has the day shift on the 10th; the exchange gives it to A too and so
         // completes the forbidden pair.
         p().CombNgList.push_back(comb(kDay, 2, {101, 103}));
         p().Time_Table[5][10] = kDay;
       },
       1080},
      {"required combination", [] { p().CombMustList.push_back(comb(kNight, 1, {101})); }, 2001090},
      {"rest run", [] { p().MaxRestRun = 2; }, 2001100, kDefaultMode, 1, 2, kNight, 0},
      {"a numbered rest type is no day off here", [] { p().MaxRestRun = 2; }, 0, kDefaultMode, 1, 2,
       kNight, kOff},
      {"A's interval",
       [] {
         // The day shifts on the 8th and the 10th are two days apart, less than the interval of
         // three.
         p().ShiftTable(kRowOfDay, model::shiftcol::間隔) = 3;
         p().Time_Table[1][8] = kDay;
       },
       1110},
      {"B's interval",
       [] {
         // The same distance looking forward: nights on the 10th and the 12th.
         p().ShiftTable(kRowOfNight, model::shiftcol::間隔) = 3;
         p().Time_Table[2][12] = kNight;
       },
       2000110},
      {"A's upper count",
       [] {
         p().ShiftTable(kRowOfDay, model::shiftcol::回数上限) = 2;
         p().Time_Table[1][1] = kDay;
       },
       1130},
      {"B's upper count",
       [] {
         p().ShiftTable(kRowOfNight, model::shiftcol::回数上限) = 2;
         p().Time_Table[2][1] = kNight;
       },
       2000130},
      {"B's lower count of what it gave",
       [] {
         // B gave its day shift away and has none left against a minimum of one. The code carries
         // the member who received the shift, so B's shortfall is 1140 and A's shortfall of
         // nights, in the next case, is 2000140.
         finished();
         p().ShiftTable(kRowOfDay, model::shiftcol::回数下限) = 1;
       },
       1140},
      {"A's lower count of what it gave",
       [this] {
         finished();
         m_minCountText = QStringLiteral("夜\t1\t1");
       },
       2000140},
      {"lower counts only once the attempt is finished",
       [] { p().ShiftTable(kRowOfDay, model::shiftcol::回数下限) = 1; }, 0},
      {"A's week",
       [] {
         // The shift received on the 10th and the one on the 12th make two work days in the same
         // week, one more than allowed.
         p().WeekWorkMax = 1;
         p().Time_Table[1][12] = kHalf;
       },
       1150},
      {"B's week",
       [] {
         p().WeekWorkMax = 1;
         p().Time_Table[2][12] = kHalf;
       },
       2000150},
      {"flex staffing", [] { p().FlexCond[0] = flexText(10, kNight, QStringLiteral("1")); },
       4001170, kDefaultMode, 1, 4},
      {"priority group",
       [] { p().ShiftTable(kRowOfNight, model::shiftcol::優先GRP) = QStringLiteral("1"); }, 4001180,
       kDefaultMode, 1, 4},
  };
  expectCodes(cases);
}

TEST_F(SwapJudge, WorkDayTestsRunInTheirModeOnly) {
  // One planned work day, but a shift on the 1st besides the one received on the 10th: the member
  // is one day over.
  auto overPlan = [](int member) {
    return [member] {
      p().PlanWorkDays[member] = 1;
      p().Time_Table[member][1] = kHalf;
    };
  };
  // Runs the given setup first and then sets the adjustment switch and the state of the attempt,
  // so these two hold whatever the setup did.
  auto adjusted = [](std::function<void()> f, bool done) {
    return [f, done] {
      f();
      p().AdjustDays = -1;
      model::period().MakeState = done ? 1 : 0;
    };
  };
  auto whenFinished = [](std::function<void()> f) {
    return [f] {
      f();
      finished();
    };
  };
  const std::vector<JudgeCase> cases = {
      {"A's planned hours",
       [] {
         // Planned hours of 4 are less than the single day shift A receives.
         finished();
         p().MemberList(1, model::membercol::予定総勤務時間) = 4;
       },
       1060, kWorkDays},
      {"A's work limit during the attempt", overPlan(1), 1061, kWorkDays},
      {"B's work limit during the attempt", overPlan(2), 2000061, kWorkDays},
      {"A over the plan", whenFinished(overPlan(1)), 1062, kWorkDays},
      {"B over the plan", whenFinished(overPlan(2)), 2000062, kWorkDays},
      {"adjusted, finished, A over", adjusted(overPlan(1), true), 1065, kWorkDays},
      {"adjusted, finished, B over", adjusted(overPlan(2), true), 2000065, kWorkDays},
      {"adjusted, finished, A gave its work away", adjusted([] { p().PlanWorkDays[1] = 5; }, true),
       1066, kWorkDays, 1, 2, kDay, kOff},
      {"adjusted, finished, B gave its work away", adjusted([] { p().PlanWorkDays[2] = 5; }, true),
       2000066, kWorkDays, 1, 2, kOff, kDay},
      {"adjusted, attempt running, A over", adjusted(overPlan(1), false), 1065, kWorkDays},
      {"adjusted, attempt running, B over", adjusted(overPlan(2), false), 2000066, kWorkDays},
      {"A's week in the work-day mode",
       [] {
         p().WeekWorkMax = 1;
         p().Time_Table[1][12] = kHalf;
       },
       1067, kWorkDays},
      {"B's week in the work-day mode",
       [] {
         p().WeekWorkMax = 1;
         p().Time_Table[2][12] = kHalf;
       },
       2000067, kWorkDays},
      {"no work-day test in another mode", overPlan(1), 0},
      {"no work-day test without the rest-run test", overPlan(1), 0, kNoRestRun},
      {"no rest-run test in its mode", [] { p().MaxRestRun = 2; }, 0, kNoRestRun, 1, 2, kNight, 0},
  };
  expectCodes(cases);
}

// The bad element raises the stop flag and a message, yet the judge still reaches the
// unavailability test and returns its code, 1020, rather than a refusal for the required sequence.
TEST_F(SwapJudge, AnInvalidRequiredSequenceStopsTheRunButTheJudgeAnswers) {
  // 3 holds two shift bits.
  const JudgeCase c{"two bits in one element",
                    [] {
                      addHissu(bit(kHalf), 3);
                      p().UnavailTable(1, 10) = bit(kRowOfDay);
                    },
                    1020};
  EXPECT_EQ(judge(c), 1020);
  EXPECT_EQ(shell::state().StopFlag, -1);
  ASSERT_FALSE(m_ui->shown.empty());
  EXPECT_EQ(m_ui->shown[0].text, QStringLiteral("連続勤務必須パターンの値不正"));
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("続行不可"));
}

TEST_F(SwapJudge, ReasonTextsAndPacking) {
  // The arguments are reason, A and B: 7 * 1000000 + 3 * 1000 + 10 = 7003010. Three digits for
  // each part leave room for member 151.
  EXPECT_EQ(generator::PackSwapReason(10, 3, 7), 7003010);
  EXPECT_EQ(generator::PackSwapReason(150, 0, 151), 151000150);
  struct Row {
    int code;
    const char* text;
  };
  const Row rows[] = {
      {10, "必須パターン"},
      {20, "不可勤務"},
      {30, "連続不可 前日"},
      {31, "連続不可 翌日"},
      {40, "禁止パターン 当日"},
      {41, "禁止パターン 前日"},
      {50, "連続勤務日数"},
      {60, "勤務日数超過"},
      {61, "勤務日数超過"},
      {62, "勤務日数超過"},
      {65, "勤務日数不足"},
      {66, "勤務日数超過"},
      {67, "週間勤務日数"},
      {70, "予約済み"},
      {80, "メンバー組合せ"},
      {90, "必須メンバー"},
      {100, "連続休み数"},
      {110, "勤務最少間隔"},
      {120, "勤務不集中"},
      {130, "勤務回数 上限"},
      {140, "勤務回数 下限"},
      {150, "週間勤務日数"},
      {160, "ユーザースクリプト"},
      {170, "フレックス要員"},
      {180, "優先割り当て"},
      {0, ""},
      {11, ""},
  };
  // These codes carry no member part, so the reason must come back unchanged. An unknown reason
  // such as 11 gives an empty text but is still returned as the code.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    int32_t code = -1, second = 0, first = 0;
    EXPECT_EQ(generator::SwapReasonText(r.code, code, second, first), QString::fromUtf8(r.text));
    EXPECT_EQ(code, r.code);
  }
  int32_t code = 0, second = 0, first = 0;
  EXPECT_EQ(generator::SwapReasonText(7003010, code, second, first),
            QStringLiteral("必須パターン"));
  EXPECT_EQ(code, 10);
  // The members come back as IDs, not as rows: row 3 is 106 and row 7 is 108. A part of zero, as
  // in 2000020, comes back as -1.
  EXPECT_EQ(first, 106);
  EXPECT_EQ(second, 108);
  generator::SwapReasonText(2000020, code, second, first);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, 102);
}

// The expected lists start with 0 and then follow the setting: display order for flags, text order
// for numbers. Flags 0101 choose rows 2 and 4, and row 4 is a day off, so 0 and 2 remain.
TEST_F(SwapJudge, TargetShiftListSkipsRestTypes) {
  const QString table = QStringLiteral("T_基本設定");
  struct Row {
    const char* name;
    vb::Variant on;
    QString list;
    std::vector<int32_t> expected;
  };
  // Display rows 1 .. 4 hold 3, 2, 1 and 4 (a day off).
  const Row rows[] = {
      {"every type", 0, QStringLiteral("1111"), {0, 3, 2, 1}},
      {"flags by display row", -1, QStringLiteral("0101"), {0, 2}},
      {"numbers by comma", -1, QStringLiteral("1, 4,3"), {0, 1, 3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(db::SetDt(table, QStringLiteral("割当勤務"), r.on), QString());
    ASSERT_EQ(db::SetDt(table, QStringLiteral("勤務リスト"), r.list), QString());
    // Filled beforehand with more entries than any result has, so that leftovers show if the list
    // is appended to or not shortened.
    std::vector<int32_t> list = {9, 9, 9, 9, 9, 9};
    generator::GetTargetShiftList(list);
    EXPECT_EQ(list, r.expected);
  }
}

// Judging every pair of members on every day of a roster with undecided
// and any-shift cells changes nothing.
TEST_F(SwapJudge, EveryPairOnEveryDayLeavesRosterAndSums) {
  // The 14 values run on across members without restarting, so the rows differ from each other and
  // mix undecided cells, rest types and any-shift values with real shifts.
  const int32_t values[] = {1, 0, 2, 3, 4, 200, 1, 0, 999, 2, 2, 0, 3, 200};
  int k = 0;
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 0; d <= p().Day_Cnt; ++d) p().Time_Table[m][d] = values[k++ % std::size(values)];
  // The row stays within 1 to 7: day 9, for example, reserves a cell of member 3.
  for (int d = 1; d <= p().Day_Cnt; d += 4) p().ReserveTable(1 + d % 7, d) = d % 2 ? 200 : 999;
  p().NextDayNG[kNight] = bit(kDay);
  p().MaxWorkRun = 4;
  p().MaxRestRun = 3;
  p().WeekWorkMax = 5;
  p().ShiftTable(kRowOfDay, model::shiftcol::回数上限) = 9;
  p().ShiftTable(kRowOfNight, model::shiftcol::回数下限) = 3;
  p().ShiftTable(kRowOfNight, model::shiftcol::優先GRP) = QStringLiteral("1");
  addKinsi(2, {common::GetAllShiftMask(), common::GetAllShiftMask(), 0});
  p().CombNgList.push_back(comb(999, 3, {101, 102, 103}));
  p().CombMustList.push_back(comb(kDay, 1, {106, 105}));
  p().FlexCond[1] = flexText(10, kNight, QStringLiteral("1"));
  finished();
  ready();
  const auto roster = p().Time_Table;
  const std::vector<float> sums = testsupport::sumsSnapshot();
  std::set<int32_t> codes;
  // Nothing is exchanged here; the judge is asked about the roster as it stands, in both orders of
  // a pair and also with a member paired with itself.
  for (const QString& mode : {kWorkDays, kNoRestRun, kDefaultMode})
    for (int d = 1; d <= p().Day_Cnt; ++d)
      for (int a = 1; a <= p().Member_Cnt; ++a)
        for (int b = 1; b <= p().Member_Cnt; ++b) {
          int32_t code = 0;
          generator::ChkSwappable(mode, d, a, b, code);
          // Dropping the member parts leaves the bare reason, so the set counts different reasons
          // rather than different pairs.
          codes.insert(code % 1000);
        }
  // Guards the comparison below: if nearly every call ended at the same early step, an unchanged
  // roster would prove little about the later ones.
  EXPECT_GT(codes.size(), 5u);
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

}  // namespace
