// The shortfall reports laid out in CP932 widths, and the alert check with
// its marks, status line and result list.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "common/cp932.h"
#include "common/log_files.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/alert_reports.h"
#include "generator/result_list_window.h"
#include "model/condition_loaders.h"
#include "model/grid_bridge.h"
#include "repair_fixture.h"
#include "support/case_printer.h"

namespace {

using namespace rulestest;

// Closes the heading of a logged report and also ends every block of the group report, so both
// kinds of expected text share it.
const QString kRule48 = QString(48, u'-');

// Tests set up the tables, call ready() where the report needs it, and compare the returned text
// character by character, including fill spaces and CR LF.
class AlertReports : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    // Staffing requirements are cleared first, so a shortage in the report can come only from the
    // need() calls of the test itself.
    for (auto& row : p().NeedTable) row.fill(0);
  }
  QString warningLog() const {
    QFile f(common::logFolder() + QStringLiteral("/log_warning.txt"));
    // A log that cannot be opened gives a marker instead of an empty string, so a test can tell
    // "nothing was written" from "an empty file was written".
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<none>");
    return cp932::decode(f.readAll());
  }
};

struct YoinCase {
  const char* name;
  // The setup is a function and not data because the case table is built before any fixture
  // exists; it may touch p() only once the test body runs it.
  std::function<void()> setup;
  QString expected;
};
// GoogleTest finds this by argument lookup and prints the case name on failure instead of the
// bytes of the struct.
void PrintTo(const YoinCase& c, std::ostream* os) { *os << c.name; }

class YoinShort : public AlertReports, public ::testing::WithParamInterface<YoinCase> {};

TEST_P(YoinShort, ListsShortDaysInRowOrder) {
  GetParam().setup();
  EXPECT_EQ(generator::GetYoinShort(), GetParam().expected);
}

// The first index is the display row, not the shift number: row 1 holds shift 3 (半), and kRowOfDay
// holds shift 1 (日).
void need(int row, int day, int count) { p().NeedTable[row][day] = count; }
// The heading of day 5, expected once per day however many shift types are short on it.
const QString kHead5 = QStringLiteral("04/05   (確保/要求)\r\n");

// An abbreviation is filled with spaces to four CP932 bytes, so 日 (two bytes) gets two. The
// secured count is right-aligned and the required count left-aligned in two places each, hence "(
// 1/2 )" and "( 7/12)".
const YoinCase kYoinCases[] = {
    {"MetRequirementIsNotListed",
     [] {
       // One member is required on day 5 and the fifth cell of row 1 is a D, so 1 of 1 is met and
       // the day gets no heading either.
       need(kRowOfDay, 5, 1);
       setRow(1, "....D");
     },
     QString()},
    {"OneShortType",
     [] {
       need(kRowOfDay, 5, 2);
       setRow(1, "....D");
     },
     kHead5 + QStringLiteral("    1:日  ( 1/2 )\r\n")},
    {"TwoShortTypesShareOneHeadingInRowOrder",
     [] {
       // The requirements are entered with 日 first, yet the report gives 3, 2, 1: it follows the
       // display rows, not the order of entry or the shift numbers.
       need(kRowOfDay, 5, 1);
       need(1, 5, 1);
       need(kRowOfNight, 5, 3);
       setRow(2, "....N");
     },
     kHead5 + QStringLiteral("    3:半  ( 0/1 )\r\n    2:夜  ( 1/3 )\r\n    1:日  ( 0/1 )\r\n")},
    {"RestTypeIsNeverShort", [] { need(4, 5, 3); }, QString()},
    {"DaysInOrderEachWithItsHeading",
     [] {
       // Day 30 is entered before day 1 to show that the report sorts by day.
       need(kRowOfNight, 30, 1);
       need(kRowOfNight, 1, 1);
     },
     QStringLiteral("04/01   (確保/要求)\r\n    2:夜  ( 0/1 )\r\n"
                    "04/30   (確保/要求)\r\n    2:夜  ( 0/1 )\r\n")},
    {"FourByteAbbreviationGetsNoFiller",
     [] {
       shiftColumn(kRowOfNight, model::shiftcol::略称, QStringLiteral("夜勤"));
       need(kRowOfNight, 5, 1);
     },
     kHead5 + QStringLiteral("    2:夜勤( 0/1 )\r\n")},
    {"LongerAbbreviationIsNotCut",
     [] {
       // Five bytes exceed the width of four; the text stays whole and the bracket moves one place
       // to the right.
       shiftColumn(kRowOfNight, model::shiftcol::略称, QStringLiteral("夜勤A"));
       need(kRowOfNight, 5, 1);
     },
     kHead5 + QStringLiteral("    2:夜勤A( 0/1 )\r\n")},
    {"HalfWidthAbbreviationFilledToFourBytes",
     [] {
       // One byte, so three spaces of filler follow.
       shiftColumn(kRowOfNight, model::shiftcol::略称, QStringLiteral("N"));
       need(kRowOfNight, 5, 1);
     },
     kHead5 + QStringLiteral("    2:N   ( 0/1 )\r\n")},
    {"TwoDigitCountsFillTheirWidth",
     [] {
       need(kRowOfNight, 5, 12);
       for (int m = 1; m <= 7; ++m) setRow(m, "....N");
       // Fits the roster to the seven rows just filled, which makes the secured count 7 against
       // the 12 required.
       p().Member_Cnt = 7;
     },
     kHead5 + QStringLiteral("    2:夜  ( 7/12)\r\n")},
};
// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AlertReports, YoinShort, ::testing::ValuesIn(kYoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Members 2 .. 7 work four nights, member 1 two.
void nightsWithOneShort() {
  for (int m = 2; m <= 7; ++m) setRow(m, "NNNN");
  // The two D cells matter later: against a lower limit of 3 for 日, member 1 is one short while
  // the members without any 日 are three short.
  setRow(1, "NN.DD");
}
// The shortage is the count minus the limit, 2 - 4 = -2, so it carries its minus sign. The row
// number comes before the Id and name.
const QString kNightShortage =
    QStringLiteral("勤務:2 夜勤\r\n　 回数:2 不足:-2　　 1　101:青木\r\n\r\n");

