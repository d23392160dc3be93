// The category code of an imported recipe: a code the file gives among its
// categories (any code, as the exports write it), else one of the eleven
// codes of the list of codes, chosen from the categories and title.
#ifndef QUILLABY_APP_EXCHANGE_RECIPE_CODE_H_
#define QUILLABY_APP_EXCHANGE_RECIPE_CODE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillaby {

// Whether `text` is written as a code: one to four capital letters or
// digits, a letter among them ("PIE", "SOUP", "DES2"), blanks after them.
bool LooksLikeRecipeCode(std::string_view text);

// Which of the categories is the recipe's code, as the exports write it
// after the categories: the last one, when an empty place comes before it
// and it fits the field (the exports' mark for a code of another form,
// "cake"); else the last one written as a code; nothing when none is, or
// when the last category is empty (the exports' mark for no code).
std::optional<size_t> RecipeCodeCategory(const std::vector<std::string>& categories);

// The code for a recipe: blank when the last category is empty; the
// category RecipeCodeCategory names, trimmed; else the first keyword (meat,
// salad, cookies, ...) found in the categories, in order, then in the
// title; else "MISC".
std::string ChooseRecipeCode(const std::vector<std::string>& categories, std::string_view title);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_RECIPE_CODE_H_
