#include "platform/transliteration.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

TEST(TransliterationTest, NearestCodePage437Form) {
  struct Case {
    char32_t c;
    std::optional<std::string> bytes;
  } cases[] = {
      {U'A', "A"},
      {U'é', "\x82"},  // in code page 437 itself
      {U'ß', "\xE1"},
      {U'Œ', "OE"},
      {U'œ', "oe"},
      {U'€', "EUR"},
      {U'“', "\""},
      {U'”', "\""},
      {U'–', "-"},
      {U'’', "'"},
      {U'ã', "a"},
      {U'ø', "o"},
      {U'Í', "I"},
      {U'ł', "l"},
      {U'Б', "B"},
      {U'щ', "s"},
      {U'Ж', "Z"},
      {U'λ', "l"},
      {U'™', "(TM)"},  // left by ICU, given by the C library
      {U'漢', "han"},
      {0x301, ""},                    // a combining accent is left off
      {U'\U0001F600', std::nullopt},  // no form at all
      {U'\u0007', std::nullopt},
      {U'\u0085', std::nullopt},
      {0xD800, std::nullopt},
  };
  // The same whatever locale the program was started in: the C library's
  // table would follow it (ã is "?" under C), and the terminal sets it.
  std::vector<std::string> locales = {"C", "C.UTF-8", ""};
  for (const char* latin1 : {"de_DE.ISO-8859-1", "en_US.ISO-8859-1", "fr_FR.ISO-8859-1",
                             "pt_BR.ISO-8859-1", "de_DE", "en_US", "fr_FR"}) {
    if (locale_t l = newlocale(LC_ALL_MASK, latin1, nullptr)) {
      freelocale(l);
      locales.push_back(latin1);
      break;
    }
  }
  if (locales.size() == 3) std::printf("no Latin-1 locale installed: not tried under one\n");
  const std::string before = setlocale(LC_ALL, nullptr);
  for (const std::string& name : locales) {
    if (name.empty()) {  // the locale unset: the environment's variables cleared
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      unsetenv("LANG");
    }
    ASSERT_NE(setlocale(LC_ALL, name.c_str()), nullptr) << name;
    for (const Case& c : cases) {
      EXPECT_EQ(cp437::Transliterate(c.c), c.bytes)
          << "U+" << std::hex << uint32_t{c.c} << " under \"" << name << "\"";
    }
  }
  setlocale(LC_ALL, before.c_str());
}

TEST(TransliterationTest, ComposesLettersAndTheirAccents) {
  struct Case {
    std::u32string text;
    std::u32string composed;
  } cases[] = {
      {U"e\u0301", U"\u00e9"},
      {U"Franc\u0327ais", U"Fran\u00e7ais"},
      {U"A\u030A n\u0303", U"\u00c5 \u00f1"},
      {U"\u2126", U"\u03a9"},         // the Ohm sign is Omega
      {U"q\u0301", U"q\u0301"},       // no such letter: as it was
      {U"a\u0323\u0302", U"\u1ead"},  // two accents, in either order
      {U"a\u0302\u0323", U"\u1ead"},
      {U"\u00e9\U0001F370", U"\u00e9\U0001F370"},  // beyond 16 bits
      {U"", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::Composed(c.text), c.composed) << c.text.size();
  }
}

TEST(TransliterationTest, WordsOfOtherScriptsWhole) {
  struct Case {
    std::u32string text;
    size_t word_end;  // of the word at the start
    std::optional<std::string> word;
  } cases[] = {
      {U"Μουσακάς x", 8, "Mousakas"},
      {U"σακ", 3, "sak"},  // σα, which code page 437 has, with κ
      {U"Борщ", 4, "Bors"},
      {U"µg", 2, std::nullopt},  // all in code page 437
      {U"π", 1, std::nullopt},
      {U"α-Tocopherol", 1, std::nullopt},
      {U"Søren", 5, std::nullopt},                   // Latin: letter by letter
      {U"Conceic\u0327a\u0303o", 11, std::nullopt},  // accents apart, in the word
      {U"5 g", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    size_t end = cp437::WordEnd(c.text, 0);
    EXPECT_EQ(end, c.word_end) << c.text.size();
    EXPECT_EQ(cp437::TransliteratedWord(std::u32string_view(c.text).substr(0, end)), c.word)
        << c.text.size();
  }
}

}  // namespace
}  // namespace quillaby
