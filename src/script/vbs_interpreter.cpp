/*
 * Runs parsed VBScript by walking its statement and expression trees under limits on steps, time
 * and memory. Code passes through compile(), then addCode(), which registers its procedures and
 * runs its top level; after that run() calls a procedure by name. Both addCode() and run() work
 * inside finish(), which starts fresh budgets and turns the exceptions it catches into a
 * ScriptError. Below them execBlock() steps through statements and eval() computes values; Exit
 * statements travel upward as Flow values, while errors travel as C++ exceptions. m_frame points
 * at the frame of the running code and decides how names resolve, so whoever changes it must put
 * it back on every way out.
 */
#include "script/vbs_interpreter.h"

#include <QVarLengthArray>
#include <functional>

#include "script/vbs_functions.h"
#include "script/vbs_parser.h"

namespace script::vbs {

namespace {

// Native recursion (nested blocks, expressions and calls together) stops
// here with "out of stack space" long before the thread's stack is used up.
constexpr int kMaxNesting = 2000;
// Each this many characters of text made or read costs one step.
constexpr int64_t kCharsPerStep = 16;
// Steps between two readings of the clock, whatever each step cost.
constexpr int64_t kStepsPerClockCheck = 1024;

ScriptError toScriptError(const RuntimeError& e) {
  return ScriptError{e.number, e.description, e.line, e.column};
}

}  // namespace

// Scope guard that counts one level of native recursion. execBlock() and eval() each hold one, so
// procedure calls are counted through the blocks and expressions they run.
class Interpreter::Nest {
 public:
  explicit Nest(Interpreter& in) : m_in(in) {
    // Level 2000 is still allowed and level 2001 throws. The count must be taken back by hand
    // first, because the destructor does not run for an object whose constructor throws.
    if (++m_in.m_nesting > kMaxNesting) {
      --m_in.m_nesting;
      throw runtimeError(kOutOfStack);
    }
  }
  ~Nest() { --m_in.m_nesting; }

