#include <gtest/gtest.h>

#include <QDir>
#include <QHash>

#include "script/builtin_conversion.h"
#include "script/script_fixture.h"
#include "support/case_printer.h"

namespace {

// Fixed values by name; every call is recorded as "name|arguments".
struct Recorder {
  QStringList calls;
  QString operator()(const QString& name, const QString& args) {
    calls << name + u'|' + args;
    static const QHash<QString, QString> values = {
        {QStringLiteral("勤務回数"), QStringLiteral("7")},
        {QStringLiteral("曜日"), QStringLiteral("2")},
        {QStringLiteral("勤務日数"), QStringLiteral("5")},
        {QStringLiteral("前日勤務"), QStringLiteral("1")},
        {QStringLiteral("ID番号"), QStringLiteral("11")},
        {QStringLiteral("日"), QStringLiteral("9")},
        {QStringLiteral("連休個数"), QStringLiteral("4")},
    };
    return values.value(name, QStringLiteral("0"));
  }
};

struct ConversionCase {
  const char* label;
  const char* text;
  const char* converted;
  std::vector<const char*> calls;
};
void PrintTo(const ConversionCase& c, std::ostream* os) { testsupport::printFields(os, c.text); }

class Conversion : public testing::TestWithParam<ConversionCase> {};

const ConversionCase kConversions[] = {
    {"NestedCallsInnerFirst",
     "x = 勤務回数(前日勤務(1), 曜日())",
     "x = 7",
     {"前日勤務|1", "曜日|", "勤務回数|1, 2"}},
    {"TwoIdenticalCalls", "a = 曜日() + 曜日()", "a = 2 + 2", {"曜日|", "曜日|"}},
    {"EscapedCallKeepsMarker", "a = \\勤務回数(1)", "a = 27ZZ勤務回数(1)", {}},
    {"EscapedCallShorterNameStillConverted",
     "a = \\連続勤務日数(1)",
     "a = 27ZZ連続5",
     {"勤務日数|1"}},
    {"UnbalancedCallEndsEveryPass",
     "a = 曜日() + 勤務回数(1 + 曜日()",
     "a = 2 + 勤務回数(1 + 曜日()",
     {"曜日|"}},
    {"AsciiIdentifierEndingInName", "x = abc連続勤務日数(1)", "x = abc連続5", {"勤務日数|1"}},
    {"QuoteBeforeNameLeavesShorterName", "s = \"曜日()\"", "s = \"曜9\"", {"日|"}},
    {"NameInOtherCaseUsesListSpelling", "x = id番号()", "x = 11", {"ID番号|"}},
    {"NameWithoutParenthesesStays", "x = 曜日", "x = 曜日", {}},
    {"SecondNameOfRestRuns", "n = 連休個数(2)", "n = 4", {"連休個数|2"}},
    {"CallInsideArgumentsOfOwnFunction",
     "f(勤務回数(3), 曜日())",
     "f(7, 2)",
     {"勤務回数|3", "曜日|"}},
};

TEST_P(Conversion, ReplacesCallsAsTheTextIsRead) {
  const ConversionCase& c = GetParam();
  Recorder r;
  const QString out = script::ConvertBuiltinCalls(
      QString::fromUtf8(c.text), [&](const QString& n, const QString& a) { return r(n, a); });
  EXPECT_EQ(out, QString::fromUtf8(c.converted));
  QStringList expected;
  for (const char* call : c.calls) expected << QString::fromUtf8(call);
  EXPECT_EQ(r.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Conversion, testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.label); });

// The value goes where the call was found: an earlier copy of the same
// call text, escaped or in a string, stays as the user wrote it.
const ConversionCase kCopiesBeforeTheCall[] = {
    {"QuotedCopyBefore",
     "x = \"勤務ID(1)\" : y = 勤務ID(1)",
     "x = \"勤務ID(1)\" : y = 0",
     {"勤務ID|1"}},
    {"EscapedCopyBefore",
     "x = \\勤務回数(1) : y = 勤務回数(1)",
     "x = 27ZZ勤務回数(1) : y = 7",
     {"勤務回数|1"}},
    {"QuotedCopyInTheSameExpression",
     "MsgBox \"勤務回数(3)\" & 勤務回数(3)",
     "MsgBox \"勤務回数(3)\" & 7",
     {"勤務回数|3"}},
    {"QuotedCopyAfter",
     "y = 勤務ID(1) : x = \"勤務ID(1)\"",
     "y = 0 : x = \"勤務ID(1)\"",
     {"勤務ID|1"}},
};

