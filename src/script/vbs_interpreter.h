#pragma once
// The VBScript back end: a tree-walking evaluator over parsed programs, with
// VBScript's scoping, ByRef arguments, On Error Resume Next and the Err
// object, running within the engine's step, time and memory budgets.

#include <QHash>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "script/script_engine.h"
#include "script/vbs_ast.h"
#include "script/vbs_errors.h"
#include "script/vbs_value.h"

namespace script::vbs {

struct Cell {
  Value value;
  bool isConst = false;
};
using CellPtr = std::shared_ptr<Cell>;

// Leaves the evaluator through every On Error Resume Next.
struct BudgetExceeded {};

class Interpreter : public Backend {
 public:
  Interpreter(const Limits& limits, const HostTable& hosts);

  std::shared_ptr<const CompiledCode> compile(const QString& code, ScriptError* error) override;
  bool addCode(const CompiledCode& code, ScriptError* error) override;
  bool run(const QString& name, vb::Variant* result, ScriptError* error) override;
  void hostAdded() override {}

  // Texts and arrays made during a call are charged to its budgets: every
  // character and element costs steps and counts against the memory made.
  void chargeText(qsizetype length) { chargeText(length, length); }
  // A text of `length` characters of which only `made` are new (the rest
  // was grown in place).
  void chargeText(qsizetype length, qsizetype made);
  // Characters that a function reads (searches, comparisons) cost steps.
  void chargeScan(int64_t chars);
  // Refuses a text past the memory budget before it is made; routines that
  // build a text piece by piece call it as it grows.
  void checkTextLength(qsizetype length) const;
  void chargeItems(int64_t count);
  std::shared_ptr<Array> newArray(const std::vector<int32_t>& ubounds);
  Value copy(const Value& value);

 private:
  enum class Flow { Normal, ExitFor, ExitDo, ExitProc };
  // A procedure's variables in the order they were made. Most procedures
  // have a few, which a look along the list finds sooner than a hash; a
  // long list gets an index.
  class Locals {
   public:
    CellPtr find(const QString& name) const;
    // The variable's cell, made empty when there is none yet.
    CellPtr& slot(const QString& name);

   private:
    static constexpr size_t kIndexFrom = 16;
    std::vector<std::pair<QString, CellPtr>> m_items;
    QHash<QString, size_t> m_index;
  };
  struct Frame {
    Locals locals;
    const Procedure* proc = nullptr;
    bool explicitNames = false;
    bool resumeNext = false;
  };
  struct ErrState {
    int32_t number = 0;
    QString description;
    QString source;
  };
  class Nest;

  void startCall();
  void tick();
  bool finish(const std::function<void()>& body, ScriptError* error);
  bool heldWithinBudget();

  Flow execBlock(const Block& block);
  Flow exec(const Stmt& s);
  Flow execIf(const Stmt& s);
  Flow execSelect(const Stmt& s);
  Flow execFor(const Stmt& s);
  Flow execForEach(const Stmt& s);
  Flow execDo(const Stmt& s);
  void execDim(const Stmt& s);
  void execReDim(const Stmt& s);
  void assign(const Expr& target, const Value& value);
  bool condition(const Expr& e, bool until);
  void caught(const RuntimeError& e);

  Value eval(const Expr& e);
  Value evalChain(const Expr& e);
  Value applyBinary(const Expr& node, Value a, const Value& b);
  void concatInto(Value& text, const Value& tail);
  bool appendInPlace(const Stmt& s);
  bool leavesAlone(const Expr& e, const QString& name) const;
  Value evalName(const Expr& e);
  Value evalMember(const Expr& e);
  void requireErr(const Expr& object);
  Value callProcedure(const Procedure& proc, const std::vector<ExprPtr>& args);
  Value callHost(const HostEntry& host, const std::vector<ExprPtr>& args);
  std::vector<Value> evalArgs(const std::vector<ExprPtr>& args);
  std::vector<int32_t> indexes(const std::vector<ExprPtr>& args);

  CellPtr findVariable(const QString& name) const;
  CellPtr declareVariable(const QString& name);
  CellPtr variableForWrite(const Expr& e);
  const HostEntry* findHost(const QString& folded) const;

  Limits m_limits;
  const HostTable& m_hosts;
  QHash<QString, CellPtr> m_globals;
  QHash<QString, std::shared_ptr<const Procedure>> m_procs;
  QString m_runName, m_runFolded;  // the name run last, and folded
  Frame* m_frame = nullptr;
  ErrState m_err;
  int64_t m_stepsLeft = 0;
  int64_t m_nextClockCheck = 0;  // the clock is read when the steps left reach it
  int64_t m_charsUncharged = 0;  // fewer than a step's worth
  int64_t m_madeBytes = 0;       // texts and elements made in this call
  // Made by the calls since the globals were last weighed, and whether they
  // then held more than the budget.
  int64_t m_madeSinceWeighed = 0;
  bool m_heldOver = false;
  int m_nesting = 0;
  int m_line = 0;  // the statement running, for a budget that runs out
  int m_column = 0;
  std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace script::vbs
