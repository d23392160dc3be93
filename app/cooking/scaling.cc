#include "app/cooking/scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// `amount` of `unit` shown in `units`: the same unless it is a volume or a
// weight of the other system.
ScaledAmount Converted(const Amount& amount, const Unit* unit, UnitSystem units) {
  ScaledAmount out;
  out.amount = amount;
  out.unit = unit;
  if (units == UnitSystem::kAsWritten || !unit || !ConvertsBetweenSystems(*unit) ||
      InSystem(unit->measure, units) == unit->measure) {
    return out;
  }
  double low = amount.low * unit->base;
  double high = amount.high * unit->base;
  const Unit& to = UnitFor(unit->measure, units, low);
  out.amount = Amount{Rounded(low / to.base, to), Rounded(high / to.base, to)};
  out.unit = &to;
  return out;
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
  ScaledAmount out =
      Converted(Amount{line.amount.low * factor, line.amount.high * factor}, line.unit, units);
  if (line.package) {
    const ScaledAmount size = Converted(line.package->amount, line.package->unit, units);
    out.package = line.package;
    out.package->amount = size.amount;
    out.package->unit = size.unit;
  }
  return out;
}

std::string AmountText(const Amount& amount, const Unit* unit) {
  return IsMetric(unit) ? DecimalText(amount) : FractionText(amount);
}

std::string PackageText(const PackageSize& package) {
  std::string text = "(" + AmountText(package.amount, package.unit);
  if (package.unit) text += " " + UnitName(*package.unit, package.amount.high);
  return text + ")";
}

std::string ScaledWords(const IngredientLine& line, const ScaledAmount& scaled, size_t begin,
                        size_t end) {
  // The parts of the line that now read otherwise, in the order they come.
  struct Part {
    size_t begin, end;
    std::string text;
  };
  std::vector<Part> parts;
  if (line.package && scaled.package && scaled.package->unit != line.package->unit) {
    parts.push_back({line.package->begin, line.package->end, PackageText(*scaled.package)});
  }
  if (scaled.unit != line.unit) {
    // The unit comes after the package size, when there is one.
    parts.push_back({line.package ? line.package->end : line.amount_end, line.unit_end,
                     " " + UnitName(*scaled.unit, scaled.amount.high)});
  }
  end = std::min(end, line.text.size());
  std::string words;
  size_t at = begin;
  for (const Part& part : parts) {
    if (part.begin < begin || part.end > end) continue;
    words += line.text.substr(at, part.begin - at) + part.text;
    at = part.end;
  }
  return words + line.text.substr(at, end - at);
}

std::string ScaleIngredientLine(const IngredientLine& line, double factor, UnitSystem units) {
  if (!line.read || (factor == 1 && units == UnitSystem::kAsWritten)) return line.text;
  ScaledAmount scaled = ScaleAmount(line, factor, units);
  return AmountText(scaled.amount, scaled.unit) +
         ScaledWords(line, scaled, line.amount_end, std::string::npos);
}

}  // namespace quillaby
