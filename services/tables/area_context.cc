/*
 * Looks up the current work area on each call, so an expression follows a change of area or record
 * without a new context.
 */
#include "services/tables/area_context.h"

#include "services/base/civil_date.h"

namespace quillaby {

std::optional<Value> AreaContext::Field(std::string_view name) const {
  const WorkArea& area = areas_.current();
  if (!area.is_open()) return std::nullopt;
  return area.Field(name);
}

bool AreaContext::FieldInto(std::string_view name, FieldSlot* slot, Value* out) const {
  return areas_.current().FieldInto(name, slot, out);
}

int64_t AreaContext::Today() const {
  // Both branches end in DayFromCivil, so either clock yields the same kind of day number.
  if (clock_ == nullptr) {
    const DbfDate today = TodayForDbf();
    return DayFromCivil(today.year, today.month, today.day);
  }
  const CivilDate today = clock_->Today();
  return DayFromCivil(today.year, today.month, today.day);
}

}  // namespace quillaby
