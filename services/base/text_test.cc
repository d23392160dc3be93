#include "services/base/text.h"

#include <gtest/gtest.h>

#include <string>

namespace quillaby {
namespace {

TEST(TextTest, TrimmedLengthLeavesOnlyTrailingBlanks) {
  struct Case {
    std::string text;
    size_t length;
  };
  // Blanks are looked at eight at a time: runs shorter, as long and longer.
  const Case cases[] = {
      {"", 0},
      {"        ", 0},
      {std::string(17, ' '), 0},
      {"a", 1},
      {"a       ", 1},
      {"a        ", 1},
      {"abcdefgh", 8},
      {"abcdefgh ", 8},
      {" b" + std::string(16, ' '), 2},
      {"ab   cd" + std::string(9, ' '), 7},
      {std::string("a\0", 2) + std::string(8, ' '), 2},  // NUL is no blank
      {"a\t        ", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimmedLength(c.text), c.length) << "'" << c.text << "'";
  // The last byte that is not a blank, at every place of the eight looked
  // at together, and of every value.
  for (size_t at = 0; at < 20; ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      if (byte == ' ') continue;
      std::string text(20, ' ');
      text[0] = 'x';
      text[at] = static_cast<char>(byte);
      ASSERT_EQ(TrimmedLength(text), at + 1) << at << " " << byte;
    }
  }
}

}  // namespace
}  // namespace quillaby
