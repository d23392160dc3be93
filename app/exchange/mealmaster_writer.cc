#include "app/exchange/mealmaster_writer.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "app/exchange/exchange_recipe.h"
#include "app/exchange/mealmaster_layout.h"
#include "app/exchange/recipe_fitting.h"
#include "app/exchange/text_wrap.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr char kEol[] = "\r\n";

// The next blank-separated word of *rest, taken off it.
std::string_view TakeWord(std::string_view* rest) {
  size_t blank = rest->find(' ');
  std::string_view word = rest->substr(0, blank);
  *rest = blank == std::string_view::npos ? std::string_view() : rest->substr(blank + 1);
  return word;
}

// Takes the bytes a MealMaster line cannot hold (line ends, tab, form
// feed, end-of-file mark, NUL) out of *text, as blanks.
void OnOneLine(std::string* text) {
  for (char& c : *text) {
    if (static_cast<unsigned char>(c) >= 0x20) continue;  // the test most bytes need
    if (c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\x1a' || c == '\0') c = ' ';
  }
}

// Takes the blanks off the end of the text written so far (never past a
// line end).
void TrimOutput(std::string* out) {
  while (!out->empty() && out->back() == ' ') out->pop_back();
}

// Whether a column reader would take the line for an ingredient: a number,
// a blank and a word of one or two letters, as in "325 F for an hour" or
// "2 to 3 hours" ("1. Mix" is a numbered step and fine).
bool LooksLikeAmountAndUnit(std::string_view line) {
  std::string_view rest = line;
  std::string_view number = TakeWord(&rest);
  std::string_view word = TakeWord(&rest);
  if (!IsMealMasterQuantity(number) || word.empty() || word.size() > 2) return false;
  for (char c : word) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Whether `text` holds "MEAL-MASTER", letter case aside.
bool NamesTheFormat(std::string_view text) {
  constexpr std::string_view kName = "MEAL-MASTER";
  for (size_t i = 0; i + kName.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < kName.size() && UpperAscii(text[i + k]) == kName[k]) ++k;
    if (k == kName.size()) return true;
  }
  return false;
}

// An ingredient line that heads those below it ("FILLING:", "For the
// sauce:"), written as the heading lines of the format write it; false
// (and nothing written) when the ingredient is not one.
bool AppendHeadingLine(std::string_view ingredient, std::string* out) {
  std::string_view rest = ingredient;
  if (!ingredient.ends_with(":") || ingredient.size() < 2 ||
      IsMealMasterQuantity(TakeWord(&rest))) {
    return false;
  }
  std::string_view text = ingredient.substr(0, ingredient.size() - 1);
  // A dashed line naming the format is a recipe's header to a reader, so
  // such a heading stays an ingredient line.
  if (NamesTheFormat(text)) return false;
  constexpr size_t kWidth = 70;  // dashes and text after "MMMMM"
  size_t left = text.size() + 2 < kWidth ? (kWidth - text.size()) / 2 : 1;
  size_t right = text.size() + left < kWidth ? kWidth - text.size() - left : 1;
  out->append("MMMMM").append(left, '-').append(text).append(right, '-').append(kEol);
  return true;
}

// The yield that ends the instructions ("... Yield: 4 servings."), taken off
// *text; nothing when they end in none the reading would give back as it is.
std::optional<std::string_view> TakeYield(std::string_view* text) {
  constexpr std::string_view kLabel = "Yield: ";
  size_t at = text->rfind(kLabel);
  if (at == std::string_view::npos || (at > 0 && (*text)[at - 1] != ' ')) return std::nullopt;
  std::string_view yield = text->substr(at + kLabel.size());
  if (!yield.ends_with(".") || yield.ends_with("..")) return std::nullopt;
  yield.remove_suffix(1);
  if (yield.empty() || yield == kUnknownYield || yield.size() > 40 || yield.back() == ' ' ||
      yield.front() == ' ') {
    return std::nullopt;
  }
  *text = text->substr(0, at > 0 ? at - 1 : 0);
  return yield;
}

}  // namespace

std::string MealMasterIngredient(std::string_view ingredient) {
  std::string out;
  MealMasterWriter().AppendIngredient(ingredient, &out);
  return out;
}

std::string MealMasterRecipe(const Recipe& recipe) {
  std::string out;
  MealMasterWriter().Append(recipe, &out);
  return out;
}