TEST_F(AlertReports, MinKinmuShortListsMembersBelowTheTypesLimit) {
  nightsWithOneShort();
  EXPECT_EQ(generator::GetMinKinmuShort(false, false), QString()) << "no limit yet";
  shiftColumn(kRowOfNight, model::shiftcol::回数下限, 4);
  // A limit of 0 asks for nothing, so the members without a single 日 stay out of the report.
  shiftColumn(kRowOfDay, model::shiftcol::回数下限, 0);
  ready();
  EXPECT_EQ(generator::GetMinKinmuShort(false, false), kNightShortage);
  // A second short type follows in row order; the member row is right-aligned.
  shiftColumn(kRowOfDay, model::shiftcol::回数下限, 3);
  ready();
  // 夜 comes before 日 because its display row is higher up, although its shift number is larger.
  // Members 6 and 7 have no name, so their lines end after the Id and colon.
  EXPECT_EQ(generator::GetMinKinmuShort(false, false),
            kNightShortage + QStringLiteral("勤務:1 日勤\r\n") +
                QStringLiteral("　 回数:2 不足:-1　　 1　101:青木\r\n") +
                QStringLiteral("　 回数:0 不足:-3　　 2　102:井上\r\n") +
                QStringLiteral("　 回数:0 不足:-3　　 3　106:加藤\r\n") +
                QStringLiteral("　 回数:0 不足:-3　　 4　105:小野\r\n") +
                QStringLiteral("　 回数:0 不足:-3　　 5　103:上田\r\n") +
                QStringLiteral("　 回数:0 不足:-3　　 6　107:\r\n") +
                QStringLiteral("　 回数:0 不足:-3　　 7　108:\r\n\r\n"));
}

