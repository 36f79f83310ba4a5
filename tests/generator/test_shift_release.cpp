// Handing a member's or a group's shifts to members who are off: every
// hand-over judged, the grid and the sums following; the two menu commands
// asking through the scripted services.

#include <gtest/gtest.h>

#include "common/control_window.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "generator/rule_fixture.h"
#include "generator/shift_release.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"

namespace {

using namespace rulestest;

// The sums as CalcMemberSum rebuilds them from the roster.
std::vector<float> rebuiltSums() {
  model::CalcMemberSum();
  return testsupport::sumsSnapshot();
}

// The five members of the grid; rows 1 .. 5 have the groups 1, 2, 3, 9 and
// none (sub-groups 1 and 3).
class Release : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    if (HasFatalFailure()) return;
    p().Member_Cnt = p().Member_Cnt2 = 5;
    ready();
  }
  // Rows of the day: their shifts.
  static void day(int d, const std::vector<int32_t>& shifts) {
    for (size_t i = 0; i < shifts.size(); ++i) p().Time_Table[i + 1][d] = shifts[i];
  }
  static std::vector<int32_t> dayOf(int d) {
    std::vector<int32_t> v;
    for (int m = 1; m <= 5; ++m) v.push_back(p().Time_Table[m][d]);
    return v;
  }
};

TEST_F(Release, MemberHandsEachShiftToTheFirstAcceptedMemberOff) {
  const struct {
    const char* name;
    std::function<void()> setup;
    int first, last;
    int32_t excluded;
    std::vector<int32_t> day3, day4;
  } cases[] = {
      {"2 off on the 3rd, nobody off on the 4th",
       [] {
         day(3, {kDay, 0, kNight, kNight, kHalf});
         day(4, {kDay, kNight, kNight, kNight, kHalf});
       },
       1,
       31,
       -1,
       {0, kDay, kNight, kNight, kHalf},
       {kDay, kNight, kNight, kNight, kHalf}},
      {"group 2 excluded as taker",
       [] {
         day(3, {kDay, 0, kNight, 0, kHalf});
         day(4, {kNight, 0, kNight, 0, kHalf});
       },
       1,
       31,
       2,
       {0, 0, kNight, kDay, kHalf},
       {0, 0, kNight, kNight, kHalf}},
      {"the judge refuses the first member off",
       [] {
         day(3, {kDay, 0, kNight, 0, kHalf});
         p().UnavailTable(2, 3) = bit(kRowOfDay);
       },
       1,
       31,
       -1,
       {0, 0, kNight, kDay, kHalf},
       {0, 0, 0, 0, 0}},
      {"a rest type is handed over too",
       [] {
         day(3, {kOff, 0, kNight, 0, kHalf});
       },
       1,
       31,
       -1,
       {0, kOff, kNight, 0, kHalf},
       {0, 0, 0, 0, 0}},
      {"a range given backwards",
       [] {
         day(3, {kDay, 0, kNight, kNight, kHalf});
         day(4, {kDay, 0, kNight, kNight, kHalf});
         p().UnavailTable(2, 3) = bit(kRowOfDay);
       },
       4,
       3,
       -1,
       {kDay, 0, kNight, kNight, kHalf},
       {0, kDay, kNight, kNight, kHalf}},
      {"days outside the range stay",
       [] {
         day(3, {kDay, 0, kNight, kNight, kHalf});
         day(4, {kDay, 0, kNight, kNight, kHalf});
       },
       4,
       30,
       -1,
       {kDay, 0, kNight, kNight, kHalf},
       {0, kDay, kNight, kNight, kHalf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    neutralise();
    p().Member_Cnt = p().Member_Cnt2 = 5;
    c.setup();
    ready();
    const auto before = p().Time_Table;
    model::RemoveWorkOfMember(1, c.first, c.last, c.excluded);
    EXPECT_EQ(dayOf(3), c.day3);
    EXPECT_EQ(dayOf(4), c.day4);
    // Both cells of every hand-over are shown.
    for (int m = 1; m <= 5; ++m)
      for (int d : {3, 4})
        if (p().Time_Table[m][d] != before[m][d]) {
          EXPECT_EQ(model::GetSheetShift(m, d), p().Time_Table[m][d]) << m << " " << d;
        }
    const std::vector<float> sums = testsupport::sumsSnapshot();
    EXPECT_EQ(sums, rebuiltSums());
  }
}

TEST_F(Release, GroupMembersInCollectionOrderNeverToTheirMainGroup) {
  // Group 1 collects 101 (row 1), 103 (row 5, sub-group 1) and, through the
  // group it includes, 102 (row 2). 101's 日 goes to row 3; 103's 半 skips
  // row 1 (now off, but of group 1) for row 4; 102's 夜 skips row 1 for
  // row 5, off by now.
  day(3, {kDay, kNight, 0, 0, kHalf});
  ready();
  model::RemoveWorkOfGroup(1, 3, 3);
  EXPECT_EQ(dayOf(3), std::vector<int32_t>({0, 0, kDay, kHalf, kNight}));
  const std::vector<float> sums = testsupport::sumsSnapshot();
  EXPECT_EQ(sums, rebuiltSums());
}

// The commands on the fixture period read from the database and the screen.
class ReleaseCommands : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    generator::resetState();
    // No combination or rest-run condition stands in the way of a hand-over.
    exec(QStringLiteral("DELETE FROM T_Work_組み合せ条件"));
    exec(QStringLiteral("DELETE FROM T_Work_組み合せ条件_Group"));
    exec(QStringLiteral("UPDATE T_基本設定 SET 連続休み日数上限=0"));
    exec(QStringLiteral("UPDATE T_設定値 SET バックグラウンド=-1"));
    load(true);
    // The past and accumulated tallies as the roster window sizes them.
    const model::PeriodState& p = model::period();
    model::SheetGrids& g = model::sheets();
    g.flxSumPast.setCols(g.flxSumPast.fixedCols() + p.Shift_Cnt + 3);
    g.flxSumPast.setRows(g.flxSumPast.fixedRows() + p.Member_Cnt);
    g.flxSumTotal.setCols(g.flxSumTotal.fixedCols() + p.Shift_Cnt + 2);
    g.flxSumTotal.setRows(g.flxSumTotal.fixedRows() + p.Member_Cnt);
    ui::installControlWindow(&m_window);
    ui::install(&m_ui);
  }
  void TearDown() override {
    ui::install(nullptr);
    ui::installControlWindow(nullptr);
    generator::resetState();
    PeriodDb::TearDown();
  }
  // On the 10th: row 3 (106, group 3) works 日, the others are off.
  static void screen() { model::SetSheetText(3, 10, QStringLiteral("日"), false); }
  void expectFinishedCommand() {
    EXPECT_EQ(m_window.busyModes, QList<bool>({true, false}));
    EXPECT_NE(m_background, 0);
    EXPECT_EQ(model::period().Background, m_background);
  }

  class DefaultsUi : public ui::ScriptedUi {
   public:
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override {
      defaults << defaultText;
      return ScriptedUi::inputBox(prompt, title, defaultText, cancelled);
    }
    QStringList defaults;
  };
  DefaultsUi m_ui;
  ui::HeadlessControlWindow m_window;
  int m_background = 0;
};

