/*
 * Scales ingredient lines and converts them between unit systems, then writes them as a cook
 * would. ScaleAmount multiplies the amount, turns it into base units through the unit's `base` and
 * lets CooksMeasure choose a unit and a rounding, in InMetric or InUs. ConvertedPackage does the
 * same for a package size, which converts but is not multiplied. ScaleIngredientLine joins the new
 * amount to the old words, with ScaledWords replacing just the parts whose unit changed. The unit
 * tables are built once and shared.
 */
#include "app/cooking/scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/cooking/folded_text.h"

namespace quillaby {

namespace {

// No unit counts as not metric, so "3 eggs" is written with fractions.
bool IsMetric(const Unit* unit) {
  return unit &&
         (unit->measure == Measure::kMetricVolume || unit->measure == Measure::kMetricWeight);
}

// A unit cooks measure in: the least of it they write (less is written in
// the next smaller unit) and the fractions of it that read well.
struct Measuring {
  const Unit* unit;
  // Counted in the unit itself; LargestHeld multiplies it by the unit's base.
  double least;
  // Needs neither 0 nor 1, because ReadsWell tries the whole numbers on both sides by itself.
  std::vector<double> fractions;
};

// Smallest first.
const std::vector<Measuring>& MeasuringUnits(Measure measure) {
  // The order carries meaning: LargestHeld keeps the last match and InUs steps down by index. The
  // first entry has a least of 0, so there is a unit for any small amount. Every name must be
  // known to FindUnit, as the pointers are used unchecked.
  static const std::vector<Measuring> kUsVolume = {
      {FindUnit("ts"), 0, {1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 3.0 / 4}},
      {FindUnit("T"), 1, {1.0 / 2}},
      {FindUnit("c"), 1.0 / 4, {1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 3.0 / 4}},
      {FindUnit("qt"), 1, {1.0 / 4, 1.0 / 2, 3.0 / 4}},
      {FindUnit("ga"), 1, {1.0 / 4, 1.0 / 2, 3.0 / 4}},
  };
  static const std::vector<Measuring> kUsWeight = {
      {FindUnit("oz"), 0, {1.0 / 2}},
      {FindUnit("lb"), 1, {1.0 / 4, 1.0 / 2, 3.0 / 4}},
  };
  static const std::vector<Measuring> kMetricVolume = {{FindUnit("ml"), 0, {}},
                                                       {FindUnit("l"), 1, {}}};
  static const std::vector<Measuring> kMetricWeight = {{FindUnit("g"), 0, {}},
                                                       {FindUnit("kg"), 1, {}}};
  switch (measure) {
    case Measure::kUsVolume:
      return kUsVolume;
    case Measure::kUsWeight:
      return kUsWeight;
    case Measure::kMetricVolume:
      return kMetricVolume;
    // Takes kMetricWeight and any measure not named above.
    default:
      return kMetricWeight;
  }
}

// The largest unit `base` holds at least the least of, else the smallest.
size_t LargestHeld(const std::vector<Measuring>& units, double base) {
  size_t at = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    // The tiny slack lets an amount that floating point left a hair under the limit still count as
    // reaching it.
    if (base >= units[i].least * units[i].unit->base * (1 - 1e-9)) at = i;
  }
  return at;
}

// The whole number or cook's fraction of `in` nearest to `value`, when it
// is within `tolerance` of it (a share of it).
bool ReadsWell(double value, const Measuring& in, double tolerance, double* nearest) {
  // Compares the whole number below, that number plus each fraction, and the next whole number. In
  // cups, 1.49 is nearest to 1.5 and off by 0.01; with a tolerance of 0.01 the limit is 0.015, so
  // it reads as 1.5.
  double whole = std::floor(value);
  double best = whole;
  for (double part : in.fractions) {
    if (std::fabs(value - whole - part) < std::fabs(value - best)) best = whole + part;
  }
  if (std::fabs(value - whole - 1) < std::fabs(value - best)) best = whole + 1;
  // A nearest value of 0 is refused, so a small amount does not vanish.
  if (best <= 0 || std::fabs(value - best) > tolerance * best) return false;
  *nearest = best;
  return true;
}

// A metric amount rounded as a cook writes it.
double MetricRounded(double value) {
  // The step grows with the amount: 226.8 is rounded by tens to 230, 453.6 by 25s to 450.
  double step = value < 1      ? 0.1
                : value < 10   ? 0.5
                : value < 100  ? 5
                : value < 250  ? 10
                : value < 1000 ? 25
                               : 100;
  double rounded = std::round(value / step) * step;
  // 0.04 would round to 0, so it is returned as it came.
  return rounded > 0 ? rounded : value;
}

// An amount that reads well in no unit, to the nearest eighth or third of
// it (a converted one from 2 on to a quarter), so that it is a fraction.
double Snapped(double value, Precision precision) {
  // 2.6 becomes 2.5 when converted; otherwise it becomes 2.625, as the nearest eighth is closer
  // than the nearest third.
  if (precision == Precision::kConverted && value >= 2) return std::round(value * 4) / 4;
  double eighths = std::round(value * 8) / 8;
  double thirds = std::round(value * 3) / 3;
  double snapped = std::fabs(value - thirds) < std::fabs(value - eighths) ? thirds : eighths;
  return snapped > 0 ? snapped : value;
}

ScaledAmount InMetric(const Amount& base, Measure measure, const Unit* written,
                      Precision precision) {
  ScaledAmount out;
  Amount amount = base;
  // A sum in the recipe's own measure keeps its unit and its exact value. Everything else is
  // rounded first and the unit is chosen by the rounded low end, so 990 is judged as 1000.
  if (precision != Precision::kAddedUp || !written || written->measure != measure) {
    amount = Amount{MetricRounded(base.low), MetricRounded(base.high)};
    const std::vector<Measuring>& units = MeasuringUnits(measure);
    written = units[LargestHeld(units, amount.low)].unit;
  }
  out.unit = written;
  out.amount = Amount{amount.low / written->base, amount.high / written->base};
  return out;
}

ScaledAmount InUs(const Amount& base, Measure measure, const Unit* written, Precision precision) {
  const std::vector<Measuring>& units = MeasuringUnits(measure);
  // A converted amount may move by 6 percent to reach a readable value, others by 1 percent.
  const double tolerance = precision == Precision::kConverted ? 0.06 : 0.01;
  ScaledAmount out;
  auto reads_well = [&](const Measuring& in) {
    double low = 0, high = 0;
    // Both ends of a range must read well in the same unit, and `out` is written only when they
    // do.
    if (!ReadsWell(base.low / in.unit->base, in, tolerance, &low) ||
        !ReadsWell(base.high / in.unit->base, in, tolerance, &high)) {
      return false;
    }
    out.amount = Amount{low, high};
    out.unit = in.unit;
    return true;
  };
  // A unit of another measure has a base that cannot be compared here, so it must not serve as the
  // lower limit of the search.
  if (written && written->measure != measure) written = nullptr;
  const size_t largest = LargestHeld(units, base.low);
  // From the largest unit it holds down to the recipe's own (only the
  // largest when there is none).
  for (size_t i = largest + 1; i-- > 0;) {
    // 2 T times 2.5 is 5/16 c: a cup is held, but 5/16 is too far from 1/4 and 1/3, so the loop
    // goes down to tablespoons and returns 5 T.
    if (reads_well(units[i])) return out;
    if (!written || units[i].unit->base <= written->base) break;
  }
  // Less than half of the largest: in the next smaller unit, if it reads
  // well (7 T, where 5/8 c stays).
  if (largest > 0 && base.low < units[largest].unit->base / 2 && reads_well(units[largest - 1])) {
    return out;
  }
  const Unit* unit = units[largest].unit;
  // The recipe's unit is kept unless it is larger than the one the amount holds. A fifth of 1 c is
  // 3.2 T, so it is written in tablespoons and snapped to 3 1/4.
  if (written && written->base <= unit->base) unit = written;
  out.unit = unit;
  out.amount =
      Amount{Snapped(base.low / unit->base, precision), Snapped(base.high / unit->base, precision)};
  return out;
}

}  // namespace

