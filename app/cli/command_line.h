// The command line: options before a command word, then the command's own
// arguments.
//
//   quillaby [--dir DIR]                      the program
//   quillaby [--dir DIR] COMMAND ARGUMENT...  one of `commands`
//   quillaby --help | --version
//
// --dir takes its directory as the next argument or after "=". "--" ends the
// options. Everything after the command word is the command's, untouched.
#ifndef QUILLABY_APP_CLI_COMMAND_LINE_H_
#define QUILLABY_APP_CLI_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace quillaby {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::string dir;      // --dir, empty when not given
  std::string command;  // empty for the program itself
  std::vector<std::string> arguments;
  std::string error;  // for kUsageError: what is wrong, one line
};

// `arguments` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& commands);

}  // namespace quillaby

#endif  // QUILLABY_APP_CLI_COMMAND_LINE_H_
