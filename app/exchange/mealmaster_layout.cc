/*
 * Decides what counts as a unit or a quantity in an ingredient line, and turns a list of
 * categories into the text of a Categories line and back. The two list functions must agree on the
 * doubled comma, or categories would not survive a round trip.
 */
#include "app/exchange/mealmaster_layout.h"

#include <cctype>

namespace quillaby {

namespace {

// Case matters: "t" and "T" are separate codes.
constexpr std::string_view kUnits[] = {"x",  "sm", "md", "lg", "cn", "pk", "pn", "dr", "ds",
                                       "ct", "bn", "sl", "ea", "t",  "ts", "T",  "tb", "fl",
                                       "c",  "pt", "qt", "ga", "oz", "lb", "ml", "cb", "cl",
                                       "dl", "l",  "mg", "cg", "dg", "g",  "kg"};

bool IsNumberWord(std::string_view word) {
  // A digit at both ends rules out "1." and "/2".
  if (word.empty() || !std::isdigit(static_cast<unsigned char>(word.front())) ||
      !std::isdigit(static_cast<unsigned char>(word.back()))) {
    return false;
  }
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '/' && c != '-') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsMealMasterUnit(std::string_view text) {
  for (std::string_view unit : kUnits) {
    if (text == unit) return true;
  }
  return false;
}

bool IsMealMasterQuantity(std::string_view text) {
  size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return IsNumberWord(text);
  std::string_view whole = text.substr(0, blank);
  std::string_view fraction = text.substr(blank + 1);
  for (char c : whole) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  // "1 1/2" passes; "1 2" has no slash and "1 1.5/2" has a point, so both fail.
  return !whole.empty() && IsNumberWord(fraction) && fraction.find('/') != std::string_view::npos &&
         fraction.find_first_of(".-") == std::string_view::npos;
}

std::string MealMasterCategoryList(const std::vector<std::string>& categories) {
  std::string out;
  for (size_t i = 0; i < categories.size(); ++i) {
    if (i > 0) out += ", ";
    for (char c : categories[i]) out += c == ',' ? std::string(",,") : std::string(1, c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> MealMasterCategories(std::string_view list) {
  std::vector<std::string> out;
  // Without this, a blank list would give one empty category.
  if (list.find_first_not_of(' ') == std::string_view::npos) return out;
  std::string category;
  auto end_category = [&] {
    size_t first = category.find_first_not_of(' ');
    out.push_back(first == std::string::npos
                      ? std::string()
                      : category.substr(first, category.find_last_not_of(' ') + 1 - first));
    category.clear();
  };
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] != ',') {
      category.push_back(list[i]);
    } else if (i + 1 < list.size() && list[i + 1] == ',') {
      // Pairs are taken from the left: in "a,,, b" the first two commas are one inside "a,", and
      // the third ends it.
      category.push_back(',');
      ++i;
    } else {
      end_category();
    }
  }
  // No comma follows the last category; after "Soups," this adds the empty one.
  end_category();
  return out;
}

}  // namespace quillaby
