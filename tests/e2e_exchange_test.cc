// End to end in tmux: the sample recipe box is imported by the real program's
// import command, then the program finds the cakes by a lower-case prefix of
// their main category in the review (task 2), shows an imported accented
// title, and prints the cakes as cards (task 5) into a file.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "tests/lib/config_store.h"
#include "tests/lib/scenario.h"
#include "tests/lib/scratch_directory.h"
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

}  // namespace
}  // namespace quillaby
