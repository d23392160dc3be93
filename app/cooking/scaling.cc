#include "app/cooking/scaling.h"

#include <cmath>

#include "app/cooking/folded_text.h"

namespace quillaby {

namespace {

bool IsMetric(const Unit* unit) {
  return unit &&
         (unit->measure == Measure::kMetricVolume || unit->measure == Measure::kMetricWeight);
}

// A converted amount rounded as a cook reads it: whole millilitres and
// grams from 10 on, a quarter of an ounce or spoon from 2 on.
double Rounded(double value, const Unit& unit) {
  if (IsMetric(&unit)) {
    if (unit.base == 1 && value >= 10) return std::round(value);
    return std::round(value * 10) / 10;
  }
  if (value >= 2) return std::round(value * 4) / 4;
  return value;
}

}  // namespace

bool ReadScaleFactor(std::string_view text, double* factor) {
  Amount amount;
  size_t length = 0;
  if (!ReadAmount(text, &amount, &length) || length != text.size() || amount.range()) return false;
  if (amount.low <= 0 || amount.low > 1000) return false;
  *factor = amount.low;
  return true;
}

std::optional<double> StatedServings(std::string_view instructions) {
  size_t at = instructions.rfind("Yield:");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = instructions.substr(at + 6);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  Amount amount;
  size_t length = 0;
  if (!ReadAmount(rest, &amount, &length) || amount.low <= 0) return std::nullopt;
  std::string word = FoldText(rest.substr(length));
  size_t start = word.find_first_not_of(' ');
  word = start == std::string::npos ? "" : word.substr(start, word.find(' ', start) - start);
  if (!word.empty() && word != "serving" && word != "servings" && word != "portion" &&
      word != "portions" && word != "people" && word != "persons") {
    return std::nullopt;
  }
  return amount.low;
}

ScaledAmount ScaleAmount(const IngredientLine& line, double factor, UnitSystem units) {
  ScaledAmount out;
  out.amount = Amount{line.amount.low * factor, line.amount.high * factor};
  out.unit = line.unit;
  if (units == UnitSystem::kAsWritten || !line.unit || !ConvertsBetweenSystems(*line.unit) ||
      InSystem(line.unit->measure, units) == line.unit->measure) {
    return out;
  }
  double low = out.amount.low * line.unit->base;
  double high = out.amount.high * line.unit->base;
  const Unit& to = UnitFor(line.unit->measure, units, low);
  out.amount = Amount{Rounded(low / to.base, to), Rounded(high / to.base, to)};
  out.unit = &to;
  return out;
}

std::string AmountText(const Amount& amount, const Unit* unit) {
  return IsMetric(unit) ? DecimalText(amount) : FractionText(amount);
}

std::string ScaleIngredientLine(const IngredientLine& line, double factor, UnitSystem units) {
  if (!line.read || (factor == 1 && units == UnitSystem::kAsWritten)) return line.text;
  ScaledAmount scaled = ScaleAmount(line, factor, units);
  std::string amount = AmountText(scaled.amount, scaled.unit);
  if (scaled.unit == line.unit) return amount + line.text.substr(line.amount_end);
  return amount + " " + UnitName(*scaled.unit, scaled.amount.high) +
         line.text.substr(line.unit_end);
}

}  // namespace quillaby
