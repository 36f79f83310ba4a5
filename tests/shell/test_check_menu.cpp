// The reports of the check menu: the line forms of the two run reports, and
// the window each report shows for findings and for none.

#include <gtest/gtest.h>

#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "shell/check_menu.h"
#include "support/module_state.h"
#include "support/period_db_fixture.h"

namespace {

using namespace Qt::StringLiterals;
using model::period;

// February 2024: the 5th is a Monday.
class RunReportText : public ::testing::Test {
 protected:
  // The texts are built from period state alone, so the fields the reports read are set by hand
  // and no database is opened. With 29 days, a run may end on the 29th.
  void SetUp() override {
    testsupport::resetAllState();
    model::PeriodState& p = period();
    p.RosterYear = 2024;
    p.RosterMonth = 2;
    p.PeriodStartDay = 1;
    p.Day_Cnt = 29;
    p.Member_Cnt = 12;
    // These three limits come back in the expected headers as 7日, 3日 and 3回以降.
    p.MaxWorkRun = 7;
    p.MaxRestRun = 3;
    p.TryCount = 3;
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      p.MemberList(m, model::membercol::Id) = 100 + m;
      p.MemberList(m, model::membercol::氏名) = u"職員"_s + QString::number(m);
    }
    // Row 3 gets an Id that is also the number of another row, so a mix-up of row and Id would
    // show: its line must read " 3: 12", while row 12 reads "12: 112".
    p.MemberList(3, model::membercol::Id) = 12;
    p.MemberList(3, model::membercol::氏名) = u"山田"_s;
  }
  void TearDown() override { testsupport::resetAllState(); }
};

// Each entry holds the member row, the length of the run and its first day. The last day is first
// + length - 1: {3, 9, 5} ends on 13, a Tuesday, and {12, 10, 20} on 29, the last day of the
// month.
TEST_F(RunReportText, WorkRunsUnderTheLimitsOfTheSettings) {
  const struct {
    const char* name;
    int fazy;
    std::vector<model::WorkRunEntry> list;
    QString header;
    QStringList lines;
  } cases[] = {
      {"nine days from Monday the 5th",
       0,
       {{3, 9, 5}},
       u"連続勤務日数上限超過（予約以外）：7日\r\n　一日超過許可：False\r\n"
       "　適用リトライ回数：3回以降\r\n\r\n"_s,
       {u" 9日: 05(月)～13(火)　　 3: 12　山田"_s}},
      {"two members, one day over allowed, a run to the last day",
       1,
       {{3, 9, 5}, {12, 10, 20}},
       u"連続勤務日数上限超過（予約以外）：7日\r\n　一日超過許可：True\r\n"
       "　適用リトライ回数：3回以降\r\n\r\n"_s,
       {u" 9日: 05(月)～13(火)　　 3: 12　山田"_s, u"10日: 20(火)～29(木)　　12: 112　職員12"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each case because SetUp runs once for the whole table; 0 prints as False and 1 as
    // True.
    period().FazyWorkRun = c.fazy;
    EXPECT_EQ(model::DayOnCntText(c.list), c.header + c.lines.join(u"\r\n"_s) + u"\r\n"_s);
  }
}

// The length precedes the first day here: 4 days from the 10th end on the 13th. The last number of
// an entry does not reach the text; the first entry has 7 there, yet its line is for row 3.
TEST_F(RunReportText, RestRunsTakeTheRowFromTheLabel) {
  // The label's own Id and name are not read: the row names the member.
  const std::vector<model::RestRunEntry> list{{u"3:99　誰か"_s, 4, 10, 7},
                                              {u"11:111　職員11"_s, 5, 25, 11}};
  EXPECT_EQ(model::DayOffCntText(list), u"自動割当の休みから始まる超過連続数\r\n"_s +
                                            QString(44, u'-') +
                                            u"\r\n\r\n連続休み日数上限： 3日\r\n\r\n"
                                            " 4日: 10(土)～13(火)　　 3: 12　山田\r\n"
                                            " 5日: 25(日)～29(木)　　11: 111　職員11\r\n"_s);
}

// What a report showed: the message window's request and size, or a
// standard box.
struct Shown {
  QString kind;
  QString text;
  QString title;
  // Stays an invalid QSize for a standard box, so a case expecting one leaves it as {}.
  QSize size;
  long mode = 0;
};

class CheckMenu : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so it has to be tested here
    // before loading.
    if (HasFatalFailure()) return;
    load(true);
  }
  // Gives an empty Shown when nothing was shown, so the caller's comparisons fail instead of
  // back() reading an empty list. A message window's request is one packed string, split here into
  // its parts; it must ask for no buttons and no automatic closing.
  Shown lastShown() {
    if (m_ui->shown.empty()) return {};
    const ui::ScriptedUi::Shown& s = m_ui->shown.back();
    if (s.kind != u"messageWindow"_s) return {s.kind, s.text, s.title, {}, 0};
    const common::MsgBoxParam p = common::splitMsgBoxParam(s.text);
    EXPECT_EQ(p.buttons, 0);
    EXPECT_EQ(p.autoCloseMs, 0);
    return {s.kind, p.text, p.title, s.size, p.textMode};
  }
  // No conditions of any kind, and a rest-run limit no month reaches.
  void withoutConditions() {
    for (const char* table : {"T_Work_要員", "T_Work_組み合せ条件", "T_Work_組み合せ条件_Sub",
                              "T_Work_組み合せ条件_Group", "T_Work_予約", "T_Work_不可",
                              "T_KinsiPattern", "T_HissuPattern", "T_DayBefore_Table"})
      exec(u"DELETE FROM "_s + QString::fromUtf8(table));
    exec(u"UPDATE T_曜日別条件 SET 日曜=0, 月曜=0, 土曜=0"_s);
    db::SetDt(db::keys::T_基本設定::個人条件_フレックス要員_1, QString());
    // A run can be 31 days long at most, which reaches this limit but never exceeds it.
    db::SetDt(db::keys::T_基本設定::連続休み日数上限, 31);
    // Loaded again after the edits, so that the reports work on the emptied conditions; a test
    // that changes more settings afterwards has to load once more.
    load(true);
  }
};

