// SearchQuery: the search terms of a selection and how a recipe matches
// them. Every term must match (AND); a term of several words is a phrase;
// "-term" excludes; "field:term" limits a term to one field: code,
// category, sub, name, author, ingredient or text (the instructions).
// A term matches at the start of a word, letter case and accents ignored
// (folded_text.h); the instructions are one running text, so a word may go
// on from one line into the next. An ingredient line is a text of its own.
#ifndef QUILLABY_APP_FIND_SEARCH_QUERY_H_
#define QUILLABY_APP_FIND_SEARCH_QUERY_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/recipe.h"

namespace quillaby {

enum class RecipeField { kCode, kCategory, kSub, kName, kAuthor, kIngredient, kText };
inline constexpr int kRecipeFieldCount = 7;
// "code", "category", ... as a term's prefix names them.
std::string_view RecipeFieldName(RecipeField field);

struct SearchTerm {
  std::string folded;  // the words, folded, one blank apart
  std::optional<RecipeField> field;
  bool excluded = false;
};

// Where a term was found in one text: byte spans of the text as written.
struct TextSpan {
  size_t begin = 0;
  size_t end = 0;
};

// One text of a recipe that a term matched, with the spans it matched.
struct MatchedText {
  RecipeField field;
  int line = 0;      // the ingredient line (0-15); 0 for the others
  std::string text;  // code page 437, as the recipe holds it (the instructions joined)
  std::vector<TextSpan> spans;
};

class SearchQuery {
 public:
  // Reads terms (code page 437); a message when one is unusable (no letter
  // or digit in it, "-" alone).
  static std::optional<std::string> Parse(const std::vector<std::string>& terms, SearchQuery* out);

  bool empty() const { return terms_.empty(); }
  const std::vector<SearchTerm>& terms() const { return terms_; }

  // Whether `recipe` matches every term; when it does and `found` is given,
  // the texts the terms (not the excluded ones) matched, in field order.
  bool Matches(const Recipe& recipe, std::vector<MatchedText>* found = nullptr) const;

  // A quick test on a whole record's bytes: false only when the record
  // cannot match (a term that must be found is in none of its bytes).
  bool MayMatch(std::string_view record, std::string* scratch) const;

 private:
  std::vector<SearchTerm> terms_;
};

// The spans at which the folded words `term` start a word of `text`.
std::vector<TextSpan> FindTerm(std::string_view text, std::string_view term);

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_SEARCH_QUERY_H_
