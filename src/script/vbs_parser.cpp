/*
 * Builds a Program from VBScript source by recursive descent, on top of the expression parser's
 * token cursor. run() sorts the top level into procedures and statements; statement() picks a rule
 * by the first word, and rules that hold code call block() for it. A statement rule stops before
 * the token that ends its statement, and block() before the word that closes it, so the caller
 * checks what follows. declare() files each name under the procedure being parsed or the globals.
 * Errors are thrown as CompileError. parseCached() keeps recent results for reuse.
 */
#include "script/vbs_parser.h"

#include <QHash>
#include <QSet>
#include <list>
#include <mutex>

#include "script/vbs_expression_parser.h"

namespace script::vbs {

namespace {

class Parser : public ExpressionParser {
 public:
  explicit Parser(const QString& source) : ExpressionParser(tokenize(source)) {}

  std::shared_ptr<const Program> run() {
    auto program = std::make_shared<Program>();
    m_program = program.get();
    QSet<QString> procNames;
    for (;;) {
      skipEnds();
      if (cur().kind == Tok::Eof) break;
      if (isWord("option")) {
        next();
        expectWord("explicit", kExpectedIdent);
        program->optionExplicit = true;
        endOfStatement();
        continue;
      }
      // Tested before statement(), which would take Public or Private for a declaration.
      if (startsProcedure()) {
        auto proc = procedure();
        if (procNames.contains(proc->name)) fail(kNameRedefined);
        procNames.insert(proc->name);
        program->procedures.push_back(std::move(proc));
        continue;
      }
      program->top.push_back(statement());
      endOfStatement();
    }
    // Option Explicit may follow a procedure, so the flag is copied once all is read. The cast is
    // valid because the objects were created non-const.
    for (auto& p : program->procedures)
      const_cast<Procedure&>(*p).optionExplicit = program->optionExplicit;
    return program;
  }

 private:
  // ---- procedures
  bool startsProcedure() const {
    size_t k = m_pos;
    if (m_toks[k].kind == Tok::Ident &&
        (m_toks[k].folded == u"public" || m_toks[k].folded == u"private"))
      ++k;
    return m_toks[k].kind == Tok::Ident &&
           (m_toks[k].folded == u"function" || m_toks[k].folded == u"sub");
  }

  std::shared_ptr<const Procedure> procedure() {
    if (isWord("public") || isWord("private")) next();
    auto proc = std::make_shared<Procedure>();
    proc->isFunction = isWord("function");
    next();
    std::tie(proc->name, proc->display) = identifier();
    QSet<QString> names;
    if (isOp("(")) {
      next();
      while (!isOp(")")) {
        Param p;
        if (isWord("byval") || isWord("byref")) {
          p.byRef = isWord("byref");
          next();
        }
        std::tie(p.name, p.display) = identifier();
        if (isOp("(")) {  // an array parameter: name()
          next();
          expectOp(")", kExpectedRParen);
        }
        if (names.contains(p.name)) fail(kNameRedefined);
        names.insert(p.name);
        proc->params.push_back(p);
        if (!isOp(",")) break;
        next();
      }
      expectOp(")", kExpectedRParen);
    }
    endOfStatement();
    m_proc = proc.get();
    // Parameters and the procedure's own name count as declared, so a Dim of either in the body is
    // refused. m_proc sends the body's declarations here until it is cleared.
    m_procDeclared = names;
    m_procDeclared.insert(proc->name);
    proc->body = block();
    m_proc = nullptr;
    expectWord("end", kExpectedEnd);
    expectWord(proc->isFunction ? "function" : "sub",
               proc->isFunction ? kExpectedFunction : kExpectedSub);
    endOfStatement();
    return proc;
  }

  // Names clash only within one scope: a local may repeat a global's name, but not another
  // local's.
  void declare(const QString& name, const Token& at) {
    QSet<QString>& declared = m_proc ? m_procDeclared : m_globalDeclared;
    if (declared.contains(name)) throw CompileError{kNameRedefined, at.line, at.column};
    declared.insert(name);
    if (m_proc)
      m_proc->locals.push_back(name);
    else
      m_program->globals.push_back(name);
  }

