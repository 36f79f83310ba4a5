#include "script/vbs_parser.h"

#include <QHash>
#include <QSet>
#include <list>
#include <mutex>

#include "script/vbs_errors.h"
#include "script/vbs_lexer.h"

namespace script::vbs {

namespace {

// Nesting beyond this is refused, so that a hostile text cannot exhaust the
// native stack of the parser or the evaluator.
constexpr int kMaxDepth = 200;
// Long operator chains nest without recursion in the parser, but the
// evaluator walks them recursively.
constexpr int kMaxTreeDepth = 500;

const QSet<QString>& reservedWords() {
  static const QSet<QString> words = {
      "and",    "byref",   "byval",    "call",   "case",   "class",    "const",    "dim",
      "do",     "each",    "else",     "elseif", "empty",  "end",      "eqv",      "erase",
      "error",  "exit",    "explicit", "false",  "for",    "function", "goto",     "if",
      "imp",    "in",      "is",       "let",    "loop",   "mod",      "new",      "next",
      "not",    "nothing", "null",     "on",     "option", "or",       "preserve", "private",
      "public", "redim",   "resume",   "select", "set",    "step",     "sub",      "then",
      "to",     "true",    "until",    "wend",   "while",  "with",     "xor"};
  return words;
}

class Parser {
 public:
  explicit Parser(const QString& source) : m_toks(tokenize(source)) {}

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
    for (auto& p : program->procedures)
      const_cast<Procedure&>(*p).optionExplicit = program->optionExplicit;
    return program;
  }

 private:
  // ---- tokens
  const Token& cur() const { return m_toks[m_pos]; }
  const Token& peek(int k = 1) const { return m_toks[std::min(m_pos + k, m_toks.size() - 1)]; }
  void next() {
    if (m_pos + 1 < m_toks.size()) ++m_pos;
  }
  bool isWord(const char* w) const {
    return cur().kind == Tok::Ident && cur().folded == QLatin1String(w);
  }
  bool isOp(const char* o) const { return cur().kind == Tok::Op && cur().text == QLatin1String(o); }
  bool isEnd() const { return cur().kind == Tok::End || cur().kind == Tok::Eof; }
  [[noreturn]] void fail(int32_t number) const {
    throw CompileError{number, cur().line, cur().column};
  }
  void expectWord(const char* w, int32_t err) {
    if (!isWord(w)) fail(err);
    next();
  }
  void expectOp(const char* o, int32_t err) {
    if (!isOp(o)) fail(err);
    next();
  }
  void skipEnds() {
    while (cur().kind == Tok::End) next();
  }
  void endOfStatement() {
    if (cur().kind == Tok::Eof) return;
    if (cur().kind != Tok::End) fail(kExpectedEndOfStatement);
    next();
  }
  // Declared names must not be keywords.
  std::pair<QString, QString> identifier() {
    if (cur().kind != Tok::Ident || reservedWords().contains(cur().folded)) fail(kExpectedIdent);
    auto r = std::make_pair(cur().folded, cur().text);
    next();
    return r;
  }

