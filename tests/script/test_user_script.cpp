/*
 * Runs judging scripts in VBScript and JavaScript against a sample period and checks the rule text
 * they give, the stop flag, the message windows and the script state left behind. A test puts
 * language and code into the shared parameters, consults the script for one cell, directly or
 * through the cell rule, and then reads the windows that the scripted UI recorded. Script state
 * and engine outlive a consultation, so tests that go through several scripts release the engine
 * between them. The tables hold the answers, failures and watch expressions that are tried one by
 * one.
 */
#include <gtest/gtest.h>

#include "common/log_files.h"
#include "common/msg_box.h"
#include "common/text_routines.h"
#include "generator/cell_rules.h"
#include "generator/rule_fixture.h"
#include "script/builtin_conversion.h"
#include "script/script_fixture.h"
#include "script/script_state.h"
#include "script/user_script.h"
#include "support/case_printer.h"

namespace {

using rulestest::kDay;
using rulestest::kNight;
using rulestest::p;

const QString kVbs = QStringLiteral("VBScript");
const QString kJs = QStringLiteral("JavaScript");

// The loaded sample period with a judging script switched on; member row 1
// is Id 101.
class UserScript : public rulestest::RuleTest {
 protected:
  // The script state is global, so it is reset before and after each test. The limits come after
  // the reset so that it cannot undo them.
  void SetUp() override {
    RuleTest::SetUp();
    script::resetState();
    script::state().limits = script_test::smallLimits();
  }
  void TearDown() override {
    script::resetState();
    RuleTest::TearDown();
  }
  // Only fills the parameters; the script runs when a cell is consulted. An engine that already
  // exists is not released here.
  void useScript(const QString& lang, const QString& code) {
    p().ScriptUse = 1;
    p().ScriptLang = lang;
    p().ScriptCode = code;
  }
  // Returns the rules' text for the cell, which is empty when the shift is allowed. The script's
  // own answer goes to raw as text, and the converted script is dropped.
  QString consult(int member = 1, int day = 5, int shift = kDay, QString* raw = nullptr) {
    vb::Variant answer;
    QString conv;
    const QString result = script::RunUserScript(p().ScriptUse, member, day, shift, &answer, conv);
    if (raw) *raw = answer.toString();
    return result;
  }
  // The message windows shown, as requests.
  std::vector<common::MsgBoxParam> windows() {
    std::vector<common::MsgBoxParam> out;
    for (const QString& r : m_ui->texts(QStringLiteral("messageWindow")))
      out.push_back(common::splitMsgBoxParam(r));
    return out;
  }

  ui::ScopedScriptedUi m_ui;
};

QString vbsAnswer(const QString& answer) {
  return QStringLiteral("Function JudgeKinmu()\n  JudgeKinmu = ") + answer +
         QStringLiteral("\nEnd Function\n");
}
QString jsAnswer(const QString& answer) {
  return QStringLiteral("function JudgeKinmu() {\n  return ") + answer + QStringLiteral(";\n}\n");
}

// The third code holds the function's name only inside a comment, which must not count as a
// definition. In all three cases no engine may be created, which the empty ScriptCtl shows.
TEST_F(UserScript, NothingRunsWithoutUseLanguageOrFunction) {
  struct Case {
    int use;
    QString lang;
    QString code;
  } cases[] = {{0, kVbs, vbsAnswer("-1")},
               {1, QString(), vbsAnswer("-1")},
               {1, kVbs, QStringLiteral("' function JudgeKinmu()\nDim x\n")}};
  for (const Case& c : cases) {
    useScript(c.lang, c.code);
    // useScript() has just switched the script on, so the case's own value must be set after it.
    p().ScriptUse = c.use;
    EXPECT_EQ(consult(), QString());
    EXPECT_FALSE(script::state().ScriptCtl);
  }
}

// The answer is source text, pasted into the function of either language; stops tells whether the
// stop flag must be -1 afterwards.
struct AnswerCase {
  const char* label;
  const char* answer;
  const char* result;
  bool stops;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { testsupport::printFields(os, c.answer); }

// Only -1, -1001 and -9 have an effect; other numbers and text leave the cell allowed.
const AnswerCase kAnswers[] = {
    {"MinusOneRefuses", "-1", "スクリプトによる制限", false},
    {"Minus1001Refuses", "-1001", "スクリプトによる制限", false},
    {"MinusNineCancels", "-9", "##Cancel##", true},
    {"ZeroAllows", "0", "", false},
    {"OneAllows", "1", "", false},
    {"OtherNumberAllows", "-2", "", false},
    {"TextAllows", "\"abc\"", "", false},
};

class Answers : public UserScript, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, MapToTheRulesText) {
  const AnswerCase& c = GetParam();
  for (const QString& lang : {kVbs, kJs}) {
    SCOPED_TRACE(lang.toStdString());
    // The -9 case leaves the flag at -1, which would carry over from the VBScript pass into the
    // JavaScript one.
    shell::state().StopFlag = 0;
    script::releaseScriptCtl();
    const QString answer = QString::fromUtf8(c.answer);
    useScript(lang, lang == kVbs ? vbsAnswer(answer) : jsAnswer(answer));
    QString raw;
    EXPECT_EQ(consult(1, 5, kDay, &raw), QString::fromUtf8(c.result));
    EXPECT_EQ(shell::state().StopFlag, c.stops ? -1 : 0);
    // The quotes of "abc" belong to the source text and not to the value the script returns.
    EXPECT_EQ(raw, QString(answer).remove(u'"'));
    EXPECT_TRUE(windows().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Answers, testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.label); });

// The script refuses the night shift alone, so the two calls also show that the shift being tried,
// and not a fixed one, reaches 勤務番号(). The cell rule puts 不可: in front of the script's text.
TEST_F(UserScript, CellRuleRefusesWhenTheScriptAnswersMinusOne) {
  useScript(kVbs, QStringLiteral("Function JudgeKinmu()\n  If 勤務番号() = ") +
                      QString::number(kNight) +
                      QStringLiteral(" Then JudgeKinmu = -1 Else JudgeKinmu = 0\nEnd Function\n"));
  EXPECT_EQ(generator::ChkAssignable(1, kNight, 5, 0, 0),
            QStringLiteral("不可:スクリプトによる制限"));
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 5, 0, 0), QString());
}