  // ---- blocks
  bool atBlockEnd() const {
    // An unclosed block ends at the end of the source, and the caller then reports the word it
    // misses.
    if (cur().kind == Tok::Eof) return true;
    if (cur().kind != Tok::Ident) return false;
    // Any closing word ends the block, matching or not. A Loop inside a For body ends it, and
    // forStatement() then fails on the missing Next.
    static const QSet<QString> enders = {"end", "else", "elseif", "next", "loop", "wend", "case"};
    return enders.contains(cur().folded);
  }

  Block block() {
    DepthGuard guard(*this);
    Block b;
    for (;;) {
      skipEnds();
      if (atBlockEnd()) break;
      if (startsProcedure() || isWord("option")) fail(kSyntax);
      b.push_back(statement());
      endOfStatement();
    }
    return b;
  }

  StmtPtr make(StmtKind kind, const Token& at) {
    auto s = std::make_unique<Stmt>();
    s->kind = kind;
    s->line = at.line;
    s->column = at.column;
    return s;
  }

  StmtPtr statement() {
    const Token& t = cur();
    if (t.kind != Tok::Ident) fail(kExpectedStatement);
    const QString& w = t.folded;
    if (w == u"dim" || w == u"public" || w == u"private") return dim();
    if (w == u"redim") return redim();
    if (w == u"const") return constant();
    if (w == u"if") return ifStatement();
    if (w == u"select") return selectStatement();
    if (w == u"for") return forStatement();
    if (w == u"do") return doStatement();
    if (w == u"while") return whileStatement();
    if (w == u"exit") return exitStatement();
    if (w == u"on") return onError();
    if (w == u"call") return callStatement();
    if (w == u"set") {
      auto s = make(StmtKind::Set, t);
      next();
      s->target = reference();
      expectOp("=", kExpectedEquals);
      s->value = expression();
      return s;
    }
    if (reservedWords().contains(w)) fail(kExpectedStatement);
    return assignOrCall();
  }

  StmtPtr dim() {
    auto s = make(StmtKind::Dim, cur());
    next();
    for (;;) {
      DimItem item;
      const Token& at = cur();
      std::tie(item.name, item.display) = identifier();
      if (isOp("(")) {
        next();
        item.isArray = true;
        // Empty parentheses leave bounds empty, which marks an array still to be sized. Given
        // bounds must be literals.
        if (!isOp(")")) item.bounds = expressionList();
        for (auto& b : item.bounds)
          if (!b->isLiteral()) fail(kExpectedInteger);
        expectOp(")", kExpectedRParen);
      }
      declare(item.name, at);
      s->items.push_back(std::move(item));
      if (!isOp(",")) break;
      next();
    }
    return s;
  }

  StmtPtr redim() {
    auto s = make(StmtKind::ReDim, cur());
    next();
    if (isWord("preserve")) {
      s->preserve = true;
      next();
    }
    // No declare() here: ReDim may name an array that Dim has declared, and its bounds need not be
    // literals.
    for (;;) {
      DimItem item;
      std::tie(item.name, item.display) = identifier();
      item.isArray = true;
      expectOp("(", kExpectedLParen);
      item.bounds = expressionList();
      expectOp(")", kExpectedRParen);
      s->items.push_back(std::move(item));
      if (!isOp(",")) break;
      next();
    }
    return s;
  }

  StmtPtr constant() {
    auto s = make(StmtKind::Const, cur());
    next();
    for (;;) {
      DimItem item;
      const Token& at = cur();
      std::tie(item.name, item.display) = identifier();
      expectOp("=", kExpectedEquals);
      ExprPtr value = expression();
      if (!value->isLiteral()) fail(kExpectedLiteral);
      // A constant has no bounds, so its value travels as the only entry of that list.
      item.bounds.push_back(std::move(value));
      declare(item.name, at);
      s->items.push_back(std::move(item));
      if (!isOp(",")) break;
      next();
    }
    return s;
  }

  // Condition i belongs to block i; Else has no condition and is kept apart. A statement end right
  // after Then selects the form that needs End If.
  StmtPtr ifStatement() {
    auto s = make(StmtKind::If, cur());
    next();
    s->conds.push_back(expression());
    expectWord("then", kExpectedThen);
    if (!isEnd()) {
      // Single-line form: statements up to the line end, with an optional Else.
      s->blocks.push_back(lineStatements());
      if (isWord("else")) {
        next();
        s->elseBlock = lineStatements();
      }
      return s;
    }
    s->blocks.push_back(block());
    for (;;) {
      if (isWord("elseif")) {
        next();
        s->conds.push_back(expression());
        expectWord("then", kExpectedThen);
        s->blocks.push_back(block());
      } else if (isWord("else")) {
        next();
        s->elseBlock = block();
      } else {
        break;
      }
    }
    expectWord("end", kExpectedEnd);
    expectWord("if", kExpectedIf);
    return s;
  }