void MealMasterWriter::AppendIngredient(std::string_view ingredient, std::string* out) {
  std::string_view rest = ingredient;
  std::string_view quantity;
  std::string_view unit;
  std::string_view after = rest;
  std::string_view word = TakeWord(&after);
  if (IsMealMasterQuantity(word) && word.size() <= kMmQuantityWidth) {
    quantity = word;
    rest = after;
    std::string_view fraction_rest = after;
    std::string_view fraction = TakeWord(&fraction_rest);
    // The whole number, the one blank after it and the fraction.
    std::string_view both = ingredient.substr(0, word.size() + 1 + fraction.size());
    if (!fraction.empty() && IsMealMasterQuantity(both) && both.size() <= kMmQuantityWidth) {
      quantity = both;
      rest = fraction_rest;
    }
    std::string_view unit_rest = rest;
    std::string_view code = TakeWord(&unit_rest);
    if (IsMealMasterUnit(code)) {
      unit = code;
      rest = unit_rest;
    }
  }
  const size_t start = out->size();
  out->append(kMmQuantityWidth - quantity.size(), ' ').append(quantity).append(" ").append(unit);
  out->append(kMmTextColumn - (out->size() - start), ' ');
  FlowLines(rest, kMmTextWidth, &lines_);
  if (lines_.empty()) {
    TrimOutput(out);
    out->append(kEol);
    return;
  }
  out->append(lines_[0]).append(kEol);
  // The rest runs on in the text column after a "-".
  more_.clear();
  for (size_t i = 1; i < lines_.size(); ++i) {
    if (!more_.empty()) more_.push_back(' ');
    more_.append(lines_[i]);
  }
  FlowLines(more_, kMmTextWidth - 1, &lines_);
  for (std::string_view line : lines_) {
    out->append(kMmTextColumn, ' ').append("-").append(line).append(kEol);
  }
}

void MealMasterWriter::AppendDirections(std::string_view text, std::string* out) {
  FlowLines(text, kMmDirectionsWidth, &lines_);
  if (std::none_of(lines_.begin() + std::min<size_t>(1, lines_.size()), lines_.end(),
                   LooksLikeAmountAndUnit)) {
    for (std::string_view line : lines_) out->append("  ").append(line).append(kEol);
    if (!lines_.empty()) out->append(kEol);
    return;
  }
  // No line the wrapping starts may look like an amount and a unit: the
  // word before is carried down onto it. The first line stays as the text
  // begins.
  std::vector<std::string> lines(lines_.begin(), lines_.end());
  for (size_t i = 1; i < lines.size(); ++i) {
    while (LooksLikeAmountAndUnit(lines[i])) {
      size_t blank = LastSingleBlank(lines[i - 1], std::string::npos);
      if (blank == std::string::npos) break;  // nothing to carry
      std::string rest = lines[i - 1].substr(blank + 1);
      lines[i - 1] = TrimRight(lines[i - 1].substr(0, blank));
      for (size_t j = i; j < lines.size(); ++j) rest += " " + lines[j];
      lines.resize(i);
      for (std::string& line : FlowText(rest, kMmDirectionsWidth)) lines.push_back(line);
    }
  }
  for (const std::string& line : lines) out->append("  ").append(line).append(kEol);
  out->append(kEol);
}

// Paragraphs apart with a blank line between, which readers take for a
// break; one whose first line would read as an amount and a unit runs on
// after the one before, where the carrying down keeps it from that.
void MealMasterWriter::AppendParagraphs(std::string* out) {
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    size_t end = i + 1;
    while (end < paragraphs_.size() && LooksLikeAmountAndUnit(paragraphs_[end])) {
      paragraphs_[i].append(" ").append(paragraphs_[end++]);
    }
    AppendDirections(paragraphs_[i], out);
    i = end - 1;
  }
}

void MealMasterWriter::Append(const Recipe& table_recipe, std::string* out) {
  Recipe& recipe = recipe_;
  recipe = table_recipe;  // into texts that keep their room from recipe to recipe
  for (std::string* text :
       {&recipe.code, &recipe.category, &recipe.sub_category, &recipe.name, &recipe.author}) {
    OnOneLine(text);
  }
  for (std::string& text : recipe.ingredients) OnOneLine(&text);
  for (std::string& text : recipe.instructions) OnOneLine(&text);
  out->append("MMMMM----- Recipe via Meal-Master (tm) v8.05").append(kEol).append(kEol);
  out->append("      Title: ").append(recipe.name);
  TrimOutput(out);
  out->append(kEol);
  std::vector<std::string> categories = CategoryPlaces(recipe);
  if (std::string code = TrimRight(recipe.code); !code.empty()) categories.push_back(code);
  out->append(" Categories: ").append(MealMasterCategoryList(categories));
  TrimOutput(out);
  out->append(kEol);
  InstructionParagraphs(recipe, &paragraphs_);
  std::string_view last = paragraphs_.empty() ? std::string_view() : paragraphs_.back();
  std::optional<std::string_view> yield = TakeYield(&last);
  out->append("      Yield: ").append(yield.value_or(kUnknownYield)).append(kEol).append(kEol);
  if (yield) {  // written: the last paragraph ends before it
    paragraphs_.back().resize(last.size());
    if (last.empty()) paragraphs_.pop_back();
  }
  bool any_ingredient = false;
  for (const std::string& line : recipe.ingredients) {
    std::string_view ingredient(line.data(), TrimmedLength(line));
    if (ingredient.empty()) continue;
    any_ingredient = true;
    if (!AppendHeadingLine(ingredient, out)) AppendIngredient(ingredient, out);
  }
  if (any_ingredient) out->append(kEol);
  AppendParagraphs(out);
  if (!recipe.author.empty())
    out->append("  Source: ").append(recipe.author).append(kEol).append(kEol);
  out->append("MMMMM").append(kEol).append(kEol);
}

}  // namespace quillaby
