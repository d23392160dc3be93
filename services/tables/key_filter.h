// KeyFilter: a filter's condition decided on the key the controlling index
// holds for a record, so that a scan in index order reads only the records
// whose key passes. That gives the record's own answer when the condition
// reads no field of the table but the key's field, and neither RECNO() nor
// DELETED(); any other condition is left to the record. Character keys are
// the field's bytes; numeric keys give back the field's value, except that
// a zero key might have been a negative zero and is left to the record.
//
// The decision is made once per compiled condition and index field; the
// KeyFilter keeps it until Forget() (a new condition) or another field.
#ifndef QUILLABY_SERVICES_TABLES_KEY_FILTER_H_
#define QUILLABY_SERVICES_TABLES_KEY_FILTER_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "services/base/status.h"
#include "services/tables/dbf_table.h"
#include "services/tables/expression.h"
#include "services/tables/value.h"

namespace quillaby {

// The key field of the controlling index: `field` in `*fields` of the open
// table numbered `table` (as FieldSlot::table).
struct IndexedField {
  uint64_t table = 0;
  const std::vector<FieldInfo>* fields = nullptr;
  int field = -1;
};

// Whether `condition` reads no field of `fields` but number `key_field`,
// and nothing that depends on the record's position.
bool DecidableOnKey(const Expression& condition, const std::vector<FieldInfo>& fields,
                    int key_field);

class KeyFilter {
 public:
  // Evaluates `condition` for a record whose key is `key`; `*decided` is
  // false when the key cannot tell (then `*pass` is untouched), and an
  // evaluation error leaves it undecided too, for the record to report.
  void Evaluate(const Expression& condition, const EvalContext& context,
                const IndexedField& key_field, std::string_view key, bool* decided, bool* pass);
  void Forget() { known_ = false; }

 private:
  bool known_ = false;  // whether `decidable_` holds for (table_, field_)
  uint64_t table_ = 0;
  int field_ = -1;
  bool decidable_ = false;
  Value key_value_;  // reused from key to key
  Value result_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_KEY_FILTER_H_
