/*
 * Holds the table of kitchen units and maps between the words recipes use, the units themselves
 * and the names written back. FindUnit turns a word into a pointer to one of the constants here,
 * and other code compares units by that address, so there must be exactly one object per unit,
 * however many words lead to it. InSystem tells which measure an amount belongs to once a system
 * is chosen. UnitName gives the standard name, and UnitNameLike builds on it to follow the
 * spelling the recipe's line used, as judged by StyleOf.
 */
#include "app/cooking/unit.h"

#include "services/base/text.h"

namespace quillaby {

namespace {

// The US measures exactly, so that 3 teaspoons are a tablespoon.
constexpr Unit kTeaspoon{"tsp", "tsp", Measure::kUsVolume, 4.92892159375};
constexpr Unit kTablespoon{"tbsp", "tbsp", Measure::kUsVolume, 14.78676478125};
// Volume, unlike kOunce, which is weight. FindUnit looks up one word at a time: "fl" leads here
// and "oz" alone to the weight, while "fl oz" passed whole matches nothing.
constexpr Unit kFluidOunce{"fl oz", "fl oz", Measure::kUsVolume, 29.5735295625};
// Exactly 16 tablespoons, and four of these make a quart; amounts can only move between units
// without drift while the bases keep such ratios.
constexpr Unit kCup{"cup", "cups", Measure::kUsVolume, 236.5882365};
constexpr Unit kPint{"pint", "pints", Measure::kUsVolume, 473.176473};
constexpr Unit kQuart{"quart", "quarts", Measure::kUsVolume, 946.352946};
constexpr Unit kGallon{"gallon", "gallons", Measure::kUsVolume, 3785.411784};
constexpr Unit kOunce{"oz", "oz", Measure::kUsWeight, 28.349523125};
constexpr Unit kPound{"lb", "lb", Measure::kUsWeight, 453.59237};
// Bases are in millilitres for volumes and grams for weights, so an amount times its base can be
// added to any other of the same measure.
constexpr Unit kMillilitre{"ml", "ml", Measure::kMetricVolume, 1};
constexpr Unit kCentilitre{"cl", "cl", Measure::kMetricVolume, 10};
constexpr Unit kDecilitre{"dl", "dl", Measure::kMetricVolume, 100};
constexpr Unit kLitre{"l", "l", Measure::kMetricVolume, 1000};
constexpr Unit kMilligram{"mg", "mg", Measure::kMetricWeight, 0.001};
constexpr Unit kCentigram{"cg", "cg", Measure::kMetricWeight, 0.01};
constexpr Unit kDecigram{"dg", "dg", Measure::kMetricWeight, 0.1};
constexpr Unit kGram{"g", "g", Measure::kMetricWeight, 1};
constexpr Unit kKilogram{"kg", "kg", Measure::kMetricWeight, 1000};
// Sizes and count words share this unit, so 2 md onions and 1/2 sm onion add up to 2 1/2. Its name
// is empty because a count is written without a unit.
constexpr Unit kEach{"", "", Measure::kCount, 1};
// Base 0 marks a unit with no fixed volume or weight. Code that divides by a base has to deal with
// it first.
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

// Ties one spelling to its unit. FindUnit lowers the word it is given but not the table, so an
// entry with a capital would not be found.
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
    // Only ASCII letters change; accented bytes pass through as they are, whatever the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// How a line spells its units: MealMaster's codes, words, or short names.
enum class UnitStyle { kShort, kMealMaster, kSpelledOut };

// The tests run from the most specific to the loosest: T or t, then the listed codes, then the
// vowel rule. "Tbsp." loses its dot, is no code and has no vowel, so it is short; "Cup" is spelled
// out. An empty text ends up as short.
UnitStyle StyleOf(std::string_view written) {
  if (written.size() > 1 && written.back() == '.') written.remove_suffix(1);
  if (written == "T" || written == "t") return UnitStyle::kMealMaster;
  std::string lower = Lower(written);
  static constexpr std::string_view kCodes[] = {"ts", "tb", "c", "pt", "qt", "ga", "fl"};
  for (std::string_view code : kCodes) {
    if (lower == code) return UnitStyle::kMealMaster;
  }
  // Spelled out: a word with a vowel ("cup", "grams"), unlike "tbsp" or "lb";
  // "gal" and "oz" are short names.
  bool vowel = lower.find_first_of("aeiou") != std::string::npos;
  if (vowel && lower.size() > 2 && lower != "gal") return UnitStyle::kSpelledOut;
  return UnitStyle::kShort;
}

}  // namespace

// Returns nullptr for a word that is no unit. One closing dot is dropped, so "Tbsp." is found, but
// a lone dot is left as it is.
const Unit* FindUnit(std::string_view word) {
  if (word.size() > 1 && word.back() == '.') word.remove_suffix(1);
  // Must come before the lowering, which would make both letters the same; the table has no entry
  // for a bare t.
  if (word == "T") return &kTablespoon;
  if (word == "t") return &kTeaspoon;
  std::string lower = Lower(word);
  for (const Word& w : kWords) {
    if (w.word == lower) return w.unit;
  }
  return nullptr;
}

// Works by exclusion: a new Measure would count as convertible unless it is named here.
bool ConvertsBetweenSystems(const Unit& unit) {
  return unit.measure != Measure::kCount && unit.measure != Measure::kOther;
}

// A measure already in the wanted system maps to itself, so callers can compare the result with
// the unit's own measure to see whether an amount has to be converted.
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
  // Reached when amounts stay as written, and for counts and other units in either system.
  return measure;
}

std::string UnitName(const Unit& unit, double amount) {
  // The plural starts above 1, not at 2: 1/2 cup and 1 cup, but 1 1/4 cups.
  return std::string(amount > 1 ? unit.plural : unit.name);
}

// Starts from the standard name and replaces it where the line's style has its own. A unit missing
// from the table, such as a pint or a gram, keeps the standard name in any style.
std::string UnitNameLike(const Unit& unit, double amount, std::string_view written) {
  // The units amounts move to (see scaling.h) as each style spells them.
  struct Spelling {
    const Unit* unit;
    std::string_view code, word, words;
  };
  static constexpr Spelling kSpellings[] = {
      {&kTeaspoon, "ts", "teaspoon", "teaspoons"},
      {&kTablespoon, "T", "tablespoon", "tablespoons"},
      {&kCup, "c", "cup", "cups"},
      {&kQuart, "qt", "quart", "quarts"},
      {&kGallon, "ga", "gallon", "gallons"},
      {&kOunce, "oz", "ounce", "ounces"},
      {&kPound, "lb", "pound", "pounds"},
  };
  const UnitStyle style = StyleOf(written);
  std::string name = UnitName(unit, amount);
  for (const Spelling& s : kSpellings) {
    if (s.unit != &unit || style == UnitStyle::kShort) continue;
    // Returns at once, before the capital is applied: codes have a fixed case, and T must not
    // depend on how the line began.
    if (style == UnitStyle::kMealMaster) return std::string(s.code);
    name = amount > 1 ? s.words : s.word;
  }
  // Carries over a leading capital: "3 Tbsp." at factor 4 gives "3/4 Cup". Metric names are left
  // out, so a line in Cups that is converted reads ml and not Ml. The check for an empty name
  // comes first because a plain count has no first letter to raise.
  if (!written.empty() && !name.empty() && written[0] >= 'A' && written[0] <= 'Z' &&
      unit.measure != Measure::kMetricVolume && unit.measure != Measure::kMetricWeight) {
    name[0] = UpperAscii(name[0]);
  }
  return name;
}

}  // namespace quillaby
