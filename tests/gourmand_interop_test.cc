// MealMaster both ways with another recipe manager, Debian's gourmand,
// driven by tools/gourmand_mealmaster.py under xvfb-run: the sample box as
// our export gives it, read by gourmand, and gourmand's own export of those
// recipes read into a fresh box by our import.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/exchange/mealmaster_layout.h"
#include "app/exchange/recipe_fitting.h"
#include "app/model/recipe.h"
#include "services/base/cp437.h"
#include "services/tables/dbf_table.h"
#include "tests/lib/command_run.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

const std::string kSample = std::string(QUILLABY_SOURCE_DIR) + "/data/sample-recipes.mmf";
// Beside the sample box, what it lacks: a heading, a range, a quantity
// with a fraction, "x", a line without quantity, an optional item and an
// ingredient that continues onto a second MealMaster line.
const char kPie[] =
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
    "      Title: Apple Cheese Pie\r\n Categories: Pies, Baking\r\n      Yield: 8 Servings\r\n\r\n"
    "  1 1/2 c  flour\r\n    2-3 T  ice water\r\n      1 x  egg\r\n           salt to taste\r\n"
    "MMMMM-------------------------------FILLING--------------------------------\r\n"
    "      6 lg apples, peeled, cored and sliced\r\n     12 oz cream cheese (optional)\r\n"
    "      2 pk vanilla sugar\r\n\r\n"
    "  Rub the flour and egg to crumbs, bind with the water and chill. Fill and bake.\r\n\r\n"
    "MMMMM\r\n";
const std::string kDriver = std::string(QUILLABY_SOURCE_DIR) + "/tools/gourmand_mealmaster.py";

// An ingredient as gourmand holds it: the amount as it writes amounts
// ("1 1/2"), its unit name ("tbs", "pinch") and the item; or, with only a
// heading, where a group of them starts.
struct GourmandIngredient {
  std::string heading;
  std::string amount;
  std::string unit;
  std::string item;
};

struct GourmandRecipe {
  std::string title;
  std::vector<GourmandIngredient> ingredients;
  std::string instructions;  // blanks for line breaks
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// The driver's listing: "recipe", "heading", "ingredient" and
// "instructions" lines.
std::vector<GourmandRecipe> ParseListing(const std::string& listing) {
  std::vector<GourmandRecipe> recipes;
  for (const std::string& line : Split(listing, '\n')) {
    std::vector<std::string> f = Split(line, '\t');
    const std::string kind = f.empty() ? "" : f[0];
    if (kind == "recipe" && f.size() == 2) {
      recipes.push_back({f[1], {}, ""});
    } else if (!recipes.empty() && kind == "ingredient" && f.size() == 4) {
      recipes.back().ingredients.push_back({"", f[1], f[2], f[3]});
    } else if (!recipes.empty() && kind == "heading" && f.size() == 2) {
      recipes.back().ingredients.push_back({f[1], "", "", ""});
    } else if (!recipes.empty() && kind == "instructions" && f.size() <= 2) {
      recipes.back().instructions = f.size() == 2 ? f[1] : "";
    } else {
      ADD_FAILURE() << "listing line not understood: " << line;
    }
  }
  return recipes;
}

// The recipes of the RECIPE.DBF in the working directory, in file order.
std::vector<Recipe> BoxRecipes() {
  std::vector<Recipe> recipes;
  std::unique_ptr<DbfTable> table;
  EXPECT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &table));
  if (!table) return recipes;
  RecipeLayout layout;
  EXPECT_OK(RecipeLayout::Of(*table, &layout));
  for (uint32_t n = 1; n <= table->record_count(); ++n) {
    const char* record = nullptr;
    EXPECT_OK(table->Read(n, &record));
    if (record != nullptr) recipes.push_back(layout.FromRecord(record));
  }
  EXPECT_OK(table->Close());
  return recipes;
}

