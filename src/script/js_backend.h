#pragma once
// The JScript back end: a Duktape heap of its own per code space, with a
// capped allocator, a step and time budget checked by Duktape's executor, and
// no objects of the host besides the registered functions.

#include <memory>

#include "script/script_engine.h"

namespace script {

class JsBackend : public Backend {
 public:
  JsBackend(const Limits& limits, const HostTable& hosts);
  ~JsBackend() override;

  std::shared_ptr<const CompiledCode> compile(const QString& code, ScriptError* error) override;
  bool addCode(const CompiledCode& code, ScriptError* error) override;
  bool run(const QString& name, vb::Variant* result, ScriptError* error) override;
  void hostAdded() override;

  struct Heap;

 private:
  std::unique_ptr<Heap> m_heap;
};

}  // namespace script
