// The engine's interface: languages, adding code, host functions, error
// reports with their positions, budgets, and the sandbox.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script_fixture.h"

namespace {

using script::Engine;
using script_test::addAndRun;

const QString kVbs = QStringLiteral("VBScript");
const QString kJs = QStringLiteral("JavaScript");

// The names are matched without regard to case, and both JScript and JavaScript are taken.
TEST(ScriptEngine, LanguagesAreNamedAsTheControlNamesThem) {
  Engine e;
  EXPECT_TRUE(e.setLanguage("vbscript"));
  EXPECT_TRUE(e.setLanguage("JScript"));
  EXPECT_TRUE(e.setLanguage("JavaScript"));
  EXPECT_EQ(e.language(), "JavaScript");
  // A refused name leaves the language that was set before in force.
  EXPECT_FALSE(e.setLanguage("Python"));
  EXPECT_EQ(e.language(), "JavaScript");
  // An engine without a language refuses code, so setLanguage has to come before addCode.
  Engine none;
  EXPECT_FALSE(none.addCode("x = 1"));
}

// The older F is run before the newer one is added, which shows that a definition already in use
// can be replaced without a reset. In VBScript the two are also written differently, with and
// without parentheses, and still count as the same function.
TEST(ScriptEngine, TheNewestDefinitionReplacesTheOlder) {
  struct Lang {
    QString name, first, second;
  };
  const Lang langs[] = {
      {kVbs, "Function F\n F = 1\nEnd Function", "Function F()\n F = 2\nEnd Function"},
      {kJs, "function F() { return 1; }", "function F() { return 2; }"},
  };
  for (const Lang& l : langs) {
    Engine e;
    ASSERT_TRUE(e.setLanguage(l.name));
    vb::Variant v;
    ASSERT_TRUE(e.addCode(l.first));
    ASSERT_TRUE(e.run("F", &v));
    EXPECT_EQ(v.toLong(), 1);
    ASSERT_TRUE(e.addCode(l.second));
    ASSERT_TRUE(e.run("F", &v));
    EXPECT_EQ(v.toLong(), 2) << l.name.toStdString();
  }
}

// A reset drops the code but keeps the language: after it VBScript code is added again without
// another setLanguage. The number for a function that is not there depends on the language, 35 in
// VBScript and 5009 in JavaScript.
TEST(ScriptEngine, ChangingTheLanguageOrResettingDropsTheCode) {
  Engine e;
  ASSERT_TRUE(e.setLanguage(kVbs));
  ASSERT_TRUE(e.addCode("Function F\nF = 1\nEnd Function"));
  vb::Variant v;
  ASSERT_TRUE(e.setLanguage("VBSCRIPT"));  // the same language keeps it
  EXPECT_TRUE(e.run("F", &v));
  e.reset();
  EXPECT_FALSE(e.run("F", &v));
  EXPECT_EQ(e.error().number, 35);
  ASSERT_TRUE(e.addCode("Function F\nF = 1\nEnd Function"));
  // A real change of language drops F, though it was added again just before.
  ASSERT_TRUE(e.setLanguage(kJs));
  EXPECT_FALSE(e.run("F", &v));
  EXPECT_EQ(e.error().number, 5009);
}

TEST(ScriptEngine, HostFunctionsTakeAndGiveValuesInBothLanguages) {
  struct Case {
    QString lang, code;
  };
  const Case cases[] = {
      {kVbs, "Function F\nF = 合計(2, \"3\", 1.5) & \"/\" & 合計()\nEnd Function"},
      {kJs, "function F() { return 合計(2, \"3\", 1.5) + \"/\" + 合計(); }"},
  };
  for (const Case& c : cases) {
    Engine e;
    std::vector<vb::Variant> seen;
    // The function captures locals by reference, so they have to live as long as the engine may
    // call it; here they share its scope.
    e.addFunction("合計", [&](const std::vector<vb::Variant>& args) {
      double sum = 0;
      for (const auto& a : args) sum += a.toDouble();
      seen = args;
      return vb::Variant(sum);
    });
    const auto out = addAndRun(e, c.lang, c.code, "F");
    ASSERT_TRUE(out.ok) << out.error.description.toStdString();
    EXPECT_EQ(out.value.toString(), "6.5/0") << c.lang.toStdString();
  }
}

// A host function reports failure by throwing HostError. The script can catch it with its number
// and text, by On Error Resume Next or try, and if it does not, the run fails with the same
// number.
TEST(ScriptEngine, AFailingHostFunctionIsAnOrdinaryScriptError) {
  auto failing = [](const std::vector<vb::Variant>&) -> vb::Variant {
    throw script::HostError{1234, QStringLiteral("計算できません")};
  };
  {
    Engine e;
    e.addFunction("計算", failing);
    auto out = addAndRun(e, kVbs,
                         "Function F\nOn Error Resume Next\nx = 計算()\nF = Err.Number & \":\" & "
                         "Err.Description\nEnd Function",
                         "F");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.value.toString(), "1234:計算できません");
    // Added to the same engine as a second text. The error's line is 2 within this text, so lines
    // are not counted on from the code added earlier.
    out = addAndRun(e, kVbs, "Function G\nG = 計算()\nEnd Function", "G");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error.number, 1234);
    EXPECT_EQ(out.error.line, 2);
  }
  {
    Engine e;
    e.addFunction("計算", failing);
    auto out = addAndRun(
        e, kJs, "function F() { try { 計算(); } catch (e) { return e.number + ':' + e.message; } }",
        "F");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.value.toString(), "1234:計算できません");
    // Uncaught, the description carries the error's name in front, while e.message above held the
    // bare text.
    out = addAndRun(e, kJs, "function G() {\n return 計算();\n}", "G");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error.number, 1234);
    EXPECT_EQ(out.error.description, "Error: 計算できません");
  }
}

