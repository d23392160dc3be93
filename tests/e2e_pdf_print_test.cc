// End to end in tmux: the real program printing to PDF. QUILLABY_PRINTER
// names cards.pdf; task 5 prints the cards of two recipes, a second task 5
// the 12-CPI printout, and each job becomes a PDF of its own whose text
// layer gives back the printed lines. A copy of the program without its PDF
// module keeps the job's bytes instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/base/cp437.h"
#include "services/tables/file_locator.h"
#include "services/tables/work_area.h"
#include "tests/lib/pdf_tools.h"
#include "tests/lib/recipe_printouts.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tests/lib/tmux_session.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

PrintedRecipe Recipe(int number, const std::string& code, const std::string& cat,
                     const std::string& name) {
  PrintedRecipe r;
  r.number = number;
  r.code = code;
  r.cat = cat;
  r.name = name;
  return r;
}

// The page's lines with something on them: the blocks after the margin and
// the paper's 0.25 in inset on the `pitch` grid, trailing blanks gone.
std::vector<std::string> PrintedLines(const std::vector<std::vector<std::string>>& blocks,
                                      int margin, double pitch) {
  const std::string inset(static_cast<size_t>(std::lround(18 / pitch)) + margin, ' ');
  std::vector<std::string> lines;
  for (const auto& block : blocks) {
    for (const std::string& line : block) {
      std::string printed = cp437::ToUtf8(line);
      while (!printed.empty() && printed.back() == ' ') printed.pop_back();
      if (!printed.empty()) lines.push_back(inset + printed);
    }
  }
  return lines;
}

std::vector<std::string> NonEmpty(std::vector<std::string> lines) {
  std::erase(lines, "");
  return lines;
}

class PdfPrintE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    for (const char* name : {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"}) {
      fs::copy_file(fs::path(QUILLABY_SOURCE_DIR) / "data" / name, fs::path(dir_) / name);
    }
    FileLocator locator{TestFiles()};
    locator.SetPath(dir_);
    WorkArea area(locator);
    ASSERT_OK(area.Use(dir_ + "/RECIPE.DBF"));
    for (const PrintedRecipe& r : recipes_) {
      ASSERT_OK(area.AppendBlank());
      ASSERT_OK(area.Replace("NUMBER", Value::Number(r.number)));
      ASSERT_OK(area.Replace("CODE", Value::Character(r.code)));
      ASSERT_OK(area.Replace("CAT", Value::Character(r.cat)));
      ASSERT_OK(area.Replace("NAME", Value::Character(r.name)));
    }
    ASSERT_OK(area.Close());
  }

  // The first start (no CONFIG.MEM): the configuration accepted as it is
  // (TOSHIBA), on to the main menu.
  void FirstStart(TmuxSession& tmux) {
    ASSERT_TRUE(tmux.WaitFor("RECIPE FILE MANAGEMENT"));
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("-- Confiquration Menu --"));
    tmux.SendText("A");
    ASSERT_TRUE(tmux.WaitFor("Are You Sure The Configuration is Set Correct"));
    tmux.SendText("Y");
    ASSERT_TRUE(tmux.WaitFor("*** RECIPE MANAGEMENT PROGRAM ***"));
  }

  // Task 5 with print-menu `choice`, every recipe, up to the last key that
  // sends the job.
  void StartPrintTask(TmuxSession& tmux, const std::string& choice) {
    tmux.SendText("5");
    ASSERT_TRUE(tmux.WaitFor("Ready the Printer and press any key to continue,"));
    tmux.SendText("x");
    ASSERT_TRUE(tmux.WaitFor("********* REPORT PRINTING MENU ************"));
    tmux.SendText(choice);
    ASSERT_TRUE(tmux.WaitFor("Select Records For Printing"));
    tmux.SendKeys({"NPage"});
    ASSERT_TRUE(tmux.WaitFor("Align Paper in printer to the top"));
  }

  // The whole task, back at the main menu.
  void PrintTask(TmuxSession& tmux, const std::string& choice) {
    StartPrintTask(tmux, choice);
    tmux.SendText("x");
    ASSERT_TRUE(tmux.WaitFor("*** RECIPE MANAGEMENT PROGRAM ***"));
  }

  // The file once it is there (the job is written as the task ends).
  bool AppearsSoon(const std::string& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) usleep(10000);
    return fs::exists(path);
  }

  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  const std::string dir_ = scratch_.path();
  // Stored in this order; printed in recipe-number order, 7 before 12.
  const std::vector<PrintedRecipe> recipes_ = {Recipe(12, "SOUP", "SOUPS", "Leek and potato"),
                                               Recipe(7, "MEAT", "MEAT DISHES", "Pot roast")};
};

