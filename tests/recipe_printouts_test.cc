// The card block that tests/lib/recipe_printouts.cc builds for the printing
// tests, held against the card written out by hand: the helper builds the
// card line by line as the printout does, so a fault shared by both would
// pass every printing test unseen.
#include "tests/lib/recipe_printouts.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

// Both arguments of Sample can be seen in the expected card: 7 is right-aligned after "Recipe No."
// and ends the recipe name, and "MAIN DISHES" stands after "Main Category--". A change to the
// sample's wording in the helper has to be repeated here by hand.
TEST(RecipePrintoutsTest, TheCardBlockIsTheLiteralCard) {
  // Ingredient row i pairs i with i + 8, so row 2 holds 2 and 10. The right-hand numbers are
  // right-aligned: "9" starts one column later than "10", which keeps the ingredient names under
  // each other. Each text line is padded with blanks up to the closing bar, and the two "="
  // borders run across the bar's column as well, so all lines have the same width.
  const std::vector<std::string> card = {
      "===============================================================================",
      "                    Recipe Printout                                            |",
      "Recipe No.     7   CODE-- MEAT                                                 |",
      "Main Category-- MAIN DISHES                                                    |",
      "Sub-Category--- BEEF                                                           |",
      "Recipe Name---- Pot roast no. 7                                                |",
      "Ingredient's:                                                                  |",
      "1 ingredient 1                             9 ingredient 9                      |",
      "2 ingredient 2                            10 ingredient 10                     |",
      "3 ingredient 3                            11 ingredient 11                     |",
      "4 ingredient 4                            12 ingredient 12                     |",
      "5 ingredient 5                            13 ingredient 13                     |",
      "6 ingredient 6                            14 ingredient 14                     |",
      "7 ingredient 7                            15 ingredient 15                     |",
      "8 ingredient 8                            16 ingredient 16                     |",
      " Author of recipe:  A. Cook                                                    |",
      "Recipe:                                                                        |",
      "Step 1 of the method.                                                          |",
      "Step 2 of the method.                                                          |",
      "Step 3 of the method.                                                          |",
      "Step 4 of the method.                                                          |",
      "Step 5 of the method.                                                          |",
      "Step 6 of the method.                                                          |",
      "Step 7 of the method.                                                          |",
      "Step 8 of the method.                                                          |",
      "===============================================================================",
  };
  // Comparing whole vectors checks the number of lines and their order as well as the text,
  // trailing blanks included. A line missing from the helper's block therefore fails here even
  // when all the others match.
  EXPECT_EQ(CardLines(Sample(7, "MAIN DISHES")), card);
}

}  // namespace
}  // namespace quillaby
