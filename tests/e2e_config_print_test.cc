// End to end in tmux: the real program's first run from a data directory
// without CONFIG.MEM, through the configuration menu to the main menu, then
// task 5 printing two recipes as cards into a file named by QUILLABY_PRINTER.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/tables/file_locator.h"
#include "services/tables/work_area.h"
#include "tests/lib/scenario.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tests/lib/tmux_session.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

std::string Fit(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

struct Card {
  std::string number;  // as printed, 4 wide
  std::string code, cat, name;
};

// A card whose other fields are blank, after the 10-blank margin.
std::string CardBlock(const Card& c) {
  const std::string rule(79, '=');
  std::vector<std::string> l = {
      rule,
      "                    Recipe Printout" + std::string(43, ' ') + " |",
      "Recipe No.  " + c.number + "   CODE-- " + Fit(c.code, 4) + std::string(48, ' ') + " |",
      "Main Category-- " + Fit(c.cat, 50) + std::string(12, ' ') + " |",
      "Sub-Category--- " + std::string(62, ' ') + " |",
      "Recipe Name---- " + Fit(c.name, 50) + std::string(12, ' ') + " |",
      "Ingredient's: " + std::string(64, ' ') + " |",
      "1 " + std::string(39, ' ') + "  9 " + std::string(34, ' ') + "|",
  };
  for (int n = 2; n <= 8; ++n) {
    l.push_back(std::to_string(n) + " " + std::string(39, ' ') + " " + std::to_string(n + 8) + " " +
                std::string(34, ' ') + "|");
  }
  l.push_back(" Author of recipe:  " + std::string(59, ' ') + "|");
  l.push_back("Recipe: " + std::string(71, ' ') + "|");
  for (int n = 0; n < 8; ++n) l.push_back(std::string(79, ' ') + "|");
  l.push_back(rule);
  std::string out;
  for (const std::string& line : l) out += "\r\n" + std::string(10, ' ') + line;
  return out;
}

class ConfigPrintE2eTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  void SetUp() override {
    if (system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    dir_ = scratch_.path();
    for (const char* name : {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"}) {
      fs::copy_file(fs::path(QUILLABY_SOURCE_DIR) / "data" / name, fs::path(dir_) / name);
    }
  }

  // Two recipes written with the table services before the program starts.
  void WriteRecipes() {
    FileLocator locator{TestFiles()};
    locator.SetPath(dir_);
    WorkArea area(locator);
    ASSERT_OK(area.Use(dir_ + "/RECIPE.DBF"));
    const Card cards[] = {{"  12", "SOUP", "SOUPS", "Leek and potato"},
                          {"   7", "MEAT", "MEAT DISHES", "Pot roast"}};
    for (const Card& c : cards) {
      ASSERT_OK(area.AppendBlank());
      ASSERT_OK(area.Replace("NUMBER", Value::Number(std::stoi(c.number))));
      ASSERT_OK(area.Replace("CODE", Value::Character(c.code)));
      ASSERT_OK(area.Replace("CAT", Value::Character(c.cat)));
      ASSERT_OK(area.Replace("NAME", Value::Character(c.name)));
    }
    ASSERT_OK(area.Close());
  }

  // The program's exit status once the shell has written it ("" after 5 s).
  std::string ExitStatus() {
    const std::string path = dir_ + "/exit-status";
    for (int i = 0; i < 500; ++i) {
      const std::string text = ReadFileBytes(path);
      if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
      usleep(10000);
    }
    return "";
  }

  std::string dir_;
};

TEST_F(ConfigPrintE2eTest, FirstRunThenCardPrintoutOfTwoRecipes) {
  WriteRecipes();
  const std::string printer = dir_ + "/printer.out";
  TmuxOptions options;
  options.working_directory = dir_;
  options.environment["QUILLABY_PRINTER"] = printer;
  // The shell records the program's exit status in a file: tmux is at times
  // slow to notice a pane's command exiting (see ExitStatus).
  TmuxSession tmux({"/bin/sh", "-c", "\"$0\"; echo $? > exit-status", QUILLABY_BINARY}, options);
  ASSERT_TRUE(tmux.ok());

  ASSERT_TRUE(tmux.WaitFor("RECIPE FILE MANAGEMENT"));
  tmux.SendKeys({"Enter"});  // ends the logon wait
  ASSERT_TRUE(tmux.WaitFor("-- Confiquration Menu --"));
  EXPECT_TRUE(fs::exists(dir_ + "/CONFIG.MEM"));  // written before the menu was shown
  const std::string menu = tmux.Capture();
  EXPECT_NE(menu.find("1> Make Printer Selection: [TOSHIBA] Is The current Selection."),
            std::string::npos)
      << menu;
  EXPECT_NE(menu.find("The Present path is [" + dir_ + "]"), std::string::npos) << menu;
  EXPECT_NE(menu.find("╔"), std::string::npos) << menu;

  tmux.SendText("A");
  ASSERT_TRUE(tmux.WaitFor("Are You Sure The Configuration is Set Correct"));
  EXPECT_NE(tmux.Capture().find("Printer Type:            TOSHIBA"), std::string::npos);
  tmux.SendText("Y");
  ASSERT_TRUE(tmux.WaitFor("*** RECIPE MANAGEMENT PROGRAM ***"));
  EXPECT_FALSE(fs::exists(dir_ + "/CONFIG.TXT"));

  tmux.SendText("5");
  ASSERT_TRUE(tmux.WaitFor("Ready the Printer and press any key to continue,"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("********* REPORT PRINTING MENU ************"));
  tmux.SendText("1");
  ASSERT_TRUE(tmux.WaitFor("Select Records For Printing"));
  tmux.SendKeys({"NPage"});  // no criteria: every recipe
  ASSERT_TRUE(tmux.WaitFor("Align Paper in printer to the top"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("*** RECIPE MANAGEMENT PROGRAM ***"));
  tmux.SendText("A");
  EXPECT_EQ(ExitStatus(), "0");

  // Recipe-number order: 7 before 12.
  const std::string expected = Bytes({27, 26, 73}) + Bytes({27, 76, 48, 54}) + Bytes({27, 91}) +
                               CardBlock({"   7", "MEAT", "MEAT DISHES", "Pot roast"}) + "\n\r" +
                               CardBlock({"  12", "SOUP", "SOUPS", "Leek and potato"}) + "\n\r" +
                               Bytes({27, 26, 73}) + Bytes({27, 93}) + "\x0C";
  EXPECT_TRUE(ReadFileBytes(printer) == expected)
      << "printer file of " << ReadFileBytes(printer).size() << " bytes, expected "
      << expected.size();
}

}  // namespace
}  // namespace quillaby
