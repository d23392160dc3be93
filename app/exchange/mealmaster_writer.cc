#include "app/exchange/mealmaster_writer.h"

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
  std::string categories;
  for (const std::string& c : {recipe.category, recipe.sub_category, TrimRight(recipe.code)}) {
    if (c.empty()) continue;
    categories += (categories.empty() ? "" : ", ") + c;
  }
  out += TrimRight(" Categories: " + categories) + kEol;
  out += std::string("      Yield: ") + kUnknownYield + kEol;
  out += kEol;
  std::vector<std::string> ingredients = IngredientTexts(recipe);
  for (const std::string& i : ingredients) out += MealMasterIngredient(i);
  if (!ingredients.empty()) out += kEol;
  std::vector<std::string> directions = FlowText(InstructionText(recipe), kMmDirectionsWidth);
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
