// End to end in tmux: the real program in a data directory holding the
// supplied files and a CONFIG.MEM. Two recipes are entered (task 1), one is
// found by a lower-case category prefix and its category changed (task 3),
// the other is deleted (task B); an independent DBF reader then sees the one
// recipe left, with the typed number and the changed category.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "tests/lib/config_store.h"
#include "tests/lib/scenario.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/tmux_session.h"

namespace quillaby {
namespace {

// The standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

constexpr char kReader[] =
    "/usr/bin/python3 -c '"
    "import dbfread\n"
    "t = dbfread.DBF(\"RECIPE.DBF\", ignore_missing_memofile=True)\n"
    "print(len(t.deleted))\n"
    "for r in t: print(int(r[\"NUMBER\"]), r[\"CODE\"].strip(), r[\"CAT\"].strip(), "
    "r[\"NAME\"].strip())\n"
    "'";

TEST(RecipesE2eTest, EnterSearchEditDeleteThenAnIndependentReaderAgrees) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2> /dev/null") != 0) {
    GTEST_SKIP() << "python3-dbfread is not installed";
  }
  // The scenario's directory is the data directory; its runtime writes CONFIG.MEM there.
  Scenario s;
  s.CopyDataFiles();
  WriteConfigStore(s);

  TmuxOptions options;
  options.working_directory = s.dir();
  TmuxSession tmux({QUILLABY_BINARY}, options);
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.WaitFor("QUILLABY -- RECIPE FILE MANAGEMENT"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));

  // Task 1: recipes 17 and 23, typed over the proposals.
  tmux.SendText("1");
  ASSERT_TRUE(tmux.WaitFor("Enter Recipe no. (0 to quit)     1"));
  tmux.SendText("17");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("RECIPE ENTRY SCREEN"));
  tmux.SendKeys({"Enter"});
  tmux.SendText("SOUP");
  tmux.SendText("Soups");
  tmux.SendKeys({"Enter"});
  tmux.SendText("Hot");
  tmux.SendKeys({"Enter"});
  tmux.SendText("Leek soup");
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Enter Recipe no. (0 to quit)    18"));
  tmux.SendText("23");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("RECIPE ENTRY SCREEN"));
  tmux.SendKeys({"Enter"});
  tmux.SendText("CAKE");
  tmux.SendText("Baking");
  tmux.SendKeys({"Enter", "Enter"});
  tmux.SendText("Sponge");
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Enter Recipe no. (0 to quit)    24"));
  tmux.SendText("0");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));

  // Task 3: a lower-case prefix of the main category finds the soup; its category changes.
  tmux.SendText("3");
  ASSERT_TRUE(tmux.WaitFor("Main Catergory"));
  tmux.SendKeys({"Down", "Down", "Down"});
  tmux.SendText("sou");
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("RECIPE Viewing and Editing SCREEN"));
  ASSERT_TRUE(tmux.WaitFor("Leek soup"));
  tmux.SendKeys({"Enter", "Enter"});
  tmux.SendText("Broths");
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));

  // Task B: recipe 23 marked and removed.
  tmux.SendText("b");
  ASSERT_TRUE(tmux.WaitFor("Select  records for DELETIONS"));
  tmux.SendText("23");
  tmux.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("RECIPE Deleting Screen"));
  ASSERT_TRUE(tmux.WaitFor("Sponge"));
  tmux.SendText("D");
  ASSERT_TRUE(tmux.WaitFor("This Record Marked for Deletion"));
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Do You Want To Delete The Marked Record's (YES)or(NO)"));
  tmux.SendText("YES");
  ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));

  tmux.SendText("a");
  const std::optional<int> status = tmux.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);

  EXPECT_EQ(Output("cd '" + s.dir() + "' && " + kReader), "0\n17 SOUP Broths Leek soup\n");
}

// Without a terminal at all (no TERM, no tty): the answers go to standard output.
TEST(CommandLineTest, VersionAndHelpNeedNoTerminal) {
  const std::string run = std::string("env -u TERM ") + QUILLABY_BINARY;
  const std::string version = Output(run + " --version < /dev/null; echo \"exit $?\"");
  EXPECT_EQ(version.substr(0, 14), "quillaby 1.01\n");
  EXPECT_NE(version.find("\nMIT License"), std::string::npos) << version;
  EXPECT_EQ(version.substr(version.size() - 7), "exit 0\n");
  const std::string help = Output(run + " --help < /dev/null; echo \"exit $?\"");
  EXPECT_EQ(help.substr(0, 28), "Usage: quillaby [--dir DIR]\n");
  EXPECT_NE(help.find("--version"), std::string::npos);
  EXPECT_EQ(help.substr(help.size() - 7), "exit 0\n");
}

}  // namespace
}  // namespace quillaby
