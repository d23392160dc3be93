/*
 * Turns the selected recipes into pages of text for standard output. RunShowCommand reads the
 * recipes, asks ScaleFactorFor for each one's factor and lets RecipePage lay it out, joining the
 * pages in one string. That string is written only after the last recipe, so a recipe whose factor
 * cannot be found stops the command before any page is printed.
 */
#include "app/find/show_command.h"

#include <algorithm>

#include "app/cooking/ingredient_line.h"
#include "app/cooking/scaling.h"
#include "app/exchange/recipe_fitting.h"
#include "app/exchange/text_encoding.h"
#include "app/exchange/text_wrap.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr int kPageWidth = 78;

std::string Trimmed(std::string_view text) {
  std::string t = TrimRight(text);
  size_t start = t.find_first_not_of(' ');
  return start == std::string::npos ? "" : t.substr(start);
}

}  // namespace

bool ScaleFactorFor(const Recipe& recipe, const Scaling& scaling, double* factor,
                    std::string* error) {
  if (!scaling.servings) {
    *factor = scaling.factor;
    return true;
  }
  // The servings are looked for in the instruction text: 6 wanted where 4 are stated gives a
  // factor of 1.5. On failure *factor is left as it was.
  std::optional<double> stated = StatedServings(InstructionText(recipe));
  if (!stated) {
    *error = "recipe " + std::to_string(recipe.number) +
             " states no servings (\"Yield: N Servings.\"); use --scale";
    return false;
  }
  *factor = *scaling.servings / *stated;
  return true;
}

std::string RecipePage(const Recipe& recipe, double factor, UnitSystem units, int width) {
  if (width <= 0) width = kPageWidth;
  std::string page = TrimRight(recipe.name) + "\n";
  std::string about = "Recipe " + std::to_string(recipe.number);
  for (const std::string* part : {&recipe.code, &recipe.category, &recipe.sub_category}) {
    if (!Trimmed(*part).empty()) about += ", " + Trimmed(*part);
  }
  page += about + "\n";
  if (!Trimmed(recipe.author).empty()) page += "By " + Trimmed(recipe.author) + "\n";
  if (factor != 1 || units != UnitSystem::kAsWritten) {
    page += "Amounts";
    if (factor != 1) page += " times " + FractionText(Amount{factor, factor});
    if (units == UnitSystem::kMetric) page += " in metric measures";
    if (units == UnitSystem::kUs) page += " in US measures";
    page += "\n";
  }

  // Amount (right-aligned), unit, then the rest of the line as written.
  struct Row {
    std::string amount, unit, rest;
  };
  std::vector<Row> rows;
  // The rows are gathered before any is printed, because the padding depends on the widest amount
  // and the widest unit of the whole recipe.
  size_t amount_width = 0, unit_width = 0;
  for (const std::string& text : recipe.ingredients) {
    IngredientLine line = ReadIngredientLine(text);
    if (line.text.empty()) continue;
    Row row;
    // A line that could not be read stays whole in the last column, as "salt to taste" does.
    if (!line.read) {
      row.rest = line.text;
    } else {
      ScaledAmount scaled = ScaleAmount(line, factor, units);
      // With factor 1 and the same unit, the amount keeps the card's own spelling instead of being
      // written anew by AmountText.
      bool as_written = factor == 1 && scaled.unit == line.unit;
      row.amount = as_written ? line.text.substr(0, line.amount_end)
                              : AmountText(scaled.amount, scaled.unit);
      row.unit = Trimmed(ScaledWords(line, scaled, line.amount_end, line.unit_end));
      row.rest = Trimmed(ScaledWords(line, scaled, line.unit_end, std::string::npos));
    }
    amount_width = std::max(amount_width, row.amount.size());
    unit_width = std::max(unit_width, row.unit.size());
    rows.push_back(std::move(row));
  }
  if (!rows.empty()) {
    page += "\nIngredients\n";
    for (const Row& row : rows) {
      std::string line = "  " + std::string(amount_width - row.amount.size(), ' ') + row.amount;
      // A column that no row uses gets no separator either, so the ingredients then start right
      // after the indent.
      if (amount_width > 0) line += " ";
      line += row.unit + std::string(unit_width - row.unit.size(), ' ');
      if (unit_width > 0) line += " ";
      page += TrimRight(line + row.rest) + "\n";
    }
  }
  std::string instructions = InstructionText(recipe);
  if (!instructions.empty()) {
    page += "\n";
    for (const std::string& line : FlowText(instructions, width)) page += line + "\n";
  }
  // Converted last, because the sizes above count bytes: code page 437 has one byte per character,
  // while UTF-8 may need several and would upset the columns.
  return Cp437ToUtf8(page);
}

int RunShowCommand(FileSystem& fs, const ShowOptions& options) {
  std::vector<Recipe> recipes;
  std::string error;
  if (!ReadSelectedRecipes(fs, options.selection, &recipes, &error)) return Trouble("show", error);
  std::string out;
  for (const Recipe& recipe : recipes) {
    double factor = 1;
    if (!ScaleFactorFor(recipe, options.scaling, &factor, &error)) return Trouble("show", error);
    if (!out.empty()) out += "\n\n";
    // The width asked for can only narrow the page: 60 gives 60, while 100 and 0 both give 78.
    out += RecipePage(
        recipe, factor, options.scaling.units,
        std::min(options.output.width > 0 ? options.output.width : kPageWidth, kPageWidth));
  }
  if (!WriteOut(out)) return Trouble("show", "standard output: write error");
  return recipes.empty() ? kNothingFound : kFound;
}

}  // namespace quillaby
