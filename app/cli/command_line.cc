#include "app/cli/command_line.h"

#include <algorithm>

namespace quillaby {
namespace {

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& commands) {
  CommandLine line;
  bool options = true;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (options && argument == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (options && argument == "--dir") {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        return UsageError("option '--dir' needs a directory");
      }
      line.dir = arguments[++i];
    } else if (options && argument.rfind("--dir=", 0) == 0) {
      line.dir = argument.substr(6);
      if (line.dir.empty()) return UsageError("option '--dir' needs a directory");
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return UsageError("unknown option '" + argument + "'");
    } else if (std::find(commands.begin(), commands.end(), argument) != commands.end()) {
      line.command = argument;
      line.arguments.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      return line;
    } else {
      return UsageError("unknown command '" + argument + "'");
    }
  }
  return line;
}

}  // namespace quillaby
