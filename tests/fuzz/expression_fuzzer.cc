// Fuzzes the expression compiler and evaluator: any text must compile or be
// refused with an error, and what compiles must evaluate or report an error
// against a record and a few variables, never crash or run away.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/tables/expression.h"
#include "services/tables/memory_variables.h"
#include "services/tables/value.h"

namespace {

using namespace quillaby;

// Stands in for a current record and a set of memory variables, with fixed answers, so a given
// input meets the same data on each run.
class FuzzContext : public EvalContext {
 public:
  FuzzContext() {
    vars_.Assign("MEM_NUMBER", Value::Number(5));
    vars_.Assign("MEM_NUM1", Value::Number(20));
    vars_.Assign("MEM_CODE", Value::Character("    "));
    vars_.Assign("MEM_CAT", Value::Character("soup"));
    vars_.Assign("MEM_SUB_CA", Value::Character(""));
    vars_.Assign("MEM_NAME", Value::Character(std::string(50, ' ')));
    vars_.Assign("S1", Value::Character(" ="));
    vars_.Assign("FLAG", Value::Logical(true));
    // The same number as Today() returns, so an expression comparing DAY with the current date
    // meets the equal case.
    vars_.Assign("DAY", Value::Date(2447327));
  }
  std::optional<Value> Field(std::string_view name) const override {
    if (name == "NUMBER") return Value::Number(12, 4, 0);
    if (name == "CODE") return Value::Character("SOUP");
    if (name == "CAT") return Value::Character("Soups and Stews               ");
    if (name == "SUB_CAT") return Value::Character("Cold");
    if (name == "NAME") return Value::Character("Gazpacho");
    if (name == "TEST") return Value::Character(" ");
    // A name outside this list is no field, which lets the fuzzer reach the handling of unknown
    // names.
    return std::nullopt;
  }
  // Hands out a pointer, not a copy; vars_ is filled in the constructor and not assigned again.
  const Value* Variable(std::string_view name) const override { return vars_.Find(name); }
  bool Exact() const override { return exact_; }
  uint32_t RecNo() const override { return 3; }
  bool Deleted() const override { return false; }
  int64_t Today() const override { return 2447327; }

  bool exact_ = false;

 private:
  MemoryVariables vars_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Built once and kept for later inputs; only exact_ changes after construction.
  static FuzzContext context;
  std::string expanded;
  (void)ExpandMacros(text, context, &expanded);
  Expression e;
  // The raw text is compiled, not the expanded one; a refusal is a normal outcome.
  if (!Expression::Compile(text, &e).ok()) return 0;
  Value result;
  // One compiled expression runs under both settings, and result carries over from the first pass
  // to the second.
  for (bool exact : {false, true}) {
    context.exact_ = exact;
    (void)e.Evaluate(context, &result);
    (void)DisplayText(result);
  }
  return 0;
}