// The first argument asks for logging, the second for a message box. With logging on, a heading
// and a rule go before the shortage lines, in the returned text as well as in the log.
TEST_F(AlertReports, MinKinmuShortLogsOnlyAShortage) {
  nightsWithOneShort();
  // Member 1 works exactly two nights, so a limit of 2 is just met and must not leave a log file
  // behind.
  shiftColumn(kRowOfNight, model::shiftcol::回数下限, 2);
  ready();
  EXPECT_EQ(generator::GetMinKinmuShort(true, false), QString());
  EXPECT_EQ(warningLog(), QStringLiteral("<none>"));

  shiftColumn(kRowOfNight, model::shiftcol::回数下限, 4);
  ready();
  const QString logged = QStringLiteral("「勤務回数下限」不足発生\r\n") + kRule48 +
                         QStringLiteral("\r\n") + kNightShortage;
  EXPECT_EQ(generator::GetMinKinmuShort(true, false), logged);
  // The log is searched and not compared whole, so text around the report does not matter here.
  EXPECT_TRUE(warningLog().contains(logged)) << warningLog().toStdString();
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).isEmpty());
}

TEST_F(AlertReports, MinKinmuShortShowsWhatItReturns) {
  nightsWithOneShort();
  // When asked to show, the report returns the "no shortage" notice instead of an empty string. A
  // caller that tests for emptiness must therefore pass false.
  EXPECT_EQ(generator::GetMinKinmuShort(false, true), QStringLiteral("不足勤務無し！"));
  shiftColumn(kRowOfNight, model::shiftcol::回数下限, 4);
  ready();
  EXPECT_EQ(generator::GetMinKinmuShort(false, true), kNightShortage);
  // Both calls showed a box, the first one with the notice, in the order of the calls.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            QStringList({QStringLiteral("不足勤務無し！"), kNightShortage}));
}

// Lower-limit condition lines: abbreviation TAB group TAB minimum.
struct GrpCase {
  const char* name;
  QString lines;
  QString expected;
};
void PrintTo(const GrpCase& c, std::ostream* os) { *os << c.name; }

class MinKinmuGrpShort : public AlertReports, public ::testing::WithParamInterface<GrpCase> {};

// Unlike the type report, the limit stands in the heading and each member has a block of its own.
// With minimum 2 and count 1 the shortage reads -1. The caller passes the member text with its row
// number already padded.
QString block(const char* shift, int minimum, int count, const char* member) {
  return QString::fromUtf8(shift) + QStringLiteral("　回数下限：") + QString::number(minimum) +
         QStringLiteral("\r\n　 回数:") + QString::number(count) + QStringLiteral(" 不足:") +
         QString::number(count - minimum) + QStringLiteral("　　") + QString::fromUtf8(member) +
         QStringLiteral("\r\n") + kRule48 + QStringLiteral("\r\n\r\n");
}

// A line whose abbreviation names no shift type: a type deleted since.
QString deletedShift(const char* abbr, const char* group, int minimum) {
  // No member is listed here, only the group the line names and its minimum, followed by the
  // advice to choose the shift again.
  return QStringLiteral("勤務:「") + QString::fromUtf8(abbr) +
         QStringLiteral("」　勤務種別にない略称（削除された勤務）\r\n　Grp:") +
         QString::fromUtf8(group) + QStringLiteral("　回数下限：") + QString::number(minimum) +
         QStringLiteral("\r\n　「個別_勤務回数下限」で勤務を選び直して下さい。\r\n") + kRule48 +
         QStringLiteral("\r\n\r\n");
}

