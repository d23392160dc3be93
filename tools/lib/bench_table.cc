/*
 * Builds the benchmark's table in two phases: the recipe numbers are laid out, shuffled and given
 * duplicates, then blank records are overlaid with field texts and appended one by one. One random
 * generator serves the shuffle and then the fields in order, so adding or moving a single draw
 * changes the data after it. The first failing status ends the work and is returned.
 */
#include "tools/lib/bench_table.h"

#include <algorithm>
#include <random>
#include <vector>

#include "services/tables/dbf_table.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {

namespace {

const char* const kCodes[] = {"MEAT", "CASS", "DESE", "CAND", "DRIN", "SALA",
                              "COOK", "PIE ", "CAKE", "APPI", "MISC"};
// Spellings that differ only in case, such as Soup and SOUP, are distinct index keys that an
// UPPER() condition still matches together.
const char* const kCategories[] = {
    "Soup",          "SOUP",     "Soups",      "soup, cold", "Beef",       "BEEF",
    "Pork",          "Chicken",  "chicken",    "Fish",       "Seafood",    "Lamb",
    "Casseroles",    "Desserts", "DESSERTS",   "Candy",      "Fudge",      "Drinks",
    "Punch",         "Salads",   "salad",      "Dressings",  "Cookies",    "COOKIES",
    "Pies",          "Tarts",    "Cakes",      "Cheesecake", "Appetizers", "Dips",
    "Breads",        "Muffins",  "Vegetables", "Potatoes",   "Sauces",     "Preserves",
    "Miscellaneous", "Holiday",  "Breakfast",  "Pasta"};
const char* const kWords[] = {"cup",    "flour",   "sugar",   "butter", "eggs",   "salt",
                              "pepper", "onion",   "garlic",  "milk",   "cream",  "stir",
                              "bake",   "simmer",  "minutes", "until",  "golden", "brown",
                              "add",    "mix",     "well",    "and",    "the",    "oven",
                              "350",    "degrees", "chopped", "sliced", "pinch",  "tbsp"};

// A line of words that fills most of `width`.
std::string Line(std::mt19937& rng, size_t width) {
  std::string line;
  // Takes off up to a quarter: at width 30 the remainder is 0 to 7, so target is 23 to 30.
  size_t target = width - rng() % (width / 4 + 1);
  while (true) {
    std::string word = kWords[rng() % std::size(kWords)];
    // The 1 for the joining blank is counted before the first word too, so a target of 3 gives an
    // empty line.
    if (line.size() + word.size() + 1 > target) break;
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

}  // namespace

Status GenerateRecipes(FileSystem& fs, const std::string& path, uint32_t records) {
  std::vector<FieldInfo> fields = RecipeFields();
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  Status s = DbfTable::Create(fs, path, name, fields, kSuppliedTableDate);
  if (!s.ok()) return s;
  std::unique_ptr<DbfTable> table;
  if (!(s = DbfTable::Open(fs, path, name, &table)).ok()) return s;

  std::mt19937 rng(1986);
  std::vector<uint32_t> numbers(records);
  for (uint32_t i = 0; i < records; ++i) numbers[i] = i % 9999 + 1;
  std::shuffle(numbers.begin(), numbers.end(), rng);
  // Row 250 takes the number of row 249, row 750 that of row 749; 250 records or fewer get none.
  // Doing this before the shuffle would scatter the pairs.
  for (uint32_t i = 250; i < records; i += 500) numbers[i] = numbers[i - 1];  // duplicates

  for (uint32_t i = 0; i < records; ++i) {
    std::string record = table->BlankRecord();
    // Replaces as many bytes as it writes, cut at the field's width, so the record keeps its
    // length and later offsets stay valid.
    auto put = [&](size_t field, const std::string& text) {
      size_t width = static_cast<size_t>(fields[field].width);
      record.replace(static_cast<size_t>(table->offsets()[field]), std::min(width, text.size()),
                     text.substr(0, width));
    };
    std::string number;
    EncodeNumber(numbers[i], 4, 0, &number);
    put(0, number);
    put(1, kCodes[rng() % std::size(kCodes)]);
    put(2, kCategories[rng() % std::size(kCategories)]);
    put(3, Line(rng, 30));
    put(4, "Recipe " + std::to_string(i + 1) + " " + Line(rng, 30));
    put(5, "Cook " + std::to_string(rng() % 200));
    // Stops short of the last field, which stays blank.
    for (size_t f = 6; f + 1 < fields.size(); ++f) {
      put(f, Line(rng, static_cast<size_t>(fields[f].width)));
    }
    if (!(s = table->Append(record)).ok()) return s;
  }
  return table->Close();
}

}  // namespace quillaby
