/*
 * Converts a recipe record, held in code page 437 with padded fields, into the UTF-8 structures
 * the typesetter takes. PrintedRecipe gives the full text with scaled amounts, PrintedEntry the
 * short form for contents and index, and RecipeInstructions the joined text in which a yield is
 * looked for. All three work on the recipe passed in and keep no state.
 */
#include "app/cli/print_recipe.h"

#include <string>
#include <vector>

#include "app/cooking/ingredient_line.h"
#include "app/cooking/scaling.h"
#include "app/exchange/text_wrap.h"
#include "services/base/cp437.h"
#include "services/base/text.h"

namespace quillaby {
namespace {

std::string Utf8(std::string_view text) { return cp437::ToUtf8(TrimRight(text)); }

std::string TrimmedLeft(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  // An all-blank text gives npos, for which substr would throw, so it becomes an empty string
  // here.
  return std::string(start == std::string_view::npos ? std::string_view() : text.substr(start));
}

// Groups of consecutive non-blank instruction lines, each joined.
std::vector<std::string> Paragraphs(const Recipe& recipe) {
  std::vector<std::string> paragraphs;
  std::vector<std::string> lines;
  // Widths as the lines stand in the paragraph, for JoinLines.
  std::vector<int> widths;
  // Does nothing when no lines are pending, so several blank lines in a row make no empty
  // paragraph. Both vectors are cleared together because widths[i] must belong to lines[i].
  const auto end_paragraph = [&] {
    if (lines.empty()) return;
    paragraphs.push_back(JoinLines(lines, [&](int i) { return widths[i]; }));
    lines.clear();
    widths.clear();
  };
  for (int i = 0; i < kRecipeInstructionLines; ++i) {
    const std::string line = TrimRight(recipe.instructions[i]);
    if (line.empty()) {
      end_paragraph();
      continue;
    }
    lines.push_back(recipe.instructions[i]);
    // The width is taken by the line's row in the recipe: a paragraph starting at row 4 has that
    // row's width at index 0.
    widths.push_back(InstructionWidth(i));
  }
  // The last paragraph may have no blank line after it.
  end_paragraph();
  return paragraphs;
}

}  // namespace

TypesetRecipe PrintedRecipe(const Recipe& recipe, double factor) {
  TypesetRecipe printed;
  printed.number = recipe.number;
  printed.code = Utf8(recipe.code);
  printed.category = Utf8(recipe.category);
  printed.sub_category = Utf8(recipe.sub_category);
  printed.name = Utf8(recipe.name);
  printed.author = Utf8(recipe.author);
  for (const std::string& text : recipe.ingredients) {
    if (TrimRight(text).empty()) continue;
    IngredientLine line = ReadIngredientLine(text);
    if (line.read && factor != 1) {
      // The scaled text is read again because unit_end is an offset into the text: doubling "1 1/2
      // c  flour" to 3 c moves the split.
      line = ReadIngredientLine(ScaleIngredientLine(line, factor, UnitSystem::kAsWritten));
    }
    // Tested after scaling, so a scaled line that no longer reads is also printed whole.
    if (!line.read) {
      printed.ingredients.push_back({"", Utf8(TrimmedLeft(line.text))});
      continue;
    }
    printed.ingredients.push_back({Utf8(TrimmedLeft(line.text.substr(0, line.unit_end))),
                                   Utf8(TrimmedLeft(line.text.substr(line.unit_end)))});
  }
  for (const std::string& paragraph : Paragraphs(recipe)) {
    printed.paragraphs.push_back(Utf8(paragraph));
  }
  return printed;
}

TypesetEntry PrintedEntry(const Recipe& recipe) {
  TypesetEntry entry;
  entry.number = recipe.number;
  entry.code = Utf8(recipe.code);
  entry.category = Utf8(recipe.category);
  entry.name = Utf8(recipe.name);
  for (const std::string& text : recipe.ingredients) {
    const IngredientLine line = ReadIngredientLine(text);
    // Lines without a readable amount, such as "salt to taste", are passed over; if no line
    // qualifies, main_ingredient stays empty.
    if (line.read && !line.ingredient.empty()) {
      entry.main_ingredient = Utf8(line.ingredient);
      break;
    }
  }
  return entry;
}

std::string RecipeInstructions(const Recipe& recipe) {
  std::vector<std::string> lines(recipe.instructions.begin(), recipe.instructions.end());
  // Blank rows are kept here, so index and row agree and InstructionWidth can be passed directly.
  return JoinLines(lines, InstructionWidth);
}

}  // namespace quillaby