// The judging code compiles its script once and adds it for every
// consultation: adding runs the top-level statements again, compiling runs
// nothing, and the compiled code outlives a reset and serves other engines.
struct CompiledCase {
  // Both snippets define F to answer with two numbers: how often it was called since the last add,
  // and what the host function 印 gave at that add.
  const char* lang;
  const char* other;
  const char* code;
  const char* broken;  // fails to compile on line 2
  int32_t brokenNumber;
};

std::ostream& operator<<(std::ostream& os, const CompiledCase& c) { return os << c.lang; }

class CompiledCode : public testing::TestWithParam<CompiledCase> {};

// Follows one compiled program through two adds, a reset and a second engine, reading from the
// answers which state was renewed and which was kept. Then come a text that does not compile and
// an engine of the other language.
TEST_P(CompiledCode, IsAddedAgainWithoutCompilingAnew) {
  const CompiledCase& c = GetParam();
  Engine e;
  int marks = 0;
  // Each call raises the count, and the scripts call it once at their top level, so it tells how
  // often that level has run.
  e.addFunction("印", [&](const auto&) { return vb::Variant(++marks); });
  ASSERT_TRUE(e.setLanguage(c.lang));
  const auto compiled = e.compile(QString::fromUtf8(c.code));
  ASSERT_TRUE(compiled) << e.error().description.toStdString();
  EXPECT_EQ(marks, 0);
  // Gives the error number as text when the run fails, so that a failure shows up in the
  // comparison of the answers.
  auto consult = [&](Engine& engine) {
    vb::Variant v;
    if (!engine.run("F", &v)) return QStringLiteral("error %1").arg(engine.error().number);
    return v.toString();
  };
  ASSERT_TRUE(e.addCode(*compiled));
  // The add set the script's counter to 0 and called 印 for the first time. Two runs without an add
  // between them move the counter alone: 1:1, then 2:1.
  EXPECT_EQ(consult(e), "1:1");
  EXPECT_EQ(consult(e), "2:1");
  ASSERT_TRUE(e.addCode(*compiled));  // the top level sets the counter again
  EXPECT_EQ(consult(e), "1:2");
  // The reset drops the code but not the host function: the next add calls 印 without a new
  // addFunction and gets 3. The compiled program is held outside the engine and can be added
  // again.
  e.reset();
  ASSERT_TRUE(e.addCode(*compiled));
  EXPECT_EQ(consult(e), "1:3");
  Engine another;
  // A different function under the same name. The answer 1:0 shows that the compiled code finds 印
  // in the engine it is added to and is not tied to the one that compiled it.
  another.addFunction("印", [](const auto&) { return vb::Variant(0); });
  ASSERT_TRUE(another.setLanguage(c.lang));
  ASSERT_TRUE(another.addCode(*compiled));
  EXPECT_EQ(consult(another), "1:0");

  // Compiling alone already reports number and line, without an add.
  EXPECT_FALSE(e.compile(QString::fromUtf8(c.broken)));
  EXPECT_EQ(e.error().number, c.brokenNumber);
  EXPECT_EQ(e.error().line, 2);

  // Compiled code keeps its language. An engine set to the other one refuses it with error 5.
  Engine otherLanguage;
  ASSERT_TRUE(otherLanguage.setLanguage(c.other));
  EXPECT_FALSE(otherLanguage.addCode(*compiled));
  EXPECT_EQ(otherLanguage.error().number, 5);
}

const CompiledCase kCompiled[] = {
    {"VBScript", "JScript",
     "Dim 回数, 印の値\n回数 = 0\n印の値 = 印()\nFunction F\n  回数 = 回数 + 1\n"
     "  F = 回数 & \":\" & 印の値\nEnd Function",
     "Function F\n  F = 1 +* 2\nEnd Function", 1023},
    {"JScript", "VBScript",
     "var 回数 = 0, 印の値 = 印();\nfunction F() {\n  回数++;\n  return 回数 + ':' + 印の値;\n}",
     "function F() {\n  return 1 +* 2;\n}", 1002},
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, CompiledCode, testing::ValuesIn(kCompiled));