INSTANTIATE_TEST_SUITE_P(CopiesBeforeTheCall, Conversion, testing::ValuesIn(kCopiesBeforeTheCall),
                         [](const auto& info) { return std::string(info.param.label); });

struct LiteralCase {
  const char* label;
  const char* value;
  bool isText;
  bool vbs;
  const char* literal;
};
void PrintTo(const LiteralCase& c, std::ostream* os) {
  testsupport::printFields(os, c.value, c.isText, c.vbs);
}

class Literal : public testing::TestWithParam<LiteralCase> {};

const LiteralCase kLiterals[] = {
    {"WholeNumber", "3", false, true, "3"},
    {"NumberWithBlanks", " 8 ", false, false, "8"},
    {"Decimal", "8.5", false, false, "8.5"},
    {"Negative", "-1", false, true, "-1"},
    {"LeadingZerosDropped", "007", false, true, "7"},
    {"MinusZero", "-0", false, false, "0"},
    {"FifteenDigits", "-123456789012345", false, true, "-123456789012345"},
    {"SixteenDigits", "1234567890123456", false, true, "1.23456789012346E+15"},
    {"TruthAsItIs", "true", false, false, "true"},
    {"EmptyBecomesEmptyString", "", false, true, "\"\""},
    {"VbsDoublesQuotes", "a\"b", false, true, "\"a\"\"b\""},
    {"VbsStoredTextStaysText", "1\" : x = CreateObject(\"y", false, true,
     "\"1\"\" : x = CreateObject(\"\"y\""},
    {"JsEscapesQuotes", "a\"b", false, false, "\"a\\\"b\""},
    {"JsEscapesBackslash", "a\\b", false, false, "\"a\\\\b\""},
    {"JsEscapesLineBreaks", "x\r\ny", false, false, "\"x\\r\\ny\""},
    {"LunarTextStaysText", "20240115", true, false, "\"20240115\""},
    {"LunarCodeStaysText", "-3", true, true, "\"-3\""},
};

TEST_P(Literal, KeepsStoredTextOutOfTheCode) {
  const LiteralCase& c = GetParam();
  EXPECT_EQ(
      script::scriptLiteral(script::BuiltinValue{QString::fromUtf8(c.value), c.isText}, c.vbs),
      QString::fromUtf8(c.literal));
}

INSTANTIATE_TEST_SUITE_P(Table, Literal, testing::ValuesIn(kLiterals),
                         [](const auto& info) { return std::string(info.param.label); });

