// The shopping list: the ingredient lines of several recipes merged into
// one line per ingredient. Lines name the same ingredient when their names
// are equal with letter case, accents and a plural set aside ("2 Onions;
// chopped" and "1 onion, sliced"); the preparation is not part of the name.
// Amounts in units that add up (teaspoons to gallons, ounces and pounds,
// grams and kilograms, millilitres and litres, counts, or one and the same
// other unit) are added, and the sums written as a cook writes them (see
// CooksMeasure); the rest stand side by side ("1 lb + 2 cups flour"). Lines
// that were not read are listed apart, each with its recipe; none is
// dropped.
#ifndef QUILLABY_APP_COOKING_SHOPPING_LIST_H_
#define QUILLABY_APP_COOKING_SHOPPING_LIST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cooking/amount.h"
#include "app/cooking/ingredient_line.h"
#include "app/cooking/unit.h"

namespace quillaby {

// One recipe's part of the list: its ingredient lines (code page 437) and
// the factor they are scaled by.
struct ShoppingRecipe {
  std::vector<std::string> lines;
  double factor = 1;
};

// One sum of amounts that add up.
struct ShoppingQuantity {
  Amount amount;
  const Unit* unit = nullptr;  // nullptr or a count: a number of things
  std::optional<PackageSize> package;
};

struct ShoppingItem {
  std::string key;                           // the folded, singular name the lines share
  std::string ingredient;                    // the name as one of its lines writes it
  std::vector<ShoppingQuantity> quantities;  // in the order first met
  std::vector<int> recipes;                  // indexes into the recipes, in order
};

struct UnreadIngredient {
  std::string text;
  int recipe = 0;  // index into the recipes
};

struct ShoppingList {
  std::vector<ShoppingItem> items;       // by key
  std::vector<UnreadIngredient> unread;  // in recipe and line order
};

ShoppingList MergeShoppingList(const std::vector<ShoppingRecipe>& recipes, UnitSystem units);

// An item as a line of the list: "3 Onions", "1 lb + 2 cups flour",
// "2 (14 oz) cans tomatoes".
std::string ShoppingItemText(const ShoppingItem& item);

// The folded, singular form of an ingredient's name: "Onions" -> "onion",
// "Gruyère" -> "gruyere", "Cherries" -> "cherry".
std::string IngredientKey(std::string_view name);

}  // namespace quillaby

#endif  // QUILLABY_APP_COOKING_SHOPPING_LIST_H_
