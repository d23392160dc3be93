// A recipe of the table as the typeset layouts take it (typeset_job.h): its
// texts in UTF-8, each ingredient line split into its amount (with its
// unit) and the rest as the amount reader reads it, the instruction lines
// joined into paragraphs (a blank line between two ends a paragraph).
#ifndef QUILLABY_APP_CLI_PRINT_RECIPE_H_
#define QUILLABY_APP_CLI_PRINT_RECIPE_H_

#include "app/model/recipe.h"
#include "services/printer/typeset_job.h"

namespace quillaby {

// The recipe with every amount multiplied by `factor` (1: as written).
TypesetRecipe PrintedRecipe(const Recipe& recipe, double factor);

// What the cookbook's contents and index show of the recipe; its main
// ingredient is that of the first ingredient line the amount reader reads.
TypesetEntry PrintedEntry(const Recipe& recipe);

// The instruction lines as running text (code page 437), for the yield.
std::string RecipeInstructions(const Recipe& recipe);

}  // namespace quillaby

#endif  // QUILLABY_APP_CLI_PRINT_RECIPE_H_
