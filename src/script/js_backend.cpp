#include "script/js_backend.h"

#include <duk_extras.h>
#include <duktape.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/vb_date.h"

#if !defined(DUK_USE_EXEC_TIMEOUT_CHECK) || !defined(DUK_USE_INTERRUPT_COUNTER)
#error "Duktape must be built with the execution-timeout check of this project"
#endif

namespace script {

namespace {

// Duktape calls the timeout check once per this many instructions (and
// regular-expression steps, and units of a built-in's work).
constexpr int64_t kInstructionsPerCheck = TESSALY_DUK_CHECK_INTERVAL;
// What the heap allocates is work too (a built-in that makes or copies a
// long text or buffer does it there): this many bytes cost one instruction.
constexpr int64_t kBytesPerInstruction = 16;

// JScript-style numbers for Duktape's errors.
enum JsErr : int32_t {
  kJsInvalidCall = 5,
  kJsSyntax = 1002,
  kJsFunctionExpected = 5002,
  kJsObjectExpected = 5007,
  kJsUndefined = 5009,
  kJsUncaught = 5022,
};

// Duktape keeps texts in CESU-8: characters outside the BMP are two
// three-byte surrogates rather than one four-byte sequence.
std::string toCesu8(const QString& s) {
  std::string out;
  out.reserve(static_cast<size_t>(s.size()) * 3);
  for (QChar qc : s) {
    const char16_t c = qc.unicode();
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

QString fromCesu8(const char* p, size_t n) {
  QString out;
  out.reserve(static_cast<qsizetype>(n));
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<uint8_t>(p[i]);
    uint32_t cp = 0;
    int extra = 0;
    if (b < 0x80)
      cp = b;
    else if ((b & 0xE0) == 0xC0)
      cp = b & 0x1F, extra = 1;
    else if ((b & 0xF0) == 0xE0)
      cp = b & 0x0F, extra = 2;
    else if ((b & 0xF8) == 0xF0)
      cp = b & 0x07, extra = 3;
    else
      cp = 0xFFFD;
    ++i;
    for (int k = 0; k < extra && i < n; ++k, ++i)
      cp = (cp << 6) | (static_cast<uint8_t>(p[i]) & 0x3F);
    if (cp > 0xFFFF) {
      out += QChar::highSurrogate(cp);
      out += QChar::lowSurrogate(cp);
    } else {
      out += QChar(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace

// The heap's user data: budgets, the allocator's account, the host table and
// the value a host function hands back to the script.
struct JsBackend::Heap {
  const HostTable* hosts = nullptr;
  Limits limits;
  duk_context* ctx = nullptr;
  int64_t used = 0;
  int64_t allocatedSinceCheck = 0;
  int64_t checksLeft = 0;
  std::chrono::steady_clock::time_point deadline;
  bool expired = false;
  // A host function's answer, kept here so that nothing with a destructor
  // lives in the frame that returns into Duktape.
  enum class Kind { Undefined, Null, Boolean, Number, Text } kind = Kind::Undefined;
  double number = 0;
  std::string text;
  int32_t errorNumber = 0;
  // The compiled code whose program the stash holds; 0 for none.
  uint64_t loadedSerial = 0;
  // The function run last, and its name as Duktape keeps it.
  QString runName;
  std::string runCesu8;
  // For a loaded program that only declares functions: what scripts could
  // tell of each closure and of its prototype object as the last run of the
  // program left them (two entries a declaration); empty for other programs.
  std::vector<std::string> closureStates;
  std::string scratch;

  void startCall() {
    checksLeft = std::max<int64_t>(1, limits.steps / kInstructionsPerCheck);
    allocatedSinceCheck = 0;
    deadline = budgetClockNow() + std::chrono::milliseconds(limits.timeMs);
    expired = false;
  }

  void chargeAllocation(size_t size) {
    allocatedSinceCheck += static_cast<int64_t>(size);
    if (ctx && allocatedSinceCheck >= kInstructionsPerCheck * kBytesPerInstruction) {
      allocatedSinceCheck = 0;
      tessaly_duk_check_soon(ctx);
    }
  }

  void setAnswer(const vb::Variant& v) {
    switch (v.type()) {
      case vb::Variant::Type::Empty:
        kind = Kind::Undefined;
        break;
      case vb::Variant::Type::Null:
        kind = Kind::Null;
        break;
      case vb::Variant::Type::Boolean:
        kind = Kind::Boolean;
        number = v.toBool();
        break;
      case vb::Variant::Type::String:
      case vb::Variant::Type::Date:
        kind = Kind::Text;
        text = toCesu8(v.toString());
        break;
      default:
        kind = Kind::Number;
        number = v.toDouble();
    }
  }

  // Reads the arguments (primitives by now), calls the host function and
  // keeps its answer; false when it failed (the description is in `text`).
  bool callHost(duk_context* c, int index, duk_idx_t count) {
    std::vector<vb::Variant> args;
    for (duk_idx_t i = 0; i < count; ++i) args.push_back(toVariant(c, i));
    try {
      setAnswer((*hosts)[static_cast<size_t>(index)].fn(args));
      return true;
    } catch (const HostError& e) {
      errorNumber = e.number;
      text = toCesu8(e.description);
      return false;
    }
  }

  static vb::Variant toVariant(duk_context* c, duk_idx_t i) {
    switch (duk_get_type(c, i)) {
      case DUK_TYPE_NULL:
        return vb::Variant::null();
      case DUK_TYPE_BOOLEAN:
        return vb::Variant(duk_get_boolean(c, i) != 0);
      case DUK_TYPE_NUMBER: {
        const double d = duk_get_number(c, i);
        if (d == std::trunc(d) && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max() && !(d == 0 && std::signbit(d)))
          return vb::Variant(static_cast<int32_t>(d));
        return vb::Variant(d);
      }
      case DUK_TYPE_STRING: {
        duk_size_t n = 0;
        const char* p = duk_get_lstring(c, i, &n);
        return vb::Variant(fromCesu8(p, n));
      }
      default:
        return vb::Variant();
    }
  }
};

}  // namespace script

using script::JsBackend;

// Called by Duktape's executor; a true answer throws a RangeError that no
// try/catch of the script can hold, since it keeps answering true.
extern "C" int tessaly_duk_exec_timeout(void* udata) {
  auto* h = static_cast<JsBackend::Heap*>(udata);
  if (!h) return 0;
  if (!h->expired && (--h->checksLeft < 0 || script::budgetClockNow() > h->deadline))
    h->expired = true;
  return h->expired ? 1 : 0;
}

namespace script {

namespace {

using Heap = JsBackend::Heap;

// The allocator counts what the heap holds and refuses past the cap.
constexpr size_t kHeader = alignof(std::max_align_t);

size_t& sizeOf(void* block) { return *static_cast<size_t*>(block); }

void* jsAlloc(void* udata, duk_size_t size) {
  auto* h = static_cast<Heap*>(udata);
  if (h->used + static_cast<int64_t>(size) > h->limits.memoryBytes) return nullptr;
  void* block = std::malloc(kHeader + size);
  if (!block) return nullptr;
  h->chargeAllocation(size);
  sizeOf(block) = size;
  h->used += static_cast<int64_t>(size);
  return static_cast<char*>(block) + kHeader;
}

void jsFree(void* udata, void* ptr) {
  if (!ptr) return;
  void* block = static_cast<char*>(ptr) - kHeader;
  static_cast<Heap*>(udata)->used -= static_cast<int64_t>(sizeOf(block));
  std::free(block);
}

void* jsRealloc(void* udata, void* ptr, duk_size_t size) {
  if (!ptr) return jsAlloc(udata, size);
  if (size == 0) {
    jsFree(udata, ptr);
    return nullptr;
  }
  auto* h = static_cast<Heap*>(udata);
  void* block = static_cast<char*>(ptr) - kHeader;
  const size_t old = sizeOf(block);
  if (h->used - static_cast<int64_t>(old) + static_cast<int64_t>(size) > h->limits.memoryBytes)
    return nullptr;
  void* grown = std::realloc(block, kHeader + size);
  if (!grown) return nullptr;
  if (size > old) h->chargeAllocation(size - old);
  sizeOf(grown) = size;
  h->used += static_cast<int64_t>(size) - static_cast<int64_t>(old);
  return static_cast<char*>(grown) + kHeader;
}

// Only reached by an error outside every protected call, which this back end
// never makes: a fault of the program, not of the script.
void jsFatal(void*, const char* msg) {
  std::fprintf(stderr, "script engine: fatal error: %s\n", msg ? msg : "");
  std::abort();
}

Heap* heapOf(duk_context* ctx) {
  duk_memory_functions funcs;
  duk_get_memory_functions(ctx, &funcs);
  return static_cast<Heap*>(funcs.udata);
}

duk_ret_t hostTrampoline(duk_context* ctx) {
  Heap* h = heapOf(ctx);
  const duk_idx_t count = duk_get_top(ctx);
  for (duk_idx_t i = 0; i < count; ++i)
    if (duk_check_type_mask(ctx, i,
                            DUK_TYPE_MASK_OBJECT | DUK_TYPE_MASK_BUFFER | DUK_TYPE_MASK_POINTER |
                                DUK_TYPE_MASK_LIGHTFUNC))
      duk_safe_to_string(ctx, i);
  if (!h->callHost(ctx, duk_get_current_magic(ctx), count)) {
    duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", h->text.c_str());
    duk_push_int(ctx, h->errorNumber);
    duk_put_prop_string(ctx, -2, "number");
    return duk_throw(ctx);
  }
  switch (h->kind) {
    case Heap::Kind::Undefined:
      duk_push_undefined(ctx);
      break;
    case Heap::Kind::Null:
      duk_push_null(ctx);
      break;
    case Heap::Kind::Boolean:
      duk_push_boolean(ctx, h->number != 0);
      break;
    case Heap::Kind::Number:
      duk_push_number(ctx, h->number);
      break;
    case Heap::Kind::Text:
      duk_push_lstring(ctx, h->text.data(), h->text.size());
      break;
  }
  return 1;
}

// Registers host function `index` under its name; run in a safe call.
struct Registration {
  int index;
  const std::string* name;
};

duk_ret_t registerHost(duk_context* ctx, void* udata) {
  auto* r = static_cast<Registration*>(udata);
  duk_push_c_function(ctx, hostTrampoline, DUK_VARARGS);
  duk_set_magic(ctx, -1, r->index);
  duk_put_global_lstring(ctx, r->name->data(), r->name->size());
  return 0;
}

// Scripts see plain ECMAScript: the engine's own object goes too.
duk_ret_t removeEngineObject(duk_context* ctx, void*) {
  duk_push_global_object(ctx);
  duk_del_prop_string(ctx, -1, "Duktape");
  duk_pop(ctx);
  return 0;
}

// Compiled code is kept as Duktape's byte code, which any heap loads; the
// serial tells a heap that it has loaded this code already.
struct JsCompiled : CompiledCode {
  std::string byteCode;
  uint64_t serial = 0;
};

uint64_t nextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

// Where a heap keeps the program it loaded last, to run it again.
constexpr const char* kLoadedKey = "tslLoaded";

duk_ret_t compileToByteCode(duk_context* ctx, void* udata) {
  const auto* src = static_cast<const std::string*>(udata);
  duk_compile_lstring(ctx, 0, src->data(), src->size());
  duk_dump_function(ctx);
  return 1;
}

// For a program that only declares functions: the names it declares, and
// the closures its last run bound to them, each followed by its prototype
// object.
constexpr const char* kDeclaredKey = "tslDeclared";
constexpr const char* kClosuresKey = "tslClosures";

// The state of the object at `idx` as tessaly_duk_object_state writes it.
void readState(duk_context* ctx, duk_idx_t idx, std::string* out) {
  const duk_size_t need = tessaly_duk_object_state(ctx, idx, out->data(), out->size());
  const bool fitted = need <= out->size();
  out->resize(need);
  if (!fitted) tessaly_duk_object_state(ctx, idx, out->data(), need);
}

// [stash] -> [stash]. Records (`record`) or compares with the record what
// scripts could tell of each declared closure and its prototype object, with
// the global binding of each; true when all are still as recorded. Both ways
// hold the same references on the stack, since the state counts them.
bool closuresAsRecorded(duk_context* ctx, Heap& h, bool record) {
  if (!record && h.closureStates.empty()) return false;
  duk_get_prop_string(ctx, -1, kDeclaredKey);
  duk_get_prop_string(ctx, -2, kClosuresKey);
  const auto count = static_cast<duk_uarridx_t>(duk_get_length(ctx, -2));
  if (record) h.closureStates.assign(2 * static_cast<size_t>(count), std::string());
  bool same = duk_is_array(ctx, -2) && duk_is_array(ctx, -1);
  for (duk_uarridx_t i = 0; same && i < count; ++i) {
    duk_get_prop_index(ctx, -2, i);
    duk_get_prop_index(ctx, -2, 2 * i);
    duk_get_prop_index(ctx, -3, 2 * i + 1);
    same = tessaly_duk_global_declares(ctx, -3, -2) && duk_is_object(ctx, -1);
    for (duk_uarridx_t k = 0; same && k < 2; ++k) {
      std::string& recorded = h.closureStates[2 * i + k];
      readState(ctx, -2 + static_cast<duk_idx_t>(k), record ? &recorded : &h.scratch);
      same = record || h.scratch == recorded;
    }
    duk_pop_3(ctx);
  }
  duk_pop_2(ctx);
  if (record && !same) h.closureStates.clear();
  return same;
}

// [stash] -> [stash]: after a run of a program that only declares
// functions, keeps the closures it bound and records their state.
void recordClosures(duk_context* ctx, Heap& h) {
  if (!duk_get_prop_string(ctx, -1, kDeclaredKey)) {
    duk_pop(ctx);
    duk_del_prop_string(ctx, -1, kClosuresKey);
    return;
  }
  const auto count = static_cast<duk_uarridx_t>(duk_get_length(ctx, -1));
  duk_push_array(ctx);
  duk_push_global_object(ctx);
  for (duk_uarridx_t i = 0; i < count; ++i) {
    // Own data properties of closures just made: reading them runs no code.
    duk_get_prop_index(ctx, -3, i);
    duk_get_prop(ctx, -2);
    duk_get_prop_string(ctx, -1, "prototype");
    duk_put_prop_index(ctx, -4, 2 * i + 1);
    duk_put_prop_index(ctx, -3, 2 * i);
  }
  duk_pop(ctx);
  duk_put_prop_string(ctx, -3, kClosuresKey);
  duk_pop(ctx);
  closuresAsRecorded(ctx, h, true);
}

struct Load {
  Heap* heap;
  const std::string* byteCode;
  bool loaded;  // the program is in the stash already
};

// Runs the program's top level; a program loaded once is run again as it
// is, which declares its functions and runs its statements as a new load.
// A program that only declares functions is not run again while nothing a
// script could tell apart from a new run has changed: each name still holds
// the closure the last run made, whose properties and prototype object are
// as made and referred to from nowhere else (so its identity is unknown to
// any script). A judging script is consulted for every candidate cell, and
// making its closures again was most of the cost of a consultation.
duk_ret_t loadAndRun(duk_context* ctx, void* udata) {
  const auto* load = static_cast<const Load*>(udata);
  Heap& h = *load->heap;
  duk_push_heap_stash(ctx);
  if (load->loaded) {
    if (closuresAsRecorded(ctx, h, false)) return 0;
    duk_get_prop_string(ctx, -1, kLoadedKey);
  } else {
    void* buffer = duk_push_fixed_buffer(ctx, load->byteCode->size());
    std::memcpy(buffer, load->byteCode->data(), load->byteCode->size());
    duk_load_function(ctx);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, kLoadedKey);
    if (tessaly_duk_push_declared_functions(ctx, -1))
      duk_put_prop_string(ctx, -3, kDeclaredKey);
    else
      duk_del_prop_string(ctx, -2, kDeclaredKey);
  }
  h.closureStates.clear();
  duk_call(ctx, 0);
  duk_pop(ctx);
  recordClosures(ctx, h);
  return 0;
}

duk_ret_t callByName(duk_context* ctx, void* udata) {
  const auto* name = static_cast<const std::string*>(udata);
  duk_get_global_lstring(ctx, name->data(), name->size());
  if (!duk_is_function(ctx, -1))
    duk_error(ctx, DUK_ERR_REFERENCE_ERROR, "identifier '%s' undefined", name->c_str());
  duk_call(ctx, 0);
  if (duk_check_type_mask(ctx, -1,
                          DUK_TYPE_MASK_OBJECT | DUK_TYPE_MASK_BUFFER | DUK_TYPE_MASK_POINTER |
                              DUK_TYPE_MASK_LIGHTFUNC))
    duk_to_string(ctx, -1);
  return 1;
}

// [value] -> [part]: the value's property `key` (the value itself for
// nullptr), a number as it is and anything else but undefined as text.
// Each part is read in a protected call of its own, so that a getter that
// throws leaves only its part out, and one that loops spends the budget.
duk_ret_t readPart(duk_context* ctx, void* udata) {
  const auto* key = static_cast<const char*>(udata);
  if (!key)
    duk_dup(ctx, 0);
  else if (duk_is_object(ctx, 0))
    duk_get_prop_string(ctx, 0, key);
  else
    duk_push_undefined(ctx);
  if (!duk_is_number(ctx, -1) && !duk_is_undefined(ctx, -1)) duk_to_string(ctx, -1);
  return 1;
}

QString text(duk_context* ctx, duk_idx_t i) {
  duk_size_t n = 0;
  const char* p = duk_get_lstring(ctx, i, &n);
  return p ? fromCesu8(p, n) : QString();
}

struct ErrorParts {
  QString name, message;
  int line = 0;
  std::optional<double> number;
};

// Reads the error value at the top of the stack, which stays there.
ErrorParts readError(duk_context* ctx) {
  ErrorParts parts;
  const bool object = duk_is_object(ctx, -1);
  auto read = [&](const char* key, QString* asText, std::optional<double>* asNumber) {
    duk_dup_top(ctx);
    if (duk_safe_call(ctx, readPart, const_cast<char*>(key), 1, 1) == DUK_EXEC_SUCCESS) {
      if (duk_is_number(ctx, -1)) {
        if (asNumber) *asNumber = duk_get_number(ctx, -1);
        if (asText) *asText = QString::number(duk_get_number(ctx, -1));
      } else if (asText) {
        *asText = text(ctx, -1);
      }
    }
    duk_pop(ctx);
  };
  if (!object) {
    read(nullptr, &parts.message, nullptr);
    return parts;
  }
  read("name", &parts.name, nullptr);
  read("message", &parts.message, nullptr);
  std::optional<double> line;
  read("lineNumber", nullptr, &line);
  if (line) parts.line = static_cast<int>(*line);
  read("number", nullptr, &parts.number);
  return parts;
}

// `expired`: the budget ran out during the call, whatever error the script
// saw then (a regular expression cut short fails with its own).
int32_t numberOf(const QString& name, const QString& message, bool expired, bool* ours) {
  *ours = true;
  if (expired) return kErrBudget;
  if (message.contains(u"alloc failed")) return kErrOutOfMemory;
  if (message.contains(u"callstack limit") || message.contains(u"C stack depth") ||
      message.contains(u"recursion limit"))
    return kErrOutOfStack;
  *ours = false;
  if (name == u"SyntaxError") return kJsSyntax;
  if (name == u"ReferenceError") return kJsUndefined;
  if (name == u"TypeError")
    return message.contains(u"not callable") ? kJsFunctionExpected : kJsObjectExpected;
  if (name == u"RangeError" || name == u"URIError" || name == u"EvalError") return kJsInvalidCall;
  return kJsUncaught;
}

// Turns the error value at the top of the stack into the report, and pops
// it. Its parts are read within what is left of the call's budget.
ScriptError takeError(Heap& h) {
  ErrorParts parts;
  if (!h.expired) parts = readError(h.ctx);
  duk_pop(h.ctx);
  ScriptError e;
  e.line = parts.line;
  bool ours = false;
  e.number = numberOf(parts.name, parts.message, h.expired, &ours);
  if (ours) {
    e.description = commonErrorDescription(e.number);
    if (h.expired) e.line = 0;
    return e;
  }
  if (e.number == kJsUncaught && parts.number) e.number = static_cast<int32_t>(*parts.number);
  e.description = parts.name.isEmpty() || parts.message.isEmpty()
                      ? parts.name + parts.message
                      : parts.name + QStringLiteral(": ") + parts.message;
  if (e.description.isEmpty())
    e.description = QStringLiteral("例外がスローされましたが、キャッチされませんでした。");
  return e;
}

}  // namespace

JsBackend::JsBackend(const Limits& limits, const HostTable& hosts)
    : m_heap(std::make_unique<Heap>()) {
  m_heap->hosts = &hosts;
  m_heap->limits = limits;
  m_heap->startCall();  // building the heap's built-ins is charged as work too
  m_heap->ctx = duk_create_heap(jsAlloc, jsRealloc, jsFree, m_heap.get(), jsFatal);
  if (!m_heap->ctx) {
    std::fprintf(stderr, "script engine: the heap cannot be created\n");
    std::abort();
  }
  m_heap->startCall();
  duk_safe_call(m_heap->ctx, removeEngineObject, nullptr, 0, 1);
  duk_pop(m_heap->ctx);
  for (size_t i = 0; i < hosts.size(); ++i) {
    const std::string name = toCesu8(hosts[i].name);
    Registration r{static_cast<int>(i), &name};
    duk_safe_call(m_heap->ctx, registerHost, &r, 0, 1);
    duk_pop(m_heap->ctx);
  }
}

JsBackend::~JsBackend() { duk_destroy_heap(m_heap->ctx); }

void JsBackend::hostAdded() {
  const size_t i = m_heap->hosts->size() - 1;
  const std::string name = toCesu8((*m_heap->hosts)[i].name);
  Registration r{static_cast<int>(i), &name};
  m_heap->startCall();
  duk_safe_call(m_heap->ctx, registerHost, &r, 0, 1);
  duk_pop(m_heap->ctx);
}

std::shared_ptr<const CompiledCode> JsBackend::compile(const QString& code, ScriptError* error) {
  const std::string src = toCesu8(code);
  m_heap->startCall();
  if (duk_safe_call(m_heap->ctx, compileToByteCode, const_cast<std::string*>(&src), 0, 1) !=
      DUK_EXEC_SUCCESS) {
    *error = takeError(*m_heap);
    return nullptr;
  }
  auto compiled = std::make_shared<JsCompiled>();
  compiled->serial = nextSerial();
  duk_size_t size = 0;
  const auto* data = static_cast<const char*>(duk_get_buffer_data(m_heap->ctx, -1, &size));
  compiled->byteCode.assign(data, size);
  duk_pop(m_heap->ctx);
  return compiled;
}

bool JsBackend::addCode(const CompiledCode& code, ScriptError* error) {
  const auto* js = dynamic_cast<const JsCompiled*>(&code);
  if (!js) {
    *error = ScriptError{kErrInvalidCall, commonErrorDescription(kErrInvalidCall), 0, 0};
    return false;
  }
  m_heap->startCall();
  Load load{m_heap.get(), &js->byteCode, js->serial == m_heap->loadedSerial};
  m_heap->loadedSerial = 0;
  if (duk_safe_call(m_heap->ctx, loadAndRun, &load, 0, 1) != DUK_EXEC_SUCCESS) {
    *error = takeError(*m_heap);
    return false;
  }
  duk_pop(m_heap->ctx);
  m_heap->loadedSerial = js->serial;
  return true;
}

bool JsBackend::run(const QString& name, vb::Variant* result, ScriptError* error) {
  // The judging code runs one name again and again.
  if (name != m_heap->runName) {
    m_heap->runName = name;
    m_heap->runCesu8 = toCesu8(name);
  }
  m_heap->startCall();
  if (duk_safe_call(m_heap->ctx, callByName, &m_heap->runCesu8, 0, 1) != DUK_EXEC_SUCCESS) {
    *error = takeError(*m_heap);
    return false;
  }
  *result = Heap::toVariant(m_heap->ctx, -1);
  duk_pop(m_heap->ctx);
  return true;
}

}  // namespace script
