/*
 * Turns recipes into CSV rows and CSV bytes back into fitted recipes. Writing takes the recipe's
 * texts in the order of the field table. Reading is a state machine run byte by byte: Feed gathers
 * value_, EndValue moves it into row_, and EndRow takes the first row that is not blank as the
 * header and later ones as recipes for the sink. The state lives in members, so a quote or a
 * character may be split between two Feed calls. Finish must come last, to close a row that has no
 * line end.
 */
#include "app/exchange/csv.h"

#include <algorithm>

#include "app/exchange/recipe_code.h"
#include "app/exchange/text_encoding.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr char kEol[] = "\r\n";
constexpr size_t kMaxColumns = 64;
constexpr int kCodeField = 1;  // CODE's place in RecipeFields()

// A value as its field holds it (trailing blanks aside), in UTF-8 and in
// quotes where it must be. The quoting is decided on the code page 437
// bytes: a comma, a quote and the line ends are the same bytes in UTF-8.
void AppendValue(std::string_view cp437, std::string* out) {
  cp437 = cp437.substr(0, TrimmedLength(cp437));
  if (std::none_of(cp437.begin(), cp437.end(),
                   [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
    AppendCp437AsUtf8(cp437, out);
    return;
  }
  out->push_back('"');
  // Each pass copies up to and including the next quote and adds a second one, so a"b is written
  // as "a""b".
  for (size_t quote; (quote = cp437.find('"')) != std::string_view::npos;) {
    AppendCp437AsUtf8(cp437.substr(0, quote + 1), out);
    out->push_back('"');  // doubled
    cp437.remove_prefix(quote + 1);
  }
  AppendCp437AsUtf8(cp437, out);
  out->push_back('"');
}

std::string* FieldOf(Recipe* r, size_t field) {
  switch (field) {
    case 1:
      return &r->code;
    case 2:
      return &r->category;
    case 3:
      return &r->sub_category;
    case 4:
      return &r->name;
    case 5:
      return &r->author;
  }
  if (field >= 6 && field < 6 + kRecipeIngredientLines) return &r->ingredients[field - 6];
  // For NUMBER, field 0, the unsigned subtraction wraps to a huge value, so the range check below
  // fails and the result is nullptr.
  size_t instruction = field - 6 - kRecipeIngredientLines;
  if (instruction < kRecipeInstructionLines) return &r->instructions[instruction];
  return nullptr;  // NUMBER, TEST
}

}  // namespace

std::string CsvHeader() {
  std::string out;
  for (const FieldInfo& f : RecipeFields()) {
    if (f.name == "TEST") continue;
    out += (out.empty() ? "" : ",") + f.name;
  }
  return out + kEol;
}

std::string CsvRow(const Recipe& recipe) {
  std::string out;
  AppendCsvRow(recipe, &out);
  return out;
}

void AppendCsvRow(const Recipe& r, std::string* out) {
  // The texts in the order of RecipeFields(), TEST left out.
  out->append(std::to_string(r.number));
  for (const std::string* text : {&r.code, &r.category, &r.sub_category, &r.name, &r.author}) {
    out->push_back(',');
    AppendValue(*text, out);
  }
  // Empty lines get their commas too, so that a row has as many values as CsvHeader has names.
  for (const std::string& text : r.ingredients) {
    out->push_back(',');
    AppendValue(text, out);
  }
  for (const std::string& text : r.instructions) {
    out->push_back(',');
    AppendValue(text, out);
  }
  out->append(kEol);
}

bool CsvReader::Fail(int line, std::string message) {
  error_ = {line, std::move(message)};
  return false;
}

bool CsvReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    // Checked at each byte, so a quote that is never closed cannot gather the rest of a large file
    // in memory.
    if (value_.size() > kCsvMaxValue) {
      return Fail(line_, "a value longer than " + std::to_string(kCsvMaxValue) + " bytes");
    }
    if (quoted_) {
      if (!after_quote_) {
        if (c == '"') {
          after_quote_ = true;
        } else {
          if (c == '\n') ++line_;
          value_.push_back(c);
        }
        continue;
      }
      // The byte after a quote decides what the quote was: a second quote stands for one in the
      // text, anything else means the value has closed. It may come only with the next Feed.
      after_quote_ = false;
      if (c == '"') {
        value_.push_back('"');
        continue;
      }
      quoted_ = false;  // the closing quote; c is read below
    }
    if (c == ',') {
      if (!EndValue()) return false;
    } else if (c == '\n') {
      if (!EndValue() || !EndRow()) return false;
      // The line counters move on after EndRow, which still needs the line its row started on.
      ++line_;
      row_line_ = line_;
    } else if (c == '\r') {
      // Dropped outside quotes, so that CRLF and a bare LF end a row alike.
      continue;
    } else if (c == '"' && value_.empty() && !was_quoted_) {
      // was_quoted_ stays set until EndValue, so ""x is an error although value_ is still empty at
      // the x.
      quoted_ = was_quoted_ = true;
    } else if (c == '"' || was_quoted_) {
      return Fail(line_,
                  was_quoted_ ? "text after a closing quote" : "a quote inside an unquoted value");
    } else {
      value_.push_back(c);
    }
  }
  return true;
}

