// The reading commands (search, list, show, shopping-list) as the program
// runs them, on a copy of the sample recipe box (build/sample): their exact
// output, exit statuses and usage errors; that they read while a copy of
// the program holds the box; and that they change nothing in it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "services/tables/dbf_table.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The code starts at -1, which no normal exit can give,
// so a run that ended otherwise matches none of the statuses the tests expect.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// GoogleTest builds a new fixture for each test, so every test has its own copy of the sample box
// and may change it, as the one that marks a recipe does, without touching the sample or another
// test.
class FindCommandsTest : public testing::Test {
 protected:
  // dir_ is declared further down but, as a member, is constructed before this body runs, so the
  // copy has a directory to go to.
  FindCommandsTest() {
    // The sample is looked for beside the binary, not in the working directory. The loop takes a
    // flat directory: copy_file throws on a subdirectory, which would fail the test at once.
    for (const auto& entry :
         fs::directory_iterator(fs::path(QUILLABY_BINARY).parent_path() / "sample")) {
      fs::copy_file(entry.path(), fs::path(dir_.path()) / entry.path().filename());
    }
  }

  // The program with `arguments` (shell words) in the box, its output piped.
  Outcome Quillaby(const std::string& arguments, const std::string& environment = "") {
    // The shell changes into the box first, so the paths after it must be absolute. NO_COLOR is
    // removed so that the caller's own setting can't sway the result; `environment` comes after
    // the removal and can set it again. The arguments go in unquoted and are split by the shell.
    // Standard error goes to a file beside the box, not in it, where Files() would count it, and
    // the file carries the directory's name to keep it apart from those of other boxes.
    std::string command = "cd '" + dir_.path() + "' && env -u NO_COLOR " + environment + " " +
                          QUILLABY_BINARY + " " + arguments + " 2>'" + dir_.path() + "/../err-" +
                          fs::path(dir_.path()).filename().string() + "'";
    Outcome run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Everything is read up to end of file before pclose, as a program still writing would
    // otherwise find its pipe closed. The buffer has no terminating null, so exactly `got` bytes
    // are appended.
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    // pclose waits for the shell to end, so the error file is complete when it is read below.
    int status = pclose(pipe);
    // pclose gives a wait status, not the exit code itself: an exit with 2 has to be unpacked by
    // WEXITSTATUS before it compares equal to 2.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string err_path = dir_.path() + "/../err-" + fs::path(dir_.path()).filename().string();
    run.err = ReadFileBytes(err_path);
    fs::remove(err_path);
    return run;
  }

  // Maps each file name in the box to its whole contents. Comparing two of these maps shows a file
  // added, removed or altered, but not one rewritten with the same bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    // Directory order is unspecified; the map sorts by name, so two snapshots compare equal
    // whatever order the entries came in.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      files[entry.path().filename()] = ReadFileBytes(entry.path());
    }
    return files;
  }

  ScratchDirectory dir_{ScratchDirectory::Mode::kStayPut};
};

