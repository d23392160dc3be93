#include "app/find/search_command.h"

#include <algorithm>
#include <cstdio>

#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr size_t kAround = 30;  // bytes of running text shown each side of a match

// 0 for a match in the name, 1 in an ingredient, 2 elsewhere.
int Rank(const std::vector<MatchedText>& found) {
  int rank = 2;
  for (const MatchedText& m : found) {
    if (m.field == RecipeField::kName) rank = 0;
    if (m.field == RecipeField::kIngredient) rank = std::min(rank, 1);
  }
  return rank;
}

// The part of the instructions around their first match, cut at blanks,
// with "..." where it is cut.
std::string Excerpt(const MatchedText& m, bool bold) {
  size_t begin = m.spans.front().begin > kAround ? m.spans.front().begin - kAround : 0;
  size_t end = std::min(m.text.size(), m.spans.front().end + kAround);
  if (begin > 0) begin = std::min(m.spans.front().begin, m.text.find(' ', begin) + 1);
  if (end < m.text.size()) {
    size_t blank = m.text.rfind(' ', end);
    if (blank != std::string::npos && blank >= m.spans.front().end) end = blank;
  }
  std::vector<TextSpan> spans;
  for (const TextSpan& s : m.spans) {
    if (s.begin >= begin && s.end <= end) spans.push_back({s.begin - begin, s.end - begin});
  }
  return std::string(begin > 0 ? "..." : "") +
         MarkedText(std::string_view(m.text).substr(begin, end - begin), spans, bold) +
         (end < m.text.size() ? "..." : "");
}

}  // namespace

std::string SearchResultLine(const Recipe& recipe, const std::vector<MatchedText>& found,
                             bool bold) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d", recipe.number);
  std::string code = TrimRight(recipe.code);
  code.resize(kRecipeCodeWidth, ' ');
  std::vector<TextSpan> name_spans;
  for (const MatchedText& m : found) {
    if (m.field == RecipeField::kName) name_spans = m.spans;
  }
  std::string line = std::string(number) + "  " + MarkedText(code, {}, false) + "  " +
                     MarkedText(TrimRight(recipe.name), name_spans, bold);
  for (const MatchedText& m : found) {
    if (m.field == RecipeField::kName) continue;
    line += "  " + std::string(RecipeFieldName(m.field)) + ": ";
    line += m.field == RecipeField::kText ? Excerpt(m, bold)
                                          : MarkedText(TrimRight(m.text), m.spans, bold);
  }
  return line;
}

int RunSearchCommand(FileSystem& fs, const SearchOptions& options) {
  // A hit keeps only what ranks it and where its line is, the lines made as
  // they are found and kept one after the other: a search that matches the
  // whole box holds no whole recipes.
  struct Hit {
    int rank;
    int number;
    size_t at, size;  // in `lines`
  };
  std::vector<Hit> hits;
  std::string lines;
  const RecipeSelection& selection = options.selection;
  // The terms are matched once, below, where they also say where they matched.
  RecipeSelection criteria = selection;
  criteria.query = SearchQuery();
  std::string error;
  bool ok = ReadRecipeBox(
      fs, QuickTest(selection),
      [&](const Recipe& recipe) {
        std::vector<MatchedText> found;
        if (IsSelected(recipe, criteria) && selection.query.Matches(recipe, &found)) {
          const std::string line = SearchResultLine(recipe, found, options.output.bold);
          hits.push_back({Rank(found), recipe.number, lines.size(), line.size()});
          lines += line;
        }
        return true;
      },
      &error);
  if (!ok) return Trouble("search", error);
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.number < b.number;
  });
  std::vector<std::string_view> in_order;
  for (const Hit& h : hits) in_order.push_back(std::string_view(lines).substr(h.at, h.size));
  if (!WriteOutLines(in_order)) return Trouble("search", "standard output: write error");
  return hits.empty() ? kNothingFound : kFound;
}

}  // namespace quillaby