  // Reads the statements of a one-line If and leaves Else or the line end to the caller. In If a
  // Then x = 1 : y = 2 Else z = 3 the first list gets two statements, and z = 3 comes from a
  // second call. An inner If takes the nearest Else.
  Block lineStatements() {
    DepthGuard guard(*this);
    Block b;
    for (;;) {
      if (isWord("else") || isEnd()) {
        if (cur().kind == Tok::End && cur().colon && !b.empty()) {
          next();
          continue;
        }
        break;
      }
      const QString& w = cur().folded;
      // Loops and Select span lines through block(), which would run past the end of this line.
      if (cur().kind == Tok::Ident && w != u"if" &&
          (w == u"for" || w == u"do" || w == u"while" || w == u"select" || w == u"end"))
        fail(kExpectedStatement);
      b.push_back(statement());
    }
    return b;
  }

  StmtPtr selectStatement() {
    auto s = make(StmtKind::Select, cur());
    next();
    expectWord("case", kExpectedCase);
    s->value = expression();
    endOfStatement();
    skipEnds();
    // List i goes with block i. Case Else ends the loop, so another Case after it fails at the
    // missing End.
    while (isWord("case")) {
      next();
      if (isWord("else")) {
        next();
        s->elseBlock = block();
        break;
      }
      s->caseLists.push_back(expressionList());
      s->blocks.push_back(block());
    }
    expectWord("end", kExpectedEnd);
    expectWord("select", kExpectedSelect);
    return s;
  }

  // Takes a bare name only, so an array element or member cannot be a loop variable.
  ExprPtr counter() {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Name;
    e->line = cur().line;
    e->column = cur().column;
    std::tie(e->name, e->display) = identifier();
    return e;
  }

  StmtPtr forStatement() {
    const Token& at = cur();
    next();
    StmtPtr s;
    if (isWord("each")) {
      next();
      s = make(StmtKind::ForEach, at);
      s->target = counter();
      expectWord("in", kExpectedIn);
      s->value = expression();
    } else {
      s = make(StmtKind::For, at);
      s->target = counter();
      expectOp("=", kExpectedEquals);
      s->from = expression();
      expectWord("to", kExpectedTo);
      s->to = expression();
      if (isWord("step")) {
        next();
        s->step = expression();
      }
    }
    // Counts the open For loops around a statement, which is how exitStatement() knows that Exit
    // For has a target.
    ++m_forDepth;
    s->blocks.push_back(block());
    --m_forDepth;
    expectWord("next", kExpectedNext);
    // The name after Next is optional and is taken only if it is the loop's own; another is left
    // for the caller's end-of-statement check.
    if (cur().kind == Tok::Ident && cur().folded == s->target->name) next();
    return s;
  }

  void loopCondition(Stmt& s) {
    s.until = isWord("until");
    next();
    s.conds.push_back(expression());
  }

  StmtPtr doStatement() {
    auto s = make(StmtKind::Do, cur());
    next();
    if (isWord("while") || isWord("until"))
      loopCondition(*s);
    else if (!isEnd())
      fail(kExpectedWhileUntil);
    ++m_doDepth;
    s->blocks.push_back(block());
    --m_doDepth;
    expectWord("loop", kExpectedLoop);
    if (isWord("while") || isWord("until")) {
      // The condition may stand at the top or the bottom, not both; with neither, conds stays
      // empty.
      if (!s->conds.empty()) fail(kExpectedEndOfStatement);
      s->condAtEnd = true;
      loopCondition(*s);
    }
    return s;
  }

  StmtPtr whileStatement() {
    // Shares the Do statement kind, with its test at the top. m_doDepth is not raised, so Exit Do
    // needs a Do around it.
    auto s = make(StmtKind::Do, cur());
    next();
    s->conds.push_back(expression());
    s->blocks.push_back(block());
    expectWord("wend", kExpectedWend);
    return s;
  }

