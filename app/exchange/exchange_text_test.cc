// Tests of the pieces the codecs share: wrapping, encodings, codes, numbers, fitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exchange/recipe_code.h"
#include "app/exchange/recipe_fitting.h"
#include "app/exchange/recipe_keys.h"
#include "app/exchange/recipe_numbers.h"
#include "app/exchange/text_encoding.h"
#include "app/exchange/text_wrap.h"
#include "services/base/cp437.h"

namespace quillaby {
namespace {

int Ten(int) { return 10; }

TEST(TextWrapTest, WrapAndJoinAreInverse) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"short", {"short"}},
      {"one two three four", {"one two", "three four"}},
      {"abcdefghijklmnop qr", {"abcdefghij", "klmnop qr"}},  // cut mid-word: a full line
      {"abcdefghij klm", {"abcdefghij", " klm"}},            // a word exactly the width
      {"aaaa bbbbb cc", {"aaaa", "bbbbb cc"}},               // "aaaa bbbbb" would fill the line
  };
  for (const Case& c : cases) {
    std::string rest;
    EXPECT_EQ(WrapText(c.text, Ten, 8, &rest), c.lines) << c.text;
    EXPECT_EQ(rest, "");
    EXPECT_EQ(JoinLines(c.lines, Ten), c.text);
  }
  std::string rest;
  EXPECT_EQ(WrapText("one two three four five", Ten, 2, &rest),
            (std::vector<std::string>{"one two", "three"}));  // "three four" would be full
  EXPECT_EQ(rest, "four five");
}

// Lines joined again with one blank give the text back, a run of blanks
// included, wherever a single blank is left to break at.
TEST(TextWrapTest, FlowBreaksAtASingleBlankRatherThanARun) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", {"one two", "three"}},
      {"Mix it.  Then bake.", {"Mix", "it.  Then", "bake."}},
      {"  Stir it  ", {"Stir it"}},
      {"Stirring.  Then", {"Stirring.", "Then"}},  // no single blank: the run is broken
      {"abcdefghijklm no", {"abcdefghijklm", "no"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FlowText(c.text, 10), c.lines) << c.text;
}

TEST(TextWrapTest, JoinRunsFullLinesOnLikeTheEntryScreen) {
  const std::vector<std::string> lines = {"Stir the s", "oup.", "", "  Serve. "};
  EXPECT_EQ(JoinLines(lines, Ten), "Stir the soup. Serve.");
}

TEST(TextEncodingTest, EveryCodePage437ByteAsItsScreenGlyphButTheLineEnds) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = b == '\r' || b == '\n' ? byte : cp437::ToUtf8(byte);
    EXPECT_EQ(Cp437ToUtf8(byte), expected) << b;
    EXPECT_EQ(Cp437ToUtf8("ab" + byte + "cd" + byte), "ab" + expected + "cd" + expected) << b;
  }
  std::string out = "kept ";
  AppendCp437AsUtf8("Cr\x8Ame\r\n", &out);
  EXPECT_EQ(out, "kept Cr\xC3\xA8me\r\n");
}

TEST(TextEncodingTest, AsciiIsEveryByteBelow128WhereverTheOthersStand) {
  EXPECT_TRUE(IsAscii(""));
  const std::string ascii = std::string(40, 'a') + "\x7F\x01";
  EXPECT_TRUE(IsAscii(ascii));
  for (size_t at = 0; at < ascii.size(); ++at) {
    for (char high : {'\x80', '\xFF', '\xC3'}) {
      std::string text = ascii;
      text[at] = high;
      EXPECT_FALSE(IsAscii(text)) << at;
      EXPECT_TRUE(IsAscii(std::string_view(text).substr(0, at))) << at;
    }
  }
}

// Looked at sixteen and eight bytes at a time: every length up to three
// runs, with a byte outside 0x20-0x7E at every place.
TEST(TextEncodingTest, PrintableAsciiIsEveryByteFromBlankToTilde) {
  for (size_t length = 0; length <= 40; ++length) {
    const std::string printable =
        std::string(length / 2, ' ') + std::string(length - length / 2, '~');
    EXPECT_TRUE(IsPrintableAscii(printable)) << length;
    for (size_t at = 0; at < length; ++at) {
      for (char other : {'\x1F', '\x7F', '\x80', '\xFF', '\n', '\0'}) {
        std::string text = printable;
        text[at] = other;
        EXPECT_FALSE(IsPrintableAscii(text)) << length << " " << at << " " << int{other};
      }
    }
  }
}

