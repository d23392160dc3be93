// Code page 437: the PC's character set, the one every byte inside the
// program (table data, screen cells, printer bytes) is in.
//
// The screen table gives every one of the 256 bytes a visible glyph: 0x00 is
// a blank, 0x01-0x1F are the PC's symbols (☺ ☻ ♥ ... ▼), 0x7F is ⌂. Generic
// converters leave 0x00-0x1F as control codes; this table never does, so no
// control byte can reach a terminal raw.
//
// The keyboard direction maps a Unicode character to its byte, or to nothing
// when the character has no code page 437 form.
#ifndef QUILLABY_SERVICES_BASE_CP437_H_
#define QUILLABY_SERVICES_BASE_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillaby {
namespace cp437 {

// The glyph shown for `byte` (0x00 shows as U+0020).
char32_t ToUnicode(uint8_t byte);

// The byte for a typed character. U+0020-U+007E are themselves; the glyphs
// of 0x01-0x1F, 0x7F and 0x80-0xFF map back to their bytes, with a few
// look-alikes (β for ß, μ for µ, Ω ohm sign, ∈ for ε). C0/C1 control
// characters and anything else have no form here.
std::optional<uint8_t> FromUnicode(char32_t c);

// Appends the UTF-8 encoding of `c` (a valid scalar value).
void AppendUtf8(char32_t c, std::string& out);

// The screen form of code page 437 bytes as UTF-8.
std::string ToUtf8(std::string_view bytes);

// The UTF-8 form of `byte`'s glyph, made once for all 256.
const std::string& Utf8Of(uint8_t byte);

}  // namespace cp437
}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_CP437_H_