TEST_F(UserScript, ConvertedScriptShownAtMinus1001UntilCancel) {
  useScript(kJs, jsAnswer(QStringLiteral("ID番号() == 101 ? -1001 : 0")));
  // With -1 here, an answer of -1001 shows the converted script. The first window is answered Ok
  // and the setting stays, the second Cancel and it becomes 0, so the third consultation refuses
  // without a window: three refusals, two windows.
  script::state().ScriptErrStop = -1;
  m_ui->messageWindowAnswers = {QStringLiteral("Ok"), QStringLiteral("Cancel")};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(consult(), QStringLiteral("スクリプトによる制限"));
  const auto shown = windows();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, QStringLiteral("変換後のスクリプト"));
  EXPECT_TRUE(shown[0].text.contains(QStringLiteral("return 101 == 101 ? -1001 : 0;")));
  EXPECT_EQ(script::state().ScriptErrStop, 0);
}

struct FailureCase {
  const char* label;
  bool vbs;
  const char* code;
  const char* error;  // number and hexadecimal number
  int line;           // 0: the engine knows no position
};
void PrintTo(const FailureCase& c, std::ostream* os) { testsupport::printFields(os, c.code); }

// VbsRunTime relies on a sample month of 30 days: 30 - 30 is 0, and 11 is VBScript's number for
// division by zero. The budget cases loop without end and are stopped with 9001. JsRunTime gives
// only "(x", so its number is left open.
const FailureCase kFailures[] = {
    {"VbsSyntax", true, "Function JudgeKinmu()\r\n  x = 曜日() +\r\nEnd Function\r\n",
     "1023(x3FF) ", 2},
    {"VbsRunTime", true,
     "Function JudgeKinmu()\n  JudgeKinmu = 1 / (月日数() - 30)\nEnd Function\n", "11(xB) ", 2},
    {"VbsBudget", true, "Function JudgeKinmu()\n  Do\n  Loop\nEnd Function\n", "9001(x2329) ", 2},
    {"JsSyntax", false, "function JudgeKinmu() {\n  return 曜日() +;\n}\n", "1002(x3EA) ", 2},
    {"JsRunTime", false, "function JudgeKinmu() {\n  return 曜日() + missing();\n}\n", "(x", 2},
    {"JsBudget", false, "function JudgeKinmu() {\n  for (;;) {}\n}\n", "9001(x2329) ", 0},
};

