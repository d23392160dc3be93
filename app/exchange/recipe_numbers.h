// RecipeNumbers: the numbers new recipes get, as the entry task proposes
// them: one past the highest in use (marked records count), then each one
// past the last given; past 9999 the lowest number not in use.
#ifndef QUILLABY_APP_EXCHANGE_RECIPE_NUMBERS_H_
#define QUILLABY_APP_EXCHANGE_RECIPE_NUMBERS_H_

#include <bitset>

#include "app/model/recipe.h"

namespace quillaby {

class RecipeNumbers {
 public:
  void MarkUsed(int number);
  // The next number, marked used; 0 when every number is in use.
  int Take();

 private:
  std::bitset<kRecipeHighestNumber + 1> used_;
  int next_ = 1;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_RECIPE_NUMBERS_H_
