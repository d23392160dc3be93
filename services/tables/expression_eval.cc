// Evaluating a compiled expression. Intermediate results go into the
// scratch slots of the nodes, so that once their texts have grown to the
// record's size an evaluation allocates nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "services/base/decimal.h"
#include "services/base/text.h"
#include "services/tables/expression.h"
#include "services/tables/expression_node.h"

namespace quillaby {

namespace {

using Node = Expression::Node;

// Texts longer than this are not built by SPACE or STR: no text of the
// program comes near it, and it keeps garbage input from exhausting memory.
constexpr int64_t kMaxBuiltText = 65535;
// Caps the decimals of computed numbers and of STR's third argument. Multiplication adds the
// decimals of its operands, so two numbers with 10 decimals each would ask for 20 and get 15.
constexpr int kMaxDecimals = 15;

// Like the other setters, this leaves the members of other types untouched. A slot that held a
// text keeps its storage for the next record, so a reader must look at the type before it uses any
// other member.
void SetNumber(Value* out, double number, int width, int decimals) {
  out->type = ValueType::kNumeric;
  out->number = number;
  out->width = width;
  out->decimals = decimals;
}

// A computed number: 10 wide, widened by the point and the decimals.
void SetComputed(Value* out, double number, int decimals) {
  // Clamping comes first because the width depends on it: 2 decimals give 10 + 2 + 1 = 13 wide, 0
  // decimals stay at 10 with no room for a point.
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  SetNumber(out, number, kDefaultNumberWidth + (decimals > 0 ? decimals + 1 : 0), decimals);
}

void SetLogical(Value* out, bool b) {
  out->type = ValueType::kLogical;
  out->logical = b;
}

void SetDate(Value* out, int64_t day) {
  out->type = ValueType::kDate;
  out->day = day;
}

void SetText(Value* out, std::string_view text) {
  out->type = ValueType::kCharacter;
  out->text.assign(text.data(), text.size());
}

// A numeric argument as a count or position, safe for any double.
int64_t ToCount(double d) {
  // NaN and minus infinity become 0, plus infinity the longest text allowed. The clamp below must
  // come before the cast, since converting a double outside the integer's range is undefined. The
  // cast drops the fraction toward zero, so 2.9 counts as 2 and -2.9 as -2.
  if (!std::isfinite(d)) return d > 0 ? kMaxBuiltText : 0;
  d = std::clamp(d, -1e12, 1e12);
  return static_cast<int64_t>(d);
}

int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Whether `order` (left against right) satisfies the comparison `op`.
bool Holds(TokenKind op, int order) {
  // Logicals and the "==" of texts arrive with an order of only 0 or 1, where 1 means no more than
  // "different". That is enough, because Compare lets no ordering operator through with such an
  // order.
  switch (op) {
    case TokenKind::kEqual:
    case TokenKind::kExactEqual:
      return order == 0;
    case TokenKind::kNotEqual:
      return order != 0;
    case TokenKind::kLess:
      return order < 0;
    case TokenKind::kLessEqual:
      return order <= 0;
    case TokenKind::kGreater:
      return order > 0;
    case TokenKind::kGreaterEqual:
      return order >= 0;
    default:
      return false;
  }
}

// Reads the number at the front of the text and ignores what follows: "  12.50 kg" gives 12.5 with
// 2 decimals, 13 wide.
void ParseVal(std::string_view s, Value* out) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  int decimals = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      ++i;
      ++decimals;
    }
  }
  // At most 63 characters from the sign on are converted, while the decimals are counted over all
  // digits written and limited later by SetComputed.
  double number = ReadDecimal(s.substr(start, std::min<size_t>(i - start, 63)));
  if (!std::isfinite(number)) number = 0;
  SetComputed(out, number, decimals);
}

// Walks the tree recursively. A node has its operands evaluated into its own scratch slots and
// then writes its result to `out`, which is a slot of the parent node or the caller's value. So
// `out` never overlaps the operands, and each node needs as many slots as it has arguments. The
// first failure is passed straight up, and `out` is meaningful only when the status is ok.
class Evaluator {
 public:
  explicit Evaluator(const EvalContext& context) : context_(context) {}

