// Scaling a recipe's ingredient lines by a factor, and converting their
// volumes and weights to metric or US measures. The line keeps what
// follows its amount (or its unit, when converted) as written.
//
// An amount that is scaled, converted or added up is written as a cook
// writes it (CooksMeasure); one that is not is kept as written. A count or
// a unit that is neither volume nor weight (3 eggs, 1 can) is only
// multiplied, and never converted.
#ifndef QUILLABY_APP_COOKING_SCALING_H_
#define QUILLABY_APP_COOKING_SCALING_H_

#include <optional>
#include <string>
#include <string_view>

#include "app/cooking/ingredient_line.h"
#include "app/cooking/unit.h"

namespace quillaby {

// A factor as the command line gives it: "2", "0.5", "3/4", "1 1/2". False
// for anything else, zero or more than 1000.
bool ReadScaleFactor(std::string_view text, double* factor);

// The number of servings the recipe's instructions state in the sentence
// "Yield: N Servings." (also "Serving", "Portions", "People", or no word),
// the first of a range; nothing when they state none.
std::optional<double> StatedServings(std::string_view instructions);

// The amount of a read line scaled and shown in `units`: "1 1/2", "375",
// and its package size shown in `units` (a can holds what it holds, however
// many cans: the size is converted, never scaled).
struct ScaledAmount {
  Amount amount;
  const Unit* unit = nullptr;  // the unit it is now in (nullptr: none)
  std::optional<PackageSize> package;
};
ScaledAmount ScaleAmount(const IngredientLine& line, double factor, UnitSystem units);
// The line's package size shown in `units`.
std::optional<PackageSize> ConvertedPackage(const IngredientLine& line, UnitSystem units);

// How far an amount to be written again is from what the recipe wrote.
enum class Precision {
  kAddedUp,    // a sum of amounts as written
  kScaled,     // multiplied by a factor
  kConverted,  // into the other system: known only roughly
};
// `base` millilitres or grams of `measure` as a cook writes them, `written`
// being the unit the recipe used (nullptr, or one of the other system,
// when there is none to keep):
// - US measures move to the unit in which the amount reads most simply:
//   from the largest unit it holds enough of (3 ts make 1 T, then 1/4 c,
//   1 qt, 1 gal; 16 oz make 1 lb) down to the recipe's own unit, the first
//   in which it is a whole number or a fraction cooks measure (1/8 to 3/4
//   of a teaspoon, halves of a tablespoon or ounce, quarters and thirds of
//   a cup, quarters of the larger units); else, below half of that
//   largest unit, the next smaller one where it reads so; else the
//   recipe's unit or that largest one, to the nearest eighth or third. A
//   converted amount may be 6% off such a number (and from 2 on is
//   otherwise rounded to a quarter); a scaled or added up one must be it,
//   to 1%.
// - Metric amounts, once scaled or converted, are rounded: below 1 to 0.1,
//   below 10 to 0.5, below 100 to 5, below 250 to 10, below 1000 to 25
//   (625 g stays 625 g); from 1000 on they are kg or l with one decimal.
//   Added up as written, they stay in the unit `written`.
ScaledAmount CooksMeasure(const Amount& base, Measure measure, const Unit* written,
                          Precision precision);

// The amount as text for its unit (fractions, or decimals when metric).
std::string AmountText(const Amount& amount, const Unit* unit);
// A package size as the converter writes it: "(14 oz)", "(397 g)", "(2)".
std::string PackageText(const PackageSize& package);

// The line's text from `begin` to `end` (each the end of its amount, of its
// unit, or of the text: npos), with its package size and unit as `scaled`
// has them where they were converted, the rest as written.
std::string ScaledWords(const IngredientLine& line, const ScaledAmount& scaled, size_t begin,
                        size_t end);

// The line's text scaled by `factor` and converted to `units`; a line that
// was not read is returned as written.
std::string ScaleIngredientLine(const IngredientLine& line, double factor, UnitSystem units);

}  // namespace quillaby

#endif  // QUILLABY_APP_COOKING_SCALING_H_
