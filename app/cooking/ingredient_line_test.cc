/*
 * Checks the line reader against a table of sample lines and two closer tests. Describe flattens a
 * read line into one string, so a case is just the line and the string expected from it, and a
 * wrong split shows up as a plain text difference. The flattened form has no offsets and hides the
 * text of unread lines; the two tests after the table cover those.
 */
#include "app/cooking/ingredient_line.h"

#include <gtest/gtest.h>

#include <string>

namespace quillaby {
namespace {

// A read line as "AMOUNT UNIT [(PACKAGE)] | INGREDIENT | PREPARATION", or
// "kept whole".
std::string Describe(const IngredientLine& line) {
  // An unread line gives this fixed text whatever its other fields hold, which is why
  // UnreadLinesKeepTheirText looks at them directly.
  if (!line.read) return "kept whole";
  // Decimals make one spelling of many: "1-1/2", "1 1/2" and "1.5" all come out as "1.5". They are
  // rounded to two places, so "1/3" is expected as "0.33".
  std::string out = DecimalText(line.amount);
  // The package stands between amount and unit, as in the line: "2 (8-ounce) packages" gives "2 (8
  // oz) package".
  if (line.package) {
    out += " (" + DecimalText(line.package->amount);
    // A size without a unit prints its number alone, as in "1 (2) lb".
    if (line.package->unit) out += " " + std::string(line.package->unit->name);
    out += ")";
  }
  if (line.unit) {
    // Units of kCount share the word "each", so "md", "lg", "sm", "ea" and "x" look alike in the
    // expected strings. A case cannot show which of them was found.
    out += line.unit->measure == Measure::kCount ? " each" : " " + std::string(line.unit->name);
  }
  out += " | " + line.ingredient;
  // The last bar appears only with a preparation, so an expected string with two parts also
  // asserts that the preparation is empty.
  if (!line.preparation.empty()) out += " | " + line.preparation;
  return out;
}

struct Case {
  // A hex escape takes in every hex digit that follows it. "\x8Are" works because "r" is not one;
  // a byte followed directly by a letter from a to f, or by a digit, needs the literal split in
  // two.
  const char* line;  // code page 437
  // What Describe must return for the line, character for character.
  const char* read;
};

// Real lines: the sample box, MealMaster archives and web recipes, as they
// land in the table's ingredient fields.
const Case kCases[] = {
    // The sample box.
    {"2 lb stewing beef, cubed", "2 lb | stewing beef | cubed"},
    {"2 T flour", "2 tbsp | flour"},
    {"3 T oil", "3 tbsp | oil"},
    {"2 md onions, chopped", "2 each | onions | chopped"},
    {"1/2 c pearl barley", "0.5 cup | pearl barley"},
    {"1 bn parsley, chopped", "1 bunch | parsley | chopped"},
    {"1 ts salt", "1 tsp | salt"},
    {"1/2 ts pepper", "0.5 tsp | pepper"},
    {"1 chicken, about 4 lb", "1 | chicken | about 4 lb"},
    {"4 cloves garlic", "4 clove | garlic"},
    {"1 1/2 c evaporated milk", "1.5 cup | evaporated milk"},
    {"1 3/4 c self-raising flour", "1.75 cup | self-raising flour"},
    {"2 3/4 c flour", "2.75 cup | flour"},
    {"1/3 c vinegar", "0.33 cup | vinegar"},
    {"1 T cinnamon, ground that very day", "1 tbsp | cinnamon | ground that very day"},
    {"1 c Gruy\x8Are, grated", "1 cup | Gruy\x8Are | grated"},
    {"1 jalape\xA4o, minced", "1 | jalape\xA4o | minced"},
    {"1 cn cream of mushroom soup", "1 can | cream of mushroom soup"},
    {"1 ga cold water", "1 gallon | cold water"},
    {"2 qt apple cider", "2 quart | apple cider"},
    {"1 pn cayenne", "1 pinch | cayenne"},
    {"6 sl bacon, diced", "6 slice | bacon | diced"},
    {"7 lg tart apples", "7 each | tart apples"},
    {"1/2 sm onion, minced", "0.5 each | onion | minced"},
    {"1 lb tart apples, cored, chopped finely", "1 lb | tart apples | cored, chopped finely"},
    {"1 ts cloves, ground", "1 tsp | cloves | ground"},
    {"12 cherries for the top", "12 | cherries for the top"},
    {"1 head lettuce", "1 head | lettuce"},
    {"1 cinnamon stick", "1 | cinnamon stick"},
    {"8 oz egg noodles", "8 oz | egg noodles"},
    {"flour and water to feed", "kept whole"},
    // MealMaster archives.
    {"1 1/2 lb Ground beef", "1.5 lb | Ground beef"},
    {"1/4 t  Cayenne pepper", "0.25 tsp | Cayenne pepper"},
    {"2 tb Butter; melted", "2 tbsp | Butter | melted"},
    {"1 x  Salt and pepper to taste", "1 each | Salt and pepper to taste"},
    {"3 ea Eggs; beaten", "3 each | Eggs | beaten"},
    {"2 pk Yeast; active dry", "2 package | Yeast | active dry"},
    {"4 dr Tabasco", "4 drop | Tabasco"},
    {"1 ds Worcestershire sauce", "1 dash | Worcestershire sauce"},
    {"1 ct Sour cream (8 oz)", "1 carton | Sour cream | 8 oz"},
    {"12 fl Orange juice", "12 fl oz | Orange juice"},
    {"1 pt Heavy cream", "1 pint | Heavy cream"},
    {"500 ml Chicken stock", "500 ml | Chicken stock"},
    {"250 g Plain flour", "250 g | Plain flour"},
    {"1 kg Potatoes; peeled", "1 kg | Potatoes | peeled"},
    {"2 dl Milk", "2 dl | Milk"},
    {"5 cl Brandy", "5 cl | Brandy"},
    {"1 l  Water", "1 l | Water"},
    {"50 mg Saffron", "50 mg | Saffron"},
    {"3 cb Vanilla extract", "3 ml | Vanilla extract"},
    {"1-1/2 c Sugar", "1.5 cup | Sugar"},
    {"3-4 md Potatoes", "3-4 each | Potatoes"},
    {"MMMMM--------------------FILLING---------", "kept whole"},
    {"FOR THE SAUCE:", "kept whole"},
    {"Salt to taste", "kept whole"},
    // Web recipes.
    {"2 cups all-purpose flour", "2 cup | all-purpose flour"},
    {"1 tablespoon olive oil", "1 tbsp | olive oil"},
    {"1/2 teaspoon baking soda", "0.5 tsp | baking soda"},
    {"1 (14 oz) can diced tomatoes", "1 (14 oz) can | diced tomatoes"},
    {"2 (8-ounce) packages cream cheese", "2 (8 oz) package | cream cheese"},
    {"1 (2) lb bag carrots", "1 (2) lb | bag carrots"},
    {"2 to 3 cloves garlic, minced", "2-3 clove | garlic | minced"},
    {"1.5 kg pork shoulder", "1.5 kg | pork shoulder"},
    {"250g butter, softened", "250 g | butter | softened"},
    {"\xAB c sugar", "0.5 cup | sugar"},
    {"1\xAB cups milk", "1.5 cup | milk"},
    {"\xAC tsp salt", "0.25 tsp | salt"},
    {"3 large eggs", "3 each | eggs"},
    {"1 cup of rice", "1 cup | rice"},
    {"2 Tbsp. soy sauce", "2 tbsp | soy sauce"},
    {"4 oz. cheddar, shredded", "4 oz | cheddar | shredded"},
    {"3 pounds chicken thighs", "3 lb | chicken thighs"},
    {"6 fl oz cream", "6 fl oz | cream"},
    {"1 lime, juiced", "1 | lime | juiced"},
    {"2 cloves", "2 | cloves"},
    {"2 cups flour (sifted)", "2 cup | flour | sifted"},
    {"12", "kept whole"},
    {"1. Heat the oven", "kept whole"},
    {"2 T", "kept whole"},
    {"  1 egg  ", "1 | egg"},
    {"", "kept whole"},
};

// A new spelling is covered by adding a row to kCases; the loop needs no change.
TEST(IngredientLineTest, ReadsLinesAsPeopleWriteThem) {
  for (const Case& c : kCases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every bad line, and the
    // message names the line. Describe returns a std::string, so the comparison is by content and
    // not by pointer.
    EXPECT_EQ(Describe(ReadIngredientLine(c.line)), c.read) << "line: \"" << c.line << "\"";
  }
}

// Trailing blanks go even when the line is not read, because trimming comes before the amount is
// looked for. The unit and ingredient keep their defaults.
TEST(IngredientLineTest, UnreadLinesKeepTheirText) {
  IngredientLine line = ReadIngredientLine("Salt to taste   ");
  EXPECT_FALSE(line.read);
  EXPECT_EQ(line.text, "Salt to taste");
  EXPECT_EQ(line.unit, nullptr);
  EXPECT_EQ(line.ingredient, "");
}

// ScaledWords cuts the text at these offsets, so a shift by one would damage rewritten lines. In
// the first line the amount ends at 5 and the unit at 7; the two blanks after "c" belong to
// neither.
TEST(IngredientLineTest, MarksWhereAmountAndUnitEnd) {
  IngredientLine line = ReadIngredientLine("1 1/2 c  evaporated milk");
  EXPECT_EQ(line.text.substr(0, line.amount_end), "1 1/2");
  EXPECT_EQ(line.text.substr(0, line.unit_end), "1 1/2 c");
  line = ReadIngredientLine("3 eggs");
  // "eggs" is no unit, so unit_end stays where the amount ended.
  EXPECT_EQ(line.amount_end, 1u);
  EXPECT_EQ(line.unit_end, 1u);
}

}  // namespace
}  // namespace quillaby