  Status Eval(const Node& node, Value* out) const {
    switch (node.kind) {
      case NodeKind::kConstant:
        *out = node.constant;
        return Status();
      case NodeKind::kName:
        // The node's own slot is passed along so that the context can remember which field the
        // name was found to be. When the table has no such field, the name is tried as a variable;
        // a kVariable node enters at that case directly and never asks for a field.
        if (context_.FieldInto(node.name, &node.field, out)) return Status();
        [[fallthrough]];
      case NodeKind::kVariable: {
        // Looked up anew at every evaluation, so a variable changed between two records takes
        // effect without compiling again.
        const Value* v = context_.Variable(node.name);
        if (v == nullptr) return Status::Undefined(node.written);
        *out = *v;
        return Status();
      }
      case NodeKind::kNegate: {
        Value& a = node.scratch[0];
        if (Status s = Eval(*node.args[0], &a); !s.ok()) return s;
        if (!a.is_numeric()) return Status::TypeConflict(node.written);
        // Keeps the operand's width and decimals instead of the computed 10: a number 6 wide with
        // 2 decimals is still 6 wide with 2 decimals after negation.
        SetNumber(out, -a.number, a.width, a.decimals);
        return Status();
      }
      case NodeKind::kNot: {
        Value& a = node.scratch[0];
        if (Status s = Eval(*node.args[0], &a); !s.ok()) return s;
        if (!a.is_logical()) return Status::TypeConflict(node.written);
        SetLogical(out, !a.logical);
        return Status();
      }
      case NodeKind::kAnd:
      case NodeKind::kOr:
        return Connective(node, out);
      case NodeKind::kArithmetic:
        return Arithmetic(node, out);
      case NodeKind::kCompare:
        return Compare(node, out);
      case NodeKind::kCall:
        return Call(node, out);
    }
    return Status::Macro(node.written);
  }

 private:
  Status Connective(const Node& node, Value* out) const {
    const bool is_and = node.kind == NodeKind::kAnd;
    Value& a = node.scratch[0];
    if (Status s = Eval(*node.args[0], &a); !s.ok()) return s;
    if (!a.is_logical()) return Status::TypeConflict(node.written);
    // A false left side settles .AND., a true one settles .OR.; the right side is then not
    // evaluated, so an undefined name or a wrong type there goes unreported.
    if (a.logical != is_and) {  // decided by the left side
      SetLogical(out, a.logical);
      return Status();
    }
    Value& b = node.scratch[1];
    if (Status s = Eval(*node.args[1], &b); !s.ok()) return s;
    if (!b.is_logical()) return Status::TypeConflict(node.written);
    // When the left side did not decide, the result is simply the right side: .T. .AND. b and .F.
    // .OR. b both equal b.
    SetLogical(out, b.logical);
    return Status();
  }

  // Both operands are evaluated before their types are looked at, so an error inside either one is
  // reported ahead of a type conflict. A pairing that no branch accepts, such as a number minus a
  // date, drops through to the conflict at the end.
  Status Arithmetic(const Node& node, Value* out) const {
    Value& a = node.scratch[0];
    Value& b = node.scratch[1];
    if (Status s = Eval(*node.args[0], &a); !s.ok()) return s;
    if (Status s = Eval(*node.args[1], &b); !s.ok()) return s;
    const TokenKind op = node.op;
    if (a.is_numeric() && b.is_numeric()) {
      switch (op) {
        case TokenKind::kPlus:
          SetComputed(out, a.number + b.number, std::max(a.decimals, b.decimals));
          return Status();
        case TokenKind::kMinus:
          SetComputed(out, a.number - b.number, std::max(a.decimals, b.decimals));
          return Status();
        case TokenKind::kStar:
          SetComputed(out, a.number * b.number, a.decimals + b.decimals);
          return Status();
        default:  // a zero divisor gives an infinity, which shows as asterisks
          // 7 / 2 is recorded with 2 decimals. The quotient itself is stored unrounded, so further
          // arithmetic works on its full precision.
          SetComputed(out, a.number / b.number, std::max({a.decimals, b.decimals, 2}));
          return Status();
      }
    }
    if (a.is_character() && b.is_character() && op == TokenKind::kPlus) {
      SetText(out, a.text);
      // Reads b after `out` has been overwritten, which works only because `out` is not one of
      // this node's slots.
      out->text.append(b.text);
      return Status();
    }
    if (a.is_character() && b.is_character() && op == TokenKind::kMinus) {
      // The left text's trailing blanks move to the end of the result.
      const size_t keep = TrimmedLength(a.text);
      // "AB  " - "CD" keeps 2 characters and gives "ABCD  ": the total length stays 6, the sum of
      // both lengths.
      SetText(out, std::string_view(a.text).substr(0, keep));
      out->text.append(b.text);
      out->text.append(a.text.size() - keep, ' ');
      return Status();
    }
    if (a.is_date() && b.is_numeric() && (op == TokenKind::kPlus || op == TokenKind::kMinus)) {
      // Only whole days count: a date plus 1.9 is the next day.
      const int64_t days = ToCount(b.number);
      SetDate(out, op == TokenKind::kPlus ? a.day + days : a.day - days);
      return Status();
    }
    if (a.is_numeric() && b.is_date() && op == TokenKind::kPlus) {
      SetDate(out, b.day + ToCount(a.number));
      return Status();
    }
    if (a.is_date() && b.is_date() && op == TokenKind::kMinus) {
      SetComputed(out, static_cast<double>(a.day - b.day), 0);
      return Status();
    }
    return Status::TypeConflict(node.written);
  }

