// Expression: the one compiler and evaluator for condition texts, index keys,
// macro text and report-form columns. Compile once, evaluate per record.
//
// Accepts: field names of the current record (a name means the field before
// the variable), memory variables read at the moment of evaluation, text
// constants in double or single quotes, numbers, .T./.F., the functions
// UPPER, TRIM, RTRIM, LTRIM, ALLTRIM, STR, SUBSTR, LEFT, RIGHT, DTOC, DATE,
// RECNO, DELETED, IIF, LEN, VAL, SPACE, the operators + - * /, the
// comparisons = <> # != < > <= >= ==, .NOT. .AND. .OR. (.AND. binding tighter
// than .OR.), parentheses and blanks anywhere; connectives may stand directly
// against names; M->NAME names the memory variable even where a field of that
// name exists. Text "=" follows the exact-comparison setting: off, a text
// equals another when it begins with it; on, equal with trailing blanks
// ignored. "<>", "#" and "!=" are its negation. "==" is always exact: the
// same bytes and the same length. "<", "<=", ">", ">=" order texts by byte
// code; where "=" holds under the setting, they compare as equal (so under
// exact off "ABC" >= "AB" and "ABC" <= "AB"). Numbers compare by value, dates
// by day, logicals only with "=", "==" and "<>".
//
// Numbers: a field's number keeps its width and decimals; a computed number
// shows 10 wide, or 10 plus the point and its decimals (+ and - keep the
// larger number of decimals, * adds them, / gives at least 2). STR(n[,w[,d]])
// defaults to width 10 and no decimals. SUBSTR, LEFT, RIGHT and SPACE take
// any arguments: positions and counts out of range are clamped.
//
// Errors: a text that does not compile gives "  Macro error " with the text;
// an unknown name or function "  Undefined " with the name; mismatched types
// "  Type conflict in " with the operator or function.
#ifndef QUILLABY_SERVICES_TABLES_EXPRESSION_H_
#define QUILLABY_SERVICES_TABLES_EXPRESSION_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/base/status.h"
#include "services/tables/value.h"

namespace quillaby {

// A field name as resolved on one open table: `table` tells the table (0:
// not resolved yet), `index` the field's number there (-1: no such field).
struct FieldSlot {
  uint64_t table = 0;
  int index = -1;
};

// What an expression can see while it is evaluated.
class EvalContext {
 public:
  virtual ~EvalContext() = default;
  // The field of that name in the current record (blank at end of file), if the table has one.
  virtual std::optional<Value> Field(std::string_view name) const = 0;
  // The same as Field, written into `*out` so that its text storage is reused
  // from one record to the next; false when the table has no such field.
  // `*slot` belongs to the caller's compiled name and starts as FieldSlot{}:
  // a context that reads many records keeps there which field the name was
  // found to be, so that it looks the name up again only on another table.
  // Names reach it in canonical form (upper case, ten characters).
  virtual bool FieldInto(std::string_view name, FieldSlot* slot, Value* out) const {
    (void)slot;
    std::optional<Value> field = Field(name);
    if (!field) return false;
    *out = std::move(*field);
    return true;
  }
  // The visible memory variable, or nullptr.
  virtual const Value* Variable(std::string_view name) const = 0;
  virtual bool Exact() const = 0;
  virtual uint32_t RecNo() const = 0;
  virtual bool Deleted() const = 0;
  virtual int64_t Today() const = 0;  // Julian day number
};

class Expression {
 public:
  Expression();
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;

  // Compiles `text`; on failure `out` is left empty.
  static Status Compile(std::string_view text, Expression* out);

  // Evaluates against the current record and variables. The compiled tree
  // keeps scratch storage for its intermediate results, so one Expression
  // runs one evaluation at a time. An empty Expression is a "  Macro error ".
  Status Evaluate(const EvalContext& context, Value* result) const;
  bool empty() const { return root_ == nullptr; }
  const std::string& text() const { return text_; }

  // What the expression reads besides memory variables: the names that may
  // be fields (M->NAME is never one), in canonical form, each once; and
  // whether it calls RECNO() or DELETED(), whose value depends on where the
  // record is rather than on its fields.
  struct References {
    std::vector<std::string> names;
    bool position_dependent = false;
  };
  References Referenced() const;

  struct Node;

 private:
  std::string text_;
  std::unique_ptr<Node> root_;
};

// Expands macro text: each "&NAME" takes the text of the character variable
// NAME; the name ends at the first character that cannot belong to a name,
// and a "." right after the name is consumed. An unknown variable gives
// "  Undefined ", a variable that is not text "  Type conflict in ".
Status ExpandMacros(std::string_view text, const EvalContext& context, std::string* out);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_EXPRESSION_H_
