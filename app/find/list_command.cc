#include "app/find/list_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <utility>

#include "app/cooking/folded_text.h"
#include "app/exchange/text_encoding.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr int kGap = 2;
// The narrowest a cut column gets: category, sub-category, name.
constexpr std::array<size_t, 3> kNarrowest = {8, 8, 16};

std::string Fitted(const std::string& text, size_t width, bool last) {
  if (text.size() > width) return text.substr(0, width - 1) + "~";
  return last ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string ListText(std::vector<ListedRecipe> recipes, ListOrder order, int width) {
  if (order != ListOrder::kNumber) {
    // Sorted by folded keys, made once a recipe.
    std::vector<std::pair<std::string, size_t>> keys;
    for (size_t i = 0; i < recipes.size(); ++i) {
      const ListedRecipe& r = recipes[i];
      keys.push_back({order == ListOrder::kName
                          ? FoldText(r.name)
                          : FoldText(r.category) + '\x01' + FoldText(r.sub_category) + '\x01' +
                                FoldText(r.name),
                      i});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ListedRecipe> sorted;
    for (const auto& key : keys) sorted.push_back(std::move(recipes[key.second]));
    recipes = std::move(sorted);
  }
  // Columns 0-2 are category, sub-category and name, as wide as their
  // longest text, then narrowed (the widest first) until the line fits.
  std::array<size_t, 3> widths = {0, 0, 0};
  for (const ListedRecipe& r : recipes) {
    widths[0] = std::max(widths[0], TrimmedLength(r.category));
    widths[1] = std::max(widths[1], TrimmedLength(r.sub_category));
    widths[2] = std::max(widths[2], TrimmedLength(r.name));
  }
  const size_t fixed = kRecipeNumberWidth + kGap + kRecipeCodeWidth + 3 * kGap;
  if (width > 0) {
    auto total = [&] { return fixed + widths[0] + widths[1] + widths[2]; };
    while (total() > static_cast<size_t>(width)) {
      size_t widest = 3;
      for (size_t c = 0; c < 3; ++c) {
        if (widths[c] > kNarrowest[c] &&
            (widest == 3 || widths[c] - kNarrowest[c] > widths[widest] - kNarrowest[widest])) {
          widest = c;
        }
      }
      if (widest == 3) break;
      --widths[widest];
    }
  }
  std::string out;
  for (const ListedRecipe& r : recipes) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", r.number);
    std::string code = TrimRight(r.code);
    code.resize(kRecipeCodeWidth, ' ');
    std::string line = std::string(number) + "  " + code + "  ";
    bool cut = width > 0;
    line += cut ? Fitted(TrimRight(r.category), widths[0], false)
                : TrimRight(r.category) + std::string(widths[0] - TrimmedLength(r.category), ' ');
    line += "  ";
    line += cut ? Fitted(TrimRight(r.sub_category), widths[1], false)
                : TrimRight(r.sub_category) +
                      std::string(widths[1] - TrimmedLength(r.sub_category), ' ');
    line += "  ";
    line += cut ? Fitted(TrimRight(r.name), widths[2], true) : TrimRight(r.name);
    out += Cp437ToUtf8(TrimRight(line)) + "\n";
  }
  return out;
}

int RunListCommand(FileSystem& fs, const ListOptions& options) {
  std::vector<ListedRecipe> recipes;
  std::string error;
  const RecipeSelection& selection = options.selection;
  bool ok = ReadRecipeBox(
      fs, QuickTest(selection),
      [&](const Recipe& r) {
        if (IsSelected(r, selection)) {
          recipes.push_back({r.number, r.code, r.category, r.sub_category, r.name});
        }
        return true;
      },
      &error);
  if (!ok) return Trouble("list", error);
  std::stable_sort(
      recipes.begin(), recipes.end(),
      [](const ListedRecipe& a, const ListedRecipe& b) { return a.number < b.number; });
  const bool found = !recipes.empty();
  if (!WriteOut(ListText(std::move(recipes), options.order, options.output.width))) {
    return Trouble("list", "standard output: write error");
  }
  return found ? kFound : kNothingFound;
}

}  // namespace quillaby
