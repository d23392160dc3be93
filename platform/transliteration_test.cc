#include "platform/transliteration.h"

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
      {U'漢', std::nullopt},  // no form at all
      {U'\u0007', std::nullopt},
      {U'\u0085', std::nullopt},
      {0xD800, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::Transliterate(c.c), c.bytes) << "U+" << std::hex << uint32_t{c.c};
  }
}

}  // namespace
}  // namespace quillaby
