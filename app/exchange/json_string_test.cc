#include "app/exchange/json_string.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/exchange/text_encoding.h"

namespace quillaby {
namespace {

std::string Cp437Json(const std::string& cp437) {
  std::string out = "x";  // appended to, not replaced
  AppendCp437AsJsonString(cp437, &out);
  return out;
}

std::string Utf8Json(const std::string& utf8) {
  std::string out = "x";
  AppendUtf8AsJsonString(utf8, &out);
  return out;
}

TEST(JsonStringTest, EachCodePage437ByteIsWrittenAsTheLibraryDumpsItsGlyph) {
  for (int b = 0; b < 256; ++b) {
    // Alone and between letters, so that the runs copied around it count.
    std::string byte(1, static_cast<char>(b));
    for (const std::string& text : {byte, "ab" + byte + "cd" + byte}) {
      EXPECT_EQ(Cp437Json(text), "x" + nlohmann::json(Cp437ToUtf8(text)).dump()) << b;
    }
  }
}

TEST(JsonStringTest, Utf8IsEscapedAsTheLibraryDumpsIt) {
  // Every control and other ASCII character, then characters of two,
  // three and four bytes, which pass through.
  std::string ascii;
  for (int c = 0; c < 128; ++c) ascii.push_back(static_cast<char>(c));
  const std::string cases[] = {
      "",
      ascii,
      "say \"when\" at C:\\DOS\\",
      "\x1b[1m\x7f",
      "cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65",
      "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x80\xA8",
      "\xF0\x9F\x8D\xB0 \xEF\xBF\xBD",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(Utf8Json(text), "x" + nlohmann::json(text).dump()) << text;
  }
}

TEST(JsonStringTest, EscapesWrittenOut) {
  struct Case {
    std::string utf8, json;
  } cases[] = {
      {"a \"b\" c", R"("a \"b\" c")"},
      {"C:\\DOS", R"("C:\\DOS")"},
      {"1\r\n2\t3\b\f", R"("1\r\n2\t3\b\f")"},
      {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"caf\xC3\xA9 \xE2\x95\x94", "\"caf\xC3\xA9 \xE2\x95\x94\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Json(c.utf8), "x" + c.json) << c.utf8;
}

}  // namespace
}  // namespace quillaby
