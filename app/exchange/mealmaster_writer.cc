#include "app/exchange/mealmaster_writer.h"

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

// The text with the bytes a MealMaster line cannot hold (line ends, tab,
// form feed, end-of-file mark, NUL) as blanks.
std::string OnOneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\x1a' || c == '\0') c = ' ';
  }
  return out;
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

// The directions wrapped to their width so that no line the wrapping
// starts looks like an amount and a unit: the word before is carried down
// onto it. The first line stays as the text begins.
std::vector<std::string> DirectionLines(std::string_view text) {
  std::vector<std::string> lines = FlowText(text, kMmDirectionsWidth);
  for (size_t i = 1; i < lines.size(); ++i) {
    while (LooksLikeAmountAndUnit(lines[i])) {
      size_t blank = lines[i - 1].rfind(' ');
      if (blank == std::string::npos) break;  // nothing to carry
      std::string rest = lines[i - 1].substr(blank + 1);
      lines[i - 1] = TrimRight(lines[i - 1].substr(0, blank));
      for (size_t j = i; j < lines.size(); ++j) rest += " " + lines[j];
      lines.resize(i);
      for (std::string& line : FlowText(rest, kMmDirectionsWidth)) lines.push_back(line);
    }
  }
  return lines;
}

// An ingredient line that heads those below it ("FILLING:", "For the
// sauce:"), as the heading lines of the format write it.
std::optional<std::string> HeadingLine(const std::string& ingredient) {
  std::string_view rest = ingredient;
  if (!ingredient.ends_with(":") || ingredient.size() < 2 ||
      IsMealMasterQuantity(TakeWord(&rest))) {
    return std::nullopt;
  }
  std::string text = ingredient.substr(0, ingredient.size() - 1);
  // A dashed line naming the format is a recipe's header to a reader, so
  // such a heading stays an ingredient line.
  if (UpperText(text).find("MEAL-MASTER") != std::string::npos) return std::nullopt;
  constexpr size_t kWidth = 70;  // dashes and text after "MMMMM"
  size_t left = text.size() + 2 < kWidth ? (kWidth - text.size()) / 2 : 1;
  size_t right = text.size() + left < kWidth ? kWidth - text.size() - left : 1;
  return "MMMMM" + std::string(left, '-') + text + std::string(right, '-') + kEol;
}

// The yield that ends the instructions ("... Yield: 4 servings."), taken off
// *text; nothing when they end in none the reading would give back as it is.
std::optional<std::string> TakeYield(std::string* text) {
  constexpr std::string_view kLabel = "Yield: ";
  size_t at = text->rfind(kLabel);
  if (at == std::string::npos || (at > 0 && (*text)[at - 1] != ' ')) return std::nullopt;
  std::string yield = text->substr(at + kLabel.size());
  if (!yield.ends_with(".") || yield.ends_with("..")) return std::nullopt;
  yield.pop_back();
  if (yield.empty() || yield == kUnknownYield || yield.size() > 40 || TrimRight(yield) != yield ||
      yield.front() == ' ') {
    return std::nullopt;
  }
  text->erase(at > 0 ? at - 1 : 0);
  return yield;
}

}  // namespace

std::string MealMasterIngredient(std::string_view ingredient) {
  std::string_view rest = ingredient;
  std::string quantity;
  std::string unit;
  std::string_view after = rest;
  std::string_view word = TakeWord(&after);
  if (IsMealMasterQuantity(word) && word.size() <= kMmQuantityWidth) {
    quantity = word;
    rest = after;
    std::string_view fraction_rest = after;
    std::string_view fraction = TakeWord(&fraction_rest);
    std::string both = quantity + " " + std::string(fraction);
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
  std::string out(kMmQuantityWidth - quantity.size(), ' ');
  out += quantity + " " + unit;
  out.resize(kMmTextColumn, ' ');
  std::vector<std::string> lines = FlowText(rest, kMmTextWidth);
  if (lines.empty()) return TrimRight(out) + kEol;
  out += lines[0];
  out += kEol;
  std::string more;
  for (size_t i = 1; i < lines.size(); ++i) more += (more.empty() ? "" : " ") + lines[i];
  for (const std::string& line : FlowText(more, kMmTextWidth - 1)) {
    out += std::string(kMmTextColumn, ' ') + "-" + line + kEol;
  }
  return out;
}

std::string MealMasterRecipe(const Recipe& table_recipe) {
  Recipe recipe = table_recipe;
  for (std::string* text :
       {&recipe.code, &recipe.category, &recipe.sub_category, &recipe.name, &recipe.author}) {
    *text = OnOneLine(*text);
  }
  for (std::string& text : recipe.ingredients) text = OnOneLine(text);
  for (std::string& text : recipe.instructions) text = OnOneLine(text);
  std::string out = "MMMMM----- Recipe via Meal-Master (tm) v8.05";
  out += kEol;
  out += kEol;
  out += TrimRight("      Title: " + recipe.name) + kEol;
  std::vector<std::string> categories = CategoryPlaces(recipe);
  if (std::string code = TrimRight(recipe.code); !code.empty()) categories.push_back(code);
  out += TrimRight(" Categories: " + MealMasterCategoryList(categories)) + kEol;
  std::string instructions = InstructionText(recipe);
  std::optional<std::string> yield = TakeYield(&instructions);
  out += "      Yield: " + yield.value_or(kUnknownYield) + kEol;
  out += kEol;
  std::vector<std::string> ingredients = IngredientTexts(recipe);
  for (const std::string& i : ingredients) {
    std::optional<std::string> heading = HeadingLine(i);
    out += heading ? *heading : MealMasterIngredient(i);
  }
  if (!ingredients.empty()) out += kEol;
  std::vector<std::string> directions = DirectionLines(instructions);
  for (const std::string& line : directions) out += "  " + line + kEol;
  if (!directions.empty()) out += kEol;
  if (!recipe.author.empty()) {
    out += "  Source: " + recipe.author + kEol;
    out += kEol;
  }
  out += "MMMMM";
  out += kEol;
  out += kEol;
  return out;
}

}  // namespace quillaby
