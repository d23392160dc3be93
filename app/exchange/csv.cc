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

std::string Quoted(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// The texts of a recipe in the order of RecipeFields(), TEST left out.
std::vector<std::string> FieldTexts(const Recipe& r) {
  std::vector<std::string> v = {std::to_string(r.number), r.code, r.category,
                                r.sub_category,           r.name, r.author};
  v.insert(v.end(), r.ingredients.begin(), r.ingredients.end());
  v.insert(v.end(), r.instructions.begin(), r.instructions.end());
  return v;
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
  bool first = true;
  for (const std::string& text : FieldTexts(recipe)) {
    if (!first) out.push_back(',');
    first = false;
    out += Quoted(Cp437ToUtf8(TrimRight(text)));
  }
  return out + kEol;
}

bool CsvReader::Fail(int line, std::string message) {
  error_ = {line, std::move(message)};
  return false;
}

bool CsvReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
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
      ++line_;
      row_line_ = line_;
    } else if (c == '\r') {
      continue;
    } else if (c == '"' && value_.empty() && !was_quoted_) {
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
  if (quoted_ && !after_quote_) return Fail(row_line_, "a quoted value that never ends");
  quoted_ = false;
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
  for (size_t i = 0; i < row.size(); ++i) {
    size_t field = static_cast<size_t>(columns_[i]);
    std::string* target = FieldOf(&fitted.recipe, field);
    if (!target) continue;
    std::string text = Utf8ToCp437(row[i], &transliterated_, &fitted.no_form);
    *target =
        FitText(text, static_cast<size_t>(fields[field].width), fields[field].name, &fitted.losses);
  }
  if (std::find(columns_.begin(), columns_.end(), kCodeField) == columns_.end()) {
    Recipe& r = fitted.recipe;
    std::vector<std::string> categories;
    for (const std::string* c : {&r.category, &r.sub_category}) {
      if (!c->empty()) categories.push_back(*c);
    }
    r.code = ChooseRecipeCode(categories, r.name);
  }
  ++recipes_;
  return sink_(std::move(fitted), row_line_);
}

}  // namespace quillaby
