// The one command-line parser of the program and of its commands.
//
//   quillaby [--dir DIR]                      the program
//   quillaby [--dir DIR] COMMAND ARGUMENT...  one of the declared commands
//   quillaby --help | --version
//
// Options are long ones only: `--name VALUE`, `--name=VALUE`, or `--name`
// alone for a flag. "--" ends the options; "-" alone is an operand (standard
// input or output). An unknown option, an option without its value, a value
// given to a flag, a value that is not one of the option's choices, and too
// few or too many operands are usage errors: one line, "quillaby: WHAT (see
// quillaby --help)" or "quillaby WORD: WHAT (see quillaby WORD --help)", and
// exit status 2. Every command knows --help.
//
// A command is declared once, in app/cli/commands.cc, as a CommandDeclaration:
// its word, its operands, a line saying what it does, its options with a line
// of help each, and the function that runs it. Its parsing, its --help, its
// synopsis in `quillaby --help` all come from that declaration, and a test
// holds the man page's SYNOPSIS and COMMANDS to it. To add a command:
//   1. give it a function in its own folder that takes its options as a
//      struct (see app/exchange/export_command.h);
//   2. add its declaration to the table in app/cli/commands.cc, with a Run
//      function there that turns the CommandArguments into that struct (a
//      value that is wrong for the command is a UsageError), and say
//      whether it only reads the box (OnlyReads for a reading command);
//   3. describe it in quillaby.1 (SYNOPSIS and COMMANDS) and in README.md.
#ifndef QUILLABY_APP_CLI_COMMAND_LINE_H_
#define QUILLABY_APP_CLI_COMMAND_LINE_H_

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillaby {

struct OptionDeclaration {
  enum class Kind {
    kFlag,    // --name alone
    kValue,   // --name VALUE, any text (the command checks it)
    kChoice,  // --name VALUE, one of the words of `value` ("csv|jsonld")
    kFile,    // --name FILE, a file name ("-" for standard input or output)
  };
  const char* name;  // without its dashes
  Kind kind;
  const char* value;  // what the value is, as the synopsis shows it; "" for a flag
  const char* help;   // one line: what the option does
};

class CommandArguments;

struct CommandDeclaration {
  static constexpr size_t kMany = static_cast<size_t>(-1);
  const char* word;
  const char* summary;   // one line: what the command does
  const char* operands;  // as the synopsis shows them ("FILE...", "IN OUT"), or ""
  size_t min_operands;
  size_t max_operands;  // kMany for no limit
  bool file_operands;   // whether the operands are file names
  std::vector<OptionDeclaration> options;
  // Runs the command in the recipe box, the working directory: its exit status.
  int (*run)(FileSystem& files, const CommandArguments& arguments);
  // Whether, with these arguments, it only reads the recipe box: then a box
  // that is not there is an error naming it, never made (recipe_box.h's
  // FindRecipeBox). nullptr for a command that writes the box.
  bool (*only_reads)(const CommandArguments& arguments);
  // Whether an argument with one "-" before a word is an operand (an
  // excluded search term, "-garlic") rather than an unknown option.
  bool dash_operands = false;
};

// What the command line gave a command.
class CommandArguments {
 public:
  CommandArguments() = default;
  explicit CommandArguments(std::string word) : word_(std::move(word)) {}

  const std::string& word() const { return word_; }
  bool Has(const std::string& option) const { return values_.count(option) > 0; }
  // The value of an option given with one (the last when given more than once).
  std::optional<std::string> Value(const std::string& option) const;
  const std::vector<std::string>& operands() const { return operands_; }

  void Set(const std::string& option, std::string value) { values_[option] = std::move(value); }
  void AddOperand(std::string operand) { operands_.push_back(std::move(operand)); }
  void SetOperand(size_t i, std::string operand) { operands_[i] = std::move(operand); }
  // The directory the command was started in, for a file it names itself;
  // empty (the working directory) unless ResolveFileNames set it.
  const std::string& starting_directory() const { return starting_directory_; }
  void SetStartingDirectory(std::string directory) { starting_directory_ = std::move(directory); }

 private:
  std::string word_;
  std::map<std::string, std::string> values_;  // a flag has ""
  std::vector<std::string> operands_;
  std::string starting_directory_;
};

// Reports a usage error (`problem`, one line) of the command `word`, or of
// the program when it is empty, on standard error: the exit status 2.
int UsageError(const std::string& word, const std::string& problem);

// The result of parsing.
struct ParsedCommand {
  enum class Action { kRun, kHelp, kUsageError };
  Action action = Action::kRun;
  CommandArguments arguments;
  std::string error;  // for kUsageError: what is wrong, for UsageError
};

// Parses `arguments`, those after the command's word.
ParsedCommand ParseCommandArguments(const CommandDeclaration& command,
                                    const std::vector<std::string>& arguments);

// The file names among `arguments` (the values of kFile options, and the
// operands of a command with file operands) taken relative to `directory`,
// the one the command was started in, before the program moves into its
// recipe box: a relative name becomes an absolute one. "-" stays: standard
// input or output. `directory` is kept as the arguments' starting directory.
void ResolveFileNames(const CommandDeclaration& command, const std::string& directory,
                      CommandArguments* arguments);

// `quillaby WORD --help`: the synopsis, the summary and the options.
std::string CommandHelp(const CommandDeclaration& command);

// "quillaby WORD [--name VALUE]... OPERANDS", wrapped before 80 columns with
// its lines after the first indented by `indent` and then under its first option.
std::string CommandSynopsis(const CommandDeclaration& command, size_t indent);

// The program's own command line.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::string dir;      // --dir, empty when not given
  std::string command;  // empty for the program itself
  std::vector<std::string> arguments;
  std::string error;  // for kUsageError: what is wrong, one line
};

// The program's options: --dir, --help, --version.
const std::vector<OptionDeclaration>& ProgramOptions();

// `arguments` without the program name; everything after the command word
// is the command's, untouched.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& commands);

// The options part of a help text: "  --name VALUE  help", one an option.
std::string OptionsHelp(const std::vector<OptionDeclaration>& options);

}  // namespace quillaby

#endif  // QUILLABY_APP_CLI_COMMAND_LINE_H_
