// Raising members short of a lower limit: the most short member, the
// exchanges with members who can spare the shift, the types a pass walks,
// each member's own limit from the condition lines, and the drivers.

#include <gtest/gtest.h>

#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/lower_limits.h"
#include "model/sheet_grids.h"
#include "roster_letters.h"

namespace {

using namespace rulestest;

class LowerLimits : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    model::LayoutSheetGrids(false);
  }
  void nightLimit(int minimum) {
    shiftColumn(kRowOfNight, model::shiftcol::回数下限, minimum);
    ready();
  }
  std::vector<ui::ScriptedUi::Shown> boxes() {
    std::vector<ui::ScriptedUi::Shown> out;
    for (const auto& s : m_ui->shown)
      if (s.kind == QStringLiteral("msgBox")) out.push_back(s);
    return out;
  }
};

TEST_F(LowerLimits, FindShortMemberTakesTheFirstOfTheMostShort) {
  const struct {
    const char* name;
    std::vector<std::string> rows;  // members 1 ..
    int expected;
  } cases[] = {
      {"nobody short", {"NN", "NNN", "NN", "NN", "NN", "NN", "NN"}, 0},
      {"the largest shortfall", {"N", "", "NN", "", "NN", "NN", "NN"}, 2},
      {"day shifts do not count", {"NN", "NN", "DDD", "NN", "NN", "NN", "NN"}, 3},
  };
  nightLimit(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t m = 0; m < c.rows.size(); ++m) setRow(static_cast<int>(m) + 1, c.rows[m] + "...");
    EXPECT_EQ(generator::FindShortMember(kNight), c.expected);
  }
  nightLimit(0);
  EXPECT_EQ(generator::FindShortMember(kNight), 0);
}

// Member 1 needs 4 nights and has 2; member 2 has 6 with a limit of 4; the
// others have their 4.
TEST_F(LowerLimits, PassExchangesWithMembersWhoCanSpareUntilTheLimit) {
  setRow(1, "NNDDDDDD");
  setRow(2, "..NNNNNN");
  for (int m = 3; m <= 7; ++m) setRow(m, "NNNN");
  nightLimit(4);
  EXPECT_EQ(generator::AdjMinKinmuPass(false), 0);
  EXPECT_EQ(rowOf(1).substr(0, 8), "NNNNDDDD");
  EXPECT_EQ(rowOf(2).substr(0, 8), "..DDNNNN");
  EXPECT_EQ(generator::FindShortMember(kNight), 0);
  const auto kept = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), kept);
}

// The spare nights lie on days member 1 is off: no exchange is tried, the
// pass gives up on the type and leaves the later row (日), which an
// exchange on day 1 would raise, alone.
TEST_F(LowerLimits, PassEndsAtATypeItCannotRaise) {
  setRow(1, "NN.......D");
  setRow(2, "D.NNNNNNN.");
  for (int m = 3; m <= 7; ++m) setRow(m, "NNNNDD");
  shiftColumn(kRowOfDay, model::shiftcol::回数下限, 2);
  nightLimit(4);
  EXPECT_EQ(generator::AdjMinKinmuPass(false), -1);
  EXPECT_EQ(rowOf(1).substr(0, 10), "NN.......D");
  EXPECT_EQ(rowOf(2).substr(0, 10), "D.NNNNNNN.");
}

// Row 1's type renumbered 7, above Shift_Cnt (4).
TEST_F(LowerLimits, PassRaisesATypeNumberedAboveTheTypeCount) {
  constexpr int32_t kSeven = 7;
  shiftColumn(1, model::shiftcol::No, kSeven);
  shiftColumn(1, model::shiftcol::回数下限, 2);
  ready();
  ASSERT_EQ(p().Shift_Cnt, 4);
  auto& t = p().Time_Table;
  setRow(1, "DDD");
  t[1][1] = kSeven;
  t[2][1] = t[2][2] = t[2][3] = kSeven;
  for (int m = 3; m <= 7; ++m) t[m][1] = t[m][2] = kSeven;
  model::CalcMemberSum();
  EXPECT_EQ(generator::FindShortMember(kSeven), 1);
  EXPECT_EQ(generator::AdjMinKinmuPass(false), 0);
  EXPECT_EQ(t[1][2], kSeven);
  EXPECT_EQ(t[2][2], kDay);
}

struct GrpCase {
  const char* name;
  QString lines;
  std::vector<std::string> rows;      // members 1 .. 7 before
  std::vector<std::string> expected;  // after
  int result;
};
void PrintTo(const GrpCase& c, std::ostream* os) { *os << c.name; }

