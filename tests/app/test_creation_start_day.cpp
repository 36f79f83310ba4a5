// The sample ward with reservations (days off and work shifts) on the day
// before the creation's start day, on it and after it, under the settings
// users turn on: May created from day 1 and stored, then 作成開始日 picked
// on the dates tab and May created again from there (in the same run, after
// the program started again without loading a stored month, or after
// another file and back), stored; then the adjustments after a creation
// (休み交換, 勤務時間調整, 勤務日数調整, 単日勤務除去, 単日休み除去) and a
// store again. Read back from the file each time: every reserved day holds
// its shift marked 予約, the days before the start day are those of the
// first roster, and no day is marked 予約 that holds no reserved shift.
// With a flex condition, the day before the start day keeps the required
// successor of its shift on the start day.

#include <gtest/gtest.h>

#include <QAction>

#include "app/control_names.h"
#include "app/roster_file_steps.h"
#include "app/roster_marks.h"
#include "app/sample_ward_fixture.h"
#include "app/stored_holds.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "db/db_connections.h"
#include "generator/generator_state.h"
#include "generator/result_list_window.h"
#include "support/roster_checker.h"

namespace {

namespace ctl = app::ctl;

// The settings a user runs the creations under.
enum class Mode {
  FixedSeries,             // the sample's own: a fixed random series, 自動再挑戦 on
  ClockSeriesWithRetries,  // the series from the clock, one try a day, 勤務日数調整 on
  BestCandidates,          // ベストシフト until the time limit, the best restored
  NoAutoRetry,             // 自動再挑戦 off
  KeptRoster,              // シフト表非初期化
  PlannedHours,            // 勤務時間調整 to the planned hours, 勤務日数調整 off
};

// How the program comes back to May after it was stored and 作成開始日
// picked: the month's stored days are read again then.
enum class Back {
  None,  // the same run goes on
  // The sample ward is the program's own database: the program ended and
  // started again.
  StartAgain,
  // The sample ward opened as a roster file: the program ended and started
  // again, opening it itself as the file last used.
  StartAgainOnTheRosterFile,
  // The sample ward is the program's own database: 拡張シフト表の読込 of
  // another file, then 既定のデータベース.
  AnotherFileAndTheDefaultDatabase,
  // The sample ward opened as a roster file: 既定のデータベース, then
  // 拡張シフト表の読込 of the sample ward again.
  TheDefaultDatabaseAndTheRosterFile,
};

struct StartCase {
  int startDay;
  Mode mode;
  Back back = Back::None;
};

const char* modeName(Mode mode) {
  switch (mode) {
    case Mode::FixedSeries:
      return "FixedSeries";
    case Mode::ClockSeriesWithRetries:
      return "ClockSeriesWithRetries";
    case Mode::BestCandidates:
      return "BestCandidates";
    case Mode::NoAutoRetry:
      return "NoAutoRetry";
    case Mode::KeptRoster:
      return "KeptRoster";
    case Mode::PlannedHours:
      return "PlannedHours";
  }
  return "?";
}

const char* backName(Back back) {
  switch (back) {
    case Back::None:
      return "";
    case Back::StartAgain:
      return "_AfterTheStart";
    case Back::StartAgainOnTheRosterFile:
      return "_AfterTheStartOnTheRosterFile";
    case Back::AnotherFileAndTheDefaultDatabase:
      return "_AfterAnotherFileAndTheDefaultDatabase";
    case Back::TheDefaultDatabaseAndTheRosterFile:
      return "_AfterTheDefaultDatabaseAndTheRosterFile";
  }
  return "?";
}

std::string caseName(const StartCase& c) {
  return "StartDay" + std::to_string(c.startDay) + "_" + modeName(c.mode) + backName(c.back);
}
void PrintTo(const StartCase& c, std::ostream* os) { *os << caseName(c); }

QStringList modeSettings(Mode mode) {
  switch (mode) {
    case Mode::FixedSeries:
      return {};
    case Mode::ClockSeriesWithRetries:
      return {QStringLiteral("UPDATE T_プログラム設定値 SET 乱数系列 = 0"),
              QStringLiteral("UPDATE T_設定値 SET 試行回数 = 1"),
              QStringLiteral("UPDATE T_基本設定 SET 勤務日数調整 = -1")};
    case Mode::BestCandidates:
      return {QStringLiteral("UPDATE T_基本設定 SET ベストシフト = 1"),
              QStringLiteral("UPDATE T_設定値 SET 作成時間上限 = 1")};
    case Mode::NoAutoRetry:
      return {QStringLiteral("UPDATE T_設定値 SET 自動再挑戦 = 0")};
    case Mode::KeptRoster:
      return {QStringLiteral("UPDATE T_設定値 SET シフト表非初期化 = -1")};
    case Mode::PlannedHours:
      return {QStringLiteral("UPDATE T_基本設定 SET 勤務時間調整 = -1, 勤務日数調整 = 0, "
                             "連続勤務日数上限 = 5, 連続休み日数上限 = 3, 週間勤務日数上限 = 5"),
              QStringLiteral("UPDATE T_名簿 SET 予定総勤務時間 = 170"),
              QStringLiteral("UPDATE T_設定値 SET 作成時間上限 = 1")};
  }
  return {};
}

// Besides the sample's five: on the day before the start day, on it and
// after it, a requested day off (希, 6) and a work shift each.
QStringList reservationsAround(int day) {
  struct Around {
    int offset;
    int dayOffMember, workMember, workShift;
  };
  const Around around[] = {{-1, 103, 111, 1}, {0, 112, 104, 3}, {1, 113, 105, 2}};
  QStringList sql;
  for (const Around& a : around) {
    const int d = day + a.offset;
    if (d < 1 || d > 31) continue;
    for (const auto& [member, shift] : {std::pair{a.dayOffMember, 6}, {a.workMember, a.workShift}})
      sql << QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (%1, %2, %3)")
                 .arg(member)
                 .arg(d)
                 .arg(shift);
  }
  return sql;
}

class CreationFromALaterStartDay : public apptest::SampleWardProgram,
                                   public ::testing::WithParamInterface<StartCase> {
 protected:
  // シフト表作成, every question answered as the program proposes (the best
  // candidate restored).
  void createAnsweringDefaults() {
    m_ui->msgBoxAnswers.clear();
    m_window->button(ctl::cmd勤務表作成)->click();
    qttest::settle();
  }
  // The sample ward opened as the case starts on it: as the program's own
  // database, or from the file menu.
  void startOnTheSample(Back back) {
    if (back == Back::StartAgain || back == Back::AnotherFileAndTheDefaultDatabase) {
      makeTheSampleTheProgramsDatabase();
      startTheProgram();
    } else {
      startAndOpenTheSample();
    }
  }
  // Back on the file whose May is stored, as the case comes back to it.
  void comeBack(Back back) {
    const QString base = QStringLiteral("shift_db.mde");
    switch (back) {
      case Back::None:
        return;
      case Back::StartAgain:
        closeAndStart(ui::vbNo);
        ASSERT_EQ(shell::state().DbName, base);
        return;
      case Back::StartAgainOnTheRosterFile:
        closeAndStartAgain(ui::vbNo);
        return;
      case Back::AnotherFileAndTheDefaultDatabase:
        apptest::openRosterFile(*m_window, apptest::kSampleWard);
        ASSERT_FALSE(HasFatalFailure());
        openTheDefaultDatabase();
        ASSERT_EQ(shell::state().DbName, base);
        return;
      case Back::TheDefaultDatabaseAndTheRosterFile:
        openTheDefaultDatabase();
        ASSERT_EQ(shell::state().DbName, base);
        apptest::openRosterFile(*m_window, apptest::kSampleWard);
        return;
    }
  }
  // ファイル › 既定のデータベース, OK.
  void openTheDefaultDatabase() {
    m_ui->msgBoxAnswers = {ui::vbOK};
    m_window->action(ctl::mnu既定のデータベース)->trigger();
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  }
  // The roster window's days of each member, "ID|day|shift".
  static QStringList shownDays() {
    QStringList days;
    for (const auto& [id, texts] : apptest::rosterById().asKeyValueRange())
      for (int d = 0; d < texts.size(); ++d)
        days << QStringLiteral("%1|%2|%3")
                    .arg(id)
                    .arg(d + 1)
                    .arg(common::GetShiftNoFromAbbr(texts[d]));
    days.sort();
    return days;
  }
  // The stored days that hold a shift their member's unavailability refuses.
  static QStringList unavailableHeld() {
    QStringList broken;
    for (const rostercheck::Break& b : rostercheck::CheckStoredRoster(db::Cn().handle()))
      if (b.rule == rostercheck::Rule::Unavailable) broken << b.text();
    return broken;
  }
  static QStringList sorted(QStringList list) {
    list.sort();
    return list;
  }
};

TEST_P(CreationFromALaterStartDay, KeepsEveryReservation) {
  const StartCase& c = GetParam();
  for (const QString& sql : modeSettings(c.mode) + reservationsAround(c.startDay))
    changeSample(sql);
  startOnTheSample(c.back);
  createAnsweringDefaults();
  storeByMenu();
  const QStringList first = shownDays();
  ASSERT_EQ(first.size(), 20 * 31);

  chooseCreationStartDay(c.startDay);
  comeBack(c.back);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(model::period().RosterMonth, 5);
  ASSERT_EQ(model::period().StartDayIdx, c.startDay);
  EXPECT_EQ(shownDays(), first) << "May as stored";
  generator::state().MakeLoopNo = 0;
  model::period().RunCount = 0;
  createAnsweringDefaults();
  if (c.mode == Mode::ClockSeriesWithRetries) {
    EXPECT_GT(generator::state().MakeLoopNo + model::period().RunCount, 2) << "no retry";
  }
  storeByMenu();
  const apptest::StoredMay created = apptest::storedMay();
  EXPECT_EQ(apptest::brokenHolds(created, 1), QStringList());
  EXPECT_EQ(unavailableHeld(), QStringList());
  QStringList before;
  for (const QString& day : first)
    if (day.section(u'|', 1, 1).toInt() < c.startDay) before << day;
  EXPECT_EQ(sorted(apptest::daysBefore(created, c.startDay)), sorted(before));

  for (const auto& [item, index] : {std::pair{ctl::cmdCommand1, -1},
                                    {ctl::mnuTimeAdj, -1},
                                    {ctl::mnuDayAdj, -1},
                                    {ctl::mnuErase1dayWork, -1},
                                    {ctl::mnuErase1dayOff, -1}}) {
    m_window->click(item, index);
    qttest::settle();
  }
  storeByMenu();
  EXPECT_EQ(apptest::brokenHolds(apptest::storedMay(), 1), QStringList()) << "after adjusting";
  EXPECT_EQ(unavailableHeld(), QStringList()) << "after adjusting";
}

// With シフト表非初期化, a reserved day typed over by hand keeps what was
// typed through the creation: the end of the run lists the reserved day in
// its alerts, and the store writes the typed shift without 予約.
TEST_F(CreationFromALaterStartDay, AReservationTheRunCannotKeepIsToldAndStoredUnmarked) {
  changeSample(QStringLiteral("UPDATE T_設定値 SET シフト表非初期化 = -1"));
  startAndOpenTheSample();
  createAnsweringDefaults();
  pickIntoCell(rosterWindow(), QStringLiteral("鈴木"), 22, QStringLiteral("早"));
  createAnsweringDefaults();
  EXPECT_TRUE(generator::frmリスト結果().lstResult.contains(QStringLiteral("▲\t予約勤務")));
  storeByMenu();
  const apptest::StoredDay typed = apptest::storedMay().value("102").value(22);
  EXPECT_EQ(typed.shift, 2);
  EXPECT_EQ(typed.mark, 0);
  EXPECT_EQ(apptest::brokenHolds(apptest::storedMay(), 1, {"102|22"}), QStringList());
}

// A flex condition on a group of four (a sub-group of 佐藤, 山本, 山口 and
// 清水): one of them a day on 日 or 早. 佐藤 reserved 希 on days 13 and 14
// (so that the week's limit leaves a day to give) and 夜 on day 15, the
// day before the start day. Created from day 1, then from
// 作成開始日 16, and stored: read back from the file, every member who works
// 夜 on day 15 holds the required 明 on the start day.
class FlexFromALaterStartDay : public CreationFromALaterStartDay {};

QStringList flexGroupOfFour() {
  QStringList lines;
  for (int field = 0; field <= 7; ++field) {
    const QString cell = field == 0   ? QStringLiteral("1")
                         : field == 1 ? QStringLiteral("1")
                         : field == 2 ? QStringLiteral("2")
                         : field == 6 ? QStringLiteral("4")
                                      : QString();
    lines << QStringList(31, cell).join(u'\t');
  }
  return {
      QStringLiteral("INSERT INTO T_グループ (グループNo, グループ名, 色, 包含Grp, メモ) "
                     "VALUES (4, 'フレックス', 33, '', '')"),
      QStringLiteral("UPDATE T_名簿 SET 補助GrpNo = '4' WHERE ID IN (101, 107, 114, 120)"),
      QStringLiteral("UPDATE T_基本設定 SET 個人条件_フレックス要員_0 = '%1'")
          .arg(lines.join(QStringLiteral("\r\n"))),
      QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 13, 6), (101, 14, 6), "
                     "(101, 15, 4)")};
}