// Members in the order the group collects them: group 3 rows 2
// (sub-group), 3, 5 (sub-group), 6 and 7; group 2 row 2 alone; group 1
// rows 1 and 5 (sub-group), then row 2 of group 2, which it includes.
const GrpCase kGrpCases[] = {
    {"NoLinesNothingShort", QString(), QString()},
    {"OnlyTheGroupsShortMembers", QStringLiteral("夜\t3\t2"),
     block("勤務:2 夜勤", 2, 1, " 3　106:加藤") + block("勤務:2 夜勤", 2, 0, " 5　103:上田") +
         block("勤務:2 夜勤", 2, 0, " 6　107:")},
    {"EachLineWithItsOwnGroupInLineOrder", QStringLiteral("日\t2\t1\r\n夜\t1\t3"),
     block("勤務:1 日勤", 1, 0, " 2　102:井上") + block("勤務:2 夜勤", 3, 2, " 1　101:青木") +
         block("勤務:2 夜勤", 3, 0, " 5　103:上田") + block("勤務:2 夜勤", 3, 2, " 2　102:井上")},
    {"AMemberOfTwoLinesIsReportedForEach", QStringLiteral("夜\t2\t3\r\n夜\t1\t3"),
     block("勤務:2 夜勤", 3, 2, " 2　102:井上") + block("勤務:2 夜勤", 3, 2, " 1　101:青木") +
         block("勤務:2 夜勤", 3, 0, " 5　103:上田") + block("勤務:2 夜勤", 3, 2, " 2　102:井上")},
    {"MinimumOfZeroReportsNobody", QStringLiteral("夜\t3\t0"), QString()},
    {"ReadingStopsAtTheFirstEmptyLine", QStringLiteral("夜\t2\t3\r\n\r\n夜\t3\t9"),
     block("勤務:2 夜勤", 3, 2, " 2　102:井上")},
    {"AShiftOfNoTypeIsNamedOnceAndItsGroupNotListed", QStringLiteral("夕\t2\t1"),
     deletedShift("夕", "2 B班", 1)},
    {"AShiftOfNoTypeGoesBeforeTheOtherLinesShortMembers", QStringLiteral("夜\t2\t3\r\n夕\t3\t2"),
     deletedShift("夕", "3 C班", 2) + block("勤務:2 夜勤", 3, 2, " 2　102:井上")},
};

