#include "app/find/search_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillaby {
namespace {

Recipe LeekSoup() {
  Recipe r;
  r.number = 12;
  r.code = "SOUP";
  r.category = "Soups";
  r.sub_category = "Winter";
  r.name = "Leek and Potato Soup";
  r.author = "Ren\x82 Dubois";  // René
  r.ingredients[0] = "3 leeks, sliced";
  r.ingredients[1] = "1 lb potatoes";
  r.ingredients[2] =
      "1 c cr\x8Ame fra\x8C"
      "che";  // crème fraîche
  r.ingredients[3] = "1 oz butter";
  // RECIPE1 is 71 wide: a full line runs on into the next in mid-word.
  r.instructions[0] = "Sweat the leeks in the butter until soft, then add the potatoes and sto";
  r.instructions[1] = "ck. Simmer for twenty minutes and blend with the";
  r.instructions[2] =
      "cr\x8Ame fra\x8C"
      "che. Stra\xE1"
      "e style.";
  return r;
}

TEST(SearchQueryTest, AppliesTheSearchRules) {
  struct Case {
    std::vector<std::string> terms;
    bool matches;
  };
  const Case cases[] = {
      {{"leek"}, true},            // the start of a word: "leeks"
      {{"eek"}, false},            // not the middle of one
      {{"LEEK"}, true},            // letter case ignored
      {{"rene"}, true},            // accents ignored
      {{"REN\x90"}, true},         // É = é = e
      {{"creme fraiche"}, true},   // a phrase
      {{"fraiche creme"}, false},  // in its order
      {{"leek", "potato"}, true},  // every term (AND)
      {{"leek", "carrot"}, false},
      {{"leek", "-butter"}, false},  // excluded
      {{"leek", "-carrot"}, true},
      {{"stock"}, true},         // a word across two instruction lines
      {{"the cr\x8Ame"}, true},  // a phrase across lines that meet with a blank
      {{"strasse"}, true},       // ß = ss
      {{"name:leek"}, true},     // limited to one field
      {{"author:leek"}, false},
      {{"code:soup"}, true},
      {{"category:soup"}, true},
      {{"sub:wint"}, true},
      {{"sub:soup"}, false},
      {{"ingredient:butter"}, true},
      {{"ingredient:twenty"}, false},
      {{"text:twenty"}, true},
      {{"text:3 leeks"}, false},
      {{"ingredient:3 leeks"}, true},
      {{"ingredient:leeks potatoes"}, false},  // each ingredient line is a text of its own
      {{"-name:potato"}, false},
      {{"-author:potato", "potato"}, true},
      {{"sweat:leek"}, false},  // not a field: one term "sweat leek"
  };
  for (const Case& c : cases) {
    SearchQuery query;
    ASSERT_EQ(SearchQuery::Parse(c.terms, &query), std::nullopt);
    std::string joined;
    for (const std::string& t : c.terms) joined += "[" + t + "]";
    EXPECT_EQ(query.Matches(LeekSoup()), c.matches) << joined;
    // The quick test on the record's bytes never turns away a match.
    std::string scratch;
    Recipe r = LeekSoup();
    std::string bytes = r.name + " " + r.author + " " + r.code + " Soups Winter ";
    for (const std::string& i : r.ingredients) bytes += i + "   ";
    for (int i = 0; i < kRecipeInstructionLines; ++i) {
      bytes += r.instructions[i] + std::string(InstructionWidth(i) - r.instructions[i].size(), ' ');
    }
    if (c.matches) {
      EXPECT_TRUE(query.MayMatch(bytes, &scratch)) << joined;
    }
  }
}

TEST(SearchQueryTest, RefusesTermsWithoutWords) {
  for (const char* term : {"-", "!!", "name:", "-text:  "}) {
    SearchQuery query;
    EXPECT_NE(SearchQuery::Parse({term}, &query), std::nullopt) << term;
  }
  SearchQuery query;
  EXPECT_EQ(SearchQuery::Parse({"-"}, &query),
            std::optional<std::string>("the search term '-' has no letter or digit"));
}

TEST(SearchQueryTest, TellsWhereTermsWereFound) {
  SearchQuery query;
  ASSERT_EQ(SearchQuery::Parse({"leek", "butter"}, &query), std::nullopt);
  std::vector<MatchedText> found;
  ASSERT_TRUE(query.Matches(LeekSoup(), &found));
  std::vector<std::string> where;
  for (const MatchedText& m : found) {
    std::string w = std::string(RecipeFieldName(m.field)) + std::to_string(m.line) + ":";
    for (const TextSpan& s : m.spans) w += " " + m.text.substr(s.begin, s.end - s.begin);
    where.push_back(w);
  }
  EXPECT_EQ(where, (std::vector<std::string>{"name0: Leek", "ingredient0: leek",
                                             "ingredient3: butter", "text0: leek butter"}));
}

TEST(SearchQueryTest, SpansCoverTheBytesAsWritten) {
  struct Case {
    const char* text;
    const char* term;
    std::vector<std::pair<size_t, size_t>> spans;
  };
  const Case cases[] = {
      {"Leek and leeks", "leek", {{0, 4}, {9, 13}}},
      {"Stra\xE1"
       "e",
       "strasse",
       {{0, 6}}},
      {"olive   oil", "olive oil", {{0, 11}}},
      {"self-raising flour", "self raising", {{0, 12}}},
      {"sleek", "leek", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<size_t, size_t>> got;
    for (const TextSpan& s : FindTerm(c.text, c.term)) got.push_back({s.begin, s.end});
    EXPECT_EQ(got, c.spans) << c.text;
  }
}

}  // namespace
}  // namespace quillaby
