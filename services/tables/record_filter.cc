#include "services/tables/record_filter.h"

#include <utility>

#include "services/tables/memory_variables.h"

namespace quillaby {

VariableFilter::VariableFilter(std::string variable) : variable_(CanonicalName(variable)) {}

Status VariableFilter::Compiled(const EvalContext& context) {
  const Value* condition = context.Variable(variable_);
  if (condition == nullptr) return Status::Undefined(variable_);
  if (!condition->is_character()) return Status::TypeConflict("&" + variable_);
  if (compiled_.empty() || condition->text != compiled_text_) {
    // A text that does not compile is compiled again at the next record, so
    // its error is reported each time, as a condition evaluated anew would be.
    on_key_.Forget();
    Status s = Expression::Compile(condition->text, &compiled_);
    if (!s.ok()) return s;
    compiled_text_ = condition->text;
  }
  return Status();
}

void VariableFilter::AcceptsKey(const EvalContext& context, const IndexedField& key_field,
                                std::string_view key, bool* decided, bool* pass) {
  *decided = false;
  if (!Compiled(context).ok()) return;  // the record reports it
  on_key_.Evaluate(compiled_, context, key_field, key, decided, pass);
}

Status VariableFilter::Accepts(const EvalContext& context, bool* pass) {
  Status s = Compiled(context);
  if (!s.ok()) return s;
  s = compiled_.Evaluate(context, &result_);
  if (!s.ok()) return s;
  if (!result_.is_logical()) return Status::TypeConflict("filter type");
  *pass = result_.logical;
  return Status();
}

}  // namespace quillaby
