// The reading commands' runs: search, list, show and shopping-list
// (app/find), each turning the arguments its declaration in commands.cc
// gave it into its options. The selection options (--numbers, --code,
// --category, --sub-category, --name) and the operands (search terms, and
// recipe numbers for show and shopping-list) are UTF-8 as typed; an operand
// may start with "-" (an excluded term).
#ifndef QUILLABY_APP_CLI_FIND_COMMANDS_H_
#define QUILLABY_APP_CLI_FIND_COMMANDS_H_

#include <optional>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/find/recipe_selection.h"
#include "platform/file_system.h"

namespace quillaby {

// The selection options, as each reading command declares them.
std::vector<OptionDeclaration> SelectionOptions();

// The selection the options give, with the operands as search terms (and,
// when `numbers`, recipe numbers); a message when one is not usable.
std::optional<std::string> ReadSelectionArguments(const CommandArguments& arguments, bool numbers,
                                                  RecipeSelection* selection);

// 0 something found, 1 nothing, 2 a usage error or a box that cannot be
// read (one line on standard error).
int RunSearch(FileSystem& fs, const CommandArguments& arguments);
int RunList(FileSystem& fs, const CommandArguments& arguments);
int RunShow(FileSystem& fs, const CommandArguments& arguments);
int RunShoppingList(FileSystem& fs, const CommandArguments& arguments);

}  // namespace quillaby

#endif  // QUILLABY_APP_CLI_FIND_COMMANDS_H_
