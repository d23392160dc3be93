// The print command on the sample box in a scratch directory: where the PDF
// goes (numbered, never replacing a file; QUILLABY_PRINTER's PDF name or
// command; --output), which recipes in which order, scaling, the cookbook's
// pages, and the failures and usage errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "tests/lib/command_run.h"
#include "tests/lib/pdf_tools.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

// Rooted at the source tree because the tests' relative names resolve in a scratch directory,
// where no sample file lies.
const std::string kSample = std::string(QUILLABY_SOURCE_DIR) + "/data/sample-recipes.mmf";

// Runs the command in this process, so it sees the test's working directory and the environment
// that PrinterVariable changes. The exit code and both output streams come back for checking.
CommandRun Print(const std::vector<std::string>& args) {
  return RunCaptured(TestFiles(), "print", args);
}

// QUILLABY_PRINTER set (or unset, for nullptr) for the scope.
class PrinterVariable {
 public:
  // A null pointer removes the variable altogether, so the command falls back to its default name.
  // A value replaces whatever the environment already holds.
  explicit PrinterVariable(const char* value) {
    if (value == nullptr) {
      unsetenv("QUILLABY_PRINTER");
    } else {
      setenv("QUILLABY_PRINTER", value, 1);
    }
  }
  // Leaves the variable unset instead of restoring an earlier value. After a nested scope ends,
  // the outer scope's value is gone as well.
  ~PrinterVariable() { unsetenv("QUILLABY_PRINTER"); }
};

// The sample box, imported into empty tables in the scratch directory.
class PrintCommandTest : public testing::Test {
 protected:
  // The tables must exist before the import can fill them. GoogleTest makes a fresh fixture for
  // each test, so every test starts from its own newly imported box and may write there freely.
  void SetUp() override {
    ASSERT_OK(WriteSuppliedTables(TestFiles(), "."));
    testing::internal::CaptureStdout();
    const int imported = RunCommand(TestFiles(), "import", {kSample});
    // Ends the capture before the assertion, so a failed import does not leave stdout redirected.
    // The import's own report is dropped.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(imported, 0);
  }

  // Constructed before SetUp runs, so the "." given there is already the scratch directory.
  ScratchDirectory scratch_;
};

