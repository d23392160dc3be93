// Directory locks, the same on the real file system and on the fake: shared
// ones go together, an exclusive one goes alone, and letting go of one lets
// the other kind in.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "gtest/gtest.h"
#include "platform/file_system_fake.h"
#include "platform/file_system_linux.h"
#include "tests/lib/scratch_directory.h"

namespace quillaby {
namespace {

using LockMode = FileSystem::LockMode;

void ExpectDirectoryLocksExclude(FileSystem& fs) {
  std::unique_ptr<DirectoryLock> first, second, third;
  ASSERT_EQ(fs.LockDirectory(".", LockMode::kShared, false, &first), 0);
  ASSERT_EQ(fs.LockDirectory(".", LockMode::kShared, false, &second), 0);
  EXPECT_EQ(fs.LockDirectory(".", LockMode::kExclusive, false, &third), EWOULDBLOCK);
  first.reset();
  EXPECT_EQ(fs.LockDirectory(".", LockMode::kExclusive, false, &third), EWOULDBLOCK);
  second.reset();
  ASSERT_EQ(fs.LockDirectory(".", LockMode::kExclusive, false, &third), 0);
  EXPECT_EQ(fs.LockDirectory(".", LockMode::kShared, false, &first), EWOULDBLOCK);
  EXPECT_EQ(fs.LockDirectory(".", LockMode::kExclusive, false, &first), EWOULDBLOCK);
  third.reset();
  EXPECT_EQ(fs.LockDirectory(".", LockMode::kShared, false, &first), 0);
  EXPECT_EQ(fs.LockDirectory("nowhere", LockMode::kShared, false, &second), ENOENT);
}

TEST(FileSystemTest, DirectoryLocksOnTheRealFileSystem) {
  ScratchDirectory scratch;
  LinuxFileSystem fs;
  ExpectDirectoryLocksExclude(fs);
  EXPECT_TRUE(std::filesystem::is_empty("."));  // no file made for the lock
}

TEST(FileSystemTest, DirectoryLocksOnTheFake) {
  FakeFileSystem fs;
  ExpectDirectoryLocksExclude(fs);
  // Nothing could let go of the lock while the fake waited.
  std::unique_ptr<DirectoryLock> held, waiting;
  ASSERT_EQ(fs.LockDirectory(".", LockMode::kExclusive, false, &held), 0);
  EXPECT_EQ(fs.LockDirectory(".", LockMode::kShared, true, &waiting), EDEADLK);
}

TEST(FileSystemTest, AWaitingSharedLockComesWhenTheExclusiveOneGoes) {
  ScratchDirectory scratch;
  LinuxFileSystem fs;
  std::unique_ptr<DirectoryLock> exclusive;
  ASSERT_EQ(fs.LockDirectory(".", LockMode::kExclusive, false, &exclusive), 0);
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    std::unique_ptr<DirectoryLock> shared;
    got = fs.LockDirectory(scratch.path(), LockMode::kShared, true, &shared) == 0;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(got);  // still waiting
  exclusive.reset();
  waiter.join();
  EXPECT_TRUE(got);
}

}  // namespace
}  // namespace quillaby