class GrpPass : public LowerLimits, public ::testing::WithParamInterface<GrpCase> {};

TEST_P(GrpPass, RaisesEachMemberToItsOwnLimit) {
  const GrpCase& c = GetParam();
  for (size_t m = 0; m < c.rows.size(); ++m) setRow(static_cast<int>(m) + 1, c.rows[m]);
  m_minCountText = c.lines;
  ready();
  EXPECT_EQ(generator::AdjMinKinmuGrpPass(false), c.result);
  for (size_t m = 0; m < c.expected.size(); ++m)
    EXPECT_EQ(rowOf(static_cast<int>(m) + 1).substr(0, c.expected[m].size()), c.expected[m])
        << "member " << m + 1;
}

// Group 2 is row 2; group 3 rows 2, 3, 5, 6 and 7; member 1 (group 1 only
// through its own group) has no line and no type limit, so it can spare.
const GrpCase kGrpCases[] = {
    {"NoLinesNobodyShort", QString(), {"..NN", "N.DD"}, {"..NN", "N.DD"}, 0},
    {"LineOfOneGroup", QStringLiteral("夜\t2\t2"), {"..NN", "N.DD"}, {"..DN", "N.ND"}, -1},
    {"LaterLineWinsForAMemberOfBoth",
     QStringLiteral("夜\t2\t3\r\n夜\t3\t1"),
     {"..NN", "N.DD", "N", "", "N", "N", "N"},
     {"..NN", "N.DD"},
     0},
    // The day shift handed over on day 1 costs a night again.
    {"EachLineWithItsOwnShift",
     QStringLiteral("日\t2\t1\r\n夜\t2\t2"),
     {"DDNN", "N.HH"},
     {"NDHN", "D.NH"},
     -1},
    {"SpareMemberKeepsItsOwnLimit",
     QStringLiteral("夜\t1\t2"),
     {"NN", "DD", "", "", "NN"},
     {"NN", "DD", "", "", "NN"},
     -1},
};
INSTANTIATE_TEST_SUITE_P(LowerLimits, GrpPass, ::testing::ValuesIn(kGrpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LowerLimits, DriversWithNothingToDoTellSuccess) {
  EXPECT_EQ(generator::AdjMinKinmu(true, true), QString());
  EXPECT_EQ(generator::AdjMinKinmuGrp(true, true), QString());
  ASSERT_EQ(boxes().size(), 2u);
  for (const auto& b : boxes()) {
    EXPECT_EQ(b.text, QStringLiteral("調整完了！"));
    EXPECT_EQ(b.title, QStringLiteral("正常終了"));
  }
  EXPECT_TRUE(m_ui->texts(QStringLiteral("splash")).isEmpty());
}

TEST_F(LowerLimits, TypeDriverTellsWhatStaysShort) {
  // Nobody has a night to spare, whatever the optimiser exchanges.
  setRow(1, "NN");
  for (int m = 2; m <= 7; ++m) setRow(m, "NNNN");
  nightLimit(4);
  const QString left = generator::AdjMinKinmu(false, true);
  EXPECT_TRUE(left.startsWith(QStringLiteral("勤務:2 夜勤\r\n"))) << left.toStdString();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, left);
  EXPECT_EQ(boxes()[0].title, QStringLiteral("異常終了"));
  EXPECT_EQ(m_ui->texts(QStringLiteral("splash")).first(),
            QStringLiteral("勤務回数下限調整中・・・・"));
}

TEST_F(LowerLimits, GroupDriverTriesTheSetNumberOfTimes) {
  db::SetDt(db::keys::T_基本設定::勤務下限Grp試行回数, 3);
  // Group 2's member can never get a third night: nobody can spare one.
  setRow(2, "NN");
  m_minCountText = QStringLiteral("夜\t2\t3");
  ready();
  const QString left = generator::AdjMinKinmuGrp(false, false);
  EXPECT_TRUE(left.contains(QStringLiteral("102:井上"))) << left.toStdString();
  QStringList tries;
  for (const QString& s : m_ui->texts(QStringLiteral("splash")))
    if (s.startsWith(QStringLiteral("勤務回数下限_Grp"))) tries << s;
  EXPECT_EQ(tries, QStringList({QStringLiteral("勤務回数下限_Grp 調整中・・・・1/3"),
                                QStringLiteral("勤務回数下限_Grp 調整中・・・・2/3"),
                                QStringLiteral("勤務回数下限_Grp 調整中・・・・3/3")}));
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