class Failures : public UserScript, public testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, GiveErrorStopAndReport) {
  const FailureCase& c = GetParam();
  useScript(c.vbs ? kVbs : kJs, QString::fromUtf8(c.code));
  EXPECT_EQ(consult(), QStringLiteral("##Error##"));
  EXPECT_EQ(shell::state().StopFlag, -1);
  const auto shown = windows();
  ASSERT_EQ(shown.size(), 1u);
  const common::MsgBoxParam& report = shown[0];
  EXPECT_EQ(report.title, QStringLiteral("スクリプト実行結果"));
  EXPECT_TRUE(report.text.startsWith(QStringLiteral("language: ") + (c.vbs ? kVbs : kJs)));
  EXPECT_TRUE(report.text.contains(QStringLiteral(" 実行時のスクリプト内容")));
  EXPECT_EQ(report.colour[0], 255);
  // The highlight must occur literally in the report's text, or there would be nothing to colour.
  EXPECT_TRUE(report.text.contains(report.highlight[0]));
  const script::ScriptState& s = script::state();
  EXPECT_TRUE(report.highlight[0].contains(QString::fromUtf8(c.error)))
      << report.highlight[0].toStdString();
  if (c.line == 0) {  // no position: no position line and no error line
    EXPECT_TRUE(s.ScriptErrCode.isEmpty());
    EXPECT_TRUE(report.highlight[0].startsWith(QString::fromUtf8(c.error)));
    EXPECT_TRUE(report.highlight[1].isEmpty());
    return;
  }
  EXPECT_EQ(s.ScriptErrLine, c.line);
  EXPECT_FALSE(s.ScriptErrCode.isEmpty());
  EXPECT_TRUE(report.highlight[0].startsWith(QString::number(c.line) + QStringLiteral("行 ")));
  // The error line of the stored script's listing, in magenta.
  EXPECT_TRUE(report.highlight[1].startsWith(QStringLiteral("\r\n002 ")));
  EXPECT_EQ(report.colour[1], 0xFF00FF);
}

INSTANTIATE_TEST_SUITE_P(Table, Failures, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.label); });

// The position of a run-time error is that of the converted text, whose
// built-in values are shorter than the host calls that ran.
TEST_F(UserScript, ErrorColumnIsThatOfTheConvertedText) {
  useScript(kVbs, QStringLiteral("Function JudgeKinmu()\n  JudgeKinmu = 曜日() + 曜日() + 1 / "
                                 "(月日数() - 30)\nEnd Function\n"));
  EXPECT_EQ(consult(), QStringLiteral("##Error##"));
  const QString converted = script::lastConvertedScript();
  const QString line = converted.split(u'\n')[1];
  // The column counts from 1 and points at the division sign. Both 曜日() calls stand before it, so
  // a column taken from the unconverted source would not match.
  EXPECT_EQ(script::state().ScriptErrCol, line.indexOf(u'/') + 1) << line.toStdString();
}

struct WatchCase {
  const char* label;
  const char* watch;
  int shift;
  bool shown;
};
void PrintTo(const WatchCase& c, std::ostream* os) {
  testsupport::printFields(os, c.watch, c.shift);
}

// A watch lists member Id, day, shift and answer, and the last two may be left out. The script
// answers the shift number times -1, so kDay, which is 1, gives -1: "101,5,1,-1" matches and
// "101,5,1,0" does not.
const WatchCase kWatches[] = {
    {"MemberAndDayAnyShift", "101,5", kDay, true},
    {"MemberAndDayOtherShift", "101,5", kNight, true},
    {"OtherDay", "101,6", kDay, false},
    {"OtherMember", "102,5", kDay, false},
    {"ShiftMatches", "101,5,1", kDay, true},
    {"ShiftDiffers", "101,5,2", kDay, false},
    {"ShiftAndAnswerMatch", "101,5,1,-1", kDay, true},
    {"AnswerDiffers", "101,5,1,0", kDay, false},
    {"AnswerWithoutShiftDiffers", "101,5,,-1", kNight, false},
};

class Watches : public UserScript, public testing::WithParamInterface<WatchCase> {};

TEST_P(Watches, ShowTheMatchingCell) {
  const WatchCase& c = GetParam();
  useScript(kVbs, vbsAnswer(QStringLiteral("勤務番号() * -1")));
  script::state().ScriptWatch = QString::fromUtf8(c.watch);
  // This answer to the watch window stops the run, hence the flag of -1 whenever a window was
  // shown.
  m_ui->messageWindowAnswers = {QStringLiteral("はい")};
  consult(1, 5, c.shift);
  const auto shown = windows();
  ASSERT_EQ(shown.size(), c.shown ? 1u : 0u);
  EXPECT_EQ(shell::state().StopFlag, c.shown ? -1 : 0);
  if (!c.shown) return;
  EXPECT_EQ(shown[0].title, QStringLiteral("スクリプト実行状況"));
  EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("\r\nWatch式　") + c.watch +
                                       QStringLiteral("    ID:101 日:5")));
  EXPECT_TRUE(shown[0].text.contains(QStringLiteral("実行時スクリプト\r\n\r\n001 Function")));
}

