#include "app/exchange/recipe_fitting.h"

#include <span>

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

// The blanks the first instruction line that is not blank begins with,
// which are the text's own where joining drops a line's.
void AppendFirstBlanks(const Recipe& recipe, std::string* out) {
  for (const std::string& line : recipe.instructions) {
    if (TrimmedLength(line) == 0) continue;
    out->append(line.find_first_not_of(' '), ' ');
    return;
  }
}

// Whether instruction line i ends short of where the wrapping would have
// broken it: the first word of the next line would have fitted on it.
bool EndsParagraph(std::span<const std::string> lines, size_t i) {
  size_t length = TrimmedLength(lines[i]);
  size_t width = static_cast<size_t>(InstructionWidth(static_cast<int>(i)));
  if (length == 0 || length >= width) return false;  // a full line runs on
  std::string_view next(lines[i + 1].data(), TrimmedLength(lines[i + 1]));
  size_t start = next.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  size_t end = next.find(' ', start);
  size_t words = length + 1 + (end == std::string_view::npos ? next.size() : end) - start;
  // A line broken at a blank stays shorter than its field; only the text's
  // last word may fill it.
  bool last = end == std::string_view::npos;
  for (size_t k = i + 2; last && k < lines.size(); ++k) last = TrimmedLength(lines[k]) == 0;
  return words < width || (last && words == width);
}

// `text` run on after the last of *paragraphs, or the first of them.
void AppendToLast(const std::string& text, std::vector<std::string>* paragraphs) {
  if (paragraphs->empty()) {
    paragraphs->push_back(text);
  } else {
    paragraphs->back().append(" ").append(text);
  }
}

// The instruction lines of `paragraphs` run together, or each beginning a
// line when `apart`, but for one ending in a full line, which would read as
// running on: it is run together with the next. What does not fit is in
// *rest.
std::vector<std::string> LayInstructions(const std::vector<std::string>& paragraphs, bool apart,
                                         std::string* rest) {
  std::vector<std::string> lines;
  std::string text;
  auto wrap = [&lines](std::string_view from_here, std::string* over) {
    int from = static_cast<int>(lines.size());
    return WrapText(
        from_here, [from](int i) { return InstructionWidth(from + i); },
        kRecipeInstructionLines - from, over);
  };
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    text += (text.empty() ? "" : " ") + paragraphs[i];
    if (!apart || i + 1 == paragraphs.size()) continue;
    std::string over;
    std::vector<std::string> laid = wrap(text, &over);
    int last = static_cast<int>(lines.size() + laid.size()) - 1;
    if (!over.empty() || laid.empty() ||
        static_cast<int>(TrimmedLength(laid.back())) >= InstructionWidth(last)) {
      continue;
    }
    for (std::string& l : laid) lines.push_back(std::move(l));
    text.clear();
  }
  for (std::string& l : wrap(text, rest)) lines.push_back(std::move(l));
  return lines;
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

  // The blanks the first paragraph begins with are the field's own.
  std::vector<std::string> paragraphs;
  for (const std::string& p : source.paragraphs) {
    if (paragraphs.empty()) {
      if (!TrimRight(p).empty()) paragraphs.push_back(p);
      continue;
    }
    size_t first = p.find_first_not_of(' ');
    if (first != std::string::npos) paragraphs.push_back(p.substr(first));
  }
  // The table has no field for the yield; it ends the instructions instead.
  if (std::string yield = TrimRight(source.yield); !yield.empty() && yield != kUnknownYield) {
    AppendToLast("Yield: " + yield + (yield.ends_with(".") ? "" : "."), &paragraphs);
  }
  std::string rest;
  LayInstructions(paragraphs, true, &rest);
  const bool apart = rest.empty();
  // What else the file gives goes after them while the lines hold it.
  for (const auto& [what, extra] : source.extras) {
    std::vector<std::string> longer = paragraphs;
    AppendToLast(extra, &longer);
    LayInstructions(longer, apart, &rest);
    if (rest.empty()) {
      paragraphs = std::move(longer);
    } else {
      losses->push_back(what + " not kept, no room left: " + Quote(extra));
    }
  }
  std::vector<std::string> lines = LayInstructions(paragraphs, apart, &rest);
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
  AppendFirstBlanks(recipe, &out);
  AppendJoinedLines(recipe.instructions, InstructionWidth, &out);
  return out;
}

void InstructionParagraphs(const Recipe& recipe, std::vector<std::string>* out) {
  const auto& lines = recipe.instructions;
  size_t count = 0;  // the strings of *out are used again, keeping their room
  size_t start = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 < lines.size() && !EndsParagraph(lines, i)) continue;
    if (count == out->size()) out->emplace_back();
    std::string& paragraph = (*out)[count];
    paragraph.clear();
    if (count == 0) AppendFirstBlanks(recipe, &paragraph);
    AppendJoinedLines(
        std::span(lines).subspan(start, i + 1 - start),
        [start](int line) { return InstructionWidth(static_cast<int>(start) + line); }, &paragraph);
    if (TrimmedLength(paragraph) > 0) ++count;
    start = i + 1;
  }
  out->resize(count);
}

std::vector<std::string> IngredientTexts(const Recipe& recipe) {
  std::vector<std::string> out;
  for (const std::string& i : recipe.ingredients) {
    if (!TrimRight(i).empty()) out.push_back(TrimRight(i));
  }
  return out;
}

}  // namespace quillaby
