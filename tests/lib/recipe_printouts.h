// The recipes of the printing tests and the lines their printouts give:
// the card block, the 12-CPI block and the index listing's record line,
// built from the printed layout itself, not from the printing code.
#ifndef QUILLABY_TESTS_LIB_RECIPE_PRINTOUTS_H_
#define QUILLABY_TESTS_LIB_RECIPE_PRINTOUTS_H_

#include <string>
#include <vector>

#include "tests/lib/scenario.h"

namespace quillaby {

struct PrintedRecipe {
  int number = 0;
  std::string code, cat, sub_cat, name, by;
  std::vector<std::string> ingredients = std::vector<std::string>(16);
  std::vector<std::string> lines = std::vector<std::string>(8);
};

// `text` cut or padded with blanks to `width`.
std::string Fit(const std::string& text, size_t width);
// `n` right-aligned in 4 positions.
std::string Number4(int n);

// A recipe with every field filled, numbered `number`, in category `cat`.
PrintedRecipe Sample(int number, const std::string& cat);

// Writes the recipes into the supplied table and builds both indexes; with
// `blank`, each record is appended blank instead.
void WriteRecipes(Scenario& s, const std::vector<PrintedRecipe>& recipes, bool blank = false);

// The card block as the printed layout gives it, line by line (no margin).
std::vector<std::string> CardLines(const PrintedRecipe& r);
// The 12-CPI block likewise.
std::vector<std::string> TwelveCpiLines(const PrintedRecipe& r);
// The index listing's line for the recipe.
std::string IndexLine(const PrintedRecipe& r);

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_RECIPE_PRINTOUTS_H_
