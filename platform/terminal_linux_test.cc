#include "platform/terminal_linux.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

// Without a terminal the program must get an error to show, not be ended by
// the curses library.
TEST(LinuxTerminalTest, OpenWithoutATerminalFailsWithAMessage) {
  int saved = dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  int null_fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(null_fd, 0);
  dup2(null_fd, STDIN_FILENO);
  close(null_fd);
  std::string error;
  std::unique_ptr<LinuxTerminal> terminal = LinuxTerminal::Open(&error);
  dup2(saved, STDIN_FILENO);
  close(saved);
  EXPECT_EQ(terminal, nullptr);
  EXPECT_EQ(error, "Quillaby must run in a terminal");
}

}  // namespace
}  // namespace quillaby
