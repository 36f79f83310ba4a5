// One add-and-run of a ten-line judging function, as the judging code does
// for every candidate cell: the same text again (the VBScript parse cache
// hits), or a text that differs in one literal, as built-in values make it.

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

}  // namespace
