/*
 * Checks which recipes a selection picks by reading a real table and comparing one line of text
 * with the expected names. MakeBox writes the table; Names then reads it through
 * ReadSelectedRecipes and NamesFromColumns through RecipeColumns, and the two must agree where
 * there is no search term. Both turn a failed read into "error: ..." text, so success and failure
 * are compared alike. Paths are relative, so each test makes its ScratchDirectory first.
 */
#include "app/find/recipe_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/find/recipe_columns.h"
#include "services/tables/dbf_table.h"
#include "tests/lib/recipe_table.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// An empty recipe table from data/ with recipes 9, 3, 5 and 3 (table order).
void MakeBox() {
  // copy_file throws when RECIPE.DBF is already there, so call this once per scratch directory.
  std::filesystem::copy_file(std::string(QUILLABY_SOURCE_DIR) + "/data/RECIPE.DBF", "RECIPE.DBF");
  WriteRecipeTable(
      {
          {9, {{"CODE", "SOUP"}, {"CAT", "Soups"}, {"SUB_CAT", "Winter"}, {"NAME", "Leek Soup"}}},
          {3,
           {{"CODE", "MEAT"},
            {"CAT", "Beef"},
            {"SUB_CAT", "Stews"},
            {"NAME", "Beef Stew"},
            {"I1", "2 leeks"}}},
          {5, {{"CODE", "CAKE"}, {"CAT", "Cakes"}, {"SUB_CAT", "Tea"}, {"NAME", "Lemon Cake"}}},
          {3, {{"CODE", "MEAT"}, {"CAT", "Beef Pies"}, {"NAME", "Steak Pie"}}},
      },
      false);
}

// Maps the name of each entry in the current directory to its bytes, so comparing two results
// shows a file added, removed or changed.
std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files[entry.path().filename()] = ReadFileBytes(entry.path());
  }
  return files;
}

std::string Names(const RecipeSelection& selection) {
  std::vector<Recipe> recipes;
  std::string error;
  if (!ReadSelectedRecipes(TestFiles(), selection, &recipes, &error)) return "error: " + error;
  std::string names;
  for (const Recipe& r : recipes) names += std::to_string(r.number) + " " + r.name + "; ";
  return names;
}

// The same through the short columns alone, for a selection without
// search terms.
std::string NamesFromColumns(const RecipeSelection& selection) {
  RecipeColumns columns;
  std::string error;
  if (!RecipeColumns::Read(TestFiles(), &columns, &error)) return "error: " + error;
  std::vector<size_t> chosen;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns.MeetsCriteria(i, selection)) chosen.push_back(i);
  }
  // The rows were gathered in table order and the sort is stable, so Beef Stew stays ahead of
  // Steak Pie, both number 3; a plain sort could swap them.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [&](size_t a, size_t b) { return columns.number(a) < columns.number(b); });
  std::string names;
  for (size_t i : chosen) {
    names += std::to_string(columns.number(i)) + " " + std::string(columns.name(i)) + "; ";
  }
  return names;
}