std::string Words(const std::string& text) {
  std::string out;
  for (const std::string& word : Split(text, ' ')) {
    if (!word.empty()) out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

std::string LowerText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether gourmand names a MealMaster unit code `code` as `unit`. Its
// importer's own table renames some codes; the others it keeps as written.
bool GourmandNames(const std::string& code, const std::string& unit) {
  static const std::pair<const char*, const char*> kRenamed[] = {
      {"T", "tbs"},    {"tb", "Tbs"},     {"t", "tsp"},    {"ts", "tsp"},
      {"sm", "small"}, {"md", "medium"},  {"lg", "large"}, {"pn", "pinch"},
      {"ds", "dash"},  {"pk", "package"}, {"x", ""},       {"ea", ""}};
  for (const auto& [from, to] : kRenamed) {
    if (code == from) return LowerText(to) == LowerText(unit);
  }
  return code == unit;
}

// Whether a box's ingredient line (UTF-8) says what gourmand holds: its
// amount, then its unit (spelt out, or a code it names so), then the item.
// A unit code left in the item ("lb waxy potatoes") is a misreading. A
// heading is the box's "FILLING:" (gourmand writes "Filling").
bool SameIngredient(const std::string& line, const GourmandIngredient& g) {
  if (!g.heading.empty()) return LowerText(line) == LowerText(g.heading + ":");
  std::string rest = line;
  if (!g.amount.empty()) {
    if (!rest.starts_with(g.amount + " ")) return false;
    rest.erase(0, g.amount.size() + 1);
  }
  size_t blank = rest.find(' ');
  std::string word = rest.substr(0, blank);
  if (rest == g.item) return g.unit.empty() && !IsMealMasterUnit(word);
  if (blank == std::string::npos || rest.substr(blank + 1) != g.item) return false;
  return word == g.unit || GourmandNames(word, g.unit);
}

std::vector<std::string> IngredientLines(const Recipe& recipe) {
  std::vector<std::string> lines;
  for (const std::string& i : IngredientTexts(recipe)) lines.push_back(cp437::ToUtf8(i));
  return lines;
}

// The instruction text as the writer gives it, without the yield at its end.
std::string DirectionsWithoutYield(const Recipe& recipe) {
  std::string text = Words(cp437::ToUtf8(InstructionText(recipe)));
  size_t yield = text.rfind(" Yield: ");
  return yield == std::string::npos ? text : text.substr(0, yield);
}

// Makes `directory` hold empty tables and goes there.
void EmptyTables(const std::string& directory) {
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);
  ASSERT_OK(WriteSuppliedTables(TestFiles(), "."));
}

bool GourmandInstalled() {
  return std::system("command -v xvfb-run > /dev/null 2>&1") == 0 &&
         std::system(
             "/usr/bin/python3 -c 'import importlib.util, sys; "
             "sys.exit(importlib.util.find_spec(\"gourmand\") is None)' 2> /dev/null") == 0;
}

TEST(GourmandInteropTest, OurExportReadsInGourmandAndItsExportReadsInOurs) {
  if (!GourmandInstalled()) GTEST_SKIP() << "gourmand or xvfb-run (package xvfb) is not installed";
  ScratchDirectory scratch;
  EmptyTables(scratch.Path("box"));
  WriteFileBytes(scratch.Path("pie.mmf"), kPie);
  ASSERT_EQ(RunCaptured(TestFiles(), "import", {kSample, scratch.Path("pie.mmf")}).code, 0);
  const std::vector<Recipe> box = BoxRecipes();
  ASSERT_EQ(box.size(), 33u);
  CommandRun ours = RunCaptured(TestFiles(), "export", {"--output", scratch.Path("ours.mmf")});
  ASSERT_EQ(ours.code, 0) << ours.err;

  const std::string run = "xvfb-run -a " + kDriver + " " + scratch.Path("ours.mmf") + " " +
                          scratch.Path("theirs.mmf") + " > " + scratch.Path("listing.txt") +
                          " 2> " + scratch.Path("gourmand.log");
  ASSERT_EQ(std::system(run.c_str()), 0) << ReadFileBytes(scratch.Path("gourmand.log"));
  const std::vector<GourmandRecipe> gourmand =
      ParseListing(ReadFileBytes(scratch.Path("listing.txt")));

  // Gourmand takes a line of the directions for an ingredient when it
  // starts with a number and a word of one or two letters; wrapped plainly,
  // recipe 6's would start a line with "325 F for an hour". The counts and
  // texts below would show it.
  ASSERT_EQ(gourmand.size(), box.size());
  for (size_t r = 0; r < box.size(); ++r) {
    const GourmandRecipe& g = gourmand[r];
    SCOPED_TRACE("recipe " + std::to_string(box[r].number) + " " + g.title);
    EXPECT_EQ(g.title, cp437::ToUtf8(box[r].name));
    std::vector<std::string> lines = IngredientLines(box[r]);
    ASSERT_EQ(g.ingredients.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const GourmandIngredient& gi = g.ingredients[i];
      EXPECT_TRUE(SameIngredient(lines[i], gi))
          << "box: \"" << lines[i] << "\"; gourmand: \"" << gi.heading << "\" \"" << gi.amount
          << "\" \"" << gi.unit << "\" \"" << gi.item << "\"";
    }
    EXPECT_EQ(g.instructions, DirectionsWithoutYield(box[r]));
  }

  EmptyTables(scratch.Path("back"));
  CommandRun back = RunCaptured(TestFiles(), "import", {scratch.Path("theirs.mmf")});
  ASSERT_EQ(back.code, 0) << back.err;
  const std::vector<Recipe> again = BoxRecipes();
  ASSERT_EQ(again.size(), box.size());
  for (size_t r = 0; r < box.size(); ++r) {
    const GourmandRecipe& g = gourmand[r];
    SCOPED_TRACE("recipe " + std::to_string(box[r].number) + " " + g.title);
    for (auto [field, before, after] :
         {std::tuple("code", box[r].code, again[r].code),
          std::tuple("category", box[r].category, again[r].category),
          std::tuple("sub-category", box[r].sub_category, again[r].sub_category),
          std::tuple("name", box[r].name, again[r].name),
          std::tuple("author", box[r].author, again[r].author),
          std::tuple("instructions", InstructionText(box[r]), InstructionText(again[r]))}) {
      EXPECT_EQ(after, before) << field;
    }
    // Gourmand writes its own unit codes ("tb" for "T"); a line that filled
    // its field then runs on into the next one, as the import does with any
    // ingredient longer than its field (recipe 32's "1 tb cinnamon, ground
    // that very day" has 35 characters for 34, and its 16th line is lost).
    std::vector<std::string> lines = IngredientLines(again[r]);
    size_t line = 0;
    size_t kept = 0;
    for (; kept < g.ingredients.size() && line < lines.size(); ++kept) {
      if (SameIngredient(lines[line], g.ingredients[kept])) {
        line += 1;
      } else if (line + 1 < lines.size() &&
                 SameIngredient(lines[line] + " " + lines[line + 1], g.ingredients[kept])) {
        line += 2;
      } else {
        break;
      }
    }
    EXPECT_EQ(line, lines.size()) << "box line not from gourmand: \"" << lines[line] << "\"";
    if (kept < g.ingredients.size()) {
      // Only a full card leaves ingredients out, and the import says which.
      EXPECT_EQ(lines.size(), static_cast<size_t>(kRecipeIngredientLines));
      const size_t lost = g.ingredients.size() - kept;
      EXPECT_NE(back.out.find("recipe " + std::to_string(again[r].number) + " \"" + g.title +
                              "\" cut: " + std::to_string(lost) + " ingredient line" +
                              (lost == 1 ? "" : "s") + " past the 16th not kept"),
                std::string::npos)
          << back.out;
    }
  }
}

}  // namespace
}  // namespace quillaby
