/*
 * Hands out unused recipe numbers from a set of those taken and a cursor, falling back to a search
 * from 1.
 */
#include "app/exchange/recipe_numbers.h"

namespace quillaby {

void RecipeNumbers::MarkUsed(int number) {
  if (number < 1 || number > kRecipeHighestNumber) return;
  used_.set(static_cast<size_t>(number));
  if (number >= next_) next_ = number + 1;
}

int RecipeNumbers::Take() {
  int number = next_;
  // next_ can stand one past the set, where test() would throw, so the range is checked first.
  if (number > kRecipeHighestNumber || used_.test(static_cast<size_t>(number))) {
    number = 1;
    while (number <= kRecipeHighestNumber && used_.test(static_cast<size_t>(number))) ++number;
    if (number > kRecipeHighestNumber) return 0;
  }
  used_.set(static_cast<size_t>(number));
  next_ = number + 1;
  return number;
}

}  // namespace quillaby
