// `quillaby show [SELECTION | N...] [--scale FACTOR | --servings N]
// [--units metric|us]`: each selected recipe as a page to read, in UTF-8:
// its name, number, code and categories, author, the ingredients one a
// line with their amounts and units in aligned columns (scaled and
// converted when asked), and the instructions as one paragraph.
#ifndef QUILLABY_APP_FIND_SHOW_COMMAND_H_
#define QUILLABY_APP_FIND_SHOW_COMMAND_H_

#include <optional>
#include <string>

#include "app/cooking/unit.h"
#include "app/find/command_output.h"
#include "app/find/recipe_selection.h"
#include "platform/file_system.h"

namespace quillaby {

// How the ingredient amounts are changed: a factor, or the servings wanted
// (the factor is then found from each recipe's stated servings).
struct Scaling {
  double factor = 1;
  std::optional<double> servings;
  UnitSystem units = UnitSystem::kAsWritten;
};

// The factor for `recipe`; false with a message when servings are asked
// for and the recipe states none.
bool ScaleFactorFor(const Recipe& recipe, const Scaling& scaling, double* factor,
                    std::string* error);

struct ShowOptions {
  RecipeSelection selection;
  Scaling scaling;
  CommandOutput output;
};

// kFound, kNothingFound, or kTrouble with one line on standard error.
int RunShowCommand(FileSystem& fs, const ShowOptions& options);

// One recipe's page in UTF-8, its lines at most `width` columns (0: 78).
std::string RecipePage(const Recipe& recipe, double factor, UnitSystem units, int width);

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_SHOW_COMMAND_H_
