// RecordFilter: the condition a work area applies to every record it visits.
// VariableFilter is SET FILTER TO &NAME: it evaluates the current text of the
// variable NAME for each record, so later changes of the variable apply; the
// compiled form is reused while the text stays the same.
#ifndef QUILLABY_SERVICES_TABLES_RECORD_FILTER_H_
#define QUILLABY_SERVICES_TABLES_RECORD_FILTER_H_

#include <string>
#include <string_view>

#include "services/tables/expression.h"
#include "services/tables/key_filter.h"
#include "services/base/status.h"

namespace quillaby {

class RecordFilter {
 public:
  virtual ~RecordFilter() = default;
  // Whether the current record passes. A condition that does not give a
  // logical is "  Type conflict in " "filter type".
  virtual Status Accepts(bool* pass) = 0;
  // Whether the current condition passes a record whose key, in the
  // controlling index on `key_field`, is `key` (see KeyFilter); false in
  // `*decided` when the key cannot tell, and then Accepts decides once the
  // record is read.
  virtual void AcceptsKey(const IndexedField& key_field, std::string_view key, bool* decided,
                          bool* pass) {
    (void)key_field, (void)key, (void)pass;
    *decided = false;
  }
};

class VariableFilter : public RecordFilter {
 public:
  // `context` must outlive the filter; it sees the work area's current record.
  // A missing variable is "  Undefined " with its name, one that is not text
  // "  Type conflict in " "&" and the name; a text that does not compile
  // gives the compiler's error.
  VariableFilter(std::string variable, const EvalContext& context);
  Status Accepts(bool* pass) override;
  void AcceptsKey(const IndexedField& key_field, std::string_view key, bool* decided,
                  bool* pass) override;

 private:
  // Compiles the variable's text when it is not the one compiled.
  Status Compiled();

  std::string variable_;
  const EvalContext& context_;
  std::string compiled_text_;
  Expression compiled_;
  Value result_;  // reused from record to record
  KeyFilter on_key_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_RECORD_FILTER_H_
