// Turning characters that code page 437 lacks into the nearest text it has,
// the same whatever the user's locale: ã becomes a, ø o, Œ OE, Борщ Bors,
// Σ S (ICU's "Any-Latin; Latin-ASCII" transliterator), and the symbols ICU
// leaves as they are the C library's forms under the C.UTF-8 locale, chosen
// for the call (€ becomes EUR, ™ (TM)). Characters code page 437 holds are
// taken as cp437::FromUnicode takes them.
//
// ICU costs milliseconds to load, so it is loaded on the first character
// code page 437 lacks (or the first letter past Latin-1 typed), not at
// start-up; without it only the C library's forms are given, and text is
// neither composed nor transliterated a word at a time.
#ifndef QUILLABY_PLATFORM_TRANSLITERATION_H_
#define QUILLABY_PLATFORM_TRANSLITERATION_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillaby {
namespace cp437 {

// The code page 437 bytes standing for `c`: one byte where the character
// exists in code page 437, a few where it is transliterated (none for a
// combining accent, which is left off), nothing where no form exists (an
// emoji, a control character).
std::optional<std::string> Transliterate(char32_t c);

// The end of the word starting at text[at], a run of letters and their
// accents: `at` itself where text[at] is no letter or ICU is missing.
size_t WordEnd(std::u32string_view text, size_t at);

// The Latin form of `word`, whole, when it holds a letter code page 437
// lacks of a script other than Latin (Greek, Cyrillic): Μουσακάς is
// Mousakas, where its letters one by one would keep the few Greek ones code
// page 437 has (Moyσαkas). Nothing for a word of Latin letters or of letters
// code page 437 all has (Søren, µg, π), which are taken one by one.
std::optional<std::string> TransliteratedWord(std::u32string_view word);

// `text` in Unicode's composed form (NFC): a letter followed by combining
// accents becomes the one character where there is one ("e" and U+0301 are
// "é", "c" and U+0327 "ç"). Text whose characters are all in code page 437
// is already composed, so callers compose only text that holds others.
std::u32string Composed(std::u32string_view text);

// Whether `c` is a combining accent, which composing may join to the
// character before it.
bool IsCombiningMark(char32_t c);

}  // namespace cp437
}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_TRANSLITERATION_H_
