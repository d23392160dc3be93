// RecipeKeys: the recipes already in a box, as the import tells a
// duplicate: the same name, code and ingredient lines (the lines that are
// not blank, in order), letter case and trailing blanks aside. The other
// fields (category, author, instructions) may differ.
#ifndef QUILLABY_APP_EXCHANGE_RECIPE_KEYS_H_
#define QUILLABY_APP_EXCHANGE_RECIPE_KEYS_H_

#include <string>
#include <unordered_set>

#include "app/model/recipe.h"

namespace quillaby {

class RecipeKeys {
 public:
  // Adds the recipe; false when it was there already.
  bool Add(const Recipe& recipe);

 private:
  std::unordered_set<std::string> keys_;
  std::string key_;  // the key being made, in room kept from key to key
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_RECIPE_KEYS_H_
