#include "app/cli/command_line.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineParseTest, OptionsThenACommandAndItsArguments) {
  const std::vector<std::string> commands = {"export", "render"};
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string dir, command;
    std::vector<std::string> command_arguments;
    std::string error;
  } cases[] = {
      {{}, Action::kRun, "", "", {}, ""},
      {{"--help"}, Action::kHelp, "", "", {}, ""},
      {{"-h"}, Action::kHelp, "", "", {}, ""},
      {{"--dir", "x", "--version"}, Action::kVersion, "x", "", {}, ""},
      {{"--dir", "box"}, Action::kRun, "box", "", {}, ""},
      {{"--dir=box"}, Action::kRun, "box", "", {}, ""},
      {{"--dir", "b", "export", "--help", "--dir", "c"},
       Action::kRun,
       "b",
       "export",
       {"--help", "--dir", "c"},
       ""},
      {{"--", "render", "-"}, Action::kRun, "", "render", {"-"}, ""},
      {{"--dir"}, Action::kUsageError, "", "", {}, "option '--dir' needs a directory"},
      {{"--dir="}, Action::kUsageError, "", "", {}, "option '--dir' needs a directory"},
      {{"--frobnicate"}, Action::kUsageError, "", "", {}, "unknown option '--frobnicate'"},
      {{"-x", "--help"}, Action::kUsageError, "", "", {}, "unknown option '-x'"},
      {{"import"}, Action::kUsageError, "", "", {}, "unknown command 'import'"},
      {{"-"}, Action::kUsageError, "", "", {}, "unknown command '-'"},
      {{"--", "--help"}, Action::kUsageError, "", "", {}, "unknown command '--help'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    CommandLine line = ParseCommandLine(c.arguments, commands);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.dir, c.dir);
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.arguments, c.command_arguments);
    EXPECT_EQ(line.error, c.error);
  }
}

}  // namespace
}  // namespace quillaby
