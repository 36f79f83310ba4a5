#include "script/vbs_expression_parser.h"

namespace script::vbs {

namespace {

// Real nesting (parentheses, arguments, unary operators, an operator's
// right side) is walked recursively by the evaluator; long chains of
// operators are not.
constexpr int kMaxTreeDepth = 500;

}  // namespace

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

ExprPtr ExpressionParser::stripArgs(ExprPtr e) {
  e->hasArgs = false;
  e->args.clear();
  return e;
}

ExprPtr ExpressionParser::paren(ExprPtr inner) {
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
std::vector<ExprPtr> ExpressionParser::expressionList() {
  std::vector<ExprPtr> list;
  list.push_back(expression());
  while (isOp(",")) {
    next();
    list.push_back(expression());
  }
  return list;
}

ExprPtr ExpressionParser::binary(BinOp op, ExprPtr lhs, ExprPtr rhs, const Token& at) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Binary;
  e->op = op;
  e->line = at.line;
  e->column = at.column;
  e->depth = std::max(lhs->kind == ExprKind::Binary ? lhs->depth : lhs->depth + 1, rhs->depth + 1);
  e->lhs = std::move(lhs);
  e->rhs = std::move(rhs);
  checkDepth(*e);
  return e;
}

ExprPtr ExpressionParser::unary(ExprKind kind, ExprPtr inner, const Token& at) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->line = at.line;
  e->column = at.column;
  e->depth = inner->depth + 1;
  e->lhs = std::move(inner);
  checkDepth(*e);
  return e;
}

void ExpressionParser::checkDepth(const Expr& e) const {
  if (e.depth > kMaxTreeDepth) throw CompileError{kOutOfStack, e.line, e.column};
}

ExprPtr ExpressionParser::expression() {
  DepthGuard guard(*this);
  return logicalLevel(0);
}

// Imp, Eqv, Xor, Or, And from loosest to tightest; then Not.
ExprPtr ExpressionParser::logicalLevel(int level) {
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

ExprPtr ExpressionParser::notLevel() {
  if (isWord("not")) {
    DepthGuard guard(*this);
    const Token& at = cur();
    next();
    return unary(ExprKind::Not, notLevel(), at);
  }
  return comparison();
}

ExprPtr ExpressionParser::comparison() {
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

ExprPtr ExpressionParser::concat() {
  ExprPtr lhs = additive();
  while (isOp("&")) {
    const Token& at = cur();
    next();
    lhs = binary(BinOp::Concat, std::move(lhs), additive(), at);
  }
  return lhs;
}

ExprPtr ExpressionParser::additive() {
  ExprPtr lhs = modulo();
  while (isOp("+") || isOp("-")) {
    const Token& at = cur();
    const BinOp op = isOp("+") ? BinOp::Add : BinOp::Sub;
    next();
    lhs = binary(op, std::move(lhs), modulo(), at);
  }
  return lhs;
}

ExprPtr ExpressionParser::modulo() {
  ExprPtr lhs = intDiv();
  while (isWord("mod")) {
    const Token& at = cur();
    next();
    lhs = binary(BinOp::Mod, std::move(lhs), intDiv(), at);
  }
  return lhs;
}

ExprPtr ExpressionParser::intDiv() {
  ExprPtr lhs = multiplicative();
  while (isOp("\\")) {
    const Token& at = cur();
    next();
    lhs = binary(BinOp::IntDiv, std::move(lhs), multiplicative(), at);
  }
  return lhs;
}

ExprPtr ExpressionParser::multiplicative() {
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
ExprPtr ExpressionParser::negation() {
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

ExprPtr ExpressionParser::power() {
  ExprPtr lhs = primary();
  while (isOp("^")) {
    const Token& at = cur();
    next();
    lhs = binary(BinOp::Pow, std::move(lhs), powerOperand(), at);
  }
  return lhs;
}

ExprPtr ExpressionParser::powerOperand() {
  if (isOp("-")) {
    DepthGuard guard(*this);
    const Token& at = cur();
    next();
    return unary(ExprKind::Negate, powerOperand(), at);
  }
  return primary();
}

ExprPtr ExpressionParser::literal(vb::Variant v) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Literal;
  e->line = cur().line;
  e->column = cur().column;
  e->literal = std::move(v);
  next();
  return e;
}

ExprPtr ExpressionParser::primary() {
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
ExprPtr ExpressionParser::reference() { return nameChain(true); }

ExprPtr ExpressionParser::nameChain(bool withArgs, ExprPtr e) {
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
    } else if (withArgs && isOp("(") && (e->hasArgs || e->kind == ExprKind::Index)) {
      // The result of a call, indexed.
      DepthGuard guard(*this);
      auto index = std::make_unique<Expr>();
      index->kind = ExprKind::Index;
      index->line = e->line;
      index->column = e->column;
      index->display = e->display;
      next();
      if (!isOp(")")) index->args = expressionList();
      expectOp(")", kExpectedRParen);
      index->depth = e->depth + 1;
      for (const auto& a : index->args) index->depth = std::max(index->depth, a->depth + 1);
      index->object = std::move(e);
      e = std::move(index);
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

}  // namespace script::vbs
