// The sample ward that the build lays down in "拡張シフト表": the file as the
// build made it, and a whole creation run on a copy of it, headless.

#include <gtest/gtest.h>

#include <QFile>
#include <array>

#include "attempt_fixture.h"
#include "common/msg_box.h"
#include "db/schema_upgrade.h"
#include "db/settings_store.h"
#include "generator/alert_reports.h"
#include "generator/creation_run.h"
#include "model/period_store.h"

namespace attempttest {
namespace {

const QString kBuilt = QStringLiteral(TESSALY_PROGRAM_DIR "/拡張シフト表/作成例_一般病棟.mde");
constexpr int kEarly = 2, kLateShift = 3, kNightShift = 4, kAfterNight = 5, kLeaders = 1;

model::PeriodState& p() { return model::period(); }

class SampleWard : public AttemptTest {
 protected:
  void SetUp() override {
    AttemptTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QFile::exists(kBuilt)) << "the build step that writes the sample ward did not run";
    db::CnCloseAll();
    db::lockfile::releaseAll();
    const QString folder = m_dir.path() + QStringLiteral("/拡張シフト表");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(kBuilt, folder + QStringLiteral("/作成例_一般病棟.mde")));
    QFile(folder + QStringLiteral("/作成例_一般病棟.mde"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    shell::state().DbPath = folder;
    shell::state().DbName = QStringLiteral("作成例_一般病棟.mde");
    ASSERT_EQ(db::CnOpen(), 0);
  }

  // Every row of every table, in stored order.
  QStringList everyRow() {
    QStringList all;
    for (const QString& table :
         rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")))
      for (const QString& row :
           rows(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table)))
        all << table + u'|' + row;
    return all;
  }

  void load() {
    generator::InitWorkArrays();
    model::ReadPrimeData();
    model::LayoutSheetGrids(false);
  }

  // The roster of the run, member rows down, days across.
  static std::vector<std::vector<int32_t>> roster() {
    std::vector<std::vector<int32_t>> r;
    for (int m = 1; m <= p().Member_Cnt; ++m) {
      std::vector<int32_t>& row = r.emplace_back();
      for (int d = 1; d <= p().Day_Cnt; ++d) row.push_back(p().Time_Table[m][d]);
    }
    return r;
  }
  static int32_t shiftOn(int member, int day) {
    return day == 0 ? p().PrevTimeTable[member][1] : p().Time_Table[member][day];
  }
  // The run ended with its closing summary.
  bool finished() {
    return std::any_of(m_ui->shown.begin(), m_ui->shown.end(), [](const auto& s) {
      return s.kind == QStringLiteral("messageWindow") &&
             common::splitMsgBoxParam(s.text).title == QStringLiteral("作成完了");
    });
  }
  // Members and days that break 夜 → 明, counted from the day after April's
  // last: 夜 without 明 the next day, or 明 without 夜 the day before.
  static QStringList brokenNights() {
    QStringList broken;
    for (int m = 1; m <= p().Member_Cnt; ++m)
      for (int d = 1; d <= p().Day_Cnt; ++d)
        if ((shiftOn(m, d - 1) == kNightShift) != (shiftOn(m, d) == kAfterNight))
          broken << QStringLiteral("member %1 day %2").arg(m).arg(d);
    return broken;
  }
  static bool isLeader(int member) {
    return p().MemberList.get(member, model::membercol::グループNo).toLong() == kLeaders;
  }
};

TEST_F(SampleWard, TheUpgradeAtOpenChangesNothingInTheBuiltFile) {
  const QStringList before = everyRow();
  ASSERT_GT(before.size(), 1000);
  ASSERT_EQ(db::AddTableField(), 0);
  EXPECT_EQ(everyRow(), before);
}

TEST_F(SampleWard, HoldsTheWardOfMayWithAprilStored) {
  const struct {
    const char* what;
    const char* sql;
    QStringList expected;
  } cases[] = {
      {"members per group",
       "SELECT グループ名, Count(*) FROM T_名簿 INNER JOIN T_グループ "
       "ON T_グループ.グループNo = T_名簿.グループNo GROUP BY T_グループ.グループNo",
       {"リーダー|6", "A班|7", "B班|7"}},
      {"shift types in display order",
       "SELECT [No], 略称, 区分 FROM T_勤務種別表 ORDER BY 並び順",
       {"2|早|1", "1|日|1", "3|遅|1", "4|夜|1", "5|明|0", "6|希|0"}},
      {"head counts of a weekday, a Saturday and a holiday",
       "SELECT 日, Sum(人数) FROM T_Work_要員 WHERE 日 IN (1, 2, 4, 7) GROUP BY 日 ORDER BY 日",
       {"1|13", "2|9", "4|9", "7|13"}},
      {"the holidays of the period",
       "SELECT Day(d) FROM T_休日リスト WHERE 休日 = 1 ORDER BY d",
       {"3", "4", "5", "6"}},
      {"April stored for every member and day",
       "SELECT Count(*), Min(日付), Max(日付) FROM T_勤務表",
       {"600|2026/04/01|2026/04/30"}},
      {"April's conditions stored with it",
       "SELECT 作成年, 作成月, 月日数 FROM [202604_T_PrimeData]",
       {"2026|4|30"}},
      {"the period and the title",
       "SELECT 作成年, 作成月, 作成開始日, 月日数, 概要 FROM T_PrimeData",
       {"2026|5|1|31|作成例：一般病棟（20名）"}},
  };
  for (const auto& c : cases) EXPECT_EQ(rows(QString::fromUtf8(c.sql)), c.expected) << c.what;
  EXPECT_EQ(db::GetDt(db::keys::T_基本設定::事業所名).toString(), "作成例病棟");
  EXPECT_FALSE(db::GetDt(db::keys::T_設定値::最新シフト自動読込).toBool());
}

TEST_F(SampleWard, OneRunStaffsEveryRequirementKeepsTheRulesAndRepeatsWithItsSeries) {
  ASSERT_LT(db::GetDt(db::keys::T_プログラム設定値::乱数系列).toLong(), 0);
  load();
  generator::RunCreation();
  ASSERT_TRUE(finished());
  // No shortfall and no run of work days or days off too long: no box at all.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList());
  EXPECT_EQ(generator::GetYoinShort(), QString());
  EXPECT_FALSE(logText(QStringLiteral("log_warning.txt")).contains(QStringLiteral("確保/要求")));
  ASSERT_EQ(p().Member_Cnt, 20);
  ASSERT_EQ(p().Day_Cnt, 31);

  EXPECT_EQ(brokenNights(), QStringList());
  for (int d = 1; d <= p().Day_Cnt; ++d) {
    int leaders = 0;
    for (int m = 1; m <= p().Member_Cnt; ++m) {
      const int32_t s = shiftOn(m, d), before = shiftOn(m, d - 1);
      EXPECT_FALSE(before == kLateShift && s == kEarly) << "member " << m << " day " << d;
      if (s == kNightShift && isLeader(m)) ++leaders;
    }
    EXPECT_GE(leaders, 1) << "day " << d;
  }
  for (int m = 1; m <= p().Member_Cnt; ++m) {
    int off = 0;
    for (int d = 1; d <= p().Day_Cnt; ++d)
      off += p().Time_Table[m][d] == 0 || p().Time_Table[m][d] >= kAfterNight;
    const int planned = p().MemberList.get(m, model::membercol::予定休み数).toLong();
    EXPECT_LE(std::abs(off - planned), 1) << "member " << m;
  }

  const auto first = roster();
  generator::resetState();
  load();
  generator::RunCreation();
  EXPECT_EQ(roster(), first);
}

// With シフト表非初期化 on, entries typed into the emptied roster stay through
// the whole run, a requested day off among them, and are stored as entered
// without a reservation mark.
TEST_F(SampleWard, AKeptRosterKeepsTheEntriesTypedIntoIt) {
  db::SetDt(db::keys::T_プログラム設定値::乱数系列, -3);
  load();
  model::ClearRosterGrids(1);
  ui::controlWindow().setMenuChecked(QStringLiteral("mnuReMake"), -1, true);
  const struct {
    QString name;
    int day;
    QString abbr;
  } entries[] = {{QStringLiteral("佐藤"), 3, QStringLiteral("遅")},
                 {QStringLiteral("田中"), 12, QStringLiteral("日")},
                 {QStringLiteral("小林"), 14, QStringLiteral("日")},
                 {QStringLiteral("鈴木"), 20, QStringLiteral("希")}};
  const auto rowOf = [](const QString& name) {
    for (int m = 1; m <= p().Member_Cnt; ++m)
      if (p().MemberList.get(m, model::membercol::氏名).toString().startsWith(name)) return m;
    return 0;
  };
  for (const auto& e : entries) {
    ASSERT_GT(rowOf(e.name), 0) << e.name.toStdString();
    model::SetSheetText(rowOf(e.name), e.day, e.abbr, false);
  }
  generator::RunCreation();
  ASSERT_TRUE(finished());
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  for (const auto& e : entries)
    EXPECT_EQ(
        rows(QStringLiteral("SELECT 略称, 予約 FROM T_勤務表 INNER JOIN T_名簿 ON T_名簿.ID = "
                            "T_勤務表.ID INNER JOIN T_勤務種別表 ON T_勤務種別表.[No] = "
                            "T_勤務表.勤務No WHERE 氏名 LIKE '%1%' AND 日付 = '2026-05-%2'")
                 .arg(e.name)
                 .arg(e.day, 2, 10, QChar(u'0'))),
        QStringList{e.abbr + QStringLiteral("|0")})
        << e.name.toStdString();
}

// Whatever the series, every night of the month has its day after, the one
// on the 30th too, although the exchanges of the 31st's tries may have given
// that member the planned work days by then.
class SampleWardSeries : public SampleWard, public ::testing::WithParamInterface<int> {};

TEST_P(SampleWardSeries, EveryNightIsFollowedByTheDayAfter) {
  db::SetDt(db::keys::T_プログラム設定値::乱数系列, GetParam());
  load();
  generator::RunCreation();
  ASSERT_TRUE(finished());
  ASSERT_EQ(p().Day_Cnt, 31);
  EXPECT_EQ(brokenNights(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Series, SampleWardSeries, ::testing::Range(-10, 0),
                         [](const auto& info) { return "Minus" + std::to_string(-info.param); });

}  // namespace
}  // namespace attempttest
