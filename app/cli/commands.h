// The program's commands, each declared once (see app/cli/command_line.h),
// and the program's --help made from them.
#ifndef QUILLABY_APP_CLI_COMMANDS_H_
#define QUILLABY_APP_CLI_COMMANDS_H_

#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "platform/file_system.h"

namespace quillaby {

const std::vector<CommandDeclaration>& Commands();

// The declaration of `word`, or nullptr.
const CommandDeclaration* FindCommand(const std::string& word);

// `quillaby --help`: the program's usage, options, commands and environment.
std::string ProgramHelp();

// Parses `arguments` (those after `word`) and runs the command in the
// working directory, or answers its --help: its exit status, 2 for a usage
// error or an unknown word.
int RunCommand(FileSystem& files, const std::string& word,
               const std::vector<std::string>& arguments);

}  // namespace quillaby

#endif  // QUILLABY_APP_CLI_COMMANDS_H_
