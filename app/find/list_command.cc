#include "app/find/list_command.h"

#include <algorithm>
#include <array>
#include <cstdio>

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

std::string ListText(std::vector<Recipe> recipes, ListOrder order, int width) {
  auto key = [](const std::string& text) { return FoldText(text); };
  if (order == ListOrder::kName) {
    std::stable_sort(recipes.begin(), recipes.end(),
                     [&](const Recipe& a, const Recipe& b) { return key(a.name) < key(b.name); });
  } else if (order == ListOrder::kCategory) {
    std::stable_sort(recipes.begin(), recipes.end(), [&](const Recipe& a, const Recipe& b) {
      return std::make_tuple(key(a.category), key(a.sub_category), key(a.name)) <
             std::make_tuple(key(b.category), key(b.sub_category), key(b.name));
    });
  }
  // Columns 0-2 are category, sub-category and name, as wide as their
  // longest text, then narrowed (the widest first) until the line fits.
  std::array<size_t, 3> widths = {0, 0, 0};
  for (const Recipe& r : recipes) {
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
  for (const Recipe& r : recipes) {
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
  std::vector<Recipe> recipes;
  std::string error;
  if (!ReadSelectedRecipes(fs, options.selection, &recipes, &error)) return Trouble("list", error);
  if (!WriteOut(ListText(recipes, options.order, options.output.width))) {
    return Trouble("list", "standard output: write error");
  }
  return recipes.empty() ? kNothingFound : kFound;
}

}  // namespace quillaby
