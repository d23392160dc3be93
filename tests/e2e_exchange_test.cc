// End to end in tmux: the sample recipe box is imported by the real program's
// import command, then the program finds the cakes by a lower-case prefix of
// their main category in the review (task 2), shows an imported accented
// title, and prints the cakes as cards (task 5) into a file. And the import
// refuses while a copy of the program runs in the recipe box, and a copy
// started while an import runs waits for it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/file_system_linux.h"
#include "tests/lib/config_store.h"
#include "tests/lib/scenario.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/tmux_session.h"

namespace quillaby {
namespace {

TEST(ExchangeE2eTest, ImportTheSampleBoxThenReviewAndPrintByCategory) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  Scenario s;
  s.CopyDataFiles();
  WriteConfigStore(s);
  const std::string import = "cd '" + s.dir() + "' && " + QUILLABY_BINARY + " import " +
                             QUILLABY_SOURCE_DIR + "/data/sample-recipes.mmf > import.txt";
  ASSERT_EQ(std::system(import.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(s.dir() + "/import.txt"),
            std::string(QUILLABY_SOURCE_DIR) +
                "/data/sample-recipes.mmf: 32 recipes, encoding cp437 (detected)\n"
                "imported 32 recipes (numbers 1-32) into RECIPE.DBF\n");

  TmuxOptions options;
  options.working_directory = s.dir();
  options.environment["QUILLABY_PRINTER"] = s.dir() + "/printer.out";
  TmuxSession tmux({"/bin/sh", "-c", "\"$0\"; echo $? > exit-status", QUILLABY_BINARY}, options);
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.WaitFor("QUILLABY -- RECIPE FILE MANAGEMENT"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));

  // Task 2: the cakes, by a lower-case prefix of their category; the first,
  // then the next, whose title has an accented letter.
  tmux.SendText("2");
  ASSERT_TRUE(tmux.WaitFor("Main Catergory"));
  tmux.SendKeys({"Down", "Down", "Down"});
  tmux.SendText("cak");
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Victoria Sponge"));
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Schwarzwälder Kirschtorte"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));

  // Task 5: the same selection printed as cards.
  tmux.SendText("5");
  ASSERT_TRUE(tmux.WaitFor("Ready the Printer and press any key to continue,"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("********* REPORT PRINTING MENU ************"));
  tmux.SendText("1");
  ASSERT_TRUE(tmux.WaitFor("Select Records For Printing"));
  tmux.SendKeys({"Down", "Down", "Down"});
  tmux.SendText("cak");
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Align Paper in printer to the top"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("*** RECIPE MANAGEMENT PROGRAM ***"));
  tmux.SendText("A");
  std::string status;
  for (int i = 0; i < 500 && status.empty(); ++i, usleep(10000)) {
    status = ReadFileBytes(s.dir() + "/exit-status");
  }
  EXPECT_EQ(status, "0\n");

  const std::string printed = ReadFileBytes(s.dir() + "/printer.out");
  for (const char* title : {"Victoria Sponge", "Schwarzw\x84lder Kirschtorte", "Carrot Cake"}) {
    EXPECT_NE(printed.find(title), std::string::npos) << title;
  }
  EXPECT_EQ(printed.find("Apple Pie"), std::string::npos);
  EXPECT_NE(printed.find("1 3/4 c self-raising flour"), std::string::npos);
}

// Runs the real program's `quillaby ARGUMENTS` in `dir`: its exit status and
// standard error.
struct CommandResult {
  int status;
  std::string err;
};

CommandResult RunCommand(const std::string& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir + "' && " + QUILLABY_BINARY + " " + arguments +
                              " > command-out.txt 2> command-err.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(dir + "/command-err.txt")};
}

TEST(ExchangeE2eTest, ImportRefusesWhileACopyOfTheProgramRunsAtItsMainMenu) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  Scenario s;
  s.CopyDataFiles();
  WriteConfigStore(s);
  const std::string import =
      std::string("import ") + QUILLABY_SOURCE_DIR + "/data/sample-recipes.mmf";
  const std::string refused =
      "quillaby import: RECIPE.DBF: a copy of the program (or another import) is running in "
      "this recipe box; try again when it has ended; nothing imported\n";

  TmuxOptions options;
  options.working_directory = s.dir();
  // Two copies run together, as they always could.
  std::vector<std::unique_ptr<TmuxSession>> copies;
  for (int i = 0; i < 2; ++i) {
    copies.push_back(
        std::make_unique<TmuxSession>(std::vector<std::string>{QUILLABY_BINARY}, options));
    ASSERT_TRUE(copies.back()->ok());
    ASSERT_TRUE(copies.back()->WaitFor("QUILLABY -- RECIPE FILE MANAGEMENT"));
    copies.back()->SendText("x");
    ASSERT_TRUE(copies.back()->WaitFor("Enter Your Choice"));
  }
  const std::string table = ReadFileBytes(s.dir() + "/RECIPE.DBF");
  for (const auto& copy : copies) {
    CommandResult run = RunCommand(s.dir(), import);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, refused);
    EXPECT_TRUE(ReadFileBytes(s.dir() + "/RECIPE.DBF") == table) << "RECIPE.DBF changed";
    // An export only reads, and goes on while the program runs (to find
    // the table empty).
    CommandResult exported = RunCommand(s.dir(), "export --format csv");
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.err, "quillaby export: no recipe selected; nothing written\n");
    copy->SendText("A");
    EXPECT_EQ(copy->WaitForExit(), 0);
  }
  CommandResult run = RunCommand(s.dir(), import);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(s.dir() + "/command-out.txt"),
            std::string(QUILLABY_SOURCE_DIR) +
                "/data/sample-recipes.mmf: 32 recipes, encoding cp437 (detected)\n"
                "imported 32 recipes (numbers 1-32) into RECIPE.DBF\n");
}

TEST(ExchangeE2eTest, AProgramStartedDuringAnImportWaitsForItToEnd) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  Scenario s;
  s.CopyDataFiles();
  WriteConfigStore(s);
  // The import's lock on the recipe box, held by the test.
  LinuxFileSystem files;
  std::unique_ptr<DirectoryLock> importing;
  ASSERT_EQ(files.LockDirectory(s.dir(), FileSystem::LockMode::kExclusive, false, &importing), 0);
  TmuxOptions options;
  options.working_directory = s.dir();
  TmuxSession tmux({QUILLABY_BINARY}, options);
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.WaitFor("quillaby: waiting for an import into this recipe box to end"));
  EXPECT_EQ(tmux.Capture().find("QUILLABY -- RECIPE FILE MANAGEMENT"), std::string::npos);
  importing.reset();
  ASSERT_TRUE(tmux.WaitFor("QUILLABY -- RECIPE FILE MANAGEMENT"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));
  tmux.SendText("A");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace quillaby
