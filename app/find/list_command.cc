#include "app/find/list_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

#include "app/cooking/folded_text.h"
#include "app/exchange/text_encoding.h"
#include "app/find/recipe_columns.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr int kGap = 2;
// How much of the list is written at a time.
constexpr size_t kPiece = 64 * 1024;
// The narrowest a cut column gets: category, sub-category, name.
constexpr std::array<size_t, 3> kNarrowest = {8, 8, 16};

// Puts the number right-aligned in four places, as "%4d" writes it, at the
// start of a line of blanks. Gives where it ends.
char* PutNumber(int number, char* line) {
  char digits[16];
  const size_t n =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  char* at = line + (n < kRecipeNumberWidth ? kRecipeNumberWidth - n : 0);
  std::memcpy(at, digits, n);
  return at + n;
}

// Puts a text (without trailing blanks) in its column of a line of blanks,
// cut with "~" when it is wider than the column. Gives where it ends.
char* PutColumn(std::string_view text, size_t width, char* column) {
  if (text.size() > width) {
    std::memcpy(column, text.data(), width - 1);
    column[width - 1] = '~';
    return column + width;
  }
  return std::copy(text.begin(), text.end(), column);
}

// Puts the records in recipe number order, table order kept among equal
// numbers. The numbers selected lie within the selection's range (in
// 0-9999), so the records are counted out by number.
void SortByNumber(const RecipeColumns& columns, const RecipeSelection& selection,
                  std::vector<uint32_t>* records) {
  // A box the program has filled is mostly in number order already.
  if (std::is_sorted(records->begin(), records->end(), [&columns](uint32_t a, uint32_t b) {
        return columns.number(a) < columns.number(b);
      })) {
    return;
  }
  auto slot = [&](uint32_t record) {
    return static_cast<size_t>(columns.number(record) - selection.from);
  };
  std::vector<uint32_t> starts(static_cast<size_t>(selection.to - selection.from) + 2, 0);
  for (uint32_t r : *records) ++starts[slot(r) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<uint32_t> sorted(records->size());
  for (uint32_t r : *records) sorted[starts[slot(r)]++] = r;
  *records = std::move(sorted);
}

}  // namespace

bool WriteList(const ListedRecipes& recipes, ListOrder order, int width,
               const std::function<bool(const std::string& piece)>& write) {
  // The places in the order of the lines: none kept for number order.
  std::vector<size_t> places;
  if (order != ListOrder::kNumber) {
    // Sorted by folded keys, made once a recipe.
    std::vector<std::pair<std::string, size_t>> keys;
    for (size_t i = 0; i < recipes.size; ++i) {
      const ListedRecipe r = recipes.at(i);
      keys.push_back({order == ListOrder::kName
                          ? FoldText(r.name)
                          : FoldText(r.category) + '\x01' + FoldText(r.sub_category) + '\x01' +
                                FoldText(r.name),
                      i});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& key : keys) places.push_back(key.second);
  }
  auto line_recipe = [&](size_t line) { return recipes.at(places.empty() ? line : places[line]); };
  // Columns 0-2 are category, sub-category and name, as wide as their
  // longest text, then narrowed (the widest first) until the line fits.
  std::array<size_t, 3> widths = {0, 0, 0};
  for (size_t i = 0; i < recipes.size; ++i) {
    const ListedRecipe r = recipes.at(i);
    widths[0] = std::max(widths[0], r.category.size());
    widths[1] = std::max(widths[1], r.sub_category.size());
    widths[2] = std::max(widths[2], r.name.size());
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
  // After the number, every line has its columns at the same places.
  const size_t category_at = kGap + kRecipeCodeWidth + kGap;
  const size_t sub_category_at = category_at + widths[0] + kGap;
  const size_t name_at = sub_category_at + widths[1] + kGap;
  const size_t longest = 16 + name_at + widths[2];  // a line, the widest number allowed for
  std::string out;                                  // the next piece
  out.reserve(kPiece + 3 * longest + 1);
  std::string line;  // a line to be turned from code page 437 into UTF-8
  for (size_t i = 0; i < recipes.size; ++i) {
    const ListedRecipe r = line_recipe(i);
    // The line is put together in code page 437 in the piece and ends
    // where its last text does, without the padding after it.
    const size_t line_start = out.size();
    out.resize(line_start + longest, ' ');
    char* const after_number = PutNumber(r.number, out.data() + line_start);
    char* end = after_number;
    auto put = [&end](std::string_view text, size_t column_width, char* column) {
      char* const text_end = PutColumn(text, column_width, column);
      if (!text.empty()) end = text_end;
    };
    put(r.code.substr(0, kRecipeCodeWidth), kRecipeCodeWidth, after_number + kGap);
    put(r.category, widths[0], after_number + category_at);
    put(r.sub_category, widths[1], after_number + sub_category_at);
    put(r.name, widths[2], after_number + name_at);
    out.resize(static_cast<size_t>(end - out.data()));
    if (!r.printable_ascii) {
      line.assign(out, line_start);
      out.resize(line_start);
      AppendCp437AsUtf8(line, &out);
    }
    out.push_back('\n');
    if (out.size() >= kPiece) {
      if (!write(out)) return false;
      out.clear();
    }
  }
  return out.empty() || write(out);
}

std::string ListText(const std::vector<ListedRecipe>& recipes, ListOrder order, int width) {
  std::string text;
  WriteList({recipes.size(), [&recipes](size_t place) { return recipes[place]; }}, order, width,
            [&text](const std::string& piece) {
              text += piece;
              return true;
            });
  return text;
}

int RunListCommand(FileSystem& fs, const ListOptions& options) {
  const RecipeSelection& selection = options.selection;
  ListedRecipes listed;
  std::string error;
  // Search terms need whole recipes; the rest of the selection only the
  // columns the list shows.
  std::vector<Recipe> recipes;
  RecipeColumns columns;
  std::vector<uint32_t> chosen;
  if (!selection.query.empty()) {
    if (!ReadSelectedRecipes(fs, selection, &recipes, &error)) return Trouble("list", error);
    listed = {recipes.size(), [&recipes](size_t place) {
                const Recipe& r = recipes[place];
                return ListedRecipe{r.number, r.code, r.category, r.sub_category, r.name};
              }};
  } else {
    if (!RecipeColumns::Read(fs, &columns, &error)) return Trouble("list", error);
    chosen.reserve(columns.size());
    const bool texts_asked =
        selection.code || selection.category || selection.sub_category || selection.name;
    for (uint32_t i = 0; i < columns.size(); ++i) {
      if (texts_asked ? columns.MeetsCriteria(i, selection)
                      : NumberSelected(columns.number(i), selection)) {
        chosen.push_back(i);
      }
    }
    SortByNumber(columns, selection, &chosen);
    listed = {chosen.size(), [&columns, &chosen](size_t place) {
                // The lines are asked for in order: the texts of a line a
                // few on are loaded meanwhile.
                if (place + 8 < chosen.size()) columns.Prefetch(chosen[place + 8]);
                const uint32_t i = chosen[place];
                return ListedRecipe{columns.number(i),   columns.code(i),
                                    columns.category(i), columns.sub_category(i),
                                    columns.name(i),     columns.printable_ascii(i)};
              }};
  }
  if (!WriteList(listed, options.order, options.output.width, WriteOut)) {
    return Trouble("list", "standard output: write error");
  }
  return listed.size > 0 ? kFound : kNothingFound;
}

}  // namespace quillaby
