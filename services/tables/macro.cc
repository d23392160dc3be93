// Macro text: "&NAME" replaced by the text of the character variable NAME.
// The replacement is not scanned again, so a variable's text cannot bring
// in further macros.
#include <string>
#include <utility>

#include "services/base/text.h"
#include "services/tables/expression.h"
#include "services/tables/memory_variables.h"

namespace quillaby {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

Status ExpandMacros(std::string_view text, const EvalContext& context, std::string* out) {
  std::string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '&' || i + 1 >= text.size() || !IsNameStart(text[i + 1])) {
      result.push_back(c);
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    const Value* v = context.Variable(CanonicalName(name));
    if (v == nullptr) return Status::Undefined(UpperText(name));
    if (!v->is_character()) return Status::TypeConflict("&" + UpperText(name));
    result.append(v->text);
    i = end;
    if (i < text.size() && text[i] == '.') ++i;  // the macro terminator
  }
  *out = std::move(result);
  return Status();
}

}  // namespace quillaby