TEST(TextEncodingTest, Utf8ToCodePage437) {
  struct Case {
    std::string utf8;
    std::string cp437;
    int transliterated;
    std::u32string no_form;
  } cases[] = {
      {"plain", "plain", 0, U""},
      {"caf\xC3\xA9", "caf\x82", 0, U""},
      {"5 \xE2\x82\xAC", "5 EUR", 1, U""},
      {"\xC5\x92uf", "OEuf", 1, U""},
      {"Conceic\xCC\xA7"
       "a\xCC\x83"
       "o S\xC3\xB8ren",
       "Concei\x87"
       "ao Soren",
       2, U""},  // accents apart: composed first, so the cedilla stays
      {"Cafe\xCC\x81 cre\xCC\x80me", "Caf\x82 cr\x8Ame", 0, U""},
      {"A\xCC\x8Angstro\xCC\x88m \xE2\x84\xA6", "\x8Fngstr\x94m \xEA", 0, U""},  // Ohm is Omega
      {"q\xCC\x81", "q", 1, U""},  // no q with an acute: the accent left off
      {"a\x80", "a?", 0, U"\uFFFD"},
      {"Conce\xC3\xA7\xC3\xA3o",
       "Conce\x87"
       "ao",
       1, U""},
      {"\xD0\x91\xD0\xBE\xD1\x80\xD1\x89", "Bors", 4, U""},  // Борщ
      {"Μουσακάς", "Mousakas", 8, U""},     // whole: the σ and α code page 437 has too
      {"Σάλτσα π", "Saltsa \xE3", 6, U""},  // the lone π, which it has, kept
      {"Щи µg", "Si \xE6g", 2, U""},
      {"5 µl α-Tocopherol ø", "5 \xE6l \xE0-Tocopherol o", 1, U""},
      {"Crème Smørrebrød", "Cr\x8Ame Smorrebrod", 2, U""},  // Latin: letter by letter
      {"\xF0\x9F\x8D\xB0 and \xF0\x9F\x8D\xB0", "? and ?", 0, U"\U0001F370\U0001F370"},
      {"tab\there", "tab here", 0, U""},
  };
  for (const Case& c : cases) {
    int count = 0;
    std::u32string no_form;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &count, &no_form), c.cp437) << c.utf8;
    EXPECT_EQ(count, c.transliterated) << c.utf8;
    EXPECT_EQ(no_form, c.no_form) << c.utf8;
  }
  EXPECT_EQ(Cp437ToUtf8(std::string("caf\x82\r\n\x01\0", 8)), "caf\xC3\xA9\r\n\xE2\x98\xBA ");
  for (std::string bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "a\x80"}) {
    EXPECT_FALSE(IsValidUtf8(bad));
  }
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8D\xB0 cake"));
}