TEST_F(FindCommandsTest, SearchRanksNameMatchesFirst) {
  Outcome run = Quillaby("search apple");
  EXPECT_EQ(run.code, 0) << run.err;
  // Recipes 3 and 21 have the word in their names and so come before 12, which matches only in an
  // ingredient. Within each of the two groups the numbers rise: 3, 21, then 12, 15, 32.
  EXPECT_EQ(
      run.out,
      "   3  MEAT  Pork Chops with Apples  ingredient: 2 tart apples, sliced  text: ...aside. "
      "Cook the onion and apples in the same pan until...\n"
      "  21  PIE   Apple Pie  ingredient: 7 lg tart apples  text: ...plate with half. Slice "
      "the apples and toss them with the...\n"
      "  12  DRIN  Hot Spiced Cider  ingredient: 2 qt apple cider\n"
      "  15  SALA  Waldorf Salad  ingredient: 3 red apples, diced  text: Toss the apples with "
      "the lemon juice. Add...\n"
      "  32  MISC  Grandma Eleanor Ferris' Famous Three-Day Mincemeat  ingredient: 1 lb tart "
      "apples, cored, chopped finely  text: First day: chop the apples, raisins, currants, "
      "suet and...\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(FindCommandsTest, SearchTakesPhrasesExclusionsFieldsAndTheSelection) {
  struct Case {
    const char* arguments;
    int code;
    const char* out;
  };
  // The single quotes are for the shell; the double quotes reach the program and make the phrase.
  // Apple Pie has "7 lg tart apples" too and is missing only because of -pie. Unaccented creme and
  // helene find Crème and Hélène. The last case has status 1 because the hits for apple are 3, 12,
  // 15, 21 and 32, none of them within 4-11.
  const Case cases[] = {
      {"search '\"tart apples\"' -pie", 0,
       "   3  MEAT  Pork Chops with Apples  ingredient: 2 tart apples, sliced\n"
       "  32  MISC  Grandma Eleanor Ferris' Famous Three-Day Mincemeat  ingredient: 1 lb tart "
       "apples, cored, chopped finely\n"},
      {"search creme", 0, "   7  DESE  Crème Brûlée\n"},
      {"search author:helene", 0,
       "   6  CASS  Gratin Dauphinois  author: Hélène Marchand\n"
       "   7  DESE  Crème Brûlée  author: Hélène Marchand\n"
       "  16  SALA  Salade Niçoise  author: Hélène Marchand\n"
       "  23  PIE   Quiche Lorraine  author: Hélène Marchand\n"},
      {"search --code pie apple", 0,
       "  21  PIE   Apple Pie  ingredient: 7 lg tart apples  text: ...plate with half. Slice the "
       "apples and toss them with the...\n"},
      {"search leek", 1, ""},
      {"search apple --numbers 4-11", 1, ""},
  };
  for (const Case& c : cases) {
    Outcome run = Quillaby(c.arguments);
    // All cases share these lines, so the arguments are added to the message to tell which one
    // failed. EXPECT lets the remaining cases run.
    EXPECT_EQ(run.code, c.code) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
}

// Status 2 keeps a wrong command line apart from status 1, a valid one that found nothing.
// Standard output must stay empty, so a script reading it never takes the message for a result.
TEST_F(FindCommandsTest, UsageErrorsAreStatusTwoWithOneLine) {
  struct Case {
    const char* arguments;
    const char* err;
  };
  const Case cases[] = {
      {"search", "quillaby search: missing TERM (see quillaby search --help)\n"},
      {"search name:",
       "quillaby search: the search term 'name:' has no letter or digit (see "
       "quillaby search --help)\n"},
      {"search --numbers 9-2 pie",
       "quillaby search: --numbers wants FROM-TO or N, recipe numbers 0-9999 (see "
       "quillaby search --help)\n"},
      {"list --sort price",
       "quillaby list: option '--sort' wants number, name or category, not 'price' (see "
       "quillaby list --help)\n"},
      {"list --colour", "quillaby list: unknown option '--colour' (see quillaby list --help)\n"},
      {"show 1 --scale 2 --servings 4",
       "quillaby show: --scale and --servings exclude each other (see quillaby show --help)\n"},
      {"show 1 --scale lots",
       "quillaby show: --scale wants a factor such as 2, 0.5 or 3/4 (see quillaby show --help)\n"},
      {"shopping-list 1 --format pdf",
       "quillaby shopping-list: option '--format' wants text, markdown or json, not 'pdf' (see "
       "quillaby shopping-list --help)\n"},
      {"shopping-list 1 --format json --print",
       "quillaby shopping-list: --print prints text or markdown, not json (see quillaby "
       "shopping-list --help)\n"},
  };
  for (const Case& c : cases) {
    Outcome run = Quillaby(c.arguments);
    EXPECT_EQ(run.code, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
}

TEST_F(FindCommandsTest, ListAlignsTheSelectedRecipes) {
  Outcome run = Quillaby("list --category desserts --sort name");
  EXPECT_EQ(run.code, 0) << run.err;
  // By number the order would be 7, 8, 9; by name it is 8, 9, 7. Each column is as wide as its
  // longest entry plus two spaces, so Puddings and French are padded to the nine letters of
  // Chocolate.
  EXPECT_EQ(run.out,
            "   8  DESE  Desserts  Puddings   Bread and Butter Pudding\n"
            "   9  DESE  Desserts  Chocolate  Chocolate Mousse\n"
            "   7  DESE  Desserts  French     Crème Brûlée\n");
  run = Quillaby("list --name zzz");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
}

// A recipe marked for deletion stays in every list and search until the
// table is packed.
TEST_F(FindCommandsTest, MarkedRecipesAreFoundLikeTheOthers) {
  std::unique_ptr<DbfTable> table;
  ASSERT_OK(DbfTable::Open(TestFiles(), dir_.path() + "/RECIPE.DBF", "RECIPE.DBF", &table));
  // An asterisk is the DBF format's mark for a deleted record; the record's data stays in the
  // file.
  ASSERT_OK(table->WriteMark(1, '*'));
  ASSERT_OK(table->Close());
  Outcome run = Quillaby("list --numbers 1-2");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "   1  MEAT  Beef     Soups and stews  Beef and Barley Stew\n"
            "   2  MEAT  Poultry  Sunday dinner    Roast Chicken with Lemon\n");
  run = Quillaby("search barley --numbers 1");
  EXPECT_EQ(run.code, 0) << run.err;
  // The 32 characters are the number, the code and the name (4 + 2 + 4 + 2 + 20). The excerpts
  // after them are left out of the comparison.
  EXPECT_EQ(run.out.substr(0, 32), "   1  MEAT  Beef and Barley Stew");
}

// The recipe yields 4, so 6 servings make a factor of 6/4, or 1 1/2: 4 chops become 6 and 1/2 cup
// of cider 3/4. Only the ingredient amounts are scaled; the text still says 4 Servings.
TEST_F(FindCommandsTest, ShowScalesToTheServingsAsked) {
  Outcome run = Quillaby("show 3 --servings 6");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "Pork Chops with Apples\n"
            "Recipe 3, MEAT, Pork, Quick suppers\n"
            "By Dale Ostrander\n"
            "Amounts times 1 1/2\n"
            "\n"
            "Ingredients\n"
            "      6    pork chops\n"
            "      3    tart apples, sliced\n"
            "  1 1/2 md onion, sliced\n"
            "    3/4 c  cider\n"
            "  1 1/2 T  brown sugar\n"
            "  1 1/2 T  butter\n"
            "\n"
            "Brown the chops in the butter and set them aside. Cook the onion and apples in\n"
            "the same pan until golden. Add the cider and sugar, return the chops, cover\n"
            "and simmer for 20 minutes. Yield: 4 Servings.\n");
}

// Tripling 6 cups of stock gives 18 cups, written as 4 1/2 qt, and 1 tsp of salt becomes 3,
// written as 1 T. Flour stays at 6 T, since in cups it would be 3/8.
TEST_F(FindCommandsTest, ShowWritesScaledAmountsInTheUnitThatReadsSimplest) {
  Outcome run = Quillaby("show 1 --scale 3 --units us");
  EXPECT_EQ(run.code, 0) << run.err;
  // The output is cut where the instructions begin. Were that text missing, find would return
  // npos, substr would keep everything and the comparison would fail.
  EXPECT_EQ(run.out.substr(0, run.out.find("\n\nToss")),
            "Beef and Barley Stew\n"
            "Recipe 1, MEAT, Beef, Soups and stews\n"
            "By Margaret Hollis\n"
            "Amounts times 3 in US measures\n"
            "\n"
            "Ingredients\n"
            "      6 lb stewing beef, cubed\n"
            "      6 T  flour\n"
            "      9 T  oil\n"
            "      6 md onions, chopped\n"
            "      9 md carrots, sliced\n"
            "  1 1/2 c  pearl barley\n"
            "  4 1/2 qt beef stock\n"
            "      3 bn parsley, chopped\n"
            "      1 T  salt\n"
            "  1 1/2 ts pepper");
}

// The pod and the yolks have no unit and keep their numbers. Sugar stays a volume, in ml, and is
// not turned into a weight. The oven's 300 F is part of the text, which is not converted.
TEST_F(FindCommandsTest, ShowConvertsToMetricButNeverCounts) {
  Outcome run = Quillaby("show 7 --units metric");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "Crème Brûlée\n"
            "Recipe 7, DESE, Desserts, French\n"
            "By Hélène Marchand\n"
            "Amounts in metric measures\n"
            "\n"
            "Ingredients\n"
            "  475 ml heavy cream\n"
            "    1    vanilla pod, split\n"
            "    5    egg yolks\n"
            "  120 ml sugar\n"
            "   60 ml sugar for the tops\n"
            "\n"
            "Warm the cream with the vanilla. Whisk the yolks with the sugar, pour on the\n"
            "cream and strain. Bake in ramekins in a water bath at 300 F for 40 minutes,\n"
            "until just set. Chill. Sprinkle with sugar and burn it under a hot grill until\n"
            "it cracks like glass. Yield: 6 Servings.\n");
}

TEST_F(FindCommandsTest, ShoppingListMergesAndNamesTheRecipes) {
  Outcome run = Quillaby("shopping-list 1 3 --format markdown");
  EXPECT_EQ(run.code, 0) << run.err;
  // The 3 onions are 2 from the stew and 1 from the chops: "onions, chopped" and "onion, sliced"
  // count as one ingredient once size and preparation are dropped. Lines are sorted by ingredient,
  // not by amount.
  EXPECT_EQ(run.out,
            "# Shopping list\n\n"
            "- [ ] 6 cups beef stock (Beef and Barley Stew)\n"
            "- [ ] 1 tbsp brown sugar (Pork Chops with Apples)\n"
            "- [ ] 1 tbsp butter (Pork Chops with Apples)\n"
            "- [ ] 3 carrots (Beef and Barley Stew)\n"
            "- [ ] 1/2 cup cider (Pork Chops with Apples)\n"
            "- [ ] 2 tbsp flour (Beef and Barley Stew)\n"
            "- [ ] 3 tbsp oil (Beef and Barley Stew)\n"
            "- [ ] 3 onions (Beef and Barley Stew; Pork Chops with Apples)\n"
            "- [ ] 1 bunch parsley (Beef and Barley Stew)\n"
            "- [ ] 1/2 cup pearl barley (Beef and Barley Stew)\n"
            "- [ ] 1/2 tsp pepper (Beef and Barley Stew)\n"
            "- [ ] 4 pork chops (Pork Chops with Apples)\n"
            "- [ ] 1 tsp salt (Beef and Barley Stew)\n"
            "- [ ] 2 lb stewing beef (Beef and Barley Stew)\n"
            "- [ ] 2 tart apples (Pork Chops with Apples)\n");
  // A line not read is listed apart, with its recipe.
  run = Quillaby("shopping-list --name sourdough --format json");
  EXPECT_EQ(run.code, 0) << run.err;
  // The line without an amount goes to not_read instead of being dropped, and the status is still
  // 0. The raw string ends at the closing brace, so the final newline is added after it.
  EXPECT_EQ(run.out, R"({
  "recipes": [
    {
      "number": 31,
      "name": "Sourdough Starter"
    }
  ],
  "items": [
    {
      "text": "1 cup rye flour",
      "ingredient": "rye flour",
      "quantities": [
        {
          "amount": 1.0,
          "unit": "cup"
        }
      ],
      "recipes": [
        31
      ]
    },
    {
      "text": "1 cup warm water",
      "ingredient": "warm water",
      "quantities": [
        {
          "amount": 1.0,
          "unit": "cup"
        }
      ],
      "recipes": [
        31
      ]
    }
  ],
  "not_read": [
    {
      "text": "flour and water to feed",
      "recipe": 31
    }
  ]
})"
                     "\n");
}