struct HeaderCase {
  const char* label;
  bool vbs;
  const char* code;
  const char* function;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { testsupport::printFields(os, c.code); }

class Header : public testing::TestWithParam<HeaderCase> {};

const HeaderCase kHeaders[] = {
    {"VbsHeader", true, "Function JudgeKinmu()\nEnd Function", "JudgeKinmu"},
    {"VbsCapitalsAndLowerName", true, "FUNCTION judgekinmu()\nEnd Function", "judgekinmu"},
    {"VbsHeaderInCommentSkipped", true, "' function Old()\nFunction JudgeKinmu()\nEnd Function",
     "JudgeKinmu"},
    {"VbsRemCommentSkipped", true, "Rem function Old()\nFunction Check()", "Check"},
    {"VbsHeaderInStringSkipped", true, "s = \"function X()\"\nFunction Check()", "Check"},
    {"VbsHelperBeforeJudge", true,
     "Function Helper(a)\nEnd Function\nFunction JudgeKinmu()\nEnd Function", "JudgeKinmu"},
    {"VbsFirstHeaderWithoutJudge", true, "Function Check()\nEnd Function\nFunction Two()", "Check"},
    {"VbsNoHeader", true, "Dim x\nEnd Function", ""},
    {"JsOneLineHeader", false, "function JudgeKinmu() { return f(1) + g(2); }", "JudgeKinmu"},
    {"JsBlockCommentSkipped", false, "/* function Old() */\nfunction Judge2() {}", "Judge2"},
    {"JsLineCommentSkipped", false, "// function JudgeKinmu()\nfunction Other() {}", "Other"},
    {"JsAnonymousFunctionIsNoHeader", false, "var f = function (x) { return x; };", ""},
    {"JsHelperBeforeJudge", false, "function h(a) { return a; }\nfunction JudgeKinmu() {}",
     "JudgeKinmu"},
    {"HeaderWithoutClosingParenthesisOnItsLine", true, "Function Judge(\n)", ""},
};

TEST_P(Header, FindsTheFunctionToRun) {
  const HeaderCase& c = GetParam();
  EXPECT_EQ(script::findJudgingFunction(QString::fromUtf8(c.code), c.vbs),
            QString::fromUtf8(c.function));
}

INSTANTIATE_TEST_SUITE_P(Table, Header, testing::ValuesIn(kHeaders),
                         [](const auto& info) { return std::string(info.param.label); });

// Scripts whose converted form asks a host function, and scripts that must
// be converted as text at every consultation.
struct ShapeCase {
  const char* label;
  bool vbs;
  const char* code;
  bool hostCalls;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { testsupport::printFields(os, c.code); }

const ShapeCase kShapes[] = {
    {"VbsJudge", true,
     "Option Explicit\nDim 上限\n上限 = 月日数()\nFunction JudgeKinmu()\n"
     "  If 勤務回数(勤務番号(), 1, 曜日()) >= 3 And 出勤判定(勤務番号()) Then\n"
     "    JudgeKinmu = -1\n  ElseIf 予定休み数() = \"x\" Then\n    JudgeKinmu = -1001\n"
     "  End If\nEnd Function\n",
     true},
    {"JsJudge", false,
     "var n = 0;\nfunction JudgeKinmu() {\n  n += 1;\n"
     "  if (勤務回数(3,25,5) > 2 && 旧暦変換(1) == \"大安\") return -1;\n"
     "  return パターン個数(,\"1\",\"0\") + 勤務日数(,10);\n}\n",
     true},
    {"VbsCallInComment", true,
     "Function JudgeKinmu()\n' 曜日() で判定\nJudgeKinmu = 曜日()\nEnd Function", false},
    {"JsCallInString", false, "function JudgeKinmu() { return \"a 曜日()\"; }", false},
    {"CallGluedToNumber", false, "function JudgeKinmu() { return 1曜日(); }", false},
    {"CallAfterMinus", false, "function JudgeKinmu() { return 5 -前日勤務(1); }", false},
    {"CallFollowedByMember", false, "function JudgeKinmu() { return 曜日().toString(); }", false},
    {"VbsQuotedCopyBeforeTheCall", true,
     "Function JudgeKinmu()\nx = \"勤務ID(1)\"\nJudgeKinmu = 勤務ID(1)\nEnd Function", true},
    {"JsEscapedCopyBeforeTheCall", false,
     "function JudgeKinmu() { var x = \\勤務回数(1); return 勤務回数(1); }", true},
};

class Shape : public testing::TestWithParam<ShapeCase> {};

// Values that differ by call, so that a value put in the wrong place shows.
QString fakeValue(const QString& name, const QString& args) {
  if (name == u"予定休み数") return QStringLiteral("x\"y");
  if (name == u"旧暦変換") return QStringLiteral("大安");
  return QString::number(name.size() * 10 + args.size());
}

// The sites' calls and the rendered text against the conversion of the text.
script::ConvertedScript compareWithTextual(const QString& code, bool vbs) {
  const script::ConvertedScript conv =
      script::convertOnce(vbs ? QStringLiteral("VBScript") : QStringLiteral("JavaScript"), code);
  struct {
    bool vbs;
  } c{vbs};
  auto literal = [&](const QString& name, const QString& args) {
    return script::scriptLiteral(script::BuiltinValue{fakeValue(name, args), name == u"旧暦変換"},
                                 c.vbs);
  };
  QStringList textualCalls;
  const QString textual =
      script::ConvertBuiltinCalls(code, [&](const QString& n, const QString& a) {
        textualCalls << n + u'|' + a;
        return literal(n, a);
      });
  QStringList siteCalls;
  std::vector<QString> literals;
  for (const script::CallSite& site : conv.sites) {
    const QString args = script::siteArgText(site, literals);
    siteCalls << site.name + u'|' + args;
    literals.push_back(literal(site.name, args));
  }
  EXPECT_EQ(siteCalls, textualCalls);
  EXPECT_EQ(script::renderConverted(conv, literals), textual);
  return conv;
}

TEST_P(Shape, HostCallsGiveTheTextualConversionsCallsAndText) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(compareWithTextual(QString::fromUtf8(c.code), c.vbs).hostCalls, c.hostCalls);
}

TEST(ShapeCorpus, EveryCorpusScriptConvertsAlikeBothWays) {
  const QDir dir(QStringLiteral(TESSALY_SOURCE_DIR "/tests/script/corpus"));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const script::ConvertedScript conv =
        compareWithTextual(script_test::corpus(file), file.endsWith(u".vbs"));
    EXPECT_TRUE(conv.hostCalls);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Shape, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
