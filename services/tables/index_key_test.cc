// The one key rule: a numeric field's key is the 8-byte form of the value
// DecodeNumber reads, whatever the text; a character field's is its text.
#include "services/tables/index_key.h"

#include <string>
#include <string_view>

#include "gtest/gtest.h"
#include "services/tables/index_file.h"

namespace quillaby {
namespace {

TEST(IndexKeyTest, NumericKeysAreThoseOfTheFieldsValues) {
  const FieldInfo number4{"NUMBER", 'N', 4, 0};
  std::string column, expected;
  for (std::string_view text : {"   7", "  -7", "  -0", "    ", "-   ", " 1.5", "1 2 ", " 1e3",
                                "  +5", "0012", "  7-", "-1.0"}) {
    EXPECT_EQ(IndexKey(number4, text), NumericKey(DecodeNumber(text))) << text;
    column += text;
    expected += NumericKey(DecodeNumber(text));
  }
  EXPECT_EQ(IndexKeys(number4, column), expected);  // a column gives each record's key in turn
  for (std::string_view text :
       {"999999999999999", "-999999999999999", "9999999999999999", "123456789012.25"}) {
    const FieldInfo wide{"NUMBER", 'N', static_cast<int>(text.size()), 0};
    EXPECT_EQ(IndexKey(wide, text), NumericKey(DecodeNumber(text))) << text;
    EXPECT_EQ(IndexKeys(wide, std::string(text)), NumericKey(DecodeNumber(text))) << text;
  }
  EXPECT_EQ(IndexKeyType(number4), 'N');
  EXPECT_EQ(IndexKeyWidth(number4), 8);
}

TEST(IndexKeyTest, CharacterKeysAreTheTextAsStored) {
  const FieldInfo cat{"CAT", 'C', 6, 0};
  EXPECT_EQ(IndexKey(cat, "SOUP  "), "SOUP  ");
  EXPECT_EQ(IndexKeys(cat, "SOUP  BREAD "), "SOUP  BREAD ");
  EXPECT_EQ(IndexKeyType(cat), 'C');
  EXPECT_EQ(IndexKeyWidth(cat), 6);
}

}  // namespace
}  // namespace quillaby
