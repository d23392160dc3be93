// Scaling a recipe's ingredient lines by a factor, and converting their
// volumes and weights to metric or US measures. The line keeps what
// follows its amount (or its unit, when converted) as written.
//
// US amounts and counts are written as cooks write them (1/8, 1/4, 1/3,
// 1/2, 2/3, 3/4, mixed numbers), metric ones as decimals (1.5 kg, 250 g).
// A count or a unit that is neither volume nor weight (3 eggs, 1 can) is
// never converted.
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
