/*
 * Puts the VBScript and JScript back ends behind one Engine, which makes its back end only when
 * the first compile, add or run needs it. setLanguage picks the language, ready() builds the back
 * end with the limits and the host table, and the calls then pass to it. compile, addCode, run and
 * setLanguage clear m_error first, so error() tells about the latest of them.
 */
#include "script/script_engine.h"

#include <time.h>

#include "script/js_backend.h"
#include "script/vbs_interpreter.h"

namespace script {

QString commonErrorDescription(int32_t number) {
  switch (number) {
    case kErrInvalidCall:
      return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case kErrOutOfMemory:
      return QStringLiteral("メモリが不足しています。");
    case kErrOutOfStack:
      return QStringLiteral("スタック領域が不足しています。");
    default:
      return QStringLiteral(
          "スクリプトの実行が上限 (ステップ数、時間またはメモリ) を超えたため中止しました。");
  }
}

std::chrono::steady_clock::time_point budgetClockNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return std::chrono::steady_clock::time_point(std::chrono::seconds(t.tv_sec) +
                                               std::chrono::nanoseconds(t.tv_nsec));
}

namespace {

enum class Lang { None, VBScript, JScript };

Lang languageOf(const QString& name) {
  if (name.compare(QStringLiteral("VBScript"), Qt::CaseInsensitive) == 0) return Lang::VBScript;
  if (name.compare(QStringLiteral("JScript"), Qt::CaseInsensitive) == 0 ||
      name.compare(QStringLiteral("JavaScript"), Qt::CaseInsensitive) == 0)
    return Lang::JScript;
  return Lang::None;
}

}  // namespace

Engine::Engine(const Limits& limits) : m_limits(limits) {}

Engine::~Engine() = default;

bool Engine::setLanguage(const QString& language) {
  m_error = ScriptError();
  if (languageOf(language) == Lang::None) {
    m_error =
        ScriptError{380, QStringLiteral("プロパティの値が不正です。: '") + language + u'\'', 0, 0};
    return false;
  }
  // Languages are compared as enum values, not as names: going from "JScript" to "JavaScript"
  // keeps the added code and globals, while going to "VBScript" drops them.
  if (languageOf(language) != languageOf(m_language)) m_backend.reset();
  m_language = language;
  return true;
}

bool Engine::ready() {
  if (m_backend) return true;
  switch (languageOf(m_language)) {
    case Lang::VBScript:
      m_backend = std::make_unique<vbs::Interpreter>(m_limits, m_hosts);
      return true;
    case Lang::JScript:
      m_backend = std::make_unique<JsBackend>(m_limits, m_hosts);
      return true;
    case Lang::None:
      break;
  }
  m_error = ScriptError{380, QStringLiteral("言語が設定されていません。"), 0, 0};
  return false;
}

bool Engine::addCode(const QString& code) {
  const std::shared_ptr<const CompiledCode> compiled = compile(code);
  // A non-null result means that ready() has succeeded, so m_backend exists here; otherwise the
  // error that compile stored stays in m_error.
  return compiled && m_backend->addCode(*compiled, &m_error);
}

std::shared_ptr<const CompiledCode> Engine::compile(const QString& code) {
  m_error = ScriptError();
  if (!ready()) return nullptr;
  return m_backend->compile(code, &m_error);
}

bool Engine::addCode(const CompiledCode& code) {
  m_error = ScriptError();
  return ready() && m_backend->addCode(code, &m_error);
}

bool Engine::run(const QString& name, vb::Variant* result) {
  m_error = ScriptError();
  *result = vb::Variant();
  return ready() && m_backend->run(name, result, &m_error);
}

void Engine::reset() {
  // ready() builds a fresh back end from m_language and m_hosts at the next call, which is how the
  // host functions survive.
  m_backend.reset();
  m_error = ScriptError();
}

void Engine::addFunction(const QString& name, HostFunction fn) {
  m_hosts.push_back(HostEntry{name, std::move(fn), name.toLower()});
  // Without a back end nothing needs telling, since ready() hands the whole table to the one it
  // makes.
  if (m_backend) m_backend->hostAdded();
}

}  // namespace script