// For 夜 with group 3 and minimum 2, row 2 has two nights and row 7 three, so both pass; rows 3, 5
// and 6 have one, none and none and are reported.
TEST_P(MinKinmuGrpShort, ReportsEachLinesShortMembers) {
  setRow(1, "NN");
  setRow(2, "NN");
  setRow(3, "N");
  // Row 6 works, but not at night, which shows that only the shift of the condition line is
  // counted.
  setRow(6, "DD");
  setRow(7, "NNN");
  // The condition text is set before ready(), and the report itself takes no argument, so it has
  // to find the lines through the prepared state.
  m_minCountText = GetParam().lines;
  ready();
  EXPECT_EQ(generator::GetMinKinmuGrpShort(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(AlertReports, MinKinmuGrpShort, ::testing::ValuesIn(kGrpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertReports, GrpLineLogsAndShowsLikeTheTypeReport) {
  setRow(1, "N");
  // The arguments are the member's Id, the shift number, the minimum, then the log and show flags.
  const QString text = generator::GetMinKinmuGrpLine(101, kNight, 2, true, true);
  EXPECT_TRUE(text.startsWith(QStringLiteral("「勤務回数下限」不足発生\r\n")));
  // A block ends with a blank line in the group report; the text for a single member stops after
  // the rule, so one CR LF is taken off.
  EXPECT_TRUE(text.endsWith(block("勤務:2 夜勤", 2, 1, " 1　101:青木").chopped(2)));
  EXPECT_TRUE(warningLog().contains(text));
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{text});
  // One night meets a minimum of 1, and a minimum of 0 is met by anything, so both give an empty
  // text.
  EXPECT_EQ(generator::GetMinKinmuGrpLine(101, kNight, 1, false, false), QString());
  EXPECT_EQ(generator::GetMinKinmuGrpLine(101, kNight, 0, false, false), QString());
}

// The compared pair and the chosen pair may have different types: strings are compared in the
// second call and an int is returned.
TEST(IIfEqual, PicksByEquality) {
  EXPECT_EQ(generator::IIfEqual(3, 3, QStringLiteral("a"), QStringLiteral("b")), u"a");
  EXPECT_EQ(generator::IIfEqual(QStringLiteral("x"), QStringLiteral("y"), 1, 2), 2);
}

// The alert check reloads everything from the database and the roster grid:
// the conditions of the sample period are emptied, and every member rests
// on the rest type, which begins no run of days off.
class AllAlert : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so the failure must be looked
    // at here before the database is used.
    if (HasFatalFailure()) return;
    for (const char* table : {"T_Work_要員", "T_Work_組み合せ条件", "T_Work_組み合せ条件_Sub",
                              "T_Work_組み合せ条件_Group", "T_DayBefore_Table", "T_KinsiPattern",
                              "T_HissuPattern", "T_Work_不可", "T_Work_予約"})
      exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    // Zero switches both run limits off; the cases that test a run set their own limit again.
    exec(
        QStringLiteral("UPDATE T_基本設定 SET 連続勤務日数上限=0, 連続休み日数上限=0, "
                       "個人条件_フレックス要員_1=''"));
    ASSERT_GE(load(true), 1);
    // The grid is filled after load() because the member and day counts come from the loaded
    // period.
    for (int m = 1; m <= model::period().Member_Cnt; ++m)
      for (int d = 1; d <= model::period().Day_Cnt; ++d)
        model::SetSheetText(m, d, QStringLiteral("公"), false, kOff);
  }
  QStringList counters() {
    QStringList out;
    // Lets through only the step counters such as "3/11" and drops other status texts.
    static const QRegularExpression counter(QStringLiteral("^\\d+/11$"));
    for (const QString& s : m_ui->texts(QStringLiteral("status")))
      if (counter.match(s).hasMatch()) out << s;
    return out;
  }
  // Takes ten characters, one per result line, where 'x' stands for a marked line. A shorter
  // string would be read past its end.
  static QStringList items(const char* marks) {
    // The order of the labels fixes what each position in a marks string means; position 0 is the
    // staffing line.
    static const char16_t* labels[] = {u"要員確保状況",         u"勤務回数下限",
                                       u"回数下限_Grp",         u"連続勤務上限",
                                       u"連続休み上限",         u"連続勤務禁止パターン",
                                       u"連続勤務必須パターン", u"メンバー組み合わせ必須",
                                       u"フレックス割当",       u"予約勤務"};
    QStringList out;
    for (int k = 0; k < 10; ++k)
      out << (marks[k] == 'x' ? QStringLiteral("▲") : QString()) + u'\t' +
                 QString::fromUtf16(labels[k]);
    return out;
  }
};

TEST_F(AllAlert, MetRosterGivesNoMark) {
  generator::ResultListWindowState seen;
  // The view receives the window state on a change, and the copy in seen is what the later checks
  // look at.
  generator::SetResultListWindowView([&](const auto& w) { seen = w; });
  EXPECT_EQ(generator::ChkAllAlert(true), 0);
  EXPECT_TRUE(seen.visible) << "the window follows the record";
  EXPECT_EQ(seen.lstResult.size(), 10);
  const generator::ResultListWindowState& w = generator::frmリスト結果();
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(w.txtDesc, QStringLiteral("警告は発生していません。"));
  EXPECT_EQ(w.lstResult, items(".........."));
  QStringList expected;
  // There are eleven counted steps for ten result lines, each shown once and in order.
  for (int k = 1; k <= 11; ++k) expected << QString::number(k) + QStringLiteral("/11");
  EXPECT_EQ(counters(), expected);
  // Unloading tells the view that the window is gone and empties the record, so no old list
  // remains.
  generator::UnloadResultListWindow();
  EXPECT_FALSE(seen.loaded);
  EXPECT_TRUE(generator::frmリスト結果().lstResult.isEmpty());
}

TEST_F(AllAlert, ThreeKindsMarkedAndCounted) {
  // Everybody rests on 公, so one 日 required on day 3, one 夜 per member and one 日 per member of
  // group 3 are all unmet: the first three lines.
  exec(QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (1, 3, 1)"));
  exec(QStringLiteral("UPDATE T_勤務種別表 SET 回数下限=1 WHERE [No]=2"));
  db::SetDt(db::keys::T_基本設定::個人条件_勤務回数下限, QStringLiteral("日\t3\t1"));
  EXPECT_EQ(generator::ChkAllAlert(false), 3);
  EXPECT_FALSE(generator::frmリスト結果().visible) << "shown only when asked";
  EXPECT_EQ(generator::ChkAllAlert(true), 3);
  const generator::ResultListWindowState& w = generator::frmリスト結果();
  // The number of marked lines is written as a full-width digit.
  EXPECT_EQ(w.txtDesc, QStringLiteral("３ 個の警告発生！\r\n　　▲の項目クリックで詳細を表示"));
  // This is the second run on the same record; without clearing, the list would hold twenty lines.
  EXPECT_EQ(w.lstResult, items("xxx.......")) << "cleared before it is filled";
}

// Each check marks its own line: the conditions it needs (SQL) and member
// 1's first days on the roster grid.
struct AlertCase {
  const char* name;
  std::vector<const char*> sql;
  std::vector<const char*> cells;
  const char* marks;
  // The default lets cases without settings leave the field out.
  std::vector<std::pair<db::SettingName, QString>> settings = {};
};
void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

class AllAlertChecks : public AllAlert, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AllAlertChecks, MarkTheirOwnLine) {
  for (const char* sql : GetParam().sql) exec(QString::fromUtf8(sql));
  // SQL and settings go straight to the database without another load(), since the check reloads
  // its conditions itself.
  for (const auto& [key, value] : GetParam().settings) db::SetDt(key, value);
  int d = 0;
  // The first text goes to day 1; days beyond the list keep the 公 from SetUp.
  for (const char* text : GetParam().cells)
    model::SetSheetText(1, ++d, QString::fromUtf8(text), false);
  const char* marks = GetParam().marks;
  // The return value is the number of marked lines, derived from the same string, for example 2
  // for "...x.x....".
  EXPECT_EQ(generator::ChkAllAlert(true), static_cast<int>(std::count(marks, marks + 10, 'x')));
  EXPECT_EQ(generator::frmリスト結果().lstResult, items(marks));
}

// Pattern columns hold shift masks, not numbers. In MissingRequiredSuccessor d1=2 is 夜 and d2=4 is
// 半 (shift 3), so 夜 on day 1 followed by 公 on day 2 leaves the pattern unmet. The rest run uses 休
// because 公 would not begin one.
const AlertCase kAlertCases[] = {
    {"StaffShortage",
     {"INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (2, 30, 1)"},
     {},
     "x........."},
    {"TypeLowerLimit", {"UPDATE T_勤務種別表 SET 回数下限=1 WHERE [No]=1"}, {}, ".x........"},
    {"GroupLowerLimit",
     {},
     {},
     "..x.......",
     {{db::keys::T_基本設定::個人条件_勤務回数下限, QStringLiteral("半\t2\t1")}}},
    // A run over the limit is also a cell that breaks the rules.
    {"WorkRunOverLimit", {"UPDATE T_基本設定 SET 連続勤務日数上限=1"}, {"夜", "夜"}, "...x.x...."},
    {"RestRunOverLimit", {"UPDATE T_基本設定 SET 連続休み日数上限=1"}, {"休", "休"}, "....x....."},
    {"MissingRequiredSuccessor",
     {"INSERT INTO T_HissuPattern ([No], d1, d2, Grp) VALUES (1, 2, 4, '')",
      "UPDATE T_基本設定 SET 連続勤務日数上限=5"},
     {"夜"},
     "......x..."},
    {"UnmetCombination",
     {"INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数, 条件No, 努力) VALUES (6, 1, 1, Null, 1)",
      "INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (6, 103)"},
     {},
     ".......x.."},
    {"UnmetFlexStaffing",
     {},
     {},
     "........x.",
     {{db::keys::T_基本設定::個人条件_フレックス要員_2, QStringLiteral("1\r\n2")}}},
};
INSTANTIATE_TEST_SUITE_P(AllAlert, AllAlertChecks, ::testing::ValuesIn(kAlertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reserved day whose cell shows another shift marks the last line, and
// the report names the day, the member and both shifts; a reserved day that
// shows its shift is not named.
TEST_F(AllAlert, AReservedDayShowingAnotherShiftMarksItsLine) {
  exec(QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"));
  exec(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 2, 2)"));
  exec(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 4, 4)"));
  // Must follow the inserts, which it takes over as the reservations to compare with the grid.
  model::TakeStoredReservations();
  // Day 2 is reserved for 夜 but shows 日. Day 4 is reserved for shift 4 and still shows 公 from
  // SetUp, so it is held.
  model::SetSheetText(1, 2, QStringLiteral("日"), false);
  EXPECT_EQ(generator::ChkAllAlert(true), 1);
  EXPECT_EQ(generator::frmリスト結果().lstResult, items(".........x"));
  EXPECT_EQ(generator::GetUnheldReservations(),
            QStringLiteral("04/02(火)　101:青木　予約:夜　勤務:日\r\n"));
}

}  // namespace
