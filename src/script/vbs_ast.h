#pragma once
// The syntax tree of a VBScript program. Names are kept case folded for
// lookup and as written for messages.

#include <QString>
#include <memory>
#include <vector>

#include "common/variant.h"
#include "script/vbs_value.h"

namespace script::vbs {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// Index: the result of a call, indexed ("Split(s, \",\")(1)"); `object` is
// the call and `args` the indexes.
enum class ExprKind { Literal, Name, Member, Binary, Negate, Not, Paren, Index };

struct Expr {
  ExprKind kind = ExprKind::Literal;
  int line = 0;
  int column = 0;
  vb::Variant literal;
  QString name;     // Name, Member: folded
  QString display;  // as written
  bool hasArgs = false;
  std::vector<ExprPtr> args;
  ExprPtr object;  // Member: the object's name; Index: the call
  BinOp op = BinOp::Add;
  ExprPtr lhs, rhs;  // Binary; Negate, Not and Paren use lhs
  // How deep evaluating this node recurses: a chain of binary operators
  // counts as one level, since its left side is walked without recursion.
  int depth = 1;
  ~Expr() {
    // A chain of thousands of operators is freed without recursion too.
    while (lhs && lhs->lhs) lhs = std::move(lhs->lhs);
  }
  bool isLiteral() const {
    return kind == ExprKind::Literal ||
           ((kind == ExprKind::Negate || kind == ExprKind::Paren) && lhs->isLiteral());
  }
};

enum class StmtKind {
  Assign,
  Set,
  Call,
  Dim,
  ReDim,
  Const,
  If,
  Select,
  For,
  ForEach,
  Do,
  Exit,
  OnErrorResume,
  OnErrorGoto0
};
enum class ExitKind { For, Do, Function, Sub };

struct DimItem {
  QString name;
  QString display;
  bool isArray = false;
  std::vector<ExprPtr> bounds;  // Const: bounds[0] is the value
};

struct Stmt {
  StmtKind kind = StmtKind::Call;
  int line = 0;
  int column = 0;
  ExprPtr target;  // Assign, Set, Call; For, ForEach: the counter
  ExprPtr value;   // Assign, Set; Select: the subject; ForEach: the array
  ExprPtr from, to, step;
  std::vector<DimItem> items;  // Dim, ReDim, Const
  bool preserve = false;
  // If: conds[i] guards blocks[i]; Select: caseLists[i] guards blocks[i];
  // For, ForEach, Do: blocks[0] is the body.
  std::vector<ExprPtr> conds;
  std::vector<std::vector<ExprPtr>> caseLists;
  std::vector<Block> blocks;
  Block elseBlock;
  bool condAtEnd = false;  // Do ... Loop While
  bool until = false;      // Until instead of While
  ExitKind exitKind = ExitKind::For;
};

struct Param {
  QString name;
  QString display;
  bool byRef = true;
};

struct Procedure {
  QString name;
  QString display;
  bool isFunction = true;
  bool optionExplicit = false;
  std::vector<Param> params;
  std::vector<QString> locals;  // declared with Dim or Const anywhere in the body
  Block body;
};

struct Program {
  bool optionExplicit = false;
  std::vector<std::shared_ptr<const Procedure>> procedures;
  std::vector<QString> globals;  // declared with Dim at the top level
  Block top;
};

}  // namespace script::vbs
