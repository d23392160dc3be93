#include "app/cooking/unit.h"

#include <array>

namespace quillaby {

namespace {

constexpr Unit kTeaspoon{"tsp", "tsp", Measure::kUsVolume, 4.92892};
constexpr Unit kTablespoon{"tbsp", "tbsp", Measure::kUsVolume, 14.7868};
constexpr Unit kFluidOunce{"fl oz", "fl oz", Measure::kUsVolume, 29.5735};
constexpr Unit kCup{"cup", "cups", Measure::kUsVolume, 236.588};
constexpr Unit kPint{"pint", "pints", Measure::kUsVolume, 473.176};
constexpr Unit kQuart{"quart", "quarts", Measure::kUsVolume, 946.353};
constexpr Unit kGallon{"gallon", "gallons", Measure::kUsVolume, 3785.41};
constexpr Unit kOunce{"oz", "oz", Measure::kUsWeight, 28.3495};
constexpr Unit kPound{"lb", "lb", Measure::kUsWeight, 453.592};
constexpr Unit kMillilitre{"ml", "ml", Measure::kMetricVolume, 1};
constexpr Unit kCentilitre{"cl", "cl", Measure::kMetricVolume, 10};
constexpr Unit kDecilitre{"dl", "dl", Measure::kMetricVolume, 100};
constexpr Unit kLitre{"l", "l", Measure::kMetricVolume, 1000};
constexpr Unit kMilligram{"mg", "mg", Measure::kMetricWeight, 0.001};
constexpr Unit kCentigram{"cg", "cg", Measure::kMetricWeight, 0.01};
constexpr Unit kDecigram{"dg", "dg", Measure::kMetricWeight, 0.1};
constexpr Unit kGram{"g", "g", Measure::kMetricWeight, 1};
constexpr Unit kKilogram{"kg", "kg", Measure::kMetricWeight, 1000};
constexpr Unit kEach{"", "", Measure::kCount, 1};
constexpr Unit kCan{"can", "cans", Measure::kOther, 0};
constexpr Unit kPackage{"package", "packages", Measure::kOther, 0};
constexpr Unit kPinch{"pinch", "pinches", Measure::kOther, 0};
constexpr Unit kDrop{"drop", "drops", Measure::kOther, 0};
constexpr Unit kDash{"dash", "dashes", Measure::kOther, 0};
constexpr Unit kCarton{"carton", "cartons", Measure::kOther, 0};
constexpr Unit kBunch{"bunch", "bunches", Measure::kOther, 0};
constexpr Unit kSlice{"slice", "slices", Measure::kOther, 0};
constexpr Unit kClove{"clove", "cloves", Measure::kOther, 0};
constexpr Unit kHead{"head", "heads", Measure::kOther, 0};
constexpr Unit kStick{"stick", "sticks", Measure::kOther, 0};
constexpr Unit kJar{"jar", "jars", Measure::kOther, 0};
constexpr Unit kBottle{"bottle", "bottles", Measure::kOther, 0};
constexpr Unit kSprig{"sprig", "sprigs", Measure::kOther, 0};
constexpr Unit kHandful{"handful", "handfuls", Measure::kOther, 0};
constexpr Unit kEnvelope{"envelope", "envelopes", Measure::kOther, 0};
constexpr Unit kBox{"box", "boxes", Measure::kOther, 0};
constexpr Unit kBag{"bag", "bags", Measure::kOther, 0};
constexpr Unit kStalk{"stalk", "stalks", Measure::kOther, 0};

struct Word {
  std::string_view word;  // lower case
  const Unit* unit;
};

// Every word in lower case; "t" and "T" are told apart before this.
constexpr Word kWords[] = {
    {"ts", &kTeaspoon},
    {"tsp", &kTeaspoon},
    {"tsps", &kTeaspoon},
    {"teaspoon", &kTeaspoon},
    {"teaspoons", &kTeaspoon},
    {"tb", &kTablespoon},
    {"tbs", &kTablespoon},
    {"tbl", &kTablespoon},
    {"tbsp", &kTablespoon},
    {"tbsps", &kTablespoon},
    {"tablespoon", &kTablespoon},
    {"tablespoons", &kTablespoon},
    {"fl", &kFluidOunce},
    {"c", &kCup},
    {"cup", &kCup},
    {"cups", &kCup},
    {"pt", &kPint},
    {"pint", &kPint},
    {"pints", &kPint},
    {"qt", &kQuart},
    {"quart", &kQuart},
    {"quarts", &kQuart},
    {"ga", &kGallon},
    {"gal", &kGallon},
    {"gallon", &kGallon},
    {"gallons", &kGallon},
    {"oz", &kOunce},
    {"ounce", &kOunce},
    {"ounces", &kOunce},
    {"lb", &kPound},
    {"lbs", &kPound},
    {"pound", &kPound},
    {"pounds", &kPound},
    {"ml", &kMillilitre},
    {"millilitre", &kMillilitre},
    {"millilitres", &kMillilitre},
    {"milliliter", &kMillilitre},
    {"milliliters", &kMillilitre},
    {"cb", &kMillilitre},
    {"cc", &kMillilitre},
    {"cl", &kCentilitre},
    {"dl", &kDecilitre},
    {"l", &kLitre},
    {"litre", &kLitre},
    {"litres", &kLitre},
    {"liter", &kLitre},
    {"liters", &kLitre},
    {"mg", &kMilligram},
    {"cg", &kCentigram},
    {"dg", &kDecigram},
    {"g", &kGram},
    {"gr", &kGram},
    {"gram", &kGram},
    {"grams", &kGram},
    {"kg", &kKilogram},
    {"kilo", &kKilogram},
    {"kilos", &kKilogram},
    {"kilogram", &kKilogram},
    {"kilograms", &kKilogram},
    {"x", &kEach},
    {"sm", &kEach},
    {"md", &kEach},
    {"lg", &kEach},
    {"ea", &kEach},
    {"each", &kEach},
    {"small", &kEach},
    {"medium", &kEach},
    {"large", &kEach},
    {"cn", &kCan},
    {"can", &kCan},
    {"cans", &kCan},
    {"tin", &kCan},
    {"tins", &kCan},
    {"pk", &kPackage},
    {"pkg", &kPackage},
    {"pkgs", &kPackage},
    {"package", &kPackage},
    {"packages", &kPackage},
    {"packet", &kPackage},
    {"packets", &kPackage},
    {"pn", &kPinch},
    {"pinch", &kPinch},
    {"pinches", &kPinch},
    {"dr", &kDrop},
    {"drop", &kDrop},
    {"drops", &kDrop},
    {"ds", &kDash},
    {"dash", &kDash},
    {"dashes", &kDash},
    {"ct", &kCarton},
    {"carton", &kCarton},
    {"cartons", &kCarton},
    {"bn", &kBunch},
    {"bunch", &kBunch},
    {"bunches", &kBunch},
    {"sl", &kSlice},
    {"slice", &kSlice},
    {"slices", &kSlice},
    {"clove", &kClove},
    {"cloves", &kClove},
    {"head", &kHead},
    {"heads", &kHead},
    {"stick", &kStick},
    {"sticks", &kStick},
    {"jar", &kJar},
    {"jars", &kJar},
    {"bottle", &kBottle},
    {"bottles", &kBottle},
    {"sprig", &kSprig},
    {"sprigs", &kSprig},
    {"handful", &kHandful},
    {"handfuls", &kHandful},
    {"envelope", &kEnvelope},
    {"envelopes", &kEnvelope},
    {"box", &kBox},
    {"boxes", &kBox},
    {"bag", &kBag},
    {"bags", &kBag},
    {"stalk", &kStalk},
    {"stalks", &kStalk},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

const Unit* FindUnit(std::string_view word) {
  if (word.size() > 1 && word.back() == '.') word.remove_suffix(1);
  if (word == "T") return &kTablespoon;
  if (word == "t") return &kTeaspoon;
  std::string lower = Lower(word);
  for (const Word& w : kWords) {
    if (w.word == lower) return w.unit;
  }
  return nullptr;
}

bool ConvertsBetweenSystems(const Unit& unit) {
  return unit.measure != Measure::kCount && unit.measure != Measure::kOther;
}

Measure InSystem(Measure measure, UnitSystem system) {
  bool volume = measure == Measure::kUsVolume || measure == Measure::kMetricVolume;
  bool weight = measure == Measure::kUsWeight || measure == Measure::kMetricWeight;
  if (system == UnitSystem::kMetric) {
    if (volume) return Measure::kMetricVolume;
    if (weight) return Measure::kMetricWeight;
  } else if (system == UnitSystem::kUs) {
    if (volume) return Measure::kUsVolume;
    if (weight) return Measure::kUsWeight;
  }
  return measure;
}

const Unit& UnitFor(Measure measure, UnitSystem system, double base) {
  static constexpr std::array<const Unit*, 3> kUsVolumes = {&kTeaspoon, &kTablespoon, &kCup};
  static constexpr std::array<const Unit*, 2> kUsWeights = {&kOunce, &kPound};
  static constexpr std::array<const Unit*, 2> kMetricVolumes = {&kMillilitre, &kLitre};
  static constexpr std::array<const Unit*, 2> kMetricWeights = {&kGram, &kKilogram};
  auto pick = [base](const auto& units) -> const Unit& {
    const Unit* chosen = units[0];
    for (const Unit* u : units) {
      if (base / u->base >= 1 - 1e-9) chosen = u;
    }
    return *chosen;
  };
  switch (InSystem(measure, system)) {
    case Measure::kUsVolume:
      return pick(kUsVolumes);
    case Measure::kUsWeight:
      return pick(kUsWeights);
    case Measure::kMetricVolume:
      return pick(kMetricVolumes);
    case Measure::kMetricWeight:
      return pick(kMetricWeights);
    default:
      return kEach;
  }
}

std::string UnitName(const Unit& unit, double amount) {
  return std::string(amount > 1 ? unit.plural : unit.name);
}

}  // namespace quillaby