TEST(RecipeCodeTest, ChosenFromCategoriesThenTitle) {
  struct Case {
    std::vector<std::string> categories;
    std::string title;
    std::string code;
  } cases[] = {
      {{"Fruit", "PIE"}, "Anything", "PIE"},                // a code among the categories wins
      {{"Soups", "Winter", "SOUP"}, "Beef broth", "SOUP"},  // any code, the last
      {{"BBQ", "Summer", "DES2 "}, "", "DES2"},
      {{"Pies", "Pie"}, "", "PIE"},  // not written as a code
      {{"Beef", "Main dish"}, "Stew", "MEAT"},
      {{"Main dish", "Cookies"}, "Oat crisps", "COOK"},
      {{"Candies"}, "", "CAND"},
      {{"Beverages"}, "", "DRIN"},
      {{"Sweets"}, "Lemon tart", "PIE"},
      {{}, "Chocolate cake", "CAKE"},
      {{"Pancakes"}, "Breakfast", "MISC"},  // a word, not a part of one
      {{}, "", "MISC"},
      {{"Desserts", "BBQ", ""}, "Chocolate cake", ""},  // an empty last place: no code
      {{"", ""}, "Apple pie", ""},
      {{"Desserts", "", "Frozen"}, "", "DESE"},    // an empty place between says nothing
      {{"Cakes", "BBQ", "", "cake"}, "", "cake"},  // one before the last: the code
      {{"", "A-1"}, "", "A-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseRecipeCode(c.categories, c.title), c.code) << c.title;
}

TEST(RecipeNumbersTest, AfterTheHighestThenTheLowestFree) {
  RecipeNumbers numbers;
  EXPECT_EQ(numbers.Take(), 1);
  RecipeNumbers used;
  for (int n : {3, 9998, 5}) used.MarkUsed(n);
  EXPECT_EQ(used.Take(), 9999);
  EXPECT_EQ(used.Take(), 1);
  EXPECT_EQ(used.Take(), 2);
  EXPECT_EQ(used.Take(), 4);
  RecipeNumbers full;
  for (int n = 1; n <= 9999; ++n) full.MarkUsed(n);
  EXPECT_EQ(full.Take(), 0);
}

TEST(RecipeFittingTest, AnEmptyFirstPlaceIsABlankCat) {
  struct Case {
    std::vector<std::string> categories;
    std::string code, category, sub_category;
  } cases[] = {
      {{"", "Winter", "SOUP"}, "SOUP", "", "Winter"},
      {{"", "BBQ", ""}, "", "", "BBQ"},
      {{"Pies", "", "Fruit"}, "PIE", "Pies", "Fruit"},
      {{"Soups", "Winter", "Hot", ""}, "", "Soups", "Winter"},
      {{"Cakes", "BBQ", "", "cake"}, "cake", "Cakes", "BBQ"},
      {{"", "soup"}, "soup", "", ""},
  };
  for (const Case& c : cases) {
    ExchangeRecipe source;
    source.title = "Pie";
    source.categories = c.categories;
    FittedRecipe f = FitRecipe(source);
    EXPECT_EQ(f.recipe.code, c.code) << c.categories.size();
    EXPECT_EQ(f.recipe.category, c.category) << c.categories.size();
    EXPECT_EQ(f.recipe.sub_category, c.sub_category) << c.categories.size();
  }
}

TEST(RecipeFittingTest, CutsOnlyWhereItMustAndSaysWhat) {
  ExchangeRecipe source;
  source.title = std::string(48, 't') + "END";
  source.categories = {"Desserts", "Frozen", "Summer", "MISC", "Party"};
  source.author = "A. Cook";
  source.yield = "6 Servings";
  source.ingredients = {"1 c cream whipped until it holds soft peaks, then chilled", "sugar"};
  source.paragraphs = {"Whip.", "Freeze."};
  FittedRecipe f = FitRecipe(source);
  EXPECT_EQ(f.recipe.code, "MISC");
  EXPECT_EQ(f.recipe.name, std::string(48, 't') + "EN");
  EXPECT_EQ(f.recipe.category, "Desserts");
  EXPECT_EQ(f.recipe.sub_category, "Frozen");
  EXPECT_EQ(f.recipe.author, "A. Cook");
  EXPECT_EQ(f.recipe.ingredients[0], "1 c cream whipped until it holds soft");  // runs on
  EXPECT_EQ(f.recipe.ingredients[1], "peaks, then chilled");
  EXPECT_EQ(f.recipe.ingredients[2], "sugar");
  EXPECT_EQ(f.recipe.instructions[0], "Whip.");  // a paragraph to a line, as they fit
  EXPECT_EQ(f.recipe.instructions[1], "Freeze. Yield: 6 Servings.");
  EXPECT_EQ(f.losses,
            (std::vector<std::string>{"title cut to 50 characters, lost \"D\"",
                                      "categories past the second not kept: Summer, Party"}));

  ExchangeRecipe big;
  for (int i = 0; i < 20; ++i) big.ingredients.push_back("item " + std::to_string(i + 1));
  big.paragraphs = {std::string(700, 'x')};
  f = FitRecipe(big);
  EXPECT_EQ(f.recipe.ingredients[15], "item 16");
  EXPECT_EQ(f.losses,
            (std::vector<std::string>{
                "4 ingredient lines past the 16th not kept, from \"item 17\"",
                "instructions cut, lost \"" + std::string(40, 'x') + "...\" (76 characters)"}));
}

TEST(RecipeKeysTest, ADuplicateHasTheSameNameCodeAndIngredientsLetterCaseAside) {
  Recipe soup;
  soup.name = "Leek Soup";
  soup.code = "SOUP";
  soup.category = "Soups";
  soup.ingredients[0] = "2 leeks";
  soup.ingredients[1] = "1 l stock";
  RecipeKeys keys;
  EXPECT_TRUE(keys.Add(soup));
  EXPECT_FALSE(keys.Add(soup));
  Recipe same = soup;
  same.name = "LEEK soup   ";
  same.category = "Starters";  // the other fields may differ
  same.author = "Someone";
  same.instructions[0] = "Simmer.";
  same.ingredients[0] = "";  // blank lines aside, the lines in order
  same.ingredients[1] = "   ";
  same.ingredients[5] = "2 Leeks  ";
  same.ingredients[6] = "1 L stock";
  EXPECT_FALSE(keys.Add(same));
  Recipe other = soup;
  other.ingredients[1] = "1 l water";
  EXPECT_TRUE(keys.Add(other));
  Recipe swapped = soup;
  std::swap(swapped.ingredients[0], swapped.ingredients[1]);
  EXPECT_TRUE(keys.Add(swapped));
  // The parts never run together: "Leek Sou" + "PSOU" is not "Leek Soup" + "SOU".
  Recipe a = soup, b = soup;
  a.name = "Leek Sou";
  a.code = "PSOU";
  b.code = "SOU";
  EXPECT_TRUE(keys.Add(a));
  EXPECT_TRUE(keys.Add(b));
  Recipe long_name = soup;  // past any room kept from the keys before
  long_name.name = std::string(50, 'n');
  for (std::string& line : long_name.ingredients) line = std::string(39, 'i');
  EXPECT_TRUE(keys.Add(long_name));
  EXPECT_TRUE(keys.Add(Recipe()));
  EXPECT_FALSE(keys.Add(long_name));
  EXPECT_FALSE(keys.Add(soup));
}

}  // namespace
}  // namespace quillaby
