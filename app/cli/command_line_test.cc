/*
 * Checks both parsing stages with tables of argument lists and expected results, and the help text
 * against literal strings. The first test gives ParseCommandLine a fixed list of command words;
 * the others use the made-up declaration kCopy, so neither depends on the program's real commands.
 * Expected errors are spelled out in full, which means that rewording a message in the parser
 * requires the same change here.
 */
#include "app/cli/command_line.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

using Kind = OptionDeclaration::Kind;

// Labels a failing row with its arguments, since all rows of a table share the same assertions.
std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& a : arguments) shown += a + " ";
  return shown;
}

TEST(CommandLineParseTest, ProgramOptionsThenACommandAndItsArguments) {
  using Action = CommandLine::Action;
  // The parser only needs the words to recognise a command, so no declarations are involved at
  // this stage.
  const std::vector<std::string> commands = {"export", "render"};
  // Among the rows, "--dir b export --help --dir c" shows that the command word ends the program's
  // parsing: "b" stays the directory, and the later "--help" and "--dir" are passed on. A lone "-"
  // is no option, so here it is an unknown command.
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
      {{"--dir"}, Action::kUsageError, "", "", {}, "option '--dir' needs a value (DIR)"},
      {{"--dir="}, Action::kUsageError, "", "", {}, "option '--dir' needs a value (DIR)"},
      {{"--help=x"}, Action::kUsageError, "", "", {}, "option '--help' takes no value"},
      {{"--frobnicate"}, Action::kUsageError, "", "", {}, "unknown option '--frobnicate'"},
      {{"--frob=1"}, Action::kUsageError, "", "", {}, "unknown option '--frob'"},
      {{"-x", "--help"}, Action::kUsageError, "", "", {}, "unknown option '-x'"},
      {{"import"}, Action::kUsageError, "", "", {}, "unknown command 'import'"},
      {{"-"}, Action::kUsageError, "", "", {}, "unknown command '-'"},
      {{"--", "--help"}, Action::kUsageError, "", "", {}, "unknown command '--help'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    CommandLine line = ParseCommandLine(c.arguments, commands);
    // Every field is compared in every row, including those that end early: "--dir x --version"
    // must still report the directory "x".
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.dir, c.dir);
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.arguments, c.command_arguments);
    EXPECT_EQ(line.error, c.error);
  }
}

// Has a flag, a choice and a file option, and takes two or three operands, so both too few and too
// many can be tested. The two function pointers are null: this declaration may be parsed and
// formatted but never run. dash_operands keeps its default of false, which is why "-q" is expected
// to be an unknown option.
const CommandDeclaration kCopy = {
    "copy",
    "Copies the recipes.",
    "IN... OUT",
    2,
    3,
    true,
    {
        {"quiet", Kind::kFlag, "", "say nothing"},
        {"format", Kind::kChoice, "csv|jsonld", "the format"},
        {"output", Kind::kFile, "FILE", "where to"},
    },
    nullptr,
    nullptr,
};

TEST(CommandLineParseTest, ACommandsOptionsAndOperands) {
  using Action = ParsedCommand::Action;
  // The rows pin down some less obvious rules: the last of two --format values wins, "--output"
  // takes a following "--quiet" as its file name, and after "--" even "--help" is an operand. "a
  // --help --bad" expects help, because parsing stops before the bad option.
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string quiet, format, output;  // "unset" when not given
    std::vector<std::string> operands;
    std::string error;
  } cases[] = {
      {{"a", "b"}, Action::kRun, "unset", "unset", "unset", {"a", "b"}, ""},
      {{"--quiet", "a", "--format", "csv", "b", "--output=o"},
       Action::kRun,
       "",
       "csv",
       "o",
       {"a", "b"},
       ""},
      {{"--format=jsonld", "--format", "csv", "-", "-"},
       Action::kRun,
       "unset",
       "csv",
       "unset",
       {"-", "-"},
       ""},
      {{"--output", "--quiet", "a", "b"},
       Action::kRun,
       "unset",
       "unset",
       "--quiet",
       {"a", "b"},
       ""},
      {{"a", "--", "--quiet", "-x"},
       Action::kRun,
       "unset",
       "unset",
       "unset",
       {"a", "--quiet", "-x"},
       ""},
      {{"a", "--help", "--bad"}, Action::kHelp, "unset", "unset", "unset", {"a"}, ""},
      {{"--", "--help", "b"}, Action::kRun, "unset", "unset", "unset", {"--help", "b"}, ""},
      {{"a"}, Action::kUsageError, "unset", "unset", "unset", {"a"}, "missing OUT"},
      {{}, Action::kUsageError, "unset", "unset", "unset", {}, "missing IN"},
      {{"a", "b", "c", "d"},
       Action::kUsageError,
       "unset",
       "unset",
       "unset",
       {"a", "b", "c", "d"},
       "unexpected argument 'd'"},
      {{"--format", "xml", "a", "b"},
       Action::kUsageError,
       "unset",
       "unset",
       "unset",
       {},
       "option '--format' wants csv or jsonld, not 'xml'"},
      {{"a", "b", "--output"},
       Action::kUsageError,
       "unset",
       "unset",
       "unset",
       {"a", "b"},
       "option '--output' needs a value (FILE)"},
      {{"--quiet=yes"},
       Action::kUsageError,
       "unset",
       "unset",
       "unset",
       {},
       "option '--quiet' takes no value"},
      {{"-q", "a", "b"}, Action::kUsageError, "unset", "unset", "unset", {}, "unknown option '-q'"},
      {{"--dir", "x", "a", "b"},
       Action::kUsageError,
       "unset",
       "unset",
       "unset",
       {},
       "unknown option '--dir'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    ParsedCommand parsed = ParseCommandArguments(kCopy, c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    // After a usage error only the action and the message are compared; the remaining columns of
    // those rows are not looked at.
    if (c.action == Action::kUsageError) continue;
    EXPECT_EQ(parsed.arguments.word(), "copy");
    // "unset" keeps an absent flag apart from a given one, whose value is "".
    EXPECT_EQ(parsed.arguments.Value("quiet").value_or("unset"), c.quiet);
    EXPECT_EQ(parsed.arguments.Value("format").value_or("unset"), c.format);
    EXPECT_EQ(parsed.arguments.Value("output").value_or("unset"), c.output);
    EXPECT_EQ(parsed.arguments.operands(), c.operands);
  }
}

TEST(CommandLineHelpTest, SynopsisWrapsUnderItsFirstOptionAndOptionsHaveALineEach) {
  // With the 7 columns of "Usage: " counted, this synopsis ends in column 78 and stays on one
  // line. The help texts start after 26 characters, and --help comes last although kCopy does not
  // declare it.
  EXPECT_EQ(CommandHelp(kCopy),
            "Usage: quillaby copy [--quiet] [--format csv|jsonld] [--output FILE] IN... OUT\n"
            "Copies the recipes.\n"
            "\n"
            "Options:\n"
            "  --quiet                 say nothing\n"
            "  --format csv|jsonld     the format\n"
            "  --output FILE           where to\n"
            "  --help                  show this text and exit\n");
  // An indent of 30 forces the wrap. The second line starts with 44 spaces: 30, plus 13 for
  // "quillaby copy", plus the space before the first option. The first line carries no indent,
  // because the caller is taken to have written it.
  EXPECT_EQ(CommandSynopsis(kCopy, 30),
            "quillaby copy [--quiet] [--format csv|jsonld]\n"
            "                                            [--output FILE] IN... OUT");
}

}  // namespace
}  // namespace quillaby
