// BenchContext: what a condition sees in the benchmark: the fields of a work
// area's current record and a store of memory variables, with the
// exact-comparison setting off as the main menu leaves it.
#ifndef QUILLABY_TOOLS_LIB_BENCH_CONTEXT_H_
#define QUILLABY_TOOLS_LIB_BENCH_CONTEXT_H_

#include "services/tables/expression.h"
#include "services/tables/memory_variables.h"
#include "services/tables/work_area.h"

namespace quillaby {

class BenchContext : public EvalContext {
 public:
  BenchContext(const WorkArea& area, const MemoryVariables& variables)
      : area_(area), variables_(variables) {}
  std::optional<Value> Field(std::string_view name) const override { return area_.Field(name); }
  bool FieldInto(std::string_view name, FieldSlot* slot, Value* out) const override {
    return area_.FieldInto(name, slot, out);
  }
  const Value* Variable(std::string_view name) const override { return variables_.Find(name); }
  bool Exact() const override { return false; }
  uint32_t RecNo() const override { return area_.recno(); }
  bool Deleted() const override { return area_.deleted(); }
  int64_t Today() const override;

 private:
  const WorkArea& area_;
  const MemoryVariables& variables_;
};

}  // namespace quillaby

#endif  // QUILLABY_TOOLS_LIB_BENCH_CONTEXT_H_
