#pragma once
// The script engine that the judging scripts run on: one interface for
// VBScript and JScript, with the operations the judging code needs (set the
// language, add code, run a function without arguments) and host functions
// that scripts of both languages call by name. Scripts reach nothing outside
// their interpreter, and every call runs within step, time and memory limits.

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/variant.h"

namespace script {

// What the last failing call reported. Line and column count from 1; 0 means
// that the position is not known.
struct ScriptError {
  int32_t number = 0;
  QString description;
  int line = 0;
  int column = 0;
};

// Error numbers that both languages report alike. The budget's number is
// not one of either language: it marks a call that the engine cut short.
enum CommonError : int32_t {
  kErrInvalidCall = 5,
  kErrOutOfMemory = 7,
  kErrOutOfStack = 28,
  kErrBudget = 9001
};
QString commonErrorDescription(int32_t number);

// Budgets of one call (one add or one run). Steps are statements and loop
// turns for VBScript, byte-code instructions for JScript.
struct Limits {
  int64_t steps = 20'000'000;
  int64_t timeMs = 3000;
  // Judging functions hold a few short texts and lists; this leaves room
  // for a text of a million characters built piece by piece, while a
  // single built-in call on what fits stays short.
  int64_t memoryBytes = 16LL << 20;
};

// The clock of the time limits: the monotonic clock as the kernel last
// ticked it. Limits are seconds, so its few milliseconds of lag do not
// matter, and a read costs nanoseconds where the fine clock costs tens,
// which a call per candidate cell of a creation run would feel.
std::chrono::steady_clock::time_point budgetClockNow();

// A host function throws this to fail the script call that called it; the
// script sees an ordinary run-time error (VBScript's On Error catches it).
struct HostError {
  int32_t number = 5;
  QString description;
};

using HostFunction = std::function<vb::Variant(const std::vector<vb::Variant>& args)>;

struct HostEntry {
  QString name;
  HostFunction fn;
  QString folded;  // the name in lower case, as VBScript finds it
};
using HostTable = std::vector<HostEntry>;

// Code compiled once by one language's back end; adding it again runs its
// top-level statements without compiling the text anew.
class CompiledCode {
 public:
  virtual ~CompiledCode() = default;
};

// One language's code space; the engine keeps one at a time.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::shared_ptr<const CompiledCode> compile(const QString& code, ScriptError* error) = 0;
  // Code compiled by another language's back end fails with error 5.
  virtual bool addCode(const CompiledCode& code, ScriptError* error) = 0;
  virtual bool run(const QString& name, vb::Variant* result, ScriptError* error) = 0;
  // The engine has appended hosts().back(); make it callable.
  virtual void hostAdded() = 0;
};

class Engine {
 public:
  explicit Engine(const Limits& limits = Limits());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const QString& language() const { return m_language; }
  // "VBScript", "JScript" or "JavaScript", case ignored. A change of language
  // starts an empty code space; an unknown language fails and keeps the old.
  bool setLanguage(const QString& language);
  // Compiles the code and runs its top-level statements; a function defined
  // again replaces the older definition, and global variables keep their values.
  bool addCode(const QString& code);
  // The judging code compiles its script once per run and adds it for every
  // consultation. Compiling runs nothing; nullptr on a compile error. The
  // compiled code stays valid across reset() and in other engines of the
  // same language.
  std::shared_ptr<const CompiledCode> compile(const QString& code);
  bool addCode(const CompiledCode& code);
  // Runs a function of the added code without arguments.
  bool run(const QString& name, vb::Variant* result);
  // Drops all added code and global variables; the host functions stay.
  void reset();
  // Host functions are found by name, case ignored in VBScript.
  void addFunction(const QString& name, HostFunction fn);

  const ScriptError& error() const { return m_error; }
  const Limits& limits() const { return m_limits; }

 private:
  bool ready();

  Limits m_limits;
  QString m_language;
  HostTable m_hosts;
  std::unique_ptr<Backend> m_backend;
  ScriptError m_error;
};

}  // namespace script
