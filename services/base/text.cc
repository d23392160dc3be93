/*
 * Compares, trims and upper-cases byte texts; the comparisons come down to CompareBytes, after
 * trimming when exact and after a prefix test when not.
 */
#include "services/base/text.h"

#include <algorithm>
#include <cstring>

namespace quillaby {

std::string TrimRight(std::string_view text) {
  return std::string(text.substr(0, TrimmedLength(text)));
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

int CompareBytes(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  // memcmp compares unsigned bytes, so 0x80 and above sort after ASCII.
  int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareText(std::string_view left, std::string_view right, bool exact) {
  if (exact) {
    return CompareBytes(left.substr(0, TrimmedLength(left)), right.substr(0, TrimmedLength(right)));
  }
  // The test is one-sided: "AB" against "A" gives 0, but "A" against "AB" gives -1. An empty right
  // text equals any left one.
  if (left.size() >= right.size() && std::memcmp(left.data(), right.data(), right.size()) == 0)
    return 0;
  return CompareBytes(left, right);
}

bool TextEquals(std::string_view left, std::string_view right, bool exact) {
  return CompareText(left, right, exact) == 0;
}

}  // namespace quillaby
