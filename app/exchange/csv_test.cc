/*
 * Checks the CSV writer and reader against each other and against fixed texts. Read runs a whole
 * text through a CsvReader in small pieces and gathers what the sink gets, so that the tests can
 * compare recipes, starting lines and errors.
 */
#include "app/exchange/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillaby {
namespace {

struct CsvResult {
  std::vector<FittedRecipe> recipes;
  std::vector<int> lines;
  ReadError error;
  bool ok = false;
};

// Fed in pieces of `piece` bytes, so values and quotes straddle the pieces.
CsvResult Read(const std::string& text, size_t piece = 3) {
  CsvResult result;
  CsvReader reader([&](FittedRecipe&& r, int line) {
    result.recipes.push_back(std::move(r));
    result.lines.push_back(line);
    return true;
  });
  result.ok = true;
  for (size_t i = 0; result.ok && i < text.size(); i += piece) {
    result.ok = reader.Feed(std::string_view(text).substr(i, piece));
  }
  // Finish runs only when each Feed succeeded; after a failure it would go on from a half-read
  // value and could replace the error.
  result.ok = result.ok && reader.Finish();
  result.error = reader.error();
  return result;
}

TEST(CsvTest, RowsQuoteOnlyWhatNeedsIt) {
  Recipe r;
  r.number = 12;
  r.code = "PIE";
  r.category = "Pies, tarts";
  r.name = "The \"best\" pie";
  r.author = "Ren\x82";
  r.ingredients[0] = "2 c flour";
  std::string row = CsvRow(r);
  // The empty SUB_CAT leaves two commas side by side. After I1 come 15 more ingredient lines and 8
  // instruction lines, all empty, hence 15 + 8 commas.
  EXPECT_EQ(row, "12,PIE,\"Pies, tarts\",,\"The \"\"best\"\" pie\",Ren\xC3\xA9,2 c flour" +
                     std::string(15 + 8, ',') + "\r\n");
  EXPECT_TRUE(CsvHeader().starts_with("NUMBER,CODE,CAT,SUB_CAT,NAME,BY,I1,I2,"));
  EXPECT_TRUE(CsvHeader().ends_with(
      ",I16,RECIPE1,RECIPE2,RECIPE3,RECIPE4,RECIPE5,RECIPE6,RECIPE7,RECIPE8\r\n"));
  CsvResult back = Read(CsvHeader() + row);
  ASSERT_TRUE(back.ok) << back.error.message;
  ASSERT_EQ(back.recipes.size(), 1u);
  Recipe again = back.recipes[0].recipe;
  again.number = 12;  // the import numbers recipes itself
  EXPECT_EQ(CsvRow(again), row);
}

TEST(CsvTest, ReadsQuotedLineBreaksAndCutsWhatIsTooWide) {
  std::string text =
      "\xEF\xBB\xBFname,cat,I9\n"
      "\"Two\nlines\",Soups," +
      std::string(40, 'i') +
      "\n"
      "\n"
      "Plain,,\n";
  CsvResult r = Read(text);
  ASSERT_TRUE(r.ok) << r.error.message;
  ASSERT_EQ(r.recipes.size(), 2u);
  EXPECT_EQ(r.lines, (std::vector<int>{2, 5}));
  EXPECT_EQ(r.recipes[0].recipe.name, "Two lines");
  EXPECT_EQ(r.recipes[0].recipe.category, "Soups");
  EXPECT_EQ(r.recipes[0].recipe.ingredients[8], std::string(34, 'i'));
  EXPECT_EQ(r.recipes[0].losses,
            std::vector<std::string>{"I9 cut to 34 characters, lost \"iiiiii\""});
  EXPECT_EQ(r.recipes[1].recipe.name, "Plain");
  EXPECT_TRUE(r.recipes[1].losses.empty());
}

TEST(CsvTest, BadFilesAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {"NAME,COLOUR\nx,y\n", 1, "\"COLOUR\" is not a field of the recipe table"},
      {"NAME\nok\n\"open\nnever closed\n", 3, "a quoted value that never ends"},
      {"NAME\na\"b\n", 2, "a quote inside an unquoted value"},
      {"NAME\n\"a\"b\n", 2, "text after a closing quote"},
      {"NAME\na,b\n", 2, "more values than the header row has names"},
      {"NAME\nok\nbad \xC3\x28\n", 3, "invalid UTF-8"},
      {"NAME\n\"" + std::string(70000, 'x') + "\"\n", 2, "a value longer than 65536 bytes"},
  };
  // An unclosed quote is reported at the line where its row starts, 3, not where the text ends. In
  // the UTF-8 case 0x28 cannot continue the character that 0xC3 begins.
  for (const Case& c : cases) {
    CsvResult r = Read(c.text, 4096);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_EQ(r.error.line, c.line) << c.message;
    EXPECT_EQ(r.error.message, c.message);
  }
}

}  // namespace
}  // namespace quillaby