bool ReadScaleFactor(std::string_view text, double* factor) {
  Amount amount;
  size_t length = 0;
  // The amount must fill the whole text: "1 1/2" is a factor, while "2x", "2 " and the range "2-3"
  // are refused.
  if (!ReadAmount(text, &amount, &length) || length != text.size() || amount.range()) return false;
  if (amount.low <= 0 || amount.low > 1000) return false;
  *factor = amount.low;
  return true;
}

std::optional<double> StatedServings(std::string_view instructions) {
  // The last "Yield:" counts, with its case as written here.
  size_t at = instructions.rfind("Yield:");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = instructions.substr(at + 6);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  Amount amount;
  size_t length = 0;
  if (!ReadAmount(rest, &amount, &length) || amount.low <= 0) return std::nullopt;
  std::string word = FoldText(rest.substr(length));
  size_t start = word.find_first_not_of(' ');
  // Folding turns punctuation into blanks, so "Servings." compares as "servings". When no blank
  // follows, the length is still huge and substr runs to the end.
  word = start == std::string::npos ? "" : word.substr(start, word.find(' ', start) - start);
  // A bare number is accepted, but "24 cookies" is not a count of servings.
  if (!word.empty() && word != "serving" && word != "servings" && word != "portion" &&
      word != "portions" && word != "people" && word != "persons") {
    return std::nullopt;
  }
  // A range gives its low end: "4-6 servings" is 4.
  return amount.low;
}

