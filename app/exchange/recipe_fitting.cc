#include "app/exchange/recipe_fitting.h"

#include "app/exchange/recipe_code.h"
#include "app/exchange/text_wrap.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

// Lost text as the report quotes it: whole when short, else its start.
std::string Quote(std::string_view text) {
  constexpr size_t kShown = 40;
  if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kShown)) + "...\" (" + std::to_string(text.size()) +
         " characters)";
}

}  // namespace

std::string FitText(std::string_view text, size_t width, std::string_view what,
                    std::vector<std::string>* losses) {
  std::string value = TrimRight(text);
  if (value.size() <= width) return value;
  losses->push_back(std::string(what) + " cut to " + std::to_string(width) + " characters, lost " +
                    Quote(value.substr(width)));
  value.resize(width);
  return value;
}

FittedRecipe FitRecipe(const ExchangeRecipe& source) {
  FittedRecipe out;
  out.no_form = source.no_form;
  out.notes = source.notes;
  Recipe& r = out.recipe;
  std::vector<std::string>* losses = &out.losses;
  r.code = ChooseRecipeCode(source.categories, source.title);
  r.name = FitText(source.title, kRecipeNameWidth, "title", losses);
  r.author = FitText(source.author, kRecipeAuthorWidth, "author", losses);

  std::vector<std::string> kept;
  std::string dropped;
  std::optional<size_t> code = RecipeCodeCategory(source.categories);
  for (size_t i = 0; i < source.categories.size(); ++i) {
    const std::string& c = source.categories[i];
    if (i == code || (TrimRight(c).empty() && i > 0)) continue;
    if (kept.size() < 2) {
      kept.push_back(c);
    } else {
      dropped += (dropped.empty() ? "" : ", ") + c;
    }
  }
  if (kept.size() > 0) r.category = FitText(kept[0], kRecipeCategoryWidth, "category", losses);
  if (kept.size() > 1)
    r.sub_category = FitText(kept[1], kRecipeCategoryWidth, "sub-category", losses);
  if (!dropped.empty()) losses->push_back("categories past the second not kept: " + dropped);

  int line = 0;
  size_t next = 0;
  for (; next < source.ingredients.size() && line < kRecipeIngredientLines; ++next) {
    std::string rest;
    std::vector<std::string> lines = WrapText(
        source.ingredients[next], [line](int i) { return IngredientWidth(line + i); },
        kRecipeIngredientLines - line, &rest);
    if (lines.empty()) continue;
    for (std::string& l : lines) r.ingredients[line++] = std::move(l);
    if (!rest.empty()) {
      losses->push_back("ingredient " + std::to_string(next + 1) + " cut, lost " + Quote(rest));
    }
  }
  if (next < source.ingredients.size()) {
    size_t count = source.ingredients.size() - next;
    losses->push_back(std::to_string(count) + " ingredient line" + (count == 1 ? "" : "s") +
                      " past the 16th not kept, from " + Quote(source.ingredients[next]));
  }

  // The blanks the first paragraph begins with are the field's own; one
  // blank joins the others.
  std::string text;
  for (const std::string& p : source.paragraphs) {
    if (text.empty()) {
      text = TrimRight(p).empty() ? "" : p;
      continue;
    }
    size_t first = p.find_first_not_of(' ');
    if (first != std::string::npos) text.append(" ").append(p, first);
  }
  // The table has no field for the yield; it ends the instructions instead.
  if (std::string yield = TrimRight(source.yield); !yield.empty() && yield != kUnknownYield) {
    text += (text.empty() ? "Yield: " : " Yield: ") + yield + (yield.ends_with(".") ? "" : ".");
  }
  // What else the file gives goes after them while the lines hold it.
  for (const auto& [what, extra] : source.extras) {
    std::string longer = text + (text.empty() ? "" : " ") + extra;
    std::string over;
    WrapText(longer, InstructionWidth, kRecipeInstructionLines, &over);
    if (over.empty()) {
      text = std::move(longer);
    } else {
      losses->push_back(what + " not kept, no room left: " + Quote(extra));
    }
  }
  std::string rest;
  std::vector<std::string> lines = WrapText(text, InstructionWidth, kRecipeInstructionLines, &rest);
  for (size_t i = 0; i < lines.size(); ++i) r.instructions[i] = std::move(lines[i]);
  if (!rest.empty()) losses->push_back("instructions cut, lost " + Quote(rest));
  return out;
}

std::vector<std::string> CategoryPlaces(const Recipe& recipe) {
  std::string category = TrimRight(recipe.category);
  std::string sub_category = TrimRight(recipe.sub_category);
  std::string code = TrimRight(recipe.code);
  std::vector<std::string> places;
  if (!category.empty() || !sub_category.empty() || code.empty()) places.push_back(category);
  if (!sub_category.empty()) places.push_back(sub_category);
  // The reading would take a code of another form ("cake") for a category.
  if (!LooksLikeRecipeCode(code)) places.push_back("");
  return places;
}

std::string InstructionText(const Recipe& recipe) {
  std::string out;
  AppendInstructionText(recipe, &out);
  return out;
}

void AppendInstructionText(const Recipe& recipe, std::string* out) {
  // The first line's blanks at its start are kept, where JoinLines drops them.
  for (const std::string& line : recipe.instructions) {
    if (TrimmedLength(line) == 0) continue;
    out->append(line.find_first_not_of(' '), ' ');
    break;
  }
  AppendJoinedLines(recipe.instructions, InstructionWidth, out);
}

std::vector<std::string> IngredientTexts(const Recipe& recipe) {
  std::vector<std::string> out;
  for (const std::string& i : recipe.ingredients) {
    if (!TrimRight(i).empty()) out.push_back(TrimRight(i));
  }
  return out;
}

}  // namespace quillaby
