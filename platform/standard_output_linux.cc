/*
 * Checks for a terminal first and asks for its width only then.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/standard_output.h"

namespace quillaby {

StandardOutput DescribeStandardOutput() {
  StandardOutput out;
  if (!isatty(STDOUT_FILENO)) return out;
  out.terminal = true;
  winsize size{};
  // A terminal whose size was never set reports 0 columns, hence the 80.
  out.columns = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
  return out;
}

}  // namespace quillaby
