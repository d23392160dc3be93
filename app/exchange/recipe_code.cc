/*
 * Settles which category code a recipe gets, from its list of categories and its title. An
 * explicit code in the list wins, found by position first and by its capitals second; only without
 * one are words looked up in a fixed keyword table. Blank entries carry meaning here: one at the
 * end rules out a code altogether, and one just before the last marks that last entry as the code.
 * Nothing is kept between calls.
 */
#include "app/exchange/recipe_code.h"

#include <cctype>
#include <string_view>

#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr size_t kCodeWidth = 4;  // the width of CODE

// Both views point at string literals, so a code returned from the table stays valid after the
// call.
struct Keyword {
  std::string_view word;  // lower case, singular
  std::string_view code;
};

// Words as recipe collections name their categories; plurals are matched by
// dropping "s", "es" or turning "ies" into "y".
constexpr Keyword kKeywords[] = {
    {"meat", "MEAT"},      {"beef", "MEAT"},       {"pork", "MEAT"},      {"lamb", "MEAT"},
    {"veal", "MEAT"},      {"poultry", "MEAT"},    {"chicken", "MEAT"},   {"turkey", "MEAT"},
    {"ham", "MEAT"},       {"sausage", "MEAT"},    {"steak", "MEAT"},     {"game", "MEAT"},
    {"casserole", "CASS"}, {"hotdish", "CASS"},    {"gratin", "CASS"},    {"lasagna", "CASS"},
    {"lasagne", "CASS"},   {"dessert", "DESE"},    {"pudding", "DESE"},   {"mousse", "DESE"},
    {"custard", "DESE"},   {"sorbet", "DESE"},     {"candy", "CAND"},     {"fudge", "CAND"},
    {"toffee", "CAND"},    {"confection", "CAND"}, {"praline", "CAND"},   {"drink", "DRIN"},
    {"beverage", "DRIN"},  {"cocktail", "DRIN"},   {"punch", "DRIN"},     {"smoothie", "DRIN"},
    {"lemonade", "DRIN"},  {"salad", "SALA"},      {"cookie", "COOK"},    {"biscuit", "COOK"},
    {"brownie", "COOK"},   {"pie", "PIE"},         {"tart", "PIE"},       {"quiche", "PIE"},
    {"cake", "CAKE"},      {"cheesecake", "CAKE"}, {"cupcake", "CAKE"},   {"torte", "CAKE"},
    {"gateau", "CAKE"},    {"appetizer", "APPI"},  {"appetiser", "APPI"}, {"starter", "APPI"},
    {"dip", "APPI"},       {"canape", "APPI"},     {"snack", "APPI"},
};

std::optional<std::string_view> KeywordCode(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The forms are tried from the word itself to the most altered one: "pies" matches as "pie",
  // "punches" fails as "punche" and matches as "punch", "candies" gets through only as "candy".
  std::string forms[4] = {word, "", "", ""};
  if (word.size() > 1 && word.back() == 's') forms[1] = word.substr(0, word.size() - 1);
  if (word.size() > 2 && word.ends_with("es")) forms[2] = word.substr(0, word.size() - 2);
  if (word.size() > 3 && word.ends_with("ies")) forms[3] = word.substr(0, word.size() - 3) + "y";
  for (const std::string& form : forms) {
    if (form.empty()) continue;
    for (const Keyword& k : kKeywords) {
      if (k.word == form) return k.code;
    }
  }
  return std::nullopt;
}

// The order of words in the text decides, not that of the table: "Chicken Salad" gives MEAT. Only
// whole runs of letters are looked up, so "pie" is not found inside "piece".
std::optional<std::string_view> FirstKeywordCode(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) {
      if (auto code = KeywordCode(std::string(text.substr(start, i - start)))) return code;
    }
  }
  return std::nullopt;
}

bool EndsWithNoCode(const std::vector<std::string>& categories) {
  return !categories.empty() && TrimRight(categories.back()).empty();
}

}  // namespace

bool LooksLikeRecipeCode(std::string_view text) {
  std::string code = TrimRight(text);
  // Digits alone are no code: "1234" passes the capitals test but has no letter.
  bool letter = false;
  bool capitals = !code.empty() && code.size() <= kCodeWidth;
  for (char c : code) {
    letter |= std::isupper(static_cast<unsigned char>(c)) != 0;
    capitals &=
        std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
  }
  return capitals && letter;
}

std::optional<size_t> RecipeCodeCategory(const std::vector<std::string>& categories) {
  if (EndsWithNoCode(categories)) return std::nullopt;
  const size_t n = categories.size();
  // With {"Desserts", "", "cake"} this gives 2. The last entry cannot be blank here, as the check
  // above has returned by then.
  if (n >= 2 && TrimRight(categories[n - 2]).empty() &&
      TrimRight(categories[n - 1]).size() <= kCodeWidth) {
    return n - 1;  // marked as the code, whatever its form
  }
  // Runs backwards, so {"BBQ", "PIE"} gives 1.
  for (size_t i = n; i-- > 0;) {
    if (LooksLikeRecipeCode(categories[i])) return i;
  }
  return std::nullopt;
}

std::string ChooseRecipeCode(const std::vector<std::string>& categories, std::string_view title) {
  // Has to be asked apart, since RecipeCodeCategory gives nullopt both for this case and for a
  // list without a code, and the latter goes on to the keywords.
  if (EndsWithNoCode(categories)) return "";
  if (std::optional<size_t> code = RecipeCodeCategory(categories)) {
    return TrimRight(categories[*code]);
  }
  for (const std::string& c : categories) {
    if (auto code = FirstKeywordCode(c)) return std::string(*code);
  }
  if (auto code = FirstKeywordCode(title)) return std::string(*code);
  return "MISC";
}

}  // namespace quillaby
