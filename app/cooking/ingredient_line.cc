/*
 * Splits a recipe line from left to right into amount, package size, unit, ingredient and
 * preparation. ReadIngredientLine moves one position through the trimmed text; ReadPackage and
 * ReadUnit each try to take the next part, and a part that is not there leaves the position where
 * it was. Offsets refer to the trimmed text kept in the result, which is what lets other code
 * replace parts of it later. A line without an amount or an ingredient comes back with its text
 * alone.
 */
#include "app/cooking/ingredient_line.h"

namespace quillaby {

namespace {

// Counts every byte from 0x80 up as a letter, so accented words hold together. Digits and hyphens
// are not letters and end a word.
bool IsLetter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0x80;
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

size_t SkipBlanks(std::string_view t, size_t at) {
  while (at < t.size() && t[at] == ' ') ++at;
  return at;
}

// The word at `at`: letters (and a closing point) up to a blank, a comma,
// a semicolon or a parenthesis.
size_t WordEnd(std::string_view t, size_t at) {
  size_t end = at;
  while (end < t.size() && IsLetter(t[end])) ++end;
  if (end > at && end < t.size() && t[end] == '.') ++end;
  return end;
}

// A unit at `at` ("oz", "fl oz", "Tbsp."); *end is after it.
const Unit* ReadUnit(std::string_view t, size_t at, size_t* end) {
  size_t word_end = WordEnd(t, at);
  // The word must end at a blank, a closing parenthesis or the text's end. "2 cloves, minced"
  // therefore finds no unit here, and "cloves" stays the ingredient.
  if (word_end == at || (word_end < t.size() && t[word_end] != ' ' && t[word_end] != ')')) {
    return nullptr;
  }
  const Unit* unit = FindUnit(t.substr(at, word_end - at));
  if (!unit) return nullptr;
  *end = word_end;
  // The lookup sees one word, so "fl" alone gives this unit; a following "oz" is taken along, or
  // it would begin the ingredient.
  if (unit->name == "fl oz") {
    size_t next = SkipBlanks(t, word_end);
    size_t oz_end = WordEnd(t, next);
    std::string_view oz = t.substr(next, oz_end - next);
    if (oz == "oz" || oz == "oz.") *end = oz_end;
  }
  return unit;
}

// "(14 oz)", "(14-ounce)", "(2)" at `at`.
bool ReadPackage(std::string_view t, size_t at, PackageSize* package, size_t* end) {
  if (at >= t.size() || t[at] != '(') return false;
  size_t close = t.find(')', at);
  if (close == std::string_view::npos) return false;
  std::string_view inside = t.substr(at + 1, close - at - 1);
  size_t length = 0;
  PackageSize p;
  if (!ReadAmount(inside, &p.amount, &length)) return false;
  // Steps over the hyphen of "14-ounce", where the amount ends after two bytes.
  size_t pos = length < inside.size() && inside[length] == '-' ? length + 1 : length;
  pos = SkipBlanks(inside, pos);
  if (pos < inside.size()) {
    size_t unit_end = 0;
    p.unit = ReadUnit(inside, pos, &unit_end);
    // The unit must fill the rest of the parentheses; "(14 oz each)" is no package size and stays
    // in the line.
    if (!p.unit || SkipBlanks(inside, unit_end) != inside.size()) return false;
  }
  p.begin = at;
  p.end = close + 1;
  *package = p;
  *end = close + 1;
  return true;
}

}  // namespace

IngredientLine ReadIngredientLine(std::string_view line) {
  IngredientLine out;
  std::string_view t = Trim(line);
  out.text = std::string(t);
  size_t length = 0;
  if (!ReadAmount(t, &out.amount, &length)) return out;
  // Both ends start out equal, and unit_end moves only when a unit is accepted below.
  out.amount_end = out.unit_end = length;
  size_t pos = SkipBlanks(t, length);

  PackageSize package;
  size_t package_end = 0;
  if (ReadPackage(t, pos, &package, &package_end)) {
    out.package = package;
    pos = SkipBlanks(t, package_end);
  }
  size_t unit_end = 0;
  if (const Unit* unit = ReadUnit(t, pos, &unit_end)) {
    size_t rest = SkipBlanks(t, unit_end);
    // A unit word with nothing after it is the ingredient when it names a
    // thing ("2 cloves"); a measure alone ("2 T") says nothing of what.
    bool alone = rest == t.size() || t[rest] == ',' || t[rest] == ';';
    // "2 T" jumps to the end, finds no ingredient and is left unread. "2 cloves" has a unit of
    // kOther, takes neither branch and keeps its word as the ingredient.
    if (alone && unit->measure != Measure::kOther) {
      pos = t.size();
    } else if (!alone) {
      out.unit = unit;
      out.unit_end = unit_end;
      pos = rest;
      if (t.substr(pos).starts_with("of ")) pos = SkipBlanks(t, pos + 3);
    }
  }

  std::string_view rest = t.substr(pos);
  size_t split = rest.find(';');
  // A semicolon wins over an earlier comma, since commas may belong to the ingredient's name. Only
  // the first separator splits: "tart apples, cored, chopped finely" prepares as "cored, chopped
  // finely".
  if (split == std::string_view::npos) split = rest.find(',');
  std::string_view ingredient = Trim(rest.substr(0, split));
  std::string_view preparation;
  if (split != std::string_view::npos) {
    preparation = Trim(rest.substr(split + 1));
  } else if (size_t open = ingredient.find('(');
             open != std::string_view::npos && ingredient.back() == ')') {
    preparation = Trim(ingredient.substr(open + 1, ingredient.size() - open - 2));
    ingredient = Trim(ingredient.substr(0, open));
  }
  bool has_letter = false;
  for (char c : ingredient) has_letter = has_letter || IsLetter(c);
  // Starts afresh so that an amount or package already read does not remain in an unread line, as
  // with "12".
  if (!has_letter) {
    out = IngredientLine();
    out.text = std::string(t);
    return out;
  }
  out.read = true;
  out.ingredient = std::string(ingredient);
  out.preparation = std::string(preparation);
  return out;
}

}  // namespace quillaby
