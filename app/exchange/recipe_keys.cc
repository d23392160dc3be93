#include "app/exchange/recipe_keys.h"

#include "services/base/text.h"

namespace quillaby {

bool RecipeKeys::Add(const Recipe& recipe) {
  // Each part after its length, so that no two recipes run together into
  // the same key whatever bytes their fields hold.
  std::string& key = key_;
  key.clear();
  auto add = [&key](std::string_view text) {
    text = text.substr(0, TrimmedLength(text));
    key.append(std::to_string(text.size())).append(":");
    const size_t at = key.size();
    key.append(text);
    char* upper = key.data() + at;  // as UpperText, in a loop made a vector loop
    for (size_t i = 0; i < text.size(); ++i) upper[i] = UpperAscii(upper[i]);
  };
  add(recipe.name);
  add(recipe.code);
  for (const std::string& line : recipe.ingredients) {
    if (TrimmedLength(line) > 0) add(line);
  }
  return keys_.insert(key).second;  // a copy no larger than the key
}

}  // namespace quillaby
