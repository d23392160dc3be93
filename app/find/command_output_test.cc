#include "app/find/command_output.h"

#include <gtest/gtest.h>

#include "app/find/list_command.h"
#include "app/find/search_command.h"

namespace quillaby {
namespace {

TEST(CommandOutputTest, MarksMatchesInBoldOnlyWhenAsked) {
  Recipe r;
  r.number = 7;
  r.code = "DESE";
  r.name =
      "Cr\x8Ame Br\x96l\x82"
      "e";
  r.ingredients[0] = "2 c heavy cream";
  SearchQuery query;
  ASSERT_EQ(SearchQuery::Parse({"creme"}, &query), std::nullopt);
  std::vector<MatchedText> found;
  ASSERT_TRUE(query.Matches(r, &found));
  EXPECT_EQ(SearchResultLine(r, found, true),
            "   7  DESE  \x1b[1mCr\xC3\xA8me\x1b[0m Br\xC3\xBBl\xC3\xA9"
            "e");
  EXPECT_EQ(SearchResultLine(r, found, false),
            "   7  DESE  Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9"
            "e");
  // A control byte in a recipe shows as its glyph, never as itself.
  EXPECT_EQ(MarkedText("a\x1b"
                       "b",
                       {}, false),
            "a\xE2\x86\x90"
            "b");
}

TEST(CommandOutputTest, ListFitsATerminalAndCutsNothingIntoAPipe) {
  ListedRecipe r;
  r.number = 32;
  r.code = "MISC";
  r.category = "Preserves and condiments for the holiday seasons.";
  r.sub_category = "Christmas baking";
  r.name = "Grandma Eleanor Ferris' Famous Three-Day Mincemeat";
  EXPECT_EQ(ListText({r}, ListOrder::kNumber, 0),
            "  32  MISC  Preserves and condiments for the holiday seasons.  Christmas baking  "
            "Grandma Eleanor Ferris' Famous Three-Day Mincemeat\n");
  std::string fitted = ListText({r}, ListOrder::kNumber, 80);
  EXPECT_EQ(fitted,
            "  32  MISC  Preserves and condi~  Christmas baking  Grandma Eleanor Ferris' Fam~\n");
  EXPECT_EQ(fitted.size(), 81u);
}

}  // namespace
}  // namespace quillaby
