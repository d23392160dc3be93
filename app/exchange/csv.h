// The recipe table as CSV (RFC 4180): a header row of the field names
// (NUMBER, CODE, CAT, SUB_CAT, NAME, BY, I1-I16, RECIPE1-RECIPE8), then one
// row per recipe with each field's text without its trailing blanks; CRLF
// line ends, a field holding a comma, a quote or a line break in quotes (a
// quote inside doubled); UTF-8.
//
// CsvReader takes the bytes in pieces of any size and holds one row at a
// time. The header row must name recipe fields only (in any order and
// letter case); a value too wide for its field is cut and the cut reported,
// a line break inside a value becomes a blank. Without a CODE column the
// code is chosen from the categories and name. NUMBER is read but not used:
// the import numbers the recipes as the entry task does.
#ifndef QUILLABY_APP_EXCHANGE_CSV_H_
#define QUILLABY_APP_EXCHANGE_CSV_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/exchange/read_error.h"
#include "app/exchange/recipe_fitting.h"
#include "app/model/recipe.h"

namespace quillaby {

std::string CsvHeader();
std::string CsvRow(const Recipe& recipe);
// The same appended to *out.
void AppendCsvRow(const Recipe& recipe, std::string* out);

inline constexpr size_t kCsvMaxValue = 64 * 1024;

class CsvReader {
 public:
  // Gets each recipe with the line its row starts on; returning false stops.
  using RecipeSink = std::function<bool(FittedRecipe&& recipe, int line)>;

  explicit CsvReader(RecipeSink sink) : sink_(std::move(sink)) {}

  bool Feed(std::string_view bytes);  // false on an error or when the sink stops
  bool Finish();

  const ReadError& error() const { return error_; }
  int recipes() const { return recipes_; }
  int transliterated() const { return transliterated_; }

 private:
  bool EndValue();
  bool EndRow();
  bool Fail(int line, std::string message);

  RecipeSink sink_;
  std::vector<int> columns_;  // the field each column fills (index into the field names)
  bool have_header_ = false;
  std::vector<std::string> row_;
  std::string value_;
  bool quoted_ = false;       // inside quotes
  bool was_quoted_ = false;   // the value began with a quote
  bool after_quote_ = false;  // a quote inside quotes: doubled, or the end of them
  int line_ = 1;
  int row_line_ = 1;
  int recipes_ = 0;
  int transliterated_ = 0;
  ReadError error_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_CSV_H_
