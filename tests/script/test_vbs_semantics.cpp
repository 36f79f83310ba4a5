// VBScript's Variant rules and function library, one expression at a time:
// the type name and the text of each result.

#include <gtest/gtest.h>

#include "common/scripted_ui.h"
#include "script_fixture.h"

namespace {

// Runs short VBScript sources through script::Engine and compares the text of what their function
// F returns with an expected text. The tests go through evaluate, which turns a failed run into
// "error" and its number, so that a refused expression is a table row like any other. Rows of the
// first table are bare expressions, wrapped in an F that reports type and value; rows of the
// second are whole scripts that define F themselves. The tests after them build long sources or
// set the clock first. Each evaluation has a new engine, so scripts share no globals.
struct Case {
  const char* expr;
  // A row that must fail holds "error" and the number instead, with no type in front, because F
  // then returns nothing. A Null result reads "Null:", since joining Null with & adds no text.
  const char* expected;  // TypeName ":" CStr
};

// GoogleTest prints a parameter with this operator, so a failure shows the expression. It must
// stay in the namespace of Case, where argument-dependent lookup finds it; without it the struct
// would be printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.expr; }

// The body must define a function F that can be called without arguments. The result is the text
// of F's value, or "error 11" and the like when the script could not be compiled or run to its
// end.
QString evaluate(const QString& body) {
  // A local engine makes the order of the rows irrelevant: a global such as 合計 set by one script
  // is gone before the next one runs.
  script::Engine e;
  const auto out = script_test::addAndRun(e, QStringLiteral("VBScript"), body, QStringLiteral("F"));
  // Only the number is kept, so rows do not depend on the wording of an error. Refusals of the
  // source arrive here as well, as the 1030 of an overlong identifier shows.
  if (!out.ok) return QStringLiteral("error %1").arg(out.error.number);
  return out.value.toString();
}

class VbsExpressions : public testing::TestWithParam<Case> {};

// The expression is stored in v first and evaluated once; TypeName and & then read the same value.
// For 32767 + 1 the script joins "Long", ":" and 32768 into "Long:32768". An array cannot be
// joined to a text, so rows about arrays reduce them with Join, UBound, an index or a type
// function.
TEST_P(VbsExpressions, GiveTypeAndText) {
  const Case& c = GetParam();
  // The line breaks are part of the syntax, since they end VBScript statements. The rows contain
  // Japanese literals, so they are decoded as UTF-8 before the engine sees them.
  const QString body =
      QStringLiteral("Function F\n  Dim v\n  v = %1\n  F = TypeName(v) & \":\" & v\nEnd Function")
          .arg(QString::fromUtf8(c.expr));
  EXPECT_EQ(evaluate(body), QString::fromUtf8(c.expected));
}

const Case kExpressions[] = {
    // widening and overflow
    {"1 + 1", "Integer:2"},
    {"32767 + 1", "Long:32768"},
    {"2147483647 + 1", "Double:2147483648"},
    {"1 + 1.5", "Double:2.5"},
    {"CSng(1.5) + 1", "Single:2.5"},
    {"\"1\" + 2", "Double:3"},
    {"\"a\" + \"b\"", "String:ab"},
    {"\"a\" + Empty", "String:a"},
    {"Empty + Empty", "Integer:0"},
    {"Null + 1", "Null:"},
    {"True + True", "Integer:-2"},
    {"-32768 - 1", "Long:-32769"},
    {"32767 * 2", "Long:65534"},
    {"46341 * 46341", "Double:2147488281"},
    {"CLng(7) \\ 2", "Long:3"},
    {"-7 \\ 2", "Integer:-3"},
    {"CLng(-7) Mod CLng(3)", "Long:-1"},
    {"CLng(3) < 5", "Boolean:True"},
    {"CLng(5) = 5", "Boolean:True"},
    {"3 <> 3", "Boolean:False"},
    {"7 Mod 0", "error 11"},
    {"7 / 2", "Double:3.5"},
    {"7 \\ 2", "Integer:3"},
    {"7.5 \\ 2", "Long:4"},
    {"-7 Mod 3", "Integer:-1"},
    {"2 ^ 10", "Double:1024"},
    {"-2 ^ 2", "Double:-4"},
    {"2 ^ -1", "Double:0.5"},
    {"1 + 2 * 3 - 4 / 2", "Double:5"},
    {"\"a\" & 1 & True", "String:a1True"},
    {"Null & \"x\"", "String:x"},
    {"0.1 + 0.2", "Double:0.3"},
    {"1 / 3", "Double:0.333333333333333"},
    {"#2024/01/31# + 1", "Date:2024/02/01"},
    {"#2024/03/01# - #2024/02/01#", "Double:29"},
    // logic and comparison
    {"5 And 3", "Integer:1"},
    {"1 Or 2", "Integer:3"},
    {"5 Xor 1", "Integer:4"},
    {"True And False", "Boolean:False"},
    {"Not 0", "Integer:-1"},
    {"Not True", "Boolean:False"},
    {"Null And False", "Boolean:False"},
    {"Null Or True", "Boolean:True"},
    {"1 = 1.0", "Boolean:True"},
    {"\"abc\" < \"abd\"", "Boolean:True"},
    {"\"10\" < \"9\"", "Boolean:True"},
    {"5 = \"5\"", "Boolean:True"},
    {"\"B\" = \"b\"", "Boolean:False"},
    {"Null = Null", "Null:"},
    {"Empty = 0", "Boolean:True"},
    {"Empty = \"\"", "Boolean:True"},
    {"1 < 2 And 3 > 2", "Boolean:True"},
    {"Not 1 = 2", "Boolean:True"},
    // conversions, halves to even
    {"CInt(2.5)", "Integer:2"},
    {"CInt(3.5)", "Integer:4"},
    {"CLng(-2.5)", "Long:-2"},
    {"CInt(\" 12 \")", "Integer:12"},
    {"CDbl(\"1.5E3\")", "Double:1500"},
    {"CStr(12.50)", "String:12.5"},
    {"CBool(\"false\")", "Boolean:False"},
    {"CBool(2)", "Boolean:True"},
    {"CDate(\"2024/5/6\")", "Date:2024/05/06"},
    {"Round(0.5)", "Double:0"},
    {"Round(1.5)", "Double:2"},
    {"Round(0.125, 2)", "Double:0.12"},
    {"Round(2.25, 1)", "Double:2.2"},
    {"Int(-2.5)", "Double:-3"},
    {"Fix(-2.5)", "Double:-2"},
    {"Int(7)", "Integer:7"},
    {"Abs(-3)", "Integer:3"},
    {"Sgn(-0.1)", "Integer:-1"},
    {"Sqr(16)", "Double:4"},
    {"Hex(255)", "String:FF"},
    {"Hex(-1)", "String:FFFF"},
    {"Hex(70000)", "String:11170"},
    {"&HFF + &O10", "Integer:263"},
    // texts
    {"Len(\"日本語\")", "Long:3"},
    {"Len(12.5)", "Long:4"},
    {"Left(\"abcdef\", 2)", "String:ab"},
    {"Right(\"abcdef\", 2)", "String:ef"},
    {"Mid(\"abcdef\", 2, 3)", "String:bcd"},
    {"Mid(\"abcdef\", 4)", "String:def"},
    {"InStr(\"abcabc\", \"c\")", "Long:3"},
    {"InStr(4, \"abcabc\", \"c\")", "Long:6"},
    {"InStr(1, \"ABC\", \"b\", 1)", "Long:2"},
    {"InStr(\"abc\", \"x\")", "Long:0"},
    {"InStrRev(\"abcabc\", \"c\")", "Long:6"},
    {"InStrRev(\"abcabc\", \"c\", 5)", "Long:3"},
    {"Replace(\"a-b-c\", \"-\", \"+\")", "String:a+b+c"},
    {"Replace(\"a-b-c\", \"-\", \"\", 2, 1)", "String:b-c"},
    {"Trim(\"  x y  \") & \"|\"", "String:x y|"},
    {"LTrim(\"  x  \") & \"|\"", "String:x  |"},
    {"RTrim(\"  x  \") & \"|\"", "String:  x|"},
    {"UCase(\"abcあ\")", "String:ABCあ"},
    {"LCase(\"ABC\")", "String:abc"},
    {"Space(3) & \"|\"", "String:   |"},
    {"String(3, \"*\")", "String:***"},
    {"String(2, 65)", "String:AA"},
    {"StrComp(\"a\", \"b\")", "Integer:-1"},
    {"StrComp(\"a\", \"A\", 1)", "Integer:0"},
    {"Join(Split(\"a,b,c\", \",\"), \"|\")", "String:a|b|c"},
    {"UBound(Split(\"a,b,c\", \",\"))", "Long:2"},
    {"UBound(Split(\"\", \",\"))", "Long:-1"},
    {"UBound(Split(\"a b c\", \" \", 2))", "Long:1"},
    {"Join(Array(1, \"x\", True), \"-\")", "String:1-x-True"},
    {"Chr(65)", "String:A"},
    {"Asc(\"A\")", "Integer:65"},
    {"Asc(\"あ\")", "Integer:-32096"},
    {"Chr(-32096)", "String:あ"},
    {"Chr(&H82A0)", "String:あ"},
    {"ChrW(12354)", "String:あ"},
    {"AscW(\"あ\")", "Integer:12354"},
    {"\"行\" & vbTab & \"列\"", "String:行\t列"},
    // type information
    {"IsNumeric(\"12.5\")", "Boolean:True"},
    {"IsNumeric(\"abc\")", "Boolean:False"},
    {"IsNumeric(Empty)", "Boolean:True"},
    {"IsEmpty(Empty)", "Boolean:True"},
    {"IsNull(Null)", "Boolean:True"},
    {"IsArray(Array())", "Boolean:True"},
    {"IsDate(\"2024/02/30\")", "Boolean:False"},
    {"IsDate(\"2024/02/29\")", "Boolean:True"},
    {"TypeName(Array(1))", "String:Variant()"},
    {"VarType(\"x\")", "Integer:8"},
    {"VarType(1.5)", "Integer:5"},
    {"UBound(Array(1, 2, 3))", "Long:2"},
    {"LBound(Array(1, 2, 3))", "Long:0"},
    // dates
    {"DateSerial(2024, 2, 30)", "Date:2024/03/01"},
    {"DateSerial(2024, 13, 1)", "Date:2025/01/01"},
    {"Weekday(DateSerial(2024, 4, 1))", "Integer:2"},
    {"Weekday(DateSerial(2024, 4, 1), vbMonday)", "Integer:1"},
    {"Year(#2024/05/06#) * 100 + Month(#2024/05/06#)", "Long:202405"},
    {"Day(\"2024/05/06\")", "Integer:6"},
    {"DateAdd(\"m\", 1, #2024/01/31#)", "Date:2024/02/29"},
    {"DateAdd(\"yyyy\", -1, #2024/02/29#)", "Date:2023/02/28"},
    {"DateAdd(\"d\", 10, #2024/12/25#)", "Date:2025/01/04"},
    {"DateAdd(\"ww\", 1, #2024/01/01#)", "Date:2024/01/08"},
    {"DateDiff(\"d\", #2024/01/01#, #2024/03/01#)", "Long:60"},
    {"DateDiff(\"m\", #2024/01/31#, #2024/02/01#)", "Long:1"},
    {"DateDiff(\"yyyy\", #2023/12/31#, #2024/01/01#)", "Long:1"},
    {"DateDiff(\"ww\", #2024/04/06#, #2024/04/07#)", "Long:1"},
    {"Hour(TimeSerial(13, 5, 0))", "Integer:13"},
    {"FormatNumber(1234.5)", "String:1,234.50"},
    {"FormatNumber(1234567, 0)", "String:1,234,567"},
    {"FormatNumber(-0.5, 0)", "String:-1"},
    {"FormatNumber(0.25, 1, 0)", "String:.3"},
    {"FormatNumber(-3, 0, -1, -1)", "String:(3)"},
    // the result of a call, indexed
    {"Split(\"a,b,c\", \",\")(1)", "String:b"},
    {"Array(Array(1, 2), 3)(0)(1)", "Integer:2"},
    {"Split(\"a,b\", \",\")(2)", "error 9"},
    {"Len(\"abc\")(0)", "error 13"},
    // more of the library, and its range errors
    {"StrReverse(\"abc日本\")", "String:本日cba"},
    {"StrReverse(\"\")", "String:"},
    {"Log(Exp(2))", "Double:2"},
    {"Log(0)", "error 5"},
    {"Exp(1000)", "error 6"},
    {"CByte(200.5)", "Integer:200"},
    {"CByte(256)", "error 6"},
    {"CByte(-1)", "error 6"},
    {"CCur(1.23456)", "Double:1.2346"},
    {"CCur(1E+16)", "error 6"},
    {"Join(Filter(Array(\"ab\", \"cd\", \"abc\"), \"ab\"), \",\")", "String:ab,abc"},
    {"Join(Filter(Array(\"ab\", \"cd\"), \"AB\", False, vbTextCompare), \",\")", "String:cd"},
    {"UBound(Filter(Array(\"ab\"), \"x\"))", "Long:-1"},
    {"Filter(\"ab\", \"a\")", "error 13"},
    {"DateSerial(9999, 12, 31)", "Date:9999/12/31"},
    {"DateSerial(10000, 1, 1)", "error 5"},
    {"DateSerial(9999, 13, 1)", "error 5"},
    {"CDate(2958465)", "Date:9999/12/31"},
    {"CDate(3000000)", "error 6"},
    {"CDate(-700000)", "error 6"},
    {"Round(1.7E+308, 2)", "error 6"},
    // A text of sixteen hex digits is the whole number it writes: no Long.
    {"CDbl(\"&H8000000000000000\")", "Double:9.22337203685478E+18"},
    {"CLng(\"&H8000000000000000\")", "error 6"},
    {"CLng(\"&HFFFFFFFF\")", "Long:-1"},
    {"InStr(1, \"xxABab\", \"ab\", vbTextCompare)", "Long:3"},
    {"InStrRev(\"abABx\", \"AB\", -1, vbTextCompare)", "Long:3"},
    {"Replace(\"aXbxc\", \"x\", \"-\", 1, -1, vbTextCompare)", "String:a-b-c"},
};

// The tests are numbered by the position of their row, from 0, so a row inserted in the middle
// renumbers those after it. Rows added at the end keep existing test filters valid.
INSTANTIATE_TEST_SUITE_P(Library, VbsExpressions, testing::ValuesIn(kExpressions));

struct Script {
  // The complete source, passed on unwrapped: it may declare globals, constants and helper
  // procedures around F, in any order, as the row that calls F2 before its definition does.
  const char* body;
  // The bare text of F's value, without a type. A row that cares about more than one value joins
  // them in the script, as "4z" joins an upper bound and an element.
  const char* expected;
};

// Needed besides the operator for Case because Script is a type of its own; a failure then shows
// the whole source.
std::ostream& operator<<(std::ostream& os, const Script& c) { return os << c.body; }

class VbsStatements : public testing::TestWithParam<Script> {};

// Unlike the expression test this adds no wrapper, so the row alone decides what F returns. A
// script that sets On Error Resume Next reports its error through Err in the result, not as
// "error" and a number.
TEST_P(VbsStatements, RunAsVBScriptDoes) {
  EXPECT_EQ(evaluate(QString::fromUtf8(GetParam().body)), QString::fromUtf8(GetParam().expected));
}

// In the first ByRef row x goes 1, 2, 3 through the first two calls and stays 3, because Inc (x)
// changes only a copy. A counter ends past its limit: after 10, 7, 4, 1 the loop leaves i at -2.
// When G fails under F's On Error Resume Next the assignment is skipped, so F keeps its 1 and the
// result is 1:11. In the row with twenty variables a17 becomes 17 + 3 + 100 = 120, and 1 + 20 +
// 120 is 141.
const Script kStatements[] = {
    // A procedure with more variables than a short list holds.
    {"Function H(p)\n Dim a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, "
     "a17, a18, a19, a20\n a1 = 1\n a2 = 2\n a3 = 3\n a4 = 4\n a5 = 5\n a6 = 6\n a7 = 7\n a8 = 8\n "
     "a9 = 9\n a10 = 10\n a11 = 11\n a12 = 12\n a13 = 13\n a14 = 14\n a15 = 15\n a16 = 16\n a17 = "
     "17\n a18 = 18\n a19 = 19\n a20 = 20\n a17 = a17 + a3 + p\n H = a1 + a20 + a17\nEnd Function\n"
     "Function F\n F = H(100)\nEnd Function",
     "141"},
    // A literal text against a numeric variable compares texts; a literal
    // number against a text variable compares numbers; two variables of
    // different kinds: the number is the smaller.
    {"Function F\n a = 10\n F = (a > \"9\")\nEnd Function", "False"},
    {"Function F\n a = \"10\"\n F = (9 < a)\nEnd Function", "True"},
    {"Function F\n a = 10: b = \"9\"\n F = (a < b)\nEnd Function", "True"},
    {"Function F\n a = 5: b = \"5\"\n F = (a = b)\nEnd Function", "False"},
    // ByRef by default, ByVal and parentheses copy.
    {"Sub Inc(n)\n n = n + 1\nEnd Sub\nFunction F\n x = 1\n Inc x\n Call Inc(x)\n Inc (x)\n F = "
     "x\nEnd Function",
     "3"},
    {"Sub Inc(ByVal n)\n n = n + 1\nEnd Sub\nFunction F\n x = 1\n Inc x\n F = x\nEnd Function",
     "1"},
    // Arrays are values: assignment copies.
    {"Function F\n Dim a(1)\n a(0) = 1\n b = a\n b(0) = 2\n F = a(0) & b(0)\nEnd Function", "12"},
    {"Function F\n Dim a()\n ReDim a(2)\n a(2) = \"z\"\n ReDim Preserve a(4)\n F = UBound(a) & "
     "a(2)\nEnd Function",
     "4z"},
    {"Function F\n ReDim a(1, 2)\n a(1, 2) = 7\n ReDim Preserve a(1, 3)\n F = a(1, 2) & UBound(a, "
     "2)\nEnd Function",
     "73"},
    {"Function F\n Dim m(2, 3)\n For i = 0 To 2\n For j = 0 To 3\n m(i, j) = i * j\n Next\n Next\n "
     "F = m(2, 3)\nEnd Function",
     "6"},
    // Loops, exits and counters.
    {"Function F\n For i = 10 To 1 Step -3\n s = s & i & \",\"\n Next\n F = s & i\nEnd Function",
     "10,7,4,1,-2"},
    {"Function F\n For i = 1 To 10\n If i = 4 Then Exit For\n Next\n F = i\nEnd Function", "4"},
    {"Function F\n Do Until n >= 5\n n = n + 2\n Loop\n F = n\nEnd Function", "6"},
    {"Function F\n Do\n n = n + 1\n If n = 3 Then Exit Do\n Loop While True\n F = n\nEnd Function",
     "3"},
    {"Function F\n For Each x In Array(1, 2, 3)\n s = s + x\n Next\n F = s\nEnd Function", "6"},
    {"Function F\n F = 1\n Exit Function\n F = 2\nEnd Function", "1"},
    // Select Case compares with "=".
    {"Function F\n Select Case \"b\"\n Case \"a\", \"b\": F = 1\n Case Else: F = 2\n End "
     "Select\nEnd Function",
     "1"},
    {"Function F\n x = 5\n Select Case True\n Case x < 3: F = \"s\"\n Case x < 10: F = \"m\"\n End "
     "Select\nEnd Function",
     "m"},
    // On Error Resume Next, Err, and a failing condition entering its body.
    {"Function F\n On Error Resume Next\n x = 1 / 0\n F = Err.Number & \" \" & (Err.Description <> "
     "\"\")\nEnd Function",
     "11 True"},
    {"Function F\n On Error Resume Next\n x = 1 / 0\n Err.Clear\n F = Err.Number\nEnd Function",
     "0"},
    {"Function F\n On Error Resume Next\n If 1 / 0 Then F = \"body\" Else F = \"else\"\nEnd "
     "Function",
     "body"},
    {"Function F\n On Error Resume Next\n Err.Raise 5000, \"src\", \"独自\"\n F = Err.Number & "
     "Err.Source & Err.Description\nEnd Function",
     "5000src独自"},
    {"Function G\n G = 1 / 0\nEnd Function\nFunction F\n On Error Resume Next\n F = 1\n F = G()\n "
     "F = F & \":\" & Err.Number\nEnd Function",
     "1:11"},
    {"Function F\n On Error Resume Next\n x = 1 / 0\n On Error GoTo 0\n F = Err.Number\nEnd "
     "Function",
     "0"},
    // Names: case ignored, Japanese names, globals, constants.
    {"Dim 合計\n合計 = 3\nFunction F\n F = 合計 * 2 + f2\nEnd Function\nfunction F2\n f2 = 1\nEND "
     "FUNCTION",
     "7"},
    {"Const 上限 = 10, 名前 = \"夜勤\"\nFunction F\n F = 名前 & 上限\nEnd Function", "夜勤10"},
    {"Function F\n x = 1 + _\n   2 : y = 3 ' コメント\n Rem 注釈\n F = x + y\nEnd Function", "6"},
    {"Function F\n If True Then x = 1 : y = 2 Else x = 3\n F = x & y\nEnd Function", "12"},
    {"Function F\n If False Then\n F = 1\n ElseIf True Then\n F = 2\n Else\n F = 3\n End If\nEnd "
     "Function",
     "2"},
    {"Function G(a, b)\n G = a - b\nEnd Function\nFunction F\n F = G(5, 3) + G(1, 1)\nEnd Function",
     "2"},
    {"Function Fact(n)\n If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\nEnd "
     "Function\nFunction F\n F = Fact(10)\nEnd Function",
     "3628800"},
    {"Function F\n F = \"a\"\n F = F & \"b\"\nEnd Function", "ab"},
    {"Function F\n F = vbCrLf = Chr(13) & Chr(10)\nEnd Function", "True"},
    // A text built piece by piece grows in place: a million characters
    // within the default budgets.
    {"Function F\n s = \"\"\n For i = 1 To 1000000\n  s = s & \"x\"\n Next\n F = Len(s)\nEnd "
     "Function",
     "1000000"},
    {"Function F\n s = \"\"\n For i = 1 To 100000\n  s = s & \"ab\" & (i Mod 10)\n Next\n F = "
     "Len(s) & Right(s, 3)\nEnd Function",
     "300000ab0"},
    // ... but not when what is appended reads or may change the text.
    {"Function F\n s = \"ab\"\n s = s & s & \"c\"\n F = s\nEnd Function", "ababc"},
    {"Dim s\nFunction G\n s = \"zz\"\n G = \"!\"\nEnd Function\nFunction F\n s = \"ab\"\n s = s "
     "& G()\n F = s\nEnd Function",
     "ab!"},
    {"Function F\n s = \"ab\"\n t = s\n s = s & \"c\"\n F = t & \"/\" & s\nEnd Function", "ab/abc"},
    {"Function F\n On Error Resume Next\n s = \"ab\"\n s = s & \"c\" & Array(1)\n F = s & "
     "Err.Number\nEnd Function",
     "ab13"},
};

INSTANTIATE_TEST_SUITE_P(Language, VbsStatements, testing::ValuesIn(kStatements));

// Expects exact texts from two separate runs, so the scripted time must not move on between them.
// Real time would make both results depend on when the test runs.
TEST(VbsClock, DateNowAndTimerReadTheServicesClock) {
  // Has to outlive both evaluations, as the scripts read the time while it is in scope.
  ui::ScopedScriptedUi scripted;
  // The 250 milliseconds show that Timer keeps fractions of a second. A quarter is exact in
  // binary, so the Single prints without rounding noise.
  scripted->startTime = QDateTime(QDate(2024, 4, 1), QTime(9, 30, 0, 250));
  // Weekday counts from Sunday as 1, and 2024/04/01 is a Monday, hence the final 2. Date joins as
  // a date alone, with no time after it.
  EXPECT_EQ(
      evaluate("Function F\n F = Date & \" \" & Hour(Now) & \" \" & Weekday(Date)\nEnd Function"),
      "2024/04/01 9 2");
  // Timer is the number of seconds since midnight: 9 * 3600 + 30 * 60 + 0.25 = 34200.25.
  EXPECT_EQ(evaluate("Function F\n F = TypeName(Timer) & \":\" & Timer\nEnd Function"),
            "Single:34200.25");
}

// A chain of one operator is compiled however long; nesting keeps its limit.
TEST(VbsExpressionSize, LongChainsCompileAndDeepNestingDoesNot) {
  // Hides the Case of the table above within this test. It owns its texts as QString because they
  // are put together at run time, where the other one points to literals.
  struct Case {
    QString expr;
    QString expected;
  };
  // One leading term and 5999 repeats make 6000 terms, so the sum is 6000, still within Integer.
  const QString sum = QStringLiteral("1") + QStringLiteral(" + 1").repeated(5999);
  const QString text = QStringLiteral("\"a\"") + QStringLiteral(" & \"a\"").repeated(5999);
  // The first three rows hold long chains at a shallow depth, also inside a call and inside
  // parentheses: 6000 * 2 - 1 * 2 * 3 is 12000 - 6 = 11994. The last two nest 600 levels and must
  // end in error 28, VBScript's "Out of stack space", rather than exhaust the real stack. The row
  // with "1 - (" nests through the right operand of an operator, so the limit has to count those
  // levels too.
  const Case cases[] = {
      {sum, "6000"},
      {QStringLiteral("Len(") + text + u')', "6000"},
      {QStringLiteral("(") + sum + QStringLiteral(") * 2 - 1 * 2 * 3"), "11994"},
      {QStringLiteral("(").repeated(600) + u'1' + QStringLiteral(")").repeated(600), "error 28"},
      {QStringLiteral("1 - (").repeated(600) + u'1' + QStringLiteral(")").repeated(600),
       "error 28"},
  };
  // The message is cut to 40 characters because the longest expressions run to tens of thousands.
  for (const Case& c : cases)
    EXPECT_EQ(
        evaluate(QStringLiteral("Function F\n F = ") + c.expr + QStringLiteral("\nEnd Function")),
        c.expected)
        << c.expr.left(40).toStdString();
}

// VBScript refuses an identifier longer than 255 characters.
TEST(VbsIdentifiers, AreAtMost255CharactersLong) {
  // The two lengths lie on either side of the limit, so a bound that is off by one in either
  // direction fails.
  for (const int length : {255, 256}) {
    // The character is one UTF-16 unit but three bytes in UTF-8. A limit counted in bytes would
    // refuse the name of 255 characters, which has 765 bytes.
    const QString name = QStringLiteral("名").repeated(length);
    // A single arg call replaces both places marked %1, so the assignment and the read use the
    // same name.
    const QString result =
        evaluate(QStringLiteral("Function F\n %1 = 1\n F = %1\nEnd Function").arg(name));
    EXPECT_EQ(result, length <= 255 ? QStringLiteral("1") : QStringLiteral("error 1030")) << length;
  }
}

}  // namespace
