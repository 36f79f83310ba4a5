// One add-and-run of a ten-line judging function, as the judging code does
// for every candidate cell: the same text again (the VBScript parse cache
// hits), or a text that differs in one literal, as built-in values make it;
// and one consultation of a judging function with Japanese names, compiled
// once, that asks host functions for the candidate cell's values.

#include <benchmark/benchmark.h>

#include "script/script_engine.h"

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

}  // namespace