TEST_F(ReleaseCommands, IndividualAsksAgainAfterEachMessage) {
  screen();
  m_background = model::period().Background;
  m_ui.inputAnswers = {QStringLiteral("999"), QStringLiteral("106 7"), QStringLiteral("１０６　１"),
                       QString()};
  model::RemoveWorkIndv();
  EXPECT_EQ(m_ui.texts(QStringLiteral("msgBox")),
            QStringList({QStringLiteral("入力IDが不正です！"),
                         QStringLiteral("グループ番号が不正です！"), QStringLiteral("完了")}));
  EXPECT_EQ(m_ui.defaults, QStringList({QStringLiteral("101"), QStringLiteral("101"),
                                        QStringLiteral("101"), QStringLiteral("106")}));
  const QStringList prompts = m_ui.texts(QStringLiteral("inputBox"));
  EXPECT_EQ(prompts[0],
            QStringLiteral("ID を入力\r\n\r\n勤務交換対象に除外グループを指定する場合は、\r\n"
                           "半角スペースとグループ番号を入力。\r\n\r\n"
                           "例：101　　　指定IDの勤務を以外の休みと交換\r\n"
                           "    101 1　指定IDの勤務を、1 (A班)\r\n"
                           "              以外のグループの休みと交換"));
  EXPECT_EQ(m_ui.shown[0].title, QStringLiteral("勤務解除（個人）"));
  // Group 1 excluded: 101 (row 1) may not take it, 102 (row 2) may.
  EXPECT_EQ(model::period().Time_Table[3][10], 0);
  EXPECT_EQ(model::period().Time_Table[2][10], 1);
  EXPECT_EQ(model::GetSheetText(2, 10).toString(), QStringLiteral("日"));
  expectFinishedCommand();
  const std::vector<float> sums = testsupport::sumsSnapshot();
  EXPECT_EQ(sums, rebuiltSums());
}

TEST_F(ReleaseCommands, GroupAsksForAGroupNumber) {
  screen();
  m_background = model::period().Background;
  m_ui.inputAnswers = {QStringLiteral("7"), QStringLiteral("3"), QString()};
  model::RemoveWorkGrp();
  EXPECT_EQ(m_ui.texts(QStringLiteral("msgBox")),
            QStringList({QStringLiteral("入力番号が不正です！"), QStringLiteral("完了")}));
  EXPECT_EQ(m_ui.defaults,
            QStringList({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("3")}));
  EXPECT_EQ(m_ui.texts(QStringLiteral("inputBox"))[0], QStringLiteral("グループ番号 を入力"));
  EXPECT_EQ(m_ui.shown[0].title, QStringLiteral("勤務解除（グループ）"));
  // 106's 日 goes to the first member off: 101.
  EXPECT_EQ(model::period().Time_Table[3][10], 0);
  EXPECT_EQ(model::period().Time_Table[1][10], 1);
  expectFinishedCommand();
}

}  // namespace