bool CsvReader::Finish() {
  // A quote as the very last byte is still pending in after_quote_ and counts as the closing one.
  if (quoted_ && !after_quote_) return Fail(row_line_, "a quoted value that never ends");
  quoted_ = false;
  // Nothing has come since the last line end, so there is no row to add.
  if (row_.empty() && value_.empty() && !was_quoted_) return true;
  return EndValue() && EndRow();
}

bool CsvReader::EndValue() {
  if (!IsValidUtf8(value_)) return Fail(line_, "invalid UTF-8");
  if (row_.size() == kMaxColumns) return Fail(row_line_, "more than 64 values in a row");
  row_.push_back(std::move(value_));
  value_.clear();
  was_quoted_ = false;
  return true;
}

bool CsvReader::EndRow() {
  std::vector<std::string> row = std::move(row_);
  row_.clear();
  if (row.size() == 1 && row[0].empty()) return true;  // a blank line
  const std::vector<FieldInfo> fields = RecipeFields();
  if (!have_header_) {
    if (row[0].starts_with("\xEF\xBB\xBF")) row[0].erase(0, 3);  // the mark spreadsheets write
    for (const std::string& name : row) {
      std::string upper = UpperText(TrimRight(name));
      size_t field = 0;
      while (field < fields.size() && fields[field].name != upper) ++field;
      if (field == fields.size()) {
        return Fail(row_line_, "\"" + name + "\" is not a field of the recipe table");
      }
      columns_.push_back(static_cast<int>(field));
    }
    have_header_ = true;
    return true;
  }
  if (row.size() > columns_.size()) {
    return Fail(row_line_, "more values than the header row has names");
  }
  FittedRecipe fitted;
  // A row may be shorter than the header; the fields it does not reach stay as a new recipe has
  // them.
  for (size_t i = 0; i < row.size(); ++i) {
    size_t field = static_cast<size_t>(columns_[i]);
    std::string* target = FieldOf(&fitted.recipe, field);
    if (!target) continue;
    std::string text = Utf8ToCp437(row[i], &transliterated_, &fitted.no_form);
    *target =
        FitText(text, static_cast<size_t>(fields[field].width), fields[field].name, &fitted.losses);
  }
  // The header decides this, not the value: with a CODE column, a row that leaves it blank keeps
  // an empty code.
  if (std::find(columns_.begin(), columns_.end(), kCodeField) == columns_.end()) {
    Recipe& r = fitted.recipe;
    std::vector<std::string> categories;
    for (const std::string* c : {&r.category, &r.sub_category}) {
      if (!c->empty()) categories.push_back(*c);
    }
    r.code = ChooseRecipeCode(categories, r.name);
  }
  ++recipes_;
  // A false from the sink stops the reading as an error does, but leaves error_ unset.
  return sink_(std::move(fitted), row_line_);
}

}  // namespace quillaby
