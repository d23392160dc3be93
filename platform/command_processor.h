// CommandProcessor: the stand-in for the DOS command processor. It knows the
// two commands the program runs, "CD" and "VER", each with its output
// redirected by ">FILE" or "> FILE", and writes what DOS would: the current
// directory as one line; an empty line, then one line naming the operating
// system and its release. It never starts a shell.
#ifndef QUILLABY_PLATFORM_COMMAND_PROCESSOR_H_
#define QUILLABY_PLATFORM_COMMAND_PROCESSOR_H_

#include <string>
#include <string_view>

namespace quillaby {

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs the command line; returns what it shows on the console (not
  // redirected), e.g. "Bad command or file name\r\n" for any other command.
  virtual std::string Run(std::string_view command_line) = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_COMMAND_PROCESSOR_H_
