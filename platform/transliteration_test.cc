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

}  // namespace
}  // namespace quillaby
