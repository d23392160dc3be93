// MealMasterReader: the recipes of a MealMaster text file, read line by line.
//
// A recipe runs from a header line (starting "-----" or "MMMMM-----" and
// naming Meal-Master) to its footer ("-----" or "MMMMM"), the next header or
// the end of the file; text between recipes is skipped. Inside: the Title,
// Categories and Yield (or Servings) lines, the ingredients in the one- or
// two-column layout (quantity in columns 1-7, unit in 9-10, text from 12, or
// from 11 when the unit is one letter or none; a "-" there continuing the
// ingredient above; the right column from 42, each line's left ingredient
// read before its right one), known by their columns whatever the unit (an
// unknown one stays in the text), ingredient headings ("-----FILLING-----",
// kept as an ingredient line "FILLING:"; columns moved right by as much as
// the quantity's are widened, when the first block of ingredients is all in
// such columns), then the directions, whose
// paragraphs are run together line by line. A "Source:" line among them
// gives the author. Directions that begin without a blank line after the
// ingredients are noted in the recipe.
//
// Lines are UTF-8 or code page 437 as the reader is told; when it is not
// told, each line is code page 437 unless it is well-formed UTF-8 with
// other than ASCII in it. Characters code page 437 lacks are transliterated
// and counted; those without a form are written as "?" and named in the
// recipe.
// Tabs, form feeds and the DOS end-of-file mark read as blanks. Binary data
// (a NUL byte), an over-long line or a recipe past the limits below is an
// error naming the line, since such a file is not a recipe collection.
#ifndef QUILLABY_APP_EXCHANGE_MEALMASTER_READER_H_
#define QUILLABY_APP_EXCHANGE_MEALMASTER_READER_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/exchange/exchange_recipe.h"
#include "app/exchange/read_error.h"

namespace quillaby {

inline constexpr size_t kMealMasterMaxLine = 64 * 1024;
inline constexpr size_t kMealMasterMaxRecipeLines = 2000;
inline constexpr size_t kMealMasterMaxIngredients = 100;

class MealMasterReader {
 public:
  // Gets each recipe; returning false stops the reading.
  using RecipeSink = std::function<bool(ExchangeRecipe&& recipe)>;

  enum class Lines { kEachGuessed, kCp437, kUtf8 };

  explicit MealMasterReader(RecipeSink sink, Lines lines = Lines::kEachGuessed)
      : sink_(std::move(sink)), lines_encoding_(lines) {}

  // One line of the file, without its line end. False when reading stops:
  // on an error (error() says which) or when the sink said so.
  bool AddLine(std::string_view line, int number);
  bool Finish();  // at the end of the file

  const ReadError& error() const { return error_; }
  int recipes() const { return recipes_; }
  int transliterated() const { return transliterated_; }

 private:
  bool EndRecipe();
  bool Fail(int line, std::string message);

  RecipeSink sink_;
  Lines lines_encoding_;
  bool in_recipe_ = false;
  bool mmmmm_style_ = false;
  int start_line_ = 0;
  std::string line_;               // the line being read, as code page 437
  std::string lines_;              // the current recipe's lines after its header, run together
  std::vector<size_t> line_ends_;  // where each of them ends in lines_
  int recipes_ = 0;
  int transliterated_ = 0;
  std::u32string no_form_;  // the current recipe's
  ReadError error_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_MEALMASTER_READER_H_
