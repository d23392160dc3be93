// Text helpers for code page 437 text as the tables hold it: blank-padded,
// compared under the exact-comparison setting, upper-cased in ASCII only.
#ifndef QUILLABY_SERVICES_BASE_TEXT_H_
#define QUILLABY_SERVICES_BASE_TEXT_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillaby {

// The length of `text` without its trailing blanks.
inline size_t TrimmedLength(std::string_view text) {
  // Fields are mostly padding: eight bytes are looked at a time from the
  // end; in the first eight that are not all blanks, the last byte that is
  // not one is found from the highest bit left set once the blanks are
  // cleared (the last byte is the highest on a little-endian machine).
  size_t n = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kBlanks = 0x2020202020202020;
    for (; n >= 8; n -= 8) {
      uint64_t eight;
      std::memcpy(&eight, text.data() + n - 8, 8);
      if (const uint64_t others = eight ^ kBlanks; others != 0) {
        return n - 8 + (static_cast<size_t>(std::bit_width(others)) + 7) / 8;
      }
    }
  }
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}
std::string TrimRight(std::string_view text);  // trailing blanks removed

// Upper case of code page 437 text (ASCII letters; other bytes as they are).
inline char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperText(std::string_view text);

// Byte order of two texts: -1, 0 or 1, a shorter prefix first.
int CompareBytes(std::string_view a, std::string_view b);
// The order of two texts under the exact-comparison setting; 0 exactly when
// "=" holds. Not exact, the right text is a prefix test ("AB" = "A" holds);
// exact, trailing blanks are ignored on both sides.
int CompareText(std::string_view left, std::string_view right, bool exact);
// The "=" rule for texts under the exact-comparison setting.
bool TextEquals(std::string_view left, std::string_view right, bool exact);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_TEXT_H_
