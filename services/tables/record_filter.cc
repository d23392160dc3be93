#include "services/tables/record_filter.h"

#include <utility>

#include "services/tables/memory_variables.h"

namespace quillaby {

VariableFilter::VariableFilter(std::string variable) : variable_(CanonicalName(variable)) {}

Status VariableFilter::Accepts(const EvalContext& context, bool* pass) {
  const Value* condition = context.Variable(variable_);
  if (condition == nullptr) return Status::Undefined(variable_);
  if (!condition->is_character()) return Status::TypeConflict("&" + variable_);
  if (compiled_.empty() || condition->text != compiled_text_) {
    // A text that does not compile is compiled again at the next record, so
    // its error is reported each time, as a condition evaluated anew would be.
    Status s = Expression::Compile(condition->text, &compiled_);
    if (!s.ok()) return s;
    compiled_text_ = condition->text;
  }
  Status s = compiled_.Evaluate(context, &result_);
  if (!s.ok()) return s;
  if (!result_.is_logical()) return Status::TypeConflict("filter type");
  *pass = result_.logical;
  return Status();
}

}  // namespace quillaby