  Status Compare(const Node& node, Value* out) const {
    Value& a = node.scratch[0];
    Value& b = node.scratch[1];
    if (Status s = Eval(*node.args[0], &a); !s.ok()) return s;
    if (Status s = Eval(*node.args[1], &b); !s.ok()) return s;
    // Nothing is converted for a comparison: a number against a text is a conflict, even for "<>".
    if (a.type != b.type) return Status::TypeConflict(node.written);
    const TokenKind op = node.op;
    int order = 0;
    switch (a.type) {
      case ValueType::kCharacter:
        // The exact setting is asked of the context on each comparison, so a change applies to
        // expressions already compiled. "==" bypasses it.
        order = op == TokenKind::kExactEqual ? (a.text == b.text ? 0 : 1)
                                             : CompareText(a.text, b.text, context_.Exact());
        break;
      case ValueType::kNumeric:
        order = Sign(a.number, b.number);
        break;
      case ValueType::kDate:
        order = Sign(static_cast<double>(a.day), static_cast<double>(b.day));
        break;
      case ValueType::kLogical:
        if (op != TokenKind::kEqual && op != TokenKind::kExactEqual && op != TokenKind::kNotEqual) {
          return Status::TypeConflict(node.written);
        }
        order = a.logical == b.logical ? 0 : 1;
        break;
    }
    SetLogical(out, Holds(op, order));
    return Status();
  }

  // Built only on failure: the detail text would otherwise cost an allocation per call.
  static Status Conflict(const Node& node) { return Status::TypeConflict(node.written); }

  // Evaluates every argument into its slot (IIF evaluates its own).
  Status Arguments(const Node& node) const {
    for (size_t i = 0; i < node.args.size(); ++i) {
      if (Status s = Eval(*node.args[i], &node.scratch[i]); !s.ok()) return s;
    }
    return Status();
  }