// A JScript program that only declares functions, added again, makes new
// closures of them and binds them again. Whatever a function does to itself,
// its prototype object or its global name between consultations, the next
// consultation must see what a new run of the program leaves, as it does
// when the text is compiled and added anew each time.
struct RedeclarationCase {
  // The snippets define a function J that leaves some trace of itself, and the answers of the
  // three rounds show what of it the next add wiped out.
  const char* name;
  const char* code;
  const char* answers;  // of three consultations
};

std::ostream& operator<<(std::ostream& os, const RedeclarationCase& c) { return os << c.name; }

class FunctionsOnlyProgram : public testing::TestWithParam<RedeclarationCase> {};

// Each program goes through three rounds of add and run, once with the compiled code added again
// and once with the text added anew. Both ways must give the same listed answers, so a shortcut in
// adding compiled code cannot change what a script sees.
TEST_P(FunctionsOnlyProgram, IsConsultedAsIfRunAgainEachTime) {
  const RedeclarationCase& c = GetParam();
  const QString code = QString::fromUtf8(c.code);
  auto consultThrice = [&](bool compiledOnce) {
    Engine e;
    // EXPECT rather than ASSERT: the lambda returns a value, and ASSERT macros work in functions
    // returning void.
    EXPECT_TRUE(e.setLanguage(QStringLiteral("JScript")));
    const auto compiled = e.compile(code);
    EXPECT_TRUE(compiled) << e.error().description.toStdString();
    QStringList answers;
    // After a failed compile there are no rounds, and the empty result misses the expected
    // answers.
    for (int i = 0; i < 3 && compiled; ++i) {
      vb::Variant v;
      const bool added = compiledOnce ? e.addCode(*compiled) : e.addCode(code);
      // A failed add skips the run, so the number reported is that of the step that failed.
      answers << (added && e.run(QStringLiteral("J"), &v)
                      ? v.toString()
                      : QStringLiteral("error %1").arg(e.error().number));
    }
    return answers.join(u' ');
  };
  EXPECT_EQ(consultThrice(true), QString::fromUtf8(c.answers));
  EXPECT_EQ(consultThrice(false), QString::fromUtf8(c.answers));
}

// State in a global of its own outlives the adds (1 2 3), while state on J or its prototype goes
// with the old closure (1 1 1). In the identity rows the first round stores J and answers 0; the
// next add binds a new closure, so the stored one differs and the answer is 2. In
// GlobalNameMadeReadOnly the first round locks the name J, so binding it again fails with 5007 in
// the second and third. For DeclaredTwice the later declaration wins.
const RedeclarationCase kRedeclarations[] = {
    {"StateInAnImplicitGlobal",
     "function J() { n = typeof n == 'undefined' ? 1 : n + 1; return n; }", "1 2 3"},
    {"PropertyOfTheFunction", "function J() { J.n = (J.n || 0) + 1; return J.n; }", "1 1 1"},
    {"PropertyOfItsPrototype",
     "function J() { var p = J.prototype; p.n = (p.n || 0) + 1; return p.n; }", "1 1 1"},
    {"PropertyDeleted",
     "function J() { var had = J.hasOwnProperty('name'); delete J.name; return had; }",
     "True True True"},
    {"FunctionFrozen",
     "function J() { var was = Object.isFrozen(J); Object.freeze(J); return was; }",
     "False False False"},
    {"IdentityKept",
     "function J() { if (typeof seen == 'undefined') { seen = J; return 0; }\n"
     "  return seen === J ? 1 : 2; }",
     "0 2 2"},
    {"IdentityKeptByABuiltInObject",
     "function J() { if (!Math.kept) { Math.kept = J; return 0; }\n"
     "  return Math.kept === J ? 1 : 2; }",
     "0 2 2"},
    {"PrototypeKeptByAnInstance",
     "function K() {}\n"
     "function J() { if (typeof o == 'undefined') { o = new K(); return 0; }\n"
     "  return o instanceof K ? 1 : 2; }",
     "0 2 2"},
    {"GlobalNameReassigned",
     "function H() { return 1; }\n"
     "function J() { var r = H(); H = function () { return 2; }; return r; }",
     "1 1 1"},
    {"GlobalNameMadeReadOnly",
     "function J() { Object.defineProperty(this, 'J', {writable: false}); return 1; }",
     "1 error 5007 error 5007"},
    {"DeclaredTwice", "function J() { return J.n = (J.n || 0) + 1; }\nfunction J() { return 7; }",
     "7 7 7"},
};

INSTANTIATE_TEST_SUITE_P(JScript, FunctionsOnlyProgram, testing::ValuesIn(kRedeclarations),
                         [](const auto& info) { return std::string(info.param.name); });

