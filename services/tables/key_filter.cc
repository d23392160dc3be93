/*
 * Answers a filter condition from an index key alone where that gives the record's own answer.
 * Evaluate first settles, through DecidableOnKey, whether the condition suits the key field, and
 * remembers that. It then turns the key back into a value and runs the condition on a KeyContext
 * that offers it as the field. Whatever stops it on the way leaves *decided false, and the record
 * must be asked.
 */
#include "services/tables/key_filter.h"

#include <cstring>
#include <optional>
#include <string>

namespace quillaby {

namespace {

// The number a numeric key was made from (the inverse of NumericKey).
double NumberFromKey(std::string_view key) {
  uint64_t bits = 0;
  for (size_t i = 0; i < 8 && i < key.size(); ++i) {
    bits = bits << 8 | static_cast<unsigned char>(key[i]);
  }
  // The top bit is set in keys of numbers from zero up and clear in those of negative ones, whose
  // bits are all inverted. 1.0 is 3FF0... with key BFF0...; -1.0 is BFF0... with key 400F...; each
  // comes back by its own branch.
  bits = (bits & (uint64_t{1} << 63)) ? bits & ~(uint64_t{1} << 63) : ~bits;
  double number;
  std::memcpy(&number, &bits, sizeof number);
  return number;
}

// The key field's value as the record would give it, or false.
bool ValueFromKey(const FieldInfo& field, std::string_view key, Value* out) {
  if (field.type == 'C') {
    out->type = ValueType::kCharacter;
    out->text.assign(key.data(), key.size());
    return true;
  }
  if (field.type != 'N' || key.size() != 8) return false;
  out->type = ValueType::kNumeric;
  out->number = NumberFromKey(key);
  out->width = field.width;
  out->decimals = field.decimals;
  // At zero the value is filled in but refused, since 1 / NUMBER would tell 0 from -0.
  return out->number != 0;
}

// What a condition sees when evaluated on a key: the key field's value from
// the key, the variables and settings of the context it stands in for.
class KeyContext : public EvalContext {
 public:
  KeyContext(const EvalContext& base, const FieldInfo& field, const Value& value)
      : base_(base), field_(field), value_(value) {}
  std::optional<Value> Field(std::string_view name) const override {
    if (name != field_.name) return std::nullopt;
    return value_;
  }
  bool FieldInto(std::string_view name, FieldSlot*, Value* out) const override {
    if (name != field_.name) return false;
    *out = value_;
    return true;
  }
  const Value* Variable(std::string_view name) const override { return base_.Variable(name); }
  bool Exact() const override { return base_.Exact(); }
  // This is the base context's record, not necessarily the key's; DecidableOnKey turns away
  // conditions that ask for it or for DELETED().
  uint32_t RecNo() const override { return base_.RecNo(); }
  bool Deleted() const override { return base_.Deleted(); }
  int64_t Today() const override { return base_.Today(); }

 private:
  const EvalContext& base_;
  const FieldInfo& field_;
  const Value& value_;
};

}  // namespace

bool DecidableOnKey(const Expression& condition, const std::vector<FieldInfo>& fields,
                    int key_field) {
  if (condition.empty() || key_field < 0 || static_cast<size_t>(key_field) >= fields.size()) {
    return false;
  }
  Expression::References references = condition.Referenced();
  if (references.position_dependent) return false;
  for (const std::string& name : references.names) {
    for (size_t f = 0; f < fields.size(); ++f) {
      // A name that matches no field, such as a variable's, does not stand in the way.
      if (static_cast<int>(f) != key_field && fields[f].name == name) return false;
    }
  }
  return true;
}

void KeyFilter::Evaluate(const Expression& condition, const EvalContext& context,
                         const IndexedField& key_field, std::string_view key, bool* decided,
                         bool* pass) {
  *decided = false;
  if (!known_ || table_ != key_field.table || field_ != key_field.field) {
    decidable_ = DecidableOnKey(condition, *key_field.fields, key_field.field);
    table_ = key_field.table;
    field_ = key_field.field;
    known_ = true;
  }
  if (!decidable_) return;
  const FieldInfo& field = (*key_field.fields)[static_cast<size_t>(key_field.field)];
  if (!ValueFromKey(field, key, &key_value_)) return;
  KeyContext on_key(context, field, key_value_);
  // A result that is not logical stays undecided, like an error, so that the record gives the
  // outcome.
  if (!condition.Evaluate(on_key, &result_).ok() || !result_.is_logical()) return;
  *decided = true;
  *pass = result_.logical;
}

}  // namespace quillaby
