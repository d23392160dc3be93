// Compiling an expression text: recursive descent over the tokens, with
// precedence from loosest to tightest .OR., .AND., .NOT., comparison,
// + and -, * and /, unary minus.
#include <string>
#include <utility>
#include <vector>

#include "services/base/text.h"
#include "services/tables/expression.h"
#include "services/tables/expression_lexer.h"
#include "services/tables/expression_node.h"
#include "services/tables/memory_variables.h"

namespace quillaby {

namespace {

using Node = Expression::Node;
using NodePtr = std::unique_ptr<Node>;

// Nesting of parentheses, calls and prefix operators, and the height of the
// tree: both bound the recursion of parsing, evaluating and destroying.
constexpr int kMaxNesting = 64;
// A long chain needs no parser nesting but still deepens the tree. A leaf has height 1 and each
// operator in 1+1+1... adds one, so 199 operators reach 200 and one more is refused.
constexpr int kMaxHeight = 200;

// One row per spelling, with an inclusive range for the argument count.
struct FunctionInfo {
  std::string_view name;
  Function function;
  int min_args;
  int max_args;
};

// Names must be in upper case, as ParseName compares them whole with the upper-cased token. Two
// spellings may share a Function, and the node's written text keeps the one used.
constexpr FunctionInfo kFunctions[] = {
    {"UPPER", Function::kUpper, 1, 1},     {"LOWER", Function::kLower, 1, 1},
    {"TRIM", Function::kTrim, 1, 1},       {"RTRIM", Function::kTrim, 1, 1},
    {"LTRIM", Function::kLtrim, 1, 1},     {"ALLTRIM", Function::kAlltrim, 1, 1},
    {"LEN", Function::kLen, 1, 1},         {"SPACE", Function::kSpace, 1, 1},
    {"STR", Function::kStr, 1, 3},         {"SUBSTR", Function::kSubstr, 2, 3},
    {"LEFT", Function::kLeft, 2, 2},       {"RIGHT", Function::kRight, 2, 2},
    {"VAL", Function::kVal, 1, 1},         {"DTOC", Function::kDtoc, 1, 1},
    {"DATE", Function::kDate, 0, 0},       {"RECNO", Function::kRecno, 0, 0},
    {"DELETED", Function::kDeleted, 0, 0}, {"IIF", Function::kIif, 3, 3},
};

// Each level of precedence has a method that leaves its subtree in *out and returns false on
// failure. Callers pass a false straight up without trying an alternative, so *out means nothing
// then. Position, nesting and the undefined name carry over, so a Parser serves for one Parse.
class Parser {
 public:
  Parser(std::string_view text, const std::vector<Token>& tokens) : text_(text), tokens_(tokens) {}

  Status Parse(NodePtr* root) {
    NodePtr node;
    // Tokens left over are an error too: NUMBER NUMBER yields a complete first name, but the
    // second stands where kEnd must be.
    if (!ParseOr(&node) || Peek().kind != TokenKind::kEnd) return Failure();
    *root = std::move(node);
    return Status();
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  // Stays on the last token instead of running past it, so the list must not be empty. The
  // reference points into tokens_, which lets callers hold an operator while they parse its right
  // side.
  const Token& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool Accept(TokenKind kind) {
    if (Peek().kind != kind) return false;
    Next();
    return true;
  }

  // An unknown function takes precedence over the general error, which quotes the whole text.
  Status Failure() const {
    if (!undefined_.empty()) return Status::Undefined(undefined_);
    return Status::Macro(text_);
  }

  NodePtr Make(NodeKind kind, std::string written) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->written = std::move(written);
    return node;
  }

  // Attaches the children and checks the height bound.
  bool Finish(Node* node, std::vector<NodePtr> args) {
    node->args = std::move(args);
    node->scratch.resize(node->args.size());
    // The node ends up one higher than its highest child: children of heights 1 and 3 give 4.
    for (const NodePtr& a : node->args) {
      if (a->height + 1 > node->height) node->height = a->height + 1;
    }
    return node->height <= kMaxHeight;
  }

  // Puts the new node in place of its own left operand, so the callers' loops group to the left: 7
  // - 2 - 1 becomes (7 - 2) - 1. If the height is refused, *left is already empty.
  bool Binary(NodeKind kind, const Token& op, NodePtr* left, NodePtr right) {
    NodePtr node = Make(kind, UpperText(op.text));
    node->op = op.kind;
    std::vector<NodePtr> args;
    args.push_back(std::move(*left));
    args.push_back(std::move(right));
    if (!Finish(node.get(), std::move(args))) return false;
    *left = std::move(node);
    return true;
  }

