// TypesetJob: recipes to be typeset as a PDF (cards, pages or a cookbook),
// as the program hands them to the typesetting module. Texts are UTF-8.
//
// The job holds only what the cookbook's contents and index need of each
// recipe (TypesetEntry); the whole recipe is asked for from `recipe` when its
// card or page is drawn, one at a time, so a long job does not hold every
// recipe at once.
#ifndef QUILLABY_SERVICES_PRINTER_TYPESET_JOB_H_
#define QUILLABY_SERVICES_PRINTER_TYPESET_JOB_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "services/base/status.h"
#include "services/printer/paper.h"

namespace quillaby {

enum class TypesetLayout { kCard, kPage, kCookbook };

struct TypesetIngredient {
  std::string amount;  // "1 1/2 c", set in a column of its own; may be empty
  std::string text;    // the rest of the line
};

struct TypesetRecipe {
  int number = 0;
  std::string code;
  std::string category;
  std::string sub_category;
  std::string name;
  std::string author;
  std::vector<TypesetIngredient> ingredients;
  std::vector<std::string> paragraphs;  // the instructions
};

struct TypesetEntry {
  int number = 0;
  std::string code;
  std::string category;
  std::string name;
  std::string main_ingredient;  // the index's "by main ingredient"; may be empty
};

struct TypesetJob {
  TypesetLayout layout = TypesetLayout::kCard;
  Paper paper;                        // the sheet: its name, width and height
  bool small_cards = false;           // cards of 5 x 3 in, not 6 x 4 (always on card5x3)
  std::string box_name;               // the cookbook's title page
  std::string date;                   // the cookbook's title page
  std::vector<TypesetEntry> entries;  // the recipes, in the order to print them
  // Sets the recipe of entries[index]; called once for each recipe drawn.
  std::function<Status(size_t index, TypesetRecipe* recipe)> recipe;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TYPESET_JOB_H_
