// Fitting an exchange recipe into the recipe table's fields, and the
// instruction text of a table recipe for the writers.
//
// Nothing is dropped silently: what does not fit is cut only where it must
// be (a long ingredient runs on into the next free ingredient line, the
// instructions are word-wrapped over the eight instruction lines) and every
// cut is described in `losses`.
#ifndef QUILLABY_APP_EXCHANGE_RECIPE_FITTING_H_
#define QUILLABY_APP_EXCHANGE_RECIPE_FITTING_H_

#include <string>
#include <string_view>
#include <vector>

#include "app/exchange/exchange_recipe.h"
#include "app/model/recipe.h"

namespace quillaby {

struct FittedRecipe {
  Recipe recipe;                    // number 0: the import numbers it
  std::vector<std::string> losses;  // e.g. `title: "...end" cut`
  std::u32string no_form;           // characters written as "?"
  std::vector<std::string> notes;   // from the reading, for the report
};

// CODE from the categories and title, CAT and SUB_CAT from the first two
// categories that are not a code, BY from the author, I1-I16 from the
// ingredients, RECIPE1-RECIPE8 from the paragraphs, each on lines of its
// own when all then fit, else run together, and the yield ("Yield: 4
// Servings.") after them. Empty categories are skipped,
// except the places CategoryPlaces gives: an empty first one is CAT (left
// blank), an empty last one says there is no code (CODE stays blank), one
// before the last says the last is the code.
FittedRecipe FitRecipe(const ExchangeRecipe& source);

// The categories the writers give before the code, so that FitRecipe
// brings CAT, SUB_CAT and CODE back: CAT, SUB_CAT, those not blank, with
// CAT's place kept (empty) when SUB_CAT is alone, and an empty place after
// them when CODE is blank (CAT's place kept then too, so that there are
// two) or not written as a code ("cake", which comes after the place).
std::vector<std::string> CategoryPlaces(const Recipe& recipe);

// `text` without its trailing blanks, cut to `width` with the cut described
// in *losses ("WHAT cut to N characters, lost ...").
std::string FitText(std::string_view text, size_t width, std::string_view what,
                    std::vector<std::string>* losses);

// The eight instruction lines run together into one text, beginning with
// the blanks the first of them begins with.
std::string InstructionText(const Recipe& recipe);

// The same text in paragraphs, into *out (emptied first): a line ends one
// when the next line is not blank and the first word of it would have
// fitted on the line, so that the word-wrapping did not lay it out so.
void InstructionParagraphs(const Recipe& recipe, std::vector<std::string>* out);

// The ingredient lines that are not blank.
std::vector<std::string> IngredientTexts(const Recipe& recipe);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_RECIPE_FITTING_H_
