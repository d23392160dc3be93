#include "app/exchange/recipe_keys.h"

#include "services/base/text.h"

namespace quillaby {

std::string RecipeKeys::Key(const Recipe& recipe) {
  // Each part after its length, so that no two recipes run together into
  // the same key whatever bytes their fields hold.
  std::string key;
  auto add = [&key](std::string_view text) {
    std::string upper = UpperText(TrimRight(text));
    key += std::to_string(upper.size()) + ":" + upper;
  };
  add(recipe.name);
  add(recipe.code);
  for (const std::string& line : recipe.ingredients) {
    if (!TrimRight(line).empty()) add(line);
  }
  return key;
}

}  // namespace quillaby
