// DosCommands: the Linux command processor stand-in. It runs, in process and
// without a shell, the two commands the program needs:
//   CD [>FILE]   the current directory as one line;
//   VER [>FILE]  an empty line, then the operating system and its release
//                (from uname, e.g. "Linux 6.1.0-18-amd64").
// The command word is case-insensitive and the blanks around ">" optional
// ("CD >CONFIG.TXT", "VER > CONFIG.TXT", "cd>x"); ">>FILE" appends. Lines end
// in CR LF. Output goes to FILE when redirected, else it is the console text
// returned by Run. Any other command line, including CD with an argument (the
// program never changes directory), returns "Bad command or file name\r\n"
// and writes nothing. A redirection file that cannot be written returns
// "File creation error\r\n" (or "Write fault\r\n" when the write itself fails).
#ifndef QUILLABY_PLATFORM_DOS_COMMANDS_H_
#define QUILLABY_PLATFORM_DOS_COMMANDS_H_

#include <string>
#include <string_view>

#include "platform/command_processor.h"

namespace quillaby {

inline constexpr std::string_view kBadCommand = "Bad command or file name\r\n";
inline constexpr std::string_view kFileCreationError = "File creation error\r\n";
inline constexpr std::string_view kWriteFault = "Write fault\r\n";

class DosCommands : public CommandProcessor {
 public:
  // `directory`: where relative redirection files go and what CD reports;
  // empty means the process's working directory at the time of each Run.
  explicit DosCommands(std::string directory = "");

  std::string Run(std::string_view command_line) override;

 private:
  std::string Directory() const;

  std::string directory_;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_DOS_COMMANDS_H_
