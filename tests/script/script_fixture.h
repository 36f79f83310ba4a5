#pragma once
// Helpers of the script engine tests: the corpus files, and an engine with
// a few roster functions registered as host functions for one candidate cell.

#include <QFile>
#include <QString>

#include "script/script_engine.h"

namespace script_test {

// The candidate cell that the host functions describe.
struct Cell {
  int weekday = 2;  // 1 = Sunday
  int shift = 1;
  int run = 0;  // consecutive work days
  int id = 1;
};

inline QString corpus(const QString& file) {
  QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/tests/script/corpus/") + file);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

inline void addRosterFunctions(script::Engine& engine, const Cell& cell) {
  engine.addFunction(QStringLiteral("曜日"),
                     [cell](const auto&) { return vb::Variant(cell.weekday); });
  engine.addFunction(QStringLiteral("勤務番号"),
                     [cell](const auto&) { return vb::Variant(cell.shift); });
  engine.addFunction(QStringLiteral("連続勤務日数"),
                     [cell](const auto&) { return vb::Variant(cell.run); });
  engine.addFunction(QStringLiteral("ID番号"),
                     [cell](const auto&) { return vb::Variant(cell.id); });
}

// Small budgets, so that scripts that never end fail quickly.
inline script::Limits smallLimits() {
  script::Limits l;
  l.steps = 300'000;
  l.timeMs = 20'000;
  l.memoryBytes = 8LL << 20;
  return l;
}

// Hostile scripts run into the time budget: steps without end, the
// default memory budget.
inline script::Limits hostileLimits() {
  script::Limits l;
  l.steps = 1'000'000'000'000;
  l.timeMs = 1000;
  return l;
}

// Adds `code` in `language` and runs `function`; the error number on failure.
struct Outcome {
  bool ok = false;
  vb::Variant value;
  script::ScriptError error;
};

inline Outcome addAndRun(script::Engine& engine, const QString& language, const QString& code,
                         const QString& function = QStringLiteral("JudgeKinmu")) {
  Outcome o;
  if (!engine.setLanguage(language) || !engine.addCode(code) || !engine.run(function, &o.value)) {
    o.error = engine.error();
    return o;
  }
  o.ok = true;
  return o;
}

}  // namespace script_test
