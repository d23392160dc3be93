// ExchangeRecipe: a recipe as an exchange file carries it, before it is fitted
// into the recipe table's fields. Texts are code page 437.
#ifndef QUILLABY_APP_EXCHANGE_EXCHANGE_RECIPE_H_
#define QUILLABY_APP_EXCHANGE_EXCHANGE_RECIPE_H_

#include <string>
#include <vector>

namespace quillaby {

// The yield the writers give, since the table keeps none; the fitting
// leaves it out of the instructions.
inline constexpr char kUnknownYield[] = "1 Recipe";

struct ExchangeRecipe {
  int line = 0;  // where the recipe starts in its file (1-based)
  std::string title;
  std::vector<std::string> categories;
  std::string author;
  std::string yield;
  std::vector<std::string> ingredients;  // one text per ingredient line or heading
  std::vector<std::string> paragraphs;   // the instructions
  std::u32string no_form;                // characters written as "?", in order
  std::vector<std::string> notes;        // how the file was read where it was unclear
  // What else the file gives (times, cuisine, description): the field's
  // name and its text, added to the instructions where room is left.
  std::vector<std::pair<std::string, std::string>> extras;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_EXCHANGE_RECIPE_H_
