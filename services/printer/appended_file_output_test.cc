#include "services/printer/appended_file_output.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_system_fake.h"
#include "platform/printer_port.h"

namespace quillaby {
namespace {

int Print(RenderedOutput& output, std::string_view bytes) {
  std::unique_ptr<RenderedJob> job;
  int err = output.StartJob(&job);
  if (err == 0) err = job->Write(bytes);
  if (err == 0) err = job->Deliver();
  return err;
}

// A full disk during a job leaves the file with the earlier jobs only, and
// a job dropped undelivered adds nothing.
TEST(AppendedFileOutputTest, EachJobIsAppendedWholeOrNotAtAll) {
  FakeFileSystem fs;
  AppendedFileOutput output(fs, "cards.txt");
  EXPECT_EQ(output.Status(), kPrinterReady);
  ASSERT_EQ(Print(output, "first job\f"), 0);  // made
  fs.FailFrom(FakeFileSystem::Kind::kWrite, 1, FakeFileSystem::Fault::kShortWrite);
  EXPECT_EQ(Print(output, "second job\f"), ENOSPC);
  fs.StopFailing();
  EXPECT_EQ(fs.Files().at("cards.txt"), "first job\f");
  {
    std::unique_ptr<RenderedJob> dropped;
    ASSERT_EQ(output.StartJob(&dropped), 0);
    ASSERT_EQ(dropped->Write("a job that failed to render"), 0);
  }
  ASSERT_EQ(Print(output, "third job\f"), 0);
  const std::map<std::string, std::string> files = {{"cards.txt", "first job\fthird job\f"}};
  EXPECT_EQ(fs.Files(), files);  // and no spool left behind
  EXPECT_EQ(AppendedFileOutput(fs, "missing/cards.txt").Status(), kNumberedFileNotReady);
}

}  // namespace
}  // namespace quillaby
