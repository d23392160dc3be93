#include "app/find/show_command.h"

#include <gtest/gtest.h>

namespace quillaby {
namespace {

// A package size is converted with the rest: in the unit's column when a
// unit follows it, else at the start of the ingredient.
TEST(ShowCommandTest, PackageSizesConvertInTheirColumn) {
  Recipe recipe;
  recipe.number = 12;
  recipe.name = "Tomato Soup";
  recipe.ingredients[0] = "2 (14 oz) cans tomatoes";
  recipe.ingredients[1] = "1 (28 oz) crushed tomatoes";
  recipe.ingredients[2] = "2 c stock";
  recipe.ingredients[3] = "salt to taste";
  EXPECT_EQ(RecipePage(recipe, 1, UnitSystem::kMetric, 0),
            "Tomato Soup\n"
            "Recipe 12\n"
            "Amounts in metric measures\n"
            "\n"
            "Ingredients\n"
            "    2 (400 g) cans tomatoes\n"
            "    1              (800 g) crushed tomatoes\n"
            "  475 ml           stock\n"
            "                   salt to taste\n");
  EXPECT_EQ(RecipePage(recipe, 1, UnitSystem::kAsWritten, 0),
            "Tomato Soup\n"
            "Recipe 12\n"
            "\n"
            "Ingredients\n"
            "  2 (14 oz) cans tomatoes\n"
            "  1              (28 oz) crushed tomatoes\n"
            "  2 c            stock\n"
            "                 salt to taste\n");
}

}  // namespace
}  // namespace quillaby
