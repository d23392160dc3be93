// A small EvalContext for the expression, macro and filter tests: a record
// of named fields and a store of memory variables.
#ifndef QUILLABY_SERVICES_TABLES_EXPRESSION_TEST_CONTEXT_H_
#define QUILLABY_SERVICES_TABLES_EXPRESSION_TEST_CONTEXT_H_

#include <map>
#include <optional>
#include <string>

#include "services/tables/expression.h"
#include "services/tables/memory_variables.h"

namespace quillaby {

class TestContext : public EvalContext {
 public:
  std::optional<Value> Field(std::string_view name) const override {
    auto it = fields.find(CanonicalName(name));
    if (it == fields.end()) return std::nullopt;
    return it->second;
  }
  const Value* Variable(std::string_view name) const override { return variables.Find(name); }
  bool Exact() const override { return exact; }
  uint32_t RecNo() const override { return recno; }
  bool Deleted() const override { return deleted; }
  int64_t Today() const override { return today; }

  std::map<std::string, Value> fields;  // keyed by canonical name
  MemoryVariables variables;
  bool exact = false;
  uint32_t recno = 1;
  bool deleted = false;
  int64_t today = DayFromCivil(1988, 6, 14);
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_EXPRESSION_TEST_CONTEXT_H_
