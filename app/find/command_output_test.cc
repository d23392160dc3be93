/*
 * Checks the output of the search and list commands byte for byte: bold marks around matches,
 * columns fitted to a width, the change from code page 437 to UTF-8, and long lists handed over in
 * pieces. The tests build recipes in memory and call the functions that make the text, so no
 * recipe box is needed.
 */
#include "app/find/command_output.h"

#include <gtest/gtest.h>

#include "app/exchange/text_encoding.h"
#include "app/find/list_command.h"
#include "app/find/search_command.h"

namespace quillaby {
namespace {

TEST(CommandOutputTest, MarksMatchesInBoldOnlyWhenAsked) {
  Recipe r;
  r.number = 7;
  r.code = "DESE";
  // The literal is split because a hex escape takes in every hex digit after it: "\x82e" would be
  // read as one escape.
  r.name =
      "Cr\x8Ame Br\x96l\x82"
      "e";
  r.ingredients[0] = "2 c heavy cream";
  SearchQuery query;
  // The plain lower-case term has to find "Crème", accent and capital notwithstanding.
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
  // Number, code and gaps take 16 columns, which leaves 64 for texts 49, 16 and 50 wide. The
  // column furthest above its least width (8, 8, 16) gives way one step at a time, ending at 20,
  // 16 and 28, so the sub-category stays whole.
  std::string fitted = ListText({r}, ListOrder::kNumber, 80);
  EXPECT_EQ(fitted,
            "  32  MISC  Preserves and condi~  Christmas baking  Grandma Eleanor Ferris' Fam~\n");
  // 80 columns and the newline; the texts are ASCII, so bytes and columns agree.
  EXPECT_EQ(fitted.size(), 81u);
}

// The list writes its lines eight bytes at a time where it can: every
// byte, at every place in such a run, must come out as the screen's glyph.
TEST(CommandOutputTest, ListWritesEveryByteAsItsGlyph) {
  std::string every;
  for (int b = 1; b < 256; ++b) every.push_back(static_cast<char>(b));
  every.push_back('\0');  // shows as a blank, but is no trailing blank
  for (size_t shift = 0; shift < 8; ++shift) {
    const std::string name = std::string(shift, 'a') + every;
    ListedRecipe r;
    r.number = 5;
    r.code = "AB";
    r.category = "Cakes";
    // Only a view of `name`, which must outlive the call. `printable_ascii` stays false, so the
    // line goes through the conversion.
    r.name = name;
    // The empty sub-category has a column of width 0, so the gaps on either side of it make four
    // blanks after "Cakes".
    EXPECT_EQ(ListText({r}, ListOrder::kNumber, 0),
              "   5  AB    Cakes    " + Cp437ToUtf8(name) + "\n")
        << shift;
  }
}

TEST(CommandOutputTest, ListIsWrittenInPiecesOfWholeLines) {
  const std::string name(60, 'n');
  std::vector<ListedRecipe> recipes;
  // Each line is 88 bytes with its newline, 264,000 in all, so pieces of about 64 KB must come out
  // as several.
  for (int i = 1; i <= 3000; ++i) recipes.push_back({i, "SOUP", "Soups", "Winter", name});
  std::vector<std::string> pieces;
  const ListedRecipes listed = {recipes.size(), [&](size_t place) { return recipes[place]; }};
  ASSERT_TRUE(WriteList(listed, ListOrder::kNumber, 0, [&](const std::string& piece) {
    pieces.push_back(piece);
    return true;
  }));
  ASSERT_GT(pieces.size(), 1u);
  std::string joined;
  for (const std::string& piece : pieces) {
    EXPECT_EQ(piece.back(), '\n');
    joined += piece;
  }
  EXPECT_EQ(joined, ListText(recipes, ListOrder::kNumber, 0));
  // A refused piece must end the list at once: the writer is not called again for the pieces left.
  int calls = 0;
  EXPECT_FALSE(WriteList(listed, ListOrder::kNumber, 0, [&](const std::string&) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quillaby