  struct DepthGuard {
    explicit DepthGuard(Parser& p) : m_p(p) {
      if (++m_p.m_depth > kMaxDepth) m_p.fail(kOutOfStack);
    }
    ~DepthGuard() { --m_p.m_depth; }
    Parser& m_p;
  };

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
    if (cur().kind == Tok::Eof) return true;
    if (cur().kind != Tok::Ident) return false;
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
      item.bounds.push_back(std::move(value));
      declare(item.name, at);
      s->items.push_back(std::move(item));
      if (!isOp(",")) break;
      next();
    }
    return s;
  }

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
    ++m_forDepth;
    s->blocks.push_back(block());
    --m_forDepth;
    expectWord("next", kExpectedNext);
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
      if (!s->conds.empty()) fail(kExpectedEndOfStatement);
      s->condAtEnd = true;
      loopCondition(*s);
    }
    return s;
  }

  StmtPtr whileStatement() {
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
      fail(kParenOnSubCall);
    } else if (target->hasArgs && target->args.size() == 1) {
      // "Name(x)" as a statement passes x as a parenthesised (ByVal) value.
      target->args[0] = paren(std::move(target->args[0]));
    }
    s->target = std::move(target);
    return s;
  }

  static ExprPtr stripArgs(ExprPtr e) {
    e->hasArgs = false;
    e->args.clear();
    return e;
  }

  ExprPtr paren(ExprPtr inner) {
    auto p = std::make_unique<Expr>();
    p->kind = ExprKind::Paren;
    p->line = inner->line;
    p->column = inner->column;
    p->depth = inner->depth + 1;
    p->lhs = std::move(inner);
    checkDepth(*p);
    return p;
  }

  // ---- expressions
  std::vector<ExprPtr> expressionList() {
    std::vector<ExprPtr> list;
    list.push_back(expression());
    while (isOp(",")) {
      next();
      list.push_back(expression());
    }
    return list;
  }

  ExprPtr binary(BinOp op, ExprPtr lhs, ExprPtr rhs, const Token& at) {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Binary;
    e->op = op;
    e->line = at.line;
    e->column = at.column;
    e->depth = 1 + std::max(lhs->depth, rhs->depth);
    e->lhs = std::move(lhs);
    e->rhs = std::move(rhs);
    checkDepth(*e);
    return e;
  }

  ExprPtr unary(ExprKind kind, ExprPtr inner, const Token& at) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = at.line;
    e->column = at.column;
    e->depth = inner->depth + 1;
    e->lhs = std::move(inner);
    checkDepth(*e);
    return e;
  }

  void checkDepth(const Expr& e) const {
    if (e.depth > kMaxTreeDepth) throw CompileError{kOutOfStack, e.line, e.column};
  }

  ExprPtr expression() {
    DepthGuard guard(*this);
    return logicalLevel(0);
  }

  // Imp, Eqv, Xor, Or, And from loosest to tightest; then Not.
  ExprPtr logicalLevel(int level) {
    static const char* kWords[] = {"imp", "eqv", "xor", "or", "and"};
    static const BinOp kOps[] = {BinOp::Imp, BinOp::Eqv, BinOp::Xor, BinOp::Or, BinOp::And};
    if (level == 5) return notLevel();
    ExprPtr lhs = logicalLevel(level + 1);
    while (isWord(kWords[level])) {
      const Token& at = cur();
      next();
      lhs = binary(kOps[level], std::move(lhs), logicalLevel(level + 1), at);
    }
    return lhs;
  }

  ExprPtr notLevel() {
    if (isWord("not")) {
      DepthGuard guard(*this);
      const Token& at = cur();
      next();
      return unary(ExprKind::Not, notLevel(), at);
    }
    return comparison();
  }

  ExprPtr comparison() {
    ExprPtr lhs = concat();
    for (;;) {
      static const std::pair<const char*, BinOp> kOps[] = {{"=", BinOp::Eq},  {"<>", BinOp::Ne},
                                                           {"<", BinOp::Lt},  {">", BinOp::Gt},
                                                           {"<=", BinOp::Le}, {">=", BinOp::Ge}};
      const std::pair<const char*, BinOp>* found = nullptr;
      for (const auto& op : kOps)
        if (isOp(op.first)) found = &op;
      if (!found) return lhs;
      const Token& at = cur();
      next();
      lhs = binary(found->second, std::move(lhs), concat(), at);
    }
  }

  ExprPtr concat() {
    ExprPtr lhs = additive();
    while (isOp("&")) {
      const Token& at = cur();
      next();
      lhs = binary(BinOp::Concat, std::move(lhs), additive(), at);
    }
    return lhs;
  }

  ExprPtr additive() {
    ExprPtr lhs = modulo();
    while (isOp("+") || isOp("-")) {
      const Token& at = cur();
      const BinOp op = isOp("+") ? BinOp::Add : BinOp::Sub;
      next();
      lhs = binary(op, std::move(lhs), modulo(), at);
    }
    return lhs;
  }

  ExprPtr modulo() {
    ExprPtr lhs = intDiv();
    while (isWord("mod")) {
      const Token& at = cur();
      next();
      lhs = binary(BinOp::Mod, std::move(lhs), intDiv(), at);
    }
    return lhs;
  }

  ExprPtr intDiv() {
    ExprPtr lhs = multiplicative();
    while (isOp("\\")) {
      const Token& at = cur();
      next();
      lhs = binary(BinOp::IntDiv, std::move(lhs), multiplicative(), at);
    }
    return lhs;
  }

  ExprPtr multiplicative() {
    ExprPtr lhs = negation();
    while (isOp("*") || isOp("/")) {
      const Token& at = cur();
      const BinOp op = isOp("*") ? BinOp::Mul : BinOp::Div;
      next();
      lhs = binary(op, std::move(lhs), negation(), at);
    }
    return lhs;
  }

  // Unary minus binds looser than "^": -2 ^ 2 is -4.
  ExprPtr negation() {
    if (isOp("-") || isOp("+")) {
      DepthGuard guard(*this);
      const Token& at = cur();
      const bool minus = isOp("-");
      next();
      ExprPtr inner = negation();
      if (!minus) return inner;
      return unary(ExprKind::Negate, std::move(inner), at);
    }
    return power();
  }

  ExprPtr power() {
    ExprPtr lhs = primary();
    while (isOp("^")) {
      const Token& at = cur();
      next();
      lhs = binary(BinOp::Pow, std::move(lhs), powerOperand(), at);
    }
    return lhs;
  }

  ExprPtr powerOperand() {
    if (isOp("-")) {
      DepthGuard guard(*this);
      const Token& at = cur();
      next();
      return unary(ExprKind::Negate, powerOperand(), at);
    }
    return primary();
  }

  ExprPtr literal(vb::Variant v) {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Literal;
    e->line = cur().line;
    e->column = cur().column;
    e->literal = std::move(v);
    next();
    return e;
  }

  ExprPtr primary() {
    const Token& t = cur();
    if (t.kind == Tok::Literal) return literal(t.value);
    if (isOp("(")) {
      DepthGuard guard(*this);
      next();
      ExprPtr inner = expression();
      expectOp(")", kExpectedRParen);
      return paren(std::move(inner));
    }
    if (t.kind == Tok::Ident) {
      if (t.folded == u"true") return literal(vb::Variant(true));
      if (t.folded == u"false") return literal(vb::Variant(false));
      if (t.folded == u"empty" || t.folded == u"nothing") return literal(vb::Variant());
      if (t.folded == u"null") return literal(vb::Variant::null());
      if (!reservedWords().contains(t.folded)) return reference();
    }
    fail(kExpectedExpr);
  }

  // name, name(args), name.member, name.member(args)
  ExprPtr reference() { return nameChain(true); }

  ExprPtr nameChain(bool withArgs, ExprPtr e = nullptr) {
    if (!e) {
      e = std::make_unique<Expr>();
      e->kind = ExprKind::Name;
      e->line = cur().line;
      e->column = cur().column;
      std::tie(e->name, e->display) = identifier();
    }
    for (;;) {
      if (isOp(".")) {
        next();
        auto m = std::make_unique<Expr>();
        m->kind = ExprKind::Member;
        m->line = e->line;
        m->column = e->column;
        if (cur().kind != Tok::Ident) fail(kExpectedIdent);
        m->name = cur().folded;
        m->display = cur().text;
        next();
        m->depth = e->depth + 1;
        m->object = std::move(e);
        e = std::move(m);
        checkDepth(*e);
      } else if (withArgs && isOp("(") && !e->hasArgs) {
        DepthGuard guard(*this);
        next();
        e->hasArgs = true;
        if (!isOp(")")) e->args = expressionList();
        expectOp(")", kExpectedRParen);
        for (const auto& a : e->args) e->depth = std::max(e->depth, a->depth + 1);
        checkDepth(*e);
      } else {
        return e;
      }
    }
  }

  std::vector<Token> m_toks;
  size_t m_pos = 0;
  int m_depth = 0;
  Program* m_program = nullptr;
  Procedure* m_proc = nullptr;
  QSet<QString> m_globalDeclared;
  QSet<QString> m_procDeclared;
  int m_forDepth = 0;
  int m_doDepth = 0;
};

}  // namespace

std::shared_ptr<const Program> parse(const QString& source) { return Parser(source).run(); }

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
  auto program = parse(source);
  std::lock_guard lock(mutex);
  recent.emplace_front(source, program);
  if (recent.size() > kEntries) recent.pop_back();
  return program;
}

}  // namespace script::vbs
