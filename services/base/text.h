// Text helpers for code page 437 text as the tables hold it: blank-padded,
// compared under the exact-comparison setting, upper-cased in ASCII only.
#ifndef QUILLABY_SERVICES_BASE_TEXT_H_
#define QUILLABY_SERVICES_BASE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillaby {

// The length of `text` without its trailing blanks.
size_t TrimmedLength(std::string_view text);
std::string TrimRight(std::string_view text);  // trailing blanks removed

// Upper case of code page 437 text (ASCII letters; other bytes as they are).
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