// Folds each run of white space, line and page breaks included, into one space. A phrase that
// wraps on the card, such as "Beef and" over "Barley Stew", is then found as a single string. The
// name goes to the shell in single quotes, so it must not contain one.
std::string Text(const std::string& pdf) {
  std::string text;
  RunForOutput("pdftotext -raw '" + pdf + "' -", &text);
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

TEST_F(PrintCommandTest, NoPrintoutReplacesAnother) {
  struct Case {
    const char* printer;
    std::vector<std::string> written;
  };
  std::filesystem::create_directories("jobs");
  // The cases share one directory and their order counts: the first leaves cards.pdf and
  // cards-2.pdf, so the second, falling back to the same default name, goes on at cards-3.pdf. A
  // numbered name keeps its directory and the spelling of its extension.
  const Case cases[] = {
      {nullptr, {"cards.pdf", "cards-2.pdf"}},
      {"LPT1.PRN", {"cards-3.pdf", "cards-4.pdf"}},  // the printer's bytes: not for a PDF
      {"jobs/recipes.PDF", {"jobs/recipes.PDF", "jobs/recipes-2.PDF"}},
  };
  for (const Case& c : cases) {
    PrinterVariable printer(c.printer);
    for (const std::string& name : c.written) {
      const CommandRun run = Print({"1", "--paper", "card"});
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_EQ(run.out, "printed 1 recipe to " + name + "\n");
      EXPECT_EQ(ReadPdfInfo(name).pages, 1) << name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists("LPT1.PRN"));
}

// The whole program, started outside its box: without --output or
// QUILLABY_PRINTER the PDF is made where the user stands, not in the box.
TEST_F(PrintCommandTest, TheDefaultPdfGoesWhereTheCommandWasStarted) {
  std::filesystem::create_directories("elsewhere");
  const std::string here = std::filesystem::current_path().string();
  std::string out;
  // The cd happens in the child shell only, so the checks below still resolve names from the box.
  // env -u keeps a variable inherited from the caller from choosing another destination.
  ASSERT_TRUE(RunForOutput("cd elsewhere && env -u QUILLABY_PRINTER '" +
                               std::string(QUILLABY_BINARY) + "' --dir .. print 1 --paper card",
                           &out));
  EXPECT_EQ(out, "printed 1 recipe to " + here + "/elsewhere/cards.pdf\n");
  EXPECT_EQ(ReadPdfInfo("elsewhere/cards.pdf").pages, 1);
  EXPECT_FALSE(std::filesystem::exists("cards.pdf"));
}

TEST_F(PrintCommandTest, OutputAndPrintCommandTakeTheWholePdf) {
  // Unlike the default name, a name given with --output is overwritten, whatever the old file
  // held.
  WriteFileBytes("old.pdf", "not a PDF");
  CommandRun run = Print({"--output", "old.pdf", "--code", "meat", "--paper", "a4"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "printed 3 recipes to old.pdf\n");
  // The vector holds one size per page, so this checks the page count and the paper together:
  // three recipes on two A4 sheets.
  EXPECT_EQ(ReadPdfInfo("old.pdf").page_sizes, std::vector<std::string>(2, "595.276 x 841.89 pts"));
  // Four of the small cards to a sheet.
  run = Print({"--output", "small.pdf", "--numbers", "1-5", "--cards", "5x3", "--paper", "letter"});
  ASSERT_EQ(run.code, 0) << run.err;
  // Five cards at four to a sheet need a second sheet for the last one.
  EXPECT_EQ(ReadPdfInfo("small.pdf").page_sizes, std::vector<std::string>(2, "612 x 792 pts"));

  // What follows "pdf|" is run as a command with the PDF on its standard input. The report names
  // the whole setting, since there is no file name to give.
  PrinterVariable printer("pdf|cat > piped.pdf");
  run = Print({"2", "--layout", "page", "--paper", "a5"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "printed 1 recipe to pdf|cat > piped.pdf\n");
  EXPECT_EQ(ReadPdfInfo("piped.pdf").page_sizes, std::vector<std::string>{"419.528 x 595.276 pts"});
  EXPECT_FALSE(std::filesystem::exists("cards.pdf"));

  {
    // A command that exits with a non-zero status makes the print fail, and the message quotes the
    // setting.
    PrinterVariable failing("pdf|exit 3");
    run = Print({"2"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("quillaby print: pdf|exit 3: "), std::string::npos) << run.err;
  }
  // The box's own files are recognised without regard to case, and the refusal gives the name as
  // the box spells it.
  run = Print({"--output", "recipe.dbf"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "quillaby print: cannot write recipe.dbf: it is the recipe box's RECIPE.DBF\n");
}

// Recipes named by number come in that order; a selection in number order;
// amounts are scaled by a factor or to the servings asked for.
TEST_F(PrintCommandTest, TheRecipesChosenAndTheirAmounts) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> in_order;
  };
  // Recipe 1 yields 6 servings, so asking for 3 halves it: 2 lb becomes 1 lb and 1/2 c becomes 1/4
  // c. A scale of 2 makes them 4 lb and 1 c.
  const Case cases[] = {
      {{"2", "1"}, {"Roast Chicken with Lemon", "No. 2", "Beef and Barley Stew", "No. 1"}},
      {{"--numbers", "1-2"}, {"Beef and Barley Stew", "Roast Chicken with Lemon"}},
      {{"--category", "poul"}, {"Roast Chicken with Lemon", "MEAT · Poultry · Sunday dinner"}},
      // The selection of the reading commands: search terms and named numbers together.
      {{"--numbers", "1-3", "lemon"}, {"Roast Chicken with Lemon", "No. 2"}},
      {{"1"},
       {"Beef and Barley Stew", "No. 1", "MEAT · Beef · Soups and stews", "Margaret Hollis",
        "2 lb stewing beef, cubed", "1/2 c pearl barley", "Toss the beef in the flour.",
        "Yield: 6 Servings."}},
      {{"1", "--scale", "2"}, {"4 lb stewing beef, cubed", "1 c pearl barley"}},
      {{"1", "--servings", "3"}, {"1 lb stewing beef, cubed", "1/4 c pearl barley"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", "out.pdf"});
    const CommandRun run = Print(args);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string text = Text("out.pdf");
    size_t at = 0;
    for (const std::string& part : c.in_order) {
      // Each part is searched for only after the end of the one before, which is what tests the
      // order. For "2 1", a PDF with the stew first would fail, because no stew title follows "No.
      // 2".
      const size_t found = text.find(part, at);
      ASSERT_NE(found, std::string::npos) << part << " in " << text;
      at = found + part.size();
    }
  }
}

TEST_F(PrintCommandTest, CookbookOfTheWholeBox) {
  const CommandRun run = Print({"--layout", "cookbook", "--paper", "a4", "--output", "b.pdf"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "printed 32 recipes to b.pdf\n");
  // Title, contents, 32 recipes, index.
  EXPECT_EQ(ReadPdfInfo("b.pdf").page_sizes, std::vector<std::string>(35, "595.276 x 841.89 pts"));
  // The title page comes first in the text, so its words lie within the opening characters. The
  // book is named after the box's directory, followed by the recipe count.
  const std::string title = Text("b.pdf").substr(0, 200);
  EXPECT_NE(title.find(std::filesystem::current_path().filename().string() + " 32 recipes"),
            std::string::npos)
      << title;
}

TEST_F(PrintCommandTest, FailuresAndUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string first_line;
  };
  // Code 1 marks a well-formed request that cannot be met, code 2 a mistake in the options. Recipe
  // 1 exists, but a number named together with --code must also pass that selection.
  const Case cases[] = {
      {{"--code", "NONE"}, 1, "quillaby print: no recipe selected"},
      {{"1", "77"}, 1, "quillaby print: no recipe number 77"},
      {{"--layout", "poster"},
       2,
       "quillaby print: option '--layout' wants card, page or cookbook, not 'poster'"},
      {{"--paper", "legal"},
       2,
       "quillaby print: option '--paper' wants letter, a4, a5, card or card5x3, not 'legal'"},
      {{"--layout", "page", "--paper", "card"},
       2,
       "quillaby print: pages print on letter, a4 or a5"},
      {{"--layout", "cookbook", "--paper", "card5x3"},
       2,
       "quillaby print: a cookbook print on letter, a4 or a5"},
      {{"1", "--code", "CAKE"}, 1, "quillaby print: no recipe number 1"},
      {{"--scale", "2", "--servings", "4"}, 2, "quillaby print: --scale and --servings go alone"},
      {{"--scale", "lots"}, 2, "quillaby print: --scale wants a number, as 2, 0.5 or 3/4"},
      {{"--numbers", "9-1"},
       2,
       "quillaby print: --numbers wants FROM-TO or N, recipe numbers 0-9999"},
      {{"leek", "-leek"}, 1, "quillaby print: no recipe selected"},
      {{"--cards", "3x5"}, 2, "quillaby print: option '--cards' wants 6x4 or 5x3, not '3x5'"},
      {{"--cards", "5x3", "--paper", "card"},
       2,
       "quillaby print: 5 x 3 cards do not go on card (6 x 4)"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Print(c.args);
    EXPECT_EQ(run.code, c.code) << c.first_line;
    // Only the first line of the error output is compared; without a line break, substr takes the
    // whole text. The pointer to --help is expected for code 2 alone.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              c.first_line + (c.code == 2 ? " (see quillaby print --help)" : ""));
  }
  // No case names an output, so a PDF made despite an error would appear under the default name.
  EXPECT_FALSE(std::filesystem::exists("cards.pdf"));
}

}  // namespace
}  // namespace quillaby
