/*
 * Draws on a scenario's console and compares whole padded rows, the final cursor position and the
 * variables left behind.
 */
#include "app/screens/frames.h"

#include <gtest/gtest.h>

#include "tests/lib/scenario.h"
#include "tests/lib/screen_row.h"

namespace quillaby {
namespace {

// Columns 2 to 77 are 76 cells: two for the sides and 74 between. The rule on row 12 covers
// exactly those 74 (3 to 76), so it shows whether the box leaves its inside alone.
TEST(FramesTest, Box1DrawsTheDoubleFrameAroundWhatIsInside) {
  Scenario s;
  Runtime& rt = *s.rt;
  Line1(rt, 12, 3, 12, 76);  // the new-recipe number screen draws its rule first
  rt.console().Say(11, 10, "Select");
  Box1(rt, 10, 2, 20, 77);
  EXPECT_EQ(s.Row(10), Pad("  \xC9" + std::string(74, '\xCD') + "\xBB"));
  EXPECT_EQ(s.Row(11), Pad("  \xBA       Select" + std::string(61, ' ') + "\xBA"));
  EXPECT_EQ(s.Row(12), Pad("  \xBA" + std::string(74, '\xC4') + "\xBA"));
  EXPECT_EQ(s.Row(19), Pad("  \xBA" + std::string(74, ' ') + "\xBA"));
  EXPECT_EQ(s.Row(20), Pad("  \xC8" + std::string(74, '\xCD') + "\xBC"));
  EXPECT_EQ(rt.console().row(), 11);
  EXPECT_EQ(rt.console().col(), 3);
}

// Both end columns count: 2 to 78 gives 77 characters. The row below must stay blank although the
// cursor ends there.
TEST(FramesTest, Line1DrawsExactlyItsColumns) {
  Scenario s;
  Line1(*s.rt, 20, 2, 20, 78);
  EXPECT_EQ(s.Row(20), Pad("  " + std::string(77, '\xC4')));
  EXPECT_EQ(s.Row(21), Pad(""));
  EXPECT_EQ(s.rt->console().row(), 21);
  EXPECT_EQ(s.rt->console().col(), 3);
}

// With top 10 and bottom 12 only row 11 is inside, with 75 free cells in columns 3 to 77.
TEST(FramesTest, AThreeRowBoxLeavesOneRowFree) {
  Scenario s;
  Box1(*s.rt, 10, 2, 12, 78);
  EXPECT_EQ(s.Row(11), Pad("  \xBA" + std::string(75, ' ') + "\xBA"));
}

TEST(FramesTest, TheParametersArePrivatesOfTheProcedure) {
  Scenario s;
  Runtime& rt = *s.rt;
  rt.AssignNumber("TOP", 99);
  Box1(rt, 1, 1, 3, 3);
  EXPECT_EQ(rt.Number("TOP"), 99);  // the caller's TOP was hidden, not changed
  // Box1 assigns FRAME without declaring it, so this shows that such a variable also ends with the
  // procedure.
  EXPECT_FALSE(rt.vars().Exists("FRAME"));
  EXPECT_EQ(rt.procedure(), "");
}

}  // namespace
}  // namespace quillaby
