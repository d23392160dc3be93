#include "app/exchange/mealmaster_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "app/exchange/mealmaster_layout.h"
#include "app/exchange/text_encoding.h"

namespace quillaby {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Whether any byte is below 32 (a tab, a CR, a glyph byte): looked for in
// a loop the compiler makes a vector loop, since hardly any line has one.
bool HasByteBelow32(std::string_view bytes) {
  unsigned char low = 0;
  for (char c : bytes) low |= static_cast<unsigned char>(c) < 0x20;
  return low != 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

bool IsHeader(std::string_view line, bool* mmmmm_style) {
  bool mmmmm = line.starts_with("MMMMM-----");
  if (!mmmmm && !line.starts_with("-----")) return false;
  for (size_t i = 0; i + 11 <= line.size(); ++i) {
    if (StartsWithNoCase(line.substr(i), "meal-master")) {
      *mmmmm_style = mmmmm;
      return true;
    }
  }
  return false;
}

// The text of a heading line ("-----FILLING-----", "MMMMM-----FILLING---"),
// or nothing when the line is not one.
std::optional<std::string_view> HeadingText(std::string_view line) {
  line = Trim(line);
  if (line.starts_with("MMMMM-")) line.remove_prefix(5);
  if (!line.starts_with("-----")) return std::nullopt;
  while (!line.empty() && line.front() == '-') line.remove_prefix(1);
  while (!line.empty() && line.back() == '-') line.remove_suffix(1);
  return Trim(line);
}

// The value after "Label:" when the line is that label.
std::optional<std::string_view> LabelValue(std::string_view line, std::string_view label) {
  line = Trim(line);
  if (!StartsWithNoCase(line, label)) return std::nullopt;
  return Trim(line.substr(label.size()));
}

struct Cell {
  bool continues = false;  // "-" in the text column: more of the ingredient above
  // Quantity, unit and text (any of them empty), views into the line; of
  // a continuation only the text.
  std::string_view parts[3];
};

// The cell's text: its parts, one blank between, appended to *to.
void AppendCellText(const Cell& cell, std::string* to) {
  bool first = true;
  for (std::string_view part : cell.parts) {
    if (part.empty()) continue;
    if (!first) to->push_back(' ');
    first = false;
    to->append(part);
  }
}

// Numbers joined by blanks and "-": a quantity, a range of them.
bool IsQuantityRange(std::string_view text) {
  bool number_last = false;
  while (!text.empty()) {
    size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (word == "-" && number_last) {
      number_last = false;
    } else if (IsMealMasterQuantity(word)) {
      number_last = true;
    } else {
      return false;
    }
  }
  return number_last;
}

// One ingredient in the columns of a one-column line or of the right half
// of a two-column line; nothing when the columns do not hold one. The
// columns decide, not the unit: one the format does not know ("hd", "pkg",
// also wider than its columns) stays in the text, though only after a quantity. Text may also start
// in column 11 when the unit is one letter or none ("      2 c double cream"). `shift`
// widens the quantity's columns and moves the others right by as much, as
// some writers lay out a recipe whose amounts are longer; the quantity is
// then any numbers joined by "-" ("1 1/2-2", "1 1/2 - 2").
std::optional<Cell> IngredientCell(std::string_view cell, size_t shift = 0) {
  // The cell read as if blanks padded it out to the text column.
  auto at = [cell](size_t i) { return i < cell.size() ? cell[i] : ' '; };
  auto part = [cell](size_t from, size_t count) {
    return from < cell.size() ? Trim(cell.substr(from, count)) : std::string_view();
  };
  const size_t unit_column = kMmUnitColumn + shift;
  std::string_view quantity = part(0, kMmQuantityWidth + shift);
  if (at(kMmQuantityWidth + shift) != ' ') return std::nullopt;
  if (!quantity.empty() &&
      !(shift == 0 ? IsMealMasterQuantity(quantity) : IsQuantityRange(quantity))) {
    return std::nullopt;
  }
  size_t text_column = kMmTextColumn + shift;
  if (at(text_column - 1) != ' ') {
    if (at(unit_column + 1) == ' ') {
      --text_column;
    } else if (!quantity.empty()) {
      text_column = unit_column;  // a unit wider than its columns ("pkg"): all text
    } else {
      return std::nullopt;
    }
  }
  std::string_view unit = text_column == unit_column
                              ? std::string_view()
                              : part(unit_column, text_column - 1 - unit_column);
  std::string_view text = part(text_column, std::string_view::npos);
  if (!unit.empty() && quantity.empty() && !IsMealMasterUnit(unit)) return std::nullopt;
  if (quantity.empty() && unit.empty() && text.empty()) return std::nullopt;
  Cell out;
  if (quantity.empty() && unit.empty() && text.starts_with("-")) {
    out.continues = true;
    out.parts[2] = Trim(text.substr(1));
    return out;
  }
  out.parts[0] = quantity;
  out.parts[1] = unit;
  out.parts[2] = text;
  return out;
}

// A two-column line: its left and right cells (the left may be blank). The
// right column starts at column 42, in some files at 41.
bool TwoColumns(std::string_view line, std::optional<Cell>* left, std::optional<Cell>* right) {
  for (size_t start : {kMmRightColumn, kMmRightColumn - 1}) {
    if (line.size() <= start || line[start - 2] != ' ' || line[start - 1] != ' ') continue;
    *right = IngredientCell(line.substr(start));
    if (!*right) continue;
    std::string_view left_part = line.substr(0, start - 2);
    *left = IngredientCell(left_part);
    if (*left || Trim(left_part).empty()) return true;
  }
  return false;
}

// Adds an ingredient cell, or runs a continuation on into the ingredient above.
void AddCell(const Cell& cell, std::vector<std::string>* ingredients) {
  if (cell.continues && !ingredients->empty()) {
    if (!cell.parts[2].empty()) {
      ingredients->back().push_back(' ');
      AppendCellText(cell, &ingredients->back());
    }
  } else {
    std::string& ingredient = ingredients->emplace_back(cell.continues ? "-" : "");
    AppendCellText(cell, &ingredient);
  }
}

enum class Part { kHead, kIngredients, kDirections };

bool IsIngredientLine(std::string_view line, size_t shift) {
  std::optional<Cell> left, right;
  if (shift > 0) return HeadingText(line) || IngredientCell(line, shift);
  return HeadingText(line) || TwoColumns(line, &left, &right) || IngredientCell(line);
}

// How far right a recipe's ingredient columns are moved: 0 when the lines
// from `first` to the next blank line hold ingredients in the format's
// columns, else the least shift (up to kMaxShift) at which each of them
// does, else 0.
size_t IngredientShift(const std::vector<std::string_view>& lines, size_t first) {
  constexpr size_t kMaxShift = 8;
  size_t end = first;
  while (end < lines.size() && !Trim(lines[end]).empty()) ++end;
  auto all_at = [&](size_t shift) {
    for (size_t i = first; i < end; ++i) {
      if (!IsIngredientLine(lines[i], shift)) return false;
    }
    return true;
  };
  if (all_at(0)) return 0;
  for (size_t shift = 1; shift <= kMaxShift; ++shift) {
    if (all_at(shift)) return shift;
  }
  return 0;
}

// A line as a note quotes it: its start, without the blanks before it.
std::string Quoted(std::string_view line) {
  constexpr size_t kShown = 40;
  std::string_view text = Trim(line);
  return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

ExchangeRecipe ParseRecipe(const std::vector<std::string_view>& lines, int start_line) {
  ExchangeRecipe r;
  r.line = start_line;
  std::vector<std::string>& ingredients = r.ingredients;
  std::string paragraph;
  auto end_paragraph = [&] {
    if (!paragraph.empty()) r.paragraphs.push_back(std::move(paragraph));
    paragraph.clear();
  };
  Part part = Part::kHead;
  size_t shift = 0;  // of the ingredient columns
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    bool blank = Trim(line).empty();
    if (part == Part::kHead) {
      if (blank) continue;
      if (auto v = LabelValue(line, "Title:")) {
        r.title = std::string(*v);
        continue;
      }
      if (auto v = LabelValue(line, "Categories:")) {
        r.categories = MealMasterCategories(*v);
        continue;
      }
      if (auto v = LabelValue(line, "Yield:")) {
        r.yield = std::string(*v);
        continue;
      }
      if (auto v = LabelValue(line, "Servings:")) {
        r.yield = std::string(*v) + " Servings";
        continue;
      }
      part = Part::kIngredients;
      shift = IngredientShift(lines, i);
    }
    if (part == Part::kIngredients) {
      if (blank) {
        // The ingredients go on past a blank line only when more follow it.
        size_t next = i + 1;
        while (next < lines.size() && Trim(lines[next]).empty()) ++next;
        if (next == lines.size() || !IsIngredientLine(lines[next], shift)) {
          part = Part::kDirections;
        }
        continue;
      }
      if (auto heading = HeadingText(line)) {
        if (!heading->empty()) {
          ingredients.push_back(std::string(*heading) + (heading->ends_with(":") ? "" : ":"));
        }
        continue;
      }
      std::optional<Cell> left, right;
      if (shift == 0 && TwoColumns(line, &left, &right)) {
        if (left) AddCell(*left, &ingredients);
        AddCell(*right, &ingredients);
        continue;
      }
      if (auto cell = IngredientCell(line, shift)) {
        AddCell(*cell, &ingredients);
        continue;
      }
      part = Part::kDirections;
      // Directions follow a blank line; one straight after an ingredient
      // may be an ingredient the columns did not hold.
      if (!ingredients.empty() && i > 0 && !Trim(lines[i - 1]).empty()) {
        r.notes.push_back("line " + std::to_string(start_line + 1 + static_cast<int>(i)) + " " +
                          Quoted(line) +
                          " ends the ingredients without a blank line; read as instructions");
      }
    }
    if (blank) {
      end_paragraph();
    } else if (auto source = LabelValue(line, "Source:"); source && r.author.empty()) {
      end_paragraph();
      r.author = std::string(*source);
    } else {
      if (!paragraph.empty()) paragraph.push_back(' ');
      paragraph += Trim(line);
    }
  }
  end_paragraph();
  return r;
}

}  // namespace

bool MealMasterReader::Fail(int line, std::string message) {
  error_ = {line, std::move(message)};
  return false;
}

bool MealMasterReader::AddLine(std::string_view raw, int number) {
  if (raw.size() > kMealMasterMaxLine) {
    return Fail(number, "a line longer than " + std::to_string(kMealMasterMaxLine) + " bytes");
  }
  const bool ascii = IsAscii(raw);
  const bool low = HasByteBelow32(raw);
  // Code page 437 text may hold the glyph bytes below 32, never a NUL.
  if (low && raw.find('\0') != std::string_view::npos) {
    return Fail(number, "binary data (byte 0x00), not a text file");
  }
  bool utf8 = lines_encoding_ == Lines::kUtf8 ||
              (lines_encoding_ == Lines::kEachGuessed && !ascii && IsValidUtf8(raw));
  std::string& line = line_;
  const bool converted = utf8 && !ascii;
  if (converted) {
    line = Utf8ToCp437(raw, &transliterated_, &no_form_);
  } else {
    line.assign(raw);
  }
  if (low || converted) {
    for (char& c : line) {
      if (c == '\t' || c == '\r' || c == '\f' || c == '\x1a') c = ' ';
    }
  }

  bool mmmmm = false;
  if (IsHeader(line, &mmmmm)) {
    if (in_recipe_ && !EndRecipe()) return false;
    in_recipe_ = true;
    no_form_.clear();  // outside a recipe, not in the table
    mmmmm_style_ = mmmmm;
    start_line_ = number;
    return true;
  }
  if (!in_recipe_) return true;
  if (Trim(line) == (mmmmm_style_ ? "MMMMM" : "-----")) return EndRecipe();
  if (line_ends_.size() == kMealMasterMaxRecipeLines) {
    return Fail(start_line_, "a recipe longer than " + std::to_string(kMealMasterMaxRecipeLines) +
                                 " lines (no end line?)");
  }
  lines_.append(line);
  line_ends_.push_back(lines_.size());
  return true;
}

bool MealMasterReader::EndRecipe() {
  std::vector<std::string_view> lines;
  lines.reserve(line_ends_.size());
  for (size_t i = 0; i < line_ends_.size(); ++i) {
    size_t start = i == 0 ? 0 : line_ends_[i - 1];
    lines.push_back(std::string_view(lines_).substr(start, line_ends_[i] - start));
  }
  // A header with nothing but blank lines under it is no recipe.
  const bool blank = std::all_of(lines.begin(), lines.end(),
                                 [](std::string_view line) { return Trim(line).empty(); });
  ExchangeRecipe recipe = ParseRecipe(lines, start_line_);
  recipe.no_form = std::move(no_form_);
  no_form_.clear();
  lines_.clear();
  line_ends_.clear();
  in_recipe_ = false;
  if (blank) return true;
  if (recipe.ingredients.size() > kMealMasterMaxIngredients) {
    return Fail(recipe.line, "a recipe with " + std::to_string(recipe.ingredients.size()) +
                                 " ingredient lines, more than " +
                                 std::to_string(kMealMasterMaxIngredients));
  }
  ++recipes_;
  return sink_(std::move(recipe));
}

bool MealMasterReader::Finish() { return !in_recipe_ || EndRecipe(); }

}  // namespace quillaby
