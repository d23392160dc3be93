// IngredientLine: one ingredient line of a recipe read as people write it
// in the table's 39 characters:
//
//   AMOUNT [(PACKAGE)] [UNIT] INGREDIENT [; or , PREPARATION]
//   "2 md onions, chopped"   "1 (14 oz) can tomatoes"   "250g flour"
//
// A line that does not start with an amount or has no ingredient after it
// ("salt to taste", "FOR THE SAUCE:", "2") is not read: it stays whole in
// `text`, and nothing is guessed from it.
#ifndef QUILLABY_APP_COOKING_INGREDIENT_LINE_H_
#define QUILLABY_APP_COOKING_INGREDIENT_LINE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/cooking/amount.h"
#include "app/cooking/unit.h"

namespace quillaby {

struct PackageSize {
  Amount amount;
  const Unit* unit = nullptr;  // nullptr when the size has none ("(2)")
  // Where "(14 oz)" is in the line's text, its parentheses included.
  size_t begin = 0;
  size_t end = 0;
};

struct IngredientLine {
  std::string text;  // the line as written, trailing blanks removed
  bool read = false;
  Amount amount;
  const Unit* unit = nullptr;  // nullptr: none named ("3 eggs")
  std::optional<PackageSize> package;
  std::string ingredient;   // "onions", as written
  std::string preparation;  // "chopped", empty when none
  // Where the amount ends in `text`, and where the unit ends (the same when
  // there is none): a scaled or converted line replaces text[0, amount_end)
  // and, when it converts, text[0, unit_end).
  size_t amount_end = 0;
  size_t unit_end = 0;
};

// Reads one line of code page 437 text.
IngredientLine ReadIngredientLine(std::string_view text);

}  // namespace quillaby

#endif  // QUILLABY_APP_COOKING_INGREDIENT_LINE_H_