  Status Call(const Node& node, Value* out) const {
    // IIF is handled before Arguments so that only the chosen branch runs; an error in the other
    // branch stays unseen. The node must hold three arguments, as the count is not checked here.
    if (node.function == Function::kIif) {
      Value& c = node.scratch[0];
      if (Status s = Eval(*node.args[0], &c); !s.ok()) return s;
      if (!c.is_logical()) return Conflict(node);
      return Eval(*node.args[c.logical ? 1 : 2], out);
    }
    if (Status s = Arguments(node); !s.ok()) return s;
    const std::vector<Value>& a = node.scratch;
    // A missing argument fails text_arg but passes number_arg, which is how optional numbers are
    // let through. Code that reads an optional one must check a.size() itself, as STR and SUBSTR
    // do.
    auto text_arg = [&](size_t i) { return i < a.size() && a[i].is_character(); };
    auto number_arg = [&](size_t i) { return i >= a.size() || a[i].is_numeric(); };
    switch (node.function) {
      case Function::kUpper:
      case Function::kLower: {
        if (!text_arg(0)) return Conflict(node);
        SetText(out, a[0].text);
        const bool upper = node.function == Function::kUpper;
        // Changes only the ASCII letters; other bytes and the length stay as they are.
        for (char& ch : out->text) {
          if (upper && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
          if (!upper && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        }
        return Status();
      }
      case Function::kTrim:
      case Function::kLtrim:
      case Function::kAlltrim: {
        if (!text_arg(0)) return Conflict(node);
        std::string_view t = a[0].text;
        // The view is narrowed at either end and copied once: kTrim skips the leading step, kLtrim
        // the trailing one, and kAlltrim takes both.
        if (node.function != Function::kTrim) {
          size_t lead = 0;
          while (lead < t.size() && t[lead] == ' ') ++lead;
          t.remove_prefix(lead);
        }
        if (node.function != Function::kLtrim) t = t.substr(0, TrimmedLength(t));
        SetText(out, t);
        return Status();
      }
      case Function::kLen:
        if (!text_arg(0)) return Conflict(node);
        SetComputed(out, static_cast<double>(a[0].text.size()), 0);
        return Status();
      case Function::kSpace: {
        if (!number_arg(0)) return Conflict(node);
        const int64_t n = std::clamp<int64_t>(ToCount(a[0].number), 0, kMaxBuiltText);
        out->type = ValueType::kCharacter;
        out->text.assign(static_cast<size_t>(n), ' ');
        return Status();
      }
      case Function::kStr: {
        if (!number_arg(0) || !number_arg(1) || !number_arg(2)) return Conflict(node);
        const int width = a.size() > 1
                              ? static_cast<int>(std::clamp<int64_t>(ToCount(a[1].number), 1, 255))
                              : kDefaultNumberWidth;
        const int decimals =
            a.size() > 2
                ? static_cast<int>(std::clamp<int64_t>(ToCount(a[2].number), 0, kMaxDecimals))
                : 0;
        SetText(out, NumberText(a[0].number, width, decimals));
        return Status();
      }
      case Function::kSubstr:
      case Function::kLeft:
      case Function::kRight: {
        if (!text_arg(0) || !number_arg(1) || !number_arg(2)) return Conflict(node);
        const std::string_view t = a[0].text;
        const int64_t size = static_cast<int64_t>(t.size());
        int64_t start = 0;
        int64_t count = size;
        if (node.function == Function::kSubstr) {
          // Positions count from 1. SUBSTR of "ABCDE" from 4 for 10 starts at offset 3, and the
          // last clamp cuts the count to 2, giving "DE". Position 0 also starts at the first
          // character without shortening the count.
          start = std::clamp<int64_t>(ToCount(a[1].number) - 1, 0, size);
          count = a.size() > 2 ? ToCount(a[2].number) : size;
        } else {
          count = std::clamp<int64_t>(ToCount(a[1].number), 0, size);
          if (node.function == Function::kRight) start = size - count;
        }
        // Guarantees that start + count stays within the text and that a negative count becomes 0
        // before the casts to size_t, where it would turn into a huge number.
        count = std::clamp<int64_t>(count, 0, size - start);
        SetText(out, t.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
        return Status();
      }
      case Function::kVal:
        if (!text_arg(0)) return Conflict(node);
        ParseVal(a[0].text, out);
        return Status();
      case Function::kDtoc:
        if (a.empty() || !a[0].is_date()) return Conflict(node);
        SetText(out, DateText(a[0].day));
        return Status();
      case Function::kDate:
        SetDate(out, context_.Today());
        return Status();
      case Function::kRecno:
        SetComputed(out, static_cast<double>(context_.RecNo()), 0);
        return Status();
      case Function::kDeleted:
        SetLogical(out, context_.Deleted());
        return Status();
      // Already answered at the top of the function; the case only completes the switch.
      case Function::kIif:
        break;
    }
    return Conflict(node);
  }

  // Held by reference, so an Evaluator must not outlive the context; Evaluate creates one for a
  // single call.
  const EvalContext& context_;
};

}  // namespace

// The root writes straight into `*result`, so a caller that passes the same Value for each record
// lets its text storage be reused.
Status Expression::Evaluate(const EvalContext& context, Value* result) const {
  if (root_ == nullptr) return Status::Macro(text_);
  return Evaluator(context).Eval(*root_, result);
}

}  // namespace quillaby
