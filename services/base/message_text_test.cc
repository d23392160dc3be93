#include "services/base/message_text.h"

#include <gtest/gtest.h>

namespace quillaby {
namespace {

TEST(MessageTextTest, ControlBytesAreShownAsEscapes) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"Soup", "Soup"},
      {"\x1b]0;owned\x07NAME", "\\x1b]0;owned\\x07NAME"},  // sets the window title
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"csi \xc2\x9b"
       "2J",
       "csi \\u009b2J"},                                 // C1 control in UTF-8
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // other UTF-8 as it is
      {"a\\x1b", "a\\\\x1b"},                            // a backslash cannot forge one
  };
  for (const Case& c : cases) EXPECT_EQ(ShownInMessage(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace quillaby
