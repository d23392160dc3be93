// The category code of an imported recipe: one of the eleven codes of the
// list of codes, chosen from the recipe's categories and title.
#ifndef QUILLABY_APP_EXCHANGE_RECIPE_CODE_H_
#define QUILLABY_APP_EXCHANGE_RECIPE_CODE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillaby {

// The code (trimmed: "PIE") when `text` is one of the eleven codes as
// written in capitals, as the exports write it among the categories.
std::optional<std::string> ExactRecipeCode(std::string_view text);

// The code for a recipe: a category that is a code itself; else the first
// keyword (meat, salad, cookies, ...) found in the categories, in order,
// then in the title; else "MISC".
std::string ChooseRecipeCode(const std::vector<std::string>& categories, std::string_view title);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_RECIPE_CODE_H_