 private:
  Interpreter& m_in;
};

Interpreter::Interpreter(const Limits& limits, const HostTable& hosts)
    : m_limits(limits), m_hosts(hosts) {}

// ---- budgets

void Interpreter::startCall() {
  // Err, the globals and m_madeSinceWeighed are not reset here: they carry over from call to call.
  // Only the budgets and the nesting count start anew.
  m_stepsLeft = m_limits.steps;
  m_nextClockCheck = m_stepsLeft - kStepsPerClockCheck;
  m_charsUncharged = 0;
  m_madeBytes = 0;
  m_deadline = budgetClockNow() + std::chrono::milliseconds(m_limits.timeMs);
  m_nesting = 0;
}

void Interpreter::tick() {
  --m_stepsLeft;
  if (m_stepsLeft < 0) throw BudgetExceeded{};
  // The test is "at or below" because chargeScan() can take many steps at once and jump past the
  // mark. With 5000 steps left and the mark at 3976, a scan of 32000 characters leaves 2999, so
  // the clock is read and the mark moves to 1975.
  if (m_stepsLeft <= m_nextClockCheck) {
    m_nextClockCheck = m_stepsLeft - kStepsPerClockCheck;
    if (budgetClockNow() > m_deadline) throw BudgetExceeded{};
  }
}

void Interpreter::chargeScan(int64_t chars) {
  // The remainder is carried over so that many short texts still add up. With 10 characters
  // pending, 30 more make 40: two steps are taken and 8 stay pending. tick() then takes one
  // further step, so even an empty scan costs something.
  m_charsUncharged += chars;
  m_stepsLeft -= m_charsUncharged / kCharsPerStep;
  m_charsUncharged %= kCharsPerStep;
  tick();
}

// What a call makes in all may exceed what it holds at once, but not by much
// more than this: a text built by repeated "&" is made again at every step.
constexpr int64_t kMadePerHeld = 4;

// Limits a single text to a quarter of the memory budget in characters, which is half of it in
// bytes at two bytes each. With 1000000 bytes, 250000 characters still pass.
void Interpreter::checkTextLength(qsizetype length) const {
  if (length > m_limits.memoryBytes / 4) throw runtimeError(kOutOfMemory);
}

// `length` is the size of the finished text and `made` the part newly written for it; they differ
// when a text grows in place. m_madeBytes is not lowered within a call, so a script that resumes
// after this out of memory error meets it again at the next charge.
void Interpreter::chargeText(qsizetype length, qsizetype made) {
  checkTextLength(length);
  m_madeBytes += 2 * static_cast<int64_t>(made);
  if (m_madeBytes > m_limits.memoryBytes * kMadePerHeld) throw runtimeError(kOutOfMemory);
  chargeScan(made);
}

// Charges `count` array elements at the size of a Value each, and counts each as one character of
// scanning.
void Interpreter::chargeItems(int64_t count) {
  m_madeBytes += count * static_cast<int64_t>(sizeof(Value));
  if (m_madeBytes > m_limits.memoryBytes * kMadePerHeld) throw runtimeError(kOutOfMemory);
  chargeScan(count);
}

std::shared_ptr<Array> Interpreter::newArray(const std::vector<int32_t>& ubounds) {
  // The size is known to chargeItems() only once the array exists, so makeArray() is given the
  // whole memory budget, in elements, as its own cap.
  auto a = makeArray(ubounds, m_limits.memoryBytes / static_cast<int64_t>(sizeof(Value)));
  chargeItems(static_cast<int64_t>(a->items.size()));
  return a;
}

Value Interpreter::copy(const Value& value) {
  // Arrays are charged before the copy is made, so one that breaks the budget throws first. Other
  // values are copied without a charge.
  if (value.isArray()) chargeItems(itemCount(value));
  return copyOf(value);
}

// What globals keep from call to call grows only by what calls make, so
// they are weighed once calls have made a budget's worth, and after every
// call while they hold too much.
bool Interpreter::heldWithinBudget() {
  // This must run before the next startCall() clears m_madeBytes. With a budget of 64 MB and calls
  // that make 10 MB each, the first six return early and the seventh, at 70 MB, weighs the
  // globals.
  m_madeSinceWeighed += m_madeBytes;
  if (!m_heldOver && m_madeSinceWeighed <= m_limits.memoryBytes) return true;
  int64_t held = 0;
  for (const CellPtr& cell : std::as_const(m_globals)) held += heldBytes(cell->value);
  m_madeSinceWeighed = 0;
  m_heldOver = held > m_limits.memoryBytes;
  return !m_heldOver;
}

// Runs `body` as one budgeted call and returns whether it succeeded; `error` is written only on
// failure. A spent step or time budget is reported at m_line and m_column, the statement begun
// last. The weighing stands first in its condition so that it also runs after a failure, yet an
// error already reported is not replaced.
bool Interpreter::finish(const std::function<void()>& body, ScriptError* error) {
  startCall();
  bool ok = false;
  try {
    body();
    ok = true;
  } catch (const RuntimeError& e) {
    *error = toScriptError(e);
  } catch (const BudgetExceeded&) {
    *error = ScriptError{kBudgetExceeded, errorDescription(kBudgetExceeded), m_line, m_column};
  }
  // A failed call may have stored what it made too.
  if (!heldWithinBudget() && ok) {
    *error = ScriptError{kOutOfMemory, errorDescription(kOutOfMemory), 0, 0};
    ok = false;
  }
  return ok;
}

// ---- the engine's operations

namespace {

// Ties a parsed program to this engine: addCode() recognises its own compiled code by this type.
struct VbsCompiled : CompiledCode {
  std::shared_ptr<const Program> program;
};

}  // namespace

// Only parses; nothing runs and no budget is used. The program is held through a shared pointer to
// const, so running it must keep its state elsewhere, in frames and cells.
std::shared_ptr<const CompiledCode> Interpreter::compile(const QString& code, ScriptError* error) {
  try {
    auto compiled = std::make_shared<VbsCompiled>();
    compiled->program = parseCached(code);
    return compiled;
  } catch (const CompileError& e) {
    *error = ScriptError{e.number, errorDescription(e.number), e.line, e.column};
    return nullptr;
  }
}

bool Interpreter::addCode(const CompiledCode& code, ScriptError* error) {
  const auto* vbs = dynamic_cast<const VbsCompiled*>(&code);
  if (!vbs) {
    *error = ScriptError{kInvalidCall, errorDescription(kInvalidCall), 0, 0};
    return false;
  }
  const Program& program = *vbs->program;
  return finish(
      [&] {
        // Procedures are registered before the top level runs, so that code there can call one
        // defined further down. A procedure of the same name from earlier code is replaced, and
        // nothing registered here is taken back if the top level fails.
        for (const auto& proc : program.procedures) m_procs.insert(proc->name, proc);
        // A global that already exists keeps its cell and its value.
        for (const QString& name : program.globals) declareVariable(name);
        // This frame has no procedure, which is what makes names declared at the top level go to
        // the globals.
        Frame top;
        top.explicitNames = program.optionExplicit;
        Frame* saved = m_frame;
        m_frame = &top;
        try {
          execBlock(program.top);
        } catch (...) {
          // `top` lives on the native stack, so m_frame would point at a dead frame if an error
          // left without restoring it.
          m_frame = saved;
          throw;
        }
        m_frame = saved;
      },
      error);
}

bool Interpreter::run(const QString& name, vb::Variant* result, ScriptError* error) {
  return finish(
      [&] {
        // The judging code runs one name again and again.
        if (name != m_runName) {
          // The folded name is kept with the name it came from, so toLower() runs only when a
          // different name is asked for.
          m_runName = name;
          m_runFolded = name.toLower();
        }
        auto it = m_procs.constFind(m_runFolded);
        if (it == m_procs.constEnd()) throw runtimeError(kProcNotFound, name);
        // The host passes no arguments, so a procedure with parameters fails here with the wrong
        // argument count.
        static const std::vector<ExprPtr> kNoArgs;
        Value v = callProcedure(**it, kNoArgs);
        *result = scalar(v);
      },
      error);
}

// ---- variables

CellPtr Interpreter::Locals::find(const QString& name) const {
  // Small frames are searched in order, since the index exists only once kIndexFrom items are
  // stored. slot() must keep to the same threshold, or names would be missed here.
  if (m_items.size() >= kIndexFrom) {
    auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : m_items[*it].second;
  }
  for (const auto& [n, cell] : m_items)
    if (n == name) return cell;
  return nullptr;
}

// Returns the cell pointer for `name`, adding a null one when the name is new; the caller fills
// it.
CellPtr& Interpreter::Locals::slot(const QString& name) {
  if (m_items.size() >= kIndexFrom) {
    auto it = m_index.constFind(name);
    if (it != m_index.constEnd()) return m_items[*it].second;
  } else {
    for (auto& [n, cell] : m_items)
      if (n == name) return cell;
  }
  // The item that brings the count to kIndexFrom enters all items into the index, and later ones
  // add only themselves. The index stores positions, so items must keep their order.
  m_items.emplace_back(name, nullptr);
  if (m_items.size() == kIndexFrom)
    for (size_t i = 0; i < m_items.size(); ++i) m_index.insert(m_items[i].first, i);
  else if (m_items.size() > kIndexFrom)
    m_index.insert(name, m_items.size() - 1);
  return m_items.back().second;
}

CellPtr Interpreter::findVariable(const QString& name) const {
  // Locals hide globals of the same name. Nothing is created here: a null result means that the
  // name is no variable.
  if (m_frame && m_frame->proc) {
    if (CellPtr cell = m_frame->locals.find(name)) return cell;
  }
  auto g = m_globals.constFind(name);
  return g == m_globals.constEnd() ? nullptr : *g;
}

CellPtr Interpreter::declareVariable(const QString& name) {
  // Declaring a name again returns the existing cell with its value, so a second Dim of a plain
  // variable does not clear it.
  CellPtr& cell = (m_frame && m_frame->proc) ? m_frame->locals.slot(name) : m_globals[name];
  if (!cell) cell = std::make_shared<Cell>();
  return cell;
}

// The variable that an assignment writes; undeclared names are created
// unless Option Explicit is in force.
CellPtr Interpreter::variableForWrite(const Expr& e) {
  CellPtr cell = findVariable(e.name);
  if (!cell) {
    if (m_frame->explicitNames) throw runtimeError(kUndefinedVar, e.display);
    cell = declareVariable(e.name);
  }
  if (cell->isConst) throw runtimeError(kIllegalAssign, e.display);
  return cell;
}

const HostEntry* Interpreter::findHost(const QString& folded) const {
  for (const HostEntry& h : m_hosts)
    if (h.folded == folded) return &h;
  return nullptr;
}

// ---- statements

void Interpreter::caught(const RuntimeError& e) {
  // The source is left as it stands: Err.Raise stores it before throwing, and RuntimeError does
  // not carry it.
  m_err.number = e.number;
  m_err.description = e.description;
}

Interpreter::Flow Interpreter::execBlock(const Block& block) {
  // Taken outside the try below, so running out of nesting here is an error of the statement that
  // holds this block, not of a statement inside it.
  Nest nest(*this);
  for (const StmtPtr& s : block) {
    // The position is set before tick(), because finish() reports it when tick() finds the budget
    // spent.
    m_line = s->line;
    m_column = s->column;
    tick();
    Flow flow;
    try {
      flow = exec(*s);
    } catch (RuntimeError& e) {
      if (e.line == 0) {
        e.line = s->line;
        e.column = s->column;
      }
      // By now callProcedure() has restored m_frame, so this asks about the code that owns this
      // block. An error in a procedure without On Error Resume Next therefore ends that procedure
      // and resumes after the calling statement if the caller has it.
      if (!m_frame->resumeNext) throw;
      caught(e);
      continue;
    }
    if (flow != Flow::Normal) return flow;
  }
  return Flow::Normal;
}

// A condition that fails under On Error Resume Next lets the statement go on
// into its body, as VBScript resumes with the next statement there.
bool Interpreter::condition(const Expr& e, bool until) {
  try {
    // The result means "go on". For "Do Until x" with x true, true != true gives false and the
    // loop ends. A failed condition goes on for Until as well as While.
    return toCondition(eval(e)) != until;
  } catch (const RuntimeError& err) {
    if (!m_frame->resumeNext) throw;
    caught(err);
    return true;
  }
}

Interpreter::Flow Interpreter::exec(const Stmt& s) {
  switch (s.kind) {
    case StmtKind::Assign:
      // appendInPlace() returns false before it has evaluated anything, so the ordinary path does
      // not run an operand twice.
      if (!appendInPlace(s)) assign(*s.target, eval(*s.value));
      return Flow::Normal;
    case StmtKind::Set: {
      Value v = eval(*s.value);
      // There are no objects here: only Nothing (Empty) can be set.
      if (!v.isEmpty()) throw runtimeError(kObjectRequired);
      assign(*s.target, v);
      return Flow::Normal;
    }
    // The value of the call is dropped. A plain name goes straight to evalName(), which spares the
    // nesting level that eval() would take.
    case StmtKind::Call:
      if (s.target->kind == ExprKind::Name)
        evalName(*s.target);
      else
        eval(*s.target);
      return Flow::Normal;
    case StmtKind::Dim:
      execDim(s);
      return Flow::Normal;
    case StmtKind::ReDim:
      execReDim(s);
      return Flow::Normal;
    // The value expression of a constant sits in bounds[0]. The cell is marked constant only after
    // its value has been computed and stored.
    case StmtKind::Const:
      for (const DimItem& item : s.items) {
        CellPtr cell = declareVariable(item.name);
        cell->value = eval(*item.bounds[0]);
        cell->isConst = true;
      }
      return Flow::Normal;
    case StmtKind::If:
      return execIf(s);
    case StmtKind::Select:
      return execSelect(s);
    case StmtKind::For:
      return execFor(s);
    case StmtKind::ForEach:
      return execForEach(s);
    case StmtKind::Do:
      return execDo(s);
    // The flow passes up through the blocks until a loop of its kind takes it. Other loops end and
    // hand it on, and callProcedure() drops what is left, which ends the procedure.
    case StmtKind::Exit:
      return s.exitKind == ExitKind::For
                 ? Flow::ExitFor
                 : (s.exitKind == ExitKind::Do ? Flow::ExitDo : Flow::ExitProc);
    // Both forms clear Err. The setting belongs to the frame, so it holds for the rest of the
    // procedure and not just for this block, and a called procedure starts with its own.
    case StmtKind::OnErrorResume:
    case StmtKind::OnErrorGoto0:
      m_frame->resumeNext = s.kind == StmtKind::OnErrorResume;
      m_err = ErrState();
      return Flow::Normal;
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execIf(const Stmt& s) {
  for (size_t i = 0; i < s.conds.size(); ++i)
    if (condition(*s.conds[i], false)) return execBlock(s.blocks[i]);
  return execBlock(s.elseBlock);
}

Interpreter::Flow Interpreter::execSelect(const Stmt& s) {
  // The subject is evaluated once; case values are evaluated in order only until one matches.
  // Unlike an If condition, a case value that fails does not enter a body: the error leaves the
  // whole Select.
  const Value subject = eval(*s.value);
  const bool subjectLiteral = s.value->isLiteral();
  for (size_t i = 0; i < s.caseLists.size(); ++i) {
    for (const ExprPtr& e : s.caseLists[i]) {
      if (toCondition(binary(BinOp::Eq, subject, eval(*e), subjectLiteral, e->isLiteral())))
        return execBlock(s.blocks[i]);
    }
  }
  return execBlock(s.elseBlock);
}

Interpreter::Flow Interpreter::execFor(const Stmt& s) {
  CellPtr counter = variableForWrite(*s.target);
  // Start, end and step are evaluated once, before the counter is written, so "For i = i To i + 2"
  // reads the old i throughout.
  const Value from = eval(*s.from);
  const Value to = eval(*s.to);
  const Value step = s.step ? eval(*s.step) : Value(vb::Variant(int16_t{1}));
  const double limit = toNumber(to);
  const bool down = toNumber(step) < 0;
  // Called only for the error it may raise, so that a start that is no number fails before the
  // counter changes.
  toNumber(from);
  counter->value = from;
  for (;;) {
    // The counter is read afresh on each pass, so the body may change it. "For i = 1 To 3" ends
    // with i at 4. A step of 0 counts as upward and runs until the body leaves, the counter passes
    // the limit or the budget ends.
    const double v = toNumber(counter->value);
    if (down ? v < limit : v > limit) break;
    const Flow flow = execBlock(s.blocks[0]);
    if (flow == Flow::ExitFor) break;
    if (flow != Flow::Normal) return flow;
    counter->value = binary(BinOp::Add, counter->value, step);
    // An empty body makes no ticks, so the pass itself must cost a step or such a loop would
    // escape the budget.
    tick();
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execForEach(const Stmt& s) {
  CellPtr counter = variableForWrite(*s.target);
  const Value group = eval(*s.value);
  if (!group.isArray()) throw runtimeError(kNotCollection);
  const std::vector<Value> items = group.arr->items;  // the loop sees the array as it was
  for (const Value& item : items) {
    // The loop variable gets its own charged copy, so an element that is itself an array is not
    // shared with it.
    counter->value = copy(item);
    const Flow flow = execBlock(s.blocks[0]);
    if (flow == Flow::ExitFor) break;
    if (flow != Flow::Normal) return flow;
    tick();
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execDo(const Stmt& s) {
  // Without a condition the pointer is null, and the loop ends only through an Exit statement, an
  // error or the budget.
  const Expr* cond = s.conds.empty() ? nullptr : s.conds[0].get();
  for (;;) {
    if (cond && !s.condAtEnd && !condition(*cond, s.until)) break;
    const Flow flow = execBlock(s.blocks[0]);
    if (flow == Flow::ExitDo) break;
    if (flow != Flow::Normal) return flow;
    if (cond && s.condAtEnd && !condition(*cond, s.until)) break;
    tick();
  }
  return Flow::Normal;
}

void Interpreter::execDim(const Stmt& s) {
  for (const DimItem& item : s.items) {
    CellPtr cell = declareVariable(item.name);
    // A plain variable keeps its value when Dim runs again, as in a loop, while an array is made
    // anew.
    if (!item.isArray) continue;
    std::vector<int32_t> ubounds;
    for (const ExprPtr& b : item.bounds) ubounds.push_back(toLong(eval(*b)));
    cell->value = Value();
    cell->value.arr = newArray(ubounds);
    // "Dim a(3)" is fixed and refuses ReDim later; "Dim a()" has no bounds and accepts it.
    cell->value.arr->fixed = !ubounds.empty();
  }
}

void Interpreter::execReDim(const Stmt& s) {
  for (const DimItem& item : s.items) {
    CellPtr cell = findVariable(item.name);
    if (!cell) cell = declareVariable(item.name);
    if (cell->isConst) throw runtimeError(kIllegalAssign, item.display);
    if (cell->value.isArray() && cell->value.arr->fixed) throw runtimeError(kArrayFixed);
    const std::vector<int32_t> ubounds = indexes(item.bounds);
    // The new array is complete before the old one is let go, so a ReDim that fails leaves the
    // variable as it was.
    std::shared_ptr<Array> fresh = newArray(ubounds);
    if (s.preserve && cell->value.isArray() && !cell->value.arr->ubounds.empty()) {
      const Array& old = *cell->value.arr;
      // Only the last dimension may change.
      if (old.ubounds.size() != ubounds.size()) throw runtimeError(kSubscript);
      for (size_t d = 0; d + 1 < ubounds.size(); ++d)
        if (old.ubounds[d] != ubounds[d]) throw runtimeError(kSubscript);
      // Bounds are inclusive, so each size is the bound plus one. Going from (1,2) to (1,4) gives
      // lastOld 3, lastNew 5 and keep 3, and element (1,2) moves from 1*3+2 = 5 to 1*5+2 = 7.
      const size_t lastOld = static_cast<size_t>(old.ubounds.back()) + 1;
      const size_t lastNew = static_cast<size_t>(ubounds.back()) + 1;
      const size_t keep = std::min(lastOld, lastNew);
      fresh->depth = old.depth;
      // A last bound of -1 gives size 0, and the division by lastOld below needs this guard.
      if (lastOld > 0 && lastNew > 0) {
        // Rows of the last dimension are not contiguous in row-major order;
        // copy element by element.
        for (size_t outer = 0; outer < old.items.size() / lastOld; ++outer)
          for (size_t k = 0; k < keep; ++k)
            fresh->items[outer * lastNew + k] = old.items[outer * lastOld + k];
      }
    }
    cell->value = Value();
    cell->value.arr = std::move(fresh);
  }
}

// Err is the one object a script can reach; anything else before a "." is
// evaluated (a CreateObject fails there) and then is no object.
void Interpreter::requireErr(const Expr& object) {
  // Returning normally means that the object is Err; every other path throws.
  if (object.kind == ExprKind::Name && object.name == u"err" && !object.hasArgs) return;
  eval(object);
  throw runtimeError(kObjectRequired, object.display);
}

void Interpreter::assign(const Expr& target, const Value& value) {
  if (target.kind == ExprKind::Member) {
    requireErr(*target.object);
    if (target.name == u"number")
      m_err.number = toLong(value);
    else if (target.name == u"description")
      m_err.description = toText(value);
    else if (target.name == u"source")
      m_err.source = toText(value);
    else
      throw runtimeError(kNoSuchMember, target.display);
    return;
  }
  if (target.kind != ExprKind::Name) throw runtimeError(kIllegalAssign);
  if (!target.hasArgs) {
    variableForWrite(target)->value = copy(value);
    return;
  }
  CellPtr cell = findVariable(target.name);
  // Writing an element never creates a variable. The error depends on Option Explicit: an
  // undefined variable when it is on, a type mismatch when it is off.
  if (!cell) {
    if (m_frame->explicitNames) throw runtimeError(kUndefinedVar, target.display);
    throw runtimeError(kTypeMismatch, target.display);
  }
  if (!cell->value.isArray()) throw runtimeError(kTypeMismatch, target.display);
  // The value was evaluated by the caller, so it comes before the subscripts, which are evaluated
  // below.
  Value stored = copy(value);
  Array& arr = *cell->value.arr;
  Value& slot = arr.at(indexes(target.args));
  storeDepth(arr, stored);
  slot = std::move(stored);
}

// ---- expressions

Value Interpreter::eval(const Expr& e) {
  Nest nest(*this);
  switch (e.kind) {
    case ExprKind::Literal:
      return Value(e.literal);
    case ExprKind::Name:
      return evalName(e);
    case ExprKind::Member:
      return evalMember(e);
    case ExprKind::Paren:
      return eval(*e.lhs);
    case ExprKind::Negate:
      return negate(eval(*e.lhs));
    case ExprKind::Not:
      return logicalNot(eval(*e.lhs));
    case ExprKind::Binary:
      return evalChain(e);
    // Indexes the result of an expression, as in f(1)(2).
    case ExprKind::Index: {
      const Value called = eval(*e.object);
      if (!called.isArray()) throw runtimeError(kTypeMismatch, e.display);
      return called.arr->at(indexes(e.args));
    }
  }
  return Value();
}

// A chain of binary operators is evaluated from its leftmost operand up,
// without recursion along the chain.
Value Interpreter::evalChain(const Expr& e) {
  QVarLengthArray<const Expr*, 16> chain;
  const Expr* leftmost = &e;
  // For a + b + c the chain holds the "+ c" node and then the "+ b" node, with a as leftmost. Read
  // backwards, it applies b and then c, and the whole chain takes one nesting level.
  for (; leftmost->kind == ExprKind::Binary; leftmost = leftmost->lhs.get()) chain.append(leftmost);
  Value acc = eval(*leftmost);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Expr& node = **it;
    // The right operand is evaluated whatever the operator and the value so far, so And and Or do
    // not stop early. Moving acc matters: a second holder of its text would make concatInto() copy
    // it all at each step.
    acc = applyBinary(node, std::move(acc), eval(*node.rhs));
  }
  return acc;
}

Value Interpreter::applyBinary(const Expr& node, Value a, const Value& b) {
  try {
    if (node.op == BinOp::Concat) {
      concatInto(a, b);
      return a;
    }
    // Comparing or reading texts as numbers reads them whole.
    if (a.isString() || b.isString())
      chargeScan((a.isString() ? a.v.toString().size() : 0) +
                 (b.isString() ? b.v.toString().size() : 0));
    Value r = binary(node.op, a, b, node.lhs->isLiteral(), node.rhs->isLiteral());
    if (r.isString()) chargeText(r.v.toString().size());
    return r;
  } catch (RuntimeError& err) {
    // Both operands were evaluated before this call, so an error here belongs to this operator and
    // takes its position.
    err.line = node.line;
    err.column = node.column;
    throw;
  }
}

// A text that nothing else holds grows in place, so that a text built
// piece by piece costs what it holds rather than every partial copy.
void Interpreter::concatInto(Value& text, const Value& tail) {
  // The general path, for a left side that is not yet text or a right side that is an array; the
  // result is charged as a whole.
  if (!text.isString() || tail.isArray()) {
    Value r = binary(BinOp::Concat, text, tail);
    if (r.isString()) chargeText(r.v.toString().size());
    text = std::move(r);
    return;
  }
  const QString more = tail.v.toString();
  QString s = text.v.toString();
  // Drops this value's hold on the text, so that isDetached() tells whether anything else shares
  // it. Adding 5 characters to 1000 is charged as 5 when nothing does, and as 1005 when the text
  // has to be copied.
  text = Value();
  const qsizetype length = s.size() + more.size();
  try {
    chargeText(length, s.isDetached() ? more.size() : length);
  } catch (...) {
    // The text was taken out above, so it is put back before the error leaves; the variable then
    // keeps its old content.
    text = Value(vb::Variant(std::move(s)));
    throw;
  }
  s += more;
  text = Value(vb::Variant(std::move(s)));
}

// "s = s & a & b": the variable's text grows in place when the operands
// after it can neither read nor change it.
bool Interpreter::appendInPlace(const Stmt& s) {
  const Expr& target = *s.target;
  if (target.kind != ExprKind::Name || target.hasArgs || s.value->kind != ExprKind::Binary ||
      s.value->op != BinOp::Concat)
    return false;
  QVarLengthArray<const Expr*, 16> tails;
  const Expr* leftmost = s.value.get();
  for (; leftmost->kind == ExprKind::Binary && leftmost->op == BinOp::Concat;
       leftmost = leftmost->lhs.get())
    tails.append(leftmost->rhs.get());
  // The leftmost operand must be the plain target itself; "s = a & s" takes the ordinary path.
  if (leftmost->kind != ExprKind::Name || leftmost->hasArgs || leftmost->name != target.name)
    return false;
  CellPtr cell = findVariable(target.name);
  if (!cell || cell->isConst || !cell->value.isString()) return false;
  for (const Expr* t : tails)
    if (!leavesAlone(*t, target.name)) return false;
  QString more;
  // The tails were gathered from right to left, so they are walked backwards to evaluate and join
  // them in source order. The variable is untouched until all of them have succeeded.
  for (auto it = tails.rbegin(); it != tails.rend(); ++it) {
    const Value v = eval(**it);
    if (v.isArray()) throw runtimeError(kTypeMismatch);
    more += v.v.toString();
  }
  concatInto(cell->value, Value(vb::Variant(std::move(more))));
  return true;
}

// Whether evaluating `e` leaves the variable `name` alone: it neither
// reads it nor calls a procedure of the script, which might change it.
bool Interpreter::leavesAlone(const Expr& e, const QString& name) const {
  const Expr* node = &e;
  // Follows the left side in a loop, as evalChain() does, so a long chain does not recurse along
  // its length.
  for (; node->kind == ExprKind::Binary; node = node->lhs.get())
    if (!leavesAlone(*node->rhs, name)) return false;
  switch (node->kind) {
    case ExprKind::Literal:
      return true;
    case ExprKind::Name:
      if (node->name == name || (!findVariable(node->name) && m_procs.contains(node->name)))
        return false;
      for (const ExprPtr& a : node->args)
        if (!leavesAlone(*a, name)) return false;
      return true;
    case ExprKind::Negate:
    case ExprKind::Not:
    case ExprKind::Paren:
      return leavesAlone(*node->lhs, name);
    // Member and index expressions are not examined; they send the assignment down the ordinary
    // path.
    default:
      return false;
  }
}

std::vector<Value> Interpreter::evalArgs(const std::vector<ExprPtr>& args) {
  std::vector<Value> values;
  values.reserve(args.size());
  for (const ExprPtr& a : args) values.push_back(eval(*a));
  return values;
}

std::vector<int32_t> Interpreter::indexes(const std::vector<ExprPtr>& args) {
  std::vector<int32_t> out;
  out.reserve(args.size());
  for (const ExprPtr& a : args) out.push_back(toLong(eval(*a)));
  return out;
}

// A name is, in this order: a variable (indexed when it holds an array), a
// procedure of the script, a function of the library, a named constant, a
// host function.
Value Interpreter::evalName(const Expr& e) {
  if (CellPtr cell = findVariable(e.name)) {
    // Inside a function its own name is the result variable. In "fact = n * fact(n - 1)" the name
    // with arguments calls the function again, while without arguments it reads the result so far.
    // A result that already holds an array is indexed instead.
    const bool ownResult = m_frame->proc && e.name == m_frame->proc->name && e.hasArgs;
    if (!e.hasArgs) return cell->value;
    if (cell->value.isArray()) return cell->value.arr->at(indexes(e.args));
    if (!ownResult) throw runtimeError(kTypeMismatch, e.display);
  }
  if (auto p = m_procs.constFind(e.name); p != m_procs.constEnd())
    return callProcedure(**p, e.args);
  if (const Builtin* b = findBuiltin(e.name)) {
    const int n = static_cast<int>(e.args.size());
    // The count is checked before the arguments are evaluated, so a wrong call has none of their
    // side effects.
    if (n < b->minArgs || n > b->maxArgs) throw runtimeError(kWrongArgCount, e.display);
    std::vector<Value> args = evalArgs(e.args);
    Value r = b->fn(*this, args);
    if (r.isString()) chargeText(r.v.toString().size());
    return r;
  }
  if (!e.hasArgs)
    if (const Value* c = findConstant(e.name)) return *c;
  if (const HostEntry* h = findHost(e.name)) return callHost(*h, e.args);
  if (e.hasArgs) throw runtimeError(kTypeMismatch, e.display);
  if (m_frame->explicitNames) throw runtimeError(kUndefinedVar, e.display);
  // Without Option Explicit an unknown name reads as Empty, and reading it does not create the
  // variable.
  return Value();
}

Value Interpreter::evalMember(const Expr& e) {
  requireErr(*e.object);
  const size_t n = e.args.size();
  if (e.name == u"number" && n == 0) return Value(vb::Variant(m_err.number));
  if (e.name == u"description" && n == 0) return Value(vb::Variant(m_err.description));
  if (e.name == u"source" && n == 0) return Value(vb::Variant(m_err.source));
  if (e.name == u"clear" && n == 0) {
    m_err = ErrState();
    return Value();
  }
  // Raise takes a number, then optionally a source and a description. Number 0 is refused, and
  // without a description the one that runtimeError() gives for the number stays.
  if (e.name == u"raise" && n >= 1 && n <= 3) {
    std::vector<Value> args = evalArgs(e.args);
    const int32_t number = toLong(args[0]);
    if (number == 0) throw runtimeError(kInvalidCall);
    RuntimeError err = runtimeError(number);
    if (n >= 3 && !args[2].isEmpty()) err.description = toText(args[2]);
    // Must come before the throw, since caught() fills in only the number and the description.
    m_err.source = n >= 2 ? toText(args[1]) : QString();
    throw err;
  }
  throw runtimeError(kNoSuchMember, e.display);
}

Value Interpreter::callProcedure(const Procedure& proc, const std::vector<ExprPtr>& args) {
  if (args.size() != proc.params.size()) throw runtimeError(kWrongArgCount, proc.display);
  tick();
  Frame frame;
  frame.proc = &proc;
  frame.explicitNames = proc.optionExplicit;
  // Arguments are evaluated while m_frame is still the caller's, so their names resolve there.
  for (size_t i = 0; i < args.size(); ++i) {
    const Param& p = proc.params[i];
    const Expr& a = *args[i];
    CellPtr shared;
    // Only a bare variable name shares its cell with a ByRef parameter; "f((x))" or an expression
    // passes a copy. A constant is also copied, so that the procedure can write its parameter
    // without changing it.
    if (p.byRef && a.kind == ExprKind::Name && !a.hasArgs) {
      shared = findVariable(a.name);
      if (shared && shared->isConst) shared = nullptr;
    }
    if (!shared) shared = std::make_shared<Cell>(Cell{copy(eval(a)), false});
    frame.locals.slot(p.name) = shared;
  }
  CellPtr result;
  if (proc.isFunction) {
    result = std::make_shared<Cell>();
    // The result variable is set after the parameters, so it takes the place of one with the same
    // name.
    frame.locals.slot(proc.name) = result;
  }
  // Names that already have a cell, such as parameters, keep it.
  for (const QString& name : proc.locals)
    if (CellPtr& cell = frame.locals.slot(name); !cell) cell = std::make_shared<Cell>();
  Frame* saved = m_frame;
  m_frame = &frame;
  try {
    execBlock(proc.body);
  } catch (...) {
    m_frame = saved;
    throw;
  }
  m_frame = saved;
  // A Sub has no result cell and yields Empty.
  return result ? result->value : Value();
}

Value Interpreter::callHost(const HostEntry& host, const std::vector<ExprPtr>& args) {
  std::vector<vb::Variant> values;
  values.reserve(args.size());
  // Host functions receive plain values, so they cannot write back to a script variable.
  for (const ExprPtr& a : args) values.push_back(scalar(eval(*a)));
  try {
    return Value(host.fn(values));
  } catch (const HostError& e) {
    // Turns a host failure into a script error that On Error Resume Next can handle; it carries no
    // position, so execBlock() gives it the statement's.
    throw RuntimeError{e.number, e.description};
  }
}

}  // namespace script::vbs
