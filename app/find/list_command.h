// `quillaby list [SELECTION] [--sort number|name|category]`: the selected
// recipes, one a line: number, code, category, sub-category and name in
// aligned columns. On a terminal the columns are fitted to its width, the
// texts cut with "~" where they must be; into a pipe nothing is cut.
#ifndef QUILLABY_APP_FIND_LIST_COMMAND_H_
#define QUILLABY_APP_FIND_LIST_COMMAND_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/find/command_output.h"
#include "app/find/recipe_selection.h"
#include "platform/file_system.h"

namespace quillaby {

enum class ListOrder { kNumber, kName, kCategory };

struct ListOptions {
  RecipeSelection selection;
  ListOrder order = ListOrder::kNumber;
  CommandOutput output;
};

// kFound, kNothingFound, or kTrouble with one line on standard error.
int RunListCommand(FileSystem& fs, const ListOptions& options);

// What a line of the list shows of a recipe: code page 437 texts without
// their trailing blanks; the texts are the caller's.
struct ListedRecipe {
  int number = 0;
  std::string_view code, category, sub_category, name;
  bool printable_ascii = false;  // known to be all printable ASCII, the same in UTF-8
};

// The lines of the list (each with its newline) in UTF-8, fitted to `width`
// columns unless it is 0; `recipes` in number order.
std::string ListText(const std::vector<ListedRecipe>& recipes, ListOrder order, int width);
// The recipes a list shows, in number order: how many, and the one at each
// place, made when it is asked for.
struct ListedRecipes {
  size_t size = 0;
  std::function<ListedRecipe(size_t place)> at;
};
// The same text handed to `write` a piece at a time (whole lines, about
// 64 KB); false as soon as `write` is.
bool WriteList(const ListedRecipes& recipes, ListOrder order, int width,
               const std::function<bool(const std::string& piece)>& write);

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_LIST_COMMAND_H_
