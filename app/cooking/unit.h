// Unit: the measures an ingredient line may name after its amount:
// MealMaster's abbreviations (x sm md lg cn pk pn dr ds ct bn sl ea t ts T
// tb fl c pt qt ga oz lb ml cb cl dl l mg cg dg g kg), the words cooks
// write for them and their plurals (cup, tbsp, tsp, pound, gram, clove,
// can, ...). Letter case is ignored except that "T" is a tablespoon and "t"
// a teaspoon; a point after an abbreviation ("oz.") is allowed.
#ifndef QUILLABY_APP_COOKING_UNIT_H_
#define QUILLABY_APP_COOKING_UNIT_H_

#include <string>
#include <string_view>

namespace quillaby {

// Which units add up with which. Volume and weight convert within their
// system and, when asked, across; a count is a number of things ("3 eggs",
// "2 md onions"); every other unit (can, pinch, clove) adds only to itself.
enum class Measure { kUsVolume, kUsWeight, kMetricVolume, kMetricWeight, kCount, kOther };

struct Unit {
  std::string_view name;  // as a merged list shows it: "tbsp", "cup", "g", "can"
  std::string_view plural;
  Measure measure;
  // Millilitres or grams in one of it; 1 for a count; 0 for the others.
  double base;
};

// The unit `word` names, or nullptr.
const Unit* FindUnit(std::string_view word);

// Which system `--units` asks amounts to be shown in.
enum class UnitSystem { kAsWritten, kMetric, kUs };
bool ConvertsBetweenSystems(const Unit& unit);  // a volume or a weight
// The measure of the other system for a volume or weight.
Measure InSystem(Measure measure, UnitSystem system);

// "1 cup", "2 cups": the name or its plural for `amount` (more than 1).
std::string UnitName(const Unit& unit, double amount);
// The same, spelt as a line spelt another unit, `written`: in MealMaster's
// codes ("ts", "T", "c", "qt"), in words ("teaspoons", "cups") or short
// names ("tsp", "tbsp", "cup"), with a capital where it had one ("Tbsp."
// makes "Cup"). Metric units are symbols in every style.
std::string UnitNameLike(const Unit& unit, double amount, std::string_view written);

}  // namespace quillaby

#endif  // QUILLABY_APP_COOKING_UNIT_H_
