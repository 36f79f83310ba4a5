// One add-and-run of a ten-line judging function, as the judging code does
// for every candidate cell: the same text again (the VBScript parse cache
// hits), or a text that differs in one literal, as built-in values make it;
// one consultation of a judging function with Japanese names, compiled
// once, that asks host functions for the candidate cell's values; and one
// consultation of the rules' judging script with three built-in calls on a
// period of 151 members, as a creation run makes it; and one consultation
// of a judging script without built-in calls.

#include <benchmark/benchmark.h>

#include <random>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "generator/generator_state.h"
#include "script/script_engine.h"
#include "script/script_state.h"
#include "script/user_script.h"

namespace {

const char* kVbs =
    "Option Explicit\n"
    "Function JudgeKinmu()\n"
    "    Dim i, n\n"
    "    n = 0\n"
    "    For i = 1 To 5\n"
    "        If (i Mod 2) = 1 Then n = n + i\n"
    "    Next\n"
    "    If n > 8 And %1 = 3 Then\n"
    "        JudgeKinmu = -1\n"
    "    Else\n"
    "        JudgeKinmu = 0\n"
    "    End If\n"
    "End Function\n";

const char* kJs =
    "function JudgeKinmu() {\n"
    "    var n = 0;\n"
    "    for (var i = 1; i <= 5; i++) {\n"
    "        if (i % 2 == 1) n += i;\n"
    "    }\n"
    "    if (n > 8 && %1 == 3) {\n"
    "        return -1;\n"
    "    }\n"
    "    return 0;\n"
    "}\n";

// range(0): 0 VBScript, 1 JScript; range(1): 1 when every text is new.
void BM_AddAndRun(benchmark::State& state) {
  const bool vbs = state.range(0) == 0;
  const bool newText = state.range(1) == 1;
  script::Engine engine;
  engine.setLanguage(vbs ? "VBScript" : "JavaScript");
  const QString pattern = QString::fromUtf8(vbs ? kVbs : kJs);
  const QString same = pattern.arg(3);
  int64_t n = 0;
  for (auto _ : state) {
    const QString code = newText ? pattern.arg(++n) : same;
    vb::Variant answer;
    if (!engine.addCode(code) || !engine.run("JudgeKinmu", &answer)) {
      state.SkipWithError("the script failed");
      break;
    }
    benchmark::DoNotOptimize(answer);
  }
  state.SetLabel(std::string(vbs ? "VBScript" : "JScript") +
                 (newText ? ", new text" : ", same text"));
}

BENCHMARK(BM_AddAndRun)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

const char* kCompiledVbs =
    "Option Explicit\n"
    "Dim 上限\n"
    "上限 = 5\n"
    "Function JudgeKinmu()\n"
    "    Dim 連続, 曜\n"
    "    連続 = 連続勤務日数()\n"
    "    曜 = 曜日()\n"
    "    If 連続 >= 上限 And 勤務番号() = 3 Then\n"
    "        JudgeKinmu = -1\n"
    "    ElseIf 曜 = 1 And ID番号() Mod 2 = 0 Then\n"
    "        JudgeKinmu = -1\n"
    "    Else\n"
    "        JudgeKinmu = 0\n"
    "    End If\n"
    "End Function\n";

const char* kCompiledJs =
    "var 上限 = 5;\n"
    "function JudgeKinmu() {\n"
    "    var 連続 = 連続勤務日数(), 曜 = 曜日();\n"
    "    if (連続 >= 上限 && 勤務番号() == 3) {\n"
    "        return -1;\n"
    "    } else if (曜 == 1 && ID番号() % 2 == 0) {\n"
    "        return -1;\n"
    "    }\n"
    "    return 0;\n"
    "}\n";

// range(0): 0 VBScript, 1 JScript. A consultation adds the compiled code
// (its top level runs again) and runs the function.
void BM_CompiledConsultation(benchmark::State& state) {
  const bool vbs = state.range(0) == 0;
  script::Engine engine;
  int candidate = 0;
  engine.addFunction("連続勤務日数", [&](const auto&) { return vb::Variant(candidate % 7); });
  engine.addFunction("曜日", [&](const auto&) { return vb::Variant(candidate % 7 + 1); });
  engine.addFunction("勤務番号", [&](const auto&) { return vb::Variant(candidate % 4); });
  engine.addFunction("ID番号", [&](const auto&) { return vb::Variant(candidate); });
  engine.setLanguage(vbs ? "VBScript" : "JavaScript");
  const auto compiled = engine.compile(QString::fromUtf8(vbs ? kCompiledVbs : kCompiledJs));
  if (!compiled) {
    state.SkipWithError("the script does not compile");
    return;
  }
  for (auto _ : state) {
    ++candidate;
    vb::Variant answer;
    if (!engine.addCode(*compiled) || !engine.run("JudgeKinmu", &answer)) {
      state.SkipWithError("the script failed");
      break;
    }
    benchmark::DoNotOptimize(answer);
  }
  state.SetLabel(vbs ? "VBScript" : "JScript");
}

BENCHMARK(BM_CompiledConsultation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Ten lines of JudgeKinmu with three built-in calls. The second form holds
// a call in a comment as well, which makes every consultation convert the
// text anew.
const char* kJudgeVbs =
    "Option Explicit\n"
    "Function JudgeKinmu()\n"
    "    Dim 連続, 回数\n"
    "    連続 = 連続勤務日数()\n"
    "    回数 = 勤務回数(3)\n"
    "    If 連続 >= 5 And 回数 > 8 Then\n"
    "        JudgeKinmu = -1\n"
    "    ElseIf 曜日() = 1 And 回数 > 10 Then\n"
    "        JudgeKinmu = -1\n"
    "    End If\n"
    "End Function\n";

const char* kJudgeJs =
    "function JudgeKinmu() {\n"
    "    var 連続 = 連続勤務日数();\n"
    "    var 回数 = 勤務回数(3);\n"
    "    if (連続 >= 5 && 回数 > 8) {\n"
    "        return -1;\n"
    "    } else if (曜日() == 1 && 回数 > 10) {\n"
    "        return -1;\n"
    "    }\n"
    "    return 0;\n"
    "}\n";

// 151 members, 31 days, shift types 1 .. 4 (4 a day off), half the days
// worked.
void fillPeriod() {
  shell::resetState();
  model::resetPeriod();
  generator::resetState();
  script::resetState();
  model::PeriodState& p = model::period();
  p.RosterYear = 2024;
  p.RosterMonth = 5;
  p.PeriodStartDay = 1;
  p.Day_Cnt = 31;
  p.ShiftTable.redim(4, 25);
  p.ShiftTable(0, 0) = 4;
  for (int r = 1; r <= 4; ++r) {
    p.ShiftTable(r, model::shiftcol::No) = r;
    p.ShiftTable(r, model::shiftcol::区分) = r == 4 ? 0 : 1;
  }
  p.Shift_Cnt = 4;
  p.MemberList.redim(model::kMaxMember, 8);
  for (int m = 1; m <= model::kMaxMember; ++m) p.MemberList(m, model::membercol::Id) = 1000 + m;
  p.Member_Cnt = p.Member_Cnt2 = model::kMaxMember;
  std::mt19937 rng(7);
  for (int m = 1; m <= model::kMaxMember; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) p.Time_Table[m][d] = static_cast<int>(rng() % 8) % 5;
  p.ScriptUse = 1;
}

// One consultation of the rules per iteration, for members and days in
// turn, with the script the period state holds.
void consultEveryIteration(benchmark::State& state) {
  const model::PeriodState& p = model::period();
  int64_t n = 0;
  int refused = 0;
  for (auto _ : state) {
    ++n;
    QString convText;
    const QString answer = script::RunUserScript(p.ScriptUse, static_cast<int>(n % 151) + 1,
                                                 static_cast<int>(n % 31) + 1,
                                                 static_cast<int>(n % 4), nullptr, convText);
    if (answer == u"##Error##") {
      state.SkipWithError("the script failed");
      break;
    }
    refused += answer.isEmpty() ? 0 : 1;
  }
  benchmark::DoNotOptimize(refused);
}

// range(0): 0 VBScript, 1 JScript; range(1): 1 with a call in a comment.
void BM_JudgingConsultation(benchmark::State& state) {
  const bool vbs = state.range(0) == 0;
  const bool textual = state.range(1) == 1;
  ui::ScopedScriptedUi ui;
  fillPeriod();
  model::PeriodState& p = model::period();
  p.ScriptLang = vbs ? QStringLiteral("VBScript") : QStringLiteral("JavaScript");
  p.ScriptCode = QString::fromUtf8(vbs ? kJudgeVbs : kJudgeJs);
  if (textual) p.ScriptCode += vbs ? QStringLiteral("' 曜日()\n") : QStringLiteral("// 曜日()\n");
  consultEveryIteration(state);
  state.SetLabel(std::string(vbs ? "VBScript" : "JScript") +
                 (textual ? ", text converted every time" : ", host calls"));
  script::resetState();
}

BENCHMARK(BM_JudgingConsultation)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

const char* kShortVbs =
    "Function JudgeKinmu()\n"
    "    JudgeKinmu = 0\n"
    "End Function\n";

const char* kShortJs =
    "function JudgeKinmu() {\n"
    "    return 0;\n"
    "}\n";

// range(0): 0 VBScript, 1 JScript; range(1): 0 a function that only
// answers, 1 the ten-line function of BM_AddAndRun. One consultation of the
// rules with a script that calls no built-in: what the engine itself costs
// per candidate cell once the script is compiled.
void BM_ConsultationWithoutBuiltins(benchmark::State& state) {
  const bool vbs = state.range(0) == 0;
  const bool tenLines = state.range(1) == 1;
  ui::ScopedScriptedUi ui;
  fillPeriod();
  model::PeriodState& p = model::period();
  p.ScriptLang = vbs ? QStringLiteral("VBScript") : QStringLiteral("JavaScript");
  p.ScriptCode = tenLines ? QString::fromUtf8(vbs ? kVbs : kJs).arg(3)
                          : QString::fromUtf8(vbs ? kShortVbs : kShortJs);
  consultEveryIteration(state);
  state.SetLabel(std::string(vbs ? "VBScript" : "JScript") +
                 (tenLines ? ", ten lines with a loop" : ", answer only"));
  script::resetState();
}

BENCHMARK(BM_ConsultationWithoutBuiltins)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