TEST_P(FlexFromALaterStartDay, TheStartDayHoldsTheRequiredSuccessor) {
  const Mode mode = GetParam().mode;
  for (const QString& sql : modeSettings(mode) + flexGroupOfFour()) changeSample(sql);
  startAndOpenTheSample();
  createAnsweringDefaults();
  chooseCreationStartDay(16);
  createAnsweringDefaults();
  storeByMenu();
  const apptest::StoredMay may = apptest::storedMay();
  ASSERT_EQ(may.value("101").value(15).shift, 4) << "the reserved 夜 kept";
  QStringList broken;
  for (const auto& [id, days] : may.asKeyValueRange())
    if (days.value(15).shift == 4 && days.value(16).shift != 5)
      broken << id + QStringLiteral(": 16 = ") + QString::number(days.value(16).shift);
  EXPECT_EQ(broken, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Modes, FlexFromALaterStartDay,
                         ::testing::Values(StartCase{16, Mode::FixedSeries},
                                           StartCase{16, Mode::PlannedHours}),
                         [](const auto& info) { return caseName(info.param); });

std::vector<StartCase> startCases() {
  std::vector<StartCase> cases;
  for (int day : {2, 8, 16, 31})
    for (Mode mode : {Mode::FixedSeries, Mode::ClockSeriesWithRetries, Mode::BestCandidates,
                      Mode::NoAutoRetry, Mode::KeptRoster, Mode::PlannedHours})
      cases.push_back({day, mode});
  for (Back back :
       {Back::StartAgain, Back::StartAgainOnTheRosterFile, Back::AnotherFileAndTheDefaultDatabase,
        Back::TheDefaultDatabaseAndTheRosterFile})
    for (Mode mode : {Mode::FixedSeries, Mode::KeptRoster, Mode::PlannedHours})
      cases.push_back({16, mode, back});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CreationFromALaterStartDay, ::testing::ValuesIn(startCases()),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