// Five suites share this struct but do not read it alike. SyntaxErrors and RuntimeErrors compare
// the line in each case, even when it is 0; RunawayScripts skips a line of 0; HostileScripts and
// Sandbox do not look at it. The column is compared in SyntaxErrors alone.
struct ErrorCase {
  const char* lang;
  const char* code;
  int32_t number;
  int line;
  int column;  // 0: not checked
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
  return os << c.lang << ": " << c.code;
}

class SyntaxErrors : public testing::TestWithParam<ErrorCase> {};

// A compile error stops the add before any statement runs, with its position.
TEST_P(SyntaxErrors, ReportNumberAndLine) {
  const ErrorCase& c = GetParam();
  Engine e;
  ASSERT_TRUE(e.setLanguage(c.lang));
  // The texts begin with a call of Mark, ahead of the faulty line. If adding ran statements up to
  // the error, this count would be 1.
  int ran = 0;
  e.addFunction("Mark", [&](const auto&) { return vb::Variant(++ran); });
  EXPECT_FALSE(e.addCode(QString::fromUtf8(c.code)));
  EXPECT_EQ(e.error().number, c.number) << e.error().description.toStdString();
  EXPECT_EQ(e.error().line, c.line);
  if (c.column) {
    EXPECT_EQ(e.error().column, c.column);
  }
  EXPECT_FALSE(e.error().description.isEmpty());
  EXPECT_EQ(ran, 0);
}

