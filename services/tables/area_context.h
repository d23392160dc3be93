// AreaContext: what an expression sees over the work areas: the fields of
// the current area's record first (none while it has no table), then the
// visible memory variables, the exact-comparison setting and today's date.
// The program, its benchmark and the tests all evaluate through this one.
#ifndef QUILLABY_SERVICES_TABLES_AREA_CONTEXT_H_
#define QUILLABY_SERVICES_TABLES_AREA_CONTEXT_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "services/tables/expression.h"
#include "services/tables/memory_variables.h"
#include "services/tables/work_area.h"

namespace quillaby {

class AreaContext : public EvalContext {
 public:
  // `clock` (none: the system clock) gives today's date; all three must
  // outlive the context.
  AreaContext(const WorkAreas& areas, const MemoryVariables& variables,
              const Clock* clock = nullptr)
      : areas_(areas), variables_(variables), clock_(clock) {}

  // SET EXACT: off until set.
  void set_exact(bool on) { exact_ = on; }

  std::optional<Value> Field(std::string_view name) const override;
  bool FieldInto(std::string_view name, FieldSlot* slot, Value* out) const override;
  const Value* Variable(std::string_view name) const override { return variables_.Find(name); }
  bool Exact() const override { return exact_; }
  uint32_t RecNo() const override { return areas_.current().recno(); }
  bool Deleted() const override { return areas_.current().deleted(); }
  int64_t Today() const override;

 private:
  const WorkAreas& areas_;
  const MemoryVariables& variables_;
  const Clock* clock_;
  bool exact_ = false;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_AREA_CONTEXT_H_
