/*
 * Checks how one colour item becomes an attribute byte and how a whole setting changes the four
 * slots, with a table of cases for each and the offending text printed on failure.
 */
#include "services/console/colour.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillaby {
namespace {

TEST(ColourTest, Items) {
  struct Case {
    const char* item;
    int attr;  // -1: not readable
  };
  const std::vector<Case> cases = {
      {"W/N", 0x07},   {"N/W", 0x70},   {"I/N", 0x70},   {"I", 0x70},       {"GR", 0x06},
      {"gr+/b", 0x1E}, {"W+*/R", 0xCF}, {"*W/R+", 0xCF}, {"BG/RB", 0x53},   {"RG/GB", 0x36},
      {"B", 0x01},     {"U", 0x01},     {"X", 0x00},     {" W / B ", 0x17}, {"N/N", 0x00},
      {"Q/N", -1},     {"W/", -1},      {"/W", -1},      {"W/N/B", -1},     {"", -1},
      {"IW", -1},      {"N/U", -1},
  };
  for (const Case& c : cases) {
    std::optional<uint8_t> attr = ParseColourItem(c.item);
    if (c.attr < 0) {
      EXPECT_FALSE(attr.has_value()) << c.item;
    } else {
      ASSERT_TRUE(attr.has_value()) << c.item;
      EXPECT_EQ(*attr, c.attr) << c.item;
    }
  }
}

TEST(ColourTest, SpecsFillTheSlotsInOrder) {
  // Every slot differs from its default and from the others, so a kept slot can be told from one
  // that was reset or shifted.
  const Colours start{0x1E, 0x4F, 0x01, 0x02};
  struct Case {
    const char* setting;
    Colours expected;
  };
  const std::vector<Case> cases = {
      {"", Colours{}},  // resets
      {"  ", Colours{}},
      {"GR,W,GR,R", Colours{0x06, 0x07, 0x06, 0x04}},  // amber on black
      {"W/B", Colours{0x17, 0x4F, 0x01, 0x02}},        // the other slots stay
      {",N/W", Colours{0x1E, 0x70, 0x01, 0x02}},       // an empty item keeps its slot
      {"BAD,W+/G", Colours{0x1E, 0x2F, 0x01, 0x02}},   // an unreadable item too
      {"W,W,W,W,R", Colours{0x07, 0x07, 0x07, 0x07}},  // a fifth item is ignored
      {",,,", start},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyColourSpec(c.setting, start), c.expected) << c.setting;
  }
}

}  // namespace
}  // namespace quillaby