  // Guards one level of nesting for the lifetime of a recursive call.
  class Nest {
   public:
    // Counts the level even when it is over the limit, and the destructor takes it back. Check
    // ok() before recursing.
    explicit Nest(Parser* p) : p_(p) { ++p_->nesting_; }
    ~Nest() { --p_->nesting_; }
    bool ok() const { return p_->nesting_ <= kMaxNesting; }

   private:
    Parser* p_;
  };

  // Entry point for the whole text, for parentheses and for arguments, so the nesting is counted
  // here. The whole text takes one level, which leaves room for 63 pairs of parentheses. A call
  // with arguments takes two levels, one in ParseName and one here.
  bool ParseOr(NodePtr* out) {
    Nest nest(this);
    if (!nest.ok() || !ParseAnd(out)) return false;
    while (Peek().kind == TokenKind::kOr) {
      const Token& op = Next();
      NodePtr right;
      if (!ParseAnd(&right) || !Binary(NodeKind::kOr, op, out, std::move(right))) return false;
    }
    return true;
  }

  bool ParseAnd(NodePtr* out) {
    if (!ParseNot(out)) return false;
    while (Peek().kind == TokenKind::kAnd) {
      const Token& op = Next();
      NodePtr right;
      if (!ParseNot(&right) || !Binary(NodeKind::kAnd, op, out, std::move(right))) return false;
    }
    return true;
  }

  bool ParseNot(NodePtr* out) {
    // Without the operator there is no recursion into this method, so no level is counted. Because
    // the operand goes down to comparison, .NOT. A = B negates the result of A = B.
    if (Peek().kind != TokenKind::kNot) return ParseComparison(out);
    Nest nest(this);
    const Token& op = Next();
    NodePtr operand;
    if (!nest.ok() || !ParseNot(&operand)) return false;
    // Type errors quote this text, so the two spellings stay distinct.
    NodePtr node = Make(NodeKind::kNot, op.text == "!" ? "!" : ".NOT.");
    std::vector<NodePtr> args;
    args.push_back(std::move(operand));
    if (!Finish(node.get(), std::move(args))) return false;
    *out = std::move(node);
    return true;
  }

  static bool IsComparison(TokenKind k) {
    switch (k) {
      case TokenKind::kEqual:
      case TokenKind::kExactEqual:
      case TokenKind::kNotEqual:
      case TokenKind::kLess:
      case TokenKind::kLessEqual:
      case TokenKind::kGreater:
      case TokenKind::kGreaterEqual:
        return true;
      default:
        return false;
    }
  }

  bool ParseComparison(NodePtr* out) {
    if (!ParseAdditive(out)) return false;
    // Comparisons may be chained and group to the left: 1 = 1 = .T. compares the logical result of
    // 1 = 1 with .T.
    while (IsComparison(Peek().kind)) {
      const Token& op = Next();
      NodePtr right;
      if (!ParseAdditive(&right) || !Binary(NodeKind::kCompare, op, out, std::move(right))) {
        return false;
      }
    }
    return true;
  }

  bool ParseAdditive(NodePtr* out) {
    if (!ParseTerm(out)) return false;
    while (Peek().kind == TokenKind::kPlus || Peek().kind == TokenKind::kMinus) {
      const Token& op = Next();
      NodePtr right;
      if (!ParseTerm(&right) || !Binary(NodeKind::kArithmetic, op, out, std::move(right))) {
        return false;
      }
    }
    return true;
  }

  bool ParseTerm(NodePtr* out) {
    if (!ParseUnary(out)) return false;
    while (Peek().kind == TokenKind::kStar || Peek().kind == TokenKind::kSlash) {
      const Token& op = Next();
      NodePtr right;
      if (!ParseUnary(&right) || !Binary(NodeKind::kArithmetic, op, out, std::move(right))) {
        return false;
      }
    }
    return true;
  }

  bool ParseUnary(NodePtr* out) {
    if (Peek().kind != TokenKind::kMinus && Peek().kind != TokenKind::kPlus) {
      return ParsePrimary(out);
    }
    Nest nest(this);
    const bool negate = Next().kind == TokenKind::kMinus;
    if (!nest.ok() || !ParseUnary(out)) return false;
    // Unary plus leaves no node behind, though it has used a nesting level like the minus.
    if (!negate) return true;
    NodePtr node = Make(NodeKind::kNegate, "-");
    std::vector<NodePtr> args;
    args.push_back(std::move(*out));
    if (!Finish(node.get(), std::move(args))) return false;
    *out = std::move(node);
    return true;
  }