ScaledAmount ScaleAmount(const IngredientLine& line, double factor, UnitSystem units) {
  ScaledAmount out;
  out.amount = Amount{line.amount.low * factor, line.amount.high * factor};
  out.unit = line.unit;
  if (line.unit && ConvertsBetweenSystems(*line.unit)) {
    Measure measure = InSystem(line.unit->measure, units);
    bool converts = measure != line.unit->measure;
    // With factor 1 and no change of system the amount stays as the recipe has it, without
    // rounding.
    if (converts || factor != 1) {
      out =
          CooksMeasure(Amount{out.amount.low * line.unit->base, out.amount.high * line.unit->base},
                       measure, line.unit, converts ? Precision::kConverted : Precision::kScaled);
    }
  }
  // Must come after the assignment above, which replaces the whole of `out`. The package is not
  // multiplied: twice "1 (14 oz) can" is two cans of 14 oz.
  out.package = ConvertedPackage(line, units);
  return out;
}

std::optional<PackageSize> ConvertedPackage(const IngredientLine& line, UnitSystem units) {
  std::optional<PackageSize> package = line.package;
  const Unit* unit = package ? package->unit : nullptr;
  if (!unit || !ConvertsBetweenSystems(*unit) || InSystem(unit->measure, units) == unit->measure) {
    return package;
  }
  const Amount& size = package->amount;
  // Computed in full before the package is changed, because `size` refers to the amount inside it.
  // The copied begin and end still point into the original line.
  const ScaledAmount converted =
      CooksMeasure(Amount{size.low * unit->base, size.high * unit->base},
                   InSystem(unit->measure, units), unit, Precision::kConverted);
  package->amount = converted.amount;
  package->unit = converted.unit;
  return package;
}

ScaledAmount CooksMeasure(const Amount& base, Measure measure, const Unit* written,
                          Precision precision) {
  if (measure == Measure::kMetricVolume || measure == Measure::kMetricWeight) {
    return InMetric(base, measure, written, precision);
  }
  return InUs(base, measure, written, precision);
}

std::string AmountText(const Amount& amount, const Unit* unit) {
  return IsMetric(unit) ? DecimalText(amount) : FractionText(amount);
}

std::string PackageText(const PackageSize& package) {
  std::string text = "(" + AmountText(package.amount, package.unit);
  if (package.unit) text += " " + UnitName(*package.unit, package.amount.high);
  return text + ")";
}

// Returns the line's text from `begin` to `end` with the changed package and unit put in. Both are
// offsets into line.text, and an `end` past the text is cut back to its length.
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
  // For a result of ScaleAmount the units differ only when the line had a unit, so unit_end lies
  // after unit_begin.
  if (scaled.unit != line.unit) {
    // The unit comes after the package size, when there is one, and is
    // spelt as the line spelt its own.
    size_t unit_begin = line.package ? line.package->end : line.amount_end;
    std::string_view written(line.text.data() + unit_begin, line.unit_end - unit_begin);
    written.remove_prefix(std::min(written.find_first_not_of(' '), written.size()));
    parts.push_back(
        {unit_begin, line.unit_end, " " + UnitNameLike(*scaled.unit, scaled.amount.high, written)});
  }
  end = std::min(end, line.text.size());
  std::string words;
  size_t at = begin;
  for (const Part& part : parts) {
    // A part that is not wholly inside the window is skipped and its original words stay.
    if (part.begin < begin || part.end > end) continue;
    // `at` moves forward only, which is why the parts must be in line order. For "1 (14 oz) can
    // tomatoes" in metric, the blank is copied, the package becomes 400 g, and " can tomatoes"
    // follows from the return below.
    words += line.text.substr(at, part.begin - at) + part.text;
    at = part.end;
  }
  return words + line.text.substr(at, end - at);
}

std::string ScaleIngredientLine(const IngredientLine& line, double factor, UnitSystem units) {
  // Returning early keeps the recipe's own spelling; "1-1/2 c" would otherwise come back as "1 1/2
  // c".
  if (!line.read || (factor == 1 && units == UnitSystem::kAsWritten)) return line.text;
  ScaledAmount scaled = ScaleAmount(line, factor, units);
  return AmountText(scaled.amount, scaled.unit) +
         ScaledWords(line, scaled, line.amount_end, std::string::npos);
}

}  // namespace quillaby
