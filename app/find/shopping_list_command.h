// `quillaby shopping-list [SELECTION | N...] [--scale FACTOR | --servings N]
// [--units metric|us] [--format text|markdown|json] [--print]`: the
// ingredients of the selected recipes merged (app/cooking/shopping_list.h),
// one line per ingredient naming the recipes it is for, and the lines that
// could not be read listed apart with their recipe. --print sends the text
// to the printer as one print job instead of standard output.
#ifndef QUILLABY_APP_FIND_SHOPPING_LIST_COMMAND_H_
#define QUILLABY_APP_FIND_SHOPPING_LIST_COMMAND_H_

#include <string>
#include <vector>

#include "app/find/recipe_selection.h"
#include "app/find/show_command.h"
#include "platform/file_system.h"
#include "platform/printer_port.h"

namespace quillaby {

enum class ShoppingListFormat { kText, kMarkdown, kJson };

struct ShoppingListOptions {
  RecipeSelection selection;
  Scaling scaling;
  ShoppingListFormat format = ShoppingListFormat::kText;
  // Where --print sends the list; nullptr for standard output.
  PrinterPort* printer = nullptr;
};

// kFound, kNothingFound, or kTrouble with one line on standard error.
int RunShoppingListCommand(FileSystem& fs, const ShoppingListOptions& options);

// The list of `recipes` scaled by `factors` (one each), in UTF-8.
std::string ShoppingListText(const std::vector<Recipe>& recipes, const std::vector<double>& factors,
                             UnitSystem units, ShoppingListFormat format);

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_SHOPPING_LIST_COMMAND_H_
