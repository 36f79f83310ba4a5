#pragma once
// The token cursor that the statement parser and the expression parser of
// VBScript share, and the expression parser with VBScript's precedence.

#include <QSet>
#include <QString>
#include <utility>
#include <vector>

#include "script/vbs_ast.h"
#include "script/vbs_errors.h"
#include "script/vbs_lexer.h"

namespace script::vbs {

// Nesting beyond this is refused, so that a hostile text cannot exhaust the
// native stack of the parser or the evaluator.
constexpr int kMaxDepth = 200;

const QSet<QString>& reservedWords();

class TokenCursor {
 public:
  explicit TokenCursor(std::vector<Token> toks) : m_toks(std::move(toks)) {}

 protected:
  const Token& cur() const { return m_toks[m_pos]; }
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
    explicit DepthGuard(TokenCursor& p) : m_p(p) {
      if (++m_p.m_depth > kMaxDepth) m_p.fail(kOutOfStack);
    }
    ~DepthGuard() { --m_p.m_depth; }
    TokenCursor& m_p;
  };

  std::vector<Token> m_toks;
  size_t m_pos = 0;
  int m_depth = 0;
};

class ExpressionParser : public TokenCursor {
 public:
  using TokenCursor::TokenCursor;

  static ExprPtr stripArgs(ExprPtr e);
  ExprPtr paren(ExprPtr inner);
  std::vector<ExprPtr> expressionList();
  void checkDepth(const Expr& e) const;
  ExprPtr expression();
  // name, name(args), name.member, name.member(args)
  ExprPtr reference();
  ExprPtr nameChain(bool withArgs, ExprPtr e = nullptr);

 private:
  ExprPtr binary(BinOp op, ExprPtr lhs, ExprPtr rhs, const Token& at);
  ExprPtr unary(ExprKind kind, ExprPtr inner, const Token& at);
  // Imp, Eqv, Xor, Or, And from loosest to tightest; then Not.
  ExprPtr logicalLevel(int level);
  ExprPtr notLevel();
  ExprPtr comparison();
  ExprPtr concat();
  ExprPtr additive();
  ExprPtr modulo();
  ExprPtr intDiv();
  ExprPtr multiplicative();
  // Unary minus binds looser than "^": -2 ^ 2 is -4.
  ExprPtr negation();
  ExprPtr power();
  ExprPtr powerOperand();
  ExprPtr literal(vb::Variant v);
  ExprPtr primary();
};

}  // namespace script::vbs