TEST_F(FindCommandsTest, ReadsWhileTheProgramHoldsTheBoxAndChangesNothing) {
  // Taken before the lock and the table are opened, so that anything these leave behind would show
  // in the last comparison as well.
  const std::map<std::string, std::string> before = Files();
  std::unique_ptr<DirectoryLock> box;
  // LockDirectory returns an int, 0 for success, hence ASSERT_EQ and not ASSERT_OK. The test holds
  // a shared lock, and `box` stays in scope to the end.
  ASSERT_EQ(TestFiles().LockDirectory(dir_.path(), FileSystem::LockMode::kShared, false, &box), 0);
  std::unique_ptr<DbfTable> held;
  ASSERT_OK(DbfTable::Open(TestFiles(), dir_.path() + "/RECIPE.DBF", "RECIPE.DBF", &held));
  // Here it is enough that each command succeeds and prints something; the exact output is checked
  // by the tests above.
  for (const char* arguments : {"search apple", "list", "show 1", "shopping-list 1 2"}) {
    Outcome run = Quillaby(arguments);
    EXPECT_EQ(run.code, 0) << arguments << ": " << run.err;
    EXPECT_NE(run.out, "") << arguments;
  }
  // print reads the box the same way; its PDF goes outside the box.
  const std::string pdf = dir_.path() + "/../held-" + fs::path(dir_.path()).filename().string();
  Outcome printed = Quillaby("print 1 --output '" + pdf + ".pdf'");
  EXPECT_EQ(printed.code, 0) << printed.err;
  EXPECT_TRUE(fs::exists(pdf + ".pdf"));
  // The PDF lies beside the box, so it is removed by hand.
  fs::remove(pdf + ".pdf");
  // Closed before the comparison, so a change made by closing would be caught too.
  ASSERT_OK(held->Close());
  EXPECT_EQ(Files(), before);
}

// Quillaby() removes NO_COLOR, so the absence of the escape character can't be owed to that
// variable.
TEST_F(FindCommandsTest, NoEscapeCodesIntoAPipe) {
  Outcome run = Quillaby("search apple");
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace quillaby
