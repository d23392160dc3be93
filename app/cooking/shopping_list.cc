/*
 * Merges the ingredient lines of several recipes into one item per ingredient key.
 * MergeShoppingList reads each line, scales its amount and adds it, in millilitres, grams or plain
 * numbers, to the first Sum under its key that AddsUp accepts, or opens a new Sum. Once the lines
 * are through, Finished turns the sums back into amounts with a unit; only then can the name be
 * set in the singular or plural, since that depends on the totals. Lines without a usable key go
 * to the unread list. ShoppingItemText later writes an item from its merged data alone.
 */
#include "app/cooking/shopping_list.h"

#include <algorithm>
#include <map>

#include "app/cooking/folded_text.h"
#include "app/cooking/scaling.h"

namespace quillaby {

namespace {

// Works by English endings, the longer ones first: with the plain "s" rule in front, "tomatoes"
// would become "tomatoe". A match needs at least two letters before the ending, so "pies" skips
// the "ies" rule and becomes "pie", while "cherries" becomes "cherry".
std::string Singular(std::string word) {
  auto ends = [&word](std::string_view end) {
    return word.size() > end.size() + 1 && word.ends_with(end);
  };
  if (ends("ies")) return word.substr(0, word.size() - 3) + "y";
  if (ends("oes") || ends("ches") || ends("shes") || ends("xes") || ends("sses") || ends("zes")) {
    return word.substr(0, word.size() - 2);
  }
  if (ends("s") && !ends("ss") && !ends("us") && !ends("is"))
    return word.substr(0, word.size() - 1);
  return word;
}

bool Counted(const Unit* unit) { return !unit || unit->measure == Measure::kCount; }

// Units are compared by address and amounts exactly, so sizes must be converted and rounded before
// they get here: 14 oz in metric is 400 g and then equals a written 400 g.
bool SamePackage(const std::optional<PackageSize>& a, const std::optional<PackageSize>& b) {
  if (!a || !b) return !a && !b;
  return a->unit == b->unit && a->amount.low == b->amount.low && a->amount.high == b->amount.high;
}

// A sum under way: volumes and weights in millilitres or grams of
// `measure`, the units of that measure its lines wrote, and how far it is
// from what they wrote.
struct Sum {
  // The line that opened the sum; its unit and package size decide what else may join.
  ShoppingQuantity first;
  Measure measure = Measure::kOther;
  double low = 0;
  double high = 0;
  std::vector<const Unit*> units;
  int lines = 0;
  bool scaled = false;
  bool converted = false;
};

// Whether an amount of `q` in `measure` adds up with the sum.
bool AddsUp(const Sum& sum, const ShoppingQuantity& q, Measure measure) {
  const ShoppingQuantity& a = sum.first;
  if (!SamePackage(a.package, q.package)) return false;
  if (Counted(a.unit) || Counted(q.unit)) return Counted(a.unit) && Counted(q.unit);
  if (a.unit->measure == Measure::kOther) return a.unit == q.unit;
  return sum.measure == measure;
}

// Units such as cans have base 0. Taking it as 1 lets them be summed as plain numbers and keeps
// divisions by the base defined.
double BaseOf(const Unit* unit) { return unit && unit->base > 0 ? unit->base : 1; }

// The largest unit written that holds at least 1 of it, else the smallest.
const Unit* LargestWritten(const Sum& sum) {
  if (sum.units.empty()) return nullptr;
  const Unit* chosen = sum.units.front();
  for (const Unit* u : sum.units) {
    if (BaseOf(u) < BaseOf(chosen)) chosen = u;
  }
  // The tolerance counts a sum that floating-point rounding leaves just short of one whole unit.
  // For a range the low end decides.
  for (const Unit* u : sum.units) {
    if (sum.low / BaseOf(u) >= 1 - 1e-9 && BaseOf(u) > BaseOf(chosen)) chosen = u;
  }
  return chosen;
}

// The sum as a cook writes it; one line as written stays as it is.
ShoppingQuantity Finished(const Sum& sum) {
  ShoppingQuantity q = sum.first;
  if (Counted(q.unit) || q.unit->measure == Measure::kOther) {
    q.amount = Amount{sum.low, sum.high};
    return q;
  }
  const Unit* written = LargestWritten(sum);
  Precision precision = sum.converted ? Precision::kConverted
                        : sum.scaled  ? Precision::kScaled
                                      : Precision::kAddedUp;
  // A lone line is divided back by its own unit, so 6 cups stay 6 cups instead of becoming 1 1/2
  // quarts. Here written is not null: an unconverted line has put its unit in the list.
  if (sum.lines == 1 && precision == Precision::kAddedUp) {
    q.amount = Amount{sum.low / written->base, sum.high / written->base};
    return q;
  }
  ScaledAmount cooks = CooksMeasure(Amount{sum.low, sum.high}, sum.measure, written, precision);
  q.amount = cooks.amount;
  q.unit = cooks.unit;
  return q;
}

// The folded words of a name, one blank apart, the last one singular when asked.
std::string FoldedWords(std::string_view name, bool singular) {
  std::string folded = FoldText(name);
  std::string words;
  size_t at = 0;
  while ((at = folded.find_first_not_of(' ', at)) != std::string::npos) {
    // Without a further blank, find gives npos; capping it at the size makes the next search end
    // the loop.
    size_t end = std::min(folded.find(' ', at), folded.size());
    std::string word = folded.substr(at, end - at);
    bool last = folded.find_first_not_of(' ', end) == std::string::npos;
    if (!words.empty()) words += ' ';
    words += last && singular ? Singular(word) : word;
    at = end;
  }
  return words;
}

struct Gathered {
  ShoppingItem item;
  std::vector<Sum> sums;
  std::string plural_form, singular_form;
};

}  // namespace

std::string IngredientKey(std::string_view name) { return FoldedWords(name, true); }

ShoppingList MergeShoppingList(const std::vector<ShoppingRecipe>& recipes, UnitSystem units) {
  ShoppingList list;
  std::map<std::string, Gathered> gathered;
  for (size_t r = 0; r < recipes.size(); ++r) {
    for (const std::string& text : recipes[r].lines) {
      IngredientLine line = ReadIngredientLine(text);
      if (line.text.empty()) continue;
      std::string key = line.read ? IngredientKey(line.ingredient) : "";
      if (key.empty()) {
        list.unread.push_back({line.text, static_cast<int>(r)});
        continue;
      }
      // The amount as the line wrote it, scaled; its package size converted.
      const double factor = recipes[r].factor;
      ShoppingQuantity q{Amount{line.amount.low * factor, line.amount.high * factor}, line.unit,
                         ConvertedPackage(line, units)};
      Measure measure = line.unit ? InSystem(line.unit->measure, units) : Measure::kCount;
      // The map is ordered by key, which gives the list its order.
      Gathered& g = gathered[key];
      g.item.key = key;
      // Recipes are visited in order, so looking at the last index is enough to keep each one
      // listed once.
      if (g.item.recipes.empty() || g.item.recipes.back() != static_cast<int>(r)) {
        g.item.recipes.push_back(static_cast<int>(r));
      }
      // If making the last word singular changed the name, the line wrote a plural.
      bool plural = key != FoldedWords(line.ingredient, false);
      std::string& form = plural ? g.plural_form : g.singular_form;
      if (form.empty()) form = line.ingredient;
      if (g.item.ingredient.empty()) g.item.ingredient = line.ingredient;
      auto sum = std::find_if(g.sums.begin(), g.sums.end(),
                              [&](const Sum& s) { return AddsUp(s, q, measure); });
      if (sum == g.sums.end()) {
        g.sums.push_back(Sum{});
        g.sums.back().first = q;
        g.sums.back().measure = measure;
        sum = g.sums.end() - 1;
      }
      sum->low += q.amount.low * BaseOf(q.unit);
      sum->high += q.amount.high * BaseOf(q.unit);
      sum->lines += 1;
      sum->scaled = sum->scaled || factor != 1;
      // A unit of the other system is left out of units, since CooksMeasure may only be offered
      // one of the sum's own system. If every line was converted, the list stays empty and written
      // is null.
      if (q.unit && q.unit->measure != measure) {
        sum->converted = true;
      } else if (std::find(sum->units.begin(), sum->units.end(), q.unit) == sum->units.end()) {
        sum->units.push_back(q.unit);
      }
    }
  }
  for (auto& [key, g] : gathered) {
    for (const Sum& s : g.sums) g.item.quantities.push_back(Finished(s));
    // The name in the number the amounts call for, when a line wrote it so.
    const ShoppingQuantity& q = g.item.quantities.front();
    // Two halves of a lemon make 1 and take the singular; 1 cup walnuts keeps the plural because a
    // measured amount is not a count. quantities is not empty, as a key is entered together with
    // its first sum.
    bool many = g.item.quantities.size() > 1 || !Counted(q.unit) || q.package || q.amount.high > 1;
    if (many && !g.plural_form.empty()) g.item.ingredient = g.plural_form;
    if (!many && !g.singular_form.empty()) g.item.ingredient = g.singular_form;
    list.items.push_back(std::move(g.item));
  }
  return list;
}

std::string ShoppingItemText(const ShoppingItem& item) {
  std::string text;
  for (const ShoppingQuantity& q : item.quantities) {
    if (!text.empty()) text += " + ";
    text += AmountText(q.amount, q.unit);
    if (q.package) text += " " + PackageText(*q.package);
    // Sizes such as md count as things and have an empty name, so they are left out along with
    // their blank.
    if (!Counted(q.unit)) text += " " + UnitName(*q.unit, q.amount.high);
  }
  return text + " " + item.ingredient;
}

}  // namespace quillaby
