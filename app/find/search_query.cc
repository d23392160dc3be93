/*
 * Turns search terms into folded words and finds them in a recipe, reporting places as byte spans
 * of the unfolded text. Parse folds each term and FindTerm folds each text through the same table,
 * so a plain substring search on folded bytes settles a match. Matches applies field limits and
 * exclusions term by term, while MayMatch is a looser test on a raw record that can spare the full
 * one.
 */
#include "app/find/search_query.h"

#include <algorithm>
#include <cstring>

#include "app/cooking/folded_text.h"
#include "app/exchange/recipe_fitting.h"

namespace quillaby {

namespace {

// In the order of RecipeField: a field is turned into its name, and a name into its field, by
// position here.
constexpr std::string_view kFieldNames[kRecipeFieldCount] = {"code",   "category",   "sub", "name",
                                                             "author", "ingredient", "text"};

// Folded text with each run of blanks made one, and for each folded byte
// the byte of `text` it comes from.
void FoldWithOrigins(std::string_view text, std::string* folded, std::vector<size_t>* origins) {
  folded->clear();
  origins->clear();
  const FoldTable& table = FoldedBytes();
  for (size_t i = 0; i < text.size(); ++i) {
    for (char c : table[static_cast<uint8_t>(text[i])]) {
      // Drops leading blanks and repeats, but one trailing blank can stay. One byte may also fold
      // to two: in "Straße" both letters of "ss" get origin 4.
      if (c == ' ' && (folded->empty() || folded->back() == ' ')) continue;
      folded->push_back(c);
      origins->push_back(i);
    }
  }
}

// The folded words of a term, one blank apart, without blanks around them.
std::string FoldedWords(std::string_view text) {
  std::string folded;
  std::vector<size_t> origins;
  FoldWithOrigins(text, &folded, &origins);
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

}  // namespace

std::string_view RecipeFieldName(RecipeField field) { return kFieldNames[static_cast<int>(field)]; }

std::vector<TextSpan> FindTerm(std::string_view text, std::string_view term) {
  std::vector<TextSpan> spans;
  // An empty term would be found at each position, and term.size() - 1 below would wrap around.
  if (term.empty()) return spans;
  // Kept from call to call: a search folds every text of every recipe.
  thread_local std::string folded;
  thread_local std::vector<size_t> origins;
  FoldWithOrigins(text, &folded, &origins);
  for (size_t p = folded.find(term); p != std::string::npos; p = folded.find(term, p + 1)) {
    // Only the start of a word counts: in "sleek", "leek" is found at 1 after an "s" and passed
    // over.
    if (p > 0 && folded[p - 1] != ' ') continue;
    // The end is one past the byte that gave the last folded one, so dropped blanks inside a
    // phrase are covered: "olive oil" in "olive   oil" gives 0 to 11.
    spans.push_back({origins[p], origins[p + term.size() - 1] + 1});
  }
  return spans;
}

std::optional<std::string> SearchQuery::Parse(const std::vector<std::string>& terms,
                                              SearchQuery* out) {
  SearchQuery query;
  for (const std::string& given : terms) {
    SearchTerm term;
    std::string_view text = given;
    if (text.starts_with("-")) {
      term.excluded = true;
      text.remove_prefix(1);
    }
    // Looked for after the "-" is gone, so "-name:potato" works. A prefix that is not exactly a
    // field name stays part of the words: "sweat:leek" becomes the phrase "sweat leek".
    if (size_t colon = text.find(':'); colon != std::string_view::npos) {
      for (int f = 0; f < kRecipeFieldCount; ++f) {
        if (text.substr(0, colon) == kFieldNames[f]) {
          term.field = static_cast<RecipeField>(f);
          text.remove_prefix(colon + 1);
          break;
        }
      }
    }
    term.folded = FoldedWords(text);
    // Returns before *out is assigned, so a refused list leaves the caller's query as it was.
    if (term.folded.empty()) return "the search term '" + given + "' has no letter or digit";
    query.terms_.push_back(std::move(term));
  }
  *out = std::move(query);
  return std::nullopt;
}

bool SearchQuery::Matches(const Recipe& recipe, std::vector<MatchedText>* found) const {
  std::optional<std::string> instructions;
  std::vector<MatchedText> matched;
  auto look = [&](const SearchTerm& term, RecipeField field, int line, const std::string& text) {
    std::vector<TextSpan> spans = FindTerm(text, term.folded);
    if (spans.empty()) return false;
    if (!term.excluded && found) {
      // Terms that match the same text share one entry, so each field and line appears once in the
      // result.
      for (MatchedText& m : matched) {
        if (m.field == field && m.line == line) {
          m.spans.insert(m.spans.end(), spans.begin(), spans.end());
          return true;
        }
      }
      matched.push_back({field, line, text, spans});
    }
    return true;
  };
  for (const SearchTerm& term : terms_) {
    bool hit = false;
    auto in = [&](RecipeField field) { return !term.field || *term.field == field; };
    // |= calls look even after a hit, so the spans in the later fields are collected too; || would
    // skip them.
    if (in(RecipeField::kCode)) hit |= look(term, RecipeField::kCode, 0, recipe.code);
    if (in(RecipeField::kCategory)) hit |= look(term, RecipeField::kCategory, 0, recipe.category);
    if (in(RecipeField::kSub)) hit |= look(term, RecipeField::kSub, 0, recipe.sub_category);
    if (in(RecipeField::kName)) hit |= look(term, RecipeField::kName, 0, recipe.name);
    if (in(RecipeField::kAuthor)) hit |= look(term, RecipeField::kAuthor, 0, recipe.author);
    if (in(RecipeField::kIngredient)) {
      for (int i = 0; i < kRecipeIngredientLines; ++i) {
        hit |= look(term, RecipeField::kIngredient, i, recipe.ingredients[i]);
      }
    }
    if (in(RecipeField::kText)) {
      if (!instructions) instructions = InstructionText(recipe);
      hit |= look(term, RecipeField::kText, 0, *instructions);
    }
    // Fails a wanted term that was not found and an excluded one that was. *found is then left
    // untouched.
    if (hit == term.excluded) return false;
  }
  if (found) {
    std::stable_sort(matched.begin(), matched.end(),
                     [](const MatchedText& a, const MatchedText& b) {
                       return a.field != b.field ? a.field < b.field : a.line < b.line;
                     });
    *found = std::move(matched);
  }
  return true;
}

// Ignores field limits, word starts and excluded terms, so true proves nothing: "name:leek" passes
// on a leek among the ingredients. Runs of blanks are made one as in FoldWithOrigins, or a phrase
// across padding would be missed.
bool SearchQuery::MayMatch(std::string_view record, std::string* scratch) const {
  scratch->clear();
  const FoldTable& table = FoldedBytes();
  for (char byte : record) {
    for (char c : table[static_cast<uint8_t>(byte)]) {
      if (c == ' ' && !scratch->empty() && scratch->back() == ' ') continue;
      scratch->push_back(c);
    }
  }
  for (const SearchTerm& term : terms_) {
    if (!term.excluded &&
        !memmem(scratch->data(), scratch->size(), term.folded.data(), term.folded.size())) {
      return false;
    }
  }
  return true;
}

}  // namespace quillaby