  StmtPtr exitStatement() {
    auto s = make(StmtKind::Exit, cur());
    next();
    if (isWord("for") && m_forDepth > 0)
      s->exitKind = ExitKind::For;
    else if (isWord("do") && m_doDepth > 0)
      s->exitKind = ExitKind::Do;
    else if (isWord("function") && m_proc && m_proc->isFunction)
      s->exitKind = ExitKind::Function;
    else if (isWord("sub") && m_proc && !m_proc->isFunction)
      s->exitKind = ExitKind::Sub;
    else
      fail(kInvalidExit);
    next();
    return s;
  }

  StmtPtr onError() {
    const Token& at = cur();
    next();
    expectWord("error", kSyntax);
    if (isWord("resume")) {
      next();
      expectWord("next", kExpectedNext);
      return make(StmtKind::OnErrorResume, at);
    }
    expectWord("goto", kSyntax);
    if (cur().kind != Tok::Literal || cur().value != vb::Variant(int16_t{0})) fail(kSyntax);
    next();
    return make(StmtKind::OnErrorGoto0, at);
  }

  StmtPtr callStatement() {
    auto s = make(StmtKind::Call, cur());
    next();
    s->target = reference();
    return s;
  }

  // A statement that begins with a name: an assignment, or a call whose
  // arguments may be written without parentheses.
  StmtPtr assignOrCall() {
    // The name is read first without its parenthesis, since that may hold arguments or start an
    // expression. a(1) = 2 and a(1) keep it as arguments; in Show (a) + b, c parsing goes back to
    // the parenthesis and reads two arguments, (a) + b and c.
    const Token& at = cur();
    ExprPtr target = nameChain(false);
    if (isOp("(")) {
      const size_t save = m_pos;
      ExprPtr withArgs = nameChain(true, std::move(target));
      if (isOp("=") || isEnd() || withArgs->kind == ExprKind::Member) {
        target = std::move(withArgs);
      } else {
        // "Name (a) + b, c": the parenthesis belongs to the first argument.
        m_pos = save;
        target = stripArgs(std::move(withArgs));
      }
    }
    if (isOp("=")) {
      auto s = make(StmtKind::Assign, at);
      next();
      s->target = std::move(target);
      s->value = expression();
      return s;
    }
    auto s = make(StmtKind::Call, at);
    if (!isEnd()) {
      if (target->hasArgs) fail(kExpectedEndOfStatement);
      target->hasArgs = true;
      target->args = expressionList();
    } else if (target->hasArgs && target->args.size() > 1) {
      // Two or more arguments in parentheses need Call.
      fail(kParenOnSubCall);
    } else if (target->hasArgs && target->args.size() == 1) {
      // "Name(x)" as a statement passes x as a parenthesised (ByVal) value.
      target->args[0] = paren(std::move(target->args[0]));
    }
    s->target = std::move(target);
    return s;
  }

  Program* m_program = nullptr;
  Procedure* m_proc = nullptr;
  QSet<QString> m_globalDeclared;
  QSet<QString> m_procDeclared;
  int m_forDepth = 0;
  int m_doDepth = 0;
};

}  // namespace

std::shared_ptr<const Program> parse(const QString& source) { return Parser(source).run(); }

// Keeps the 32 programs used last. Callers share one Program, so it must stay unchanged; one
// dropped from the list lives on while a caller holds it.
std::shared_ptr<const Program> parseCached(const QString& source) {
  constexpr size_t kEntries = 32;
  static std::mutex mutex;
  static std::list<std::pair<QString, std::shared_ptr<const Program>>> recent;  // newest first
  {
    std::lock_guard lock(mutex);
    for (auto it = recent.begin(); it != recent.end(); ++it) {
      if (it->first == source) {
        recent.splice(recent.begin(), recent, it);
        return it->second;
      }
    }
  }
  // Parsed outside the lock, so a long source does not hold up other threads. Two may parse the
  // same text and both store it, which costs only a slot. A source that fails to parse throws here
  // and is not stored.
  auto program = parse(source);
  std::lock_guard lock(mutex);
  recent.emplace_front(source, program);
  if (recent.size() > kEntries) recent.pop_back();
  return program;
}

}  // namespace script::vbs
