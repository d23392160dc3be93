/*
 * Reads a leading number by skipping white space and a plus sign itself and leaving the rest to
 * std::from_chars.
 */
#include "services/base/decimal.h"

#include <charconv>
#include <system_error>

namespace quillaby {

double ReadDecimal(std::string_view text, size_t* used) {
  if (used != nullptr) *used = 0;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  // from_chars takes '-' but not '+'.
  const bool plus = i < text.size() && text[i] == '+';
  if (plus) {
    ++i;
    // Without this test "+-5" would read as -5, since from_chars takes the minus.
    if (i < text.size() && text[i] == '-') return 0;
  }
  double number = 0;
  const char* begin = text.data() + i;
  const char* end = text.data() + text.size();
  const std::from_chars_result read =
      std::from_chars(begin, end, number, std::chars_format::general);
  if (read.ec != std::errc()) return 0;
  // Counted from the start of the text, blanks and sign included: "  -7" gives 4.
  if (used != nullptr) *used = static_cast<size_t>(read.ptr - text.data());
  return number;
}

}  // namespace quillaby
