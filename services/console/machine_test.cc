/*
 * Checks the three machine queries against fake devices whose state each test sets first. The disk
 * tests look at two things separately: which drive number reaches FreeBytes, and how the byte
 * count comes back as a number with a display width.
 */
#include "services/console/machine.h"

#include <gtest/gtest.h>

#include "platform/clock_fake.h"
#include "platform/disk_fake.h"
#include "platform/printer_port_fake.h"
#include "platform/terminal_fake.h"

namespace quillaby {
namespace {

TEST(MachineTest, IsColorIsFalseOnlyInMode7) {
  FakeClock clock;
  FakeTerminal terminal(clock);
  for (int mode : {2, 3, 7}) {
    terminal.set_video_mode(mode);
    EXPECT_EQ(IsColor(terminal), mode != 7) << mode;
  }
}

TEST(MachineTest, IsPrinterOnlyOnStatus90h) {
  FakePrinterPort printer;
  // IsPrinter compares the whole byte, so 90h with one further bit set, as in 98h, B0h and D0h, is
  // refused too.
  for (int status : {0x90, 0x10, 0x98, 0xB0, 0xD0, 0x00, 0xFF}) {
    printer.set_status(static_cast<uint8_t>(status));
    EXPECT_EQ(IsPrinter(printer), status == 0x90) << std::hex << status;
  }
}

TEST(MachineTest, DiskSpaceUsesSectorsTimes512WhateverTheSectorSize) {
  FakeDisk disk;
  disk.Set(4, 100, 2048);
  Value free = DiskSpace(disk);
  EXPECT_TRUE(free.is_numeric());
  // The 2048 has no part in the figure: 4 * 100 * 512 is 204800, where 2048 would give 819200.
  EXPECT_EQ(free.number, 100 * 4 * 512);
  EXPECT_EQ(free.width, 10);
  EXPECT_EQ(free.decimals, 0);
  EXPECT_EQ(DisplayText(free), "    204800");
}

TEST(MachineTest, DiskSpaceDriveArgument) {
  FakeDisk disk;
  struct Case {
    std::vector<Value> arguments;
    int drive;
  };
  const std::vector<Case> cases = {
      {{}, 0},
      {{Value::Number(3)}, 3},
      {{Value::Number(2.9)}, 2},  // the integer part
      {{Value::Character("C")}, 0},
      {{Value::Number(3), Value::Number(1)}, 0},
      {{Value::Logical(true)}, 0},
  };
  // Only the drive asked for matters here, so the returned value is dropped; two arguments or a
  // non-numeric one fall back to drive 0.
  for (const Case& c : cases) {
    DiskSpace(disk, c.arguments);
    EXPECT_EQ(disk.last_drive(), c.drive);
  }
}

TEST(MachineTest, ARejectedDriveHasNoFreeSpace) {
  FakeDisk disk;
  disk.Set(0xFFFF, 100, 512);
  // Drive 9 is within 0 to 255, so this one does reach the disk, unlike the -1 below.
  EXPECT_EQ(DiskSpace(disk, {Value::Number(9)}).number, 0);
  FakeDisk other;
  EXPECT_EQ(DiskSpace(other, {Value::Number(-1)}).number, 0);  // never asked
  EXPECT_EQ(other.last_drive(), -1);
}

// A figure past ten digits (a true 64-bit count on Linux) is shown whole.
class BigDisk : public Disk {
 public:
  std::optional<uint64_t> FreeBytes(int) override { return 536870912000ULL; }
};

TEST(MachineTest, DiskSpaceWiderThanTenDigitsIsShownWhole) {
  BigDisk disk;
  Value free = DiskSpace(disk);
  // The count has 12 digits, more than the default width of 10, so the width grows to 12.
  EXPECT_EQ(free.width, 12);
  EXPECT_EQ(DisplayText(free), "536870912000");
}

}  // namespace
}  // namespace quillaby
