/*
 * Checks how ingredient lines are scaled and converted, how factors and stated servings are read,
 * and how amounts are spelt out. Each test walks a table of inputs and expected results and names
 * the failing row in its message. The two tests on ingredient lines send the text through
 * ReadIngredientLine and then ScaleIngredientLine, so a change in how lines are read can fail here
 * as well. The others call a single reader or writer directly. The tables share no state, and
 * EXPECT macros carry on after a failure, so one run reports every row that is wrong.
 */
#include "app/cooking/scaling.h"

#include <gtest/gtest.h>

namespace quillaby {
namespace {

// The factor is applied before the rounding. 8 oz at factor 2 is 16 x 28.3495 = 453.6 g, written
// 450 g; rounding 8 oz to 230 g first would have given 460 g. 6 cups come to 1419.5 ml, which is
// past 1000 and so becomes 1.4 l. Going to US measures, 500 ml is 2.11 cups, less than 6% from a
// whole number, so 2 cups is expected.
TEST(ScalingTest, ScalesAndConvertsLines) {
  struct Case {
    const char* line;
    double factor;
    UnitSystem units;
    const char* scaled;
  };
  // With no target system the unit may still change, but only within its own system: 1.5 kg at
  // factor 0.5 comes out as 750 g.
  constexpr UnitSystem kAsWritten = UnitSystem::kAsWritten;
  constexpr UnitSystem kMetric = UnitSystem::kMetric;
  constexpr UnitSystem kUs = UnitSystem::kUs;
  // The byte \xAB is the one-half sign of code page 437: at factor 1 it must come back untouched,
  // at factor 3 the amount is written anew as 1 1/2. The package rows change the count and leave
  // the size unscaled, so 2 (14 oz) cans at factor 2 are 4 cans of 396.9 g, written 400 g. The
  // 14-ounce row in US measures keeps its spelling because its size needs no conversion.
  const Case cases[] = {
      {"2 lb stewing beef, cubed", 2, kAsWritten, "4 lb stewing beef, cubed"},
      {"1/2 c pearl barley", 0.5, kAsWritten, "1/4 c pearl barley"},
      {"1 1/2 c flour", 0.75, kAsWritten, "1 1/8 c flour"},
      {"1/3 c sugar", 2, kAsWritten, "2/3 c sugar"},
      {"3/4 c sugar", 2, kAsWritten, "1 1/2 c sugar"},
      {"1/2 ts pepper", 0.75, kAsWritten, "3/8 ts pepper"},
      {"3-4 md potatoes", 2, kAsWritten, "6-8 md potatoes"},
      {"2 to 3 cloves garlic", 0.5, kAsWritten, "1-1 1/2 cloves garlic"},
      {"3 eggs", 0.5, kAsWritten, "1 1/2 eggs"},
      {"1 (14 oz) can tomatoes", 2, kAsWritten, "2 (14 oz) can tomatoes"},
      {"\xAB c sugar", 3, kAsWritten, "1 1/2 c sugar"},
      {"\xAB c sugar", 1, kAsWritten, "\xAB c sugar"},
      {"1.5 kg pork shoulder", 0.5, kAsWritten, "750 g pork shoulder"},
      {"250 g butter", 1.5, kAsWritten, "375 g butter"},
      {"1 pn salt", 0.1, kAsWritten, "1/8 pn salt"},
      {"1 pn salt", 0.05, kAsWritten, "0.05 pn salt"},
      {"salt to taste", 2, kAsWritten, "salt to taste"},
      // Volumes and weights converted; counts and the other units never.
      {"2 T flour", 1, kMetric, "30 ml flour"},
      {"1 ts salt", 1, kMetric, "5 ml salt"},
      {"1 c milk", 1, kMetric, "240 ml milk"},
      {"6 c beef stock", 1, kMetric, "1.4 l beef stock"},
      {"2 lb potatoes", 1, kMetric, "900 g potatoes"},
      {"3 lb potatoes", 1, kMetric, "1.4 kg potatoes"},
      {"8 oz egg noodles", 2, kMetric, "450 g egg noodles"},
      {"250g butter, softened", 1, kUs, "9 oz butter, softened"},
      {"1 kg flour", 1, kUs, "2 1/4 lb flour"},
      {"500 ml stock", 1, kUs, "2 cups stock"},
      {"15 ml oil", 1, kUs, "1 tbsp oil"},
      {"2 T flour", 1, kUs, "2 T flour"},
      {"3 eggs", 2, kMetric, "6 eggs"},
      {"1 cn tuna", 2, kMetric, "2 cn tuna"},
      // A package size is converted too, but never scaled: the cans are.
      {"1 (14 oz) can tomatoes", 1, kMetric, "1 (400 g) can tomatoes"},
      {"2 (14 oz) cans tomatoes", 2, kMetric, "4 (400 g) cans tomatoes"},
      {"2 (8-ounce) packages cream cheese", 1, kMetric, "2 (230 g) packages cream cheese"},
      {"1 (12 fl oz) bottle beer", 1, kMetric, "1 (350 ml) bottle beer"},
      {"1 (28 oz) crushed tomatoes", 1, kMetric, "1 (800 g) crushed tomatoes"},
      {"1 (3 lb) bag potatoes", 1, kMetric, "1 (1.4 kg) bag potatoes"},
      {"1 (400 g) tin tomatoes", 1, kUs, "1 (14 oz) tin tomatoes"},
      {"1 (14-ounce) can tomatoes", 2, kUs, "2 (14-ounce) can tomatoes"},
      {"1 (2) pk yeast", 1, kMetric, "1 (2) pk yeast"},
      {"1 (14 oz) can tomatoes", 3, kAsWritten, "3 (14 oz) can tomatoes"},
  };
  for (const Case& c : cases) {
    // Compares the whole line, so the spelling of the unit, the blanks and the words after the
    // amount count as much as the number.
    EXPECT_EQ(ScaleIngredientLine(ReadIngredientLine(c.line), c.factor, c.units), c.scaled)
        << c.line << " x" << c.factor;
  }
}

// Pins the choice of unit, its spelling and the rounding. 3 T at factor 4 is 12 T, exactly 3/4 c,
// and moves up; 3 T at factor 3 is 9 T, or 9/16 c, which is no measure of a cup, and stays in T. 2
// lb at a third is 2/3 lb, not a quarter of a pound, so it moves down to 10 2/3 oz.
TEST(ScalingTest, WritesScaledAndConvertedAmountsAsCooksDo) {
  struct Case {
    const char* line;
    double factor;
    UnitSystem units;
    const char* scaled;
  };
  constexpr UnitSystem kAsWritten = UnitSystem::kAsWritten;
  constexpr UnitSystem kMetric = UnitSystem::kMetric;
  constexpr UnitSystem kUs = UnitSystem::kUs;
  // Converted amounts get more slack than scaled ones. 100 ml is 6.76 tbsp and may be written as
  // 7, about 3.5% off, while 18 oz is not passed off as 1 lb. 2 ml is 0.41 tsp, too far from any
  // simple fraction for that slack, and falls to the nearest eighth, 3/8.
  const Case cases[] = {
      // US measures move up where the larger unit reads well...
      {"1 ts salt", 3, kAsWritten, "1 T salt"},
      {"2 T butter", 2, kAsWritten, "1/4 c butter"},
      {"3 T butter", 4, kAsWritten, "3/4 c butter"},
      {"6 c beef stock", 3, kAsWritten, "4 1/2 qt beef stock"},
      {"2 c cream", 3, kAsWritten, "1 1/2 qt cream"},
      {"1 qt cider", 4, kAsWritten, "1 ga cider"},
      {"8 oz cheddar", 2, kAsWritten, "1 lb cheddar"},
      {"1 pt cream", 2, kAsWritten, "1 qt cream"},
      {"1-2 ts chili flakes", 3, kAsWritten, "1-2 T chili flakes"},
      // ...and keep the recipe's unit where they do not...
      {"3 T oil", 3, kAsWritten, "9 T oil"},
      {"2 T flour", 3, kAsWritten, "6 T flour"},
      {"1/2 ts pepper", 3, kAsWritten, "1 1/2 ts pepper"},
      {"1 ts salt", 2, kAsWritten, "2 ts salt"},
      {"1 1/2 c pearl barley", 3, kAsWritten, "4 1/2 c pearl barley"},
      {"12 oz cheddar", 1.5, kAsWritten, "18 oz cheddar"},
      {"1 1/2 c flour", 0.75, kAsWritten, "1 1/8 c flour"},
      {"1 1/4 c oil", 0.5, kAsWritten, "5/8 c oil"},
      {"2 lb beef", 1.0 / 3, kAsWritten, "10 2/3 oz beef"},
      {"1/2 ts pepper", 1.0 / 3, kAsWritten, "1/8 ts pepper"},
      {"1/2 c sugar", 0.6, kAsWritten, "1/3 c sugar"},
      // ...and move down below the least of it a cook writes.
      {"1 c sugar", 0.125, kAsWritten, "2 T sugar"},
      {"1 T vinegar", 0.5, kAsWritten, "1 1/2 ts vinegar"},
      {"1 qt milk", 0.5, kAsWritten, "2 c milk"},
      {"1 lb cheddar", 0.25, kAsWritten, "4 oz cheddar"},
      // The unit is spelt as the line spelt its own.
      {"1 tsp salt", 3, kAsWritten, "1 tbsp salt"},
      {"3 Tbsp. oil", 4, kAsWritten, "3/4 Cup oil"},
      {"1 Cup cream", 6, kAsWritten, "1 1/2 Quarts cream"},
      {"1 teaspoon salt", 6, kAsWritten, "2 tablespoons salt"},
      {"1 cup stock", 6, kAsWritten, "1 1/2 quarts stock"},
      {"250 grams butter", 1, kUs, "9 ounces butter"},
      // Converted amounts read well within a few percent.
      {"5 ml vanilla", 1, kUs, "1 tsp vanilla"},
      {"2 ml vanilla", 1, kUs, "3/8 tsp vanilla"},
      {"100 ml milk", 1, kUs, "7 tbsp milk"},
      {"1 l stock", 1, kUs, "1 quart stock"},
      // Metric amounts rounded to a cook's precision once scaled or converted.
      {"2 c cream", 1, kMetric, "475 ml cream"},
      {"1/2 ts salt", 1, kMetric, "2.5 ml salt"},
      {"1/8 ts cayenne", 1, kMetric, "0.6 ml cayenne"},
      {"1 T oil", 1, kMetric, "15 ml oil"},
      {"1/2 c sugar", 1, kMetric, "120 ml sugar"},
      {"1 lb butter", 1, kMetric, "450 g butter"},
      {"7 g yeast", 0.5, kAsWritten, "3.5 g yeast"},
      {"100 g sugar", 1.0 / 3, kAsWritten, "35 g sugar"},
      {"150 ml cream", 1.2, kAsWritten, "180 ml cream"},
      {"1 l stock", 0.75, kAsWritten, "750 ml stock"},
      {"500 g flour", 3, kAsWritten, "1.5 kg flour"},
      {"500 g flour", 1.25, kAsWritten, "625 g flour"},
      {"2 lb potatoes", 1, kMetric, "900 g potatoes"},
      {"1.2 kg lamb", 1.5, kAsWritten, "1.8 kg lamb"},
      // An amount neither scaled nor converted is kept as written.
      {"907 g potatoes", 1, kMetric, "907 g potatoes"},
      {"4 T butter", 1, kUs, "4 T butter"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleIngredientLine(ReadIngredientLine(c.line), c.factor, c.units), c.scaled)
        << c.line << " x" << c.factor;
  }
}

TEST(ScalingTest, ReadsFactors) {
  struct Case {
    const char* text;
    bool ok;
    double factor;
  };
  // The text must be one plain positive number from end to end. A range such as 1-2 is fine as an
  // ingredient's amount but is refused as a factor, and so are trailing letters, zero and anything
  // above 1000.
  const Case cases[] = {{"2", true, 2},       {"0.5", true, 0.5}, {"3/4", true, 0.75},
                        {"1 1/2", true, 1.5}, {"0", false, 0},    {"-2", false, 0},
                        {"2x", false, 0},     {"1-2", false, 0},  {"", false, 0},
                        {"5000", false, 0},   {"half", false, 0}};
  for (const Case& c : cases) {
    double factor = 0;
    EXPECT_EQ(ReadScaleFactor(c.text, &factor), c.ok) << c.text;
    // The value is compared only after a successful read; for refused text the test asks nothing
    // about what is left in factor.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(factor, c.factor) << c.text;
    }
  }
}

TEST(ScalingTest, FindsTheStatedServings) {
  struct Case {
    const char* instructions;
    std::optional<double> servings;
  };
  // A missing word after the number is accepted, a word that does not mean servings is not: 8
  // alone gives 8, but 2 loaves gives nothing. Of 4-6 the lower number is taken.
  const Case cases[] = {
      {"Season and scatter with parsley. Yield: 6 Servings.", 6},
      {"Bake. Yield: 1 Serving.", 1},
      {"Bake. Yield: 4-6 servings", 4},
      {"Bake. Yield: 8", 8},
      {"Bake. Yield: 2 loaves.", std::nullopt},
      {"Bake. Yield: 1 Recipe.", std::nullopt},
      {"Bake for an hour.", std::nullopt},
  };
  // Comparing the optionals themselves tells no stated servings apart from a stated number.
  for (const Case& c : cases)
    EXPECT_EQ(StatedServings(c.instructions), c.servings) << c.instructions;
}

// Covers the two writers underneath the scaled lines. Both take a range, and equal ends are
// written as one number.
TEST(AmountTest, WritesAmountsAsCooksDo) {
  struct Case {
    double low, high;
    const char* fraction;
    const char* decimal;
  };
  // Fractions tolerate a small error and decimals show it: 2.99 is 3 as a fraction but 2.99 as a
  // decimal. 0.2 is near no fraction in use and stays 0.2 even in the fraction column. Decimals
  // stop at two places, so 0.125 becomes 0.13.
  const Case cases[] = {
      {1, 1, "1", "1"},
      {0.5, 0.5, "1/2", "0.5"},
      {1.0 / 3, 1.0 / 3, "1/3", "0.33"},
      {2.0 / 3, 2.0 / 3, "2/3", "0.67"},
      {1.25, 1.25, "1 1/4", "1.25"},
      {0.125, 0.125, "1/8", "0.13"},
      {2.99, 2.99, "3", "2.99"},
      {0.2, 0.2, "0.2", "0.2"},
      {3, 4, "3-4", "3-4"},
      {250, 250, "250", "250"},
      {1.5, 2.25, "1 1/2-2 1/4", "1.5-2.25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FractionText(Amount{c.low, c.high}), c.fraction) << c.low;
    EXPECT_EQ(DecimalText(Amount{c.low, c.high}), c.decimal) << c.low;
  }
}

}  // namespace
}  // namespace quillaby
