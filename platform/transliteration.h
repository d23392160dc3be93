// Turning characters that code page 437 lacks into the nearest text it has:
// Œ becomes OE, € becomes EUR, “ ” become ", – becomes -. The table is the
// C library's own (iconv to CP437 with transliteration), so the forms are
// the ones users know from iconv. Characters code page 437 holds are taken
// as cp437::FromUnicode takes them.
#ifndef QUILLABY_PLATFORM_TRANSLITERATION_H_
#define QUILLABY_PLATFORM_TRANSLITERATION_H_

#include <optional>
#include <string>

namespace quillaby {
namespace cp437 {

// The code page 437 bytes standing for `c`: one byte where the character
// exists in code page 437, a few where it is transliterated, nothing where
// no sensible form exists (a CJK ideograph, a control character).
std::optional<std::string> Transliterate(char32_t c);

}  // namespace cp437
}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_TRANSLITERATION_H_
