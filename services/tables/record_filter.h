// RecordFilter: the condition a work area applies to every record it visits,
// evaluated with whatever context the caller gives (the program's fields and
// variables, or a stand-in that knows only an index key).
// VariableFilter is SET FILTER TO &NAME: it evaluates the current text of the
// variable NAME for each record, so later changes of the variable apply; the
// compiled form is reused while the text stays the same.
#ifndef QUILLABY_SERVICES_TABLES_RECORD_FILTER_H_
#define QUILLABY_SERVICES_TABLES_RECORD_FILTER_H_

#include <string>
#include <string_view>

#include "services/base/status.h"
#include "services/tables/expression.h"
#include "services/tables/key_filter.h"

namespace quillaby {

class RecordFilter {
 public:
  virtual ~RecordFilter() = default;
  // Whether the record `context` shows passes. A condition that does not
  // give a logical is "  Type conflict in " "filter type".
  virtual Status Accepts(const EvalContext& context, bool* pass) = 0;
  // Whether the current condition passes a record whose key, in the
  // controlling index on `key_field`, is `key` (see KeyFilter); false in
  // `*decided` when the key cannot tell, and then Accepts decides once the
  // record is read.
  virtual void AcceptsKey(const EvalContext& context, const IndexedField& key_field,
                          std::string_view key, bool* decided, bool* pass) {
    (void)context, (void)key_field, (void)key, (void)pass;
    *decided = false;
  }
};

class VariableFilter : public RecordFilter {
 public:
  // A missing variable is "  Undefined " with its name, one that is not text
  // "  Type conflict in " "&" and the name; a text that does not compile
  // gives the compiler's error.
  explicit VariableFilter(std::string variable);
  Status Accepts(const EvalContext& context, bool* pass) override;
  void AcceptsKey(const EvalContext& context, const IndexedField& key_field, std::string_view key,
                  bool* decided, bool* pass) override;

 private:
  // Compiles the variable's text when it is not the one compiled.
  Status Compiled(const EvalContext& context);

  std::string variable_;
  std::string compiled_text_;
  Expression compiled_;
  Value result_;  // reused from record to record
  KeyFilter on_key_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_RECORD_FILTER_H_