const ErrorCase kSyntaxErrors[] = {
    {"VBScript", "Mark\nFunction F\n  F = (1 +\nEnd Function", 1023, 3, 11},
    {"VBScript", "Mark\nIf x Then\n  y = 1\n", 1014, 4, 0},
    {"VBScript", "Mark\nx = \"abc", 1033, 2, 5},
    {"VBScript", "Mark\nFunction F()\n  F = 1\nEnd Sub", 1015, 4, 5},
    {"VBScript", "Mark\nFor i = 1\nNext", 1013, 2, 10},
    {"VBScript", "Mark\nDim a\nDim b, a", 1041, 3, 8},
    {"VBScript", "Mark\nx = 1 $ 2", 1032, 2, 7},
    {"VBScript", "Mark\nExit For", 1039, 2, 6},
    {"VBScript", "Mark\nDo\nLoop Until", 1023, 3, 0},
    {"VBScript", "Mark\nSelect Case x\nCase 1\n", 1014, 4, 0},
    {"VBScript", "Mark\nx = 1 _\n  + 2 )", 1025, 3, 7},
    {"VBScript", "Mark\nFunction 日本語()\n  日本語 = \"値\" +\nEnd Function", 1023, 3, 0},
    {"VBScript", "Mark\nFunction F\n  Function G\n  End Function\nEnd Function", 1002, 3, 3},
    {"VBScript", "Mark\nConst C = x", 1045, 2, 0},
    {"JavaScript", "Mark();\nfunction F() {\n  return 1 +;\n}", 1002, 3, 0},
    {"JavaScript", "Mark();\nfunction F() {\n  return 1;\n", 1002, 4, 0},
    {"JavaScript", "Mark();\nvar s = 'abc\n;", 1002, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, SyntaxErrors, testing::ValuesIn(kSyntaxErrors));

class RuntimeErrors : public testing::TestWithParam<ErrorCase> {};

// Whether the failure comes while adding or while running, it arrives in the same result; these
// texts compile, so it is the run of F that fails.
TEST_P(RuntimeErrors, ReportNumberAndLine) {
  const ErrorCase& c = GetParam();
  Engine e;
  const auto out = addAndRun(e, c.lang, QString::fromUtf8(c.code), "F");
  ASSERT_FALSE(out.ok);
  EXPECT_EQ(out.error.number, c.number) << out.error.description.toStdString();
  EXPECT_EQ(out.error.line, c.line) << out.error.description.toStdString();
}

const ErrorCase kRuntimeErrors[] = {
    {"VBScript", "Function F\n  x = 0\n  F = 1 / x\nEnd Function", 11, 3, 0},
    {"VBScript", "Function F\n  F = CInt(\"abc\")\nEnd Function", 13, 2, 0},
    {"VBScript", "Function F\n  Dim a(2)\n  F = a(3)\nEnd Function", 9, 3, 0},
    {"VBScript", "Option Explicit\nFunction F\n  F = 未定義\nEnd Function", 500, 3, 0},
    {"VBScript", "Option Explicit\nFunction F\n  未定義 = 1\nEnd Function", 500, 3, 0},
    {"VBScript", "Function F\n  F = CInt(40000)\nEnd Function", 6, 2, 0},
    {"VBScript", "Function F\n  F = Mid(\"a\", 0)\nEnd Function", 5, 2, 0},
    {"VBScript", "Function F\n  F = NoSuch(1)\nEnd Function", 13, 2, 0},
    {"VBScript", "Function F\n  F = Len()\nEnd Function", 450, 2, 0},
    {"VBScript", "Function F\n  F = CStr(Null)\nEnd Function", 94, 2, 0},
    {"VBScript", "Function F\n  Err.Raise 1234\nEnd Function", 1234, 2, 0},
    {"VBScript", "Const C = 1\nFunction F\n  C = 2\nEnd Function", 501, 3, 0},
    {"VBScript", "Function F\n  Dim a(2)\n  ReDim a(3)\nEnd Function", 10, 3, 0},
    {"VBScript", "Function G(a)\n  G = a\nEnd Function\nFunction F\n  F = G()\nEnd Function", 450,
     5, 0},
    {"VBScript",
     "Function G(n)\n  G = G(n + 1)\nEnd Function\nFunction F\n  F = G(1)\nEnd Function", 28, 2, 0},
    {"VBScript", "Function F\n  For Each x In 5\n  Next\nEnd Function", 451, 2, 0},
    {"JavaScript", "function F() {\n  return undefinedName + 1;\n}", 5009, 2, 0},
    {"JavaScript", "function F() {\n  var o;\n  return o.x;\n}", 5007, 3, 0},
    {"JavaScript", "function F() {\n  var o = 1;\n  return o();\n}", 5002, 3, 0},
    {"JavaScript", "function F() {\n  throw 'やめます';\n}", 5022, 0, 0},
    {"JavaScript", "function F() {\n  return 1 + F();\n}", 28, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, RuntimeErrors, testing::ValuesIn(kRuntimeErrors));

// Scripts that never end, or that make ever more data, run out of their
// budgets and fail, also when they try to swallow errors.
class RunawayScripts : public testing::TestWithParam<ErrorCase> {};

// Uses small limits so that an endless script ends quickly, then runs a harmless function on the
// same engine.
TEST_P(RunawayScripts, EndWithinTheirBudgets) {
  const ErrorCase& c = GetParam();
  Engine e(script_test::smallLimits());
  const auto out = addAndRun(e, c.lang, QString::fromUtf8(c.code), "F");
  ASSERT_FALSE(out.ok);
  EXPECT_EQ(out.error.number, c.number) << out.error.description.toStdString();
  // A line of 0 stands for loops where the budget may run out on more than one line.
  if (c.line) {
    EXPECT_EQ(out.error.line, c.line);
  }
  // The engine stays usable after the budget error.
  const char* again =
      c.lang[0] == 'V' ? "Function G\nG = 5\nEnd Function" : "function G() { return 5; }";
  // The budget has to start afresh for this call; if the spent one still counted, G would fail at
  // once.
  const auto next = addAndRun(e, c.lang, QString::fromUtf8(again), "G");
  ASSERT_TRUE(next.ok) << next.error.description.toStdString();
  EXPECT_EQ(next.value.toLong(), 5);
}

// On Error Resume Next and try do not catch a spent budget, or those rows would loop on. A loop at
// the top level fails during the add, before F is called. In the row s = s & s the text doubles
// each round: after 22 rounds it has 2^22 characters, which at two bytes each are 8 MiB, the whole
// memory budget of the small limits. Array(a) puts the array one level deeper each round and ends
// with the stack error, not the memory one.
const ErrorCase kEndless[] = {
    {"VBScript", "Function F\n  Do\n  Loop\nEnd Function", script::kErrBudget, 0, 0},
    {"VBScript", "Function F\n  While True\n    i = i + 1\n  Wend\nEnd Function",
     script::kErrBudget, 0, 0},
    {"VBScript", "Function F\n  On Error Resume Next\n  Do\n    x = 1 / 0\n  Loop\nEnd Function",
     script::kErrBudget, 0, 0},
    {"VBScript", "Function F\n  For i = 1 To 10 Step 0\n  Next\nEnd Function", script::kErrBudget,
     0, 0},
    {"VBScript", "Do : Loop\nFunction F\nEnd Function", script::kErrBudget, 1, 0},
    {"VBScript", "Function F\n  s = \"x\"\n  Do\n    s = s & s\n  Loop\nEnd Function",
     script::kErrOutOfMemory, 4, 0},
    {"VBScript",
     "Function F\n  a = Array()\n  For i = 1 To 100000\n    a = Array(a)\n  Next\nEnd Function",
     script::kErrOutOfStack, 4, 0},
    {"VBScript",
     "Function F\n  Dim a(1), b(1)\n  For i = 1 To 100000\n    b(0) = a\n    a(0) = b\n  Next\nEnd "
     "Function",
     script::kErrOutOfStack, 0, 0},
    {"VBScript",
     "Function F\n  Dim a(100000)\n  For i = 1 To 1000\n    b = a\n  Next\nEnd Function",
     script::kErrOutOfMemory, 4, 0},
    {"VBScript", "Function F\n  F = UBound(Split(String(1000000, \",\"), \",\"))\nEnd Function",
     script::kErrBudget, 0, 0},
    {"VBScript", "Function F\n  ReDim a(100000000)\nEnd Function", script::kErrOutOfMemory, 2, 0},
    {"JavaScript", "function F() {\n  while (true) {}\n}", script::kErrBudget, 0, 0},
    {"JavaScript", "function F() {\n  for (;;) { try { for (;;) {} } catch (e) {} }\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript", "for (;;) {}\nfunction F() {}", script::kErrBudget, 0, 0},
    {"JavaScript", "function F() {\n  var s = 'x', a = [];\n  for (;;) { s += s; a.push(s); }\n}",
     script::kErrOutOfMemory, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, RunawayScripts, testing::ValuesIn(kEndless));

// Single built-in calls that read or make much, and loops of them: every
// call of either language ends within its time budget, and the engine runs
// the next call. The texts and arrays fit the memory budget.
class HostileScripts : public testing::TestWithParam<ErrorCase> {};

TEST_P(HostileScripts, EndWithinTheTimeBudget) {
  const ErrorCase& c = GetParam();
  Engine e(script_test::hostileLimits());
  const auto out = addAndRun(e, c.lang, QString::fromUtf8(c.code), "F");
  ASSERT_FALSE(out.ok) << out.value.toString().toStdString();
  // AnyOf is a gmock matcher, which is why this file includes gmock. Rows that expect the time
  // budget get no such choice.
  if (c.number == script::kErrOutOfMemory) {
    // What a loop makes ends it first on an idle machine; on a busy one the
    // clock may come first. Either way the call ends on time.
    EXPECT_THAT(out.error.number, testing::AnyOf(script::kErrOutOfMemory, script::kErrBudget))
        << out.error.description.toStdString();
  } else {
    EXPECT_EQ(out.error.number, c.number) << out.error.description.toStdString();
  }
  // Must hold even for the thrown objects whose name and message cannot be read.
  EXPECT_FALSE(out.error.description.isEmpty());
  const char* again =
      c.lang[0] == 'V' ? "Function G\nG = 5\nEnd Function" : "function G() { return 5; }";
  // The same engine again: a call cut off inside a built-in must leave the interpreter fit for the
  // next one.
  const auto next = addAndRun(e, c.lang, QString::fromUtf8(again), "G");
  ASSERT_TRUE(next.ok) << next.error.description.toStdString();
  EXPECT_EQ(next.value.toLong(), 5);
}

// In the indexOf row a plain search would match 50,000 letters at each of 1,950,000 positions
// before it meets the b, about 10^11 comparisons in one call, so a check between script statements
// would come too late. In the last rows the work lies in reading the error itself: getters that
// throw still give 5022, the number of any thrown value that is not an error, while a getter or
// toString that loops is stopped by the budget.
const ErrorCase kHostile[] = {
    // searches that a naive matcher makes quadratic, again and again
    {"VBScript",
     "Function F\n  h = String(2000000, \"a\")\n  n = \"b\" & String(50000, \"a\")\n"
     "  Do\n    p = InStr(h, n)\n  Loop\nEnd Function",
     script::kErrBudget, 0, 0},
    {"VBScript",
     "Function F\n  h = String(2000000, \"a\")\n  n = String(50000, \"a\") & \"b\"\n"
     "  Do\n    p = InStrRev(h, n)\n  Loop\nEnd Function",
     script::kErrBudget, 0, 0},
    {"VBScript",
     "Function F\n  h = String(2000000, \"A\")\n  n = \"b\" & String(50000, \"a\")\n"
     "  Do\n    p = InStr(1, h, n, vbTextCompare)\n  Loop\nEnd Function",
     script::kErrBudget, 0, 0},
    {"VBScript",
     "Function F\n  h = String(2000000, \"a\")\n  n = \"b\" & String(50000, \"a\")\n"
     "  Do\n    p = UBound(Split(h, n)) + Len(Replace(h, n, \"x\"))\n  Loop\nEnd Function",
     script::kErrOutOfMemory, 0, 0},
    // loops of steps that each read or make millions of characters: what
    // they make ends them sooner
    {"VBScript",
     "Function F\n  h = String(3000000, \"a\")\n  Do\n    u = UCase(h)\n  Loop\nEnd Function",
     script::kErrOutOfMemory, 0, 0},
    {"VBScript",
     "Function F\n  h = String(3000000, \"a\")\n  k = String(3000000, \"a\")\n"
     "  Do\n    b = (h = k) And StrComp(h, k) = 0\n  Loop\nEnd Function",
     script::kErrBudget, 0, 0},
    {"VBScript",
     "Function F\n  h = String(3000000, \" \")\n  Do\n    t = Trim(h)\n  Loop\nEnd Function",
     script::kErrBudget, 0, 0},
    // Duktape's built-ins
    {"JavaScript",
     "function F() {\n  var h = 'a'.repeat(2000000), n = 'a'.repeat(50000) + 'b';\n"
     "  return h.indexOf(n);\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var h = 'a'.repeat(2000000), n = 'a'.repeat(50000) + 'b';\n"
     "  return h.lastIndexOf(n);\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var h = 'a'.repeat(2000000), n = 'a'.repeat(50000) + 'b';\n"
     "  return h.includes(n);\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var h = 'a'.repeat(2000000), n = 'a'.repeat(50000) + 'b';\n"
     "  return h.split(n).length;\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var h = 'a'.repeat(2000000), n = 'a'.repeat(50000) + 'b';\n"
     "  return h.replace(n, '');\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var a = [];\n  for (var i = 0; i < 500000; i++) a.push(i);\n"
     "  a.sort();\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var a = [];\n  a.length = 100000000;\n  return a.join('');\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var a = [];\n  a.length = 100000000;\n  return a.indexOf(1);\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript", "function F() {\n  for (;;) 'x'.repeat(8000000);\n}", script::kErrBudget, 0, 0},
    {"JavaScript", "function F() {\n  var h = 'a'.repeat(2000000);\n  for (;;) h.indexOf('b');\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var h = 'a'.repeat(2000000), k = 'a'.repeat(1999999) + 'b';\n"
     "  for (;;) h < k;\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript", "function F() {\n  var h = 'a'.repeat(2000000);\n  for (;;) h.toUpperCase();\n}",
     script::kErrBudget, 0, 0},
    // error objects whose parts cannot be read, or are read without end
    {"JavaScript",
     "function F() {\n  throw { get name() { throw 1; }, get message() { throw 2; } };\n}", 5022, 0,
     0},
    {"JavaScript", "function F() {\n  throw { get message() { for (;;) {} } };\n}",
     script::kErrBudget, 0, 0},
    {"JavaScript",
     "function F() {\n  var e = new Error('x');\n"
     "  e.message = { toString: function () { for (;;) {} } };\n  throw e;\n}",
     script::kErrBudget, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, HostileScripts, testing::ValuesIn(kHostile));

// Nothing outside the interpreter: no objects, no files, no code made at
// run time in VBScript.
class Sandbox : public testing::TestWithParam<ErrorCase> {};

// Passes when the script fails with the listed number, be it at the add or at the run. No line is
// compared.
TEST_P(Sandbox, RefusesTheWayOut) {
  const ErrorCase& c = GetParam();
  Engine e;
  const auto out = addAndRun(e, c.lang, QString::fromUtf8(c.code), "F");
  ASSERT_FALSE(out.ok) << out.value.toString().toStdString();
  EXPECT_EQ(out.error.number, c.number) << out.error.description.toStdString();
}

// The refusals differ in kind. CreateObject and GetObject exist in VBScript but fail with 429;
// Execute, ExecuteGlobal and Eval fail with 70; WScript is just an undeclared, empty variable
// there, so reading a member of it gives 424; and Open is a syntax error. In JavaScript the names
// are not defined at all, which gives 5009 for each row, also for Duktape's own global object.
const ErrorCase kSandbox[] = {
    {"VBScript",
     "Function F\n  Set fso = CreateObject(\"Scripting.FileSystemObject\")\nEnd Function", 429, 0,
     0},
    {"VBScript", "Function F\n  F = CreateObject(\"WScript.Shell\").Run(\"ls\")\nEnd Function", 429,
     0, 0},
    {"VBScript", "Function F\n  Set o = GetObject(\"winmgmts:\")\nEnd Function", 429, 0, 0},
    {"VBScript", "Function F\n  Set o = Nothing\n  Set o = 5\nEnd Function", 424, 0, 0},
    {"VBScript", "Function F\n  Execute \"F = 1\"\nEnd Function", 70, 0, 0},
    {"VBScript", "Function F\n  ExecuteGlobal \"Dim z\"\nEnd Function", 70, 0, 0},
    {"VBScript", "Function F\n  F = Eval(\"1 + 1\")\nEnd Function", 70, 0, 0},
    {"VBScript", "Function F\n  F = WScript.Arguments(0)\nEnd Function", 424, 0, 0},
    {"VBScript", "Function F\n  Open \"x.txt\" For Output As #1\nEnd Function", 1002, 0, 0},
    {"JavaScript", "function F() { return new ActiveXObject('Scripting.FileSystemObject'); }", 5009,
     0, 0},
    {"JavaScript", "function F() { return GetObject('winmgmts:'); }", 5009, 0, 0},
    {"JavaScript", "function F() { WScript.Echo('x'); }", 5009, 0, 0},
    {"JavaScript", "function F() { return require('fs'); }", 5009, 0, 0},
    {"JavaScript", "function F() { return Duktape.version; }", 5009, 0, 0},
    {"JavaScript", "function F() { print('x'); }", 5009, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, Sandbox, testing::ValuesIn(kSandbox));

// Unlike a spent budget, this refusal obeys On Error Resume Next: the script goes on and reads 429
// from Err.Number.
TEST(ScriptEngine, ACreateObjectFailureCanBeCaughtLikeAnyError) {
  Engine e;
  const auto out = addAndRun(e, kVbs,
                             "Function F\n  On Error Resume Next\n  Set fso = "
                             "CreateObject(\"Scripting.FileSystemObject\")\n"
                             "  F = Err.Number\nEnd Function",
                             "F");
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.value.toLong(), 429);
}

// What globals keep from call to call counts against the memory budget: a
// script that stores a little more at every call fails before it holds
// much more than its budget.
class HeldData : public testing::TestWithParam<const char*> {};

// Runs one function until it fails. A single call makes little, so the failure can come just from
// what earlier calls left in the global array.
TEST_P(HeldData, StaysWithinTheMemoryBudgetAcrossCalls) {
  const QString lang = QString::fromUtf8(GetParam());
  // Both scripts append one text of 200,000 letters per call. The index at its end makes each text
  // different, so equal texts cannot be stored once and shared. In VBScript the array starts with
  // an upper bound of -1, that is empty, and the first call grows it to 0. In JavaScript, joining
  // 200,001 empty elements puts 200,000 letters between them.
  const char* code = lang == kVbs ? "Dim g()\nReDim g(-1)\nFunction F\n"
                                    "  ReDim Preserve g(UBound(g) + 1)\n"
                                    "  g(UBound(g)) = String(200000, \"x\") & UBound(g)\n"
                                    "  F = UBound(g)\nEnd Function"
                                  : "var g = [];\nfunction F() {\n"
                                    "  g.push(new Array(200001).join('x') + g.length);\n"
                                    "  return g.length - 1;\n}";
  // Steps enough for the texts this builds: what is held is the point here.
  script::Limits limits = script_test::smallLimits();
  // Raised before the engine is made, since the limits are handed to its constructor.
  limits.steps = 20'000'000;
  Engine e(limits);
  ASSERT_TRUE(e.setLanguage(lang));
  ASSERT_TRUE(e.addCode(QString::fromUtf8(code))) << e.error().description.toStdString();
  // 200,000 characters are 400,000 bytes: the 8 MiB budget holds about 20.
  int calls = 0;
  // The loop counts successful calls and stops at the first failure; the cap of 200 ends it if the
  // memory is not counted.
  vb::Variant v;
  while (calls < 200 && e.run(QStringLiteral("F"), &v)) ++calls;
  EXPECT_EQ(e.error().number, script::kErrOutOfMemory) << e.error().description.toStdString();
  // The bounds leave room around the 20 worked out above, since the languages may store a text
  // differently. More than 5 shows that normal use fits, fewer than 60 that held data is counted.
  EXPECT_GT(calls, 5);
  EXPECT_LT(calls, 60);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HeldData, testing::Values("VBScript", "JavaScript"));

// Texts joined or replaced piece by piece cost what they hold, not the sum
// of every partial result.
TEST(ScriptEngine, LongJoinsAndReplacesStayWithinTheBudget) {
  // Joining makes 20,000 × 10 characters and 19,999 commas, 219,999 in all; replacing each comma
  // by two characters adds another 19,999 and gives 239,998. Were each partial result charged, the
  // join alone would come to some 20,000 × 110,000 = 2.2 billion characters, far beyond the small
  // memory budget.
  Engine e(script_test::smallLimits());
  const auto out = addAndRun(e, kVbs,
                             "Function F\n  ReDim a(19999)\n"
                             "  For i = 0 To 19999 : a(i) = \"abcdefghij\" : Next\n"
                             "  s = Join(a, \",\")\n"
                             "  F = Len(s) & \" \" & Len(Replace(s, \",\", \";;\"))\nEnd Function",
                             "F");
  ASSERT_TRUE(out.ok) << out.error.description.toStdString();
  EXPECT_EQ(out.value.toString(), QStringLiteral("219999 239998"));
}

// Regular expressions run on the same budget as the rest of a script.
TEST(ScriptEngine, ARunawayRegularExpressionEndsWithinTheBudget) {
  Engine e(script_test::smallLimits());
  // Joining 40 empty elements gives 39 letters a. The closing ! keeps the pattern from matching,
  // and the nested plus lets a backtracking matcher try some 2^38 ways of splitting the letters
  // before it could give up. The budget has to be checked inside the matcher, as the script makes
  // just this one call.
  const auto out = addAndRun(
      e, kJs, "function F() { return /^(a+)+$/.test(new Array(40).join('a') + '!'); }", "F");
  ASSERT_FALSE(out.ok);
  EXPECT_EQ(out.error.number, script::kErrBudget) << out.error.description.toStdString();
}

}  // namespace
