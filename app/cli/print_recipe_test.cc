#include "app/cli/print_recipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillaby {
namespace {

std::vector<std::pair<std::string, std::string>> Split(const TypesetRecipe& recipe) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const TypesetIngredient& i : recipe.ingredients) lines.push_back({i.amount, i.text});
  return lines;
}

// Amounts with their units stand apart from the rest of the line; a line
// the amount reader does not read stays whole; blank lines are left out.
TEST(PrintRecipeTest, IngredientsSplitAtTheirAmounts) {
  Recipe recipe;
  recipe.ingredients[0] = "2 md onions, chopped";
  recipe.ingredients[1] = "1 (14 oz) can tomatoes";
  recipe.ingredients[3] = "salt to taste";
  recipe.ingredients[4] = "  1 1/2 c  flour";
  recipe.ingredients[15] = "\xab ts pepper";  // code page 437 one half
  const std::vector<std::pair<std::string, std::string>> written = {{"2 md", "onions, chopped"},
                                                                    {"1 (14 oz) can", "tomatoes"},
                                                                    {"", "salt to taste"},
                                                                    {"1 1/2 c", "flour"},
                                                                    {"½ ts", "pepper"}};
  EXPECT_EQ(Split(PrintedRecipe(recipe, 1)), written);
  const std::vector<std::pair<std::string, std::string>> doubled = {{"4 md", "onions, chopped"},
                                                                    {"2 (14 oz) can", "tomatoes"},
                                                                    {"", "salt to taste"},
                                                                    {"3 c", "flour"},
                                                                    {"1 ts", "pepper"}};
  EXPECT_EQ(Split(PrintedRecipe(recipe, 2)), doubled);
  EXPECT_EQ(PrintedEntry(recipe).main_ingredient, "onions");
}

// Lines run together into a paragraph (a full line runs on into the next
// without a blank); a blank line ends the paragraph.
TEST(PrintRecipeTest, InstructionLinesBecomeParagraphs) {
  Recipe recipe;
  recipe.name = "Cr\x8ame br\x96l\x82\x65";  // code page 437 accents
  recipe.instructions[0] = "Heat the oven.";
  recipe.instructions[1] = "Beat the eggs " + std::string(79 - 14 - 4, 'x') + "very";
  recipe.instructions[2] = "well.";
  recipe.instructions[4] = "Serve cold.";
  const TypesetRecipe printed = PrintedRecipe(recipe, 1);
  EXPECT_EQ(printed.name, "Crème brûlée");
  EXPECT_EQ(printed.paragraphs, (std::vector<std::string>{"Heat the oven. Beat the eggs " +
                                                              std::string(61, 'x') + "verywell.",
                                                          "Serve cold."}));
}

}  // namespace
}  // namespace quillaby