struct ReportCase {
  const char* name;
  void (*report)();
  Shown expected;
};

const QString kApp = u"Tessaly"_s;
const QString kWindow = u"messageWindow"_s;

// The work-run report is the one case answered by a standard box. Among the windows, rest runs
// alone expect text mode 1 instead of -1.
TEST_F(CheckMenu, AnEmptyRosterWithoutConditionsShowsEveryFormForNone) {
  withoutConditions();
  const ReportCase cases[] = {
      {"staffing",
       model::ChkYoin,
       {kWindow,
        u"要員確保不足はありません！"_s,
        u"要員確保調査 - Ctrl+C でコピー可"_s,
        {500, 400},
        -1}},
      {"member combinations",
       model::ChkHissuMember,
       {kWindow, u"必須メンバー不足は生じていません。"_s, u"正常結果"_s, {300, 400}, -1}},
      {"lower limits",
       model::ChkWorkLowLimit,
       {kWindow,
        u"勤務回数下限未満はありません！"_s,
        u"勤務回数下限調査 - Ctrl+C でコピー可"_s,
        {500, 400},
        -1}},
      {"lower limits of groups",
       model::ChkWorkLowLimitGrp,
       {kWindow,
        u"勤務回数下限未満はありません！"_s,
        u"勤務回数下限調査 - Ctrl+C でコピー可"_s,
        {500, 400},
        -1}},
      {"work runs",
       model::ChkDayOnCnt,
       {u"msgBox"_s, u"連続勤務日数の超過はありません！"_s, kApp, {}, 0}},
      {"rest runs",
       model::ChkDayOffCnt,
       {kWindow, u"連続休み日数の超過はありません！"_s, u"連続休み日数超過解析"_s, {400, 400}, 1}},
      {"forbidden sequences",
       model::ChkKinsiPattern,
       {kWindow, u"違反はありません！"_s, u"連続勤務禁止パターン解析"_s, {300, 400}, -1}},
      {"required sequences",
       model::ChkHissuPattern,
       {kWindow, u"違反はありません！"_s, u"連続勤務必須パターン解析"_s, {300, 400}, -1}},
      {"flex staffing", model::ChkFlexYoin, {kWindow, u"不足無し"_s, kApp, {400, 400}, -1}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a report that shows nothing would be judged by the window of the case before
    // it.
    m_ui->shown.clear();
    c.report();
    const Shown got = lastShown();
    EXPECT_EQ(got.kind, c.expected.kind);
    EXPECT_EQ(got.text, c.expected.text);
    EXPECT_EQ(got.title, c.expected.title);
    EXPECT_EQ(got.size, c.expected.size);
    EXPECT_EQ(got.mode, c.expected.mode);
  }
}

// 夜 followed by 日 is forbidden; member row 1 works that pair ending on the
// case's day of April (30 days).
TEST_F(CheckMenu, ForbiddenSequencesAreFoundUpToTheLastDay) {
  // Day 2 is the earliest possible end, since the pair then starts on the 1st.
  const struct {
    const char* name;
    int endingOn;
  } cases[] = {
      {"ending on the last day", 30},
      {"ending the day before", 29},
      {"ending on the second day", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    withoutConditions();
    // The pattern has two days, d1 = 2 for 夜 and d2 = 1 for 日; the remaining places are filled
    // with 0.
    exec(
        u"INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, d4, d5, d6, d7) "
        "VALUES (1, 2, 2, 1, 0, 0, 0, 0, 0)"_s);
    load(true);
    // withoutConditions leaves the roster itself alone, so the row is blanked first and the pair
    // is its only work.
    for (int d = 1; d <= 30; ++d) model::SetSheetText(1, d, QString(), false);
    model::SetSheetText(1, c.endingOn - 1, u"夜"_s, false);
    model::SetSheetText(1, c.endingOn, u"日"_s, false);
    m_ui->shown.clear();
    model::ChkKinsiPattern();
    const Shown got = lastShown();
    EXPECT_EQ(got.title, u"連続勤務禁止パターン解析 - Ctrl+C でコピー可"_s);
    EXPECT_EQ(got.size, QSize(700, 400));
    // Both cells of the pair break it.
    const QStringList lines = got.text.split(u"\r\n"_s, Qt::SkipEmptyParts);
    // Fatal, because the loop below indexes both lines.
    ASSERT_EQ(lines.size(), 2) << got.text.toStdString();
    for (int i = 0; i < 2; ++i) {
      // The first line is for the day before the end: endingOn 2 gives 2024/04/01, then
      // 2024/04/02.
      const QString date = u"2024/04/%1"_s.arg(c.endingOn - 1 + i, 2, 10, QChar(u'0'));
      EXPECT_TRUE(lines[i].startsWith(date + u"　 1: 101 "_s)) << lines[i].toStdString();
      EXPECT_TRUE(lines[i].endsWith(u": 不可:禁止パターン No=1"_s)) << lines[i].toStdString();
    }
  }
}

TEST_F(CheckMenu, RunsFoundShowInTheirWindows) {
  withoutConditions();
  // Replaces the limit of 31 that withoutConditions has just stored, so it must come after that
  // call and before the load.
  db::SetDt(db::keys::T_基本設定::連続休み日数上限, 3);
  load(true);
  // Member row 1 works the 1st to the 9th, then rests to the end; the others
  // rest every third day.
  for (int d = 1; d <= 9; ++d) model::SetSheetText(1, d, u"日"_s, false);
  // Days 3, 6, 9 and so on stay free, giving work runs of two days and single rest days. Both are
  // within the limits, so row 1 alone is reported.
  for (int m = 2; m <= period().Member_Cnt; ++m)
    for (int d = 1; d <= 30; ++d)
      if (d % 3 != 0) model::SetSheetText(m, d, u"日"_s, false);

  model::ChkDayOnCnt();
  Shown got = lastShown();
  EXPECT_EQ(got.title, u"連続勤務日数超過発生 - Ctrl+C でコピー可"_s);
  EXPECT_EQ(got.size, QSize(500, 400));
  EXPECT_EQ(got.mode, -1);
  const QString name = period().MemberList(1, model::membercol::氏名).toString();
  // The blank line right before the entry shows that it is the only one listed.
  EXPECT_TRUE(got.text.endsWith(u"\r\n\r\n 9日: 01(月)～09(火)　　 1: 101　"_s + name + u"\r\n"_s))
      << got.text.toStdString();

  model::ChkDayOffCnt();
  got = lastShown();
  // Title, size and mode are the same as when nothing is found, so the text alone tells the two
  // results apart.
  EXPECT_EQ(got.title, u"連続休み日数超過解析"_s);
  EXPECT_EQ(got.size, QSize(400, 400));
  EXPECT_EQ(got.mode, 1);
  // The rest from the 10th to the 30th counts 30 - 10 + 1 = 21 days, running up to the end of the
  // month.
  EXPECT_TRUE(got.text.endsWith(u"21日: 10(水)～30(火)　　 1: 101　"_s + name + u"\r\n"_s))
      << got.text.toStdString();
}

}  // namespace
