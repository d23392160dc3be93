// FileWriter and AppendWhole: on the real disk, what a planted link or an
// existing name does; on the fake, every call made to fail in turn (a full
// disk, an I/O error, a short write), each leaving the name as it was or
// holding the new bytes whole, and no temporary file behind.
#include "platform/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/file_system_fake.h"
#include "platform/file_system_linux.h"
#include "platform/temporary_name.h"
#include "tests/lib/scratch_directory.h"

namespace quillaby {
namespace {

using Fault = FakeFileSystem::Fault;
using Kind = FakeFileSystem::Kind;

int WriteAndReplace(FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::unique_ptr<FileWriter> writer;
  int err = FileWriter::ForReplacing(fs, path, &writer);
  if (err == 0) err = writer->Append(bytes);
  if (err == 0) err = writer->Replace();
  return err;
}

int WriteAndPublish(FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::unique_ptr<FileWriter> writer;
  int err = FileWriter::ForNewName(fs, path, &writer);
  if (err == 0) err = writer->Append(bytes);
  if (err == 0) err = writer->Publish(path);
  return err;
}

TEST(FileWriterTest, ReplacesWholeThroughALinkAndPublishesOnlyUnderAFreeName) {
  ScratchDirectory scratch;
  LinuxFileSystem fs;
  WriteFileBytes("old.txt", "old");
  ASSERT_EQ(chmod("old.txt", 0640), 0);
  // Root gives the new file to the old one's owner; others keep their own.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown("old.txt", 4321, 4322), 0);
  }
  ASSERT_EQ(WriteAndReplace(fs, "old.txt", "new"), 0);
  EXPECT_EQ(ReadFileBytes("old.txt"), "new");
  struct stat st;
  ASSERT_EQ(stat("old.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // kept
  EXPECT_EQ(st.st_uid, root ? 4321u : geteuid());
  EXPECT_EQ(st.st_gid, root ? 4322u : getegid());

  // A link is followed: the file it leads to is replaced, the link stays.
  std::filesystem::create_directory("elsewhere");
  WriteFileBytes("elsewhere/target.txt", "old");
  std::filesystem::create_symlink("elsewhere/target.txt", "link.txt");
  ASSERT_EQ(WriteAndReplace(fs, "link.txt", "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
  EXPECT_EQ(ReadFileBytes("elsewhere/target.txt"), "new");

  // Publishing never replaces a file, nor writes through a planted link.
  WriteFileBytes("secret", "secret");
  std::filesystem::create_symlink("secret", "planted.txt");
  EXPECT_EQ(WriteAndPublish(fs, "planted.txt", "x"), EEXIST);
  EXPECT_EQ(WriteAndPublish(fs, "old.txt", "x"), EEXIST);
  EXPECT_EQ(ReadFileBytes("secret"), "secret");
  EXPECT_EQ(ReadFileBytes("old.txt"), "new");
  ASSERT_EQ(WriteAndPublish(fs, "fresh.txt", "fresh"), 0);
  EXPECT_EQ(ReadFileBytes("fresh.txt"), "fresh");

  EXPECT_EQ(WriteAndReplace(fs, "elsewhere", "x"), EISDIR);
  EXPECT_EQ(WriteAndReplace(fs, "missing/out.txt", "x"), ENOENT);
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.insert(e.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"elsewhere", "fresh.txt", "link.txt", "old.txt",
                                          "planted.txt", "secret"}));
}

// Runs `write` with its nth change failing for every n up to the number of
// changes it makes, under each fault; `check` sees the files after each.
void FailEachChange(
    const std::function<void(FakeFileSystem&)>& set_up,
    const std::function<int(FakeFileSystem&)>& write,
    const std::function<void(std::map<std::string, std::string>, int, const std::string&)>& check) {
  FakeFileSystem clean;
  set_up(clean);
  ASSERT_EQ(write(clean), 0);
  const int changes = clean.Count(Kind::kChange);
  ASSERT_GE(changes, 2);
  check(clean.Files(), 0, "no fault");
  for (Fault fault : {Fault::kNoSpace, Fault::kIo, Fault::kShortWrite}) {
    for (int n = 1; n <= changes; ++n) {
      FakeFileSystem fs;
      set_up(fs);
      fs.FailCall(Kind::kChange, n, fault);
      const int err = write(fs);
      check(fs.Files(), err,
            "change " + std::to_string(n) + " fault " + std::to_string(static_cast<int>(fault)));
    }
  }
}

const std::string kBig(100000, 'n');  // more than the writer keeps back

TEST(FileWriterTest, AFailingCallLeavesTheOldFileOrTheNewOneWhole) {
  auto set_up = [](FakeFileSystem& fs) { fs.SetFile("out.txt", "old"); };
  FailEachChange(
      set_up, [](FakeFileSystem& fs) { return WriteAndReplace(fs, "out.txt", kBig); },
      [](const std::map<std::string, std::string>& files, int err, const std::string& label) {
        ASSERT_EQ(files.size(), 1u) << label;  // no temporary left
        const std::string& bytes = files.at("out.txt");
        EXPECT_TRUE(bytes == kBig || (err != 0 && bytes == "old")) << label;
      });
  // A new name is absent or whole. (When the temporary file cannot be
  // removed once it is published, it stays as a second name of the new
  // file, for the start-up clean-up.)
  FailEachChange([](FakeFileSystem&) {},
                 [](FakeFileSystem& fs) { return WriteAndPublish(fs, "new.txt", kBig); },
                 [](std::map<std::string, std::string> files, int err, const std::string& label) {
                   if (files.empty()) {
                     EXPECT_NE(err, 0) << label;
                     return;
                   }
                   EXPECT_EQ(files["new.txt"], kBig) << label;
                   for (const auto& [name, bytes] : files) {
                     EXPECT_TRUE(name == "new.txt" || (IsTemporaryName(name) && bytes == kBig))
                         << label;
                   }
                 });
}

TEST(FileWriterTest, PiecesSmallAndLargeArriveInTheirOrder) {
  FakeFileSystem fs;
  std::unique_ptr<FileWriter> writer;
  ASSERT_EQ(FileWriter::ForReplacing(fs, "out.txt", &writer), 0);
  std::string expected;
  for (const std::string& piece :
       {std::string("a"), std::string(70000, 'b'), std::string("c"), std::string(65535, 'd'),
        std::string(200000, 'e'), std::string(3, 'f'), std::string(64 * 1024, 'g')}) {
    ASSERT_EQ(writer->Append(piece), 0);
    expected += piece;
  }
  ASSERT_EQ(writer->Replace(), 0);
  EXPECT_TRUE(fs.Files().at("out.txt") == expected);
}

// A pipe or device named as the output (a FIFO here, as /dev/null or
// /dev/stdout would be) takes the bytes; it is not replaced by a file.
TEST(FileWriterTest, APipeOrDeviceIsWrittenIntoNotReplaced) {
  ScratchDirectory scratch;
  LinuxFileSystem fs;
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(symlink("pipe", "stdout"), 0);
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(WriteAndReplace(fs, "stdout", "replaced"), 0);
  char got[64] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 8);
  EXPECT_STREQ(got, "replaced");
  close(reader);
  struct stat st;
  ASSERT_EQ(lstat("pipe", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"pipe", "stdout"}));
}

TEST(FileWriterTest, AppendWholeAppendsAllOrCutsBack) {
  ScratchDirectory scratch;
  LinuxFileSystem linux_fs;
  ASSERT_EQ(AppendWhole(linux_fs, "log", "one\n"), 0);  // made
  ASSERT_EQ(AppendWhole(linux_fs, "log", "two\n"), 0);
  EXPECT_EQ(ReadFileBytes("log"), "one\ntwo\n");

  for (bool exists : {true, false}) {
    FailEachChange(
        [exists](FakeFileSystem& fs) {
          if (exists) fs.SetFile("job.txt", "earlier job\n");
        },
        [](FakeFileSystem& fs) { return AppendWhole(fs, "job.txt", kBig); },
        [exists](std::map<std::string, std::string> files, int err, const std::string& label) {
          const std::string before = exists ? "earlier job\n" : "";
          if (err != 0 && !exists && files.empty()) return;
          const std::string& bytes = files["job.txt"];
          for (const auto& [name, copy] : files) {
            EXPECT_TRUE(name == "job.txt" || (IsTemporaryName(name) && copy == kBig)) << label;
          }
          EXPECT_TRUE(bytes == before + kBig || (err != 0 && bytes == before)) << label;
        });
  }
}

}  // namespace
}  // namespace quillaby
