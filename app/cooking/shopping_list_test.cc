/*
 * Checks the merging of recipes into a shopping list and the keys that decide which lines belong
 * together. Lines flattens a list into strings, items first and unread lines after them, so a
 * single comparison covers the text, the order and the recipe indexes. The merging cases run
 * MergeShoppingList and ShoppingItemText together, which means a failure can come from the adding,
 * the choice of unit or the wording. The keys have a table of their own that calls IngredientKey
 * directly.
 */
#include "app/cooking/shopping_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillaby {
namespace {

// The list as lines "TEXT <- recipe indexes", then "apart: TEXT <- index".
std::vector<std::string> Lines(const ShoppingList& list) {
  std::vector<std::string> out;
  for (const ShoppingItem& item : list.items) {
    // The arrow separates the item's text from its recipe indexes, so a recipe listed twice or
    // left out shows up as a different string.
    std::string line = ShoppingItemText(item) + " <-";
    for (int r : item.recipes) line += " " + std::to_string(r);
    out.push_back(line);
  }
  for (const UnreadIngredient& u : list.unread) {
    out.push_back("apart: " + u.text + " <- " + std::to_string(u.recipe));
  }
  return out;
}

using Recipes = std::vector<ShoppingRecipe>;
using Expected = std::vector<std::string>;

// Each recipe is written as its lines followed by its factor, and the indexes after the arrow are
// its position in that list.
TEST(ShoppingListTest, MergesTheSameIngredient) {
  struct Case {
    const char* what;
    Recipes recipes;
    UnitSystem units;
    Expected lines;
  };
  constexpr UnitSystem kAsWritten = UnitSystem::kAsWritten;
  // In the spoons and cups case 1 c, 2 T and 6 ts are 236.6 + 29.6 + 29.6 = 295.7 ml, or 1 1/4
  // cups. In the metric milk case 236.6 + 250 = 486.6 ml rounds to the nearest 25, giving 475. For
  // the scaled sugar, 33.3 + 50 = 83.3 g rounds to the nearest 5, giving 85; rounding each line
  // before adding could end elsewhere. Expected items stand in key order, so butter comes before
  // stock whatever the recipe's order.
  const Case cases[] = {
      {"case, plural and preparation set aside",
       {{{"2 Onions; chopped"}, 1}, {{"1 onion, sliced"}, 1}},
       kAsWritten,
       {"3 Onions <- 0 1"}},
      {"accents set aside",
       {{{"1 c Gruy\x8Are, grated"}, 1}, {{"1/2 c gruyere"}, 1}},
       kAsWritten,
       {"1 1/2 cups Gruy\x8Are <- 0 1"}},
      {"spoons and cups add up, in the largest unit that holds one",
       {{{"1 c sugar", "2 T sugar"}, 1}, {{"6 ts sugar"}, 1}},
       kAsWritten,
       {"1 1/4 cups sugar <- 0 1"}},
      {"small amounts stay in small units",
       {{{"1 ts salt"}, 1}, {{"1/2 ts salt"}, 1}},
       kAsWritten,
       {"1 1/2 tsp salt <- 0 1"}},
      {"ounces and pounds",
       {{{"8 oz cheddar"}, 1}, {{"1 lb cheddar"}, 1}},
       kAsWritten,
       {"1 1/2 lb cheddar <- 0 1"}},
      {"grams and kilograms as decimals",
       {{{"750 g flour"}, 1}, {{"1.5 kg flour"}, 1}},
       kAsWritten,
       {"2.25 kg flour <- 0 1"}},
      {"millilitres and litres",
       {{{"250 ml milk"}, 1}, {{"500 ml milk"}, 1}},
       kAsWritten,
       {"750 ml milk <- 0 1"}},
      {"a sum in the unit it reads best in",
       {{{"3 ts sugar"}, 1}, {{"1 T sugar"}, 1}},
       kAsWritten,
       {"2 tbsp sugar <- 0 1"}},
      {"a sum moves up from the only unit written",
       {{{"3 ts salt"}, 1}, {{"3 ts salt"}, 1}, {{"2 c stock"}, 1}, {{"2 c stock"}, 1}},
       kAsWritten,
       {"2 tbsp salt <- 0 1", "1 quart stock <- 2 3"}},
      {"one line as written stays as written",
       {{{"6 c stock", "4 T butter", "1234 g flour"}, 1}},
       kAsWritten,
       {"4 tbsp butter <- 0", "1234 g flour <- 0", "6 cups stock <- 0"}},
      {"scaled sums rounded as a cook writes them",
       {{{"100 g sugar"}, 1.0 / 3}, {{"50 g sugar"}, 1}, {{"1 ts salt"}, 3}},
       kAsWritten,
       {"1 tbsp salt <- 2", "85 g sugar <- 0 1"}},
      {"weight and volume side by side",
       {{{"1 lb flour"}, 1}, {{"2 c flour"}, 1}},
       kAsWritten,
       {"1 lb + 2 cups flour <- 0 1"}},
      {"US and metric side by side unless converted",
       {{{"1 c milk"}, 1}, {{"250 ml milk"}, 1}},
       kAsWritten,
       {"1 cup + 250 ml milk <- 0 1"}},
      {"converted to metric they add up",
       {{{"1 c milk"}, 1}, {{"250 ml milk"}, 1}},
       UnitSystem::kMetric,
       {"475 ml milk <- 0 1"}},
      {"sizes count as things, other units only with themselves",
       {{{"2 md onions", "1 cn tomatoes"}, 1}, {{"1/2 sm onion", "2 cans tomatoes"}, 1}},
       kAsWritten,
       {"2 1/2 onions <- 0 1", "3 cans tomatoes <- 0 1"}},
      {"package sizes kept apart",
       {{{"1 (14 oz) can tomatoes"}, 1}, {{"1 (28 oz) can tomatoes", "1 (14 oz) can tomatoes"}, 1}},
       kAsWritten,
       {"2 (14 oz) cans + 1 (28 oz) can tomatoes <- 0 1"}},
      {"package sizes converted, then the same size adds up",
       {{{"1 (14 oz) can tomatoes"}, 1}, {{"1 (400 g) can tomatoes", "1 (28 oz) can tomatoes"}, 1}},
       UnitSystem::kMetric,
       {"2 (400 g) cans + 1 (800 g) can tomatoes <- 0 1"}},
      {"ranges add up",
       {{{"3-4 potatoes"}, 1}, {{"2 potatoes"}, 1}},
       kAsWritten,
       {"5-6 potatoes <- 0 1"}},
      {"scaled first", {{{"2 eggs"}, 2}, {{"1 egg"}, 0.5}}, kAsWritten, {"4 1/2 eggs <- 0 1"}},
      {"the singular for one",
       {{{"1/2 lemons"}, 1}, {{"1/2 lemon"}, 1}},
       kAsWritten,
       {"1 lemon <- 0 1"}},
      {"one recipe named once, by key order",
       {{{"2 T butter", "1 c walnuts", "1 T butter, soft"}, 1}},
       kAsWritten,
       {"3 tbsp butter <- 0", "1 cup walnuts <- 0"}},
      {"unread lines apart, none dropped",
       {{{"salt to taste", "", "2 eggs"}, 1}, {{"FOR THE SAUCE:", "1 egg"}, 1}},
       kAsWritten,
       {"3 eggs <- 0 1", "apart: salt to taste <- 0", "apart: FOR THE SAUCE: <- 1"}},
  };
  for (const Case& c : cases) {
    // Whole vectors are compared, so an extra, missing or misplaced line fails the case too.
    EXPECT_EQ(Lines(MergeShoppingList(c.recipes, c.units)), c.lines) << c.what;
  }
}

// Two names share an item exactly when these keys are equal, so a changed key changes which lines
// merge.
TEST(ShoppingListTest, KeysSetCaseAccentsAndPluralAside) {
  struct Case {
    const char* name;
    const char* key;
  };
  // Only the last word is made singular, runs of blanks shrink to one and a hyphen counts as a
  // blank. glass and couscous end in s without being plurals and must stay whole. One literal is
  // split in two because a hex escape takes every hex digit that follows, and the e after \xE1
  // would be read as part of it.
  const Case cases[] = {
      {"Onions", "onion"},
      {"Cherries", "cherry"},
      {"tomatoes", "tomato"},
      {"Gruy\x8Are", "gruyere"},
      {"bunches", "bunch"},
      {"glass", "glass"},
      {"couscous", "couscous"},
      {"Tart  Apples", "tart apple"},
      {"self-raising flour", "self raising flour"},
      {"Stra\xE1"
       "e",
       "strasse"},
      {"eggs", "egg"},
  };
  for (const Case& c : cases) EXPECT_EQ(IngredientKey(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace quillaby
