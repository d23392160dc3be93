// RecipeSelection: which recipes a reading command works on, the same for
// every one of them (search, list, show, shopping-list, print, export):
// a number range, a code, a main category, a sub-category and a name, each
// the start of the field with letter case ignored, as the selection form
// matches them, recipes named by number, and search terms
// (search_query.h), all together (AND). Texts are code page 437.
//
// The recipes are read from RECIPE.DBF in the working directory (the recipe
// box) under the box's shared lock, so that no import replaces the table
// meanwhile, and with the table opened for reading only: it works while a
// copy of the program has the box open, and never writes a byte or makes a
// file.
#ifndef QUILLABY_APP_FIND_RECIPE_SELECTION_H_
#define QUILLABY_APP_FIND_RECIPE_SELECTION_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/find/search_query.h"
#include "app/model/recipe.h"
#include "platform/file_system.h"

namespace quillaby {

struct RecipeSelection {
  int from = 0;  // --numbers FROM-TO, both included, both in 0-9999
  int to = kRecipeHighestNumber;
  std::vector<int> numbers;  // recipes named one by one: any of them
  std::optional<std::string> code;
  std::optional<std::string> category;
  std::optional<std::string> sub_category;
  std::optional<std::string> name;
  SearchQuery query;
};

// Sets the range from "A-B", or "A" alone (recipe A); a message when the
// text is not that, with numbers 0-9999 and A not above B.
std::optional<std::string> SetNumberRange(std::string_view text, RecipeSelection* selection);
// Adds a recipe number given alone ("12"); false when the text is not one.
bool AddRecipeNumber(std::string_view text, RecipeSelection* selection);

// Whether the recipe is one of the selection's.
bool IsSelected(const Recipe& recipe, const RecipeSelection& selection);

// Whether a recipe with that number and those fields (blank-padded as the
// table holds them, or not) meets the selection's criteria: all of them
// but its search terms.
bool MeetsCriteria(int number, std::string_view code, std::string_view category,
                   std::string_view sub_category, std::string_view name,
                   const RecipeSelection& selection);

// Whether the recipe numbered `number` may be selected: the range and the
// numbers named, before the rest of the record is read.
bool NumberSelected(int number, const RecipeSelection& selection);

// A quick test of a record before it is read into a Recipe: its bytes
// (deletion mark first) and its recipe number.
using RecordTest = std::function<bool(std::string_view record, int number)>;
// The quick test for `selection` (the numbers, and the search terms' test).
RecordTest QuickTest(const RecipeSelection& selection);

// The recipe box open for reading: its shared lock held, the table open
// for reading only and known to be a recipe table. Closing it (destroying
// it) gives the lock up.
struct OpenedBox {
  std::unique_ptr<DirectoryLock> lock;
  std::unique_ptr<DbfTable> table;
  RecipeLayout layout;
};
// False with a message in *error (one line, naming RECIPE.DBF) when the
// table is missing or is not a recipe table.
bool OpenRecipeBox(FileSystem& fs, OpenedBox* box, std::string* error);
// The one-line message for a failure reading the box's table.
std::string RecipeBoxError(const Status& status);

// Calls `each` with every recipe of the box in table order, stopping when
// it returns false; with `may_match`, only for the records it accepts.
// False with a message in *error (one line, naming RECIPE.DBF) when the
// table is missing or unreadable.
bool ReadRecipeBox(FileSystem& fs, const RecordTest& may_match,
                   const std::function<bool(const Recipe&)>& each, std::string* error);

// The selected recipes in recipe number order (table order among equal
// numbers).
bool ReadSelectedRecipes(FileSystem& fs, const RecipeSelection& selection,
                         std::vector<Recipe>* recipes, std::string* error);

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_RECIPE_SELECTION_H_
