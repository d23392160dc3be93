// The fake's faults, once and from a call on, and its calls from several
// threads at once (run under ThreadSanitizer in CI).
#include "platform/file_system_fake.h"

#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

using Fault = FakeFileSystem::Fault;
using Kind = FakeFileSystem::Kind;

TEST(FakeFileSystemTest, FaultsFireOnceOrFromTheirCallOn) {
  struct Case {
    const char* name;
    bool persistent;
    Fault fault;
    std::vector<int> results;  // of five writes, the fault armed for the second
    std::string bytes;         // the file after them
  };
  // A failed write leaves nothing and a short one leaves a letter. Once, at the second write, BB
  // adds only B and the rest follow whole: AABCCDDEE. From there on, each pair adds one letter:
  // AABCDE.
  const std::vector<Case> cases = {
      {"once, disk full", false, Fault::kNoSpace, {0, ENOSPC, 0, 0, 0}, "AACCDDEE"},
      {"once, short write", false, Fault::kShortWrite, {0, ENOSPC, 0, 0, 0}, "AABCCDDEE"},
      {"from then on, I/O error", true, Fault::kIo, {0, EIO, EIO, EIO, EIO}, "AA"},
      {"from then on, short write",
       true,
       Fault::kShortWrite,
       {0, ENOSPC, ENOSPC, ENOSPC, ENOSPC},
       "AABCDE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem fs;
    fs.SetFile("F", "");
    std::unique_ptr<FileHandle> file;
    ASSERT_EQ(fs.Open("F", FileSystem::Access::kReadWrite, &file), 0);
    if (c.persistent) {
      fs.FailFrom(Kind::kWrite, 2, c.fault);
    } else {
      fs.FailCall(Kind::kWrite, 2, c.fault);
    }
    // Each write adds two letters at the end; a short write adds one.
    auto append = [&](const std::string& text) {
      // The size is asked anew before each write, so a letter left by a short write stays: after
      // AAB the next pair goes to offset 3.
      uint64_t size = 0;
      size_t written = 0;
      // -1 is no errno, so a failing Size cannot pass for one of the expected results.
      return file->Size(&size) == 0 ? file->WriteAt(size, text.data(), text.size(), &written) : -1;
    };
    std::vector<int> results;
    for (char letter : std::string("ABCDE")) results.push_back(append(std::string(2, letter)));
    EXPECT_EQ(results, c.results);
    // The same handle must work again once the faults stop, the lasting ones too.
    fs.StopFailing();
    EXPECT_EQ(append("!"), 0);
    EXPECT_EQ(fs.Files().at("F"), c.bytes + "!");
  }
}

TEST(FakeFileSystemTest, CallsFromSeveralThreadsAllCount) {
  FakeFileSystem fs;
  fs.SetFile("SHARED", std::string(4096, 'x'));
  constexpr int kThreads = 4, kWrites = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&fs, t] {
      std::unique_ptr<FileHandle> shared, own;
      std::string name;
      // A thread that cannot open its files just leaves; its reads and writes are then missing
      // from the counts below.
      if (fs.Open("SHARED", FileSystem::Access::kRead, &shared) != 0 ||
          fs.CreateUnique("OWN" + std::to_string(t), &own, &name) != 0) {
        return;
      }
      char byte = static_cast<char>('a' + t);
      for (int i = 0; i < kWrites; ++i) {
        char read[16];
        size_t got = 0, written = 0;
        // Offsets run to 499, so 16 bytes always fit in the 4096 of the shared file.
        if (shared->ReadAt(static_cast<uint64_t>(i), read, sizeof read, &got) != 0 ||
            own->WriteAt(static_cast<uint64_t>(i), &byte, 1, &written) != 0) {
          return;
        }
      }
      own.reset();
      fs.Rename(name, "OWN" + std::to_string(t));
    });
  }
  for (std::thread& t : threads) t.join();
  // Four threads of 500 make 2000 of each kind; a count lost between threads would fall short.
  EXPECT_EQ(fs.Count(Kind::kRead), kThreads * kWrites);
  EXPECT_EQ(fs.Count(Kind::kWrite), kThreads * kWrites);
  for (int t = 0; t < kThreads; ++t) {
    // Byte i went to offset i, so each file holds its own thread's letter 500 times.
    EXPECT_EQ(fs.Files()["OWN" + std::to_string(t)], std::string(kWrites, 'a' + t));
  }
}

}  // namespace
}  // namespace quillaby