TEST_F(PdfPrintE2eTest, EachPrintTaskBecomesAPdfWithThePrintedLines) {
  TmuxOptions options;
  options.working_directory = dir_;
  options.environment["QUILLABY_PRINTER"] = dir_ + "/cards.pdf";
  options.environment["QUILLABY_PAPER"] = "letter";
  TmuxSession tmux({QUILLABY_BINARY}, options);
  ASSERT_TRUE(tmux.ok());
  FirstStart(tmux);

  PrintTask(tmux, "1");
  ASSERT_TRUE(AppearsSoon(dir_ + "/cards.pdf"));
  PrintTask(tmux, "2");
  ASSERT_TRUE(AppearsSoon(dir_ + "/cards-2.pdf"));
  tmux.SendText("A");

  const PrintedRecipe& seven = recipes_[1];
  const PrintedRecipe& twelve = recipes_[0];
  const auto cards = PdfPagesText(dir_ + "/cards.pdf", 4.2);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(NonEmpty(cards[0]), PrintedLines({CardLines(seven), CardLines(twelve)}, 10, 4.2));
  const auto blocks = PdfPagesText(dir_ + "/cards-2.pdf", 6);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(NonEmpty(blocks[0]),
            PrintedLines({TwelveCpiLines(seven), TwelveCpiLines(twelve)}, 7, 6));
  EXPECT_EQ(ReadPdfInfo(dir_ + "/cards.pdf").page_sizes, std::vector<std::string>{"612 x 792 pts"});
  EXPECT_FALSE(fs::exists(dir_ + "/cards-3.pdf"));
  EXPECT_FALSE(fs::exists(dir_ + "/PRINTER.LOG"));  // nothing went wrong
}

// Without QUILLABY_PRINTER the printer depends on how the directory was
// chosen: a box named by QUILLABY_DATA_DIR gets PDF files, named on standard
// error once the program has ended; a directory the program was started in,
// holding its files, gets LPT1.PRN as it always has, and nothing is named.
TEST_F(PdfPrintE2eTest, WithoutAPrinterNamedTheBoxGetsPdfsAndTheStartingDirectoryLpt1) {
  struct Case {
    bool box_from_environment;
    std::string printed;  // the file the task makes in dir_
    std::string named;    // standard error once the program has ended
  };
  const Case cases[] = {
      {true, "printout.pdf", "quillaby: printed " + dir_ + "/printout.pdf\n"},
      {false, "LPT1.PRN", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    for (const char* made : {"CONFIG.MEM", "printout.pdf", "LPT1.PRN", "stderr"}) {
      fs::remove(fs::path(dir_) / made);
    }
    ScratchDirectory elsewhere{ScratchDirectory::Mode::kStayPut};
    TmuxOptions options;
    options.working_directory = c.box_from_environment ? elsewhere.path() : dir_;
    options.environment["QUILLABY_PRINTER"] = "";
    options.environment["QUILLABY_DATA_DIR"] = c.box_from_environment ? dir_ : elsewhere.path();
    TmuxSession tmux({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", QUILLABY_BINARY, dir_ + "/stderr"},
                     options);
    ASSERT_TRUE(tmux.ok());
    FirstStart(tmux);
    PrintTask(tmux, "1");
    ASSERT_TRUE(AppearsSoon(dir_ + "/" + c.printed));
    tmux.SendText("A");
    ASSERT_EQ(tmux.WaitForExit(), 0);
    EXPECT_EQ(ReadFileBytes(dir_ + "/stderr"), c.named);
    EXPECT_EQ(fs::exists(dir_ + "/printout.pdf"), c.box_from_environment);
    EXPECT_EQ(fs::exists(dir_ + "/LPT1.PRN"), !c.box_from_environment);
  }
}

// A copy of the program without its PDF module cannot render the job: it
// is kept, the log says why, and the printer fails as the task ends.
TEST_F(PdfPrintE2eTest, WithoutThePdfModuleTheJobIsKept) {
  const fs::path bin = fs::path(dir_) / "bin";
  fs::create_directories(bin);
  fs::copy_file(QUILLABY_BINARY, bin / "quillaby");
  TmuxOptions options;
  options.working_directory = dir_;
  options.environment["QUILLABY_PRINTER"] = dir_ + "/cards.pdf";
  TmuxSession tmux({(bin / "quillaby").string()}, options);
  ASSERT_TRUE(tmux.ok());
  FirstStart(tmux);

  StartPrintTask(tmux, "1");
  tmux.SendText("x");
  // As for any printer that fails as the job ends: the error question.
  ASSERT_TRUE(tmux.WaitFor("DOS error 29 PRN"));
  tmux.SendText("Q");
  const std::string no_file = ": cannot open shared object file: No such file or directory";
  const fs::path installed = (bin / QUILLABY_PDF_MODULE_INSTALLED).lexically_normal();
  EXPECT_EQ(ReadFileBytes(dir_ + "/PRINTER.LOG"),
            "print job not rendered: DOS error 2 PDF module " + (bin / "quillaby-pdf.so").string() +
                no_file + "; " + (installed / "quillaby-pdf.so").string() + no_file +
                "; its bytes are kept in UNPRINTED.PRN\n");
  EXPECT_FALSE(fs::exists(dir_ + "/cards.pdf"));
  EXPECT_NE(ReadFileBytes(dir_ + "/UNPRINTED.PRN").find("Pot roast"), std::string::npos);
}

}  // namespace
}  // namespace quillaby
