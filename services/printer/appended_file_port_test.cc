#include "services/printer/appended_file_port.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_system_fake.h"

namespace quillaby {
namespace {

// A full disk during a job leaves the file with the earlier jobs only.
TEST(AppendedFilePortTest, EachJobIsAppendedWholeOrNotAtAll) {
  FakeFileSystem fs;
  AppendedFilePort port(fs, "cards.txt");
  EXPECT_EQ(port.Status(), kPrinterReady);
  ASSERT_EQ(port.Write("first job\f"), 0);
  ASSERT_EQ(port.EndJob(), 0);  // made
  ASSERT_EQ(port.Write("second job\f"), 0);
  fs.FailCall(FakeFileSystem::Kind::kWrite, 1, FakeFileSystem::Fault::kShortWrite);
  EXPECT_EQ(port.EndJob(), ENOSPC);
  EXPECT_EQ(fs.Files().at("cards.txt"), "first job\f");
  ASSERT_EQ(port.Write("third job\f"), 0);
  ASSERT_EQ(port.EndJob(), 0);
  EXPECT_EQ(fs.Files().at("cards.txt"), "first job\fthird job\f");
  EXPECT_EQ(AppendedFilePort(fs, "missing/cards.txt").Status(), kNumberedFileNotReady);
}

}  // namespace
}  // namespace quillaby
