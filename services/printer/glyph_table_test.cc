#include "services/printer/glyph_table.h"

#include <gtest/gtest.h>

#include <map>

namespace quillaby {
namespace {

// Each byte is looked up once, by its glyph's character; one that has no
// glyph fails alone, every time, and the bytes around it keep theirs.
TEST(GlyphTable, EachByteLookedUpOnceAndFailingAlone) {
  std::map<char32_t, int> lookups;
  GlyphTable table([&lookups](char32_t character, unsigned long* glyph) {
    ++lookups[character];
    *glyph = character + 1000;
    return character != U'é';
  });
  const struct {
    uint8_t byte;
    bool found;
    unsigned long glyph;
  } cases[] = {
      {'a', true, 'a' + 1000}, {0x82, false, 0},          {'b', true, 'b' + 1000},
      {'a', true, 'a' + 1000}, {0xC9, true, U'╔' + 1000}, {0x82, false, 0},
  };
  for (const auto& c : cases) {
    unsigned long glyph = 0;
    EXPECT_EQ(table.Find(c.byte, &glyph), c.found) << int{c.byte};
    if (c.found) {
      EXPECT_EQ(glyph, c.glyph) << int{c.byte};
    }
  }
  const std::map<char32_t, int> once = {{U'a', 1}, {U'b', 1}, {U'é', 1}, {U'╔', 1}};
  EXPECT_EQ(lookups, once);
}

}  // namespace
}  // namespace quillaby
