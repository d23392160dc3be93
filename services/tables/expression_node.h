// The compiled form of an expression: a tree of nodes built by the parser
// (expression_parser.cc) and walked by the evaluator (expression_eval.cc).
// Internal to the expression compiler.
#ifndef QUILLABY_SERVICES_TABLES_EXPRESSION_NODE_H_
#define QUILLABY_SERVICES_TABLES_EXPRESSION_NODE_H_

#include <memory>
#include <string>
#include <vector>

#include "services/tables/expression.h"
#include "services/tables/expression_lexer.h"
#include "services/tables/value.h"

namespace quillaby {

enum class NodeKind {
  kConstant,
  kName,      // a field of the current record, else a memory variable
  kVariable,  // M->NAME: a memory variable only
  kNegate,    // unary minus
  kNot,
  kAnd,
  kOr,
  kArithmetic,  // + - * /
  kCompare,     // = == <> < <= > >=
  kCall,
};

enum class Function {
  kUpper,
  kLower,
  kTrim,  // TRIM and RTRIM
  kLtrim,
  kAlltrim,
  kLen,
  kSpace,
  kStr,
  kSubstr,
  kLeft,
  kRight,
  kVal,
  kDtoc,
  kDate,
  kRecno,
  kDeleted,
  kIif,
};

struct Expression::Node {
  NodeKind kind = NodeKind::kConstant;
  TokenKind op = TokenKind::kEnd;  // kArithmetic, kCompare
  Function function = Function::kUpper;
  std::string name;     // kName, kVariable: canonical (upper case, ten characters)
  std::string written;  // the operator, function or name as written, in upper case, for errors
  Value constant;       // kConstant
  std::vector<std::unique_ptr<Node>> args;
  int height = 1;  // longest path to a leaf, bounded so evaluation cannot exhaust the stack
  // One result slot per argument, reused from one evaluation to the next so
  // that evaluating per record does not allocate once the slots have grown.
  mutable std::vector<Value> scratch;
  mutable FieldSlot field;  // kName: where the context found the field last
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_EXPRESSION_NODE_H_
