#include "platform/disk_linux.h"

#include <sys/statvfs.h>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

TEST(LinuxDiskTest, EveryDriveIsTheWorkingDirectorysFileSystem) {
  LinuxDisk disk;
  struct statvfs fs;
  ASSERT_EQ(statvfs(".", &fs), 0);
  // Free blocks may change between the calls; the block size may not.
  for (int drive : {0, 1, 3, 26}) {
    std::optional<uint64_t> bytes = disk.FreeBytes(drive);
    ASSERT_TRUE(bytes.has_value()) << drive;
    EXPECT_EQ(*bytes % fs.f_frsize, 0u);
  }
  EXPECT_FALSE(disk.FreeBytes(-1).has_value());
  EXPECT_FALSE(LinuxDisk("/no/such/directory").FreeBytes(0).has_value());
}

TEST(LinuxDiskTest, AFullFileSystemIsZero) {
  // /proc has no free blocks at all.
  EXPECT_EQ(LinuxDisk("/proc").FreeBytes(0), 0u);
}

}  // namespace
}  // namespace quillaby
