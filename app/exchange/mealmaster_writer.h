// The MealMaster text of table recipes: the "MMMMM-----" header, the Title,
// Categories (always written, empty if need be; CAT, SUB_CAT and the code)
// and Yield lines (the yield the instructions end with, "Yield: 4
// servings.", else "1 Recipe"), the ingredients in the one-column layout
// (one ending in ":" without a quantity as a "MMMMM---FILLING---" heading
// line), the instructions wrapped to 75 columns after a two-blank indent
// so that no line but the first begins with what a column reader takes
// for an amount and a unit ("325 F", "2 to"), the author as a "Source:"
// line, and the "MMMMM" footer. Lines end in CRLF; the text is
// code page 437 as the table holds it, or UTF-8. Table bytes no line can
// hold (CR, LF, tab, form feed, 26, NUL) are written as blanks.
#ifndef QUILLABY_APP_EXCHANGE_MEALMASTER_WRITER_H_
#define QUILLABY_APP_EXCHANGE_MEALMASTER_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

#include "app/model/recipe.h"

namespace quillaby {

// One ingredient in the one-column layout: a leading quantity and unit code
// are split off only where they parse; a text past column 39 continues on
// lines with "-" in column 12. Lines end in CRLF.
std::string MealMasterIngredient(std::string_view ingredient);

// The whole recipe, followed by a blank line (code page 437).
std::string MealMasterRecipe(const Recipe& recipe);

// The same texts appended to an output, for writing many recipes: the
// writer keeps its working room from one recipe to the next, so that
// writing allocates nothing once that room has grown.
class MealMasterWriter {
 public:
  void Append(const Recipe& recipe, std::string* out);
  void AppendIngredient(std::string_view ingredient, std::string* out);

 private:
  void AppendDirections(std::string_view text, std::string* out);
  void AppendParagraphs(std::string* out);

  Recipe recipe_;                        // the recipe being written, its texts on one line each
  std::vector<std::string> paragraphs_;  // its instructions
  std::string more_;                     // an ingredient's text past its first line
  std::vector<std::string_view> lines_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_MEALMASTER_WRITER_H_
