#include "platform/printer_port_linux.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gtest/gtest.h"
#include "tests/lib/scratch_directory.h"

namespace quillaby {
namespace {

class LinuxPrinterPortTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  std::string dir_ = scratch_.path();

  std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(LinuxPrinterPortTest, FileIsReadyAndAppendedAcrossJobs) {
  std::string path = dir_ + "/LPT1.PRN";
  LinuxPrinterPort port(path);
  EXPECT_EQ(port.Status(), kPrinterReady);
  EXPECT_FALSE(std::filesystem::exists(path));  // asking does not create it
  std::string bytes(
      "card\r\n\x1B"
      "E\x00\x0C",
      9);
  EXPECT_EQ(port.Write(bytes), 0);
  EXPECT_EQ(port.EndJob(), 0);
  EXPECT_EQ(port.Write("second"), 0);
  EXPECT_EQ(port.EndJob(), 0);
  EXPECT_EQ(Slurp(path), bytes + "second");
  EXPECT_EQ(port.EndJob(), 0);  // no job open
}

TEST_F(LinuxPrinterPortTest, UnopenableDestinationIsNotReady) {
  LinuxPrinterPort port(dir_ + "/no/such/dir/LPT1.PRN");
  EXPECT_EQ(port.Status(), kPrinterNotReady);
  EXPECT_NE(port.Status(), kPrinterReady);
  EXPECT_EQ(port.Write("x"), ENOENT);
  EXPECT_EQ(port.EndJob(), 0);
}

TEST_F(LinuxPrinterPortTest, DirectoryAndUnreadNamedPipeAreNotReadyAndDoNotHang) {
  LinuxPrinterPort directory(dir_);
  EXPECT_EQ(directory.Status(), kPrinterNotReady);
  EXPECT_EQ(directory.Write("x"), EISDIR);

  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  LinuxPrinterPort pipe(fifo);
  EXPECT_EQ(pipe.Status(), kPrinterNotReady);
  EXPECT_EQ(pipe.Write("x"), ENXIO);
}

// An unplugged printer's device node is gone; printing must not make a file
// in its place (a root user may write in /dev), where the bytes would be lost.
TEST_F(LinuxPrinterPortTest, MissingDeviceIsNotReadyAndIsNotCreated) {
  std::string absent = "/dev/quillaby_test_lp_" + std::to_string(getpid());
  ASSERT_FALSE(std::filesystem::exists(absent));
  LinuxPrinterPort port(absent);
  EXPECT_EQ(port.Status(), kPrinterNotReady);
  EXPECT_EQ(port.Write("card"), ENOENT);
  EXPECT_EQ(port.EndJob(), 0);
  EXPECT_FALSE(std::filesystem::exists(absent));
  std::filesystem::remove(absent);
}

TEST_F(LinuxPrinterPortTest, CharacterDevices) {
  LinuxPrinterPort null_device("/dev/null");
  EXPECT_EQ(null_device.Status(), kPrinterReady);  // no parallel-port status: ready when it opens
  EXPECT_EQ(null_device.Write("bytes"), 0);
  EXPECT_EQ(null_device.EndJob(), 0);

  LinuxPrinterPort full_device("/dev/full");
  EXPECT_EQ(full_device.Write("bytes"), ENOSPC);
  EXPECT_EQ(full_device.Write("more"), ENOSPC);  // the job stays failed
  EXPECT_EQ(full_device.EndJob(), ENOSPC);
}

TEST_F(LinuxPrinterPortTest, CommandGetsOneJobAndItsExitStatusCounts) {
  std::string out = dir_ + "/out";
  LinuxPrinterPort port("|cat > '" + out + "'");
  EXPECT_EQ(port.Status(), kPrinterReady);
  EXPECT_FALSE(std::filesystem::exists(out));  // started by the first byte only
  EXPECT_EQ(port.Write("line 1\r\n"), 0);
  EXPECT_EQ(port.Write("line 2\r\n\x0C"), 0);
  EXPECT_EQ(port.EndJob(), 0);
  EXPECT_EQ(Slurp(out), "line 1\r\nline 2\r\n\x0C");
  // A second job runs the command again.
  EXPECT_EQ(port.Write("next"), 0);
  EXPECT_EQ(port.EndJob(), 0);
  EXPECT_EQ(Slurp(out), "next");

  LinuxPrinterPort failing("|cat > /dev/null; exit 1");
  EXPECT_EQ(failing.Write("x"), 0);
  EXPECT_EQ(failing.EndJob(), EIO);
}

// A print command's own complaint is kept, with how it ended.
TEST_F(LinuxPrinterPortTest, CommandErrorsGoToTheLog) {
  const std::string log = dir_ + "/PRINTER.LOG";
  LinuxPrinterPort port("|cat > /dev/null; echo 'lp: no default destination' >&2; exit 1");
  port.set_log_path(log);
  EXPECT_EQ(port.Write("x"), 0);
  EXPECT_EQ(port.EndJob(), EIO);
  EXPECT_EQ(Slurp(log),
            "lp: no default destination\n"
            "print command \"cat > /dev/null; echo 'lp: no default destination' >&2; exit 1\" "
            "exited with status 1\n");
}

TEST_F(LinuxPrinterPortTest, DeadCommandGivesAnErrorNotASignal) {
  LinuxPrinterPort port("|exit 0");
  std::string page(1 << 20, 'x');
  int err = 0;
  for (int i = 0; i < 8 && err == 0; ++i) err = port.Write(page);
  EXPECT_EQ(err, EPIPE);
  EXPECT_EQ(port.EndJob(), EPIPE);
}

TEST_F(LinuxPrinterPortTest, WriteThatMakesNoProgressTimesOut) {
  LinuxPrinterPort port("|sleep 30", 200, 60000);
  std::string page(1 << 20, 'x');  // more than a pipe holds
  EXPECT_EQ(port.Write(page), ETIMEDOUT);
  EXPECT_EQ(port.EndJob(), ETIMEDOUT);  // the failed job's command is ended at once
}

TEST_F(LinuxPrinterPortTest, CommandThatDoesNotFinishIsEnded) {
  LinuxPrinterPort port("|cat > /dev/null; sleep 30", 10000, 200);
  EXPECT_EQ(port.Write("x"), 0);
  EXPECT_EQ(port.EndJob(), ETIMEDOUT);
}

TEST(LinuxPrinterPortStatusTest, ParallelPortLinesMapToTheBiosByte) {
  struct Case {
    int lp_status;
    uint8_t bios;
  } cases[] = {
      {0xD8, 0x90},  // not busy, selected, no error, acknowledge idle: ready
      {0x58, 0x10},  // busy
      {0xC0, 0x88},  // off line with an error
      {0xF8, 0xB0},  // paper out
      {0x98, 0xD0},  // acknowledging
      {0xDF, 0x90},  // the low bits are not status lines
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinuxPrinterPort::BiosStatus(c.lp_status), c.bios) << std::hex << c.lp_status;
  }
}

TEST(LinuxPrinterPortStatusTest, UsbPortStatusMapsToTheBiosByte) {
  struct Case {
    int port_status;
    uint8_t bios;
  } cases[] = {
      {0x18, 0x90},  // selected, no error: ready
      {0x08, 0x80},  // not selected
      {0x10, 0x98},  // error
      {0x38, 0xB0},  // paper empty
      {0x00, 0x88},  // nothing good to say
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinuxPrinterPort::UsbBiosStatus(c.port_status), c.bios) << std::hex << c.port_status;
  }
}

TEST(LinuxPrinterPortEnvironmentTest, DestinationDefaultsToLpt1Prn) {
  unsetenv("QUILLABY_PRINTER");
  EXPECT_EQ(LinuxPrinterPort::DestinationFromEnvironment(), "LPT1.PRN");
  setenv("QUILLABY_PRINTER", "", 1);
  EXPECT_EQ(LinuxPrinterPort::DestinationFromEnvironment(), "LPT1.PRN");
  setenv("QUILLABY_PRINTER", "|lp -o raw", 1);
  EXPECT_EQ(LinuxPrinterPort::DestinationFromEnvironment(), "|lp -o raw");
  unsetenv("QUILLABY_PRINTER");
}

}  // namespace
}  // namespace quillaby