  bool ParsePrimary(NodePtr* out) {
    const Token& t = Next();
    switch (t.kind) {
      case TokenKind::kNumber: {
        NodePtr node = Make(NodeKind::kConstant, "");
        int int_digits = static_cast<int>(t.text.size()) - (t.decimals > 0 ? t.decimals + 1 : 0);
        int width = int_digits + (t.decimals > 0 ? t.decimals + 1 : 0);
        // Short literals are widened to the default, longer ones keep the width they were written
        // with, counting the point and the decimals.
        if (width < kDefaultNumberWidth) width = kDefaultNumberWidth;
        node->constant = Value::Number(t.number, width, t.decimals);
        *out = std::move(node);
        return true;
      }
      case TokenKind::kString: {
        NodePtr node = Make(NodeKind::kConstant, "");
        node->constant = Value::Character(t.text);
        *out = std::move(node);
        return true;
      }
      case TokenKind::kTrue:
      case TokenKind::kFalse: {
        NodePtr node = Make(NodeKind::kConstant, "");
        node->constant = Value::Logical(t.kind == TokenKind::kTrue);
        *out = std::move(node);
        return true;
      }
      case TokenKind::kLParen: {
        // Parentheses get no node: the shape of the tree already holds the grouping.
        if (!ParseOr(out)) return false;
        return Accept(TokenKind::kRParen);
      }
      case TokenKind::kName:
        return ParseName(t, out);
      default:
        return false;
    }
  }

  bool ParseName(const Token& t, NodePtr* out) {
    const std::string upper = UpperText(t.text);
    // With another name before the arrow, the name becomes a plain kName and the arrow stays
    // unread, which makes the parse fail.
    if (Peek().kind == TokenKind::kArrow && (upper == "M" || upper == "MEMVAR")) {
      Next();
      const Token& name = Next();
      if (name.kind != TokenKind::kName) return false;
      NodePtr node = Make(NodeKind::kVariable, UpperText(name.text));
      node->name = CanonicalName(name.text);
      *out = std::move(node);
      return true;
    }
    // The parenthesis alone decides between function and name: DATE() is a call, while DATE is
    // looked up as a field or variable.
    if (!Accept(TokenKind::kLParen)) {
      NodePtr node = Make(NodeKind::kName, upper);
      node->name = CanonicalName(t.text);
      *out = std::move(node);
      return true;
    }
    const FunctionInfo* info = nullptr;
    for (const FunctionInfo& f : kFunctions) {
      if (f.name == upper) info = &f;
    }
    if (info == nullptr) {
      // Recorded before the arguments are read, so an error further on in them cannot hide the
      // unknown name.
      undefined_ = upper;
      return false;
    }
    Nest nest(this);
    if (!nest.ok()) return false;
    std::vector<NodePtr> args;
    // An empty list has to be caught first, since ParseOr fails on a closing parenthesis. DATE()
    // takes this way.
    if (Peek().kind != TokenKind::kRParen) {
      do {
        NodePtr arg;
        if (!ParseOr(&arg)) return false;
        args.push_back(std::move(arg));
      } while (Accept(TokenKind::kComma));
    }
    if (!Accept(TokenKind::kRParen)) return false;
    const int count = static_cast<int>(args.size());
    // A wrong count is reported like a syntax error: UPPER(CAT, CODE) has two arguments where the
    // maximum is one.
    if (count < info->min_args || count > info->max_args) return false;
    NodePtr node = Make(NodeKind::kCall, upper);
    node->function = info->function;
    if (!Finish(node.get(), std::move(args))) return false;
    *out = std::move(node);
    return true;
  }

  // Kept for the error text. Both this view and tokens_ must outlive the parser.
  std::string_view text_;
  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  int nesting_ = 0;
  std::string undefined_;  // an unknown function met while parsing
};

}  // namespace

// Defined here because std::unique_ptr needs the complete Node type to destroy the tree.
Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// Empties *out first, so after a failure it holds no earlier expression. For the same reason
// `text` must not be a view of the text *out holds. The tree and its text are stored together once
// parsing has succeeded.
Status Expression::Compile(std::string_view text, Expression* out) {
  out->root_.reset();
  out->text_.clear();
  std::vector<Token> tokens;
  if (!LexExpression(text, &tokens)) return Status::Macro(text);
  Parser parser(text, tokens);
  NodePtr root;
  Status s = parser.Parse(&root);
  if (!s.ok()) return s;
  out->root_ = std::move(root);
  out->text_ = std::string(text);
  return Status();
}

}  // namespace quillaby