TEST(RecipeSelectionTest, SelectsAsTheSelectionFormDoes) {
  ScratchDirectory dir;
  MakeBox();
  // An ASSERT that fails in a setter leaves just that lambda, so the case still runs with the
  // selection as far as it was set.
  auto with = [](auto set) {
    RecipeSelection s;
    set(s);
    return s;
  };
  struct Case {
    RecipeSelection selection;
    const char* names;
  };
  // Code, category, sub-category and name match from the start of the field, letter case ignored:
  // "le" picks Lemon Cake and Leek Soup, but "soup" picks nothing. The blank that ends "beef "
  // does not shut out the category "Beef", while "beef p" leaves just "Beef Pies".
  const Case cases[] = {
      {RecipeSelection(), "3 Beef Stew; 3 Steak Pie; 5 Lemon Cake; 9 Leek Soup; "},
      {with([](RecipeSelection& s) { ASSERT_EQ(SetNumberRange("3-5", &s), std::nullopt); }),
       "3 Beef Stew; 3 Steak Pie; 5 Lemon Cake; "},
      {with([](RecipeSelection& s) { ASSERT_EQ(SetNumberRange("5", &s), std::nullopt); }),
       "5 Lemon Cake; "},
      {with([](RecipeSelection& s) { ASSERT_EQ(SetNumberRange("9-9", &s), std::nullopt); }),
       "9 Leek Soup; "},
      {with([](RecipeSelection& s) { s.code = "me"; }), "3 Beef Stew; 3 Steak Pie; "},
      {with([](RecipeSelection& s) { s.category = "beef "; }), "3 Beef Stew; 3 Steak Pie; "},
      {with([](RecipeSelection& s) { s.category = "beef p"; }), "3 Steak Pie; "},
      {with([](RecipeSelection& s) { s.sub_category = "WIN"; }), "9 Leek Soup; "},
      {with([](RecipeSelection& s) { s.name = "le"; }), "5 Lemon Cake; 9 Leek Soup; "},
      {with([](RecipeSelection& s) { s.name = "soup"; }), ""},
      {with([](RecipeSelection& s) {
         // Added as 9 then 5 but expected as 5 then 9: the result follows the recipe numbers, not
         // the order of asking.
         ASSERT_TRUE(AddRecipeNumber("9", &s));
         ASSERT_TRUE(AddRecipeNumber("5", &s));
       }),
       "5 Lemon Cake; 9 Leek Soup; "},
      {with([](RecipeSelection& s) {
         // Unlike the name criterion, a term also looks in the ingredients: Beef Stew comes in
         // through "2 leeks".
         ASSERT_EQ(SearchQuery::Parse({"leek"}, &s.query), std::nullopt);
       }),
       "3 Beef Stew; 9 Leek Soup; "},
      {with([](RecipeSelection& s) {
         s.code = "MEAT";
         ASSERT_EQ(SearchQuery::Parse({"leek"}, &s.query), std::nullopt);
       }),
       "3 Beef Stew; "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(c.selection), c.names);
    if (c.selection.query.empty()) {
      EXPECT_EQ(NamesFromColumns(c.selection), c.names);
    }
  }
}

TEST(RecipeSelectionTest, RefusesBadNumberRanges) {
  // 10000 is one above the highest number allowed, and "5-3" has good numbers in the wrong order.
  for (const char* text : {"", "5-3", "a", "1-", "-4", "10000", "1-2-3", "1.5"}) {
    RecipeSelection s;
    EXPECT_EQ(SetNumberRange(text, &s),
              std::optional<std::string>("--numbers wants FROM-TO or N, recipe numbers 0-9999"))
        << text;
  }
  RecipeSelection s;
  EXPECT_FALSE(AddRecipeNumber("leek", &s));
  EXPECT_TRUE(s.numbers.empty());
}

TEST(RecipeSelectionTest, ReadsWhileTheProgramHoldsTheBoxAndChangesNothing) {
  ScratchDirectory dir;
  MakeBox();
  // Taken before the locks, so the comparison at the end also covers what locking and closing
  // leave in the directory.
  const std::map<std::string, std::string> before = Files();
  // As a running copy of the program: the box under its shared lock, the
  // table under its exclusive one.
  std::unique_ptr<DirectoryLock> box;
  ASSERT_EQ(TestFiles().LockDirectory(".", FileSystem::LockMode::kShared, false, &box), 0);
  std::unique_ptr<DbfTable> held;
  ASSERT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &held));
  RecipeSelection s;
  ASSERT_EQ(SearchQuery::Parse({"soup"}, &s.query), std::nullopt);
  EXPECT_EQ(Names(s), "9 Leek Soup; ");
  // Closed by hand, not by the destructor, so that its status is checked before the files are
  // compared.
  ASSERT_OK(held->Close());
  EXPECT_EQ(Files(), before);
}

TEST(RecipeSelectionTest, NamesWhatIsWrongWithTheBox) {
  ScratchDirectory dir;
  // Without MakeBox there is no table yet, and both ways of reading must give the same message.
  EXPECT_EQ(Names(RecipeSelection()), "error: RECIPE.DBF: no such table in this directory");
  EXPECT_EQ(NamesFromColumns(RecipeSelection()),
            "error: RECIPE.DBF: no such table in this directory");
  WriteFileBytes("RECIPE.DBF", "not a table");
  EXPECT_EQ(Names(RecipeSelection()), "error: RECIPE.DBF: Database error corrupt RECIPE.DBF");
  EXPECT_EQ(NamesFromColumns(RecipeSelection()),
            "error: RECIPE.DBF: Database error corrupt RECIPE.DBF");
  EXPECT_EQ(Files().size(), 1u);
}

}  // namespace
}  // namespace quillaby
