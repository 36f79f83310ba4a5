/*
 * Checks the evaluation report from its smallest pieces up to a complete run. The formatting and
 * mark tests pass values straight to the generator functions, while the Report tests fill the
 * global period state, recount the sums and compare the built text character by character. A
 * comparison needs a fixed order: write the old roster, take the snapshot, write the new roster,
 * then build the report. The Dispersion tests load a period through the database fixture, run
 * AnalyzeDispersion and look at what reached the message window, the log file and the control
 * window. The scripted clock makes elapsed times exact.
 */
#include <gtest/gtest.h>

#include "common/control_window.h"
#include "common/cp932.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/setup_checks.h"
#include "generator/eval_report.h"
#include "generator/generator_state.h"
#include "generator/memory_dump.h"
#include "model/run_counting.h"
#include "support/period_db_fixture.h"
#include "support/period_fixture.h"

namespace {

QString sp(int n) { return QString(n, u' '); }
// Already ends with its line break, so the expected texts add it without line().
const QString kRule = sp(5) + QString(45, u'-') + QStringLiteral("\r\n");

struct AlignedCase {
  const char* name;
  float value;
  const char* expected;
};
// Makes GoogleTest print the case name in its messages instead of the bytes of the struct.
void PrintTo(const AlignedCase& c, std::ostream* os) { *os << c.name; }

class Aligned : public ::testing::TestWithParam<AlignedCase> {};

TEST_P(Aligned, CutsToFourAndThreeCharacters) {
  EXPECT_EQ(generator::FormatAligned(GetParam().value, 4, 3),
            QString::fromUtf8(GetParam().expected));
}

const AlignedCase kAlignedCases[] = {
    {"SevenDecimals", 0.1234567f, "   0.123"},
    {"OneDecimal", 12.5f, "  12.5  "},
    {"Whole", 3, "   3.0  "},
    {"CutNotRounded", 2.9999f, "   2.999"},
    {"Negative", -0.5f, "  -0.5  "},
    {"FiveIntegerDigits", 12345.5f, "2345.5  "},
    {"LargeExponent", 1e20f, "E+20.0  "},
    {"SmallExponent", 1e-7f, "E-07.0  "},
};
INSTANTIATE_TEST_SUITE_P(EvalReport, Aligned, ::testing::ValuesIn(kAlignedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EvalReport, FormatEvalCellReadsTheTextAndPadsBehind) {
  // The aligned number takes 8 characters and the width of 10 adds two blanks behind it. An empty
  // Variant reads as 0.
  EXPECT_EQ(generator::FormatEvalCell(vb::Variant(), 10), QStringLiteral("   0.0    "));
  EXPECT_EQ(generator::FormatEvalCell(QStringLiteral("1.5"), 10), QStringLiteral("   1.5    "));
  // A negative width gives an empty string rather than an error.
  EXPECT_EQ(generator::FormatEvalCell(1.5, -10), QString());
}

struct MarkCase {
  const char* name;
  vb::Variant before, after;
  const char* mark;
  double roundedBefore, roundedAfter;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class Mark : public ::testing::TestWithParam<MarkCase> {};

// A pair that differs only beyond the third decimal counts as unchanged: 1.2344 and 1.2341 both
// become 1.234. Ties go to the even digit, so 0.0125 becomes 0.012 and 0.0135 becomes 0.014.
TEST_P(Mark, ComparesValuesRoundedToThreeDecimals) {
  const MarkCase& c = GetParam();
  // ChangeMark writes the rounded values back into its arguments, so it gets copies and these are
  // checked afterwards.
  vb::Variant before = c.before, after = c.after;
  EXPECT_EQ(generator::ChangeMark(before, after), QString::fromUtf8(c.mark));
  EXPECT_EQ(before.toDouble(), c.roundedBefore);
  EXPECT_EQ(after.toDouble(), c.roundedAfter);
}

const MarkCase kMarkCases[] = {
    {"Rose", 1.0f, 2.0f, "▲", 1, 2},
    {"Fell", 2.5f, 1.25f, "▽", 2.5, 1.25},
    {"SameAfterRounding", 1.2344, 1.2341, "  ", 1.234, 1.234},
    {"HalfToEven", 0.0125, 0.0135, "▲", 0.012, 0.014},
    {"EmptyReadsZero", vb::Variant(), 0.0004, "  ", 0, 0},
    {"PieceOfText", QStringLiteral("0.5"), 0.25f, "▽", 0.5, 0.25},
};
INSTANTIATE_TEST_SUITE_P(EvalReport, Mark, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two members on the work type 日 (No 1) for 3 and 5 of 8 days, the rest
// type 公 beside it; no holidays and no one-day runs.
class Report : public ::testing::Test {
 protected:
  // The period and generator states are global, so both are reset before types, members and roster
  // are set up. The weights go in last, after the roster has been counted.
  void SetUp() override {
    model::resetPeriod();
    generator::resetState();
    testsupport::setShiftTypes({{1, "日勤", "日", 1, 8, {}, {}}, {2, "公休", "公", 0, 0, {}, {}}});
    testsupport::setMembers({{101, "青木", -1, 0}, {102, "井上", -1, 0}});
    roster("011100000");
    model::PeriodState& p = model::period();
    p.RosterYear = 2024;
    p.RosterMonth = 4;
    // With weight 1 the counts of 3 and 5 give a deviation of 0.5, the figure that recurs in the
    // expected reports.
    p.ShiftWeight[1] = p.ShiftWeight[2] = 1;
    p.WeightTotalDays = 7;
    p.WeightEachDaysNow = p.WeightEachDays = p.WeightHolidayWorkNow = p.WeightHolidayWork = 10;
    p.WeightRestWeekdayNow = 10;
    p.WeightSingleWorkTotalNow = p.WeightSingleRestTotalNow = 1;
    p.WeightSingleWorkSpreadNow = p.WeightSingleRestSpreadNow = 1;
  }
  // Leaves no types, members or weights behind in the global state for tests that run later.
  void TearDown() override { model::resetPeriod(); }
  // The first member's days; the second works days 1 .. 5.
  static void roster(const char* first) {
    // Position 0 of each string stands before day 1, so "011100000" means work on days 1 to 3. The
    // sums are recounted right after, because the report would otherwise use the counts of the
    // previous roster.
    testsupport::setRoster({first, "011111000"});
    model::CalcMemberSum();
  }
  // Makes 日 the priority shift, with weight 3 for this period and 10 for the cumulative figure.
  // This fills the weight column of its per-shift lines and adds both terms to the weighted total.
  static void priority() {
    model::PeriodState& p = model::period();
    p.PriorityShift = 1;
    p.PriorityRateNow = 3;
    p.PriorityRate = 10;
  }

  ui::ScopedScriptedUi m_ui;
};

QString line(const QString& text) { return text + QStringLiteral("\r\n"); }

TEST_F(Report, WithoutComparison) {
  // Measured from a start of 0, 125250 ms is 2 minutes and 5.25 seconds.
  m_ui->clockMs = 125250;
  const QString head =
      line(sp(24) + QStringLiteral("　解析値  ") + QStringLiteral("  荷重")) + kRule;
  // The weighted total of 10.0 is 0.5 × 10 for this period plus 0.5 × 10 cumulative; holiday work
  // and one-day runs add 0. The line with weight 7 is shown but not summed, as 0.5 × 7 would raise
  // the total to 13.5.
  const QString expected =
      line(QStringLiteral("処理時間 2分5.25秒")) + head +
      line(sp(9) + QStringLiteral("【荷重分散計】 ") + QStringLiteral("  10.0    ") + sp(6)) +
      line(QString()) +
      line(sp(16) + QStringLiteral("[累計]　") + QStringLiteral("   0.5    ") + sp(5) + u'7') +
      line(sp(6) + QStringLiteral("個別勤務計 今期 　") + QStringLiteral("   0.5    ") + sp(4) +
           QStringLiteral("10")) +
      line(sp(16) + QStringLiteral("[累計]　") + QStringLiteral("   0.5    ") + sp(4) +
           QStringLiteral("10")) +
      line(sp(8) + QStringLiteral("休日出勤 今期 　") + QStringLiteral("   0.0    ") + sp(4) +
           QStringLiteral("10")) +
      line(sp(16) + QStringLiteral("[累計]　") + QStringLiteral("   0.0    ") + sp(4) +
           QStringLiteral("10")) +
      line(QString()) +
      line(sp(19) + QStringLiteral("今期 ") + QStringLiteral("　解析値  ") +
           QStringLiteral("  荷重")) +
      kRule +
      line(sp(8) + QStringLiteral("1：日(日勤)") + sp(5) + QStringLiteral("   0.5    ") + sp(6)) +
      line(QString()) +
      line(sp(18) + QStringLiteral("[累計]") + QStringLiteral("　解析値  ") +
           QStringLiteral("  荷重")) +
      kRule +
      line(sp(8) + QStringLiteral("1：日(日勤)") + sp(5) + QStringLiteral("   0.5    ") + sp(6)) +
      line(QString()) + line(QString()) +
      line(QStringLiteral("  --- 単勤(1日だけの勤務)、単休(1日だけの休み) ---")) + line(QString()) +
      head +
      line(sp(12) + QStringLiteral("総数 単勤   ") + QStringLiteral("   0      ") + sp(5) + u'1') +
      line(sp(17) + QStringLiteral("単休   ") + QStringLiteral("   0      ") + sp(5) + u'1') +
      line(sp(12) + QStringLiteral("分散 単勤   ") + QStringLiteral("   0.0    ") + sp(5) + u'1') +
      line(sp(17) + QStringLiteral("単休   ") + QStringLiteral("   0.0    ") + sp(5) + u'1');
  EXPECT_EQ(generator::BuildEvalReport(0, nullptr, false, QString()), expected);
}

TEST_F(Report, ComparedWithASnapshot) {
  priority();
  // The old state: the first member works one day against the second's five. It must be counted
  // and stored before the roster is changed below, since the snapshot keeps the figures of the
  // moment it is taken.
  roster("010000000");
  generator::EvalSnapshot before;
  generator::TakeEvalSnapshot(before);
  EXPECT_EQ(before.now[2].toString(), QStringLiteral(",1,0,"));
  EXPECT_EQ(before.total[2].toString(), QStringLiteral(",1,0,"));
  roster("011100000");
  m_ui->clockMs = 1500;
  const QString head = line(sp(24) + QStringLiteral("　更新後  ") + QStringLiteral("　更新前  ") +
                            QStringLiteral("  荷重") + QStringLiteral("  増減")) +
                       kRule;
  // The mark takes two columns, so four blanks and the mark fill the same space as the six blanks
  // of an unchanged line.
  const QString fell = sp(4) + QStringLiteral("▽");
  // New value first, old value second. The gap between the members shrinks from 5 - 1 = 4 days to
  // 5 - 3 = 2, which halves the deviation.
  const QString halfFromOne = QStringLiteral("   0.5    ") + QStringLiteral("   1.0    ");
  const QString zeros = QStringLiteral("   0.0    ") + QStringLiteral("   0.0    ");
  // The priority weights now count too: 0.5 × (10 + 10 + 3 + 10) = 16.5 after the change and 1.0 ×
  // 33 = 33.0 before it.
  const QString expected =
      line(QStringLiteral("前置き処理時間 0.5秒")) + head +
      line(sp(9) + QStringLiteral("【荷重分散計】 ") + QStringLiteral("  16.5    ") +
           QStringLiteral("  33.0    ") + sp(6) + fell) +
      line(QString()) +
      line(sp(16) + QStringLiteral("[累計]　") + halfFromOne + sp(5) + u'7' + fell) +
      line(sp(6) + QStringLiteral("個別勤務計 今期 　") + halfFromOne + sp(4) +
           QStringLiteral("10") + fell) +
      line(sp(16) + QStringLiteral("[累計]　") + halfFromOne + sp(4) + QStringLiteral("10") +
           fell) +
      line(sp(8) + QStringLiteral("休日出勤 今期 　") + zeros + sp(4) + QStringLiteral("10") +
           sp(6)) +
      line(sp(16) + QStringLiteral("[累計]　") + zeros + sp(4) + QStringLiteral("10") + sp(6)) +
      line(QString()) +
      line(sp(19) + QStringLiteral("今期 ") + QStringLiteral("　更新後  ") +
           QStringLiteral("　更新前  ") + QStringLiteral("  荷重") + QStringLiteral("  増減")) +
      kRule +
      line(sp(8) + QStringLiteral("1：日(日勤)") + sp(5) + halfFromOne + sp(5) + u'3' + fell) +
      line(QString()) +
      line(sp(18) + QStringLiteral("[累計]") + QStringLiteral("　更新後  ") +
           QStringLiteral("　更新前  ") + QStringLiteral("  荷重") + QStringLiteral("  増減")) +
      kRule +
      line(sp(8) + QStringLiteral("1：日(日勤)") + sp(5) + halfFromOne + sp(4) +
           QStringLiteral("10") + fell) +
      line(QString()) + line(QString()) +
      line(QStringLiteral("  --- 単勤(1日だけの勤務)、単休(1日だけの休み) ---")) + line(QString()) +
      head +
      line(sp(12) + QStringLiteral("総数 単勤   ") + QStringLiteral("   0         0      ") +
           sp(5) + u'1' + sp(6)) +
      line(sp(17) + QStringLiteral("単休   ") + QStringLiteral("   0         0      ") + sp(5) +
           u'1' + sp(6)) +
      line(sp(12) + QStringLiteral("分散 単勤   ") + zeros + sp(5) + u'1' + sp(6)) +
      line(sp(17) + QStringLiteral("単休   ") + zeros + sp(5) + u'1' + sp(6));
  // The clock stands at 1500 and the start is 1000, which gives 0.5 seconds. The last argument is
  // put directly in front of 処理時間.
  EXPECT_EQ(generator::BuildEvalReport(1000, &before, true, QStringLiteral("前置き")), expected);
}

// The cumulative line after the value line shows the value the mark rounded.
TEST_F(Report, SecondCumulativeLineShowsTheRoundedValue) {
  model::period().ShiftWeight[1] = 5.9998f;  // ShiftDevTotal = 1 × 5.9998 / 2 = 2.9999
  const QStringList lines =
      generator::BuildEvalReport(0, nullptr, false, QString()).split(QStringLiteral("\r\n"));
  // Index 5 is the first cumulative line after time, heading, rule, total and blank line. It still
  // shows 2.9999 cut to 2.999; by index 7 the value has been rounded to three decimals and reads
  // 3.0.
  EXPECT_EQ(lines[5],
            sp(16) + QStringLiteral("[累計]　") + QStringLiteral("   2.999  ") + sp(5) + u'7');
  EXPECT_EQ(lines[7], sp(16) + QStringLiteral("[累計]　") + QStringLiteral("   3.0    ") + sp(4) +
                          QStringLiteral("10"));
}

struct TimeCase {
  const char* name;
  qint64 elapsedMs;
  const char* text;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

// Deriving from Report gives each time case the same small roster, so a full report can be built
// although only its first line is checked.
class ProcessingTime : public Report, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ProcessingTime, ShowsMinutesAndUpToThreeDecimals) {
  // A start other than 0 shows that the difference is reported, not the clock itself. The minutes
  // are left out below 60 seconds, and whole seconds keep one decimal: 3000 ms gives 3.0秒.
  m_ui->clockMs = 5000 + GetParam().elapsedMs;
  const QString report = generator::BuildEvalReport(5000, nullptr, false, QString());
  EXPECT_EQ(report.section(QStringLiteral("\r\n"), 0, 0), QString::fromUtf8(GetParam().text));
}

const TimeCase kTimeCases[] = {
    {"MinutesAndSeconds", 125250, "処理時間 2分5.25秒"},
    {"HalfASecond", 500, "処理時間 0.5秒"},
    {"WholeSeconds", 3000, "処理時間 3.0秒"},
    {"Milliseconds", 61001, "処理時間 1分1.001秒"},
};
INSTANTIATE_TEST_SUITE_P(EvalReport, ProcessingTime, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The priority block sits between the holiday weights and those for one-day runs. It brings its
// own closing blank line, so an empty string leaves no gap.
QString weightListing(const QString& priorityBlock) {
  return line(QStringLiteral("  ■分散値計算 荷重パラメータ ■ =====================")) +
         line(QString()) + line(sp(23) + QStringLiteral("荷重") + sp(11) + QStringLiteral("荷重")) +
         line(sp(4) + QString(50, u'-')) +
         line(QStringLiteral("   　今期  各勤務日数：  10　 [累計]：  10")) +
         line(QStringLiteral("   　　　　　休日勤務：  10　       ：  10")) +
         line(QStringLiteral("   　　　　　休み曜日：  10")) + line(QString()) + priorityBlock +
         line(sp(12) + QStringLiteral("総数 単勤：   1")) +
         line(sp(12) + QStringLiteral("　　 単休：   1")) +
         line(sp(12) + QStringLiteral("分散 単勤：   1")) +
         line(sp(12) + QStringLiteral("　　 単休：   1")) + line(QString());
}

TEST_F(Report, WeightListingWithoutPriorityShift) {
  EXPECT_EQ(generator::BuildWeightListing(), weightListing(QString()));
}

TEST_F(Report, WeightListingWithPriorityShift) {
  priority();
  const QString block = line(sp(8) + QStringLiteral("優先勤務　1：日(日勤)")) +
                        line(sp(23) + QStringLiteral("   3         ：  10")) + line(QString());
  EXPECT_EQ(generator::BuildWeightListing(), weightListing(block));
  // The weights line up under the headings, counted in CP932 bytes.
  const QStringList lines = generator::BuildWeightListing().split(QStringLiteral("\r\n"));
  // Japanese characters count as two bytes in CP932, so a character count would miss the column.
  // The text before the first weight must fill 23 bytes, the indent of the 荷重 heading.
  EXPECT_EQ(common::ByteLen(lines[4].left(lines[4].indexOf(QStringLiteral("  10")))), 23);
}

TEST_F(Report, HeaderAndRule) {
  EXPECT_EQ(generator::RuleLine(QStringLiteral("="), 3), QStringLiteral("     ===\r\n"));
  // A title ends at column 24, with full-width characters counted as two: 20 blanks and the four
  // columns of 表題. Untitled headings in the reports above use 24 blanks instead, so the value
  // columns line up.
  EXPECT_EQ(generator::EvalReportHeader(false, QStringLiteral("表題")),
            sp(20) + QStringLiteral("表題　解析値    荷重\r\n"));
}

}  // namespace

namespace {

// Runs AnalyzeDispersion against a loaded period and a headless control window that records menu
// states and window orders.
class Dispersion : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    ui::installControlWindow(&m_window);
  }
  void TearDown() override {
    // Unhooked before the base teardown, because the installed pointer refers to a member of this
    // fixture and must not outlive it.
    ui::installControlWindow(nullptr);
    PeriodDb::TearDown();
  }
  QString logText() const {
    QFile f(m_dir.path() + QStringLiteral("/log/log_result.txt"));
    // The log is written in CP932 and must be decoded before comparing. A log that cannot be
    // opened reads as empty, so the comparison with the report fails.
    return f.open(QIODevice::ReadOnly) ? cp932::decode(f.readAll()) : QString();
  }
  ui::HeadlessControlWindow m_window;
};

// Both entries show and log the same report of the roster on the screen, and
// the window goes behind the others while background mode is checked.
TEST_F(Dispersion, ShowsLogsAndOrdersTheWindow) {
  ASSERT_GT(load(), 0);
  // Disabled first, so the later check proves that the run itself enables the log menu.
  m_window.setMenuEnabled(QStringLiteral("mnu実行結果ログ表示"), -1, false);
  generator::AnalyzeDispersion(false);
  // Checked between the two calls, so the first must put the window on top and the second behind;
  // the recorded orders are compared in that sequence.
  m_window.setMenuChecked(QStringLiteral("mnuBackGround"), -1, true);
  generator::AnalyzeDispersion(true);
  const QStringList shown = m_ui->texts(QStringLiteral("messageWindow"));
  ASSERT_EQ(shown.size(), 2);
  const QString report = common::splitMsgBoxParam(shown[0]).text;
  EXPECT_EQ(common::splitMsgBoxParam(shown[1]).text, report);
  EXPECT_TRUE(report.startsWith(QStringLiteral("処理時間 0.0秒\r\n")));
  // The weight listing closes the report, after one blank line.
  EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n\r\n") + generator::BuildWeightListing()));
  EXPECT_EQ(common::splitMsgBoxParam(shown[0]).title, QStringLiteral("処理結果"));
  EXPECT_TRUE(logText().startsWith(report));
  EXPECT_TRUE(m_window.menuEnabled(QStringLiteral("mnu実行結果ログ表示"), -1));
  EXPECT_EQ(m_window.orders,
            (QList<ui::WindowOrder>{ui::WindowOrder::OnTop, ui::WindowOrder::Behind}));
  EXPECT_EQ(model::period().AllSecured, -1);
}

// In debug mode the report ends with the memory dump, shown and logged.
TEST_F(Dispersion, DebugModeAppendsTheMemoryDump) {
  ASSERT_GT(load(), 0);
  // Set before the call, since the dump is added while the report is put together.
  shell::state().DebugMode = -1;
  generator::AnalyzeDispersion(false);
  const QStringList shown = m_ui->texts(QStringLiteral("messageWindow"));
  ASSERT_EQ(shown.size(), 1);
  const QString report = common::splitMsgBoxParam(shown[0]).text;
  // The dump is built a second time here, so the match also relies on the run leaving the dumped
  // state unchanged after its own dump.
  EXPECT_TRUE(report.endsWith(generator::BuildWeightListing() + generator::GetMemoryDump()));
  EXPECT_TRUE(logText().startsWith(report));
}

}  // namespace
