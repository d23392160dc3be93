// Text encodings of exchange files. Inside the program text is code page
// 437; exchange files are code page 437 (MealMaster) or UTF-8.
#ifndef QUILLABY_APP_EXCHANGE_TEXT_ENCODING_H_
#define QUILLABY_APP_EXCHANGE_TEXT_ENCODING_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillaby {

// Decodes the character at *pos and advances past it; nothing (and *pos
// unchanged) when the bytes there are not well-formed UTF-8.
std::optional<char32_t> NextUtf8(std::string_view bytes, size_t* pos);

// Whether every byte is below 128: ASCII, the same in every encoding read.
bool IsAscii(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Code page 437 text from well-formed UTF-8. A character code page 437 has
// is its byte; text holding one it lacks is first composed (a letter and
// its accent apart, "e" and U+0301, become "é"), then such a character is
// transliterated (€ -> EUR) and counted in *transliterated; one with no
// form at all becomes "?" and is added to *no_form, for the report to name.
std::string Utf8ToCp437(std::string_view utf8, int* transliterated, std::u32string* no_form);

// UTF-8 from code page 437 text: the screen's glyphs, the glyph bytes below
// 32 included (0 is a blank), except that CR and LF stay line ends.
std::string Cp437ToUtf8(std::string_view cp437);
// The same appended to *out.
void AppendCp437AsUtf8(std::string_view cp437, std::string* out);
// Whether every byte is printable ASCII (0x20-0x7E), the same text in code
// page 437 and in UTF-8.
bool IsPrintableAscii(std::string_view text);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_TEXT_ENCODING_H_
