/*
 * Checks the command processor against real files: the fixture gives each test a ScratchDirectory,
 * hands its path to DosCommands, and reads back what a redirection left there. Expected text is
 * built from that path or from a direct uname call, so it follows whatever system runs the tests.
 * The last test gives no directory and compares with the process's own.
 */
#include "platform/dos_commands.h"

#include <stdlib.h>
#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gtest/gtest.h"
#include "tests/lib/scratch_directory.h"

namespace quillaby {
namespace {

class DosCommandsTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  // Initialized from scratch_, so it must stay declared after it.
  std::string dir_ = scratch_.path();

  std::string Slurp(const std::string& name) {
    // Binary mode keeps CR LF as written; a missing file reads as an empty string.
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_ + "/" + name); }

  static std::string Release() {
    struct utsname name;
    uname(&name);
    return std::string(name.sysname) + " " + name.release;
  }
};

TEST_F(DosCommandsTest, RedirectedCommandsWriteWhatDosWould) {
  struct Case {
    const char* line;
    const char* file;
    bool ver;
  } cases[] = {
      {"CD >CONFIG.TXT", "CONFIG.TXT", false},
      {"VER > CONFIG.TXT", "CONFIG.TXT", true},
      {"cd>out.txt", "out.txt", false},
      {"  Ver   >   X.TXT  ", "X.TXT", true},
      {"CD >CONFIG.TXT\r\n", "CONFIG.TXT", false},
  };
  DosCommands commands(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(commands.Run(c.line), "");
    std::string expected = c.ver ? "\r\n" + Release() + "\r\n" : dir_ + "\r\n";
    EXPECT_EQ(Slurp(c.file), expected);
  }
}

TEST_F(DosCommandsTest, RedirectionReplacesAndDoubleArrowAppends) {
  DosCommands commands(dir_);
  // The temporary stream closes at the end of this statement, so the old bytes are in the file
  // before Run replaces them.
  std::ofstream(dir_ + "/CONFIG.TXT") << "a much longer previous content than the directory name";
  commands.Run("CD >CONFIG.TXT");
  EXPECT_EQ(Slurp("CONFIG.TXT"), dir_ + "\r\n");
  commands.Run("CD >>CONFIG.TXT");
  EXPECT_EQ(Slurp("CONFIG.TXT"), dir_ + "\r\n" + dir_ + "\r\n");
}

TEST_F(DosCommandsTest, UnredirectedOutputGoesToTheConsole) {
  DosCommands commands(dir_);
  EXPECT_EQ(commands.Run("CD"), dir_ + "\r\n");
  EXPECT_EQ(commands.Run("ver"), "\r\n" + Release() + "\r\n");
}

TEST_F(DosCommandsTest, AnythingElseIsABadCommandAndWritesNothing) {
  DosCommands commands(dir_);
  // Each line that names a file names OUT.TXT, so one existence check shows that the line was
  // refused before a file was made.
  for (const char* line : {"DIR >OUT.TXT", "CD .. >OUT.TXT", "CDX >OUT.TXT", "VER >OUT.TXT extra",
                           "CD >", "CD > OUT.TXT | cat", "echo hi >OUT.TXT; touch OUT.TXT", "",
                           "   ", "CD <OUT.TXT", "rm -rf / >OUT.TXT"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(commands.Run(line), kBadCommand);
    EXPECT_FALSE(Exists("OUT.TXT"));
  }
}

TEST_F(DosCommandsTest, UnwritableRedirectionIsReported) {
  DosCommands commands(dir_);
  EXPECT_EQ(commands.Run("CD >NO_SUCH_DIR/CONFIG.TXT"), kFileCreationError);
  // /dev/full opens normally but fails writes with ENOSPC, which leads to the write fault rather
  // than the creation error.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(commands.Run("VER >/dev/full"), kWriteFault);
  }
}

TEST_F(DosCommandsTest, DefaultDirectoryIsTheWorkingDirectory) {
  DosCommands commands;
  std::string expected = std::filesystem::current_path().string() + "\r\n";
  EXPECT_EQ(commands.Run("CD"), expected);
}

}  // namespace
}  // namespace quillaby