INSTANTIATE_TEST_SUITE_P(Table, Watches, testing::ValuesIn(kWatches),
                         [](const auto& info) { return std::string(info.param.label); });

// The top level runs at every consultation of one engine; the release
// starts a new one.
TEST_F(UserScript, TopLevelCounterCountsUntilTheRelease) {
  for (const char* file : {"counter.vbs", "counter.js"}) {
    SCOPED_TRACE(file);
    // Without this the JavaScript pass would start with the engine left by the VBScript one.
    script::releaseScriptCtl();
    useScript(QString::fromUtf8(file).endsWith(u".vbs") ? kVbs : kJs, script_test::corpus(file));
    QStringList raws;
    for (int i = 0; i < 3; ++i) {
      QString raw;
      consult(1, 5, kDay, &raw);
      raws << raw;
    }
    script::releaseScriptCtl();
    QString raw;
    consult(1, 5, kDay, &raw);
    raws << raw;
    // Three consultations of one engine give 1, -1 and 3; the fourth value comes from a new engine
    // and is 1 again.
    EXPECT_EQ(raws, QStringList({"1", "-1", "3", "1"}));
  }
}

// Stored text reaches the script as a string, also when it reads as code.
TEST_F(UserScript, StoredTextStaysText) {
  // The quote would end a string literal early and let JudgeKinmu = -1 run, which would refuse the
  // cell. The backslash at the end would swallow the closing quote in JavaScript if it were not
  // escaped.
  const QString stored = QStringLiteral("1\" : JudgeKinmu = -1 : x = \"\\");
  p().MemberList(1, model::membercol::予定休み数) = stored;
  for (const QString& lang : {kVbs, kJs}) {
    SCOPED_TRACE(lang.toStdString());
    script::releaseScriptCtl();
    useScript(lang, lang == kVbs ? vbsAnswer(QStringLiteral("予定休み数()"))
                                 : jsAnswer(QStringLiteral("予定休み数()")));
    QString raw;
    EXPECT_EQ(consult(1, 5, kDay, &raw), QString());
    EXPECT_EQ(raw, stored);
  }
}

// The converted text that the trial run shows is the text conversion's.
TEST_F(UserScript, ConvertedTextIsTheTextConversions) {
  const QString code = QStringLiteral(
      "Function JudgeKinmu()\n  If 勤務回数(勤務番号(), 1, 日()) > 2 Then JudgeKinmu = -1\n"
      "End Function\n");
  useScript(kVbs, code);
  // Starts with a dummy value, so a run that never fills conv fails the comparison.
  QString conv = QStringLiteral("x");
  script::RunUserScript(1, 1, 5, kDay, nullptr, conv);
  // Must describe the same member, day and shift as the run above, or the built-ins would give
  // other values.
  const script::BuiltinCell cell{1, 5, kDay, QString::number(kDay)};
  const QString textual =
      script::ConvertBuiltinCalls(code, [&](const QString& n, const QString& a) {
        return script::scriptLiteral(script::evaluateBuiltin(script::builtinId(n), n, a, cell,
                                                             script::FailureReport::EveryBox),
                                     true);
      });
  EXPECT_EQ(conv, textual);
  // Equality alone would also hold if both ways left the calls unconverted, so one converted value
  // is pinned: the count is 1, and the nested 勤務番号() is resolved with it.
  EXPECT_TRUE(conv.contains(QStringLiteral("If 1 > 2 Then"))) << conv.toStdString();
}

// During a creation run a failing built-in call is shown once; the later
// failures go to log.txt.
TEST_F(UserScript, FailingBuiltinShownOnceThenLogged) {
  useScript(kVbs, vbsAnswer(QStringLiteral("組合せ回数(1)")));
  for (int i = 0; i < 3; ++i) consult();
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).size(), 1);
  const QString log = common::ReadTextFile(common::logFolder(), QStringLiteral("log.txt"));
  // Three consultations make one box and two log entries. The count is exact, so log.txt must hold
  // no such entry from before this test.
  EXPECT_EQ(log.count(QStringLiteral("関数エラー")), 2) << log.toStdString();
}

}  // namespace
