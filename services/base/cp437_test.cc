/*
 * Checks both directions of the code page 437 tables and the UTF-8 built from them. A list of
 * known glyphs pins single bytes, while loops over the byte range check what a list could miss: no
 * control codes, one column each, and a round trip through FromUnicode. The rest covers refused
 * characters, look-alikes and exact UTF-8 strings.
 */
#include "services/base/cp437.h"

#include <clocale>
#include <cwchar>
#include <string>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

TEST(Cp437Test, ScreenGlyphs) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'},      {0x0A, U'◙'},
      {0x0D, U'♪'}, {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'},      {0x7E, U'~'},
      {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x81, U'ü'}, {0x82, U'é'}, {0x9B, U'¢'},      {0x9E, U'₧'},
      {0xA4, U'ñ'}, {0xB0, U'░'}, {0xBA, U'║'}, {0xBB, U'╗'}, {0xBC, U'╝'},      {0xC4, U'─'},
      {0xC8, U'╚'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xE1, U'ß'},      {0xE6, U'µ'},
      {0xEE, U'ε'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::ToUnicode(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

TEST(Cp437Test, NoByteShowsAsAControlCode) {
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = cp437::ToUnicode(static_cast<uint8_t>(b));
    // Refuses C0, 0x7F and C1 (0x80-0x9F); U+00A0, the glyph of 0xFF, is just past them.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << b;
  }
}

// A glyph of another width would shift the rest of its row on the terminal.
TEST(Cp437Test, EveryGlyphIsOneColumnWide) {
  // Copied into a string because the next setlocale call may overwrite the text returned here.
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // wcwidth answers by the LC_CTYPE locale, so glyphs beyond ASCII need a UTF-8 one.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437::ToUnicode(static_cast<uint8_t>(b)))), 1)
        << "byte " << b;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(Cp437Test, EveryGlyphTypesBackToItsByte) {
  // Byte 0 cannot come back: it shows as U+0020, which types as 0x20.
  for (int b = 1; b < 256; ++b) {
    std::optional<uint8_t> back = cp437::FromUnicode(cp437::ToUnicode(static_cast<uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Cp437Test, CharactersWithoutACodePage437Form) {
  for (char32_t c : {U'ã', U'€', U'Œ', U'\n', U'\x01', U'\x7F', U'\u0080', U'😀', U'\uFFFD'}) {
    EXPECT_FALSE(cp437::FromUnicode(c).has_value()) << "U+" << std::hex << uint32_t{c};
  }
}

TEST(Cp437Test, LookAlikesTypeAsTheGlyph) {
  EXPECT_EQ(cp437::FromUnicode(U'β'), 0xE1);
  EXPECT_EQ(cp437::FromUnicode(U'μ'), 0xE6);
  EXPECT_EQ(cp437::FromUnicode(U'\u2126'), 0xEA);
}

TEST(Cp437Test, Utf8OfTheFrameAndControlBytes) {
  EXPECT_EQ(cp437::ToUtf8("\xC9\xCD\xBB\xBA\xBC\xC8"), "╔═╗║╝╚");
  // The length is given because the text starts with a NUL, where a plain literal would end.
  EXPECT_EQ(cp437::ToUtf8(std::string("\x00\x07\x0C\x1B[A", 6)), " •♀←[A");
  EXPECT_EQ(cp437::ToUtf8("Caf\x82"), "Café");
  // Table glyphs stay below U+10000, so the four-byte branch needs a character like this one.
  std::string astral;
  cp437::AppendUtf8(U'😀', astral);
  EXPECT_EQ(astral, "😀");
}

}  // namespace
}  // namespace quillaby
