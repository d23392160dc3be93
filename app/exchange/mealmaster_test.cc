/*
 * Checks the MealMaster reader and writer by comparing exact text and fields, then by sending the
 * writer's output back through the reader. Read is the path the reading tests share: a string goes
 * through a line splitter into the reader, whose sink gathers the recipes. Round trips go on from
 * there through FitRecipe, which turns a read recipe into the fixed slots of a Recipe, and then
 * write it a second time. Most tests walk a local table of cases and attach the case's text to a
 * failure, so a new case usually needs only a table row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/exchange/line_splitter.h"
#include "app/exchange/mealmaster_layout.h"
#include "app/exchange/mealmaster_reader.h"
#include "app/exchange/mealmaster_writer.h"
#include "app/exchange/recipe_fitting.h"
#include "app/exchange/text_wrap.h"

namespace quillaby {
namespace {

// What one run of the reader left behind. After a failure, recipes still holds those handed over
// before it, so ok has to be looked at as well.
struct ReadResult {
  std::vector<ExchangeRecipe> recipes;
  ReadError error;
  bool ok = false;
  int transliterated = 0;
};

ReadResult Read(const std::string& text) {
  ReadResult result;
  // The sink writes into result through a reference and returns true each time, so a false from
  // the reader here means an error and not a sink that had enough.
  MealMasterReader reader([&](ExchangeRecipe&& r) {
    result.recipes.push_back(std::move(r));
    return true;
  });
  // The splitter gets the reader's own line limit, so both agree on which line is too long.
  LineSplitter lines(kMealMasterMaxLine,
                     [&](std::string_view line, int n) { return reader.AddLine(line, n); });
  // The order matters: reader.Finish() ends a recipe that has no footer, so it may run only once
  // the splitter has handed over its last line. The && stops at the first failure, which keeps a
  // refused text from being finished as if it were whole.
  result.ok = lines.Feed(text) && lines.Finish() && reader.Finish();
  // The splitter's error is taken when it has one. Otherwise the refusal, if there was one, came
  // from the reader, as it does for a NUL byte.
  result.error = lines.error().message.empty() ? reader.error() : lines.error();
  result.transliterated = reader.transliterated();
  return result;
}

// Two recipes in the two header styles, with text before, between and after.
constexpr char kTwoRecipes[] =
    "From the club newsletter\r\n"
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
    "\r\n"
    "      Title: Apple Pie\r\n"
    " Categories: Pies, Desserts, Fruit\r\n"
    "      Yield: 8 Servings\r\n"
    "\r\n"
    "      2 c  flour\r\n"
    "  1 1/2 ts salt\r\n"
    "      1    egg, beaten with a little water\r\n"
    "           -until smooth\r\n"
    "-----------------------------FILLING-----------------------------\r\n"
    "      6 lg apples                              1 c  sugar\r\n"  // the right column at 42
    "      1 T  cinnamon                           2 T  butter\r\n"  // and at 41
    "\r\n"
    "  Mix the flour and salt. Roll out the pastry\r\n"
    "  and line a pie dish.\r\n"
    "\r\n"
    "  Bake at 200 C for 45 minutes.\r\n"
    "\r\n"
    "  Source: Aunt Mary\r\n"
    "MMMMM\r\n"
    "\r\n"
    "Some chatter between recipes.\r\n"
    "---------- Recipe via Meal-Master (tm) v8.02\r\n"
    "\r\n"
    "      Title: Lemonade\r\n"
    " Categories:\r\n"
    "   Servings:  4\r\n"
    "\r\n"
    "      4    lemons\r\n"
    "           water\r\n"
    "\r\n"
    "  Squeeze, stir, chill.\r\n"
    "-----\r\n"
    "The end.\r\n";

TEST(MealMasterReaderTest, ReadsBothHeaderStylesAndBothIngredientLayouts) {
  ReadResult r = Read(kTwoRecipes);
  ASSERT_TRUE(r.ok) << r.error.message;
  ASSERT_EQ(r.recipes.size(), 2u);
  const ExchangeRecipe& pie = r.recipes[0];
  // A recipe's line is that of its header, counted from 1 over the whole text: the newsletter line
  // is 1, so this header is 2.
  EXPECT_EQ(pie.line, 2);
  EXPECT_EQ(pie.title, "Apple Pie");
  EXPECT_EQ(pie.categories, (std::vector<std::string>{"Pies", "Desserts", "Fruit"}));
  EXPECT_EQ(pie.yield, "8 Servings");
  // Three joins show here: "-until smooth" runs on into the egg line with one blank, the dashed
  // heading becomes "FILLING:", and in a two-column line the left cell comes before the right, so
  // apples precede sugar. Columns padded with several blanks come back with one between the parts.
  EXPECT_EQ(pie.ingredients,
            (std::vector<std::string>{
                "2 c flour", "1 1/2 ts salt", "1 egg, beaten with a little water until smooth",
                "FILLING:", "6 lg apples", "1 c sugar", "1 T cinnamon", "2 T butter"}));
  // The Source line ends the paragraph before it and goes to the author alone, so it must not turn
  // up as a third paragraph.
  EXPECT_EQ(pie.paragraphs, (std::vector<std::string>{
                                "Mix the flour and salt. Roll out the pastry and line a pie dish.",
                                "Bake at 200 C for 45 minutes."}));
  EXPECT_EQ(pie.author, "Aunt Mary");
  const ExchangeRecipe& lemonade = r.recipes[1];
  EXPECT_EQ(lemonade.line, 25);
  EXPECT_EQ(lemonade.title, "Lemonade");
  EXPECT_TRUE(lemonade.categories.empty());
  // A "Servings:" line holds just the number, so the reader adds the word: "4" becomes "4
  // Servings". A "Yield:" value is kept as written.
  EXPECT_EQ(lemonade.yield, "4 Servings");
  EXPECT_EQ(lemonade.ingredients, (std::vector<std::string>{"4 lemons", "water"}));
  EXPECT_EQ(lemonade.paragraphs, (std::vector<std::string>{"Squeeze, stir, chill."}));
}

// With quantity in columns 1-7, "hd" fits the unit's columns 9-10 and is kept because a quantity
// stands before it. "pkg" spills into column 11, so it is read as the start of the text. Without a
// quantity, "hd lettuce" is no ingredient and falls to the directions. The 23 blanks appended to
// an 18-character cell make 41, which puts the right cell at column 42.
TEST(MealMasterReaderTest, IngredientsAreKnownByTheirColumnsWhateverTheUnit) {
  struct Case {
    std::vector<std::string> lines;  // after the title
    std::vector<std::string> ingredients;
    std::vector<std::string> paragraphs;
    // A note is expected just where directions follow an ingredient with no blank line between.
    // The case with mixed column layouts has none, since no ingredient had been read when its
    // directions began.
    std::vector<std::string> notes;
  } cases[] = {
      {{"      1 hd Lettuce", "      2 c  cream", "Wash the lettuce well.", "", "  Toss."},
       {"1 hd Lettuce", "2 c cream"},
       {"Wash the lettuce well.", "Toss."},
       {"line 6 \"Wash the lettuce well.\" ends the ingredients without a blank line; read as "
        "instructions"}},
      {{"      1 pkg yeast", "      2 lrg eggs", "      3 sprig thyme", "", "  Mix."},
       {"1 pkg yeast", "2 lrg eggs", "3 sprig thyme"},
       {"Mix."},
       {}},
      // the layout written when every unit is one letter or none: text from column 11
      {{"      2 c double cream", "      1   onion", "    1/2 t salt", "          pepper", "",
        "  Stir."},
       {"2 c double cream", "1 onion", "1/2 t salt", "pepper"},
       {"Stir."},
       {}},
      // an unknown unit needs a quantity; directions that do not fit the columns
      {{"        hd lettuce", "", "  325 F for an hour and a half."},
       {},
       {"hd lettuce", "325 F for an hour and a half."},
       {}},
      {{std::string("      1 hd Lettuce").append(23, ' ') + "      1 bn radishes",
        std::string("      2 sprig mint").append(23, ' ') + "      1 c  peas"},
       {"1 hd Lettuce", "1 bn radishes", "2 sprig mint", "1 c peas"},
       {},
       {}},
      // the quantity's columns widened by two for a long amount, every
      // other column moved with them, in each block of the recipe
      {{"  1 1/2-2 c  flour", "        2    eggs", "             -beaten", "      1/2 t  salt", "",
        "    1 1/2 c  sugar", "", "  Mix."},
       {"1 1/2-2 c flour", "2 eggs beaten", "1/2 t salt", "1 1/2 c sugar"},
       {"Mix."},
       {}},
      // ... but not when a line of the block keeps the usual columns
      {{"  1 1/2-2 c  flour", "      1 c  sugar", "", "  Mix."},
       {},
       {"1 1/2-2 c  flour 1 c  sugar", "Mix."},
       {}},
  };
  for (const Case& c : cases) {
    std::string text = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: T\n\n";
    for (const std::string& line : c.lines) text += line + "\n";
    text += "MMMMM\n";
    ReadResult r = Read(text);
    ASSERT_TRUE(r.ok) << r.error.message;
    ASSERT_EQ(r.recipes.size(), 1u);
    EXPECT_EQ(r.recipes[0].ingredients, c.ingredients) << c.lines[0];
    EXPECT_EQ(r.recipes[0].paragraphs, c.paragraphs) << c.lines[0];
    EXPECT_EQ(r.recipes[0].notes, c.notes) << c.lines[0];
  }
}

// The encoding is guessed for each line by itself. The title is well-formed UTF-8 and is
// converted; the lone byte 0x82 in the categories is not, so that line is kept as code page 437.
TEST(MealMasterReaderTest, Utf8LinesAreTransliteratedAndCp437LinesKept) {
  std::string text =
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
      "      Title: Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 \xE2\x82\xAC\n"  // UTF-8, with a euro sign
      " Categories: Caf\x82\n"                                            // code page 437 é
      "MMMMM\n";
  ReadResult r = Read(text);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.recipes.size(), 1u);
  // The last "e" starts a literal of its own, as it is spelled \x65 in the input, because a hex
  // escape would otherwise take it in as one more digit.
  EXPECT_EQ(r.recipes[0].title,
            "Cr\x8A"
            "me br\x96l\x82"
            "e EUR");
  EXPECT_EQ(r.recipes[0].categories, std::vector<std::string>{"Caf\x82"});
  // The count goes by characters replaced, not by letters written: the euro sign became "EUR" and
  // counts once, while the accented letters have code page 437 bytes and count nothing.
  EXPECT_EQ(r.transliterated, 1);
}

// The first text stops right after its header, so Finish() ends a recipe of no lines at all. The
// second has blank lines and a footer. Both count as blank, the sink is not called, and neither is
// an error.
TEST(MealMasterReaderTest, AHeaderWithNothingUnderItIsNoRecipe) {
  for (const char* text : {"MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n",
                           "---------- Recipe via Meal-Master (tm) v8.05\n\n  \n-----\n"}) {
    ReadResult r = Read(text);
    EXPECT_TRUE(r.ok) << text;
    EXPECT_TRUE(r.recipes.empty()) << text;
  }
}

TEST(MealMasterReaderTest, HostileInputIsAnErrorNamingTheLine) {
  // 500 ingredients stay well under the limit of 2000 lines, so it is the limit of 100 ingredients
  // that must refuse this one, and that is checked only when the recipe ends.
  std::string many = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Big\n\n";
  for (int i = 0; i < 500; ++i) many += "      1    grain of rice\n";
  many += "MMMMM\n";
  // With no footer the reader would go on gathering lines; it gives up at the 2001st line after
  // the header instead of at the end of the text.
  std::string endless = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n";
  for (int i = 0; i < 3000; ++i) endless += "  more text\n";
  struct Case {
    // The binary case passes its length, 9, since a string made from the literal alone would end
    // at the NUL byte it is there to test.
    std::string text;
    // A bad line is named by its own number, but a recipe past a limit by its header's, which is 1
    // in both such cases.
    int line;
    std::string message;
  } cases[] = {
      {std::string("abc\n\x01\x02\0\x03\n", 9), 2, "binary data (byte 0x00), not a text file"},
      {"line one\n" + std::string(10 * 1024 * 1024, 'x') + "\n", 2,
       "a line longer than 65536 bytes"},
      {many, 1, "a recipe with 500 ingredient lines, more than 100"},
      {endless, 1, "a recipe longer than 2000 lines (no end line?)"},
  };
  for (const Case& c : cases) {
    ReadResult r = Read(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.line, c.line) << c.message;
    EXPECT_EQ(r.error.message, c.message);
  }
}

// The quantity has seven columns, so the eight digits of "12345678" do not fit and the whole
// ingredient goes into the text column. In "2-3 cups milk" the range fits but "cups" is no unit of
// the format, so it stays with the text. Text too long for its column goes on in a line marked
// "-".
TEST(MealMasterWriterTest, SplitsQuantityAndUnitOnlyWhereTheyParse) {
  struct Case {
    std::string ingredient;
    std::string lines;
  } cases[] = {
      {"2 c flour", "      2 c  flour\r\n"},
      {"1 1/2 ts salt", "  1 1/2 ts salt\r\n"},
      {"2 eggs", "      2    eggs\r\n"},
      {"3", "      3\r\n"},
      {"salt to taste", "           salt to taste\r\n"},
      {"12345678 g sugar", "           12345678 g sugar\r\n"},
      {"2-3 cups milk", "    2-3    cups milk\r\n"},
      {"1 lb minced beef, or lamb if you prefer it",
       "      1 lb minced beef, or lamb if you\r\n"
       "           -prefer it\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MealMasterIngredient(c.ingredient), c.lines) << c.ingredient;
}

// A recipe with the awkward parts the writer has to handle: a word cut in two between instruction
// slots 0 and 1 ("dou", "gh"), an ingredient that needs a second line, and empty slots between the
// apples and the butter. Several expected texts below are built on it, so a change here changes
// them too.
Recipe SampleRecipe() {
  Recipe r;
  r.number = 7;
  r.code = "PIE";
  r.category = "Pies";
  r.sub_category = "Fruit";
  r.name = "Apple Pie";
  r.author = "Aunt Mary";
  r.ingredients[0] = "2 c flour";
  r.ingredients[1] = "1 1/2 ts salt";
  r.ingredients[2] = "6 lg apples, peeled, cored and sliced";
  r.ingredients[9] = "butter";
  r.instructions[0] = "Mix the flour and salt, rub in the butter, add cold water until the dou";
  r.instructions[1] = "gh holds together. Roll out and line a dish.";
  return r;
}

TEST(MealMasterWriterTest, WritesTheRecipeInTheOneColumnLayout) {
  // The cut word comes out whole as "dough", the empty ingredient slots leave no gap before the
  // butter, and the yield falls back to "1 Recipe" because the instructions name none.
  EXPECT_EQ(MealMasterRecipe(SampleRecipe()),
            "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
            "\r\n"
            "      Title: Apple Pie\r\n"
            " Categories: Pies, Fruit, PIE\r\n"
            "      Yield: 1 Recipe\r\n"
            "\r\n"
            "      2 c  flour\r\n"
            "  1 1/2 ts salt\r\n"
            "      6 lg apples, peeled, cored and\r\n"
            "           -sliced\r\n"
            "           butter\r\n"
            "\r\n"
            "  Mix the flour and salt, rub in the butter, add cold water until the dough\r\n"
            "  holds together. Roll out and line a dish.\r\n"
            "\r\n"
            "  Source: Aunt Mary\r\n"
            "\r\n"
            "MMMMM\r\n"
            "\r\n");
  Recipe empty;  // no code either: the empty place after the comma says so
  // With nothing to put in them, the ingredients, directions and source are left out together with
  // their blank lines.
  EXPECT_EQ(MealMasterRecipe(empty),
            "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title:\r\n Categories: ,\r\n"
            "      Yield: 1 Recipe\r\n\r\nMMMMM\r\n\r\n");
}

// A comma inside a name is doubled and a single comma separates, so "a,", ",b" and "," give "a,,,
// ,,b, ,,". An empty last place leaves a comma with no blank after it, which makes {",", ""} into
// ",,,": one doubled comma, then the separator.
TEST(MealMasterCategoriesTest, CommasInsideAndEmptyPlacesComeBack) {
  struct Case {
    std::vector<std::string> categories;
    std::string list;
  } cases[] = {
      {{"Pies", "Fruit", "PIE"}, "Pies, Fruit, PIE"},
      {{"", "Winter", "SOUP"}, ", Winter, SOUP"},  // CAT's place kept
      {{"Soups", ""}, "Soups,"},                   // an empty last place
      {{"", ""}, ","},
      {{"Soups, stews", "MISC"}, "Soups,, stews, MISC"},  // a comma inside doubled
      {{"a,", ",b", ","}, "a,,, ,,b, ,,"},
      {{",", ""}, ",,,"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MealMasterCategoryList(c.categories), c.list);
    EXPECT_EQ(MealMasterCategories(c.list), c.categories) << c.list;
  }
  // As other programs write them.
  struct Read {
    // From here to the end of this test the local type hides the Read function, so a text cannot
    // be read here by that name.
    std::string list;
    std::vector<std::string> categories;
  } read[] = {
      {"  Pies ,Desserts,  Fruit  ", {"Pies", "Desserts", "Fruit"}},
      {"Pies,Fruit", {"Pies", "Fruit"}},
      {"   ", {}},
  };
  // Checked in one direction only, because the writer spaces its lists its own way: "Pies,Fruit"
  // would be written back as "Pies, Fruit".
  for (const Read& r : read) EXPECT_EQ(MealMasterCategories(r.list), r.categories) << r.list;
}

TEST(MealMasterWriterTest, WhatItWritesReadsBackToTheSameText) {
  Recipe full = SampleRecipe();
  // The second recipe has every ingredient and instruction slot in use, with each instruction slot
  // filled to its width by a single letter, so its directions have no blank at which a line could
  // be broken.
  full.name = std::string(50, 'N');
  full.category = "Sm\x94rg\x86sbord";  // code page 437 ö and å
  for (int i = 0; i < kRecipeIngredientLines; ++i) {
    full.ingredients[i] = std::to_string(i + 1) + " ts spice number " + std::to_string(i + 1);
  }
  for (int i = 0; i < kRecipeInstructionLines; ++i) {
    full.instructions[i] = std::string(static_cast<size_t>(InstructionWidth(i)), 'a' + i);
  }
  for (const Recipe& recipe : {SampleRecipe(), full}) {
    std::string first = MealMasterRecipe(recipe);
    ReadResult r = Read(first);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.recipes.size(), 1u);
    FittedRecipe fitted = FitRecipe(r.recipes[0]);
    // The first loss is looked up only when the check fails, and then there is one to show; an
    // empty list is not indexed.
    EXPECT_TRUE(fitted.losses.empty()) << fitted.losses[0];
    // The two texts are compared, not the recipes, since empty slots are not written: the sample's
    // butter leaves slot 9 and is read back as the fourth ingredient.
    EXPECT_EQ(MealMasterRecipe(fitted.recipe), first);
  }
}

// What a column reader takes for an amount and a unit at the start of a
// direction line: a number, a blank and a word of one or two letters.
bool ColumnReaderSeesAnIngredient(std::string_view line) {
  // The line must be at least two characters long, or substr throws.
  std::string text(line.substr(2));  // after the indent
  size_t blank = text.find(' ');
  // A leading blank would leave number empty, and number.back() below needs at least one
  // character.
  if (blank == std::string::npos || blank == 0) return false;
  std::string number = text.substr(0, blank);
  std::string rest = text.substr(blank + 1);
  std::string word = rest.substr(0, rest.find(' '));
  // The last character has to be a digit, so "325" and "1/2" count as amounts while the "1." of a
  // numbered step does not.
  bool digits = number.find_first_not_of("0123456789./-") == std::string::npos &&
                std::isdigit(static_cast<unsigned char>(number.back()));
  // Two letters are enough, so "2 to 3 hours" passes for an amount of 2 with the unit "to", just
  // as "325 F" does.
  bool letters = !word.empty() && word.size() <= 2 &&
                 std::all_of(word.begin(), word.end(), [](char c) { return std::isalpha(c); });
  return digits && letters;
}

TEST(MealMasterWriterTest, NoDirectionLineButTheFirstLooksLikeAnIngredient) {
  // At 63 characters this brings the numbers after it close to the end of a written line, where
  // wrapping could leave one at the start of the next.
  const std::string filler = "Put the dish in the oven, which should by now be hot enough, at";
  struct Case {
    std::string instructions;
  } cases[] = {
      {filler + " 325 F for an hour and a half, then let it rest."},
      {filler + " 2 to 3 hours, turning it 4 or 5 times."},
      {filler + "xxxxxxxx 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 a b"},
      {"2 to 3 hours in a slow oven."},  // a paragraph that begins so stays as it is
      {"1. Mix the flour and the salt. 2. Knead for ten minutes and leave it to rise."},
  };
  for (const Case& c : cases) {
    Recipe recipe;
    recipe.name = "Stew";
    std::string rest;
    std::vector<std::string> lines = WrapText(c.instructions, InstructionWidth, 8, &rest);
    // Text left over here would be missing from the recipe, and the case would then check less
    // than it says.
    ASSERT_TRUE(rest.empty());
    for (size_t i = 0; i < lines.size(); ++i) recipe.instructions[i] = lines[i];
    std::string text = MealMasterRecipe(recipe);
    // These recipes have no ingredients, so the first blank line after the yield leads straight to
    // the directions; the 4 skips its two line ends. With an ingredient in the recipe this would
    // find the ingredients instead.
    size_t start = text.find("\r\n\r\n", text.find("Yield:")) + 4;
    size_t end = text.find("\r\n\r\n", start);
    std::string_view directions = std::string_view(text).substr(start, end - start);
    bool first = true;
    while (!directions.empty()) {
      std::string_view line = directions.substr(0, directions.find("\r\n"));
      // The first line is let off because no earlier line has words that could be moved down in
      // front of its number.
      EXPECT_TRUE(first || !ColumnReaderSeesAnIngredient(line)) << line;
      first = false;
      // The last line has lost its line end to the cut at end, so its size plus 2 is more than is
      // left, and remove_prefix must not go past the end.
      directions.remove_prefix(std::min(directions.size(), line.size() + 2));
    }
    ReadResult r = Read(text);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.recipes.size(), 1u);
    // Moving words between lines must not change the text: once read and fitted, the instructions
    // fill the same slots with the same characters.
    EXPECT_EQ(FitRecipe(r.recipes[0]).recipe.instructions, recipe.instructions) << text;
  }
  // The words carried down keep the blanks between them.
  Recipe carried;
  carried.name = "Stew";
  std::string rest;
  std::vector<std::string> lines =
      WrapText("Then " + filler + " dd.  Bake 22 to 3 hours.", InstructionWidth, 8, &rest);
  for (size_t i = 0; i < lines.size(); ++i) carried.instructions[i] = lines[i];
  std::string text = MealMasterRecipe(carried);
  // A line starting "22 to" would look like an ingredient, so the words before it go down too, and
  // the two blanks after "dd." go with them.
  EXPECT_NE(text.find("\r\n  dd.  Bake 22 to 3 hours.\r\n"), std::string::npos) << text;
  ReadResult back = Read(text);
  ASSERT_EQ(back.recipes.size(), 1u);
  EXPECT_EQ(back.recipes[0].paragraphs, std::vector<std::string>{InstructionText(carried)});
}

TEST(MealMasterWriterTest, ParagraphsAreWrittenApart) {
  Recipe recipe;
  recipe.name = "Stew";
  recipe.instructions[0] = "Brown the meat.";
  recipe.instructions[1] = "2 to 3 hours in a slow oven.";  // would read as an amount
  recipe.instructions[2] = "Serve. Yield: 4 servings.";
  std::string text = MealMasterRecipe(recipe);
  // The yield is taken out of the instructions, without its full stop, and written at the head in
  // place of "1 Recipe".
  EXPECT_NE(text.find("      Yield: 4 servings\r\n"), std::string::npos) << text;
  // Slot 1 joins the paragraph of slot 0, because as the start of a paragraph its "2 to" would
  // have no words before it. "Serve." has no such trouble and gets a paragraph of its own.
  EXPECT_NE(text.find("\r\n\r\n  Brown the meat. 2 to 3 hours in a slow oven.\r\n\r\n"
                      "  Serve.\r\n\r\nMMMMM\r\n"),
            std::string::npos)
      << text;
  ReadResult r = Read(text);
  ASSERT_EQ(r.recipes.size(), 1u);
  Recipe back = FitRecipe(r.recipes[0]).recipe;
  EXPECT_EQ(back.instructions[0], "Brown the meat. 2 to 3 hours in a slow oven.");
  // Fitting puts the yield back as a sentence at the end of the instructions, so nothing is lost
  // by its move to the head.
  EXPECT_EQ(back.instructions[1], "Serve. Yield: 4 servings.");
}

TEST(MealMasterWriterTest, HeadingsAndTheYieldGoWhereTheFormatKeepsThem) {
  Recipe recipe = SampleRecipe();
  recipe.ingredients[3] = "FILLING:";
  recipe.ingredients[4] = "For the sauce:";
  recipe.ingredients[5] = "1 c sugar:";  // a quantity: not a heading
  // As a dashed line this would start a new recipe when read back.
  recipe.ingredients[6] = "Recipe via Meal-Master (tm) v8.05:";
  recipe.instructions[1] = "gh holds together. Roll out and line a dish. Yield: 1 pie.";
  std::string text = MealMasterRecipe(recipe);
  EXPECT_NE(text.find("      Yield: 1 pie\r\n"), std::string::npos) << text;
  // The colon is dropped in the dashed line and put back by the reader. The line is not taken for
  // the footer, which is "MMMMM" with nothing after it.
  EXPECT_NE(text.find("\r\nMMMMM-------------------------------FILLING"
                      "--------------------------------\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\nMMMMM----------------------------For the sauce"
                      "-----------------------------\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n      1 c  sugar:\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("line a dish.\r\n"), std::string::npos) << text;
  ReadResult r = Read(text);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.recipes.size(), 1u);
  FittedRecipe fitted = FitRecipe(r.recipes[0]);
  // The apples were written on two lines but come back as one ingredient, so the headings after
  // them keep their slots.
  EXPECT_EQ(fitted.recipe.ingredients[3], "FILLING:");
  EXPECT_EQ(fitted.recipe.ingredients[4], "For the sauce:");
  // Written as plain ingredient text, this does not begin with dashes, so the reader takes it for
  // no header and the recipe is not cut in two here.
  EXPECT_EQ(fitted.recipe.ingredients[6], recipe.ingredients[6]);
  EXPECT_TRUE(InstructionText(fitted.recipe).ends_with("a dish. Yield: 1 pie."));
  EXPECT_EQ(MealMasterRecipe(fitted.recipe), text);
}

TEST(MealMasterWriterTest, OneWriterForManyRecipesWritesEachAsAloneItWould) {
  // Long texts first, then short and empty ones, so that room kept from a
  // recipe before would show in the one after.
  Recipe full = SampleRecipe();
  for (int i = 0; i < kRecipeIngredientLines; ++i) {
    // Two characters short of the slot's width, with two short words at the end. The width must be
    // at least 6, since the subtraction is unsigned and would wrap round to a huge length.
    full.ingredients[i] = std::string(static_cast<size_t>(IngredientWidth(i)) - 6, 'x') + " y z";
  }
  for (int i = 0; i < kRecipeInstructionLines; ++i) {
    full.instructions[i] = std::string(static_cast<size_t>(InstructionWidth(i)), 'a' + i);
  }
  Recipe carried;
  // The amount and its "F" lie in different slots, so the writer has to join the slots before it
  // can see them as a pair, and it has a yield to take out as well.
  carried.instructions[0] = "Put the dish in the oven, which should by now be hot enough, at 325";
  carried.instructions[1] = "F for an hour. Yield: 2 pies.";
  Recipe odd = SampleRecipe();
  // A tab, a line end and a trailing blank inside fields, which the shared writer must treat just
  // as a fresh one does.
  odd.name = "Tab\there";
  odd.author = "Line\r\nend ";
  odd.ingredients[3] = "FILLING:";
  // The full recipe comes twice, the second time right before an empty one, so text left in the
  // writer would show in the shortest output there is.
  std::vector<Recipe> recipes = {full, carried, SampleRecipe(), Recipe(), odd, full, Recipe()};
  MealMasterWriter writer;
  std::string together;
  std::string alone;
  for (const Recipe& recipe : recipes) {
    // Append adds to what is already there and together is not cleared between recipes, so the one
    // comparison at the end covers them all, in order.
    writer.Append(recipe, &together);
    alone += MealMasterRecipe(recipe);
  }
  EXPECT_EQ(together, alone);
}

}  // namespace
}  // namespace quillaby
